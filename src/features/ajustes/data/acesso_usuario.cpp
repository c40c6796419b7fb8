/*
 * Builds the access snapshot in one call from three watched providers, leaving the rule for
 * combining them, the policy included, to acessoDe.
 */
#include "features/ajustes/data/acesso_usuario.h"

#include "core/auth/session_providers.h"
#include "core/state/provider.h"
#include "features/ajustes/data/ajustes_repository.h"

AcessoUsuario acessoAtual(Consumer& consumer, MapaEmRecarga politica) {
    const auto& papel = consumer.watch(currentPapelProvider);
    const auto& dono = consumer.watch(currentIsAccountOwnerProvider);
    const auto& mapa = consumer.watch(minhasPermissoesProvider);
    return acessoDe(papel, mapa, politica, &dono);
}
