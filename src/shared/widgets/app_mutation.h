#pragma once

#include "core/http/idempotency_key.h"
#include "core/state/async_value.h"
#include "shared/widgets/app_snackbar.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>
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
    std::function<void(const QString& text)> onFailure;
};

// The one way a screen writes: a busy state (a second run while one is under way is refused), one
// Idempotency-Key per user intent (kept across that intent's retries, new after a success), the success
// and failure messages, and nothing touched once the screen has gone (only `settle` still runs).
class AppMutation : public QObject {
    Q_OBJECT
public:
    struct Messages {
        SnackbarOptions success = successStyle();
        SnackbarOptions failure = failureStyle();
        // A failure's message; off when the screen shows failures its own way.
        bool showFailure = true;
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
    // The key of the intent in force; empty before the first write and after a success.
    QString idempotencyKey() const {
        return m_intent.currentKey() ? m_intent.currentKey()->text() : QString();
    }

    // Starts the write; false (and nothing sent) while another one runs.
    template <class R> bool run(AppWrite<R> write) {
        if (m_busy)
            return false;
        const QString key = m_intent.keyFor(write.intent.toUtf8()).text();
        setBusy(true);
        drive<R>(QPointer<AppMutation>(this), m_owner, std::move(write), key, m_messages);
        return true;
    }

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void setBusy(bool busy);
    void settled(bool ok);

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
        if (self)
            self->settled(!failure);
        if (!owner)
            co_return; // the screen has gone: no message, no navigation
        if (failure) {
            const QString text = exceptionText(failure);
            if (messages.showFailure)
                AppSnackbar::show(owner, text, messages.failure);
            if (write.onFailure)
                write.onFailure(text);
            co_return;
        }
        if (write.successText) {
            const QString text = call(write.successText);
            if (!text.isEmpty())
                AppSnackbar::show(owner, text, messages.success);
        }
        if (write.onSuccess)
            call(write.onSuccess);
    }

    QPointer<QWidget> m_owner;
    Messages m_messages;
    bool m_busy = false;
    WriteIntent m_intent;
};
