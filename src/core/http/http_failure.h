#pragma once

#include <QJsonValue>
#include <QString>
#include <exception>
#include <optional>

// How a request failed. An answer outside 200..299 is BadResponse; Unknown covers what fits nowhere else
// (an answer whose JSON cannot be read, for instance).
enum class HttpFailureKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse,
    Cancel,
    ConnectionError,
    // Not sent: the sign-in it was made under has ended (another user, or nobody, is signed in now).
    SignInEnded,
    Unknown,
};

QString httpFailureKindName(HttpFailureKind kind);

// A failed request as the HTTP client hands it to its caller: the kind and, when the service answered,
// the status and the decoded body (an object or list when the body was JSON, the text otherwise, null when
// empty).
class HttpFailure : public std::exception {
public:
    HttpFailure(HttpFailureKind kind, QString detail = {}, std::optional<int> status = std::nullopt,
                QJsonValue body = QJsonValue::Null);

    HttpFailureKind kind() const { return m_kind; }
    bool hasResponse() const { return m_status.has_value(); }
    std::optional<int> status() const { return m_status; }
    const QJsonValue& body() const { return m_body; }
    // Technical detail of the transport (Qt's error text); never shown to the user.
    const QString& detail() const { return m_detail; }

    QString toString() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    HttpFailureKind m_kind;
    QString m_detail;
    std::optional<int> m_status;
    QJsonValue m_body;
    QByteArray m_what;
};
