#pragma once

#include "core/state/provider.h"
#include "features/viagens/data/models/viagem.h"

#include <QList>

// The dashboard's summary: the trips still in flow (neither Fechada nor Acertada), in the trips
// holder's order.
struct HomeSummary {
    QList<Viagem> viagensEmFluxo;
};

// Waits, in order, for the payables and the receivables of every boat and for the trips, watching the
// three, so a money write or a trip change (which drop them) computes it again. Any failure is its own;
// kept for the run of the signed-in user.
extern const FutureProvider<HomeSummary> homeSummaryProvider;
