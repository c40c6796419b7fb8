#include "features/viagens/data/models/viagem_status.h"

#include <array>

namespace {

struct Chave {
    EtapaViagem etapa;
    const char* texto;
};

// The service's keys of the stages, in the flow's order.
constexpr std::array<Chave, 7> kChaves{{
    {EtapaViagem::Aberta, "aberta"},
    {EtapaViagem::EmViagem, "em_viagem"},
    {EtapaViagem::Descarregando, "descarregando"},
    {EtapaViagem::ConferenciaFechada, "conferencia_fechada"},
    {EtapaViagem::VendasLancadas, "vendas_lancadas"},
    {EtapaViagem::Fechada, "fechada"},
    {EtapaViagem::Acertada, "acertada"},
}};

} // namespace

ViagemStatus ViagemStatus::fromJson(const QString& texto) {
    for (const Chave& c : kChaves)
        if (texto == QLatin1String(c.texto))
            return ViagemStatus(c.etapa);
    ViagemStatus s;
    s.m_fora = texto;
    return s;
}

QString ViagemStatus::toJson() const {
    if (!m_etapa)
        return m_fora;
    return QLatin1String(kChaves[size_t(*m_etapa)].texto);
}
