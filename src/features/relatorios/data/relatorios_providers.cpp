/*
 * Holds what the reports share: the lifetime of their kept answers, the date limits, the filter
 * state and the export parameters, along with the reading and totalling of the trip result
 * summaries. Filters are stored per report and changed through relAlterarFiltros, while
 * calcDataInicio and calcDataFim turn a chosen year or range of months into date texts. For the
 * summaries, a RelatorioDreKey becomes a query, fetchResumos awaits the answer and resumosFromJson
 * checks its shape before the rows are summed or sorted.
 */
#include "features/relatorios/data/relatorios_providers.h"

#include "core/http/app_exception.h"
#include "core/http/http_client_provider.h"
#include "core/json/json_numero.h"
#include "core/state/domain_events.h"
#include "shared/utils/num_parse.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

// Ties the kept answers to the user and to these change events. A new kind of write that alters
// report figures needs its event in this chain, or the reports go on showing the earlier answer.
Lifetime relatoriosLifetime() {
    return Lifetime::perUser()
        .on(LifetimeEvent::Refresh)
        .on(financeiroBarcoAlterado)
        .on(caixaReservaAlterada)
        .on(contasTodosAlteradas)
        .on(contasPagarAlteradas)
        .on(despesasViagemAlteradas)
        .on(acertosAlterados)
        .on(viagemAlterada)
        .on(vendasAlteradas);
}

// dateStr(2024, 3, 5) gives "2024-03-05". The parts are not checked against the calendar, so
// callers must pass a real date.
QString dateStr(int ano, int mes, int dia) {
    return QStringLiteral("%1-%2-%3")
        .arg(ano)
        .arg(mes, 2, 10, QLatin1Char('0'))
        .arg(dia, 2, 10, QLatin1Char('0'));
}

QString calcDataInicio(const QString& tipo, int ano, const QDate& inicio) {
    if (tipo == QLatin1String("ano"))
        return dateStr(ano, 1, 1);
    // The chosen day is ignored: 2024-05-17 gives "2024-05-01".
    return dateStr(inicio.year(), inicio.month(), 1);
}

QString calcDataFim(const QString& tipo, int ano, const QDate& fim) {
    if (tipo == QLatin1String("ano"))
        return dateStr(ano, 12, 31);
    // Steps to the first of the next month and one day back, which handles leap years and the turn
    // of the year: February 2024 goes to 2024-03-01 and then 2024-02-29.
    const QDate ultimo = QDate(fim.year(), fim.month(), 1).addMonths(1).addDays(-1);
    return dateStr(ultimo.year(), ultimo.month(), ultimo.day());
}

QList<int> anosRecentes(int anoAtual, int anteriores) {
    QList<int> anos;
    // The current year is included, so 2024 with anteriores 2 gives 2024, 2023, 2022; a negative
    // anteriores gives an empty list.
    for (int i = 0; i <= anteriores; ++i)
        anos.append(anoAtual - i);
    return anos;
}

QList<int> anosDoMesAno(const QList<int>& escolhas, int anoDaData) {
    QList<int> anos = escolhas;
    if (!anos.contains(anoDaData))
        anos.append(anoDaData);
    std::sort(anos.begin(), anos.end(), std::greater<int>());
    // std::unique removes only neighbouring duplicates, so it relies on the sort above.
    anos.erase(std::unique(anos.begin(), anos.end()), anos.end());
    return anos;
}

// ---------------------------------------------------------------- filters

const StateProviderFamily<RelFiltros, RelRelatorio> relFiltrosProvider{
    "relFiltrosProvider",
    [](Ref ref, RelRelatorio) {
        // The report argument is unused, so each report starts from the same values. On 15 March
        // 2024 the month range is 2024-01-01 to 2024-03-01 and the day range 2024-02-14 to
        // 2024-03-15. fim holds the first day of its month, which suits calcDataFim because it
        // looks only at year and month.
        const QDate hoje = ref.read(relatoriosHojeProvider);
        RelFiltros f;
        f.ano = hoje.year();
        f.inicio = QDate(hoje.year(), 1, 1);
        f.fim = QDate(hoje.year(), hoje.month(), 1);
        f.dataInicio = hoje.addDays(-30);
        f.dataFim = hoje;
        return f;
    },
    KeepAlive::Yes, Lifetime::wholeRun()};

void relAlterarFiltros(ProviderContainer& container, RelRelatorio relatorio,
                       const std::function<void(RelFiltros&)>& mudanca) {
    // The change works on a copy that is stored once at the end: several fields change in one
    // update, and if mudanca throws the stored filters stay as they were.
    RelFiltros f = container.read(relFiltrosProvider(relatorio));
    mudanca(f);
    container.set(relFiltrosProvider(relatorio), std::move(f));
}

QList<std::pair<QString, QString>> relExportQuery(const std::optional<QString>& escopo,
                                                  const QString& dataInicio, const QString& dataFim,
                                                  const QList<std::pair<QString, QString>>& proprias) {
    QList<std::pair<QString, QString>> q;
    if (escopo && *escopo != QLatin1String("todos"))
        q.append({QStringLiteral("barco_id"), *escopo});
    q.append({QStringLiteral("data_inicio"), dataInicio});
    q.append({QStringLiteral("data_fim"), dataFim});
    // The report's own parameters are added as given; the caller must already have left out those
    // that do not filter.
    q.append(proprias);
    q.append({QStringLiteral("formato"), QStringLiteral("a4")});
    return q;
}

bool relEscopoValido(const std::optional<QString>& escopo, const AsyncValue<QList<Barco>>& barcos) {
    if (!escopo)
        return false;
    if (*escopo == QLatin1String("todos"))
        return true;
    if (!barcos.hasValue())
        return false;
    for (const Barco& b : barcos.value())
        if (b.id == *escopo)
            return true;
    return false;
}

QString relTipoEfetivo(const QString& tipo) {
    // Whatever is not exactly "personalizado", an empty text included, counts as "ano".
    return tipo == QLatin1String("personalizado") ? tipo : QStringLiteral("ano");
}

// ---------------------------------------------------------------- summaries

namespace {

QString textOf(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        // The bound lies just below 2^53, up to which a double holds whole numbers exactly, and
        // keeps the cast to qint64 in range: 42.0 reads "42". Other numbers get 17 significant
        // digits, enough to recover the same double.
        const double d = v.toDouble();
        // Whole numbers (ids, trip numbers) read without a decimal part.
        if (d == std::trunc(d) && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

} // namespace

RelatorioDreViagemResumo RelatorioDreViagemResumo::fromJson(const QJsonObject& json) {
    RelatorioDreViagemResumo r;
    r.viagemId = textOf(json.value(QLatin1String("viagem_id")));
    r.barcoId = textOf(json.value(QLatin1String("barco_id")));
    r.numero = int(intFromApi(json.value(QLatin1String("numero"))));
    const QJsonValue data = json.value(QLatin1String("data_referencia"));
    // The check keeps a missing date unset, since textOf would turn it into an empty text that
    // counts as present.
    if (!data.isNull() && !data.isUndefined())
        r.dataReferencia = textOf(data);
    r.totalReceitas = jsonnum::dinheiro(json.value(QLatin1String("total_receitas")));
    r.totalDespesasVariaveis = jsonnum::dinheiro(json.value(QLatin1String("total_despesas_variaveis")));
    r.totalDespesasFixas = jsonnum::dinheiro(json.value(QLatin1String("total_despesas_fixas")));
    // The total and the result are taken as sent, not computed from the parts above.
    r.totalDespesas = jsonnum::dinheiro(json.value(QLatin1String("total_despesas")));
    r.resultado = jsonnum::dinheiro(json.value(QLatin1String("resultado")));
    return r;
}

// No body means no trips, whereas a body of another shape throws; single elements that are not
// objects are skipped without an error.
QList<RelatorioDreViagemResumo> resumosFromJson(const QJsonValue& body) {
    if (body.isNull() || body.isUndefined())
        return {};
    if (!body.isArray())
        throw AppException(QStringLiteral("Resposta inválida do serviço."));
    QList<RelatorioDreViagemResumo> out;
    const QJsonArray lista = body.toArray();
    out.reserve(lista.size());
    for (const QJsonValue& e : lista)
        if (e.isObject())
            out.append(RelatorioDreViagemResumo::fromJson(e.toObject()));
    return out;
}

std::size_t qHash(const RelatorioDreKey& k, std::size_t seed) {
    return qHashMulti(seed, k.barcoId, k.dataFim, k.dataInicio);
}

QList<std::pair<QString, QString>> relatorioDreQuery(const RelatorioDreKey& key) {
    QList<std::pair<QString, QString>> q;
    if (key.barcoId && *key.barcoId != QLatin1String("todos"))
        q.append({QStringLiteral("barco_id"), *key.barcoId});
    if (key.dataInicio)
        q.append({QStringLiteral("data_inicio"), *key.dataInicio});
    if (key.dataFim)
        q.append({QStringLiteral("data_fim"), *key.dataFim});
    return q;
}

namespace {

QCoro::Task<QList<RelatorioDreViagemResumo>> fetchResumos(std::shared_ptr<HttpClient> client,
                                                          RelatorioDreKey key) {
    HttpOptions options;
    options.query = relatorioDreQuery(key);
    const QString path = QStringLiteral("/relatorios/dre-viagens");
    const HttpResponse response = co_await client->get(path, options);
    // An exception from the parsing is carried by the task and surfaces where it is awaited.
    co_return resumosFromJson(response.data);
}

} // namespace

const FutureProviderFamily<QList<RelatorioDreViagemResumo>, RelatorioDreKey> relatorioDreViagensProvider{
    "relatorioDreViagensProvider",
    [](Ref ref, RelatorioDreKey key) { return fetchResumos(ref.watch(httpClientProvider), std::move(key)); },
    KeepAlive::Yes, relatoriosLifetime()};

// Sums each column on its own, so "despesas" is the sum of the sent totals and not of the two
// expense columns. An empty list still yields all five keys with the initial amount. QMap iterates
// by key, not in the order written here.
QMap<QString, Dinheiro> agregarDreResumos(const QList<RelatorioDreViagemResumo>& resumos) {
    Dinheiro receitas, var, fix, despesas, resultado;
    for (const RelatorioDreViagemResumo& r : resumos) {
        receitas += r.totalReceitas;
        var += r.totalDespesasVariaveis;
        fix += r.totalDespesasFixas;
        despesas += r.totalDespesas;
        resultado += r.resultado;
    }
    return {{QStringLiteral("receitas"), receitas},
            {QStringLiteral("despesas_var"), var},
            {QStringLiteral("despesas_fix"), fix},
            {QStringLiteral("despesas"), despesas},
            {QStringLiteral("resultado"), resultado}};
}

QList<RelatorioDreViagemResumo> ordenarPorDataDesc(QList<RelatorioDreViagemResumo> resumos) {
    std::stable_sort(resumos.begin(), resumos.end(),
                     [](const RelatorioDreViagemResumo& a, const RelatorioDreViagemResumo& b) {
                         // Compares the dates as text, which matches date order for the
                         // year-month-day form: "2024-03-05" comes before "2024-02-28". A missing
                         // date counts as empty and sorts last.
                         return a.dataReferencia.value_or(QString()) > b.dataReferencia.value_or(QString());
                     });
    return resumos;
}
