#pragma once

#include "design/tokens/app_colors.h"

#include <QWidget>

// The thin rule between the parts of a card, in the theme's divider colour.
class AppDivider : public QWidget {
    Q_OBJECT
public:
    explicit AppDivider(QWidget* parent = nullptr);
    // A line of another token (the border between a list's rows) or thickness.
    AppDivider(AppColorToken color, int thickness, QWidget* parent = nullptr);
    // A line of a colour kept in both themes (white at an opacity across a dark card).
    AppDivider(const QColor& fixed, int thickness, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppColorToken m_color = &AppColorsOf::divider;
    QColor m_fixed;
};
