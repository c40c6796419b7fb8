#include "shared/widgets/app_scroll_area.h"

#include <QApplication>

AppScrollArea::AppScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::ClickFocus);
}

bool AppScrollArea::focusNextPrevChild(bool next) {
    // Qt moves the focus on from a control that was just hidden through this same call, and the stock area
    // then scrolls to wherever the next control sits (the narrow list, below the totals). Only Tab and
    // Shift+Tab, which start from a control still shown, bring the next one into view.
    const QWidget* before = QApplication::focusWidget();
    if (before && !before->isVisible() && isAncestorOf(before))
        return QWidget::focusNextPrevChild(next);
    return QScrollArea::focusNextPrevChild(next);
}

void showInPage(QWidget* widget, const QRect& rect, int margin) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(widget))
            continue;
        const QPoint centre = widget->mapTo(area->widget(), rect.center());
        area->ensureVisible(centre.x(), centre.y(), 0, rect.height() / 2 + margin);
        return;
    }
}

#include "moc_app_scroll_area.cpp"
