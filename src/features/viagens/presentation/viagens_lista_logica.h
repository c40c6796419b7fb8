#pragma once

#include "features/viagens/data/models/viagem.h"

#include <QList>
#include <QString>
#include <optional>

// What the trips list shows, decided apart from the widgets so it can be checked case by case.

enum class ViagensTab { Todas = 0, Abertas = 1, Fechadas = 2 };

// The route's "tab" kept within the three tabs (7 opens "Fechadas", -1 opens "Todas").
ViagensTab viagensTabDe(int tab);

struct BarcoRef {
    QString id;
    QString nome;
};

// The boat whose id is selected; with none selected or an id no longer among the boats, the first boat.
std::optional<BarcoRef> barcoEscolhido(const QList<BarcoRef>& barcos,
                                       const std::optional<QString>& selecionado);

// The chosen boat's trips, highest number first, kept by the tab. "Abertas" holds the five statuses
// before the financial close; "Fechadas" the closed and settled ones; a status outside the order shows
// only under "Todas".
QList<Viagem> viagensDoCard(const QList<Viagem>& todas, const std::optional<BarcoRef>& barco, ViagensTab tab);

// The row's second line: the status info line, then " - " and the departure, return and notes present.
QString viagemDetalheInfo(const Viagem& viagem);

// A non-administrator cannot open a settled trip, unless it came from an imported statement.
bool viagemRowClicavel(const Viagem& viagem, bool admin);

enum class StatusCor { Laranja, Verde, Teal, Neutra };
StatusCor corDoStatus(const ViagemStatus& status);

// The card shows the first three trips until expanded.
inline constexpr int kViagensVisiveisRecolhido = 3;
