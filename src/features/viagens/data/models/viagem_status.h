#pragma once

#include "core/json/json_status.h"

// The stages of the trip flow, first to last: the one place that owns their order.
enum class EtapaViagem {
    Aberta,
    EmViagem,
    Descarregando,
    ConferenciaFechada,
    VendasLancadas,
    Fechada,
    Acertada,
};
std::span<const ChaveStatus<EtapaViagem>> chavesStatus(EtapaViagem);

// A trip's status as the service sends it: one of the flow's stages, or a text outside the flow, kept as
// it came (it shows as sent, stands nowhere in the order and counts as still in the flow).
class ViagemStatus : public StatusDoServico<EtapaViagem> {
public:
    using StatusDoServico::StatusDoServico;
    ViagemStatus() = default;
    ViagemStatus(const StatusDoServico& status) : StatusDoServico(status) {} // NOLINT: the same status

    static ViagemStatus fromJson(const QString& texto) { return StatusDoServico::fromJson(texto); }

    std::optional<EtapaViagem> etapa() const { return valor(); }
    // In the flow and at or after `etapa`.
    bool desde(EtapaViagem etapa) const {
        const std::optional<EtapaViagem> e = valor();
        return e && *e >= etapa;
    }
    // Between `primeira` and `ultima`, both included.
    bool entre(EtapaViagem primeira, EtapaViagem ultima) const {
        const std::optional<EtapaViagem> e = valor();
        return e && *e >= primeira && *e <= ultima;
    }
    // Fechada or Acertada: the trip's finances are closed.
    bool financeiroFechado() const { return desde(EtapaViagem::Fechada); }
};
