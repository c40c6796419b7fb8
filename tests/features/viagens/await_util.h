#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <exception>
#include <optional>
#include <type_traits>

// QCoro 0.8's waitFor never returns when the awaited task throws (its runner stores the exception and
// never quits the loop), so a test that expects a failure awaits through this catcher instead.
namespace viagens_test {

// QCoro's task keeps its own exception_ptr beside the value, so the value cannot be an exception_ptr itself.
struct Outcome {
    std::exception_ptr error;
};

template <typename T> QCoro::Task<Outcome> capture(QCoro::Task<T> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        co_return Outcome{std::current_exception()};
    }
    co_return Outcome{};
}

// Waits for the task and returns its exception, or null when it succeeded.
template <typename T> std::exception_ptr waitForError(QCoro::Task<T> task) {
    return QCoro::waitFor(capture(std::move(task))).error;
}

// QCoro::waitFor that rethrows the task's failure instead of hanging on it.
template <typename T> T await(QCoro::Task<T> task) {
    if constexpr (std::is_void_v<T>) {
        if (auto e = waitForError(std::move(task)))
            std::rethrow_exception(e);
    } else {
        std::optional<T> out;
        auto run = [](QCoro::Task<T> t, std::optional<T>* o) -> QCoro::Task<> {
            o->emplace(co_await std::move(t));
        };
        if (auto e = waitForError(run(std::move(task), &out)))
            std::rethrow_exception(e);
        return std::move(*out);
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

template <typename E> bool holds(const std::exception_ptr& e) {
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

} // namespace viagens_test
