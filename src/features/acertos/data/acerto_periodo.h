#pragma once

#include "features/viagens/data/models/viagem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The calendar side of the settlements: when a trip happened, which days a settlement's advances come
// from, how many months it spans and its label. "Now" is always passed in (the screens' clock, or a fixed
// moment in tests and tools): nothing here reads the machine's clock, and local dates are those of the
// moment's own offset.

// A date or moment text as a moment at `agora`'s offset; a bare date is that day's midnight. None when the
// text does not parse.
std::optional<QDateTime> lerMomentoAcerto(const QString& texto, const QDateTime& agora);

// A trip's moment: its return date, else its departure date, else its creation time; none when that text
// does not parse.
std::optional<QDateTime> dataViagemAcerto(const Viagem& v, const QDateTime& agora);

// yyyy-mm-dd of a moment's own date.
QString isoDiaAcerto(const QDateTime& momento);

struct JanelaVales {
    QString fim;
    QString inicio;
};

// The days whose advances a window discounts: from the day after the latest earlier trip (1900-01-01 when
// none is dated) to the window's latest trip when closed, or today while open. A window without any dated
// trip runs from 1900-01-01 to today.
JanelaVales janelaValesAcerto(bool fechado, const QList<Viagem>& anteriores, const QList<Viagem>& janela,
                              const QDateTime& agora);
// The same, given the latest moment among the earlier trips (none when none is dated), for callers that walk
// the windows in order and keep it as they go.
JanelaVales janelaValesAcerto(bool fechado, const std::optional<QDateTime>& ultimaAnterior,
                              const QList<Viagem>& janela, const QDateTime& agora);

// Calendar months from the earliest to the latest dated trip, both counted; 1 when none is dated.
int mesesDoAcerto(const QList<Viagem>& viagens, const QDateTime& agora);

// "Março/2025": the month and year of the list's last trip, or of now when the list is empty or that trip
// has no date.
QString periodoAcerto(const QList<Viagem>& viagens, const QDateTime& agora);

// The month's name in Portuguese, 1 to 12.
QString nomeMesAcerto(int mes);
