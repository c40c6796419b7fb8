#include "server/permissions.h"

#include "core/permissions/app_permission.h"

// The client's own decision, called as it is: one reading of a stored map for the permission editor, the
// client's guard and the service.
namespace standin::perm {
namespace {

AppPermissionTarget doCliente(const Target& target) {
    return AppPermissionTarget{target.modulo,
                               target.tela.isEmpty() ? std::nullopt : std::optional<QString>(target.tela),
                               target.acao, target.adminOnly};
}

} // namespace

QString normalizePapel(const QString& papel) {
    return ::normalizePapel(papel);
}

bool isAdminPapel(const QString& papel) {
    return ::isAdminPapel(papel);
}

bool hasPermission(const std::optional<QJsonObject>& map, const Target& target, const QString& papel,
                   bool isAccountOwner) {
    return hasAppPermission(map, doCliente(target), papel, isAccountOwner);
}

} // namespace standin::perm
