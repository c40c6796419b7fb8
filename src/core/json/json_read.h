#pragma once

#include "core/json/json_read_error.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// Strict readers for the session's answers: the sign-in and context records refuse what they cannot
// trust instead of filling in defaults.
namespace json_read {
QString requiredText(const QJsonObject& json, const QString& key);
std::optional<QString> nullableText(const QJsonObject& json, const QString& key);
bool requiredBool(const QJsonObject& json, const QString& key);
QJsonObject requiredObject(const QJsonObject& json, const QString& key);
} // namespace json_read
