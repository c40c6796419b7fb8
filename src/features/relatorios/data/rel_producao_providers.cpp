/*
 * Turns a species filter into a GET request, parses the answer into rows, and sums and formats
 * those rows. The provider passes its key to lerProducao, which builds the parameters with
 * producaoQuery and hands the body to producaoFromJson. The export extends that same query, so a
 * change to the filters there reaches both the report and the exported document.
 */
#include "features/relatorios/data/rel_producao_providers.h"

#include "core/http/http_client_provider.h"
#include "core/json/json_numero.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "shared/utils/num_parse.h"

#include <QRegularExpression>
#include <cmath>

ProducaoItem ProducaoItem::fromJson(const QJsonObject& json) {
    ProducaoItem i;
    // A missing or null name leaves peixe empty; a number, boolean, list or object is what reaches
    // relRespostaInvalida.
    const QJsonValue peixe = json.value(QLatin1String("peixe"));
    if (peixe.isString())
        i.peixe = peixe.toString();
    else if (!peixe.isNull() && !peixe.isUndefined())
        relRespostaInvalida();
    i.kg = numFromApi(json.value(QLatin1String("kg")));
    i.valor = jsonnum::dinheiro(json.value(QLatin1String("valor")));
    i.precoMedio = jsonnum::dinheiro(json.value(QLatin1String("preco_medio")));
    return i;
}

QList<ProducaoItem> producaoFromJson(const QJsonValue& body) {
    QList<ProducaoItem> out;
    for (const QJsonObject& o : relObjetosDaResposta(body, false, true))
        out.append(ProducaoItem::fromJson(o));
    return out;
}

// Takes the same six fields that the defaulted operator== compares, so equal keys hash alike.
std::size_t qHash(const ProducaoKey& k, std::size_t seed) {
    return qHashMulti(seed, k.ano, k.escopoId, k.fim, k.inicio, k.tipo, k.viagemId);
}

QList<std::pair<QString, QString>> producaoQuery(const ProducaoKey& key) {
    QList<std::pair<QString, QString>> q;
    const bool viagem = key.tipo == QLatin1String("viagem");
    if (viagem) {
        // Trip mode ignores ano, inicio and fim, but they still count in the key: two keys that
        // differ only there are separate entries with the same query.
        q.append({QStringLiteral("data_inicio"), QStringLiteral("2000-01-01")});
        q.append({QStringLiteral("data_fim"), QStringLiteral("2099-12-31")});
    } else {
        q.append({QStringLiteral("data_inicio"), calcDataInicio(key.tipo, key.ano, key.inicio)});
        q.append({QStringLiteral("data_fim"), calcDataFim(key.tipo, key.ano, key.fim)});
    }
    if (key.escopoId && *key.escopoId != QLatin1String("todos"))
        q.append({QStringLiteral("barco_id"), *key.escopoId});
    if (viagem && key.viagemId)
        q.append({QStringLiteral("viagem_id"), *key.viagemId});
    return q;
}

QList<std::pair<QString, QString>> producaoExportQuery(const ProducaoKey& key) {
    QList<std::pair<QString, QString>> q = producaoQuery(key);
    q.append({QStringLiteral("formato"), QStringLiteral("a4")});
    return q;
}

namespace {

// The client and the key are taken by value because the coroutine outlives the provider's lambda;
// references could dangle after the co_await.
QCoro::Task<QList<ProducaoItem>> lerProducao(std::shared_ptr<HttpClient> client, ProducaoKey key) {
    HttpOptions options;
    options.query = producaoQuery(key);
    const QString path = QStringLiteral("/relatorios/producao-por-peixe");
    const HttpResponse response = co_await client->get(path, options);
    co_return producaoFromJson(response.data);
}

} // namespace

const FutureProviderFamily<QList<ProducaoItem>, ProducaoKey> relProducaoDataProvider{
    "relProducaoDataProvider",
    [](Ref ref, ProducaoKey key) { return lerProducao(ref.watch(httpClientProvider), std::move(key)); },
    KeepAlive::Yes, relatoriosLifetime()};

QString relFmtPeso(double kg) {
    const double magnitude = std::abs(kg);
    double numero = kg;
    QString unidade = QStringLiteral("kg");
    int casas = 0;
    // 1234.5 becomes 1.2345 and reads "1,2 t". The unit is chosen before rounding, so 999.96 stays
    // in kilograms and reads "1.000 kg".
    if (magnitude >= 1000) {
        numero = kg / 1000.0;
        unidade = QStringLiteral("t");
        casas = 1;
    } else {
        // Halves round away from zero, as std::round does.
        casas = std::abs(kg - std::round(kg)) > 0.05 ? 1 : 0;
    }
    QString texto = QString::number(numero, 'f', casas);
    // A small negative such as -0.03 rounds to "-0"; the sign is dropped so that it reads "0 kg".
    if (texto == QLatin1String("-0") || texto == QLatin1String("-0.0"))
        texto.remove(0, 1);
    // The decimal point must become a comma before the grouping below inserts its dots, or those
    // dots would turn into commas too.
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    static const QRegularExpression milhar(QStringLiteral("(\\d)(?=(\\d{3})+(?!\\d))"));
    // Only the whole part is grouped: the lookahead stops at the comma.
    const qsizetype virgula = texto.indexOf(QLatin1Char(','));
    QString inteira = virgula < 0 ? texto : texto.left(virgula);
    inteira.replace(milhar, QStringLiteral("\\1."));
    texto = virgula < 0 ? inteira : inteira + texto.mid(virgula);
    return texto + QLatin1Char(' ') + unidade;
}

ProducaoTotais producaoTotais(const QList<ProducaoItem>& itens) {
    ProducaoTotais t;
    for (const ProducaoItem& i : itens) {
        t.kg += i.kg;
        t.valor += i.valor;
    }
    // Counts rows, not distinct names: a species that came back in two rows counts twice.
    t.especies = int(itens.size());
    return t;
}
