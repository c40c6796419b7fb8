#pragma once

#include "core/state/provider.h"

#include <QString>
#include <optional>

// What the settlement screens pass to one another: which settlement, which side, which receiver and which way
// back. The caller sets them right before it navigates; the screens read them when they build and do not
// rebuild when one changes. They live for the whole run (a sign-out or a boat change keeps them).

// The side the detail screen shows: exactly "tripulacao" is the crew's, anything else (none included) the
// owner's. Written by "/acerto?foco=".
inline const StateProvider<std::optional<QString>> acertoFocoProvider{
    "acertoFocoProvider", [](Ref) { return std::optional<QString>{}; }, KeepAlive::Yes, Lifetime::wholeRun()};

// The settlement the detail and receiver screens show (a settlement id or one of its stored records' ids);
// empty or unknown: the open settlement, else the newest.
inline const StateProvider<QString> acertoSelecionadoIdProvider{
    "acertoSelecionadoIdProvider", [](Ref) { return QString(); }, KeepAlive::Yes, Lifetime::wholeRun()};

// Where the detail screen goes back to: "painel" is "/home", anything else "/acerto".
inline const StateProvider<QString> acertoOrigemProvider{"acertoOrigemProvider",
                                                         [](Ref) { return QStringLiteral("acertos"); },
                                                         KeepAlive::Yes, Lifetime::wholeRun()};

// Which screen a settlements-list row opens: "bonusMestre" the master's bonus, anything else the detail.
inline const StateProvider<QString> acertoTipoProvider{
    "acertoTipoProvider", [](Ref) { return QStringLiteral("acerto"); }, KeepAlive::Yes, Lifetime::wholeRun()};

// The receiver ("usuario") the receiver screen shows.
inline const StateProvider<QString> receptorSelecionadoProvider{
    "receptorSelecionadoProvider", [](Ref) { return QString(); }, KeepAlive::Yes, Lifetime::wholeRun()};

// The settlement the master's bonus screen shows; empty or unknown as for acertoSelecionadoIdProvider.
inline const StateProvider<QString> bonusAcertoIdProvider{
    "bonusAcertoIdProvider", [](Ref) { return QString(); }, KeepAlive::Yes, Lifetime::wholeRun()};

inline bool acertoFocoTripulacao(const std::optional<QString>& foco) {
    return foco && *foco == QLatin1String("tripulacao");
}
