#include "shared/widgets/app_place_keeper.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kKeeperProperty[] = "appPlaceKeeper";

} // namespace

AppPlaceKeeper::AppPlaceKeeper(QWidget* holder, QWidget* part)
    : QObject(holder), m_holder(holder), m_part(part) {
    part->setProperty(kKeeperProperty, QVariant::fromValue<QObject*>(this));
}

AppPlaceKeeper::~AppPlaceKeeper() {
    if (m_part && of(m_part) == this)
        m_part->setProperty(kKeeperProperty, QVariant());
}

void AppPlaceKeeper::keep() {
    if (m_kept || !m_part)
        return;
    m_kept = true;
    QWidget* focus = m_holder->window()->focusWidget();
    if (focus && (focus == m_part || m_part->isAncestorOf(focus))) {
        m_focus = focus;
        m_holder->setFocus(Qt::OtherFocusReason);
    }
    // A second reload before the page grew back from the first (a write reads several lists again) keeps
    // the place the user was at, not the top the short page fell to.
    std::vector<std::pair<QPointer<QScrollBar>, int>> pending;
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
    const bool stayed = !now || now == m_holder;
    if (m_focus && stayed && m_focus->isVisible())
        m_focus->setFocus(Qt::OtherFocusReason);
    m_focus.clear();
    for (Kept& k : m_scroll)
        if (k.bar && k.bar->maximum() >= k.value) {
            k.bar->setValue(k.value);
            disconnect(k.grown);
            k.grown = {};
            disconnect(k.moved);
        }
}

void AppPlaceKeeper::keepFocusFor(QWidget* widget) {
    m_focus = widget;
    m_holder->setFocus(Qt::OtherFocusReason);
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
    if (QWidget* w = widget()) {
        if (w->isVisible()) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
        if (AppPlaceKeeper* keeper = AppPlaceKeeper::keeperOf(w)) {
            keeper->keepFocusFor(w);
            return;
        }
    }
    for (size_t i = 1; i < m_path.size(); ++i)
        if (QWidget* part = m_path[i]; part && part->isVisible()) {
            part->setFocus(Qt::OtherFocusReason);
            return;
        }
}

#include "moc_app_place_keeper.cpp"
