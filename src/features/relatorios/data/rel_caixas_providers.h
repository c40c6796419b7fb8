#pragma once

#include "core/numeros/dinheiro.h"
#include "core/state/provider.h"
#include "features/relatorios/data/relatorios_providers.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The "Caixas" report: the main cash box of one boat or of all boats, its balance now and its movements in a
// period of a year, a range of months or two dates.

// Every filter value as held, whatever the type uses: any change reads the report again.
struct CaixasFiltros {
    QString tipo;
    int ano = 0;
    QDate inicio;
    QDate fim;
    QDate dataInicio;
    QDate dataFim;
    std::optional<QString> escopo;
    bool operator==(const CaixasFiltros&) const = default;
};
std::size_t qHash(const CaixasFiltros& f, std::size_t seed = 0);
CaixasFiltros caixasFiltros(const RelFiltros& f);

// year-MM-dd, the date form of every query of this report.
QString relIsoDate(const QDate& d);

// The period of the filters, always in order: "ano" its whole year; "data" the two dates, the earlier first;
// any other type from the first day of the earlier month to the last day of the later one.
std::pair<QDate, QDate> caixasPeriodo(const QString& tipo, int ano, const QDate& inicio, const QDate& fim,
                                      const QDate& dataInicio, const QDate& dataFim);
std::pair<QDate, QDate> caixasPeriodo(const CaixasFiltros& f);

// The period as the top bar words it: "Ano 2024", "05/02/2024 a 06/03/2024", "Mar/24 a Jun/24".
QString caixasPeriodoTexto(const CaixasFiltros& f);

// The query of the summary, the statement or the export: "escopo" as held, the two dates, then `extra`.
QList<std::pair<QString, QString>> caixasQuery(const CaixasFiltros& f,
                                               const QList<std::pair<QString, QString>>& extra = {});

// A summary row's current balance: "saldo_atual", or "saldo" when that key is absent or null.
Dinheiro saldoAtualCaixa(const QJsonObject& linha);

// The four sums of the summary rows (a consolidated scope answers one row per boat).
struct CaixasTotais {
    Dinheiro saldoAtual;
    Dinheiro entradas;
    Dinheiro saidas;
    Dinheiro variacao;
};
CaixasTotais somarCaixas(const QList<QJsonObject>& linhas);

// "+ R$ 0,00" for zero or above, "- R$ 1,00" below.
QString caixasVariacaoTexto(Dinheiro variacao);

// The summary as the report shows it: how many rows the service answered and their sums.
struct CaixasResumo {
    qsizetype linhas = 0;
    CaixasTotais totais;
};

// A statement row, read once from the service's answer.
struct CaixaMovimentoRel {
    QString data;         // the date's text as sent; empty when absent or null
    QString dataOrdem;    // the date when it was sent as text (the table sorts by it), else empty
    QString descricao;    // as sent
    bool credito = false; // "tipo" is "entrada"
    Dinheiro valor;       // "valor" as the service writes numbers (a number, or its text)
    Dinheiro saldo;       // the running balance after the row, read the same way
};
CaixaMovimentoRel caixaMovimentoDe(const QJsonObject& linha);

// The summary and the statement of the filters; nothing is asked without a scope. An answer that is not a
// list is an error. Both are dropped when the report is left, and read again on return.
extern const FutureProviderFamily<CaixasResumo, CaixasFiltros> relatorioCaixasProvider;
extern const FutureProviderFamily<QList<CaixaMovimentoRel>, CaixasFiltros> relatorioCaixasMovimentosProvider;

// A statement row's date as dd/MM/yyyy; a text that is not a date comes back as it came, none is empty.
QString relCaixasData(const QString& data);
// The description, or "Movimento do caixa" when it is blank.
QString relCaixasDescricao(const CaixaMovimentoRel& movimento);
