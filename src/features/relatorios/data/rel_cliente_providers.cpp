#include "features/relatorios/data/rel_cliente_providers.h"

#include "core/http/http_client_provider.h"
#include "core/json/json_numero.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "shared/utils/num_parse.h"

#include <QJsonArray>

ClienteContaAberta ClienteContaAberta::fromJson(const QJsonObject& json) {
    ClienteContaAberta c;
    c.descricao =
        relTextoOpcional(json.value(QLatin1String("descricao"))).value_or(QStringLiteral("Conta a receber"));
    c.vencimento = relTextoOpcional(json.value(QLatin1String("vencimento")));
    c.valor = jsonnum::dinheiro(json.value(QLatin1String("valor")));
    return c;
}

ClienteItem ClienteItem::fromJson(const QJsonObject& json) {
    ClienteItem i;
    const QJsonValue comprador = json.value(QLatin1String("comprador"));
    if (comprador.isString())
        i.comprador = comprador.toString();
    else if (!comprador.isNull() && !comprador.isUndefined())
        relRespostaInvalida();
    i.viagens = intFromApi(json.value(QLatin1String("viagens")));
    const QJsonValue total = json.value(QLatin1String("valor_total"));
    i.valorTotal =
        jsonnum::dinheiro(total.isNull() || total.isUndefined() ? json.value(QLatin1String("valor")) : total);
    i.valorRecebido = jsonnum::dinheiro(json.value(QLatin1String("valor_recebido")));
    i.valorAberto = jsonnum::dinheiro(json.value(QLatin1String("valor_aberto")));
    i.qtdContasRecebidas = intFromApi(json.value(QLatin1String("qtd_contas_recebidas")));
    i.qtdContasAbertas = intFromApi(json.value(QLatin1String("qtd_contas_abertas")));
    i.qtdContasVencidas = intFromApi(json.value(QLatin1String("qtd_contas_vencidas")));
    i.status = relTextoOpcional(json.value(QLatin1String("status"))).value_or(QStringLiteral("aberto"));
    const QJsonValue contas = json.value(QLatin1String("contas_abertas"));
    if (contas.isArray()) {
        for (const QJsonValue& c : contas.toArray())
            if (c.isObject())
                i.contasAbertas.append(ClienteContaAberta::fromJson(c.toObject()));
    } else if (!contas.isNull() && !contas.isUndefined()) {
        relRespostaInvalida();
    }
    return i;
}

QList<ClienteItem> clientesFromJson(const QJsonValue& body) {
    QList<ClienteItem> out;
    for (const QJsonObject& o : relObjetosDaResposta(body, false, true))
        out.append(ClienteItem::fromJson(o));
    return out;
}

std::size_t qHash(const ClienteKey& k, std::size_t seed) {
    return qHashMulti(seed, k.ano, k.escopoId, k.fim, k.inicio, k.situacao, k.tipo);
}

QList<std::pair<QString, QString>> clienteQuery(const ClienteKey& key) {
    QList<std::pair<QString, QString>> q{
        {QStringLiteral("data_inicio"), calcDataInicio(key.tipo, key.ano, key.inicio)},
        {QStringLiteral("data_fim"), calcDataFim(key.tipo, key.ano, key.fim)}};
    if (key.escopoId && *key.escopoId != QLatin1String("todos"))
        q.append({QStringLiteral("barco_id"), *key.escopoId});
    if (key.situacao == QLatin1String("aberto"))
        q.append({QStringLiteral("somente_aberto"), QStringLiteral("true")});
    return q;
}

QList<std::pair<QString, QString>> clienteExportQuery(const ClienteKey& key) {
    QList<std::pair<QString, QString>> q = clienteQuery(key);
    q.append({QStringLiteral("formato"), QStringLiteral("a4")});
    return q;
}

namespace {

QCoro::Task<QList<ClienteItem>> lerClientes(std::shared_ptr<HttpClient> client, ClienteKey key) {
    HttpOptions options;
    options.query = clienteQuery(key);
    const QString path = QStringLiteral("/relatorios/vendas-por-comprador");
    const HttpResponse response = co_await client->get(path, options);
    co_return clientesFromJson(response.data);
}

} // namespace

const FutureProviderFamily<QList<ClienteItem>, ClienteKey> relClienteDataProvider{
    "relClienteDataProvider",
    [](Ref ref, ClienteKey key) { return lerClientes(ref.watch(httpClientProvider), std::move(key)); },
    KeepAlive::Yes, relatoriosLifetime()};

Dinheiro clienteValorLinha(const ClienteItem& item, bool modoAberto) {
    return modoAberto ? item.valorAberto : item.valorTotal;
}

ClienteTotais clienteTotais(const QList<ClienteItem>& itens, bool modoAberto) {
    ClienteTotais t;
    for (const ClienteItem& i : itens) {
        t.total += clienteValorLinha(i, modoAberto);
        t.vendido += i.valorTotal;
        t.recebido += i.valorRecebido;
        t.aberto += i.valorAberto;
        if (i.valorAberto > Dinheiro())
            ++t.devedores;
    }
    return t;
}

ClienteStatusChip clienteStatusChip(const QString& status) {
    using Tom = ClienteStatusChip::Tom;
    if (status == QLatin1String("recebido"))
        return {QStringLiteral("Recebido"), Tom::Sucesso};
    if (status == QLatin1String("parcial"))
        return {QStringLiteral("Parcial"), Tom::Primario};
    if (status == QLatin1String("vencido"))
        return {QStringLiteral("Vencido"), Tom::Perigo};
    if (status == QLatin1String("aberto"))
        return {QStringLiteral("Em aberto"), Tom::Perigo};
    return {status, Tom::Perigo};
}

QString clienteContagens(const ClienteItem& item) {
    return relContagem(item.viagens, QStringLiteral("viagem"), QStringLiteral("viagens")) +
           QStringLiteral(" · ") +
           relContagem(item.qtdContasRecebidas, QStringLiteral("recebida"), QStringLiteral("recebidas")) +
           QStringLiteral(" · ") + QString::number(item.qtdContasAbertas) + QStringLiteral(" em aberto");
}
