#pragma once

#include "core/clock/clock_providers.h"
#include "core/http/http_client.h"
#include "core/numeros/dinheiro.h"
#include "core/state/async_value.h"
#include "core/state/provider.h"
#include "features/barcos/data/barco.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// The reports' state: the filters each report keeps for the whole run, the summaries of the trips' income
// statements that five reports compute on, and the period rule every period report shares.

// Today's date as the reports see it, following the date as it changes; the filters' defaults come from it
// when first read.
inline const Provider<QDate> relatoriosHojeProvider{"relatoriosHojeProvider",
                                                    [](Ref ref) { return ref.watch(todayProvider); },
                                                    KeepAlive::Yes, Lifetime::wholeRun()};

// What the reports' data holders follow besides the user: "Atualizar dados" and every write that moves money
// or changes trips (a receipt, a payment, a settlement, a trip or its sales), so figures never go stale
// within a sign-in.
Lifetime relatoriosLifetime();

// ---------------------------------------------------------------- period rule

// yyyy-MM-dd of the three numbers (the year as its plain number).
QString dateStr(int ano, int mes, int dia);
// "ano": 1 January of the year; otherwise the first day of the start month.
QString calcDataInicio(const QString& tipo, int ano, const QDate& inicio);
// "ano": 31 December of the year; otherwise the last day of the end month. A start after the end is
// left reversed: the service is told exactly what was chosen.
QString calcDataFim(const QString& tipo, int ano, const QDate& fim);
// The current year and the `anteriores` years before it, newest first.
QList<int> anosRecentes(int anoAtual, int anteriores = 5);
// The year choices of a month/year row: the report's choices with the date's own year, without repeats,
// newest first.
QList<int> anosDoMesAno(const QList<int>& escolhas, int anoDaData);

// ---------------------------------------------------------------- filters

// The reports whose filters are kept.
enum class RelRelatorio {
    Periodo,
    Viagem,
    Barco,
    Caixas,
    Pescador,
    Cliente,
    Fornecedor,
    ValesRetiradas,
    Producao,
    Fiscal,
    Anual
};
inline std::size_t qHash(RelRelatorio r, std::size_t seed = 0) {
    return ::qHash(int(r), seed);
}

// The filters of one report; each report reads the fields it offers. A report reopens with its last choices.
struct RelFiltros {
    QString tipo =
        QStringLiteral("ano");     // "ano" or "personalizado"; Caixas also "data", Produção also "viagem"
    int ano = 0;                   // used with "ano"
    QDate inicio;                  // first day of the start month
    QDate fim;                     // first day of the end month
    QDate dataInicio;              // Caixas "data": the first day
    QDate dataFim;                 // Caixas "data": the last day
    std::optional<QString> escopo; // a boat id, "todos", or none; Por Viagem: its boat
    QString situacao = QStringLiteral("todos"); // Por Cliente, Por Fornecedor
    QString origem = QStringLiteral("todos");   // Vales e Retiradas: the kind of movement
    std::optional<QString> acerto;              // Vales e Retiradas: a settlement id, "todos" or none
    std::optional<QString> viagemId;            // Produção "viagem" and Por Viagem
    QStringList barcos;                         // Por Barco: the boats compared
    bool operator==(const RelFiltros&) const = default;
};

// Every report's filters, one member per report. They live for the whole run, so a report reopens with its
// last choices, also after signing out and in again; the dates start from today (the current year, January
// to this month, and for days the last 30).
extern const StateProviderFamily<RelFiltros, RelRelatorio> relFiltrosProvider;

// The type a report with a year and a range of months works with: "personalizado" when stored, else "ano".
QString relTipoEfetivo(const QString& tipo);

// Whether a held scope can be used: "todos", or a boat of the boats holder's current list (none while the
// boats are not known). A report with an unusable scope asks for the filters and sends nothing.
bool relEscopoValido(const std::optional<QString>& escopo, const AsyncValue<QList<Barco>>& barcos);

// The query of a period report's export: barco_id (not for "todos" or none), the two dates, the report's
// own keys, then "formato" "a4".
QList<std::pair<QString, QString>> relExportQuery(const std::optional<QString>& escopo,
                                                  const QString& dataInicio, const QString& dataFim,
                                                  const QList<std::pair<QString, QString>>& proprias = {});

// Changes some fields of a report's filters.
void relAlterarFiltros(ProviderContainer& container, RelRelatorio relatorio,
                       const std::function<void(RelFiltros&)>& mudanca);

// ---------------------------------------------------------------- trip income-statement summaries

// The income statement of one trip as the reports receive it. Never fails on a malformed value: numbers
// read as 0, texts as empty (or none for the date).
struct RelatorioDreViagemResumo {
    QString viagemId;
    QString barcoId;
    int numero = 0;
    std::optional<QString> dataReferencia;
    Dinheiro totalReceitas;
    Dinheiro totalDespesasVariaveis;
    Dinheiro totalDespesasFixas;
    Dinheiro totalDespesas;
    Dinheiro resultado;

    static RelatorioDreViagemResumo fromJson(const QJsonObject& json);
    bool operator==(const RelatorioDreViagemResumo&) const = default;
};

// The service's answer as summaries: a null body is an empty list, anything but a list is an error,
// elements that are not objects are skipped, the service's order is kept.
QList<RelatorioDreViagemResumo> resumosFromJson(const QJsonValue& body);

// Which summaries: a boat, "todos" or none (both: every boat); the dates bound the trips' reference date.
struct RelatorioDreKey {
    std::optional<QString> barcoId;
    std::optional<QString> dataFim;
    std::optional<QString> dataInicio;
    bool operator==(const RelatorioDreKey&) const = default;
};
std::size_t qHash(const RelatorioDreKey& k, std::size_t seed = 0);

// The query of one key, in the order the service is sent it: barco_id (not for "todos"), data_inicio,
// data_fim; absent values are not sent.
QList<std::pair<QString, QString>> relatorioDreQuery(const RelatorioDreKey& key);

// Each filter combination is read once and kept until sign-out: returning to a combination shows its list
// at once, and the next user reads everything afresh.
extern const FutureProviderFamily<QList<RelatorioDreViagemResumo>, RelatorioDreKey>
    relatorioDreViagensProvider;

// Period totals under "receitas", "despesas_var", "despesas_fix", "despesas" and "resultado": each the sum
// of the service's own per-trip figure, never recomputed from the others.
QMap<QString, Dinheiro> agregarDreResumos(const QList<RelatorioDreViagemResumo>& resumos);

// The summaries newest first by reference date compared as text; an undated one counts as "" (last).
QList<RelatorioDreViagemResumo> ordenarPorDataDesc(QList<RelatorioDreViagemResumo> resumos);
