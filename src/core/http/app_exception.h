#pragma once

#include <QString>
#include <exception>

// A failure whose text is meant for the user. Screens show toString() less its leading "Exception: ",
// so the prefix is part of the contract.
class AppException : public std::exception {
public:
    explicit AppException(QString message) : m_message(std::move(message)), m_what(toString().toUtf8()) {}

    const QString& message() const { return m_message; }
    QString toString() const { return QStringLiteral("Exception: ") + m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
