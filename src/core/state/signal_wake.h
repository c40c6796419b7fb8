#pragma once

// A coroutine awaiting one emission of a Qt signal:
//     auto done = awaitSignal(sender, &Sender::done);
//     co_await done;
//
// QCoro's own signal awaiter connects a queued wake-up that holds the awaiter by address and disconnects
// only inside that wake-up. Qt still delivers a queued call posted before the disconnect, so a signal
// emitted twice before the loop turns runs the wake-up twice: the second resumes a coroutine that has
// moved on, or reaches an awaiter whose frame is already freed (the crash at "Sair" with reads out, when a
// holder settled twice in one turn). Here the first emission disarms the wake at once, and the resume
// posted for it holds the awaiter's state weakly: it wakes the coroutine at most once, on a later turn of
// the loop (never inside the emitter), and finds nothing to wake once the awaiter is gone.

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <memory>
#include <utility>

namespace signal_wake_detail {

struct State {
    std::coroutine_handle<> waiting;
    QMetaObject::Connection emission;
    QMetaObject::Connection senderGone;
    std::unique_ptr<QTimer> limit;
    bool armed = false;
    bool emitted = false;

    void disarm() {
        armed = false;
        QObject::disconnect(emission);
        QObject::disconnect(senderGone);
        if (limit)
            limit->stop();
    }
};

// The signal came (byEmission), the limit passed or the sender went: the first of these wakes the
// coroutine on the next turn; whatever follows finds the wake disarmed.
inline void fire(const std::weak_ptr<State>& weak, bool byEmission) {
    const std::shared_ptr<State> state = weak.lock();
    if (!state || !state->armed)
        return;
    state->disarm();
    state->emitted = byEmission;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak] {
            const std::shared_ptr<State> s = weak.lock();
            if (!s || !s->waiting)
                return;
            const std::coroutine_handle<> h = std::exchange(s->waiting, {});
            h.resume(); // may free the awaiter, and with it `s`'s last owner but this local
        },
        Qt::QueuedConnection);
}

} // namespace signal_wake_detail

template <class Sender, class Signal> class SignalWake {
public:
    SignalWake(Sender* sender, Signal signal, std::chrono::milliseconds limit)
        : m_sender(sender), m_signal(signal), m_limit(limit) {}
    // QCoro's promise may copy the awaitable before suspending on the copy: a copy carries what to await,
    // never a wake already armed.
    SignalWake(const SignalWake& other)
        : m_sender(other.m_sender), m_signal(other.m_signal), m_limit(other.m_limit) {}
    SignalWake& operator=(const SignalWake&) = delete;
    ~SignalWake() {
        if (m_state) {
            m_state->disarm();
            m_state->waiting = {};
        }
    }

    bool await_ready() const noexcept { return m_sender.isNull(); }

    void await_suspend(std::coroutine_handle<> awaiting) {
        m_state = std::make_shared<signal_wake_detail::State>();
        m_state->waiting = awaiting;
        m_state->armed = true;
        const std::weak_ptr<signal_wake_detail::State> weak = m_state;
        m_state->emission = QObject::connect(m_sender.data(), m_signal, m_sender.data(),
                                             [weak] { signal_wake_detail::fire(weak, true); });
        m_state->senderGone = QObject::connect(m_sender.data(), &QObject::destroyed,
                                               [weak] { signal_wake_detail::fire(weak, false); });
        if (m_limit.count() >= 0) {
            m_state->limit = std::make_unique<QTimer>();
            m_state->limit->setSingleShot(true);
            QObject::connect(m_state->limit.get(), &QTimer::timeout,
                             [weak] { signal_wake_detail::fire(weak, false); });
            m_state->limit->start(m_limit);
        }
    }

    // Whether the signal came: false when the limit passed first or the sender was gone.
    bool await_resume() const noexcept { return m_state && m_state->emitted; }

private:
    QPointer<Sender> m_sender;
    Signal m_signal;
    std::chrono::milliseconds m_limit;
    std::shared_ptr<signal_wake_detail::State> m_state;
};

// Awaits the next emission of `signal`; with a limit, waits at most that long.
template <class Sender, class Signal>
SignalWake<Sender, Signal> awaitSignal(Sender* sender, Signal signal,
                                       std::chrono::milliseconds limit = std::chrono::milliseconds(-1)) {
    return SignalWake<Sender, Signal>(sender, signal, limit);
}
