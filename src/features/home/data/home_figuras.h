#pragma once

#include "features/barcos/data/barco.h"
#include "features/viagens/data/models/viagem.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// The dashboard's own number rules. Money totals come from the finance engine (contas_abertas.h); these
// only count them.

// A number as is; any other value read as its text with a point as the decimal mark; 0 when that fails.
double asDoubleHome(const QJsonValue& valor);

// The trips still in flow, of one boat or (none) of every boat.
int nViagensEmFluxo(const QList<Viagem>& viagens, const std::optional<QString>& barcoId);

// The dashboard's boat: the selected one when listed, else the first; none without boats. `escrever` says
// whether the selection must follow it (nothing or another id selected).
struct BarcoDoPainel {
    std::optional<Barco> barco;
    bool escrever = false;
};
BarcoDoPainel barcoDoPainel(const QList<Barco>& barcos, const std::optional<QString>& selecionado);
