#include "app/shell/narrow_only_widget.h"

#include "design/tokens/app_colors.h"

#include <QEvent>

NarrowOnlyWidget::NarrowOnlyWidget(QWidget* parent) : QWidget(parent) {
    follow();
}

bool NarrowOnlyWidget::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        follow();
    return QWidget::event(event);
}

// Watches the window for its width and every ancestor on the way for a move: a screen is often built
// before it is placed, so the window that decides can change after this widget's own parent did.
void NarrowOnlyWidget::follow() {
    for (const QPointer<QWidget>& w : chain_)
        if (w)
            w->removeEventFilter(this);
    chain_.clear();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        chain_.append(w);
    }
    watched_ = window();
    updateVisibility();
}

bool NarrowOnlyWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ParentChange && watched != this)
        follow();
    else if (watched == watched_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        updateVisibility();
    return QWidget::eventFilter(watched, event);
}

void NarrowOnlyWidget::updateVisibility() {
    if (!watched_ || watched_ == this)
        return;
    setVisible(shownAt(watched_->width()));
}

// From 1024 on the desktop frame takes over: no room at all.
bool NarrowOnlyWidget::shownAt(int windowWidth) const {
    return windowWidth < kWideBreakpoint;
}
