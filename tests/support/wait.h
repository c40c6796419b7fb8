#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QTest>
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
//
// Wait for events with these or with QTRY_*; never with a fixed sleep.
namespace testsupport {

// Widgets come within QTRY's usual time; a task may legitimately wait for a service's time-out first.
inline constexpr int kWaitTimeoutMs = 5000;
inline constexpr int kAwaitTimeoutMs = 30000;

// An awaited task that did not finish in time (a holder stuck loading, a reply that never came).
class AwaitTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
    if (!out->done && !QTest::qWaitFor([&out] { return out->done; }, timeoutMs))
        throw AwaitTimeout("awaited task did not finish within " + std::to_string(timeoutMs) + " ms");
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
    if (QTest::qWaitFor([&] { return (found = find()) != nullptr; }, timeoutMs))
        return found;
    QTest::qFail(qPrintable(QStringLiteral("timed out after %1 ms waiting for %2")
                                .arg(timeoutMs)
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
