#pragma once

#include "features/financeiro/data/financeiro_models.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// What the finance hub, the trip expenses screen and the boat-level expenses screen share: the period they
// filter by, and the rules of a boat-level expense (its origins, category, beneficiary and description).
// Plain functions of their arguments.

// A period of calendar days, both ends included.
struct PeriodoFinanceiro {
    QDate inicio;
    QDate fim;
};
// The month of the given day: its first to its last day.
PeriodoFinanceiro periodoDoMes(const QDate& hoje);
// A date text inside the period: a date alone or a date-time; without a zone the date as written, with "Z" or
// an offset the date of that instant in UTC. Empty or unreadable texts are outside.
bool inPeriodo(const QString& dataTexto, const PeriodoFinanceiro& periodo);
// "yyyy-MM-dd" as "dd/MM/yy"; a text of fewer than three "-" parts unchanged.
QString fmtDataCurta(const QString& texto);
// "01/03/26 a 31/03/26".
QString periodoLabel(const PeriodoFinanceiro& periodo);

// One choice of the expense sheet's "Tipo".
struct OrigemAvulsa {
    QString value;
    QString label;
};
// The six boat-level origins, in the order the sheet offers them.
const QList<OrigemAvulsa>& origensAvulsas();
bool isOrigemAvulsa(const QString& origem);
// The category stored for an origin; any other text unchanged.
QString categoriaAuto(const QString& origem);
// The beneficiary label of an origin; any other text unchanged.
QString fornecedorAuto(const QString& origem);
// The type text of a listed boat-level expense; "Despesa avulsa" for any other origin or none.
QString origemAvulsaLabel(const std::optional<QString>& origem);
// A typed amount without the currency sign: "1.234,56" → 1234.56; with no comma the point is the decimal
// mark. None when it does not read.
std::optional<double> parseValorAvulsa(const QString& texto);

// What the sheet knows when it composes the description it sends.
struct DescricaoAvulsaEntrada {
    QString origem;
    bool editando = false;
    QString descricao;               // the service text when creating, the beneficiary text when editing
    std::optional<QString> receptor; // vale_usuario
    std::optional<QString> fornecedorNome; // caixa_manutencao
    std::optional<QString> pescadorNome;   // caixa_13 and caixa_ferias
};
QString descricaoAvulsa(const DescricaoAvulsaEntrada& e);

// The first check a creation fails before anything is sent, as the text the sheet shows; empty when it may be
// sent. The amount comes first, then the beneficiary of the origin (only when creating).
QString validarDespesaAvulsa(const DescricaoAvulsaEntrada& e, const QString& valorTexto,
                             const std::optional<QString>& fornecedorId,
                             const std::optional<QString>& pescador);

// The boat's boat-level expenses in the period: no trip, not refused, one of the six origins; newest first.
QList<Despesa> despesasAvulsasDoBarco(const QList<Despesa>& despesas, const QString& barcoId,
                                      const PeriodoFinanceiro& periodo);
// "Pendente" for a pending expense, "Aprovada" for any other status but a refused one.
QString badgeDespesaAvulsa(const DespesaStatus& status);
