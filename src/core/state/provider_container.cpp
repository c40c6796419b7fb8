#include "core/state/provider_container.h"

#include "core/http/app_exception.h"
#include "core/http/http_messages.h"

#include <QMetaObject>
#include <algorithm>
#include <stdexcept>

QString exceptionText(const std::exception_ptr& exception) {
    if (!exception)
        return QString();
    // A failure's text form ("Exception: …", a transport's own words) never reaches a user: a service or
    // transport failure reads as its user text, by the one rule every failure shown follows.
    if (failureInfoOf(exception).source != FailureInfo::Source::Other)
        return userTextOf(exception, QStringLiteral("Não foi possível concluir a operação."));
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return AppException::withoutPrefix(QString::fromUtf8(e.what()));
    } catch (...) {
        return QStringLiteral("Erro inesperado.");
    }
}

// --- ElementBase ---

ElementBase::ElementBase(ProviderContainer& container, ProviderKey key, QString name, KeepAlive keepAlive)
    : m_container(&container), m_containerAlive(container.aliveToken()), m_key(std::move(key)),
      m_name(std::move(name)), m_keepAlive(keepAlive) {}

ElementBase::~ElementBase() = default;

const Lifetime& ElementBase::lifetime() const {
    static const Lifetime perUser = Lifetime::perUser();
    return m_lifetime ? *m_lifetime : perUser;
}

void ElementBase::ensureBuilt() {
    if (!m_dirty || m_disposed || m_dormant)
        return;
    if (m_building)
        throw std::logic_error("provider cycle: " + m_name.toStdString());
    m_dirty = false;
    runDisposers();
    clearDependencies();
    ++m_generation;
    m_building = true;
    auto self = shared_from_this(); // the build may dispose other elements; keep this one
    try {
        runBuild(Ref(m_container, weak_from_this(), m_generation));
    } catch (...) {
        m_building = false;
        m_built = true;
        throw;
    }
    m_building = false;
    m_built = true;
    if (m_notifyAfterBuild) {
        m_notifyAfterBuild = false;
        notifyChanged();
    }
}

void ElementBase::forget() {
    if (m_disposed)
        return;
    ++m_generation;
    runDisposers();
    clearDependencies();
    clearState();
    m_built = false;
    m_dirty = true;
    m_notifyAfterBuild = false;
    const auto dependents = std::vector<ElementBase*>(m_dependents.begin(), m_dependents.end());
    for (auto* d : dependents)
        d->invalidate();
}

void ElementBase::invalidate() {
    if (m_disposed || (m_dirty && m_built) || !m_built)
        return;
    m_dirty = true;
    // A newer build supersedes whatever the old one still has in flight.
    ++m_generation;
    runDisposers();
    const auto dependents = std::vector<ElementBase*>(m_dependents.begin(), m_dependents.end());
    for (auto* d : dependents)
        d->invalidate();
    m_container->scheduleFlush();
}

ElementBase::ListenerId ElementBase::addListener(std::function<void()> onChange) {
    const auto id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(onChange));
    return id;
}

void ElementBase::removeListener(ListenerId id) {
    m_listeners.erase(
        std::remove_if(m_listeners.begin(), m_listeners.end(), [id](const auto& l) { return l.first == id; }),
        m_listeners.end());
    if (!isWatched() && containerAlive())
        m_container->scheduleFlush();
}

void ElementBase::releaseRead() {
    if (m_pendingReads > 0)
        --m_pendingReads;
    if (!isWatched() && containerAlive())
        m_container->scheduleFlush();
}

std::shared_ptr<ElementSignaller> ElementBase::signaller() {
    if (!m_signaller)
        m_signaller = std::make_shared<ElementSignaller>();
    return m_signaller;
}

void ElementBase::notifyChanged() {
    if (m_disposed)
        return;
    if (m_building) {
        m_notifyAfterBuild = true;
        return;
    }
    auto self = shared_from_this();
    const auto dependents = std::vector<ElementBase*>(m_dependents.begin(), m_dependents.end());
    for (auto* d : dependents)
        d->invalidate();
    notifyListeners();
}

void ElementBase::notifyListeners() {
    if (m_disposed)
        return;
    auto self = shared_from_this();
    // Listeners may unsubscribe (or subscribe) while being told; walk a snapshot of ids.
    std::vector<ListenerId> ids;
    ids.reserve(m_listeners.size());
    for (const auto& l : m_listeners)
        ids.push_back(l.first);
    for (auto id : ids) {
        auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                               [id](const auto& l) { return l.first == id; });
        if (it == m_listeners.end())
            continue;
        auto fn = it->second;
        fn();
        if (m_disposed)
            return;
    }
}

void ElementBase::emitSettled() {
    if (m_signaller)
        Q_EMIT m_signaller->settled();
}

void ElementBase::addDependency(ElementBase* dependency) {
    if (dependency == this)
        return;
    m_dependencies.insert(dependency);
    dependency->m_dependents.insert(this);
}

void ElementBase::clearDependencies() {
    for (auto* d : m_dependencies) {
        d->m_dependents.erase(this);
        if (!d->isWatched() && containerAlive())
            m_container->scheduleFlush();
    }
    m_dependencies.clear();
}

void ElementBase::runDisposers() {
    auto disposers = std::move(m_disposers);
    m_disposers.clear();
    for (auto& fn : disposers)
        fn();
}

void ElementBase::dispose() {
    if (m_disposed)
        return;
    m_disposed = true;
    ++m_generation;
    runDisposers();
    clearDependencies();
    for (auto* d : m_dependents)
        d->m_dependencies.erase(this);
    m_dependents.clear();
    m_listeners.clear();
    // When the container ends, whoever still awaits this element wakes on the next turn, outside the
    // container's destructor, and finds it gone. An ordinary disposal has no awaiter: an await counts as
    // a watcher.
    if (m_signaller && !containerAlive()) {
        std::shared_ptr<ElementSignaller> signaller = m_signaller;
        QMetaObject::invokeMethod(
            signaller.get(), [signaller] { Q_EMIT signaller->settled(); }, Qt::QueuedConnection);
    }
}

// --- Lifetime ---

bool Lifetime::drops(const LifetimeEvent& event, const ArgBase* arg,
                     const std::optional<QString>& subject) const {
    // A plain holder is the "all" member: the one keyed by none.
    const bool none = !arg || arg->isNone();
    const bool isSubject = subject && arg && arg->isSubject(*subject);
    for (const auto& [e, scope] : m_rules) {
        if (!(e == event))
            continue;
        switch (scope) {
        case Scope::Every:
            return true;
        case Scope::Subject:
            if (isSubject)
                return true;
            break;
        case Scope::SubjectAndAll:
            if (!subject || isSubject || none)
                return true;
            break;
        case Scope::OnlyWithSubject:
            if (subject)
                return true;
            break;
        }
    }
    return false;
}

// --- Subscription ---

void Subscription::reset() {
    if (m_id != 0) {
        if (auto e = m_element.lock())
            e->removeListener(m_id);
    }
    m_id = 0;
    m_element.reset();
}

// --- Ref ---

void Ref::onDispose(std::function<void()> fn) const {
    auto e = m_element.lock();
    if (!e || e->generation() != m_generation || m_alive.expired()) {
        // Too late: the build this belongs to is already gone.
        fn();
        return;
    }
    e->m_disposers.push_back(std::move(fn));
}

// --- ProviderContainer ---

ProviderContainer::ProviderContainer(std::vector<Override> overrides, QObject* parent)
    : QObject(parent), m_overrides(std::move(overrides)) {}

ProviderContainer::~ProviderContainer() {
    m_destroying = true;
    m_alive.reset();
    auto elements = std::move(m_elements);
    m_elements.clear();
    for (auto& [key, e] : elements)
        e->dispose();
}

const Override* ProviderContainer::findOverride(const ProviderKey& key) const {
    const Override* familyWide = nullptr;
    for (const auto& o : m_overrides) {
        if (o.definition != key.definition)
            continue;
        if (!o.arg)
            familyWide = &o;
        else if (key.arg && o.arg->equals(*key.arg))
            return &o;
    }
    return familyWide;
}

void ProviderContainer::invalidateKey(const ProviderKey& key) {
    auto it = m_elements.find(key);
    if (it == m_elements.end())
        return;
    auto e = it->second;
    if (!e->isWatched() && !e->keepAlive()) {
        removeElement(e.get());
        return;
    }
    e->invalidate();
}

void ProviderContainer::retryKey(const ProviderKey& key) {
    auto it = m_elements.find(key);
    if (it == m_elements.end())
        return;
    std::vector<ProviderKey> failed;
    std::unordered_set<ElementBase*> seen;
    std::vector<ElementBase*> open{it->second.get()};
    while (!open.empty()) {
        ElementBase* e = open.back();
        open.pop_back();
        for (ElementBase* d : e->m_dependencies) {
            if (!seen.insert(d).second)
                continue;
            if (d->hasFailed())
                failed.push_back(d->key());
            open.push_back(d);
        }
    }
    // Keys, not elements: invalidating one may remove another that nothing watches any more.
    for (const ProviderKey& k : failed)
        invalidateKey(k);
    invalidateKey(key);
}

int ProviderContainer::raise(const LifetimeEvent& event, const std::optional<QString>& subject) {
    std::vector<ProviderKey> keys;
    for (const auto& [key, e] : m_elements)
        if (e->lifetime().drops(event, key.arg.get(), subject))
            keys.push_back(key);
    const bool signOut = event == LifetimeEvent::SignOut;
    const bool identity = signOut || event == LifetimeEvent::OrganizationChange;
    if (!identity) {
        for (const auto& k : keys)
            invalidateKey(k);
        return int(keys.size());
    }
    // Nothing of the previous user or organisation may stay in memory or show while reloading.
    recordCaches::forgetAll();
    std::vector<std::shared_ptr<ElementBase>> kept;
    for (const auto& k : keys) {
        auto it = m_elements.find(k);
        if (it == m_elements.end())
            continue;
        auto e = it->second;
        e->forget();
        if (e->isWatched())
            kept.push_back(std::move(e));
    }
    // Unwatched ones go (forgetting may have left more of them unwatched).
    for (const auto& k : keys) {
        auto it = m_elements.find(k);
        if (it != m_elements.end() && !it->second->isWatched())
            removeElement(it->second.get());
    }
    // Watched ones build afresh (one being awaited always does), and their watchers hear it.
    for (auto& e : kept) {
        if (e->m_disposed)
            continue;
        if (signOut && e->m_pendingReads == 0) {
            // A leaving screen that renders once more must not load it again without a user.
            e->m_dormant = e->canStayUnbuilt();
            continue;
        }
        e->m_dormant = false;
        e->ensureBuilt();
        // Its watchers hear it; its dependents do not need to. Forgetting it invalidated or unlinked every
        // dependent it had, so any it has now was built in this pass, on the value just built. Invalidating
        // them would build them again in this turn: an awaited holder that fails at once with nobody signed
        // in would fail, and wake its await, twice.
        e->notifyListeners();
    }
    return int(keys.size());
}

void ProviderContainer::wakeAfterSignIn() {
    std::vector<std::shared_ptr<ElementBase>> woken;
    for (const auto& [key, e] : m_elements)
        if (e->m_dormant) {
            e->m_dormant = false;
            if (e->isWatched())
                woken.push_back(e);
        }
    for (auto& e : woken) {
        if (e->m_disposed)
            continue;
        e->ensureBuilt();
        e->notifyChanged();
    }
}

void ProviderContainer::invalidateDefinition(const void* definition) {
    std::vector<ProviderKey> keys;
    for (const auto& [key, e] : m_elements)
        if (key.definition == definition)
            keys.push_back(key);
    for (const auto& k : keys)
        invalidateKey(k);
}

void ProviderContainer::removeElement(ElementBase* element) {
    auto it = m_elements.find(element->key());
    if (it == m_elements.end() || it->second.get() != element)
        return;
    auto keep = it->second;
    m_elements.erase(it);
    keep->dispose();
}

void ProviderContainer::scheduleFlush() {
    if (m_flushScheduled || m_destroying)
        return;
    m_flushScheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { flush(); }, Qt::QueuedConnection);
}

void ProviderContainer::flush() {
    m_flushScheduled = false;
    // Rebuild what is watched and stale; a rebuild may make others stale or unwatched, so loop.
    for (int pass = 0; pass < 64; ++pass) {
        bool changed = false;
        std::vector<std::shared_ptr<ElementBase>> snapshot;
        snapshot.reserve(m_elements.size());
        for (const auto& [key, e] : m_elements)
            snapshot.push_back(e);
        for (auto& e : snapshot) {
            if (e->m_disposed)
                continue;
            if (e->m_dirty && e->m_built && e->isWatched()) {
                e->ensureBuilt();
                changed = true;
            }
        }
        for (auto& e : snapshot) {
            // A forgotten element nobody watches holds nothing worth keeping, even when kept alive.
            if (e->m_disposed || (e->keepAlive() && e->m_built) || e->isWatched() || e->m_building)
                continue;
            removeElement(e.get());
            changed = true;
        }
        if (!changed)
            break;
    }
}

namespace recordCaches {

namespace {
std::vector<void (*)()>& registered() {
    static std::vector<void (*)()> forgets;
    return forgets;
}
} // namespace

void registerForget(void (*forget)()) {
    registered().push_back(forget);
}

void forgetAll() {
    for (const auto forget : registered())
        forget();
}

} // namespace recordCaches

#include "moc_provider_container.cpp"
