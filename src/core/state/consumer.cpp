#include "core/state/consumer.h"

#include <QMetaObject>
#include <algorithm>

Consumer::Consumer(ProviderContainer& container, QObject* owner, std::function<void()> onChange)
    : QObject(owner), container_(&container), onChange_(std::move(onChange)) {}

Consumer::~Consumer() {
    alive_.reset();
    watches_.clear();
}

void Consumer::subscribe(const std::shared_ptr<ElementBase>& element) {
    if (stopped_)
        return;
    for (auto& w : watches_) {
        if (w.element.lock() == element) {
            w.usedThisRun = true;
            return;
        }
    }
    std::weak_ptr<bool> alive = alive_;
    auto id = element->addListener([this, alive] {
        if (!alive.expired())
            scheduleRebuild();
    });
    watches_.push_back(Watch{element, Subscription(element, id), true, !tracking_});
}

void Consumer::scheduleRebuild() {
    if (scheduled_ || stopped_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { rebuildNow(); }, Qt::QueuedConnection);
}

void Consumer::rebuildNow() {
    scheduled_ = false;
    if (tracking_ || stopped_)
        return; // a change during our own render is picked up by the render itself
    for (auto& w : watches_)
        w.usedThisRun = false;
    tracking_ = true;
    std::weak_ptr<bool> alive = alive_;
    try {
        if (onChange_)
            onChange_();
    } catch (...) {
        if (!alive.expired())
            tracking_ = false;
        throw;
    }
    if (alive.expired())
        return;
    tracking_ = false;
    if (stopped_) {
        watches_.clear();
        return;
    }
    watches_.erase(
        std::remove_if(watches_.begin(), watches_.end(),
                       [](const Watch& w) { return (!w.usedThisRun && !w.sticky) || w.element.expired(); }),
        watches_.end());
}

void Consumer::stop() {
    stopped_ = true;
    // During the owner's own render the loop over the watches is still running: only forget them after it.
    if (!tracking_)
        watches_.clear();
}

void Consumer::stopAllUnder(QObject* widget) {
    for (Consumer* c : widget->findChildren<Consumer*>())
        c->stop();
}

#include "moc_consumer.cpp"
