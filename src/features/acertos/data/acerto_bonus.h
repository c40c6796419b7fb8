#pragma once

#include "core/numeros/dinheiro.h"
#include "features/acertos/data/acerto_janelas.h"
#include "features/cadastros/data/acerto_config.h"
#include "features/cadastros/data/pescador_item.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One configured band of the master's bonus, evaluated against a settlement.
struct BonusMestreFaixaCalculada {
    QString gatilho;         // as configured
    QString bonus;           // as configured
    double valorGatilho = 0; // an amount, or a percentage of the goal when the metric is the goal
    double partes = 0;
    bool atingida = false;
    bool isPercentual = false;

    // "80% · 2 partes", "R$ 15.000,00 · 1 parte".
    QString label() const;
    // 1 → "1 parte"; 1.5 → "1,5 partes"; 2.999 → "3 partes".
    static QString _fmtPartesLabel(double partes);
    bool operator==(const BonusMestreFaixaCalculada&) const = default;
};

// The master's bonus of one settlement: the band reached by its average monthly profit and what it pays out
// of the crew share.
struct BonusMestreCalculo {
    Dinheiro lucroAcerto;
    int mesesAcerto = 1;
    Dinheiro lucroMensal;
    Dinheiro valorTripulacao;
    double partesBase = 0;
    double partesBonus = 0;
    double partesTotal = 0;
    Dinheiro valorParte;
    Dinheiro valorBonus;
    double indicador = 0; // the monthly profit, or its percentage of the goal when the metric is the goal
    QList<BonusMestreFaixaCalculada> faixas;                // every configured band, in configured order
    std::optional<BonusMestreFaixaCalculada> faixaAtingida; // one of `faixas`
    int indiceFaixaAtingida = -1;                           // its position in `faixas`, -1 without one
};

// From the settlement's trips and months, the boat's configuration (its rule and bands) and its crew
// allocations (none when the boat has no entry). Nothing fails: unreadable texts read as 0.
BonusMestreCalculo bonusMestreDaRegra(const AcertoConfig& config,
                                      const std::optional<QList<BarcoAlocacao>>& alocacoes,
                                      const QList<AcertoViagem>& viagens, int mesesAcerto);

// The same over the holders the caller watches: the configuration and the allocations by the boat's name.
BonusMestreCalculo bonusMestreCalculado(const AcertoLeitor& leitor, const Acerto& acerto,
                                        const QString& barcoNome);

// The detail stored with a closed settlement and printed in the bonus document: the figures, the reached
// band's label and trigger, and every band with its label, texts, shares and reached flag.
QJsonObject bonusMestreSnapshot(const BonusMestreCalculo& c);
