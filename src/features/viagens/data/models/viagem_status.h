#pragma once

#include <QString>
#include <optional>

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

// A trip's status as the service sends it: one of the flow's stages, or a text outside the flow, kept as
// it came (it shows as sent, stands nowhere in the order and counts as still in the flow).
class ViagemStatus {
public:
    ViagemStatus() = default;
    ViagemStatus(EtapaViagem etapa) : m_etapa(etapa) {} // NOLINT: a stage is a status

    static ViagemStatus fromJson(const QString& texto);
    // The service's text: the stage's key, or the text outside the flow as it came.
    QString toJson() const;

    std::optional<EtapaViagem> etapa() const { return m_etapa; }
    // In the flow and at or after `etapa`.
    bool desde(EtapaViagem etapa) const { return m_etapa && *m_etapa >= etapa; }
    // Between `primeira` and `ultima`, both included.
    bool entre(EtapaViagem primeira, EtapaViagem ultima) const {
        return m_etapa && *m_etapa >= primeira && *m_etapa <= ultima;
    }
    // Fechada or Acertada: the trip's finances are closed.
    bool financeiroFechado() const { return desde(EtapaViagem::Fechada); }

    friend bool operator==(const ViagemStatus& a, EtapaViagem b) { return a.m_etapa == b; }
    friend bool operator==(const ViagemStatus& a, const ViagemStatus& b) = default;

private:
    std::optional<EtapaViagem> m_etapa;
    QString m_fora; // the text when it is outside the flow
};
