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
        v.m_value = std::move(value);
        v.m_loading = false;
        return v;
    }
    static AsyncValue error(QString text, std::exception_ptr exception = {}) {
        AsyncValue v;
        v.m_errorText = std::move(text);
        v.m_exception = std::move(exception);
        v.m_loading = false;
        return v;
    }

    // Loading again, keeping whatever value or error this one had.
    AsyncValue reloading() const {
        AsyncValue v = *this;
        v.m_loading = true;
        return v;
    }
    // A failure that keeps the value this one had.
    AsyncValue failedWith(QString text, std::exception_ptr exception) const {
        AsyncValue v = *this;
        v.m_loading = false;
        v.m_errorText = std::move(text);
        v.m_exception = std::move(exception);
        return v;
    }

    bool isLoading() const { return m_loading; }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return m_errorText.has_value(); }
    // Loading while an earlier value or error is still shown.
    bool isRefreshing() const { return m_loading && (hasValue() || hasError()); }

    const T& value() const { return *m_value; }
    const std::optional<T>& valueOpt() const { return m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    QString error() const { return m_errorText.value_or(QString()); }
    std::exception_ptr exception() const { return m_exception; }

private:
    std::optional<T> m_value;
    std::optional<QString> m_errorText;
    std::exception_ptr m_exception;
    bool m_loading = true;
};

// The user text of a caught exception: `what()` for standard exceptions, a fixed text otherwise.
QString exceptionText(const std::exception_ptr& exception);
