#pragma once

#include <QString>
#include <exception>
#include <optional>

// A failure whose text is meant for the user. Screens show toString() less its leading "Exception: ",
// so the prefix is part of the contract.
class AppException : public std::exception {
public:
    // `status`: the status of the service's answer the text was read from, when there was one.
    explicit AppException(QString message, std::optional<int> status = std::nullopt)
        : m_message(std::move(message)), m_status(status), m_what(toString().toUtf8()) {}

    const QString& message() const { return m_message; }
    std::optional<int> status() const { return m_status; }
    QString toString() const { return QStringLiteral("Exception: ") + m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    std::optional<int> m_status;
    QByteArray m_what;
};
