#pragma once

#include <QPushButton>

class QVariantAnimation;

// The "Entrar" button: a rounded button with a metallic gradient. While busy it refuses presses and
// shows a small turning progress ring instead of its label.
class EntrarButton : public QPushButton {
    Q_OBJECT
public:
    explicit EntrarButton(QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_busy = false;
    qreal m_angle = 0;
    QVariantAnimation* m_spin;
};
