#include "features/viagens/presentation/producao_regras.h"

#include "core/permissions/app_permission.h"

bool producaoEncerrada(bool encerradaAqui, const std::optional<ViagemStatus>& status) {
    if (encerradaAqui)
        return true;
    if (!status)
        return false;
    return *status != EtapaViagem::EmViagem;
}

bool podeManterProducaoEncerrada(const std::optional<ViagemStatus>& status, const QString& papel, bool dono) {
    if (!status)
        return false;
    if (isAdminPapel(papel) && *status == EtapaViagem::Descarregando)
        return true;
    return dono && *status == EtapaViagem::Fechada;
}

bool largadaBloqueada(bool readOnly, const LargadaEntry& largada, bool podeEditar) {
    return readOnly || (largada.id && largada.salva && !podeEditar);
}

EstadoConferencia resolveEstadoConferencia(bool confirmada, bool temConferencia, bool dono,
                                           const std::optional<ViagemStatus>& status) {
    EstadoConferencia e;
    const bool aberta = status && status->entre(EtapaViagem::Descarregando, EtapaViagem::ConferenciaFechada);
    e.confirmada = confirmada || (status && !aberta);
    // Only while the sales have not started: the service refuses an edit or a reopen at any later status,
    // the account owner's closed trip included, and a control that can only fail is not offered.
    Q_UNUSED(dono)
    e.podeManterConferencia = status && temConferencia && *status == EtapaViagem::ConferenciaFechada;
    return e;
}
