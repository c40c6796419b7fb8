/*
 * Holds the table that pairs each trip stage with its text key and hands it out through an
 * overload picked by the enum's type.
 */
#include "features/viagens/data/models/viagem_status.h"

#include <array>

namespace {

// The service's keys of the stages, in the flow's order.
constexpr std::array<ChaveStatus<EtapaViagem>, 7> kChaves{{
    {EtapaViagem::Aberta, "aberta"},
    {EtapaViagem::EmViagem, "em_viagem"},
    {EtapaViagem::Descarregando, "descarregando"},
    {EtapaViagem::ConferenciaFechada, "conferencia_fechada"},
    {EtapaViagem::VendasLancadas, "vendas_lancadas"},
    {EtapaViagem::Fechada, "fechada"},
    {EtapaViagem::Acertada, "acertada"},
}};

} // namespace

// The argument's value is unused. The span refers to a constant with static storage, so it stays
// valid for the whole run.
std::span<const ChaveStatus<EtapaViagem>> chavesStatus(EtapaViagem) {
    return kChaves;
}
