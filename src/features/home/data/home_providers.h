#pragma once

#include "core/state/provider.h"
#include "features/financeiro/data/financeiro_models.h"
#include "features/home/data/home_vencimentos.h"
#include "features/viagens/data/models/viagem.h"

#include <QList>
#include <optional>

// The dashboard's summary: the trips still in flow (neither Fechada nor Acertada), in the trips
// holder's order.
struct HomeSummary {
    QList<Viagem> viagensEmFluxo;
};

// Waits, in order, for the payables and the receivables of every boat and for the trips, watching the
// three, so a money write or a trip change (which drop them) computes it again. Any failure is its own;
// kept for the run of the signed-in user.
extern const FutureProvider<HomeSummary> homeSummaryProvider;

// The dashboard's figures over the long lists, worked out on the thread pool from the list its holder keeps:
// the interface thread only takes the finished value. Over a boat's 50,000 payables each figure took that
// thread several milliseconds, all of them again after any change to the list. Each watches its list, so a
// change to the list works it out again, and the list's failure is its failure. Kept only while watched: a
// figure kept would keep its list watched, read again after every change with no dashboard to show it. A
// figure built again over the very list it last went over, unchanged, gives what it gave at once.

// The open balances of the payables (totalAPagarEmAberto) of that boat, or of every boat under none.
extern const FutureProviderFamily<Dinheiro, std::optional<QString>> homeTotalPagarProvider;
// The open amounts of the receivables (totalAReceberEmAberto) of that boat, or of every boat under none.
extern const FutureProviderFamily<Dinheiro, std::optional<QString>> homeTotalReceberProvider;
// The due-date rows (selecionarVencimentos) of the dashboard's boat (none: no rows), from the payables of
// every boat, as of the day it is worked out: a new day works them out again.
extern const FutureProviderFamily<QList<LinhaVencimento>, std::optional<QString>> homeVencimentosProvider;
