#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

// The one way tests wait.
//
//   testsupport::await(task)            the task's value, or its exception rethrown; a task that has not
//                                       finished within the time throws AwaitTimeout instead of hanging
//   testsupport::awaitError(task)       the task's exception, or null when it succeeded
//   testsupport::waitForWidget(find)    the widget `find` returns once it is there; past the time the
//                                       test fails through QtTest (naming what was awaited) and the
//                                       result is null, so the caller returns instead of crashing:
//   QTRY_FIND(button, visibleButton(screen, "salvar"));  // fails and returns from the test slot
//   testsupport::waitFor(condition)     true once the condition holds, false past the scaled time; its
//                                       answer must be used
//   testsupport::settle()               runs the event loop until nothing is left to run at once: before
//                                       checking that something in this process did NOT happen
//
// Wait for events with these or with QTRY_*; never with a fixed sleep.
//
// Every time-out here, and every QTRY_* of a test that includes this header (the time written in the
// test or QtTest's default), is stretched by one factor, so a loaded or small machine fails no test
// only for being slow: QUILLMAR_TEST_TIME_SCALE (a positive number, 3 when unset or unreadable).
// A wait that stands for the absence of an event uses QTest::qWaitFor or qWait directly and is not
// stretched.
namespace testsupport {

inline double timeScale() {
    static const double scale = [] {
        bool ok = false;
        const double v = qEnvironmentVariable("QUILLMAR_TEST_TIME_SCALE").toDouble(&ok);
        return ok && std::isfinite(v) && v > 0 ? v : 3.0;
    }();
    return scale;
}

// A time written for a quiet machine, stretched for this run.
inline int scaledTimeout(int ms) {
    return static_cast<int>(std::lround(std::min(ms * timeScale(), 2.0e9)));
}

// Widgets come within QTRY's usual time; a task may legitimately wait for a service's time-out first.
// Both are quiet-machine figures: the waits below stretch them.
inline constexpr int kWaitTimeoutMs = 5000;
inline constexpr int kAwaitTimeoutMs = 30000;

namespace detail {
// How often a wait wakes to look again at a condition that changes on another thread without an event
// (the in-process stand-in's request counts).
inline constexpr int kWakeIntervalMs = 2;

// QTest::qWaitFor sleeps 10 ms at a time without running the event loop, and QtTest's QTRY_* look at their
// condition every 50 ms: a screen that reads a dozen answers one after another spent most of its test
// asleep. This wait sleeps in the event loop itself, so an answer, a timer or a queued call wakes it at
// once, and looks at the condition after every pass.
template <class Condition> bool waitUntil(Condition& condition, int timeoutMs) {
    // Not one pass when the condition already holds: the pass could undo it.
    if (condition())
        return true;
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(kWakeIntervalMs);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (condition())
            return true;
    } while (!deadline.hasExpired());
    return false;
}
} // namespace detail

// Runs the event loop until the condition holds (true) or the stretched time has passed (false).
template <class Condition> [[nodiscard]] bool waitFor(Condition condition, int timeoutMs = kWaitTimeoutMs) {
    return detail::waitUntil(condition, scaledTimeout(timeoutMs));
}

// An awaited task that did not finish in time (a holder stuck loading, a reply that never came).
class AwaitTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs the event loop until two passes in a row find nothing to do: queued calls, resumed coroutines,
// deferred deletions and due timers have all run, however slow the machine. What the code under test
// would do in reaction to the last step has happened by then, unless it waits on a timer, a socket or
// another thread.
inline void settle(int maxPasses = 10000) {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    int quiet = 0;
    for (int pass = 0; pass < maxPasses && quiet < 2; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool worked = dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
        quiet = worked ? 0 : quiet + 1;
    }
}

// There is no event for a request that was never sent: checks that one is not are made after the loop
// settled and this short window more, time enough for a wrongly sent request to reach the in-process
// service. A slower machine makes such a check weaker, never red.
inline constexpr int kQuietWindowMs = 50;

inline void letStrayRequestsArrive() {
    settle();
    QTest::qWait(kQuietWindowMs);
    settle();
}

namespace detail {
// Shared with the capturing coroutine, which may outlive a wait that timed out.
template <class T> struct Outcome {
    bool done = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
};

// QCoro 0.8's waitFor never returns when the task throws (its runner keeps the exception and never
// quits the loop), so the task runs inside this catcher and the test's loop watches `done`.
template <class T> QCoro::Task<void> capture(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            out->value.emplace(co_await std::move(task));
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

template <class T> std::shared_ptr<Outcome<T>> run(QCoro::Task<T> task, int timeoutMs) {
    auto out = std::make_shared<Outcome<T>>();
    auto runner = capture(std::move(task), out);
    const int limit = scaledTimeout(timeoutMs);
    auto done = [&out] { return out->done; };
    if (!detail::waitUntil(done, limit))
        throw AwaitTimeout("awaited task did not finish within " + std::to_string(limit) + " ms");
    return out;
}
} // namespace detail

template <class T> T await(QCoro::Task<T> task, int timeoutMs = kAwaitTimeoutMs) {
    auto out = detail::run(std::move(task), timeoutMs);
    if (out->error)
        std::rethrow_exception(out->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*out->value);
}

template <class T> std::exception_ptr awaitError(QCoro::Task<T> task, int timeoutMs = kAwaitTimeoutMs) {
    try {
        return detail::run(std::move(task), timeoutMs)->error;
    } catch (const AwaitTimeout&) {
        return std::current_exception();
    }
}

// The exception's what() text, or "" when there was none.
inline QString errorText(const std::exception_ptr& e) {
    if (!e)
        return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
        return QStringLiteral("<unknown>");
    }
}

template <class E> bool holds(const std::exception_ptr& e) {
    if (!e)
        return false;
    try {
        std::rethrow_exception(e);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Polls `find` (a callable returning a widget pointer) until it answers; on time-out the test fails
// through QtTest, naming `what`, and the answer is null.
template <class Find>
auto waitForWidget(Find find, const char* what = "widget", int timeoutMs = kWaitTimeoutMs,
                   const char* file = __builtin_FILE(), int line = __builtin_LINE()) -> decltype(find()) {
    decltype(find()) found = nullptr;
    if (waitFor([&] { return (found = find()) != nullptr; }, timeoutMs))
        return found;
    QTest::qFail(qPrintable(QStringLiteral("timed out after %1 ms waiting for %2")
                                .arg(scaledTimeout(timeoutMs))
                                .arg(QString::fromUtf8(what))),
                 file, line);
    return nullptr;
}

} // namespace testsupport

// Waits for a widget and stores it in `var`; when it does not come, fails the test and returns.
#define QTRY_FIND(var, expr)                                                                                 \
    do {                                                                                                     \
        var = testsupport::waitForWidget([&] { return (expr); }, #expr, testsupport::kWaitTimeoutMs,         \
                                         __FILE__, __LINE__);                                                \
        if (!var)                                                                                            \
            return;                                                                                          \
    } while (false)

// Every QTRY_* macro expands through QTRY_IMPL when used, so defining it here governs them all, with or
// without a time written in the test: the time is stretched, and the wait is testsupport's, which wakes
// on events instead of polling. A test that failed meanwhile stops waiting. QtTest's second wait, on a
// time-out only, still says whether a longer time would have passed. Guarded: a second definition (a
// header forced into every test) keeps this one.
#ifndef QUILLMAR_SCALED_QTRY
#define QUILLMAR_SCALED_QTRY
#ifndef QTRY_IMPL
#error "QtTest no longer defines QTRY_IMPL; stretch the QTRY_* time-outs another way"
#endif
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                                                             \
    const int qt_test_timeoutValue = testsupport::scaledTimeout(timeout);                                    \
    const int qt_test_step = qt_test_timeoutValue < 350 ? qt_test_timeoutValue / 7 + 1 : 50;                 \
    {                                                                                                        \
        auto qt_test_done = [&] { return (QTest::runningTest() && QTest::currentTestFailed()) || (expr); };  \
        (void)testsupport::detail::waitUntil(qt_test_done, qt_test_timeoutValue);                            \
    }                                                                                                        \
    QTRY_TIMEOUT_DEBUG_IMPL(expr, qt_test_timeoutValue, qt_test_step)
#endif
