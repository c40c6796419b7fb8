#pragma once

#include "core/http/http_messages.h"
#include "core/http/idempotency_key.h"
#include "core/state/async_value.h"
#include "shared/widgets/app_snackbar.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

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

// What a write whose outcome is unknown (FailureInfo::outcomeUnknown: a cut, late or unreadable answer) tells
// the user, in place of its failure's own text: "Erro ao pagar conta" or "Tente novamente" would read as a
// plain failure, when the service may have carried it out and a retry may act on what is no longer there.
// `reread`: what the write may have changed was read again, so the screen shows what the service holds.
QString unknownOutcomeText(bool reread);
// The same failure, its kind, status and code kept, reading as unknownOutcomeText(reread); any other failure
// as it is.
std::exception_ptr toldAsUnknownOutcome(const std::exception_ptr& failure, bool reread);

// The writes of the whole application still under way (running, or waiting in a lane), as a sign-out sees
// them: it waits for them, or drops the waiting ones when the user gives up.
class PendingWrites : public QObject {
    Q_OBJECT
public:
    static PendingWrites& instance();

    int count() const;
    // Drops every write still waiting in a lane, unsent (their `settle` and messages never run); how many.
    // A write already sent goes on. `subjects` gets what the dropped writes keep, as the user knows it.
    int dropWaiting(QStringList* subjects = nullptr);

    // A sign-out waits for the writes: meanwhile their failures are kept, not shown on the screen that is
    // about to go, and the sign-out tells them over the sign-in screen (takeSignOutFailures).
    void beginSignOut();
    void endSignOutWait() { m_signingOut = false; }
    // What failed while the sign-out waited, each naming what was not saved.
    QStringList takeSignOutFailures() { return std::exchange(m_signOutFailures, {}); }
    // What the writes it dropped unsent keep, as the user knows it.
    void keepDroppedSubjects(const QStringList& subjects) { m_droppedSubjects = subjects; }
    QStringList takeDroppedSubjects() { return std::exchange(m_droppedSubjects, {}); }
    bool signingOut() const { return m_signingOut; }
    // Someone signed in: a write of an earlier sign-in that ends from now on tells nothing, so its failure
    // never reaches the next user.
    void signedIn() { ++m_signIn; }
    quint64 signInGeneration() const { return m_signIn; }

    // A write that a screen's own flow awaits (its dialogs and busy state are the flow's), through the one
    // write path all the same: counted while it is out, so a sign-out waits for it, and its failure told
    // app-wide, naming `subject`, when `screen` has gone by then. `send` is called at once and must return
    // the repository's task directly (no capturing lambda coroutine). The failure is rethrown for the flow.
    template <class R>
    static QCoro::Task<R> track(QPointer<const QObject> screen, QString subject,
                                std::function<QCoro::Task<R>()> send);
    // A write the client makes by itself, with nothing to tell: counted while it is out.
    template <class R> static QCoro::Task<R> count(std::function<QCoro::Task<R>()> send) {
        return track<R>(nullptr, QString(), std::move(send));
    }

    // The way the write whose request is leaving goes out: told while its path starts it, so that a check
    // of the write path (the tests' watcher) tells a register's lane from a screen's mutation and from a
    // flow's tracked or counted write. None at any other moment (a repeat after a token renewal, say).
    enum class Way { None, Lane, Mutation, Tracked, Counted };
    static Way sendingThrough() { return s_sending; }

Q_SIGNALS:
    // count() may have changed.
    void changed();

private:
    friend class AppMutation;
    // Starts the write with its way told until its request has left (the task runs up to its first wait).
    template <class R>
    static QCoro::Task<R> startThrough(Way way, const std::function<QCoro::Task<R>()>& send) {
        const Way before = std::exchange(s_sending, way);
        struct Restore {
            Way before;
            ~Restore() { s_sending = before; }
        } restore{before};
        return send();
    }
    static inline Way s_sending = Way::None;
    void notify() { Q_EMIT changed(); }
    // A write sent and not yet ended, counted apart from its mutation: a mutation made by a screen goes with
    // the screen, its write in flight does not.
    void writeStarted() { ++m_running; }
    void writeEnded() {
        --m_running;
        notify();
    }
    // A write's failure with no screen to tell it: app-wide, or kept while a sign-out waits.
    // `unknownOutcome`: the write may have been carried out, and is told so.
    void tellFailure(const QString& subject, const QString& text, const SnackbarOptions& style,
                     bool unknownOutcome = false);
    std::vector<AppMutation*> m_mutations;
    int m_running = 0;
    bool m_signingOut = false;
    QStringList m_signOutFailures;
    QStringList m_droppedSubjects;
    quint64 m_signIn = 0;
};

template <class R>
QCoro::Task<R> PendingWrites::track(QPointer<const QObject> screen, QString subject,
                                    std::function<QCoro::Task<R>()> send) {
    PendingWrites& pending = instance();
    const quint64 signIn = pending.signInGeneration();
    const bool tells = !subject.isEmpty();
    pending.writeStarted();
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> result;
    const Way way = tells ? Way::Tracked : Way::Counted;
    try {
        if constexpr (std::is_void_v<R>) {
            co_await startThrough<R>(way, send);
            result = true;
        } else {
            result = co_await startThrough<R>(way, send);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The flow shows the failure's text: a user's write whose outcome is unknown says so. Nothing was read
    // again here; the flow reads what it reads.
    const bool unknown = tells && failure && failureInfoOf(failure).outcomeUnknown();
    if (unknown)
        failure = toldAsUnknownOutcome(failure, false);
    if (failure && tells && (!screen || pending.signingOut()) && pending.signInGeneration() == signIn) {
        SnackbarOptions style;
        style.isError = true;
        pending.tellFailure(subject,
                            userTextOf(failure, QStringLiteral("Não foi possível salvar. Tente novamente.")),
                            style, unknown);
    }
    pending.writeEnded();
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<R>)
        co_return std::move(*result);
}

// A failed write as its screen hears of it: the text shown and what failed (kind, status, the service's
// code), so the screen branches on the failure and never on its text. Reads as its text where only that is
// wanted.
struct WriteFailure {
    QString text;
    FailureInfo info;
    operator const QString&() const { return text; }
    // What a screen that tells failures in its own fixed words shows: `own`, unless the write may have been
    // carried out (the outcome is unknown), which only `text` says.
    QString textOr(const QString& own) const { return info.outcomeUnknown() ? text : own; }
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
    // After a failure, while the screen is still shown, once the failure's text was shown. After a failure
    // whose outcome is unknown, the text is unknownOutcomeText's.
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
    const QString& subject() const { return m_messages.subject; }
    // A failure after the screen closed, told through the application-wide message host.
    static void reportOrphanFailure(const QString& text, const Messages& messages, bool unknownOutcome);
    void setBusy(bool busy);
    void settled(bool ok);
    // The screen closed: a queued lane finishes what waits and then goes.
    void ownerGone();
    // Starts the next queued write, once the one before has told its screen how it ended.
    void next();

    template <class R> void start(AppWrite<R> write) {
        const QString key = m_intent.keyFor(write.intent.toUtf8()).text();
        // Counted before the lane reads as idle-with-nothing-waiting, so a sign-out's wait never sees zero
        // between two writes of a lane.
        PendingWrites::instance().writeStarted();
        setBusy(true);
        drive<R>(QPointer<AppMutation>(this), m_owner, std::move(write), key, m_messages);
    }

    template <class R>
    static QCoro::Task<> drive(QPointer<AppMutation> self, QPointer<QWidget> owner, AppWrite<R> write,
                               QString key, Messages messages) {
        std::exception_ptr failure;
        std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> result;
        const quint64 signIn = PendingWrites::instance().signInGeneration();
        const PendingWrites::Way way =
            messages.whileBusy == WhileBusy::Queue ? PendingWrites::Way::Lane : PendingWrites::Way::Mutation;
        // Named first: g++ 12 destroys twice what is built inside a co_await expression.
        const std::function<QCoro::Task<R>()> send = [&write, &key] { return write.send(key); };
        try {
            if constexpr (std::is_void_v<R>) {
                co_await PendingWrites::startThrough<R>(way, send);
                result = true;
            } else {
                result = co_await PendingWrites::startThrough<R>(way, send);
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
        const FailureInfo info = failureInfoOf(failure);
        const bool unknown = failure && info.outcomeUnknown();
        if (!failure && write.settle)
            call(write.settle);
        else if (unknown)
            failure = toldAsUnknownOutcome(failure, rereadAfter(write));
        if (self)
            self->settled(!failure);
        // The screen has gone, or goes with a sign-out: no message on it, no navigation; a failure is told
        // app-wide, naming what was not saved, unless someone else has signed in since it was sent. A write
        // nobody named tells its screen as ever.
        if (owner && (!PendingWrites::instance().signingOut() || messages.subject.isEmpty()))
            report<R>(owner, write, failure, info, result, messages);
        else if (failure && PendingWrites::instance().signInGeneration() == signIn)
            reportOrphanFailure(failureText(failure, messages), messages, unknown);
        PendingWrites::instance().writeEnded();
        // The next write sees what this one changed on the screen.
        if (self)
            self->next();
    }

    template <class R, class Result>
    static void report(QWidget* owner, AppWrite<R>& write, const std::exception_ptr& failure,
                       const FailureInfo& info, const std::optional<Result>& result,
                       const Messages& messages) {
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
                write.onFailure(WriteFailure{text, info});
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

    // Whether anything was read again.
    template <class R> static bool rereadAfter(const AppWrite<R>& write) {
        if (write.reread) {
            write.reread();
            return true;
        }
        if constexpr (std::is_void_v<R>) {
            if (write.settle) {
                write.settle();
                return true;
            }
        }
        return false;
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
