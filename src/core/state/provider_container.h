#pragma once

// The state container: the spine of the client.
//
// Screens never fetch. They watch holders ("providers"); holders fetch through repositories;
// writes invalidate holders; watchers rebuild. A provider is a global, immutable *definition*
// (`const FutureProvider<QList<Barco>> barcosProvider{...}`, defined in a .cpp); its state lives in an
// *element* owned by a `ProviderContainer` (one in main, a fresh one per test), created on the
// first read and kept until disposed.
//
// Vocabulary (see provider.h for the kinds):
//   Ref         the handle a builder gets (by value): watch / read / listen / invalidate / onDispose.
//   watch(p)    read p and depend on it: when p changes or is invalidated, the watcher rebuilds.
//   read(p)     read p once, without depending on it.
//   invalidate  drop the cached value; a watched element rebuilds at the next event-loop turn
//               (or at once when read), an unwatched disposable one is simply dropped.
//   KeepAlive   Yes: the element lives until the container dies. No (default): it is disposed
//               when nothing watches or listens to it any more (checked once per event-loop turn).
//   Family      a definition keyed by an argument; `family(arg)` is a provider. Members live and
//               reload independently; invalidating the family drops every member.
//
// Asynchronous holders hold `AsyncValue<T>`; a rebuild keeps the previous value (isRefreshing),
// and the answer of a superseded build is dropped (generation counter), never written over a
// newer one. Every completion path (data, error, cancel) leaves loading.
//
// Failures always end. A builder that throws, at any stage, leaves the holder in its error state:
// an asynchronous holder (future, stream, async notifier) gets AsyncValue error (keeping a previous
// value), whether it threw before returning its task, inside its coroutine or after a suspension;
// a value or notifier holder rethrows the build's exception on every read until it is rebuilt.
// Nothing stays loading and no read finds an empty value.
//
// Lifetimes. Each definition carries a `Lifetime` (lifetime.h) naming the events that drop it:
//
//   const AsyncNotifierProvider<ViagensNotifier> viagensProvider{"viagensProvider", KeepAlive::Yes,
//       Lifetime::perUser().on(LifetimeEvent::Resume).on(LifetimeEvent::Refresh).on(viagemAlterada)};
//
//   Lifetime::perUser()      the default: dropped at sign-out and at a change of organisation
//   Lifetime::untilSignOut() dropped at sign-out only (the organisation context itself)
//   Lifetime::wholeRun()     survives sign-out (theme, settings, device-wide state)
//   .on(event, scope)        also dropped by `event`; `scope` picks the members of a keyed holder
//                            from the subject the event names (a boat id, a trip id)
//
// Events are raised with `container.raise(event, subject)`, each session event in one place:
//   LifetimeEvent::SignOut             the sign-out action (performLogout)
//   LifetimeEvent::OrganizationChange  the organisation context, when it names another organisation
//   LifetimeEvent::Resume              the return-to-window watcher, at most once per 30 s
//   LifetimeEvent::Refresh             "Atualizar dados", naming the selected boat
// and a write raises its own named event (`LifetimeEvent::write("viagem")`) with what it changed.
// No caller keeps a list of holders: a new holder declares its lifetime and is dropped with the rest.
//
// Everything runs on the interface thread.

#include "core/state/async_value.h"
#include "core/state/lifetime.h"
#include "core/state/signal_wake.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ProviderContainer;
class ElementBase;

class ElementSignaller : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void settled();
};

// Families keyed by "a boat id or none" need a hash for std::optional.
template <class T> std::size_t qHash(const std::optional<T>& v, std::size_t seed = 0) {
    return v ? qHash(*v, seed) : (seed ^ 0x5bd1e995U);
}

// A family argument, type-erased so that one map holds every member.
class ArgBase {
public:
    virtual ~ArgBase() = default;
    virtual bool equals(const ArgBase& other) const = 0;
    virtual std::size_t hash() const = 0;
    virtual QString debugText() const = 0;
    // How lifetime events with a subject see this key: the "all" member (none), or one keyed by a text.
    virtual bool isNone() const = 0;
    virtual bool isSubject(const QString& subject) const = 0;
};

template <class A> class ArgBox final : public ArgBase {
public:
    explicit ArgBox(A a) : value(std::move(a)) {}
    bool equals(const ArgBase& other) const override {
        auto* o = dynamic_cast<const ArgBox<A>*>(&other);
        return o && o->value == value;
    }
    std::size_t hash() const override { return static_cast<std::size_t>(qHash(value)); }
    QString debugText() const override {
        if constexpr (std::is_convertible_v<A, QString>)
            return QString(value);
        else
            return QStringLiteral("<arg>");
    }
    bool isNone() const override {
        if constexpr (requires { value.has_value(); })
            return !value.has_value();
        else
            return false;
    }
    bool isSubject(const QString& subject) const override {
        if constexpr (std::is_convertible_v<A, QString>)
            return QString(value) == subject;
        else if constexpr (requires {
                               value.has_value();
                               QString(*value);
                           })
            return value.has_value() && QString(*value) == subject;
        else
            return false;
    }
    A value;
};

// Identity of one element: its definition plus, for family members, the argument.
struct ProviderKey {
    const void* definition = nullptr;
    std::shared_ptr<const ArgBase> arg;

    bool operator==(const ProviderKey& o) const {
        if (definition != o.definition)
            return false;
        if (!arg || !o.arg)
            return !arg && !o.arg;
        return arg->equals(*o.arg);
    }
};

struct ProviderKeyHash {
    std::size_t operator()(const ProviderKey& k) const {
        auto h = std::hash<const void*>{}(k.definition);
        return k.arg ? h ^ (k.arg->hash() * 0x9e3779b97f4a7c15ULL) : h;
    }
};

enum class KeepAlive { No, Yes };

class Ref;

// A replacement of a definition's builder, for tests (and for a few run-time settings).
struct Override {
    const void* definition = nullptr;
    std::shared_ptr<const ArgBase> arg; // null: every member of a family (or the plain provider)
    std::function<std::shared_ptr<ElementBase>(ProviderContainer&, ProviderKey)> create;
};

// Untyped part of every element: the dependency graph, listeners and lifetime.
class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    ElementBase(ProviderContainer& container, ProviderKey key, QString name, KeepAlive keepAlive);
    virtual ~ElementBase();

    const ProviderKey& key() const { return m_key; }
    const QString& name() const { return m_name; }
    ProviderContainer& container() const { return *m_container; }

    // Makes sure the value is current (builds a new or invalidated element).
    void ensureBuilt();
    void invalidate();

    using ListenerId = std::uint64_t;
    ListenerId addListener(std::function<void()> onChange);
    void removeListener(ListenerId id);
    bool isWatched() const { return !m_listeners.empty() || !m_dependents.empty() || m_pendingReads > 0; }
    bool keepAlive() const { return m_keepAlive == KeepAlive::Yes; }
    bool isDirty() const { return m_dirty; }
    bool isBuilding() const { return m_building; }
    // Whether the element's last load ended in failure (an asynchronous one; a value never does).
    virtual bool hasFailed() const { return false; }
    std::uint64_t generation() const { return m_generation; }
    const Lifetime& lifetime() const;
    void setLifetime(std::shared_ptr<const Lifetime> lifetime) { m_lifetime = std::move(lifetime); }

    // Counted as watchers while someone awaits the element's next settled value.
    void retainRead() {
        ++m_pendingReads;
        m_dormant = false; // someone awaits it on purpose
    }
    void releaseRead();

    // Signals `settled` whenever an asynchronous value leaves loading, and once more when the element is
    // disposed, so that an await in progress wakes and finds it gone. Shared: a waiter keeps it past the
    // element, or the wake-up queued at disposal would die with it.
    std::shared_ptr<ElementSignaller> signaller();
    bool isDisposed() const { return m_disposed; }

protected:
    friend class Ref;
    friend class ProviderContainer;

    // Runs the builder. The element's own value is set through `setValue...` of the subclass.
    virtual void runBuild(Ref ref) = 0;
    // Drops the value (and error) as if the element had never been built.
    virtual void clearState() = 0;
    // Whether the element can be read without being built (an asynchronous one reads as loading).
    virtual bool canStayUnbuilt() const { return false; }
    // Forgets everything the element held, previous value included, and leaves it unbuilt: the next
    // read builds it afresh. Dependents that keep their own value are invalidated.
    void forget();
    // Tells listeners and dependents that the value changed. During a build the notice waits
    // until the build is over, so a listener that reads the element never re-enters it.
    void notifyChanged();
    // Tells only the listeners, not the dependents (see raise).
    void notifyListeners();
    void emitSettled();

    void addDependency(ElementBase* dependency);
    void clearDependencies();
    void runDisposers();
    void dispose();

    // Whether the container still exists: an element kept by a late holder must not reach into a freed one.
    bool containerAlive() const { return !m_containerAlive.expired(); }

    ProviderContainer* m_container;
    std::weak_ptr<bool> m_containerAlive;
    ProviderKey m_key;
    QString m_name;
    KeepAlive m_keepAlive;
    bool m_built = false;
    bool m_dirty = true;
    bool m_building = false;
    bool m_notifyAfterBuild = false;
    bool m_disposed = false;
    // Forgotten at sign-out while a leaving screen still watched it: it must not load again for nobody,
    // so it stays unbuilt until the next sign-in wakes it or its last watcher goes.
    bool m_dormant = false;
    std::uint64_t m_generation = 0;
    int m_pendingReads = 0;
    std::unordered_set<ElementBase*> m_dependencies;
    std::unordered_set<ElementBase*> m_dependents;
    std::vector<std::pair<ListenerId, std::function<void()>>> m_listeners;
    ListenerId m_nextListenerId = 1;
    std::vector<std::function<void()>> m_disposers;
    std::shared_ptr<ElementSignaller> m_signaller;
    std::shared_ptr<const Lifetime> m_lifetime; // null: per user
};

// An RAII listener registration: destroying it stops the notifications.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<ElementBase> element, ElementBase::ListenerId id)
        : m_element(std::move(element)), m_id(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept : m_element(std::move(o.m_element)), m_id(o.m_id) { o.m_id = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            m_element = std::move(o.m_element);
            m_id = o.m_id;
            o.m_id = 0;
        }
        return *this;
    }
    ~Subscription() { reset(); }
    void reset();
    bool isActive() const { return m_id != 0 && !m_element.expired(); }

private:
    std::weak_ptr<ElementBase> m_element;
    ElementBase::ListenerId m_id = 0;
};

class ProviderContainer : public QObject {
    Q_OBJECT
public:
    explicit ProviderContainer(std::vector<Override> overrides = {}, QObject* parent = nullptr);
    ~ProviderContainer() override;

    // --- typed access; P is any provider (plain or family member) ---
    template <class P> decltype(auto) read(const P& provider) {
        auto e = elementFor(provider);
        e->ensureBuilt();
        return e->value();
    }

    template <class P, class V> void set(const P& provider, V&& value) {
        auto e = elementFor(provider);
        e->ensureBuilt();
        e->setState(std::forward<V>(value));
    }

    // The notifier object of a notifier holder.
    template <class P> auto& notifier(const P& provider) {
        auto e = elementFor(provider);
        e->ensureBuilt();
        return e->notifier();
    }

    // Calls `onChange(value)` after every change, until the subscription dies. Keeps a
    // disposable element alive meanwhile.
    template <class P, class F>
    Subscription listen(const P& provider, F onChange, bool fireImmediately = false) {
        auto e = elementFor(provider);
        e->ensureBuilt();
        std::weak_ptr<ElementBase> weak = e;
        auto* typed = e.get();
        auto id = e->addListener([weak, typed, onChange]() mutable {
            if (!weak.expired()) {
                typed->ensureBuilt();
                onChange(typed->value());
            }
        });
        if (fireImmediately)
            onChange(e->value());
        return Subscription(e, id);
    }

    // Drops every holder whose lifetime declares `event` (for a keyed holder, the members its scope
    // picks given `subject`). Returns how many were dropped.
    //  - a sign-out or a change of organisation forgets them, keeping no previous value to show: an
    //    unwatched one leaves the container (even when kept alive); a watched one rebuilds at once
    //    for the new organisation, or, after a sign-out, stays empty and unbuilt however often its
    //    leaving screen reads it (nobody is signed in to fetch for), until `wakeAfterSignIn` or an
    //    explicit await;
    //  - any other event invalidates them: a watched one reloads at the next event-loop turn,
    //    keeping its value meanwhile.
    int raise(const LifetimeEvent& event, const std::optional<QString>& subject = std::nullopt);
    // A user signed in: what the sign-out left unbuilt loads again for whoever still watches it.
    void wakeAfterSignIn();

    template <class P> void invalidate(const P& provider) {
        if constexpr (requires { provider.isFamily(); })
            invalidateDefinition(&provider);
        else
            invalidateKey(provider.key());
    }

    // Reads again a holder that failed ("Tentar novamente"), with every holder it reads, directly or not,
    // that failed too: invalidated alone, it would be built again on the same cached failure.
    template <class P> void retry(const P& provider) {
        if constexpr (requires { provider.isFamily(); })
            invalidateDefinition(&provider);
        else
            retryKey(provider.key());
    }

    // Invalidates and reads again at once.
    template <class P> decltype(auto) refresh(const P& provider) {
        invalidate(provider);
        return read(provider);
    }

    // Awaits the first settled value of an asynchronous holder (the current one when it is not
    // loading) and returns its data; throws the load's exception on error, and throws too when the
    // holder is disposed (or its container ends) while awaited.
    //
    // The await holds neither the element nor the container across a suspension: both may end
    // meanwhile, and its guard then gives nothing back.
    template <class P> auto future(const P& provider) -> QCoro::Task<typename P::DataType> {
        std::weak_ptr<ElementBase> weak;
        {
            auto e = elementFor(provider);
            weak = e;
            e->retainRead();
        }
        struct Release {
            std::weak_ptr<ElementBase> w;
            std::weak_ptr<bool> containerAlive;
            ~Release() {
                if (containerAlive.expired())
                    return;
                if (auto s = w.lock())
                    s->releaseRead();
            }
        } release{weak, aliveToken()};
        if (auto e = weak.lock())
            e->ensureBuilt();
        while (true) {
            auto strong = weak.lock();
            if (!strong || strong->isDisposed() || release.containerAlive.expired())
                throw std::runtime_error("provider disposed while awaited");
            auto* typed = static_cast<typename P::ElementType*>(strong.get());
            const auto& v = typed->value();
            if (!v.isLoading()) {
                if (v.hasError() && !v.hasValue()) {
                    if (v.exception())
                        std::rethrow_exception(v.exception());
                    throw std::runtime_error(v.error().toStdString());
                }
                if (v.hasError() && v.exception())
                    std::rethrow_exception(v.exception());
                co_return v.value();
            }
            const std::shared_ptr<ElementSignaller> sig = strong->signaller();
            strong.reset();
            // `settled` may fire twice before the loop turns (a holder that fails at once, rebuilt twice).
            auto settled = awaitSignal(sig.get(), &ElementSignaller::settled);
            co_await settled;
        }
    }

    bool contains(const ProviderKey& key) const { return m_elements.count(key) != 0; }
    template <class P> bool exists(const P& provider) const { return contains(provider.key()); }
    std::size_t elementCount() const { return m_elements.size(); }

    // Runs pending rebuilds and disposals now (normally done at the next event-loop turn).
    void flush();

    // --- untyped plumbing used by Ref, Consumer and the provider kinds ---
    template <class P> std::shared_ptr<typename P::ElementType> elementFor(const P& provider) {
        auto key = provider.key();
        auto it = m_elements.find(key);
        if (it == m_elements.end()) {
            std::shared_ptr<ElementBase> created;
            if (auto* o = findOverride(key))
                created = o->create(*this, key);
            else
                created = provider.createElement(*this, key);
            it = m_elements.emplace(key, std::move(created)).first;
        }
        return std::static_pointer_cast<typename P::ElementType>(it->second);
    }
    void invalidateKey(const ProviderKey& key);
    void retryKey(const ProviderKey& key);
    void invalidateDefinition(const void* definition);
    void scheduleFlush();
    std::weak_ptr<bool> aliveToken() const { return m_alive; }

private:
    friend class ElementBase;
    const Override* findOverride(const ProviderKey& key) const;
    void removeElement(ElementBase* element);

    std::vector<Override> m_overrides;
    std::unordered_map<ProviderKey, std::shared_ptr<ElementBase>, ProviderKeyHash> m_elements;
    bool m_flushScheduled = false;
    bool m_destroying = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The handle a builder gets. Copy it freely; after the element is disposed, or after a newer
// build started, it no longer records dependencies (a late `watch` becomes a plain `read`).
class Ref {
public:
    Ref() = default;
    Ref(ProviderContainer* container, std::weak_ptr<ElementBase> element, std::uint64_t generation)
        : m_container(container), m_alive(container ? container->aliveToken() : std::weak_ptr<bool>{}),
          m_element(std::move(element)), m_generation(generation) {}

    ProviderContainer& container() const { return *m_container; }
    bool isAlive() const {
        auto e = m_element.lock();
        return !m_alive.expired() && e && e->generation() == m_generation;
    }

    template <class P> decltype(auto) watch(const P& provider) const {
        auto dep = m_container->elementFor(provider);
        // Build the dependency before linking to it: its own rebuild notice must not invalidate
        // the element that is building right now (that would load it twice).
        dep->ensureBuilt();
        if (isAlive())
            m_element.lock()->addDependency(dep.get());
        return dep->value();
    }
    template <class P> decltype(auto) read(const P& provider) const { return m_container->read(provider); }
    template <class P, class F> Subscription listen(const P& provider, F onChange) const {
        return m_container->listen(provider, std::move(onChange));
    }
    template <class P> void invalidate(const P& provider) const { m_container->invalidate(provider); }
    template <class P> decltype(auto) refresh(const P& provider) const {
        return m_container->refresh(provider);
    }
    template <class P, class V> void set(const P& provider, V&& v) const {
        m_container->set(provider, std::forward<V>(v));
    }
    template <class P> auto& notifier(const P& provider) const { return m_container->notifier(provider); }

    // Drops this element's own cached value (e.g. a notifier reloading itself).
    void invalidateSelf() const {
        if (auto e = m_element.lock())
            e->invalidate();
    }
    void onDispose(std::function<void()> fn) const;

private:
    ProviderContainer* m_container = nullptr;
    std::weak_ptr<bool> m_alive;
    std::weak_ptr<ElementBase> m_element;
    std::uint64_t m_generation = 0;
};
