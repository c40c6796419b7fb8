#pragma once

#include <QCoro/QCoroTask>
#include <exception>
#include <optional>

// Runs a task to completion in a nested event loop and returns its value, rethrowing its
// exception. QCoro::waitFor never returns when the task throws, so tests that expect a failure
// must use this instead.
namespace testsupport {

namespace detail {
template <class T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::optional<T>* out, std::exception_ptr* error) {
    try {
        out->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
}
inline QCoro::Task<void> captureVoid(QCoro::Task<void> task, std::exception_ptr* error) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
}
} // namespace detail

template <class T> T await(QCoro::Task<T> task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(detail::captureVoid(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> out;
        QCoro::waitFor(detail::capture(std::move(task), &out, &error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*out);
    }
}

} // namespace testsupport
