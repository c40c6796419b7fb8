#pragma once

// A settlement close body split again at other percentages, as a direct call would send it: every figure
// that follows from the percentages moves with them, so the body still adds up to the cent and only the
// percentages (of the sides, or of the receivers) differ from the boat's rule.
#include "features/acertos/data/acerto_regra.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <optional>

inline QJsonObject redividirFechamento(QJsonObject corpo, double pctDono,
                                       std::optional<QList<double>> pctsReceptores = std::nullopt) {
    const Dinheiro lucro(corpo.value("lucro_bruto").toDouble());
    const DivisaoAcerto lados = dividirResultadoAcerto(lucro, pctDono, 100 - pctDono);
    corpo.insert("pct_dono", pctDono);
    corpo.insert("pct_tripulacao", 100 - pctDono);
    corpo.insert("valor_dono_bruto", lados.dono.valor());
    corpo.insert("valor_tripulacao", lados.tripulacao.valor());
    const double vales = corpo.value("descontar_vales").toBool() ? corpo.value("total_vales").toDouble() : 0;
    corpo.insert("saldo_tripulacao", lados.tripulacao.valor() - vales);
    QJsonArray receptores = corpo.value("receptores_snapshot").toArray();
    QList<double> pcts;
    for (qsizetype i = 0; i < receptores.size(); ++i)
        pcts << (pctsReceptores ? pctsReceptores->value(i)
                                : receptores[i].toObject().value("pct").toDouble());
    const Reparticao partes = repartirPorPercentuais(lados.dono, pcts);
    for (qsizetype i = 0; i < receptores.size(); ++i) {
        QJsonObject r = receptores[i].toObject();
        r.insert("pct", pcts[i]);
        r.insert("parte", partes.partes[i].valor());
        r.insert("valor", (partes.partes[i] - Dinheiro(r.value("total_vales").toDouble()) +
                           Dinheiro(r.value("saldo_anterior").toDouble()))
                              .aoCentavo()
                              .valor());
        receptores[i] = r;
    }
    corpo.insert("receptores_snapshot", receptores);
    corpo.insert("valor_dono_liquido", partes.resto.valor());
    return corpo;
}
