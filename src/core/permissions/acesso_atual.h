#pragma once

#include "core/permissions/app_permission.h"
#include "core/state/async_value.h"

#include <QString>
#include <optional>

// What a screen does with the permission map while the holder reads it again.
enum class MapaEmRecarga {
    // The role's defaults decide until the new map arrives: nothing is allowed on a map that may be stale.
    Descartar,
    // The last map stays until the new one arrives: controls do not blink through the role's defaults.
    Manter,
};

// Who is looking: role, owner flag and permission map.
struct AcessoUsuario {
    std::optional<PermissionMap> permissoes; // none: the role's defaults decide
    QString papel;
    bool dono = false;

    // With `comDono`, the owner passes every check; without it, an owner is judged by role and map alone.
    bool pode(const AppPermissionTarget& alvo, bool comDono = false) const {
        return hasAppPermission(permissoes, alvo, papel, comDono && dono);
    }
};

// The one reading of the three holders. A map that failed counts as none under both policies (the role's
// defaults decide); a role or owner flag still loading reads as none / not the owner.
AcessoUsuario acessoDe(const AsyncValue<std::optional<QString>>& papel, const AsyncValue<PermissionMap>& mapa,
                       MapaEmRecarga politica, const AsyncValue<bool>* dono = nullptr);
