#pragma once

// The holder kinds. See provider_container.h for how they live and change.
//
//   Provider<T>                 a value built from other holders (a client, a repository).
//   StateProvider<T>            a value anyone may set: container.set(p, v).
//   FutureProvider<T>           an asynchronous value: AsyncValue<T>, built by a coroutine.
//   StreamProvider<T>           an AsyncValue<T> fed by an emitter (signals, timers).
//   NotifierProvider<N>         a value owned by a Notifier<T> object that carries mutations.
//   AsyncNotifierProvider<N>    the same for AsyncValue<T> (lists with add/update/remove).
//   ...Family<…, Arg>           the same kinds keyed by an argument: `family(arg)` is a provider.
//
// A holder is declared in its header (`extern const Provider<…> httpClientProvider;`) and defined once,
// in a .cpp file: defined in a header, its builder (often a coroutine) and its element were compiled again
// in every file that included it. Its definition is constant data plus a builder, and reads no other
// holder, so the order in which files initialise their holders never matters. Examples (in a .cpp):
//   const Provider<std::shared_ptr<HttpClient>> httpClientProvider{"httpClientProvider",
//       [](Ref ref) { return std::make_shared<HttpClient>(ref.watch(settingsProvider)); }};
//
//   const FutureProviderFamily<QList<PescadorItem>, QString> pescadoresPorBarcoProvider{
//       "pescadoresPorBarcoProvider",
//       [](Ref ref, QString barcoId) -> QCoro::Task<QList<PescadorItem>> {
//           auto repo = ref.watch(permissoesRepositoryProvider);   // before the first co_await
//           co_return co_await repo->listarPescadores(barcoId);
//       }};
//
// Builders take everything by value: a coroutine's reference parameters and lambda captures do
// not survive its first suspension.

#include "core/state/provider_container.h"

#include <QCoro/QCoroTask>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>

namespace state_detail {

template <class T> bool sameValue(const T& a, const T& b) {
    if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return false;
}

// Common part of the definitions: name, keep-alive policy and identity.
class DefinitionBase {
public:
    DefinitionBase(QString name, KeepAlive keepAlive, std::optional<Lifetime> lifetime = std::nullopt)
        : m_name(std::move(name)), m_keepAlive(keepAlive),
          m_lifetime(lifetime ? std::make_shared<const Lifetime>(std::move(*lifetime)) : nullptr) {}
    const QString& name() const { return m_name; }
    KeepAlive keepAlivePolicy() const { return m_keepAlive; }
    // Null: per user, the default.
    const std::shared_ptr<const Lifetime>& lifetime() const { return m_lifetime; }
    void setLifetime(std::shared_ptr<const Lifetime> lifetime) { m_lifetime = std::move(lifetime); }
    // Plain providers are their own identity; family members carry their family and argument.
    ProviderKey key() const { return m_familyKey.definition ? m_familyKey : ProviderKey{this, nullptr}; }

    // Family members are built by value; their identity is the family plus the argument.
    void bindToFamily(ProviderKey k) { m_familyKey = std::move(k); }

protected:
    // An override that builds elements from `replaced` (a copy of a definition with another builder).
    // `original` is the overridden definition's identity (a copy would have an address of its own).
    template <class P> static Override overrideOf(const P& replaced, const ProviderKey& original) {
        return {original.definition, original.arg, [replaced](ProviderContainer& c, ProviderKey k) {
                    return replaced.createElement(c, std::move(k));
                }};
    }

    // Creates an element of kind E carrying this definition's lifetime.
    template <class E, class... A>
    std::shared_ptr<ElementBase> make(ProviderContainer& c, ProviderKey k, A&&... extra) const {
        auto e = std::make_shared<E>(c, std::move(k), m_name, m_keepAlive, std::forward<A>(extra)...);
        e->setLifetime(m_lifetime);
        return e;
    }

private:
    QString m_name;
    KeepAlive m_keepAlive;
    std::shared_ptr<const Lifetime> m_lifetime;
    ProviderKey m_familyKey;
};

} // namespace state_detail

// ---------------------------------------------------------------- value holders

template <class T> class ValueElement : public ElementBase {
public:
    using Builder = std::function<T(Ref)>;
    ValueElement(ProviderContainer& c, ProviderKey k, QString name, KeepAlive ka, Builder b)
        : ElementBase(c, std::move(k), std::move(name), ka), m_builder(std::move(b)) {}

    const T& value() {
        if (m_error)
            std::rethrow_exception(m_error);
        if (!m_value)
            throw std::logic_error("holder read before its build: " + name().toStdString());
        return *m_value;
    }
    void setState(T v) {
        if (m_value && state_detail::sameValue(*m_value, v))
            return;
        m_value = std::move(v);
        m_error = nullptr;
        notifyChanged();
    }

protected:
    void clearState() override {
        m_value.reset();
        m_error = nullptr;
    }
    void runBuild(Ref ref) override {
        const bool rebuilt = m_value.has_value() || m_error;
        try {
            T v = m_builder(ref);
            m_error = nullptr;
            if (rebuilt && m_value && state_detail::sameValue(*m_value, v))
                return;
            m_value = std::move(v);
        } catch (...) {
            m_error = std::current_exception();
            m_value.reset();
        }
        if (rebuilt)
            notifyChanged();
    }

private:
    Builder m_builder;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

template <class T> class Provider : public state_detail::DefinitionBase {
public:
    using ElementType = ValueElement<T>;
    using Builder = typename ElementType::Builder;

    Provider(QString name, Builder builder, KeepAlive keepAlive = KeepAlive::Yes,
             std::optional<Lifetime> lifetime = std::nullopt)
        : DefinitionBase(std::move(name), keepAlive, std::move(lifetime)), m_builder(std::move(builder)) {}

    std::shared_ptr<ElementBase> createElement(ProviderContainer& c, ProviderKey k) const;
    Override overrideWith(Builder builder) const {
        auto self = *this;
        self.m_builder = std::move(builder);
        return overrideOf(self, key());
    }
    Override overrideWithValue(T value) const {
        return overrideWith([value](Ref) { return value; });
    }

private:
    Builder m_builder;
};

// A value anyone may replace; the builder gives the initial value.
template <class T> class StateProvider : public Provider<T> {
public:
    using Provider<T>::Provider;
};

// ---------------------------------------------------------------- asynchronous holders

template <class T> class AsyncElementBase : public ElementBase {
public:
    using ElementBase::ElementBase;
    using DataType = T;

    const AsyncValue<T>& value() const { return m_state; }
    bool hasFailed() const override { return m_state.hasError(); }
    // Replaces the state (used by notifiers for their mutations and by stream emitters).
    void setState(AsyncValue<T> v) {
        m_state = std::move(v);
        notifyChanged();
        if (!m_state.isLoading())
            emitSettled();
    }

protected:
    void clearState() override { m_state = AsyncValue<T>::loading(); }
    bool canStayUnbuilt() const override { return true; }

    // Makes the build's task and starts it; a builder that throws before returning its task ends
    // the build in error at once instead of leaving it loading.
    template <class MakeTask> void load(Ref ref, MakeTask makeTask) {
        std::optional<QCoro::Task<T>> task;
        try {
            task.emplace(makeTask());
        } catch (...) {
            failBuild(std::current_exception());
            return;
        }
        startLoad(ref, std::move(*task));
    }

    // The build failed before it could start loading: error, keeping a previous value.
    void failBuild(std::exception_ptr failure) {
        const bool rebuilt = m_built;
        m_state = m_state.failedWith(exceptionText(failure), failure);
        if (rebuilt)
            notifyChanged();
        emitSettled();
    }

    // Starts a load whose answer is dropped if a newer build began meanwhile.
    void startLoad(Ref ref, QCoro::Task<T> task) {
        const bool rebuilt = m_built;
        m_state = rebuilt ? m_state.reloading() : AsyncValue<T>::loading();
        if (rebuilt)
            notifyChanged();
        drive(weak_from_this(), m_generation, ref, std::move(task));
    }

    static QCoro::Task<void> drive(std::weak_ptr<ElementBase> weak, std::uint64_t generation, Ref ref,
                                   QCoro::Task<T> task) {
        std::optional<T> data;
        std::exception_ptr failure;
        try {
            data = co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        auto e = weak.lock();
        if (!e || e->generation() != generation || !ref.isAlive())
            co_return; // superseded or disposed: a late answer never overwrites a newer one
        auto* self = static_cast<AsyncElementBase<T>*>(e.get());
        if (failure)
            self->setState(self->m_state.failedWith(exceptionText(failure), failure));
        else
            self->setState(AsyncValue<T>::data(std::move(*data)));
    }

    AsyncValue<T> m_state = AsyncValue<T>::loading();
};

template <class T> class FutureElement : public AsyncElementBase<T> {
public:
    using Builder = std::function<QCoro::Task<T>(Ref)>;
    FutureElement(ProviderContainer& c, ProviderKey k, QString name, KeepAlive ka, Builder b)
        : AsyncElementBase<T>(c, std::move(k), std::move(name), ka), m_builder(std::move(b)) {}

protected:
    void runBuild(Ref ref) override {
        this->load(ref, [&] { return m_builder(ref); });
    }

private:
    Builder m_builder;
};

template <class T> class FutureProvider : public state_detail::DefinitionBase {
public:
    using ElementType = FutureElement<T>;
    using DataType = T;
    using Builder = typename ElementType::Builder;

    FutureProvider(QString name, Builder builder, KeepAlive keepAlive = KeepAlive::No,
                   std::optional<Lifetime> lifetime = std::nullopt)
        : DefinitionBase(std::move(name), keepAlive, std::move(lifetime)), m_builder(std::move(builder)) {}

    std::shared_ptr<ElementBase> createElement(ProviderContainer& c, ProviderKey k) const;
    Override overrideWith(Builder builder) const {
        auto self = *this;
        self.m_builder = std::move(builder);
        return overrideOf(self, key());
    }

private:
    Builder m_builder;
};

// ---------------------------------------------------------------- streams

// Hands values (or errors) to a stream holder; harmless after the holder is gone.
template <class T> class StreamEmitter {
public:
    StreamEmitter(std::weak_ptr<ElementBase> e, std::uint64_t generation)
        : m_element(std::move(e)), m_generation(generation) {}
    void operator()(T value) const {
        if (auto e = live())
            e->setState(AsyncValue<T>::data(std::move(value)));
    }
    void error(QString text) const {
        if (auto e = live())
            e->setState(e->value().failedWith(std::move(text), nullptr));
    }

private:
    std::shared_ptr<AsyncElementBase<T>> live() const {
        auto e = m_element.lock();
        if (!e || e->generation() != m_generation)
            return nullptr;
        return std::static_pointer_cast<AsyncElementBase<T>>(e);
    }
    std::weak_ptr<ElementBase> m_element;
    std::uint64_t m_generation;
};

template <class T> class StreamElement : public AsyncElementBase<T> {
public:
    using Builder = std::function<void(Ref, StreamEmitter<T>)>;
    StreamElement(ProviderContainer& c, ProviderKey k, QString name, KeepAlive ka, Builder b)
        : AsyncElementBase<T>(c, std::move(k), std::move(name), ka), m_builder(std::move(b)) {}

protected:
    void runBuild(Ref ref) override {
        if (this->m_built)
            this->m_state = this->m_state.reloading();
        try {
            m_builder(ref, StreamEmitter<T>(this->weak_from_this(), this->m_generation));
        } catch (...) {
            this->failBuild(std::current_exception());
        }
    }

private:
    Builder m_builder;
};

template <class T> class StreamProvider : public state_detail::DefinitionBase {
public:
    using ElementType = StreamElement<T>;
    using DataType = T;
    using Builder = typename ElementType::Builder;

    StreamProvider(QString name, Builder builder, KeepAlive keepAlive = KeepAlive::No,
                   std::optional<Lifetime> lifetime = std::nullopt)
        : DefinitionBase(std::move(name), keepAlive, std::move(lifetime)), m_builder(std::move(builder)) {}

    std::shared_ptr<ElementBase> createElement(ProviderContainer& c, ProviderKey k) const;
    Override overrideWith(Builder builder) const {
        auto self = *this;
        self.m_builder = std::move(builder);
        return overrideOf(self, key());
    }

private:
    Builder m_builder;
};

// ---------------------------------------------------------------- notifiers

template <class T> class NotifierElement;

// A synchronous value with its mutations. `build` gives the initial value (and runs again when
// something it watches changes); mutations call `setState`.
template <class T> class Notifier {
public:
    using ValueType = T;
    virtual ~Notifier() = default;
    virtual T build(Ref ref) = 0;

    // The current value; rethrows the build's exception while the holder is in error.
    const T& state() const { return m_element->value(); }
    void setState(T value) {
        if (m_element)
            m_element->setState(std::move(value));
    }

protected:
    Ref ref() const { return m_ref; }

private:
    friend class NotifierElement<T>;
    NotifierElement<T>* m_element = nullptr;
    Ref m_ref;
};

template <class T> class NotifierElement : public ElementBase {
public:
    NotifierElement(ProviderContainer& c, ProviderKey k, QString name, KeepAlive ka,
                    std::unique_ptr<Notifier<T>> notifier)
        : ElementBase(c, std::move(k), std::move(name), ka), m_notifier(std::move(notifier)) {
        m_notifier->m_element = this;
    }
    // The value; while the last build failed, its exception.
    const T& value() const {
        if (m_error)
            std::rethrow_exception(m_error);
        if (!m_value)
            throw std::logic_error("notifier read before its build: " + name().toStdString());
        return *m_value;
    }
    const std::optional<T>& currentValue() const { return m_value; }
    Notifier<T>& notifierBase() { return *m_notifier; }
    // A mutation: the holder leaves any error with the value it sets.
    void setState(T v) {
        if (!m_error && m_value && state_detail::sameValue(*m_value, v))
            return;
        m_value = std::move(v);
        m_error = nullptr;
        notifyChanged();
    }

protected:
    void clearState() override {
        m_value.reset();
        m_error = nullptr;
    }
    void runBuild(Ref ref) override {
        const bool rebuilt = m_value.has_value() || m_error;
        m_notifier->m_ref = ref;
        try {
            T v = m_notifier->build(ref);
            const bool wasError = m_error != nullptr;
            m_error = nullptr;
            if (rebuilt && !wasError && m_value && state_detail::sameValue(*m_value, v))
                return;
            m_value = std::move(v);
        } catch (...) {
            m_error = std::current_exception();
            m_value.reset();
        }
        if (rebuilt)
            notifyChanged();
    }

private:
    std::unique_ptr<Notifier<T>> m_notifier;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

template <class N> class NotifierProvider : public state_detail::DefinitionBase {
public:
    using T = typename N::ValueType;
    struct ElementType : NotifierElement<T> {
        using NotifierElement<T>::NotifierElement;
        N& notifier() { return static_cast<N&>(this->notifierBase()); }
    };
    using Factory = std::function<std::unique_ptr<N>()>;

    explicit NotifierProvider(
        QString name, KeepAlive keepAlive = KeepAlive::Yes,
        Factory factory = [] { return std::make_unique<N>(); })
        : DefinitionBase(std::move(name), keepAlive), m_factory(std::move(factory)) {}
    NotifierProvider(
        QString name, KeepAlive keepAlive, Lifetime lifetime,
        Factory factory = [] { return std::make_unique<N>(); })
        : DefinitionBase(std::move(name), keepAlive, std::move(lifetime)), m_factory(std::move(factory)) {}

    std::shared_ptr<ElementBase> createElement(ProviderContainer& c, ProviderKey k) const;
    Override overrideWith(Factory factory) const {
        auto self = *this;
        self.m_factory = std::move(factory);
        return overrideOf(self, key());
    }

private:
    Factory m_factory;
};

template <class T> class AsyncNotifierElement;

// An asynchronous value with its mutations (lists that add, update and remove items).
template <class T> class AsyncNotifier {
public:
    using ValueType = T;
    virtual ~AsyncNotifier() = default;
    virtual QCoro::Task<T> build(Ref ref) = 0;

    const AsyncValue<T>& state() const { return m_element->value(); }
    void setState(AsyncValue<T> value) {
        if (m_element)
            m_element->setState(std::move(value));
    }
    void setData(T value) { setState(AsyncValue<T>::data(std::move(value))); }

protected:
    Ref ref() const { return m_ref; }

private:
    friend class AsyncNotifierElement<T>;
    AsyncNotifierElement<T>* m_element = nullptr;
    Ref m_ref;
};

template <class T> class AsyncNotifierElement : public AsyncElementBase<T> {
public:
    AsyncNotifierElement(ProviderContainer& c, ProviderKey k, QString name, KeepAlive ka,
                         std::unique_ptr<AsyncNotifier<T>> notifier)
        : AsyncElementBase<T>(c, std::move(k), std::move(name), ka), m_notifier(std::move(notifier)) {
        m_notifier->m_element = this;
    }
    AsyncNotifier<T>& notifierBase() { return *m_notifier; }

protected:
    void runBuild(Ref ref) override {
        m_notifier->m_ref = ref;
        this->load(ref, [&] { return m_notifier->build(ref); });
    }

private:
    std::unique_ptr<AsyncNotifier<T>> m_notifier;
};

template <class N> class AsyncNotifierProvider : public state_detail::DefinitionBase {
public:
    using DataType = typename N::ValueType;
    struct ElementType : AsyncNotifierElement<DataType> {
        using AsyncNotifierElement<DataType>::AsyncNotifierElement;
        N& notifier() { return static_cast<N&>(this->notifierBase()); }
    };
    using Factory = std::function<std::unique_ptr<N>()>;

    explicit AsyncNotifierProvider(
        QString name, KeepAlive keepAlive = KeepAlive::No,
        Factory factory = [] { return std::make_unique<N>(); })
        : DefinitionBase(std::move(name), keepAlive), m_factory(std::move(factory)) {}
    AsyncNotifierProvider(
        QString name, KeepAlive keepAlive, Lifetime lifetime,
        Factory factory = [] { return std::make_unique<N>(); })
        : DefinitionBase(std::move(name), keepAlive, std::move(lifetime)), m_factory(std::move(factory)) {}

    std::shared_ptr<ElementBase> createElement(ProviderContainer& c, ProviderKey k) const;
    Override overrideWith(Factory factory) const {
        auto self = *this;
        self.m_factory = std::move(factory);
        return overrideOf(self, key());
    }

private:
    Factory m_factory;
};

// ---------------------------------------------------------------- families

// A definition keyed by an argument (hashable with qHash, comparable with ==).
// `Make` turns (name, builder bound to the argument, policy) into the member's provider kind.
template <class P, class Arg, class FamilyBuilder, class Bind> class FamilyOf {
public:
    FamilyOf(QString name, FamilyBuilder builder, KeepAlive keepAlive, Bind bind,
             std::optional<Lifetime> lifetime = std::nullopt)
        : m_name(std::move(name)), m_builder(std::move(builder)), m_keepAlive(keepAlive),
          m_bind(std::move(bind)),
          m_lifetime(lifetime ? std::make_shared<const Lifetime>(std::move(*lifetime)) : nullptr) {}

    P operator()(Arg arg) const;
    bool isFamily() const { return true; }
    const QString& name() const { return m_name; }

    // Replaces the builder of every member.
    Override overrideWith(FamilyBuilder builder) const;

private:
    QString m_name;
    FamilyBuilder m_builder;
    KeepAlive m_keepAlive;
    Bind m_bind;
    std::shared_ptr<const Lifetime> m_lifetime;
};

template <class T, class Arg> struct ProviderFamilyBind {
    Provider<T> operator()(const QString& n, const std::function<T(Ref, Arg)>& fb, const Arg& a,
                           KeepAlive ka) const {
        return Provider<T>(
            n, [fb, a](Ref r) { return fb(r, a); }, ka);
    }
};
template <class T, class Arg> struct StateFamilyBind {
    StateProvider<T> operator()(const QString& n, const std::function<T(Ref, Arg)>& fb, const Arg& a,
                                KeepAlive ka) const {
        return StateProvider<T>(
            n, [fb, a](Ref r) { return fb(r, a); }, ka);
    }
};
template <class T, class Arg> struct FutureFamilyBind {
    FutureProvider<T> operator()(const QString& n, const std::function<QCoro::Task<T>(Ref, Arg)>& fb,
                                 const Arg& a, KeepAlive ka) const {
        return FutureProvider<T>(
            n, [fb, a](Ref r) { return fb(r, a); }, ka);
    }
};
template <class T, class Arg> struct StreamFamilyBind {
    StreamProvider<T> operator()(const QString& n, const std::function<void(Ref, StreamEmitter<T>, Arg)>& fb,
                                 const Arg& a, KeepAlive ka) const {
        return StreamProvider<T>(
            n, [fb, a](Ref r, StreamEmitter<T> e) { fb(r, e, a); }, ka);
    }
};
// Notifier families construct the notifier with the argument: N(Arg).
template <class N, class Arg> struct AsyncNotifierFamilyBind {
    AsyncNotifierProvider<N> operator()(const QString& n, const std::function<std::unique_ptr<N>(Arg)>& fb,
                                        const Arg& a, KeepAlive ka) const {
        return AsyncNotifierProvider<N>(n, ka, [fb, a] { return fb(a); });
    }
};
template <class N, class Arg> struct NotifierFamilyBind {
    NotifierProvider<N> operator()(const QString& n, const std::function<std::unique_ptr<N>(Arg)>& fb,
                                   const Arg& a, KeepAlive ka) const {
        return NotifierProvider<N>(n, ka, [fb, a] { return fb(a); });
    }
};

template <class T, class Arg>
class ProviderFamily
    : public FamilyOf<Provider<T>, Arg, std::function<T(Ref, Arg)>, ProviderFamilyBind<T, Arg>> {
public:
    ProviderFamily(QString name, std::function<T(Ref, Arg)> builder, KeepAlive keepAlive = KeepAlive::No,
                   std::optional<Lifetime> lifetime = std::nullopt)
        : FamilyOf<Provider<T>, Arg, std::function<T(Ref, Arg)>, ProviderFamilyBind<T, Arg>>(
              std::move(name), std::move(builder), keepAlive, {}, std::move(lifetime)) {}
};

// Members are settable: `container.set(family(arg), value)`; each member starts from the builder's value for
// its argument and changes alone.
template <class T, class Arg>
class StateProviderFamily
    : public FamilyOf<StateProvider<T>, Arg, std::function<T(Ref, Arg)>, StateFamilyBind<T, Arg>> {
public:
    StateProviderFamily(QString name, std::function<T(Ref, Arg)> builder, KeepAlive keepAlive = KeepAlive::No,
                        std::optional<Lifetime> lifetime = std::nullopt)
        : FamilyOf<StateProvider<T>, Arg, std::function<T(Ref, Arg)>, StateFamilyBind<T, Arg>>(
              std::move(name), std::move(builder), keepAlive, {}, std::move(lifetime)) {}
};

template <class T, class Arg>
class FutureProviderFamily : public FamilyOf<FutureProvider<T>, Arg, std::function<QCoro::Task<T>(Ref, Arg)>,
                                             FutureFamilyBind<T, Arg>> {
public:
    FutureProviderFamily(QString name, std::function<QCoro::Task<T>(Ref, Arg)> builder,
                         KeepAlive keepAlive = KeepAlive::No, std::optional<Lifetime> lifetime = std::nullopt)
        : FamilyOf<FutureProvider<T>, Arg, std::function<QCoro::Task<T>(Ref, Arg)>, FutureFamilyBind<T, Arg>>(
              std::move(name), std::move(builder), keepAlive, {}, std::move(lifetime)) {}
};

template <class T, class Arg>
class StreamProviderFamily
    : public FamilyOf<StreamProvider<T>, Arg, std::function<void(Ref, StreamEmitter<T>, Arg)>,
                      StreamFamilyBind<T, Arg>> {
public:
    StreamProviderFamily(QString name, std::function<void(Ref, StreamEmitter<T>, Arg)> builder,
                         KeepAlive keepAlive = KeepAlive::No, std::optional<Lifetime> lifetime = std::nullopt)
        : FamilyOf<StreamProvider<T>, Arg, std::function<void(Ref, StreamEmitter<T>, Arg)>,
                   StreamFamilyBind<T, Arg>>(std::move(name), std::move(builder), keepAlive, {},
                                             std::move(lifetime)) {}
};

// Members are `N(arg)`: the notifier's constructor takes the argument.
template <class N, class Arg>
class AsyncNotifierProviderFamily
    : public FamilyOf<AsyncNotifierProvider<N>, Arg, std::function<std::unique_ptr<N>(Arg)>,
                      AsyncNotifierFamilyBind<N, Arg>> {
public:
    explicit AsyncNotifierProviderFamily(QString name, KeepAlive keepAlive = KeepAlive::No,
                                         std::optional<Lifetime> lifetime = std::nullopt)
        : FamilyOf<AsyncNotifierProvider<N>, Arg, std::function<std::unique_ptr<N>(Arg)>,
                   AsyncNotifierFamilyBind<N, Arg>>(
              std::move(name), [](Arg a) { return std::make_unique<N>(std::move(a)); }, keepAlive, {},
              std::move(lifetime)) {}
};

template <class N, class Arg>
class NotifierProviderFamily
    : public FamilyOf<NotifierProvider<N>, Arg, std::function<std::unique_ptr<N>(Arg)>,
                      NotifierFamilyBind<N, Arg>> {
public:
    explicit NotifierProviderFamily(QString name, KeepAlive keepAlive = KeepAlive::No,
                                    std::optional<Lifetime> lifetime = std::nullopt)
        : FamilyOf<NotifierProvider<N>, Arg, std::function<std::unique_ptr<N>(Arg)>,
                   NotifierFamilyBind<N, Arg>>(
              std::move(name), [](Arg a) { return std::make_unique<N>(std::move(a)); }, keepAlive, {},
              std::move(lifetime)) {}
};

// ---------------------------------------------------------------- one instantiation per holder type

// Making an element (its build, the coroutine that loads it, the shared-pointer plumbing) and a family's
// member is compiled where the holder is defined, not in every file that reads it. These members are
// defined out of their classes so that a header declaring a holder can say
//
//   extern const FutureProviderFamily<Viagem, QString> viagemDetalheProvider;
//   extern template class FutureProvider<Viagem>;
//   extern template class QUILLMAR_FUTURE_FAMILY_BASE(Viagem, QString);
//
// and the file defining it says the same without `extern`, once per type in the whole program (a type
// two holders share is instantiated beside one of them). A holder type left out still works: it is
// compiled again wherever it is read, as any template.

template <class T>
std::shared_ptr<ElementBase> Provider<T>::createElement(ProviderContainer& c, ProviderKey k) const {
    return this->template make<ElementType>(c, std::move(k), m_builder);
}
template <class T>
std::shared_ptr<ElementBase> FutureProvider<T>::createElement(ProviderContainer& c, ProviderKey k) const {
    return this->template make<ElementType>(c, std::move(k), m_builder);
}
template <class T>
std::shared_ptr<ElementBase> StreamProvider<T>::createElement(ProviderContainer& c, ProviderKey k) const {
    return this->template make<ElementType>(c, std::move(k), m_builder);
}
template <class N>
std::shared_ptr<ElementBase> NotifierProvider<N>::createElement(ProviderContainer& c, ProviderKey k) const {
    return this->template make<ElementType>(c, std::move(k), m_factory());
}
template <class N>
std::shared_ptr<ElementBase> AsyncNotifierProvider<N>::createElement(ProviderContainer& c,
                                                                     ProviderKey k) const {
    return this->template make<ElementType>(c, std::move(k), m_factory());
}

template <class P, class Arg, class FamilyBuilder, class Bind>
P FamilyOf<P, Arg, FamilyBuilder, Bind>::operator()(Arg arg) const {
    P member = m_bind(m_name, m_builder, arg, m_keepAlive);
    member.setLifetime(m_lifetime);
    member.bindToFamily(ProviderKey{this, std::make_shared<ArgBox<Arg>>(std::move(arg))});
    return member;
}

template <class P, class Arg, class FamilyBuilder, class Bind>
Override FamilyOf<P, Arg, FamilyBuilder, Bind>::overrideWith(FamilyBuilder builder) const {
    FamilyOf copy = *this;
    copy.m_builder = std::move(builder);
    const void* def = this;
    return {def, nullptr, [copy, def](ProviderContainer& c, ProviderKey k) {
                auto* box = static_cast<const ArgBox<Arg>*>(k.arg.get());
                P member = copy.m_bind(copy.m_name, copy.m_builder, box->value, copy.m_keepAlive);
                member.setLifetime(copy.m_lifetime);
                member.bindToFamily(k);
                return member.createElement(c, std::move(k));
            }};
}

// The base a family's members come from: an explicit instantiation must name the class template itself.
// A type with a comma in it goes through an alias.
#define QUILLMAR_VALUE_FAMILY_BASE(T, Arg)                                                                   \
    FamilyOf<Provider<T>, Arg, std::function<T(Ref, Arg)>, ProviderFamilyBind<T, Arg>>
#define QUILLMAR_FUTURE_FAMILY_BASE(T, Arg)                                                                  \
    FamilyOf<FutureProvider<T>, Arg, std::function<QCoro::Task<T>(Ref, Arg)>, FutureFamilyBind<T, Arg>>
#define QUILLMAR_STREAM_FAMILY_BASE(T, Arg)                                                                  \
    FamilyOf<StreamProvider<T>, Arg, std::function<void(Ref, StreamEmitter<T>, Arg)>,                        \
             StreamFamilyBind<T, Arg>>
#define QUILLMAR_ASYNC_NOTIFIER_FAMILY_BASE(N, Arg)                                                          \
    FamilyOf<AsyncNotifierProvider<N>, Arg, std::function<std::unique_ptr<N>(Arg)>,                          \
             AsyncNotifierFamilyBind<N, Arg>>
#define QUILLMAR_NOTIFIER_FAMILY_BASE(N, Arg)                                                                \
    FamilyOf<NotifierProvider<N>, Arg, std::function<std::unique_ptr<N>(Arg)>, NotifierFamilyBind<N, Arg>>

// Holder types many features share, instantiated once in provider.cpp.
extern template class Provider<bool>;
extern template class Provider<int>;
extern template class Provider<QString>;
extern template class Provider<std::optional<QString>>;
extern template class Provider<std::optional<int>>;
extern template class FutureProvider<bool>;
extern template class FutureProvider<double>;
extern template class FutureProvider<std::optional<QString>>;
extern template class QUILLMAR_FUTURE_FAMILY_BASE(double, QString);

#include "core/state/consumer.h"
