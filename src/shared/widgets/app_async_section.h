#pragma once

#include "core/http/http_messages.h"
#include "core/state/consumer.h"

#include <QWidget>
#include <functional>
#include <memory>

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

    struct Options {
        WhileReloading whileReloading = WhileReloading::KeepData;
        AfterFailedReload afterFailedReload = AfterFailedReload::ShowError;
        // Offered under the error text; none: the error has no retry.
        std::function<void()> onRetry;
        // False for a second section of a holder whose first section already shows its loading and its
        // error: this one shows only its content, and nothing while there is no data to show.
        bool showsStates = true;
        // Under the loading indicator, saying what loads; empty: the indicator alone.
        QString loadingCaption;
        // What the holder's failure reads as on this screen, from its text and what failed; none: the text as
        // the holder has it.
        std::function<QString(const QString&, const FailureInfo&)> errorText;
    };

    // Which of the three a holder's state shows under the options.
    static State stateFor(bool loading, bool hasValue, bool hasError, const Options& options);

    State state() const { return m_state; }
    QString errorText() const;
    QWidget* content() const { return m_content; }
    QWidget* loadingIndicator() const { return m_loading; }
    // The caption under the indicator; none without Options::loadingCaption.
    QLabel* loadingCaption() const { return m_loadingCaption; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* retryButton() const { return m_retry; }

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
    void showState(State state, const QString& error, const std::exception_ptr& failure = {});

private:
    Options m_options;
    QVBoxLayout* m_layout;
    QWidget* m_content;
    QWidget* m_loading;
    QLabel* m_loadingCaption = nullptr;
    AppErrorState* m_errorBox = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_retry = nullptr;
    Consumer* m_consumer = nullptr;
    State m_state = State::Loading;
    bool m_refreshing = false;
};

// The typed section: `P` is any asynchronous holder of `T` (a future, a notifier, a family member).
//   auto* s = new AppAsyncSection<Viagem>(container, viagemDetalheProvider(id), body,
//                                         [this](const Viagem& v) { fill(v); }, options);
template <class T> class AppAsyncSection final : public AppAsyncSectionBase {
public:
    template <class P>
    AppAsyncSection(ProviderContainer& container, const P& provider, QWidget* content,
                    std::function<void(const T&)> onData, Options options = {}, QWidget* parent = nullptr)
        : AppAsyncSectionBase(content, std::move(options), parent), m_onData(std::move(onData)) {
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
    std::function<const AsyncValue<T>&(Consumer&)> m_watch;
    std::function<void(const T&)> m_onData;
};
