#pragma once

#include "shared/widgets/app_wrapped_label.h"

// A text drawn on one line, scaled down (never up) to fit the width it is given instead of wrapping: a
// figure that must be read whole in a narrow cell.
class AppFitLabel : public AppWrappedLabel {
    Q_OBJECT
public:
    explicit AppFitLabel(const QString& text = {}, QWidget* parent = nullptr);
    // The font size the text is drawn at in the current width.
    qreal shownPixelSize() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
