#pragma once

#include "core/state/provider_container.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// The widget side of the container. A widget owns one Consumer (as a child QObject), watches
// holders through it, and gets its `onChange` callback at most once per event-loop turn however
// many holders changed. Destroying the Consumer (with its widget) unsubscribes everything.
//
//   m_consumer = new Consumer(container, this, [this] { render(); });
//   void render() { const auto& viagens = m_consumer->watch(viagensProvider); ... }
//
// Holders watched during one `onChange` run and not watched again during the next are released
// (so a screen that switches boats lets the previous boat's holder be disposed); holders watched
// outside a run (in the widget's constructor) stay watched for the Consumer's whole life.
class Consumer : public QObject {
    Q_OBJECT
public:
    Consumer(ProviderContainer& container, QObject* owner, std::function<void()> onChange);
    ~Consumer() override;

    ProviderContainer& container() const { return *m_container; }

    template <class P> decltype(auto) watch(const P& provider) {
        auto e = m_container->elementFor(provider);
        subscribe(e);
        e->ensureBuilt();
        return e->value();
    }
    template <class P> decltype(auto) read(const P& provider) { return m_container->read(provider); }

    // Runs `onChange` now (tracking what it watches), e.g. for the first render.
    void rebuildNow();

    // For a screen that has been left but is deleted only later: lets go of every holder and never runs
    // `onChange` again, so dropping those holders (a sign-out) makes it read nothing more.
    void stop();
    // Stops every Consumer under `widget`.
    static void stopAllUnder(QObject* widget);

private:
    void subscribe(const std::shared_ptr<ElementBase>& element);
    void scheduleRebuild();

    struct Watch {
        std::weak_ptr<ElementBase> element;
        Subscription subscription;
        bool usedThisRun = true;
        bool sticky = false;
    };

    ProviderContainer* m_container;
    std::function<void()> m_onChange;
    std::vector<Watch> m_watches;
    bool m_scheduled = false;
    bool m_tracking = false;
    bool m_stopped = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
