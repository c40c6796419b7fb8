#pragma once

#include "core/state/provider.h"
#include "features/viagens/data/models/viagem.h"

#include <QList>
#include <QString>

// The closed and settled trips of one boat, highest number first: the trip choices of the reports that look
// at one trip. Each boat's list is read once and kept until sign-out.
extern const FutureProviderFamily<QList<Viagem>, QString> relViagemListProvider;

// The trips a report can show: status exactly "fechada" or "acertada", highest number first.
QList<Viagem> relViagensFechadas(QList<Viagem> viagens);
