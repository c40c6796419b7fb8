/*
 * Gathers the watched role, owner flag and permission map into one access value, and decides from
 * the router's own table whether that value lets a path be opened.
 */
#include "features/cadastros/data/acesso_usuario.h"

#include "core/auth/session_providers.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "features/cadastros/data/permissoes_repository.h"

AcessoUsuario acessoAtual(Consumer& consumer, MapaEmRecarga politica) {
    const auto& papel = consumer.watch(currentPapelProvider);
    const auto& dono = consumer.watch(currentIsAccountOwnerProvider);
    const auto& mapa = consumer.watch(minhasPermissoesProvider);
    return acessoDe(papel, mapa, politica, &dono);
}

bool podeAbrirRota(const Router& router, const AcessoUsuario& acesso, const QString& caminho) {
    if (caminho.isEmpty())
        return false;
    const RouteState estado = router.match(caminho);
    const RouteDefinition* rota = router.definitionFor(estado);
    if (!rota)
        return false;
    const std::optional<AppPermissionTarget> alvo = rota->permissionFor(estado);
    // A route that declares no permission target passes for whoever asks; an empty path, or one
    // that has no definition, was already refused above.
    return !alvo || acesso.pode(*alvo, true);
}
