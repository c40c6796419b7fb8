/*
 * Ties a widget's render callback to the holders it reads. subscribe keeps one listener per
 * element, and a change queues rebuildNow, which runs the callback and then releases the watches
 * that run did not use. The m_alive token tells listeners and a returning render whether the
 * consumer still exists.
 */
#include "core/state/consumer.h"

#include <QMetaObject>
#include <algorithm>

Consumer::Consumer(ProviderContainer& container, QObject* owner, std::function<void()> onChange)
    : QObject(owner), m_container(&container), m_onChange(std::move(onChange)) {}

Consumer::~Consumer() {
    m_alive.reset();
    m_watches.clear();
}

void Consumer::subscribe(const std::shared_ptr<ElementBase>& element) {
    if (m_stopped)
        return;
    for (auto& w : m_watches) {
        if (w.element.lock() == element) {
            w.usedThisRun = true;
            return;
        }
    }
    std::weak_ptr<bool> alive = m_alive;
    auto id = element->addListener([this, alive] {
        if (!alive.expired())
            scheduleRebuild();
    });
    m_watches.push_back(Watch{element, Subscription(element, id), true, !m_tracking});
}

void Consumer::scheduleRebuild() {
    if (m_scheduled || m_stopped)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { rebuildNow(); }, Qt::QueuedConnection);
}

void Consumer::rebuildNow() {
    // Cleared before the callback, so a change during the render can queue another run.
    m_scheduled = false;
    if (m_tracking || m_stopped)
        return; // a change during our own render is picked up by the render itself
    for (auto& w : m_watches)
        w.usedThisRun = false;
    m_tracking = true;
    // The callback may delete this consumer; the local weak pointer can still be tested
    // afterwards.
    std::weak_ptr<bool> alive = m_alive;
    try {
        if (m_onChange)
            m_onChange();
    } catch (...) {
        // A throwing render skips the pruning below, so the earlier watches stay subscribed.
        if (!alive.expired())
            m_tracking = false;
        throw;
    }
    if (alive.expired())
        return;
    m_tracking = false;
    if (m_stopped) {
        m_watches.clear();
        return;
    }
    // If the last run watched A and this one only B, A is released; an expired element goes even
    // when sticky.
    m_watches.erase(
        std::remove_if(m_watches.begin(), m_watches.end(),
                       [](const Watch& w) { return (!w.usedThisRun && !w.sticky) || w.element.expired(); }),
        m_watches.end());
}

void Consumer::stop() {
    m_stopped = true;
    // During the owner's own render the loop over the watches is still running: only forget them after it.
    if (!m_tracking)
        m_watches.clear();
}

void Consumer::stopAllUnder(QObject* widget) {
    for (Consumer* c : widget->findChildren<Consumer*>())
        c->stop();
}

#include "moc_consumer.cpp"
