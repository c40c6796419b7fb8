#pragma once

#include "core/http/http_messages.h"
#include "core/http/idempotency_key.h"
#include "core/state/async_value.h"
#include "shared/widgets/app_snackbar.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <type_traits>

namespace app_mutation_detail {
// Callbacks that take the write's result, or nothing for a write without one.
template <class R> struct Callbacks {
    using Done = std::function<void(const R&)>;
    using Text = std::function<QString(const R&)>;
};
template <> struct Callbacks<void> {
    using Done = std::function<void()>;
    using Text = std::function<QString()>;
};
} // namespace app_mutation_detail

class AppMutation;

// The writes of the whole application still under way (running, or waiting in a lane), as a sign-out sees
// them: it waits for them, or drops the waiting ones when the user gives up.
class PendingWrites : public QObject {
    Q_OBJECT
public:
    static PendingWrites& instance();

    int count() const;
    // Drops every write still waiting in a lane, unsent (their `settle` and messages never run); how many.
    // A write already sent goes on.
    int dropWaiting();

Q_SIGNALS:
    // count() may have changed.
    void changed();

private:
    friend class AppMutation;
    void notify() { Q_EMIT changed(); }
    std::vector<AppMutation*> m_mutations;
};

// A failed write as its screen hears of it: the text shown and what failed (kind, status, the service's
// code), so the screen branches on the failure and never on its text. Reads as its text where only that is
// wanted.
struct WriteFailure {
    QString text;
    FailureInfo info;
    operator const QString&() const { return text; }
};

// One write a screen starts, described for AppMutation::run.
template <class R> struct AppWrite {
    using Done = typename app_mutation_detail::Callbacks<R>::Done;
    using Text = typename app_mutation_detail::Callbacks<R>::Text;

    // What the write sends, as text. Retrying after a failure with the same intent sends the same
    // Idempotency-Key; a different intent (the user changed what is sent) gets a new one.
    QString intent;
    // Sends the write with the intent's key. Not a capturing lambda coroutine: return the repository's
    // task directly, so nothing captured has to outlive the call.
    std::function<QCoro::Task<R>(QString idempotencyKey)> send;
    // After a success, even when the screen has gone: drops the holders the write changed. Touches no
    // widget.
    Done settle;
    // After a success, while the screen is still shown: the success message (none or empty: no message),
    // then the follow-up (navigation, say).
    Text successText;
    Done onSuccess;
    // After a failure, while the screen is still shown, once the failure's text was shown.
    std::function<void(const WriteFailure& failure)> onFailure;
    // After a failure whose outcome is unknown (FailureInfo::outcomeUnknown), even when the screen has gone:
    // drops the holders the write may have changed, so the screen shows what the service holds. When none
    // is given, a write without a result runs its `settle` instead.
    std::function<void()> reread;
};

// The one way a screen writes: a busy state, one Idempotency-Key per user intent (kept across that intent's
// retries, new after a success), the success and failure messages, the holders read again after a failure
// whose outcome is unknown, and nothing touched once the screen has gone (only `settle` and `reread` still
// run). A second run while one is under way is refused, or, for a mutation made
// with WhileBusy::Queue (a register's lane), waits and goes out after the ones before it, in the order they
// were made: a write the user made is never dropped. A queued lane outlives its screen: writes still waiting
// when the screen closes go out in their turn (only their `settle` runs; a failure is told through the
// application-wide message host), and the lane then goes away.
//
// Every mutation's running and waiting writes count in PendingWrites, so a sign-out can wait for them: a
// write goes out under the sign-in it was made under, or not at all.
class AppMutation : public QObject {
    Q_OBJECT
public:
    enum class WhileBusy { Refuse, Queue };

    struct Messages {
        SnackbarOptions success = successStyle();
        SnackbarOptions failure = failureStyle();
        // A failure's message; off when the screen shows failures its own way.
        bool showFailure = true;
        WhileBusy whileBusy = WhileBusy::Refuse;
        // When set, a failure's text is always a user text (userTextOf): the service's or the transport's
        // text, or this one for anything else; never a raw exception text.
        QString fallback;
        // What the writes keep, as the user knows it ("Formas de pagamento"). A queued lane's write that
        // fails after its screen closed is told through the application-wide message host, naming it.
        QString subject;
    };
    static SnackbarOptions successStyle() {
        SnackbarOptions o;
        o.isSuccess = true;
        return o;
    }
    static SnackbarOptions failureStyle() {
        SnackbarOptions o;
        o.isError = true;
        return o;
    }

    // Owned by `owner` (the screen or the card), whose window shows the messages.
    explicit AppMutation(QWidget* owner);
    AppMutation(QWidget* owner, Messages messages);

    bool isBusy() const { return m_busy; }
    // Writes waiting for their turn (a queued mutation only).
    int pending() const { return int(m_queue.size()); }
    // The key of the intent in force; empty before the first write and after a success.
    QString idempotencyKey() const {
        return m_intent.currentKey() ? m_intent.currentKey()->text() : QString();
    }

    // Starts the write. While another one runs: false and nothing sent, or, queued, true and sent after
    // the ones before it (its key is taken when its turn comes, so it follows the intents before it).
    template <class R> bool run(AppWrite<R> write) {
        if (m_busy || !m_queue.empty()) {
            if (m_messages.whileBusy == WhileBusy::Refuse)
                return false;
            m_queue.push_back([this, w = std::move(write)]() mutable { start<R>(std::move(w)); });
            PendingWrites::instance().notify();
            return true;
        }
        start<R>(std::move(write));
        return true;
    }

    ~AppMutation() override;

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    friend class PendingWrites;
    // Drops the writes waiting in this lane, unsent; how many.
    int dropWaiting();
    // A failure after the screen closed, told through the application-wide message host.
    static void reportOrphanFailure(const QString& text, const Messages& messages);
    void setBusy(bool busy);
    void settled(bool ok);
    // The screen closed: a queued lane finishes what waits and then goes.
    void ownerGone();
    // Starts the next queued write, once the one before has told its screen how it ended.
    void next();

    template <class R> void start(AppWrite<R> write) {
        const QString key = m_intent.keyFor(write.intent.toUtf8()).text();
        setBusy(true);
        drive<R>(QPointer<AppMutation>(this), m_owner, std::move(write), key, m_messages);
    }

    template <class R>
    static QCoro::Task<> drive(QPointer<AppMutation> self, QPointer<QWidget> owner, AppWrite<R> write,
                               QString key, Messages messages) {
        std::exception_ptr failure;
        std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> result;
        try {
            if constexpr (std::is_void_v<R>) {
                co_await write.send(key);
                result = true;
            } else {
                result = co_await write.send(key);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        auto call = [&result](const auto& f) {
            if constexpr (std::is_void_v<R>)
                return f();
            else
                return f(*result);
        };
        if (!failure && write.settle)
            call(write.settle);
        else if (failure && failureInfoOf(failure).outcomeUnknown())
            rereadAfter(write);
        if (self)
            self->settled(!failure);
        if (owner) // the screen has gone: no message, no navigation
            report<R>(owner, write, failure, result, messages);
        else if (failure)
            reportOrphanFailure(failureText(failure, messages), messages);
        // The next write sees what this one changed on the screen.
        if (self)
            self->next();
    }

    template <class R, class Result>
    static void report(QWidget* owner, AppWrite<R>& write, const std::exception_ptr& failure,
                       const std::optional<Result>& result, const Messages& messages) {
        auto call = [&result](const auto& f) {
            if constexpr (std::is_void_v<R>)
                return f();
            else
                return f(*result);
        };
        if (failure) {
            const QString text = failureText(failure, messages);
            if (messages.showFailure)
                AppSnackbar::show(owner, text, messages.failure);
            if (write.onFailure)
                write.onFailure(WriteFailure{text, failureInfoOf(failure)});
        } else {
            if (write.successText) {
                const QString text = call(write.successText);
                if (!text.isEmpty())
                    AppSnackbar::show(owner, text, messages.success);
            }
            if (write.onSuccess)
                call(write.onSuccess);
        }
    }

    template <class R> static void rereadAfter(const AppWrite<R>& write) {
        if (write.reread)
            write.reread();
        else if constexpr (std::is_void_v<R>) {
            if (write.settle)
                write.settle();
        }
    }

    static QString failureText(const std::exception_ptr& failure, const Messages& messages) {
        return messages.fallback.isEmpty() ? exceptionText(failure) : userTextOf(failure, messages.fallback);
    }

    QPointer<QWidget> m_owner;
    Messages m_messages;
    bool m_busy = false;
    bool m_ownerGone = false;
    WriteIntent m_intent;
    std::deque<std::function<void()>> m_queue;
};
