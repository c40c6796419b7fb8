#include "shared/widgets/app_scroll_area.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>

namespace {

// The smallest width the stock area gives its content: the content's minimum width, else its minimum size
// hint (its size hint too when it may not shrink), none when its policy ignores it.
int smallestContentWidth(const QWidget* content) {
    const QSizePolicy::Policy policy = content->sizePolicy().horizontalPolicy();
    int width = 0;
    if (policy != QSizePolicy::Ignored)
        width = (policy & QSizePolicy::ShrinkFlag)
                    ? content->minimumSizeHint().width()
                    : qMax(content->sizeHint().width(), content->minimumSizeHint().width());
    width = qMin(width, content->maximumWidth());
    if (content->minimumWidth() > 0)
        width = content->minimumWidth();
    return qMax(width, 0);
}

} // namespace

AppScrollArea::AppScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::ClickFocus);
    // The stock area brings into view only what Tab reaches from inside it: keys that come in from the bars
    // around a page (Tab from the top bar, Shift+Tab from the bottom bar) would land on a control out of
    // view. A control shown in part, reached from inside, or given the keys back as the window comes back,
    // keeps the page where it is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!old || !now || !widget() || !widget()->isAncestorOf(now) || isAncestorOf(old))
            return;
        if (now->visibleRegion().isEmpty())
            ensureWidgetVisible(now);
    });
}

bool AppScrollArea::event(QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        showBarBeforeLayout();
    return QScrollArea::event(event);
}

// The stock area can size its content at the whole width first, find it taller than the room, show the
// vertical bar on a later turn and size the content again at the narrower width: a page a little taller
// than its window, or the narrow dashboard, was laid out twice when it opened, and again each time it grew
// past the window. The bar shows
// when the content at the whole width is taller than the room; that is checked first here, and such a bar
// is shown before the content is sized, which is then laid out once, at the width it keeps. Only where the
// stock area sizes the content at the room's width and the narrower width brings no horizontal bar; anywhere
// else the stock area decides alone.
void AppScrollArea::showBarBeforeLayout() {
    QWidget* content = widget();
    QScrollBar* bar = verticalScrollBar();
    if (!content || !widgetResizable() || verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded ||
        horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || bar->maximum() > bar->minimum() ||
        bar->sizeHint().isEmpty())
        return;
    const bool byWidth = content->layout() ? content->layout()->hasHeightForWidth()
                                           : content->sizePolicy().hasHeightForWidth();
    const QSize room = maximumViewportSize();
    const bool grows = content->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
    if (!byWidth || !grows || content->maximumWidth() < room.width() ||
        smallestContentWidth(content) > room.width() - bar->sizeHint().width())
        return;
    const int height = content->heightForWidth(room.width());
    if (height <= room.height())
        return;
    bar->setRange(0, height - room.height());
    // Lays the bars and the viewport out now, before the content is sized.
    setViewportMargins(viewportMargins());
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
