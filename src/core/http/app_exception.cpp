/*
 * Builds the exception a failed request turns into, and adds or removes the prefix of its text
 * form.
 */
#include "core/http/app_exception.h"

#include "core/http/http_messages.h"

namespace {
const QString& prefixo() {
    static const QString p = QStringLiteral("Exception: ");
    return p;
}
} // namespace

// m_what is declared last, so toString() finds m_message already set.
AppException::AppException(QString message, const HttpFailure& from, bool fallbackText)
    : m_message(std::move(message)), m_status(from.status()), m_kind(from.kind()), m_code(httpErrorCode(from)),
      m_fallbackText(fallbackText), m_what(toString().toUtf8()) {}

QString AppException::withPrefix(const QString& message) {
    return prefixo() + message;
}

QString AppException::withoutPrefix(const QString& textForm) {
    QString t = textForm;
    // The prefix may stand anywhere: "A Exception: B" becomes "A B".
    const qsizetype at = t.indexOf(prefixo());
    if (at >= 0)
        t.remove(at, prefixo().size());
    return t;
}
