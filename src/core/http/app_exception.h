#pragma once

#include "core/http/http_failure.h"

#include <QString>
#include <exception>
#include <optional>

// A failure whose text is meant for the user. Its text form is "Exception: " + message; the screens that show
// a failure without that prefix take it off with withoutPrefix, the one place that knows it.
class AppException : public std::exception {
public:
    // `status`: the status of the service's answer the text was read from, when there was one.
    explicit AppException(QString message, std::optional<int> status = std::nullopt)
        : m_message(std::move(message)), m_status(status), m_what(toString().toUtf8()) {}
    // The user's text for a failed request: what failed (kind, status, the service's code) goes along, so a
    // screen branches on it and never on the text.
    // `fallbackText`: the message is the operation's own fixed text (the failure said nothing of its own).
    AppException(QString message, const HttpFailure& from, bool fallbackText = false);
    // A request refused before it was sent (a row not saved yet, a file that cannot go): nothing left the
    // client, so the service holds what it held.
    static AppException notSent(QString message) {
        AppException e(std::move(message));
        e.m_notSent = true;
        return e;
    }

    const QString& message() const { return m_message; }
    std::optional<int> status() const { return m_status; }
    std::optional<HttpFailureKind> kind() const { return m_kind; }
    // The service's machine-readable code ("error"), when its answer carried one.
    const std::optional<QString>& code() const { return m_code; }
    bool fallbackText() const { return m_fallbackText; }
    bool notSent() const { return m_notSent; }
    QString toString() const { return withPrefix(m_message); }
    // The same failure told with another text: what failed goes along.
    AppException withMessage(QString message) const {
        AppException e(*this);
        e.m_message = std::move(message);
        e.m_what = e.toString().toUtf8();
        return e;
    }
    const char* what() const noexcept override { return m_what.constData(); }

    static QString withPrefix(const QString& message);
    // A failure's text form less its first "Exception: " (the whole text when there is none).
    static QString withoutPrefix(const QString& textForm);

private:
    QString m_message;
    std::optional<int> m_status;
    std::optional<HttpFailureKind> m_kind;
    std::optional<QString> m_code;
    bool m_fallbackText = false;
    bool m_notSent = false;
    QByteArray m_what;
};
