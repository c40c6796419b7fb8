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
    : container_(&container), containerAlive_(container.aliveToken()), key_(std::move(key)),
      name_(std::move(name)), keepAlive_(keepAlive) {}

ElementBase::~ElementBase() = default;

const Lifetime& ElementBase::lifetime() const {
    static const Lifetime perUser = Lifetime::perUser();
    return lifetime_ ? *lifetime_ : perUser;
}

void ElementBase::ensureBuilt() {
    if (!dirty_ || disposed_ || dormant_)
        return;
    if (building_)
        throw std::logic_error("provider cycle: " + name_.toStdString());
    dirty_ = false;
    runDisposers();
    clearDependencies();
    ++generation_;
    building_ = true;
    auto self = shared_from_this(); // the build may dispose other elements; keep this one
    try {
        runBuild(Ref(container_, weak_from_this(), generation_));
    } catch (...) {
        building_ = false;
        built_ = true;
        throw;
    }
    building_ = false;
    built_ = true;
    if (notifyAfterBuild_) {
        notifyAfterBuild_ = false;
        notifyChanged();
    }
}

void ElementBase::forget() {
    if (disposed_)
        return;
    ++generation_;
    runDisposers();
    clearDependencies();
    clearState();
    built_ = false;
    dirty_ = true;
    notifyAfterBuild_ = false;
    const auto dependents = std::vector<ElementBase*>(dependents_.begin(), dependents_.end());
    for (auto* d : dependents)
        d->invalidate();
}

void ElementBase::invalidate() {
    if (disposed_ || (dirty_ && built_) || !built_)
        return;
    dirty_ = true;
    // A newer build supersedes whatever the old one still has in flight.
    ++generation_;
    runDisposers();
    const auto dependents = std::vector<ElementBase*>(dependents_.begin(), dependents_.end());
    for (auto* d : dependents)
        d->invalidate();
    container_->scheduleFlush();
}

ElementBase::ListenerId ElementBase::addListener(std::function<void()> onChange) {
    const auto id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(onChange));
    return id;
}

void ElementBase::removeListener(ListenerId id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
        listeners_.end());
    if (!isWatched() && containerAlive())
        container_->scheduleFlush();
}

void ElementBase::releaseRead() {
    if (pendingReads_ > 0)
        --pendingReads_;
    if (!isWatched() && containerAlive())
        container_->scheduleFlush();
}

std::shared_ptr<ElementSignaller> ElementBase::signaller() {
    if (!signaller_)
        signaller_ = std::make_shared<ElementSignaller>();
    return signaller_;
}

void ElementBase::notifyChanged() {
    if (disposed_)
        return;
    if (building_) {
        notifyAfterBuild_ = true;
        return;
    }
    auto self = shared_from_this();
    const auto dependents = std::vector<ElementBase*>(dependents_.begin(), dependents_.end());
    for (auto* d : dependents)
        d->invalidate();
    // Listeners may unsubscribe (or subscribe) while being told; walk a snapshot of ids.
    std::vector<ListenerId> ids;
    ids.reserve(listeners_.size());
    for (const auto& l : listeners_)
        ids.push_back(l.first);
    for (auto id : ids) {
        auto it =
            std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; });
        if (it == listeners_.end())
            continue;
        auto fn = it->second;
        fn();
        if (disposed_)
            return;
    }
}

void ElementBase::emitSettled() {
    if (signaller_)
        Q_EMIT signaller_->settled();
}

void ElementBase::addDependency(ElementBase* dependency) {
    if (dependency == this)
        return;
    dependencies_.insert(dependency);
    dependency->dependents_.insert(this);
}

void ElementBase::clearDependencies() {
    for (auto* d : dependencies_) {
        d->dependents_.erase(this);
        if (!d->isWatched() && containerAlive())
            container_->scheduleFlush();
    }
    dependencies_.clear();
}

void ElementBase::runDisposers() {
    auto disposers = std::move(disposers_);
    disposers_.clear();
    for (auto& fn : disposers)
        fn();
}

void ElementBase::dispose() {
    if (disposed_)
        return;
    disposed_ = true;
    ++generation_;
    runDisposers();
    clearDependencies();
    for (auto* d : dependents_)
        d->dependencies_.erase(this);
    dependents_.clear();
    listeners_.clear();
    // When the container ends, whoever still awaits this element wakes on the next turn, outside the
    // container's destructor, and finds it gone. An ordinary disposal has no awaiter: an await counts as
    // a watcher.
    if (signaller_ && !containerAlive()) {
        std::shared_ptr<ElementSignaller> signaller = signaller_;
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
    for (const auto& [e, scope] : rules_) {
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
    if (id_ != 0) {
        if (auto e = element_.lock())
            e->removeListener(id_);
    }
    id_ = 0;
    element_.reset();
}

// --- Ref ---

void Ref::onDispose(std::function<void()> fn) const {
    auto e = element_.lock();
    if (!e || e->generation() != generation_ || alive_.expired()) {
        // Too late: the build this belongs to is already gone.
        fn();
        return;
    }
    e->disposers_.push_back(std::move(fn));
}

// --- ProviderContainer ---

ProviderContainer::ProviderContainer(std::vector<Override> overrides, QObject* parent)
    : QObject(parent), overrides_(std::move(overrides)) {}

ProviderContainer::~ProviderContainer() {
    destroying_ = true;
    alive_.reset();
    auto elements = std::move(elements_);
    elements_.clear();
    for (auto& [key, e] : elements)
        e->dispose();
}

const Override* ProviderContainer::findOverride(const ProviderKey& key) const {
    const Override* familyWide = nullptr;
    for (const auto& o : overrides_) {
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
    auto it = elements_.find(key);
    if (it == elements_.end())
        return;
    auto e = it->second;
    if (!e->isWatched() && !e->keepAlive()) {
        removeElement(e.get());
        return;
    }
    e->invalidate();
}

void ProviderContainer::retryKey(const ProviderKey& key) {
    auto it = elements_.find(key);
    if (it == elements_.end())
        return;
    std::vector<ProviderKey> failed;
    std::unordered_set<ElementBase*> seen;
    std::vector<ElementBase*> open{it->second.get()};
    while (!open.empty()) {
        ElementBase* e = open.back();
        open.pop_back();
        for (ElementBase* d : e->dependencies_) {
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
    for (const auto& [key, e] : elements_)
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
        auto it = elements_.find(k);
        if (it == elements_.end())
            continue;
        auto e = it->second;
        e->forget();
        if (e->isWatched())
            kept.push_back(std::move(e));
    }
    // Unwatched ones go (forgetting may have left more of them unwatched).
    for (const auto& k : keys) {
        auto it = elements_.find(k);
        if (it != elements_.end() && !it->second->isWatched())
            removeElement(it->second.get());
    }
    // Watched ones build afresh (one being awaited always does), and their watchers hear it.
    for (auto& e : kept) {
        if (e->disposed_)
            continue;
        if (signOut && e->pendingReads_ == 0) {
            // A leaving screen that renders once more must not load it again without a user.
            e->dormant_ = e->canStayUnbuilt();
            continue;
        }
        e->dormant_ = false;
        e->ensureBuilt();
        e->notifyChanged();
    }
    return int(keys.size());
}

void ProviderContainer::wakeAfterSignIn() {
    std::vector<std::shared_ptr<ElementBase>> woken;
    for (const auto& [key, e] : elements_)
        if (e->dormant_) {
            e->dormant_ = false;
            if (e->isWatched())
                woken.push_back(e);
        }
    for (auto& e : woken) {
        if (e->disposed_)
            continue;
        e->ensureBuilt();
        e->notifyChanged();
    }
}

void ProviderContainer::invalidateDefinition(const void* definition) {
    std::vector<ProviderKey> keys;
    for (const auto& [key, e] : elements_)
        if (key.definition == definition)
            keys.push_back(key);
    for (const auto& k : keys)
        invalidateKey(k);
}

void ProviderContainer::removeElement(ElementBase* element) {
    auto it = elements_.find(element->key());
    if (it == elements_.end() || it->second.get() != element)
        return;
    auto keep = it->second;
    elements_.erase(it);
    keep->dispose();
}

void ProviderContainer::scheduleFlush() {
    if (flushScheduled_ || destroying_)
        return;
    flushScheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { flush(); }, Qt::QueuedConnection);
}

void ProviderContainer::flush() {
    flushScheduled_ = false;
    // Rebuild what is watched and stale; a rebuild may make others stale or unwatched, so loop.
    for (int pass = 0; pass < 64; ++pass) {
        bool changed = false;
        std::vector<std::shared_ptr<ElementBase>> snapshot;
        snapshot.reserve(elements_.size());
        for (const auto& [key, e] : elements_)
            snapshot.push_back(e);
        for (auto& e : snapshot) {
            if (e->disposed_)
                continue;
            if (e->dirty_ && e->built_ && e->isWatched()) {
                e->ensureBuilt();
                changed = true;
            }
        }
        for (auto& e : snapshot) {
            // A forgotten element nobody watches holds nothing worth keeping, even when kept alive.
            if (e->disposed_ || (e->keepAlive() && e->built_) || e->isWatched() || e->building_)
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
