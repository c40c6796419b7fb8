#pragma once

#include "features/cadastros/data/acerto_config.h"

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
