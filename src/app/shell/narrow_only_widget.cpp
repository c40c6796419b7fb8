#include "app/shell/narrow_only_widget.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/theme_context.h"

NarrowOnlyWidget::NarrowOnlyWidget(QWidget* parent) : QWidget(parent) {
    // The page's face decides, read from the window it is (or is going to be) shown in.
    new TokenContextWatcher(this, [this] { updateVisibility(); });
    updateVisibility();
}

void NarrowOnlyWidget::updateVisibility() {
    if (!parentWidget())
        return;
    setVisible(shownAt(AppColorsCtx::windowWidth(this)));
}

// From 1024 on the desktop frame takes over: no room at all.
bool NarrowOnlyWidget::shownAt(int windowWidth) const {
    return windowWidth < kWideBreakpoint;
}

#include "moc_narrow_only_widget.cpp"
