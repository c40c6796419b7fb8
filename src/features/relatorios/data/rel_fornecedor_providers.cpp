/*
 * Loads the spending per supplier for a chosen period, boat and situation, and derives the totals
 * and labels shown with it. The filters are first reduced to a GastosFornecedorKey, which
 * identifies the provider's entry and is also the source of the query parameters for both the list
 * and the export. The answer is then parsed into items, and the total functions work on those
 * items without another request. The situation texts "aberto" and "vencido" are compared in
 * several functions here, which have to agree on them; other values mean no restriction.
 */
#include "features/relatorios/data/rel_fornecedor_providers.h"

#include "core/http/http_client_provider.h"
#include "core/json/json_numero.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "shared/utils/formatters.h"
#include "shared/utils/num_parse.h"

#include <QJsonArray>

GastosFornecedorContaAberta GastosFornecedorContaAberta::fromJson(const QJsonObject& json) {
    GastosFornecedorContaAberta c;
    // The default stands in for a missing or null description only; an empty text from the service
    // stays empty. The due date is kept as optional text, unparsed.
    c.descricao =
        relTextoOpcional(json.value(QLatin1String("descricao"))).value_or(QStringLiteral("Conta a pagar"));
    c.vencimento = relTextoOpcional(json.value(QLatin1String("vencimento")));
    c.valor = jsonnum::dinheiro(json.value(QLatin1String("valor")));
    return c;
}

GastosFornecedorItem GastosFornecedorItem::fromJson(const QJsonObject& json) {
    GastosFornecedorItem i;
    i.fornecedorNome = relTextoOpcional(json.value(QLatin1String("fornecedor_nome")))
                           .value_or(QStringLiteral("(Sem fornecedor)"));
    i.categoria = relTextoOpcional(json.value(QLatin1String("categoria")));
    // A missing or null list means no open bills, and elements that are not objects are skipped.
    // Another kind of value refuses the whole answer, since the exception leaves the parsing of
    // every supplier.
    const QJsonValue contas = json.value(QLatin1String("contas_abertas"));
    if (contas.isArray()) {
        for (const QJsonValue& c : contas.toArray())
            if (c.isObject())
                i.contasAbertas.append(GastosFornecedorContaAberta::fromJson(c.toObject()));
    } else if (!contas.isNull() && !contas.isUndefined()) {
        relRespostaInvalida();
    }
    // The counts come from their own fields, not from the size of contasAbertas, so the two can
    // differ when elements were skipped.
    i.qtdContasPagas = intFromApi(json.value(QLatin1String("qtd_contas_pagas")));
    i.qtdContasAbertas = intFromApi(json.value(QLatin1String("qtd_contas_abertas")));
    i.qtdContasVencidas = intFromApi(json.value(QLatin1String("qtd_contas_vencidas")));
    i.valorPago = jsonnum::dinheiro(json.value(QLatin1String("valor_pago")));
    i.valorAberto = jsonnum::dinheiro(json.value(QLatin1String("valor_aberto")));
    i.valorVencido = jsonnum::dinheiro(json.value(QLatin1String("valor_vencido")));
    i.valorTotal = jsonnum::dinheiro(json.value(QLatin1String("valor_total")));
    return i;
}

QList<GastosFornecedorItem> fornecedoresFromJson(const QJsonValue& body) {
    QList<GastosFornecedorItem> out;
    for (const QJsonObject& o : relObjetosDaResposta(body, true))
        out.append(GastosFornecedorItem::fromJson(o));
    return out;
}

// Mixes the five fields that gastosFornecedorKey fills. Keys that compare equal must also hash
// equal, so a field left out of the comparison must not be added here.
std::size_t qHash(const GastosFornecedorKey& k, std::size_t seed) {
    return qHashMulti(seed, k.barcoId, k.dataInicio, k.dataFim, k.somenteAberto, k.vencidos);
}

GastosFornecedorKey gastosFornecedorKey(const QString& tipo, int ano, const QDate& inicio, const QDate& fim,
                                        const std::optional<QString>& escopo, const QString& situacao) {
    GastosFornecedorKey k;
    if (escopo && *escopo != QLatin1String("todos"))
        k.barcoId = escopo;
    k.dataInicio = calcDataInicio(tipo, ano, inicio);
    k.dataFim = calcDataFim(tipo, ano, fim);
    // At most one of the two flags is true, because both test the same text; with another
    // situation both stay false and neither parameter is sent.
    k.somenteAberto = situacao == QLatin1String("aberto");
    k.vencidos = situacao == QLatin1String("vencido");
    return k;
}

QList<std::pair<QString, QString>> gastosFornecedorQuery(const GastosFornecedorKey& key) {
    QList<std::pair<QString, QString>> q;
    if (key.barcoId)
        q.append({QStringLiteral("barco_id"), *key.barcoId});
    q.append({QStringLiteral("data_inicio"), key.dataInicio});
    q.append({QStringLiteral("data_fim"), key.dataFim});
    if (key.somenteAberto)
        q.append({QStringLiteral("somente_aberto"), QStringLiteral("true")});
    if (key.vencidos)
        q.append({QStringLiteral("vencidos"), QStringLiteral("true")});
    return q;
}

// Carries the same filters as gastosFornecedorQuery plus the page format, so a filter added to one
// belongs in the other too, or the exported document would cover different suppliers than the
// list.
QList<std::pair<QString, QString>> fornecedorExportQuery(const GastosFornecedorKey& key) {
    QList<std::pair<QString, QString>> q{{QStringLiteral("data_inicio"), key.dataInicio},
                                         {QStringLiteral("data_fim"), key.dataFim}};
    if (key.barcoId)
        q.append({QStringLiteral("barco_id"), *key.barcoId});
    if (key.somenteAberto)
        q.append({QStringLiteral("somente_aberto"), QStringLiteral("true")});
    if (key.vencidos)
        q.append({QStringLiteral("vencidos"), QStringLiteral("true")});
    q.append({QStringLiteral("formato"), QStringLiteral("a4")});
    return q;
}

namespace {

// Both parameters are taken by value because the coroutine suspends at the request: the client and
// the key must outlive the caller's copies. A refused body throws out of the awaited task.
QCoro::Task<QList<GastosFornecedorItem>> lerFornecedores(std::shared_ptr<HttpClient> client,
                                                         GastosFornecedorKey key) {
    HttpOptions options;
    options.query = gastosFornecedorQuery(key);
    const QString path = QStringLiteral("/relatorios/gastos-por-fornecedor");
    const HttpResponse response = co_await client->get(path, options);
    co_return fornecedoresFromJson(response.data);
}

} // namespace

const FutureProviderFamily<QList<GastosFornecedorItem>, GastosFornecedorKey> gastosFornecedorProvider{
    "gastosFornecedorProvider",
    [](Ref ref, GastosFornecedorKey key) {
        // The client is obtained before the coroutine starts, so the Ref is not held across the
        // suspension.
        return lerFornecedores(ref.watch(httpClientProvider), std::move(key));
    },
    KeepAlive::Yes, relatoriosLifetime()};

// Picks the amount that matches the situation filter, so a supplier's line and the grand total in
// fornecedorTotais use the same figure.
Dinheiro fornecedorValorLinha(const GastosFornecedorItem& item, const QString& situacao) {
    if (situacao == QLatin1String("vencido"))
        return item.valorVencido;
    if (situacao == QLatin1String("aberto"))
        return item.valorAberto;
    return item.valorTotal;
}

// Only `total` follows the situation; the other sums ignore it. With two suppliers of total 150
// and 80 and open 50 and 30, "aberto" gives a total of 80, equal to `aberto`, while no filter
// gives 230.
FornecedorTotais fornecedorTotais(const QList<GastosFornecedorItem>& itens, const QString& situacao) {
    FornecedorTotais t;
    for (const GastosFornecedorItem& i : itens) {
        t.total += fornecedorValorLinha(i, situacao);
        t.pago += i.valorPago;
        t.aberto += i.valorAberto;
        t.vencido += i.valorVencido;
        t.contasVencidas += i.qtdContasVencidas;
    }
    return t;
}

// The branches mirror fornecedorValorLinha, so the caption names the amount that was summed.
QString fornecedorLegenda(const QString& situacao) {
    if (situacao == QLatin1String("vencido"))
        return QStringLiteral("Total vencido");
    if (situacao == QLatin1String("aberto"))
        return QStringLiteral("Total em aberto");
    return QStringLiteral("Total gasto");
}

QString fornecedorContagem(qint64 n) {
    return relContagem(n, QStringLiteral("fornecedor"), QStringLiteral("fornecedores"));
}

// Noun and adjective agree in number, so both switch on the same test: "1 conta vencida", but "0
// contas vencidas" and "3 contas vencidas", each followed by the amount.
QString fornecedorLinhaVencidas(qint64 contas, Dinheiro valor) {
    const bool um = contas == 1;
    return QString::number(contas) + (um ? QStringLiteral(" conta") : QStringLiteral(" contas")) +
           (um ? QStringLiteral(" vencida") : QStringLiteral(" vencidas")) + QStringLiteral(" · ") +
           relDinheiro(valor);
}
