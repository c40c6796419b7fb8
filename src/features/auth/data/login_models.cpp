/*
 * Converts the sign-in request to JSON and the answer back into a record.
 */
#include "features/auth/data/login_models.h"

#include "core/json/json_read.h"

// The test is whether a PIN is present, not whether it has text: an empty PIN is sent as an empty
// string, not null.
QJsonObject LoginRequest::toJson() const {
    return QJsonObject{
        {QStringLiteral("usuario"), usuario},
        {QStringLiteral("senha"), senha},
        {QStringLiteral("pin"), pin ? QJsonValue(*pin) : QJsonValue(QJsonValue::Null)},
    };
}

// The first broken key throws, so a caller never receives a partly filled record.
LoginResponse LoginResponse::fromJson(const QJsonObject& json) {
    using namespace json_read;
    LoginResponse r;
    r.accessToken = requiredText(json, QStringLiteral("access_token"));
    r.refreshToken = nullableText(json, QStringLiteral("refresh_token"));
    r.papel = requiredText(json, QStringLiteral("papel"));
    r.contaId = requiredText(json, QStringLiteral("conta_id"));
    r.nome = requiredText(json, QStringLiteral("nome"));
    r.usuarioId = requiredText(json, QStringLiteral("usuario_id"));
    r.isAccountOwner = requiredBool(json, QStringLiteral("is_account_owner"));
    r.contaNome = nullableText(json, QStringLiteral("conta_nome"));
    return r;
}
