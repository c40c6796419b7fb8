#pragma once

#include "core/state/provider.h"

#include <QString>
#include <optional>

// What the settlement screens pass to one another: which settlement, which side, which receiver and which way
// back. The caller sets them right before it navigates; the screens read them when they build and do not
// rebuild when one changes. They live for the whole run (a sign-out or a boat change keeps them).

// The side the detail screen shows: exactly "tripulacao" is the crew's, anything else (none included) the
// owner's. Written by "/acerto?foco=".
extern const StateProvider<std::optional<QString>> acertoFocoProvider;

// The settlement the detail and receiver screens show (a settlement id or one of its stored records' ids);
// empty or unknown: the open settlement, else the newest.
extern const StateProvider<QString> acertoSelecionadoIdProvider;

// Where the detail screen goes back to: "painel" is "/home", anything else "/acerto".
extern const StateProvider<QString> acertoOrigemProvider;

// Which screen a settlements-list row opens: "bonusMestre" the master's bonus, anything else the detail.
extern const StateProvider<QString> acertoTipoProvider;

// The receiver ("usuario") the receiver screen shows.
extern const StateProvider<QString> receptorSelecionadoProvider;

// The settlement the master's bonus screen shows; empty or unknown as for acertoSelecionadoIdProvider.
extern const StateProvider<QString> bonusAcertoIdProvider;

inline bool acertoFocoTripulacao(const std::optional<QString>& foco) {
    return foco && *foco == QLatin1String("tripulacao");
}
