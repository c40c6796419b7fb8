#include "features/relatorios/data/rel_caixas_providers.h"

#include "core/http/http_client_provider.h"
#include "core/json/json_numero.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "shared/utils/formatters.h"

#include <cmath>

namespace {

const char* const kMesesCurtos[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                    "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

QString mesCurto(const QDate& d) {
    return QString::fromLatin1(kMesesCurtos[d.month() - 1]) + QLatin1Char('/') +
           QString::number(d.year()).mid(2);
}

QDate primeiroDoMes(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

} // namespace

CaixasFiltros caixasFiltros(const RelFiltros& f) {
    return {f.tipo, f.ano, f.inicio, f.fim, f.dataInicio, f.dataFim, f.escopo};
}

std::size_t qHash(const CaixasFiltros& f, std::size_t seed) {
    return qHashMulti(seed, f.tipo, f.ano, f.inicio, f.fim, f.dataInicio, f.dataFim, f.escopo);
}

QString relIsoDate(const QDate& d) {
    return dateStr(d.year(), d.month(), d.day());
}

std::pair<QDate, QDate> caixasPeriodo(const QString& tipo, int ano, const QDate& inicio, const QDate& fim,
                                      const QDate& dataInicio, const QDate& dataFim) {
    if (tipo == QLatin1String("ano"))
        return {QDate(ano, 1, 1), QDate(ano, 12, 31)};
    if (tipo == QLatin1String("data")) {
        // Only the calendar dates count; the later one never comes first.
        if (dataFim < dataInicio)
            return {dataFim, dataInicio};
        return {dataInicio, dataFim};
    }
    QDate de = primeiroDoMes(inicio);
    QDate ate = primeiroDoMes(fim);
    if (ate < de)
        std::swap(de, ate);
    return {de, ate.addMonths(1).addDays(-1)};
}

std::pair<QDate, QDate> caixasPeriodo(const CaixasFiltros& f) {
    return caixasPeriodo(f.tipo, f.ano, f.inicio, f.fim, f.dataInicio, f.dataFim);
}

QString caixasPeriodoTexto(const CaixasFiltros& f) {
    if (f.tipo == QLatin1String("ano"))
        return QStringLiteral("Ano ") + QString::number(f.ano);
    const auto [de, ate] = caixasPeriodo(f);
    if (f.tipo == QLatin1String("data"))
        return fmtDate(de) + QStringLiteral(" a ") + fmtDate(ate);
    return mesCurto(de) + QStringLiteral(" a ") + mesCurto(ate);
}

QList<std::pair<QString, QString>> caixasQuery(const CaixasFiltros& f,
                                               const QList<std::pair<QString, QString>>& extra) {
    const auto [de, ate] = caixasPeriodo(f);
    QList<std::pair<QString, QString>> q{{QStringLiteral("escopo"), f.escopo.value_or(QString())},
                                         {QStringLiteral("data_inicio"), relIsoDate(de)},
                                         {QStringLiteral("data_fim"), relIsoDate(ate)}};
    q.append(extra);
    return q;
}

Dinheiro saldoAtualCaixa(const QJsonObject& linha) {
    const QJsonValue atual = linha.value(QLatin1String("saldo_atual"));
    if (atual.isUndefined() || atual.isNull())
        return jsonnum::dinheiro(linha.value(QLatin1String("saldo")));
    return jsonnum::dinheiro(atual);
}

CaixasTotais somarCaixas(const QList<QJsonObject>& linhas) {
    CaixasTotais t;
    for (const QJsonObject& l : linhas) {
        t.saldoAtual += saldoAtualCaixa(l);
        t.entradas += jsonnum::dinheiro(l.value(QLatin1String("entradas")));
        t.saidas += jsonnum::dinheiro(l.value(QLatin1String("saidas")));
        t.variacao += jsonnum::dinheiro(l.value(QLatin1String("saldo_periodo")));
    }
    return t;
}

QString caixasVariacaoTexto(Dinheiro variacao) {
    return (variacao >= Dinheiro() ? QStringLiteral("+ ") : QStringLiteral("- ")) +
           relDinheiro(variacao.absoluto());
}

namespace {

QCoro::Task<QList<QJsonObject>> lerCaixas(std::shared_ptr<HttpClient> client, QString path,
                                          QList<std::pair<QString, QString>> query) {
    HttpOptions options;
    options.query = std::move(query);
    const HttpResponse response = co_await client->get(path, options);
    co_return relObjetosDaResposta(response.data, false);
}

} // namespace

CaixaMovimentoRel caixaMovimentoDe(const QJsonObject& linha) {
    CaixaMovimentoRel m;
    const QJsonValue data = linha.value(QLatin1String("data"));
    if (!data.isNull() && !data.isUndefined())
        m.data = data.toVariant().toString();
    m.dataOrdem = data.toString();
    m.descricao = linha.value(QLatin1String("descricao")).toString();
    m.credito = linha.value(QLatin1String("tipo")).toString() == QLatin1String("entrada");
    m.valor = jsonnum::dinheiro(linha.value(QLatin1String("valor")));
    m.saldo = jsonnum::dinheiro(linha.value(QLatin1String("saldo")));
    return m;
}

namespace {

QCoro::Task<CaixasResumo> lerResumo(std::shared_ptr<HttpClient> client, CaixasFiltros f) {
    if (!f.escopo)
        co_return CaixasResumo{};
    QCoro::Task<QList<QJsonObject>> pedido =
        lerCaixas(std::move(client), QStringLiteral("/relatorios/caixas"),
                  caixasQuery(f, {{QStringLiteral("origem"), QStringLiteral("principal")}}));
    const QList<QJsonObject> linhas = co_await std::move(pedido);
    co_return CaixasResumo{linhas.size(), somarCaixas(linhas)};
}

QCoro::Task<QList<CaixaMovimentoRel>> lerMovimentos(std::shared_ptr<HttpClient> client, CaixasFiltros f) {
    QList<CaixaMovimentoRel> out;
    if (!f.escopo)
        co_return out;
    QCoro::Task<QList<QJsonObject>> pedido =
        lerCaixas(std::move(client), QStringLiteral("/relatorios/caixas/movimentos"), caixasQuery(f));
    const QList<QJsonObject> linhas = co_await std::move(pedido);
    for (const QJsonObject& l : linhas)
        out.append(caixaMovimentoDe(l));
    co_return out;
}

} // namespace

const FutureProviderFamily<CaixasResumo, CaixasFiltros> relatorioCaixasProvider{
    "relatorioCaixasProvider",
    [](Ref ref, CaixasFiltros f) { return lerResumo(ref.watch(httpClientProvider), f); }, KeepAlive::No,
    relatoriosLifetime()};

const FutureProviderFamily<QList<CaixaMovimentoRel>, CaixasFiltros> relatorioCaixasMovimentosProvider{
    "relatorioCaixasMovimentosProvider",
    [](Ref ref, CaixasFiltros f) { return lerMovimentos(ref.watch(httpClientProvider), f); }, KeepAlive::No,
    relatoriosLifetime()};

QString relCaixasData(const QString& texto) {
    const QDate d = QDate::fromString(texto.left(10), Qt::ISODate);
    const bool soData = texto.size() == 10 || (texto.size() > 10 && (texto[10] == u'T' || texto[10] == u' '));
    if (!d.isValid() || !soData)
        return texto;
    return fmtDate(d);
}

QString relCaixasDescricao(const CaixaMovimentoRel& movimento) {
    const QString d = movimento.descricao.trimmed();
    return d.isEmpty() ? QStringLiteral("Movimento do caixa") : d;
}
