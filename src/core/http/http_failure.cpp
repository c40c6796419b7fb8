/*
 * Names the failure kinds and composes the one-line description of an HttpFailure, stored as UTF-8
 * so that what() can return a pointer that lives as long as the exception.
 */
#include "core/http/http_failure.h"

QString httpFailureKindName(HttpFailureKind kind) {
    switch (kind) {
    case HttpFailureKind::ConnectionTimeout:
        return QStringLiteral("connection timeout");
    case HttpFailureKind::SendTimeout:
        return QStringLiteral("send timeout");
    case HttpFailureKind::ReceiveTimeout:
        return QStringLiteral("receive timeout");
    case HttpFailureKind::BadCertificate:
        return QStringLiteral("bad certificate");
    case HttpFailureKind::BadResponse:
        return QStringLiteral("bad response");
    case HttpFailureKind::Cancel:
        return QStringLiteral("cancel");
    case HttpFailureKind::ConnectionError:
        return QStringLiteral("connection error");
    case HttpFailureKind::SignInEnded:
        return QStringLiteral("sign-in ended");
    case HttpFailureKind::Unknown:
        // Shares the final return with a value outside the enum.
        break;
    }
    return QStringLiteral("unknown");
}

// m_what must stay the last member declared: toString() reads the others, which are initialised in
// declaration order.
HttpFailure::HttpFailure(HttpFailureKind kind, QString detail, std::optional<int> status, QJsonValue body)
    : m_kind(kind), m_detail(std::move(detail)), m_status(status), m_body(std::move(body)),
      m_what(toString().toUtf8()) {}

QString HttpFailure::toString() const {
    // BadResponse with status 404 and detail "x" gives "HttpFailure [bad response]: status 404:
    // x".
    QString text = QStringLiteral("HttpFailure [") + httpFailureKindName(m_kind) + QStringLiteral("]");
    if (m_status)
        text += QStringLiteral(": status ") + QString::number(*m_status);
    if (!m_detail.isEmpty())
        text += QStringLiteral(": ") + m_detail;
    return text;
}
