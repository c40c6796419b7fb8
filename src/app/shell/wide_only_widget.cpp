#include "app/shell/wide_only_widget.h"

#include "design/tokens/app_colors.h"

WideOnlyWidget::WideOnlyWidget(QWidget* parent) : NarrowOnlyWidget(parent) {
    updateVisibility(); // the base's first look ran before this class's rule existed
}

bool WideOnlyWidget::shownAt(int windowWidth) const {
    return windowWidth >= kWideBreakpoint;
}

#include "moc_wide_only_widget.cpp"
