#pragma once

#include <QJsonObject>
#include <QString>
#include <exception>
#include <optional>

struct LoginRequest {
    QString usuario;
    QString senha;
    std::optional<QString> pin;

    // "pin" is always sent: null when there is none.
    QJsonObject toJson() const;
};

// The answer of POST "/auth/login". Strict: a required key missing or of another type throws
// JsonReadError, and the attempt fails with the generic sign-in text.
struct LoginResponse {
    QString accessToken;
    std::optional<QString> refreshToken;
    QString papel;
    QString contaId;
    QString nome;
    QString usuarioId;
    bool isAccountOwner = false;
    std::optional<QString> contaNome;

    static LoginResponse fromJson(const QJsonObject& json);
};

// A failed sign-in as the repository reports it: the text for the user and the service's code.
class AuthApiException : public std::exception {
public:
    AuthApiException(QString message, std::optional<QString> code)
        : m_message(std::move(message)), m_code(std::move(code)), m_what(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const std::optional<QString>& code() const { return m_code; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    std::optional<QString> m_code;
    QByteArray m_what;
};

struct LoginState {
    enum class Kind { Idle, Loading, Success, Error };
    Kind kind = Kind::Idle;
    std::optional<LoginResponse> response; // Success
    QString message;                       // Error
    std::optional<QString> code;           // Error

    static LoginState idle() { return {}; }
    static LoginState loading() { return {Kind::Loading, std::nullopt, {}, std::nullopt}; }
    static LoginState success(LoginResponse r) { return {Kind::Success, std::move(r), {}, std::nullopt}; }
    static LoginState error(QString message, std::optional<QString> code) {
        return {Kind::Error, std::nullopt, std::move(message), std::move(code)};
    }
    bool isLoading() const { return kind == Kind::Loading; }
    // No equality on purpose: every state set is an event the screen must hear, even a repeat.
};
