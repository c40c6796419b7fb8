#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The service's copy of the client's permission decision, so both sides agree on every target.
namespace standin::perm {

struct Target {
    QString modulo;
    QString tela; // empty: the module as a whole
    QString acao;
    bool adminOnly = false;
};

// Trimmed and lower-cased; "admin", "administrador", "admin principal" -> "admin"; "sócio"/"socio" ->
// "socio".
QString normalizePapel(const QString& papel);
bool isAdminPapel(const QString& papel);
// The map's explicit answer for the target, or none.
std::optional<bool> mapValue(const QJsonObject& map, const Target& target);
// The role's built-in answer. Unlike the permissive client default, a blank role is refused here.
bool defaultForPapel(const QString& papel, const Target& target);
// Owner, then admin, then admin-only, then the map's explicit answer, then the role's default.
bool hasPermission(const std::optional<QJsonObject>& map, const Target& target, const QString& papel,
                   bool isAccountOwner);

} // namespace standin::perm
