#pragma once

#include "features/cadastros/data/acerto_config.h"
#include "shared/utils/reparticao.h"

#include <QList>
#include <QString>

// A boat's settlement rule typed from its configuration (looked up by the boat's name, exactly as written;
// the default configuration stands in for a boat without one).
struct AcertoRegraCalculada {
    int viagensPorAcerto = 3;
    double pctDono = 50;
    double pctTripulacao = 50;
    bool descontarVales = false;
    bool descontarValesIndividual = false;
    double pctReceptores = 0; // unrounded sum over every configured receiver; not limited
};

AcertoRegraCalculada regraAcertoDeConfig(const AcertoConfig& config);
AcertoRegraCalculada regraAcertoCalculada(const AcertoConfigMap& configs, const QString& barcoNome);

// An owner-side receiver as settlements pay it: a whole percentage of the owner's gross share.
struct AcertoReceptorCalculado {
    QString usuario; // as configured, not trimmed
    QString perfil;
    int pct = 0;
    bool operator==(const AcertoReceptorCalculado&) const = default;
};

// The configured receivers with a name and a rounded percentage above 0, in configured order.
QList<AcertoReceptorCalculado> receptoresAcertoDeConfig(const AcertoConfig& config);
QList<AcertoReceptorCalculado> receptoresAcertoCalculados(const AcertoConfigMap& configs,
                                                          const QString& barcoNome);

// The settlement's result split between the owner side and the crew in whole cents that add up to it, in
// proportion to the two percentages (which the rule keeps adding to 100): both sides are booked and carried,
// so neither may lose or invent a cent.
struct DivisaoAcerto {
    Dinheiro dono;
    Dinheiro tripulacao;
};
DivisaoAcerto dividirResultadoAcerto(Dinheiro resultado, double pctDono, double pctTripulacao);

// An owner amount (the gross share, or the owner's balance carried in) split among the receivers at their
// percentages, in their order, in whole cents: the parts and the rest add up to the amount. The receivers
// take all of it when they add to 100 %, and what they do not cover (the rest) stays the owner's; beyond
// 100 % each still takes its own percentage, and the owner's rest is below nothing.
Reparticao repartirEntreReceptores(Dinheiro valor, const QList<AcertoReceptorCalculado>& receptores);
