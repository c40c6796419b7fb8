#pragma once

#include "core/http/http_messages.h"
#include "core/state/consumer.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class AppErrorState;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A part of a screen that shows one asynchronous holder: a loading indicator, the error with its text (and
// "Tentar novamente" when the screen gives a retry), or its content. Only the section watches the holder,
// so a reload redraws the section and nothing around it: forms stay outside sections and keep their focus
// and typing. The content widget is built once by the screen and filled again on every change; a reload
// never recreates it.
class AppAsyncSectionBase : public QWidget {
    Q_OBJECT
public:
    enum class State { Loading, Error, Data };
    // What a reload shows while the holder already has data.
    enum class WhileReloading { KeepData, ShowLoading };
    // What a reload that failed shows while the holder still has the earlier data.
    enum class AfterFailedReload { ShowError, KeepData };

    // Which of the holder's loading and failure a section shows itself.
    enum class Shows {
        LoadingAndError,
        // For a part whose failure is said elsewhere or left unsaid: a failed read shows nothing here.
        LoadingOnly,
        // For a second section of a holder whose first section already shows its loading and its error:
        // this one shows only its content, and nothing while there is no data to show.
        ContentOnly,
    };

    // The kit's spinner with `caption` under it, saying what loads (empty: the spinner alone), for
    // Options::loadingView.
    static std::function<QWidget*()> captionedSpinner(const QString& caption);

    // A constructor, so that it is no aggregate: the sections' `watch` calls default it, a name that co_await
    // expressions also call (tests/app/CheckAwaitTemporaries.cmake).
    struct Options {
        Options() = default;

        WhileReloading whileReloading = WhileReloading::KeepData;
        AfterFailedReload afterFailedReload = AfterFailedReload::ShowError;
        // Offered under the error text; none: the error has no retry.
        std::function<void()> onRetry;
        Shows shows = Shows::LoadingAndError;
        // What the holder's failure reads as on this screen, from its user text and what failed; none: the
        // user text.
        std::function<QString(const QString&, const FailureInfo&)> errorText;
        // For a screen whose failed read shows its figures read as an empty answer under the failure: the
        // content stays shown below the error state, and the fill runs in the error state too.
        bool contentUnderError = false;
        // The failure's look, given the kit's error state once it is made: that state, with names or colours
        // of the screen's own, or a look of the part's own shown in its place (a field saying so). None: the
        // kit's error state as it is.
        std::function<QWidget*(AppErrorState*)> failureLook;
        // The loading look, built once: none, the kit's spinner; captionedSpinner() for the spinner over a
        // line saying what loads; or a look of the screen's own (a card's "Carregando..." line).
        std::function<QWidget*()> loadingView;
        // Runs whenever the section has no data to fill the content with (loading, or the failure shown),
        // with which: puts the content's placeholders in (a figure's "—", a count's).
        std::function<void(State)> placeholder;
        // A heading the content carries itself (a card's title), built once and shown above the loading and
        // the error looks so that they stand under it too.
        std::function<QWidget*()> stateHeading;
    };

    // Which of the three a holder's state shows under the options.
    static State stateFor(bool loading, bool hasValue, bool hasError, const Options& options);
    // Which of the three a section under the options shows of the holder: for a part fed by a holder without
    // a section of its own (a figure, a drop-down, a screen's state line).
    template <class T> static State stateOf(const AsyncValue<T>& v, const Options& options = {}) {
        return stateFor(v.isLoading(), v.hasValue(), v.hasError(), options);
    }
    // The value a section under the options shows of the holder, or none (it shows loading or the failure):
    // for a part fed by a holder without a section of its own (a drop-down's items).
    template <class T> static const T* shownValue(const AsyncValue<T>& v, const Options& options = {}) {
        return stateOf(v, options) == State::Data ? &v.value() : nullptr;
    }

    State state() const { return m_state; }
    QString errorText() const;
    QWidget* content() const { return m_content; }
    // The loading look is made the first time it shows or is asked for, like the error state.
    QWidget* loadingIndicator() const;
    // The heading over the loading and error looks; none without Options::stateHeading.
    QWidget* stateHeading() const { return m_heading; }
    // The caption under the indicator; none without one (see captionedSpinner()).
    QLabel* loadingCaption() const;
    // The error state's parts are made on the first failure shown or the first ask for one: a section that
    // never fails never builds them.
    QLabel* errorLabel() const;
    QPushButton* retryButton() const;
    // The kit's error state the section shows (title, text, retry).
    AppErrorState* errorState() const;

    // Shows the holder's value again: the screen's other inputs of the content (a tab, a filter) changed.
    void refresh();

Q_SIGNALS:
    // After every redraw, with what is shown.
    void rendered(AppAsyncSectionBase::State state);

protected:
    AppAsyncSectionBase(QWidget* content, Options options, QWidget* parent);
    // Starts watching; the first render happens at once.
    void start(ProviderContainer& container);
    Consumer& consumer() { return *m_consumer; }
    const Options& options() const { return m_options; }
    // Inside refresh(): the content is filled again even when the holder did not change.
    bool isRefreshing() const { return m_refreshing; }
    // Reads the holder through the consumer and calls showState().
    virtual void render() = 0;
    // `title`: above the error text, naming what failed; empty shows the text alone.
    void showState(State state, const QString& error, const std::exception_ptr& failure = {},
                   const QString& title = {});

private:
    Options m_options;
    QVBoxLayout* m_layout;
    QWidget* m_content;
    mutable QWidget* m_loading = nullptr;
    QWidget* m_heading = nullptr;
    mutable AppErrorState* m_errorBox = nullptr;
    mutable QWidget* m_failureLook = nullptr;
    Consumer* m_consumer = nullptr;
    State m_state = State::Loading;
    bool m_refreshing = false;
};

static_assert(!std::is_aggregate_v<AppAsyncSectionBase::Options>);

// The typed section: `P` is any asynchronous holder of `T` (a future, a notifier, a family member).
//   auto* s = new AppAsyncSection<Viagem>(container, viagemDetalheProvider(id), body,
//                                         [this](const Viagem& v) { fill(v); }, options);
template <class T> class AppAsyncSection final : public AppAsyncSectionBase {
public:
    template <class P>
    AppAsyncSection(ProviderContainer& container, const P& provider, QWidget* content,
                    std::function<void(const T&)> onData, Options options = {}, QWidget* parent = nullptr)
        : AppAsyncSectionBase(content, withOwnRetry(std::move(options), container, provider), parent),
          m_onData(std::move(onData)) {
        // A plain holder is known by its definition's address, so the section keeps the definition itself
        // (a global); a family member carries its family and argument and is kept as a copy.
        if (provider.key().arg) {
            m_watch = [provider](Consumer& c) -> const AsyncValue<T>& { return c.watch(provider); };
        } else {
            const P* definition = &provider;
            m_watch = [definition](Consumer& c) -> const AsyncValue<T>& { return c.watch(*definition); };
        }
        start(container);
    }

    // The holder's state as last seen.
    const AsyncValue<T>& value() { return m_watch(consumer()); }

protected:
    void render() override {
        const AsyncValue<T>& v = m_watch(consumer());
        const State s = stateFor(v.isLoading(), v.hasValue(), v.hasError(), options());
        // A reload that keeps the data shown has nothing new to fill until it ends.
        const bool unchanged = v.isLoading() && state() == State::Data && !isRefreshing();
        if (s == State::Data && m_onData && !unchanged)
            m_onData(v.value());
        showState(s, v.error(), v.exception());
    }

private:
    // A failed read always has a way back: "Tentar novamente" runs the screen's own retry, if any, and reads
    // the holder again with the failed holders under it (invalidated alone, it would meet their cached
    // failure again).
    template <class P>
    static Options withOwnRetry(Options options, ProviderContainer& container, const P& provider) {
        ProviderContainer* c = &container;
        std::function<void()> again;
        if (provider.key().arg) {
            again = [c, provider] { c->retry(provider); };
        } else {
            const P* definition = &provider;
            again = [c, definition] { c->retry(*definition); };
        }
        options.onRetry = [own = std::move(options.onRetry), again = std::move(again)] {
            // From copies: the screen's retry may rebuild the screen, this section with it.
            const std::function<void()> ownCopy = own;
            const std::function<void()> againCopy = again;
            if (ownCopy)
                ownCopy();
            againCopy();
        };
        return options;
    }

    std::function<const AsyncValue<T>&(Consumer&)> m_watch;
    std::function<void(const T&)> m_onData;
};

// What a section over several holders sees while it watches them, in the order watched. The screen's fill
// watches its holders through it and fills the content only when `ready()`:
//   [](AppAsyncSources& s) {
//       const auto& barcos = s.watch(barcosProvider);
//       if (!s.ready()) return;                      // the section shows the spinner or the failure
//       const auto& acertos = s.watch(acertosPorBarcoProvider(barcoDe(barcos.value())));
//       if (!s.ready()) return;
//       fill(barcos.value(), acertos.value());
//   }
// A holder may be chosen by the value of one watched before it; holders no longer watched are let go.
class AppAsyncSources {
public:
    // `failureTitle`: what the error state names above the text when this holder's failure is the one shown
    // ("Erro ao carregar DRE"); empty shows the text alone.
    // `failureFallback`: the text shown when the failure says nothing a user can read (a transport's own
    // words); empty: the holder's text.
    template <class P>
    decltype(auto) watch(const P& provider, const QString& failureTitle = {},
                         const QString& failureFallback = {}) {
        const auto& v = m_consumer.watch(provider);
        ProviderContainer* container = &m_consumer.container();
        std::function<void()> refresh;
        // As in the one-holder section: a plain holder is its definition (a global), a member a copy.
        if (provider.key().arg) {
            refresh = [container, provider] { container->retry(provider); };
        } else {
            const P* definition = &provider;
            refresh = [container, definition] { container->retry(*definition); };
        }
        const QString error = failureFallback.isEmpty() || !v.hasError()
                                  ? v.error()
                                  : failureText(v.exception(), failureFallback);
        add(v.isLoading(), v.hasValue(), v.hasError(), error, failureTitle, v.exception(),
            std::move(refresh));
        return v;
    }

    // A holder whose failure shows, while its loading and its value leave the state as it is (a list the
    // content names only when it could not be read). Title and fallback as for watch().
    template <class P>
    decltype(auto) watchFailure(const P& provider, const QString& failureTitle = {},
                                const QString& failureFallback = {}) {
        const auto& v = m_consumer.watch(provider);
        if (AppAsyncSectionBase::stateFor(v.isLoading(), v.hasValue(), v.hasError(), m_options) ==
            AppAsyncSectionBase::State::Error)
            watch(provider, failureTitle, failureFallback);
        return v;
    }

    // One failed read of a holder that gathers several reads itself: its text and how to read it again.
    struct Failure {
        QString text;
        std::function<void()> retry;
    };
    // Counts such a holder (watched through consumer()): loading until it is `complete`, failed when any
    // of its reads failed (the first one's text shown, "Tentar novamente" reading every failed one again).
    void account(bool complete, const std::vector<Failure>& failures);

    // Every holder watched so far has a value to show (a reload that keeps the data shown counts: the fill
    // then runs again with the same values, and keeps watching what it watched).
    bool ready() const { return m_state == AppAsyncSectionBase::State::Data; }
    // For holders that are not asynchronous (a selection, a filter): watched, not counted in the state.
    Consumer& consumer() const { return m_consumer; }
    // Shown state of the holders watched so far: the failure of any, else loading while any loads, else data.
    AppAsyncSectionBase::State state() const { return m_state; }

private:
    friend class AppAsyncMultiSection;
    AppAsyncSources(Consumer& consumer, const AppAsyncSectionBase::Options& options)
        : m_consumer(consumer), m_options(options) {}
    void add(bool loading, bool hasValue, bool hasError, const QString& error, const QString& title,
             const std::exception_ptr& failure, std::function<void()> refresh);
    static QString failureText(const std::exception_ptr& failure, const QString& fallback);

    Consumer& m_consumer;
    const AppAsyncSectionBase::Options& m_options;
    AppAsyncSectionBase::State m_state = AppAsyncSectionBase::State::Data;
    QString m_error;
    QString m_errorTitle;
    std::exception_ptr m_failure;
    std::vector<std::function<void()>> m_failed;
};

// The section over several holders (a screen that needs two or three reads before it can show anything):
// loading while any loads, the first failure's text if any fails, with "Tentar novamente" reading again only
// the holders that failed, and the content when every one has data. Same lifetime as the one-holder section:
// it watches through its own consumer, so nothing reaches it after it is gone, and a holder dropped at a
// sign-out shows loading, never the previous user's data.
class AppAsyncMultiSection final : public AppAsyncSectionBase {
public:
    using Fill = std::function<void(AppAsyncSources&)>;
    // Options::onRetry, when given, runs after the failed holders were invalidated.
    AppAsyncMultiSection(ProviderContainer& container, QWidget* content, Fill fill, Options options = {},
                         QWidget* parent = nullptr);

    // Shown state for per-holder states (Loading/Error/Data each, as the one-holder section would show it).
    static State combine(const std::vector<State>& holders);
    // Reads again the holders whose failure is shown; the others keep loading or showing.
    void retryFailed();

protected:
    void render() override;

private:
    static Options withRetry(Options options, AppAsyncMultiSection* self);

    Fill m_fill;
    std::vector<std::function<void()>> m_failed;
};
