#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// Fades its child in from transparent over 150 ms (ease-out cubic) the first time it is shown; later shows
// and rebuilds do not restart it. The opacity effect is removed when the fade ends, so a settled child
// paints at full speed.
class AppFadeIn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 150;

    explicit AppFadeIn(QWidget* child, QWidget* parent = nullptr);

    bool isFading() const;
    bool hasFaded() const { return m_started; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_child;
    QGraphicsOpacityEffect* m_effect = nullptr;
    QVariantAnimation* m_animation = nullptr;
    bool m_started = false;
};
