#pragma once

#include "shared/widgets/app_tap_surface.h"

// A list row that is one control as a whole: its content with 16 above and below and a rule in the border
// colour under it. The content takes no clicks of its own.
class AppLinkRow : public AppTapSurface {
    Q_OBJECT
public:
    explicit AppLinkRow(QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return m_content; }

private:
    QWidget* m_content;
};
