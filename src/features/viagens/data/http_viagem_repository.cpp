/*
 * Turns each trip operation into one HTTP request under /viagens and its JSON answer into a model.
 * Control runs the same way throughout: path and body are built, the client's request goes through
 * pedir, which maps its failures to the trips' user texts, and where an answer is read its outer
 * type is checked before the model parses it. That check runs after pedir has been awaited, so a
 * malformed answer surfaces as ViagemReadError and not as a mapped request failure. POST and
 * DELETE calls pass on the caller's idempotency key; GET, PUT and PATCH calls take none.
 */
#include "features/viagens/data/http_viagem_repository.h"

#include "core/http/api_path.h"
#include "core/http/http_client.h"
#include "core/http/paged_list_reader.h"

#include <QJsonArray>

namespace {

// Base of each path that concerns a single trip. Callers extend the returned value with then() for
// fixed segments and id() for runtime values, as in viagemPath(id).then("/vendas").id(vendaId) for
// one sale.
ApiPath viagemPath(const QString& id) {
    ApiPath p(QStringLiteral("/viagens"));
    p.id(id);
    return p;
}

// A wrong outer type is not a user failure: it reaches the caller as a reading failure.
QJsonObject exigirObjeto(const HttpResponse& r, const char* operacao) {
    // JSON null fails this test too, so an operation whose answer may be empty has to check for
    // that first, as getConferencia does. The message starts with the operation's name, for
    // instance "getDre: a resposta não é um objeto".
    if (!r.data.isObject())
        throw ViagemReadError(QStringLiteral("%1: a resposta não é um objeto").arg(QLatin1String(operacao)));
    return r.data.toObject();
}

} // namespace

HttpViagemRepository::HttpViagemRepository(std::shared_ptr<HttpClient> client)
    : m_client(std::move(client)) {}

// Static, and its lambda captures nothing, so pedir, which has no repository at hand, and
// mensagemDeFalha can both build the same policy, and the policy may outlive any repository.
FailurePolicy HttpViagemRepository::politicaDeFalha() {
    FailurePolicy policy;
    policy.ownText = [](const HttpFailure& failure) {
        return viagemMensagemServico(failure.status(), failure.body());
    };
    return policy;
}

// For a failure the caller already holds. Using the policy that pedir hands to mapFailure keeps
// the rule for the service's own message the same on both routes.
QString HttpViagemRepository::mensagemDeFalha(const HttpFailure& failure, const QString& fallback) {
    return failureText(failure, fallback, politicaDeFalha());
}

// Every operation below keeps `client` in its own frame: the repository may be dropped by its holder while a
// request is under way. Each request goes through the shared failure mapping with the trips' policy.
namespace {
QCoro::Task<HttpResponse> pedir(QCoro::Task<HttpResponse> request, const char* fallback) {
    // The fallback literals contain accented Portuguese, hence fromUtf8 and not a Latin-1 reading.
    // The request is moved because a QCoro task has a single owner.
    return mapFailure(std::move(request), QString::fromUtf8(fallback),
                      HttpViagemRepository::politicaDeFalha());
}
} // namespace

// The parameters are taken by value, as in the other operations: they live in the coroutine frame
// and stay valid after a suspension, where a reference to a caller's temporary would dangle.
QCoro::Task<ViagemPagina> HttpViagemRepository::list(std::optional<QString> barcoId, int page, int size,
                                                     std::optional<QString> status) {
    auto client = m_client;
    HttpOptions o;
    // A filter without a value is left out of the query, while one holding an empty string is
    // still sent. With barcoId "b1", page 0, size 200 and no status, the query holds barco_id=b1,
    // page=0 and size=200.
    if (barcoId)
        o.query.append({QStringLiteral("barco_id"), *barcoId});
    if (status)
        o.query.append({QStringLiteral("status"), *status});
    o.query.append({QStringLiteral("page"), QString::number(page)});
    o.query.append({QStringLiteral("size"), QString::number(size)});
    const HttpResponse r =
        co_await pedir(client->get(QStringLiteral("/viagens"), o), "Erro ao listar viagens");
    // A page is 200 records: read into them on the thread pool, so the window keeps drawing while the next
    // pages arrive. A reading failure comes back here as the same exception. The future is a named local:
    // g++ 12 may destroy a temporary inside a co_await expression twice.
    const QJsonObject pagina = exigirObjeto(r, "list");
    // The lambda captures the object by value, so the pool thread reads its own copy and does not
    // depend on this coroutine's locals. The outer type was already checked above, before any work
    // is queued.
    QFuture<ViagemPagina> lida =
        paged_list::onPool<ViagemPagina>([pagina] { return ViagemPagina::fromJson(pagina); });
    co_return co_await lida;
}

QCoro::Task<Viagem> HttpViagemRepository::get(QString id) {
    auto client = m_client;
    const HttpResponse r = co_await pedir(client->get(viagemPath(id)), "Erro ao obter viagem");
    co_return Viagem::fromJson(exigirObjeto(r, "get"));
}

QCoro::Task<Viagem> HttpViagemRepository::create(QString barcoId, IdempotencyKey key) {
    auto client = m_client;
    const QJsonObject body{{QStringLiteral("barco_id"), barcoId}};
    const HttpResponse r =
        co_await pedir(client->post(QStringLiteral("/viagens"), body, key), "Erro ao criar viagem");
    // The new trip is read from the answer, so the caller gets the service's record and not just
    // the boat id it sent.
    co_return Viagem::fromJson(exigirObjeto(r, "create"));
}

QCoro::Task<Viagem> HttpViagemRepository::updateAdmin(QString id, std::optional<int> numero,
                                                      std::optional<QString> dataSaida,
                                                      std::optional<QString> observacoes) {
    auto client = m_client;
    // Only the fields that hold a value enter the body, so the request tells "not given" from
    // "given but empty": no observacoes omits the key, an empty string sends "". With all three
    // absent the PATCH still goes out, with an empty object.
    QJsonObject body;
    if (numero)
        body.insert(QStringLiteral("numero"), *numero);
    if (dataSaida)
        body.insert(QStringLiteral("data_saida"), *dataSaida);
    if (observacoes)
        body.insert(QStringLiteral("observacoes"), *observacoes);
    const HttpResponse r = co_await pedir(client->patch(viagemPath(id), body), "Erro ao editar viagem");
    co_return Viagem::fromJson(exigirObjeto(r, "updateAdmin"));
}

QCoro::Task<> HttpViagemRepository::deleteAdmin(QString id, IdempotencyKey key) {
    auto client = m_client;
    // The answer is dropped, but the await is still needed: it is where a failed request is thrown
    // to the caller, and without it the operation would end before the request did.
    co_await pedir(client->del(viagemPath(id), key), "Erro ao excluir viagem");
}

QCoro::Task<Viagem> HttpViagemRepository::transicionar(QString id, QString acao, IdempotencyKey key) {
    auto client = m_client;
    // The action follows the trip id as one more path value, added with id() and not then()
    // because it comes from the caller. The POST has no content of its own, hence the default
    // HttpBody.
    auto envio = client->post(viagemPath(id).id(acao), HttpBody(), key);
    const HttpResponse r = co_await pedir(std::move(envio), "Erro ao transicionar viagem");
    co_return Viagem::fromJson(exigirObjeto(r, "transicionar"));
}

QCoro::Task<Viagem> HttpViagemRepository::fechar(QString id, QString dataRetorno, IdempotencyKey key) {
    auto client = m_client;
    HttpOptions o;
    // The return date travels in the query, not in the body, which stays empty; that is why this
    // POST is the one that also passes options.
    o.query.append({QStringLiteral("data_retorno"), dataRetorno});
    auto envio = client->post(viagemPath(id).then(QStringLiteral("/fechar")), HttpBody(), key, o);
    const HttpResponse r = co_await pedir(std::move(envio), "Erro ao fechar viagem");
    co_return Viagem::fromJson(exigirObjeto(r, "fechar"));
}

QCoro::Task<ViagemDre> HttpViagemRepository::getDre(QString id) {
    auto client = m_client;
    const HttpResponse r =
        co_await pedir(client->get(viagemPath(id).then(QStringLiteral("/dre"))), "Erro ao obter DRE");
    co_return ViagemDre::fromJson(exigirObjeto(r, "getDre"));
}

QCoro::Task<std::optional<Conferencia>> HttpViagemRepository::getConferencia(QString id) {
    auto client = m_client;
    const HttpResponse r = co_await pedir(client->get(viagemPath(id).then(QStringLiteral("/conferencia"))),
                                          "Erro ao obter conferência");
    // No conference yet: an empty body or JSON null.
    if (r.data.isNull() || r.data.isUndefined())
        co_return std::nullopt;
    // Empty answers have already left above, because exigirObjeto would turn "no conference" into
    // a ViagemReadError. Any other non-object, such as an array, still throws here.
    co_return Conferencia::fromJson(exigirObjeto(r, "getConferencia"));
}

QCoro::Task<> HttpViagemRepository::registrarConferencia(QString id, Conferencia conferencia,
                                                         IdempotencyKey key) {
    auto client = m_client;
    const QJsonObject body = conferencia.toJson();
    // Completion means the request succeeded; the answer is not read, so a caller that needs the
    // stored conference has to fetch it with getConferencia.
    co_await pedir(client->post(viagemPath(id).then(QStringLiteral("/conferencia")), body, key),
                   "Erro ao confirmar conferência");
}

QCoro::Task<Conferencia> HttpViagemRepository::updateConferencia(QString id, QString conferenciaId,
                                                                 Conferencia conferencia) {
    auto client = m_client;
    const QJsonObject body = conferencia.toJson();
    const HttpResponse r = co_await pedir(
        client->put(viagemPath(id).then(QStringLiteral("/conferencia")).id(conferenciaId), body),
        "Erro ao atualizar conferência");
    co_return Conferencia::fromJson(exigirObjeto(r, "updateConferencia"));
}

QCoro::Task<> HttpViagemRepository::deleteConferencia(QString id, QString conferenciaId, IdempotencyKey key) {
    auto client = m_client;
    co_await pedir(client->del(viagemPath(id).then(QStringLiteral("/conferencia")).id(conferenciaId), key),
                   "Erro ao reabrir conferência");
}

QCoro::Task<QList<Largada>> HttpViagemRepository::listLargadas(QString id) {
    auto client = m_client;
    const HttpResponse r = co_await pedir(client->get(viagemPath(id).then(QStringLiteral("/largadas"))),
                                          "Erro ao listar largadas");
    // This answer is a bare array, so exigirObjeto does not fit. An empty array gives an empty
    // list, but null is a reading failure here, unlike in getConferencia.
    if (!r.data.isArray())
        throw ViagemReadError(QStringLiteral("listLargadas: a resposta não é uma lista"));
    QList<Largada> out;
    // All or nothing: one item that is not an object fails the whole call, so the caller never
    // takes a shortened list for the complete one.
    for (const QJsonValue& v : r.data.toArray()) {
        if (!v.isObject())
            throw ViagemReadError(QStringLiteral("listLargadas: item que não é objeto"));
        out.append(Largada::fromJson(v.toObject()));
    }
    co_return out;
}

QCoro::Task<Largada> HttpViagemRepository::registrarLargada(QString id, Largada largada, IdempotencyKey key) {
    auto client = m_client;
    const QJsonObject body = largada.toJson();
    // The service names this one in the singular.
    const HttpResponse r = co_await pedir(
        client->post(viagemPath(id).then(QStringLiteral("/largada")), body, key), "Erro ao salvar largada");
    co_return Largada::fromJson(exigirObjeto(r, "registrarLargada"));
}

QCoro::Task<Largada> HttpViagemRepository::updateLargada(QString id, QString largadaId, Largada largada) {
    auto client = m_client;
    const QJsonObject body = largada.toJson();
    const HttpResponse r =
        co_await pedir(client->put(viagemPath(id).then(QStringLiteral("/largadas")).id(largadaId), body),
                       "Erro ao atualizar largada");
    co_return Largada::fromJson(exigirObjeto(r, "updateLargada"));
}

QCoro::Task<> HttpViagemRepository::deleteLargada(QString id, QString largadaId, IdempotencyKey key) {
    auto client = m_client;
    co_await pedir(client->del(viagemPath(id).then(QStringLiteral("/largadas")).id(largadaId), key),
                   "Erro ao excluir largada");
}

QCoro::Task<ProducaoPrevisao> HttpViagemRepository::getProducaoPrevisao(QString id) {
    auto client = m_client;
    const HttpResponse r =
        co_await pedir(client->get(viagemPath(id).then(QStringLiteral("/producao/previsao"))),
                       "Erro ao carregar previsão de produção");
    co_return ProducaoPrevisao::fromJson(exigirObjeto(r, "getProducaoPrevisao"));
}

QCoro::Task<VendasViagem> HttpViagemRepository::listVendas(QString id) {
    auto client = m_client;
    const HttpResponse r =
        co_await pedir(client->get(viagemPath(id).then(QStringLiteral("/vendas"))), "Erro ao listar vendas");
    // Unlike the hauls, the sales come wrapped in one object, which VendasViagem reads whole.
    co_return VendasViagem::fromJson(exigirObjeto(r, "listVendas"));
}

QCoro::Task<Venda> HttpViagemRepository::createVenda(QString id, VendaEnvio venda, IdempotencyKey key) {
    auto client = m_client;
    const QJsonObject body = venda.toJson();
    const HttpResponse r = co_await pedir(
        client->post(viagemPath(id).then(QStringLiteral("/vendas")), body, key), "Erro ao salvar venda");
    co_return Venda::fromJson(exigirObjeto(r, "createVenda"));
}

// A successful update is a success whatever its body holds: the answer is the sale, never read as a trip.
QCoro::Task<> HttpViagemRepository::updateVenda(QString id, QString vendaId, VendaEnvio venda) {
    auto client = m_client;
    const QJsonObject body = venda.toJson();
    co_await pedir(client->put(viagemPath(id).then(QStringLiteral("/vendas")).id(vendaId), body),
                   "Erro ao atualizar venda");
}

QCoro::Task<> HttpViagemRepository::deleteVenda(QString id, QString vendaId, IdempotencyKey key) {
    auto client = m_client;
    co_await pedir(client->del(viagemPath(id).then(QStringLiteral("/vendas")).id(vendaId), key),
                   "Erro ao excluir venda");
}

QCoro::Task<Viagem> HttpViagemRepository::fecharVendas(QString id, FechamentoVendas fechamento,
                                                       IdempotencyKey key) {
    auto client = m_client;
    const QJsonObject body = fechamento.toJson();
    // Closes the trip's sales through /vendas/fechar, a different route from the /fechar that
    // closes the trip. The answer is read as the trip, not as a sale.
    const HttpResponse r =
        co_await pedir(client->post(viagemPath(id).then(QStringLiteral("/vendas/fechar")), body, key),
                       "Erro ao fechar vendas");
    co_return Viagem::fromJson(exigirObjeto(r, "fecharVendas"));
}
