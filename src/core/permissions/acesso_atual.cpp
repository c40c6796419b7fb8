/*
 * Folds the role, map and owner holders into one AcessoUsuario, whose fields keep their empty or
 * false start when a holder has nothing usable.
 */
#include "core/permissions/acesso_atual.h"

AcessoUsuario acessoDe(const AsyncValue<std::optional<QString>>& papel, const AsyncValue<PermissionMap>& mapa,
                       MapaEmRecarga politica, const AsyncValue<bool>* dono) {
    AcessoUsuario a;
    if (papel.hasValue() && papel.value())
        a.papel = *papel.value();
    a.dono = dono && dono->valueOr(false);
    const bool usavel = mapa.hasValue() && !mapa.hasError();
    if (usavel && (politica == MapaEmRecarga::Manter || !mapa.isLoading()))
        a.permissoes = mapa.value();
    return a;
}
