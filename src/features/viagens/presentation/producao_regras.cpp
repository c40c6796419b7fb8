#include "features/viagens/presentation/producao_regras.h"

#include "core/permissions/app_permission.h"

bool producaoEncerrada(bool encerradaAqui, const std::optional<QString>& status) {
    if (encerradaAqui)
        return true;
    if (!status)
        return false;
    return *status != QLatin1String("em_viagem");
}

bool podeManterProducaoEncerrada(const std::optional<QString>& status, const QString& papel, bool dono) {
    if (!status)
        return false;
    if (isAdminPapel(papel) && *status == QLatin1String("descarregando"))
        return true;
    return dono && *status == QLatin1String("fechada");
}

bool largadaBloqueada(bool readOnly, const LargadaEntry& largada, bool podeEditar) {
    return readOnly || (largada.id && largada.salva && !podeEditar);
}

EstadoConferencia resolveEstadoConferencia(bool confirmada, bool temConferencia, bool dono,
                                           const std::optional<QString>& status) {
    EstadoConferencia e;
    const bool aberta = status && (*status == QLatin1String("descarregando") ||
                                   *status == QLatin1String("conferencia_fechada"));
    e.confirmada = confirmada || (status && !aberta);
    // Only while the sales have not started: the service refuses an edit or a reopen at any later status,
    // the account owner's closed trip included, and a control that can only fail is not offered.
    Q_UNUSED(dono)
    e.podeManterConferencia = status && temConferencia && *status == QLatin1String("conferencia_fechada");
    return e;
}
