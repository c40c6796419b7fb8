#pragma once

#include "core/numeros/dinheiro.h"
#include "features/cadastros/data/cadastro_items.h"
#include "features/viagens/data/models/largada.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The production forecast: counts of units become forecast kilograms and reais from the service's average
// weight per unit and price per kilogram of each species. Nothing is rounded here; only the texts round.

struct PrevisaoProducao {
    double pesoMedioKg = 0; // one unit, in kilograms
    Dinheiro precoKg;       // reais per kilogram
};

// Species key (trimmed, lower-cased) to its forecast.
using PrevisaoMapa = QHash<QString, PrevisaoProducao>;

// Forecast kilograms, units and reais of one species over the whole trip.
struct TotalEspecie {
    double kg = 0;
    double qtd = 0;
    Dinheiro rs;
};

// Species name exactly as picked to its totals, in the order each name first occurs.
struct Consolidado {
    QStringList ordem;
    QHash<QString, TotalEspecie> totais;

    TotalEspecie total(const QString& peixe) const { return totais.value(peixe); }
    // The trip's figures: each field summed over every species.
    TotalEspecie geral() const;
};

QString previsaoKey(const QString& peixe);

// The by-product: "galha" or "galhas" once trimmed and lower-cased.
bool isGalha(const QString& nome);

// The forecast answer by species key; no answer gives an empty map. Blank names and the by-product are
// skipped and a later species with the same key wins.
PrevisaoMapa parsePrevisoes(const std::optional<ProducaoPrevisao>& resposta);

double pesoPrevisto(const QString& peixe, std::optional<double> qtd, const PrevisaoMapa& previsoes);
Dinheiro precoPrevisto(const QString& peixe, const PrevisaoMapa& previsoes);
Dinheiro valorPrevisto(const QString& peixe, std::optional<double> qtd, const PrevisaoMapa& previsoes);

// A haul's forecast over every line, saved or not.
double totalKg(const LargadaEntry& largada, const PrevisaoMapa& previsoes);
Dinheiro totalRs(const LargadaEntry& largada, const PrevisaoMapa& previsoes);

// Every haul's lines, unsaved changes included; lines without a species or with no or zero units are left
// out, and a species without a forecast adds units only.
Consolidado buildConsolidado(const QList<LargadaEntry>& largadas, const PrevisaoMapa& previsoes);

// The active species' names, in the list's order, without empty names and the by-product; none while the
// list has no value.
QStringList resolvePeixes(const std::optional<QList<PeixeItem>>& especies);

// 12.5 -> "12,50", 1234.5 -> "1234,50".
QString fmtDec(double valor);
// The whole units with the fraction dropped: 12.9 -> "12 un".
QString fmtUnidades(double qtd);
// Below 1000 kg whole kilograms ("850 kg", 999.6 -> "1000 kg"); from 1000 kg tonnes with one decimal
// ("1,2 t"). The threshold is tested on the unrounded value.
QString fmtPeso(double kg);
