#pragma once

#include "core/permissions/app_permission.h"

#include <QString>
#include <optional>

class Consumer;
class Router;

// Who is looking: role, owner flag and permission map, read through the screen's Consumer so a change
// of any of them redraws the screen.
struct AcessoUsuario {
    std::optional<PermissionMap> permissoes; // none while it loads: the role's defaults decide
    QString papel;
    bool dono = false;

    bool pode(const AppPermissionTarget& alvo, bool comDono) const {
        return hasAppPermission(permissoes, alvo, papel, comDono && dono);
    }
};

// While the permission map loads or after it failed it counts as none, and the role's defaults decide.
AcessoUsuario acessoAtual(Consumer& consumer);

// Whether the navigation guard would let this user open `caminho`, read from the router's own route table
// and the same permission rule: a control leading there is offered only when it is true.
bool podeAbrirRota(const Router& router, const AcessoUsuario& acesso, const QString& caminho);
