/*
 * Reads the advances and withdrawals, and the settlements that can filter them, then totals,
 * groups and words them for display. Each provider hands its key to a coroutine that builds the
 * query, awaits the GET and converts the objects of the answer one by one. The totals and
 * groupings work on the list already read and ask the server for nothing more. The report's query
 * and the export's are built separately but share the rule in filtra, so a new filter has to be
 * added to both.
 */
#include "features/relatorios/data/rel_vales_providers.h"

#include "core/http/http_client_provider.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "shared/utils/formatters.h"
#include "shared/utils/num_parse.h"

#include <QHash>
#include <algorithm>
#include <cmath>

const QList<RelValesOrigem>& relValesOrigens() {
    static const QList<RelValesOrigem> origens{
        {QStringLiteral("todos"), QStringLiteral("Todos"), QStringLiteral("Total de vales e retiradas")},
        {QStringLiteral("vale_tripulacao"), QStringLiteral("Vale tripulação"),
         QStringLiteral("Total de vales da tripulação")},
        {QStringLiteral("vale_usuario"), QStringLiteral("Vale receptor"),
         QStringLiteral("Total de vales de receptores")},
        {QStringLiteral("retirada_dono"), QStringLiteral("Retirada do dono"),
         QStringLiteral("Total de retiradas do dono")}};
    return origens;
}

QString relValesManchete(const QString& origem) {
    for (const RelValesOrigem& o : relValesOrigens())
        if (o.valor == origem)
            return o.manchete;
    return relValesOrigens().first().manchete;
}

RelValesAcertoFiltro RelValesAcertoFiltro::fromJson(const QJsonObject& json) {
    // Collapses a text that relTextoOpcional reports as absent into an empty one, so the four
    // fields can be used without a check.
    auto texto = [&](const char* k) {
        return relTextoOpcional(json.value(QLatin1String(k))).value_or(QString());
    };
    return {texto("id"), texto("barco_id"), texto("barco"), texto("periodo_label")};
}

ValeRetiradaItem ValeRetiradaItem::fromJson(const QJsonObject& json) {
    auto texto = [&](const char* k) {
        return relTextoOpcional(json.value(QLatin1String(k))).value_or(QString());
    };
    // acertoPeriodo and data stay optional, which keeps an absent value apart from an empty one;
    // the other texts fall back to empty.
    ValeRetiradaItem i;
    i.acertoPeriodo = relTextoOpcional(json.value(QLatin1String("acerto_periodo")));
    i.origemLabel = texto("origem_label");
    i.descricao = texto("descricao");
    i.pessoa = texto("pessoa");
    i.data = relTextoOpcional(json.value(QLatin1String("data")));
    i.status = texto("status");
    i.valor = Dinheiro(numFromApi(json.value(QLatin1String("valor"))));
    return i;
}

std::size_t qHash(const RelValesAcertosKey& k, std::size_t seed) {
    return qHashMulti(seed, k.barcoId);
}

std::size_t qHash(const ValesRetiradasKey& k, std::size_t seed) {
    return qHashMulti(seed, k.acertoId, k.barcoId, k.dataFim, k.dataInicio, k.origem);
}

namespace {

// The test for a value comes first and guards the dereference. An empty text that is present still
// counts as a filter and is sent.
bool filtra(const std::optional<QString>& v) {
    return v && *v != QLatin1String("todos");
}

// Both parameters are copies held in the coroutine frame, since the code after co_await may run
// when the caller's own objects are gone.
QCoro::Task<QList<RelValesAcertoFiltro>> lerAcertos(std::shared_ptr<HttpClient> client,
                                                    RelValesAcertosKey key) {
    HttpOptions options;
    if (filtra(key.barcoId))
        options.query.append({QStringLiteral("barco_id"), *key.barcoId});
    const QString path = QStringLiteral("/relatorios/vales-retiradas/acertos");
    const HttpResponse response = co_await client->get(path, options);
    QList<RelValesAcertoFiltro> out;
    for (const QJsonObject& o : relObjetosDaResposta(response.data, true))
        out.append(RelValesAcertoFiltro::fromJson(o));
    co_return out;
}

QCoro::Task<QList<ValeRetiradaItem>> lerMovimentos(std::shared_ptr<HttpClient> client,
                                                   ValesRetiradasKey key) {
    HttpOptions options;
    options.query = valesRetiradasQuery(key);
    const QString path = QStringLiteral("/relatorios/vales-retiradas");
    const HttpResponse response = co_await client->get(path, options);
    QList<ValeRetiradaItem> out;
    for (const QJsonObject& o : relObjetosDaResposta(response.data, true))
        out.append(ValeRetiradaItem::fromJson(o));
    co_return out;
}

} // namespace

QList<std::pair<QString, QString>> valesRetiradasQuery(const ValesRetiradasKey& key) {
    QList<std::pair<QString, QString>> q;
    if (filtra(key.barcoId))
        q.append({QStringLiteral("barco_id"), *key.barcoId});
    if (key.dataInicio)
        q.append({QStringLiteral("data_inicio"), *key.dataInicio});
    if (key.dataFim)
        q.append({QStringLiteral("data_fim"), *key.dataFim});
    if (key.origem != QLatin1String("todos"))
        q.append({QStringLiteral("origem"), key.origem});
    if (filtra(key.acertoId))
        q.append({QStringLiteral("acerto_id"), *key.acertoId});
    return q;
}

const FutureProviderFamily<QList<RelValesAcertoFiltro>, RelValesAcertosKey> relValesAcertosProvider{
    "relValesAcertosProvider",
    [](Ref ref, RelValesAcertosKey key) { return lerAcertos(ref.watch(httpClientProvider), std::move(key)); },
    KeepAlive::Yes, relatoriosLifetime()};

const FutureProviderFamily<QList<ValeRetiradaItem>, ValesRetiradasKey> valesRetiradasProvider{
    "valesRetiradasProvider",
    [](Ref ref, ValesRetiradasKey key) {
        return lerMovimentos(ref.watch(httpClientProvider), std::move(key));
    },
    KeepAlive::Yes, relatoriosLifetime()};

std::pair<QString, QString> valesDatasFiltro(const QString& tipo, int ano, const QDate& inicio,
                                             const QDate& fim) {
    return {calcDataInicio(tipo, ano, inicio), calcDataFim(tipo, ano, fim)};
}

Dinheiro valesTotal(const QList<ValeRetiradaItem>& itens) {
    Dinheiro t;
    for (const ValeRetiradaItem& i : itens)
        t += i.valor;
    return t;
}

// Periods "A", none, "A" give "A"; "A", "B" stop at the second one with no value. A list in which
// no movement names a period also gives no value, so the caller can't tell that case from a
// conflict.
std::optional<QString> valesPeriodoUnicoAcerto(const QList<ValeRetiradaItem>& itens) {
    std::optional<QString> unico;
    for (const ValeRetiradaItem& i : itens) {
        if (!i.acertoPeriodo || i.acertoPeriodo->isEmpty())
            continue;
        if (unico && *unico != *i.acertoPeriodo)
            return std::nullopt;
        unico = i.acertoPeriodo;
    }
    return unico;
}

// indice maps a label to its position in out, which gives one pass over the movements. Amounts of
// 10 for X, 30 for Y and 25 for X build X 35 and Y 30, in that order.
QList<std::pair<QString, Dinheiro>> valesPorTipo(const QList<ValeRetiradaItem>& itens) {
    QList<std::pair<QString, Dinheiro>> out;
    QHash<QString, qsizetype> indice;
    for (const ValeRetiradaItem& i : itens) {
        if (!indice.contains(i.origemLabel)) {
            // The size is taken before the append, so it is the position the new entry is about to
            // get.
            indice.insert(i.origemLabel, out.size());
            out.append({i.origemLabel, Dinheiro()});
        }
        out[indice.value(i.origemLabel)].second += i.valor;
    }
    // Sorting must wait until the loop ends because it moves the entries and makes the positions
    // in indice wrong. The stable sort is what keeps equal totals in order of first appearance.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

QList<ValesGrupo> valesAgruparPorPessoa(const QList<ValeRetiradaItem>& itens) {
    QList<ValesGrupo> out;
    QHash<QString, qsizetype> indice;
    for (const ValeRetiradaItem& i : itens) {
        // The fallback shares one key space with the names: a movement without a person whose
        // description equals somebody's name joins that person's group.
        const QString chave = i.pessoa.isEmpty() ? i.descricao : i.pessoa;
        if (!indice.contains(chave)) {
            indice.insert(chave, out.size());
            out.append({chave, {}, Dinheiro()});
        }
        // The reference is fetched anew for each movement, after any append, because an append may
        // move the groups in memory.
        ValesGrupo& g = out[indice.value(chave)];
        g.itens.append(i);
        g.total += i.valor;
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ValesGrupo& a, const ValesGrupo& b) { return a.total > b.total; });
    return out;
}

QString valesFmtSaida(Dinheiro valor) {
    // Tested before the sign is written, so an amount that rounds to zero never reads as "- R$
    // 0,00". Otherwise 25.5 and -25.5 both read "- R$ 25,50".
    if (valor.zeroAoCentavo())
        return relDinheiro(Dinheiro());
    return QStringLiteral("- ") + relDinheiro(valor.absoluto());
}

QString valesMovimentoSubtitle(const ValeRetiradaItem& item) {
    QStringList partes{item.origemLabel, relFmtDateBr(item.data)};
    // The status must match exactly, including case. An unknown one is shown as it came, and an
    // empty one still takes its place between two separators.
    if (item.status == QLatin1String("pago"))
        partes << QStringLiteral("Pago");
    else if (item.status == QLatin1String("vencido"))
        partes << QStringLiteral("Vencido");
    else if (item.status == QLatin1String("aberta") || item.status == QLatin1String("aberto"))
        partes << QStringLiteral("Em aberto");
    else
        partes << item.status;
    if (item.acertoPeriodo && !item.acertoPeriodo->isEmpty())
        partes << QStringLiteral("Acerto ") + *item.acertoPeriodo;
    return partes.join(QStringLiteral(" · "));
}

QString valesMovimentos(qint64 n) {
    return relContagem(n, QStringLiteral("movimento"), QStringLiteral("movimentos"));
}

// Takes the raw filter choices instead of a ValesRetiradasKey and works out the dates itself, so
// both dates are present here while the report's query may lack them. With a tipo other than
// "ano", February to March 2024 gives 2024-02-01 and 2024-03-31.
QList<std::pair<QString, QString>> valesExportQuery(const QString& tipo, int ano, const QDate& inicio,
                                                    const QDate& fim, const std::optional<QString>& escopo,
                                                    const QString& origem,
                                                    const std::optional<QString>& acerto) {
    const auto [de, ate] = valesDatasFiltro(tipo, ano, inicio, fim);
    QList<std::pair<QString, QString>> q{{QStringLiteral("data_inicio"), de},
                                         {QStringLiteral("data_fim"), ate}};
    if (filtra(escopo))
        q.append({QStringLiteral("barco_id"), *escopo});
    if (origem != QLatin1String("todos"))
        q.append({QStringLiteral("origem"), origem});
    if (filtra(acerto))
        q.append({QStringLiteral("acerto_id"), *acerto});
    q.append({QStringLiteral("formato"), QStringLiteral("a4")});
    return q;
}
