#pragma once

#include "design/tokens/app_colors.h"
#include "features/financeiro/data/financeiro_models.h"
#include "features/viagens/data/models/viagem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What the due-dates and trips-in-progress cards list, decided apart from the widgets.

// A payable falling due soon as its row shows it, with its whole days from today's midnight (negative:
// overdue). Only the shown texts: a whole payable per row made each fill copy hundreds of bytes it never
// read.
struct LinhaVencimento {
    QString descricao;
    QString categoria;
    Dinheiro valor;
    int dias = 0;

    friend bool operator==(const LinhaVencimento&, const LinhaVencimento&) = default;
};

// A due date as the service writes it: a plain yyyy-MM-dd is that day's local midnight; a date-time is read
// with its time (and offset, when it has one). None when it does not read.
std::optional<QDateTime> lerVencimento(const QString& texto);

// Whole days from the midnight of `agora`'s day to the due date, truncated toward zero: 36 hours ahead is 1,
// 12 hours overdue is 0. A plain date counts calendar days, so a change of clock in between moves nothing.
int diasAteVencimento(const QString& texto, const QDateTime& agora);

// The boat's open and overdue payables falling due within seven days, and every overdue one however old,
// the most overdue first; rows with the same count keep the list's order. None without a boat; a due date
// that does not read drops its payable.
QList<LinhaVencimento> selecionarVencimentos(const QList<ContaPagar>& contas,
                                             const std::optional<QString>& barcoId, const QDateTime& agora);

// "Atrasado 5d", "Hoje", "3d".
QString labelDias(int dias);
// Overdue in the danger colour, today to two days ahead in the warning colour, later in textSecondary.
AppColorToken corDias(int dias);

// The boat's trips in flow, in the summary's order; none without a boat.
QList<Viagem> viagensEmAndamento(const QList<Viagem>& emFluxo, const std::optional<QString>& barcoId);
// "viagem aberta" for one, "viagens abertas" otherwise (also for none).
QString legendaViagensAbertas(int quantidade);
