#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The client's permission decision (core/permissions) under the service's names: the service decides every
// target as the client's guard and its permission editor read the same stored map.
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
// Owner, then admin, then admin-only, then the map's explicit answer, then the role's default (a module as a
// whole: any of its actions in force).
bool hasPermission(const std::optional<QJsonObject>& map, const Target& target, const QString& papel,
                   bool isAccountOwner);

} // namespace standin::perm
