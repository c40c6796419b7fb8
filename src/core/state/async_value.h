#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <utility>

// The state of an asynchronous holder: loading, data or error. A reload keeps the previous
// value (and a failed reload keeps it too), so a screen can keep showing the old list under a
// progress bar instead of blanking out.
template <class T> class AsyncValue {
public:
    static AsyncValue loading() { return AsyncValue{}; }
    static AsyncValue data(T value) {
        AsyncValue v;
        v.value_ = std::move(value);
        v.loading_ = false;
        return v;
    }
    static AsyncValue error(QString text, std::exception_ptr exception = {}) {
        AsyncValue v;
        v.errorText_ = std::move(text);
        v.exception_ = std::move(exception);
        v.loading_ = false;
        return v;
    }

    // Loading again, keeping whatever value or error this one had.
    AsyncValue reloading() const {
        AsyncValue v = *this;
        v.loading_ = true;
        return v;
    }
    // A failure that keeps the value this one had.
    AsyncValue failedWith(QString text, std::exception_ptr exception) const {
        AsyncValue v = *this;
        v.loading_ = false;
        v.errorText_ = std::move(text);
        v.exception_ = std::move(exception);
        return v;
    }

    bool isLoading() const { return loading_; }
    bool hasValue() const { return value_.has_value(); }
    bool hasError() const { return errorText_.has_value(); }
    // Loading while an earlier value or error is still shown.
    bool isRefreshing() const { return loading_ && (hasValue() || hasError()); }

    const T& value() const { return *value_; }
    const std::optional<T>& valueOpt() const { return value_; }
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    QString error() const { return errorText_.value_or(QString()); }
    std::exception_ptr exception() const { return exception_; }

private:
    std::optional<T> value_;
    std::optional<QString> errorText_;
    std::exception_ptr exception_;
    bool loading_ = true;
};

// The user text of a caught exception: `what()` for standard exceptions, a fixed text otherwise.
QString exceptionText(const std::exception_ptr& exception);
