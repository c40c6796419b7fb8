/*
 * Carries focus and scroll across the time a part of a page is hidden. keep records both and parks
 * the focus on the holder; giveBack, after the part shows, returns the focus if it is still parked
 * and the scroll once the ranges allow. AppFocusReturn remembers a widget with its chain of
 * parents and searches ever wider parts when the widget is gone or hidden. The two meet through a
 * property on the part: a return that finds its widget inside a kept part hands it to that part's
 * keeper.
 */
#include "shared/widgets/app_place_keeper.h"

#include "shared/widgets/app_focus_keeper.h"
#include "shared/widgets/app_modal.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kKeeperProperty[] = "appPlaceKeeper";

} // namespace

bool isTabStopNear(QWidget* widget, QWidget* from) {
    // A widget with a focus proxy would pass the focus on, so it does not count as a stop itself.
    return widget->window() == from->window() && !widget->isWindow() &&
           (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled() &&
           isShownNow(widget) && AppModalPanel::of(widget) == AppModalPanel::of(from);
}

bool isShownNow(const QWidget* widget) {
    if (!widget)
        return false;
    const QWidget* window = widget->window();
    return window->isVisible() && widget->isVisibleTo(window);
}

QWidget* nearestStopIn(QWidget* part, QWidget* from) {
    if (!part || !from)
        return nullptr;
    int ahead = 0;
    QWidget* next = nullptr;
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain(), ++ahead)
        if (part->isAncestorOf(w) && isTabStopNear(w, from)) {
            next = w;
            break;
        }
    int back = 0;
    QWidget* previous = nullptr;
    // Looks back only while that can still win: with the next stop found at ahead 3, just the
    // three widgets before the start are tried, and a stop at an equal distance loses to the one
    // ahead.
    for (QWidget* w = from->previousInFocusChain(); w && w != from && (!next || back < ahead);
         w = w->previousInFocusChain(), ++back)
        if (part->isAncestorOf(w) && isTabStopNear(w, from)) {
            previous = w;
            break;
        }
    return previous ? previous : next;
}

AppPlaceKeeper::AppPlaceKeeper(QWidget* holder, QWidget* part)
    : QObject(holder), m_holder(holder), m_part(part) {
    part->setProperty(kKeeperProperty, QVariant::fromValue<QObject*>(this));
}

AppPlaceKeeper::~AppPlaceKeeper() {
    // The part may by now carry a newer keeper, whose mark is left alone.
    if (m_part && of(m_part) == this)
        m_part->setProperty(kKeeperProperty, QVariant());
}

void AppPlaceKeeper::keep() {
    if (m_kept || !m_part)
        return;
    m_kept = true;
    QWidget* focus = m_holder->window()->focusWidget();
    if (focus && (focus == m_part || m_part->isAncestorOf(focus))) {
        m_focus = AppFocusReturn(focus);
        m_holder->setFocus(Qt::OtherFocusReason);
        AppFocusKeeper::waitOn(m_holder, focus);
    }
    // A second reload before the page grew back from the first (a write reads several lists again) keeps
    // the place the user was at, not the top the short page fell to.
    std::vector<std::pair<QPointer<QScrollBar>, int>> pending;
    // A live grown connection marks a place not yet given back. If the user was at 500 and the
    // short page fell to 0, the 500 is kept again; after a scroll by the user the connection is
    // gone and the bar's own value counts.
    for (const Kept& k : m_scroll)
        if (k.bar && k.grown)
            pending.emplace_back(k.bar, k.value);
    forgetScroll();
    for (QWidget* w = m_holder->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area)
            continue;
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
            int value = bar->value();
            for (const auto& [before, target] : pending)
                if (before == bar)
                    value = target;
            if (value <= bar->minimum())
                continue;
            m_scroll.push_back({bar, value, {}, {}});
            // The connections are filled in after the entry is stored, and the lambdas find it by
            // its bar, since a pointer into the vector would dangle once push_back moves it.
            const size_t i = m_scroll.size() - 1;
            // The page grows back in steps as its layouts run after the part shows: the place is given back
            // once it is long enough again, and given up when the user scrolls first.
            m_scroll[i].grown = connect(bar, &QScrollBar::rangeChanged, this, [this, bar] {
                for (Kept& k : m_scroll)
                    if (k.bar == bar && !m_kept && bar->maximum() >= k.value) {
                        bar->setValue(k.value);
                        disconnect(k.grown);
                        k.grown = {};
                        disconnect(k.moved);
                    }
            });
            // actionTriggered comes from actions on the bar and not from setValue, so neither the
            // shrinking page nor giving the place back counts as the user scrolling.
            m_scroll[i].moved = connect(bar, &QScrollBar::actionTriggered, this, [this, bar] {
                for (Kept& k : m_scroll)
                    if (k.bar == bar) {
                        disconnect(k.grown);
                        k.grown = {};
                        disconnect(k.moved);
                    }
            });
        }
    }
}

void AppPlaceKeeper::giveBack() {
    if (!m_kept)
        return;
    m_kept = false;
    QWidget* now = m_holder->window()->focusWidget();
    // Focus found anywhere else means the user moved on, and it stays there.
    const bool stayed = !now || now == m_holder;
    // What had the keys may not come back with the part (the last row acted on left its list): they go to
    // the control nearest its place.
    if (m_focus.widget() && stayed)
        m_focus.giveBack();
    m_focus = AppFocusReturn();
    // Bars long enough already are set now. One kept at 900 with a maximum of 400 holds its
    // connections and is set when a range change brings the maximum to 900 or more.
    for (Kept& k : m_scroll)
        if (k.bar && k.bar->maximum() >= k.value) {
            k.bar->setValue(k.value);
            disconnect(k.grown);
            k.grown = {};
            disconnect(k.moved);
        }
}

void AppPlaceKeeper::keepFocusFor(QWidget* widget) {
    // Replaces what keep recorded, so the next giveBack goes to this widget.
    m_focus = AppFocusReturn(widget);
    m_holder->setFocus(Qt::OtherFocusReason);
    AppFocusKeeper::waitOn(m_holder, widget);
}

void AppPlaceKeeper::forgetScroll() {
    for (Kept& k : m_scroll) {
        disconnect(k.grown);
        k.grown = {};
        disconnect(k.moved);
    }
    m_scroll.clear();
}

AppPlaceKeeper* AppPlaceKeeper::of(QWidget* part) {
    return qobject_cast<AppPlaceKeeper*>(part->property(kKeeperProperty).value<QObject*>());
}

AppPlaceKeeper* AppPlaceKeeper::keeperOf(QWidget* widget) {
    // The nearest keeper between its keep and giveBack wins; one whose part was given back is
    // passed over.
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (AppPlaceKeeper* keeper = of(w); keeper && keeper->m_kept)
            return keeper;
    return nullptr;
}

AppFocusReturn::AppFocusReturn(QWidget* widget) {
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        m_path.emplace_back(w);
}

void AppFocusReturn::giveBack() const {
    // A widget that is hidden but in no kept part falls through to the search below, as does one
    // that was deleted.
    if (QWidget* w = widget()) {
        if (isShownNow(w) && w->isEnabled()) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
        if (isShownNow(w)) {
            AppFocusKeeper::waitFor(w);
            return;
        }
        if (AppPlaceKeeper* keeper = AppPlaceKeeper::keeperOf(w)) {
            keeper->keepFocusFor(w);
            return;
        }
    }
    if (giveToNearest())
        return;
    // No control left near it: the nearest part still shown holds the keys.
    for (size_t i = 1; i < m_path.size(); ++i)
        if (QWidget* part = m_path[i]; part && isShownNow(part)) {
            part->setFocus(Qt::OtherFocusReason);
            return;
        }
}

QWidget* AppFocusReturn::nearestLeft() const {
    for (const QPointer<QWidget>& w : m_path)
        if (w)
            return w;
    return nullptr;
}

bool AppFocusReturn::giveToNearest() const {
    // Where the widget stood in the Tab chain: itself while it lives, else the nearest part left of it.
    QWidget* from = nearestLeft();
    // Starts at 1, the direct parent, since 0 is the widget itself. Each step outward widens the
    // search, and hidden or deleted parts are skipped.
    for (size_t i = 1; from && i < m_path.size(); ++i) {
        QWidget* part = m_path[i];
        if (!part || !isShownNow(part))
            continue;
        if (QWidget* stop = nearestStopIn(part, from)) {
            stop->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

#include "moc_app_place_keeper.cpp"
