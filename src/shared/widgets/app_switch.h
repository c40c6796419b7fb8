#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track whose round thumb sits right and takes the success colour when on,
// and, 8 to its right, an optional text. A click anywhere on it or Space flips it; the text is also its
// accessible name unless one is set.
class AppSwitch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kTrackWidth = 40;
    static constexpr int kTrackHeight = 22;

    explicit AppSwitch(const QString& text = QString(), QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};
