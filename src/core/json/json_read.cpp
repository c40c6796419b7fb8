/*
 * Reads one key of a JSON object and throws JsonReadError, naming the key, when the value is of
 * another kind. Nothing is converted: the text "true" is no boolean and the number 5 is no text.
 */
#include "core/json/json_read.h"

namespace json_read {

QString requiredText(const QJsonObject& json, const QString& key) {
    const QJsonValue v = json.value(key);
    // An absent key yields an undefined value, so this one test refuses absence, null and other
    // kinds; an empty text passes.
    if (!v.isString())
        throw JsonReadError(QStringLiteral("campo \"%1\" ausente ou não é texto").arg(key));
    return v.toString();
}

std::optional<QString> nullableText(const QJsonObject& json, const QString& key) {
    const QJsonValue v = json.value(key);
    // Absent and null give the same answer, while an empty text is returned as a value.
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        throw JsonReadError(QStringLiteral("campo \"%1\" não é texto").arg(key));
    return v.toString();
}

bool requiredBool(const QJsonObject& json, const QString& key) {
    const QJsonValue v = json.value(key);
    if (!v.isBool())
        throw JsonReadError(QStringLiteral("campo \"%1\" ausente ou não é booleano").arg(key));
    return v.toBool();
}

QJsonObject requiredObject(const QJsonObject& json, const QString& key) {
    const QJsonValue v = json.value(key);
    if (!v.isObject())
        throw JsonReadError(QStringLiteral("bloco \"%1\" ausente ou não é um mapa").arg(key));
    return v.toObject();
}

} // namespace json_read
