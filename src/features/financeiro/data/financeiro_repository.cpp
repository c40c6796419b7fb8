/*
 * Turns finance operations into HTTP requests against the service's paths and turns the answers
 * back into typed records. Paged lists go through getAllItems, which calls fetchPage for each page
 * and hands the elements to decodeRecord. Writes build a path and an optional body, then hand them
 * to post, del or putDespesa; discard or readDespesa awaits the POST and DELETE requests and
 * decides whether the answer is read. The repository's methods share one failure policy, while the
 * free function at the end uses the default one. The only state is the shared HTTP client, which
 * is passed on by value so that a running coroutine owns its own share.
 */
#include "features/financeiro/data/financeiro_repository.h"

#include "core/http/api_path.h"
#include "core/http/app_exception.h"
#include "core/http/failure_mapping.h"
#include "core/http/http_client.h"
#include "core/http/paged_list_reader.h"

#include <QJsonArray>

namespace {

using Query = QList<std::pair<QString, QString>>;

// Replaces the operation's own text whenever the service answers 403.
const QString kSemPermissao = QStringLiteral("Você ainda não tem permissão para fazer isso.");

// The finance rule for error texts. A 403 while listing expenses reads as kSemPermissao, not as
// "Erro ao listar despesas"; any other status, such as 500, yields nullopt and leaves the wording
// to the shared mapping and the operation's fallback.
FailurePolicy financeiroPolicy() {
    FailurePolicy policy;
    policy.ownText = [](const HttpFailure& failure) -> std::optional<QString> {
        if (failure.status() == 403)
            return kSemPermissao;
        return std::nullopt;
    };
    return policy;
}

// Filters that are not given are not sent at all.
Query filtersOf(std::initializer_list<std::pair<const char*, std::optional<QString>>> filters) {
    // Entries keep the order in which the caller lists them.
    Query query;
    for (const auto& [key, value] : filters) {
        // The test is on presence, not content: a filter holding an empty string is still sent,
        // and only nullopt drops it.
        if (value)
            query.append({QLatin1String(key), *value});
    }
    return query;
}

// One page of a paged list. A page object without "items" (or with null) holds no items; any other shape
// is left to the reader, which refuses it.
QCoro::Task<QJsonValue> fetchPage(std::shared_ptr<HttpClient> http, QString path, Query filters,
                                  QString fallback, int page) {
    // The parameters are taken by value because this is a coroutine: they live in its frame while
    // the request is pending, so the caller's variables may be gone by then.
    HttpOptions options;
    options.query = std::move(filters);
    // Paging goes after the filters. With barco_id "b1" and page 2, the query is barco_id=b1,
    // page=2, size=200. The page number comes from the reader, which also decides where counting
    // starts.
    options.query.append({QStringLiteral("page"), QString::number(page)});
    options.query.append({QStringLiteral("size"), QString::number(HttpFinanceiroRepository::kPageSize)});
    // A named local stays alive in the coroutine frame until the request has finished, as do path,
    // options and fallback.
    const FailurePolicy policy = financeiroPolicy();
    const HttpResponse r = co_await mapFailure(http->get(path, options), fallback, policy);
    // Only an object is looked into. A bare array goes straight to the last return, since the
    // reader accepts it as a complete list.
    if (r.data.isObject()) {
        QJsonObject body = r.data.toObject();
        const QJsonValue items = body.value(QLatin1String("items"));
        if (items.isUndefined() || items.isNull()) {
            // Only "items" is filled in; other fields of the page, such as "total", reach the
            // reader as they came.
            body.insert(QStringLiteral("items"), QJsonArray());
            co_return QJsonValue(body);
        }
    }
    co_return r.data;
}

// Decodes one element of a list into R, insisting on an object first. It has the shape the paged
// reader expects for its decoder, and listCaixaCheques calls it directly for its unpaged answer.
template <class R> R decodeRecord(const QJsonValue& v) {
    return R::fromJson(jsonfields::requireObject(v, QStringLiteral("item")));
}

// Every page, 200 at a time, until a page is short, the integer "total" is reached or the answer is a
// bare list (one page, whatever its length). A failure on any page fails the whole read.
template <class R>
QCoro::Task<QList<R>> getAllItems(std::shared_ptr<HttpClient> http, QString path, Query filters,
                                  QString fallback) {
    // Captures by value because the reader may call this several times after the arguments here
    // have been moved or gone. Each call passes fresh copies to fetchPage, so fetchPage can move
    // its filters away without emptying the set needed for the next page.
    paged_list::Fetch fetch = [http, path, filters, fallback](int page) {
        return fetchPage(http, path, filters, fallback, page);
    };
    // The page size given to the reader must be the one fetchPage sends as "size", because a short
    // page ends the read. With 450 records and no "total", the pages hold 200, 200 and 50, and the
    // third one stops it. If the two numbers differed, a full page could be taken for a short one
    // and the list cut off.
    co_return co_await paged_list::readAll<R>(std::move(fetch), &decodeRecord<R>,
                                              HttpFinanceiroRepository::kPageSize);
}

// The JSON is serialised here and handed over as raw bytes, so the content type has to be stated
// alongside it.
HttpBody jsonBody(const OrderedJson& json) {
    return HttpBody::bytes(json.toJson(), QByteArrayLiteral("application/json"));
}

// The one place a finance POST is sent: the key, when the operation carries one, is the caller's.
QCoro::Task<HttpResponse> post(std::shared_ptr<HttpClient> http, QString path,
                               std::optional<OrderedJson> body, std::optional<QString> idempotencyKey,
                               QString fallback) {
    // The calls the service defines without a key (refuse, approve, the overdue sweep) still get one
    // per call: the client sends no POST without one, so a resend of the network layer stays harmless.
    const IdempotencyKey key = idempotencyKey ? IdempotencyKey(*idempotencyKey) : IdempotencyKey::generate();
    // No body means a default HttpBody, not an empty JSON object; the actions that consist of a
    // path alone rely on this.
    const HttpBody payload = body ? jsonBody(*body) : HttpBody();
    const FailurePolicy policy = financeiroPolicy();
    co_return co_await mapFailure(http->post(path, payload, key), fallback, policy);
}

// Unlike post, this requires a key and never generates one, so each caller has to supply the key
// of the user's intent.
QCoro::Task<HttpResponse> del(std::shared_ptr<HttpClient> http, QString path, QString idempotencyKey,
                              QString fallback) {
    const FailurePolicy policy = financeiroPolicy();
    const IdempotencyKey key(idempotencyKey);
    co_return co_await mapFailure(http->del(path, key), fallback, policy);
}

// Awaits a request that has already been built and reads the expense from its answer. The task is
// a by-value parameter, so this frame owns it until it completes. If the request fails, the
// exception leaves at the await and nothing is decoded.
QCoro::Task<Despesa> readDespesa(QCoro::Task<HttpResponse> request) {
    const HttpResponse r = co_await std::move(request);
    co_return Despesa::fromJson(jsonfields::requireObject(r.data, QStringLiteral("Despesa")));
}

// Shared by both expense updates, which differ only in path and body. No idempotency key is sent
// with a PUT here, which is why those two methods take none.
QCoro::Task<Despesa> putDespesa(std::shared_ptr<HttpClient> http, QString path, OrderedJson body,
                                QString fallback) {
    const HttpBody payload = jsonBody(body);
    const FailurePolicy policy = financeiroPolicy();
    const HttpResponse r = co_await mapFailure(http->put(path, payload), fallback, policy);
    co_return Despesa::fromJson(jsonfields::requireObject(r.data, QStringLiteral("Despesa")));
}

// Builds the body for both creating and updating an expense; viagemAlways is the only difference
// between the two.
OrderedJson despesaBody(const FinanceiroRepository::NovaDespesa& d, bool viagemAlways) {
    OrderedJson j;
    j.put(QStringLiteral("barco_id"), d.barcoId);
    // For an expense without a trip, a create (false) leaves "viagem_id" out, while an update
    // (true) sends it as null. Dropping the flag would make an update unable to detach a trip.
    if (viagemAlways || d.viagemId)
        j.put(QStringLiteral("viagem_id"), d.viagemId);
    // The supplier, the payment method and the competence month are left out when absent, in
    // updates too. An update without a supplier therefore does not mention one, rather than
    // sending null as it does for the trip.
    if (d.fornecedorId)
        j.put(QStringLiteral("fornecedor_id"), *d.fornecedorId);
    if (d.formaPagamentoId)
        j.put(QStringLiteral("forma_pagamento_id"), *d.formaPagamentoId);
    j.put(QStringLiteral("categoria"), d.categoria)
        .put(QStringLiteral("descricao"), d.descricao)
        .put(QStringLiteral("valor"), d.valor)
        .put(QStringLiteral("data"), d.data)
        .put(QStringLiteral("origem"), d.origem);
    if (d.competenciaMes)
        j.put(QStringLiteral("competencia_mes"), *d.competenciaMes);
    return j;
}

// The writes without a result: the answer is not read. Operations hand their request over without awaiting
// it themselves, so no temporary of theirs lives across a suspension (g++ 12 mishandles those).
QCoro::Task<> discard(QCoro::Task<HttpResponse> request) {
    // The await is still needed although the answer is dropped: it makes the caller wait for the
    // end of the request and lets its failure through as an exception.
    co_await std::move(request);
}

// What an approval names: the version of the record its screen showed; without one, no body (the service
// refuses it).
std::optional<OrderedJson> corpoDaVersao(std::optional<qint64> versao) {
    if (!versao)
        return std::nullopt;
    OrderedJson j;
    // The JSON number is a double, which holds whole numbers exactly up to 2^53
    // (9007199254740992).
    j.put(QStringLiteral("versao"), double(*versao));
    return j;
}

// Keeps the order of the list; an empty list gives an empty array, not null.
QJsonArray textArray(const QStringList& list) {
    QJsonArray out;
    for (const QString& s : list)
        out.append(s);
    return out;
}

} // namespace

// Applies the same policy as the requests, so code holding a raw HttpFailure gets finance wording,
// including the fixed text for a 403.
QString HttpFinanceiroRepository::errorText(const HttpFailure& failure, const QString& fallback) {
    return failureText(failure, fallback, financeiroPolicy());
}

QCoro::Task<QVariantMap> HttpFinanceiroRepository::getConsolidadoFinanceiro() {
    // The local copy keeps the client alive across the await even if the repository is destroyed
    // meanwhile; after the suspension, no member is touched.
    const std::shared_ptr<HttpClient> http = m_http;
    const FailurePolicy policy = financeiroPolicy();
    const HttpResponse r =
        co_await mapFailure(http->get(QStringLiteral("/financeiro/consolidado")),
                            QStringLiteral("Erro ao carregar consolidado financeiro"), policy);
    // The summary has no record type of its own: its keys reach the caller as the service named
    // them. Anything but an object is refused first.
    co_return jsonfields::requireObject(r.data, QStringLiteral("Consolidado financeiro")).toVariantMap();
}

QCoro::Task<QList<MovimentoCaixa>>
HttpFinanceiroRepository::listMovimentos(std::optional<QString> barcoId, std::optional<QString> origem,
                                         std::optional<QString> fornecedorId,
                                         std::optional<QString> dataInicio, std::optional<QString> dataFim) {
    // Named before the await: g++ 12 rejects a braced list of literals inside a co_await expression.
    Query filters = filtersOf({{"barco_id", barcoId},
                               {"origem", origem},
                               {"fornecedor_id", fornecedorId},
                               {"data_inicio", dataInicio},
                               {"data_fim", dataFim}});
    // With no filter given, only page and size are sent and the whole cash ledger is read. m_http
    // is copied into the coroutine's parameters, so the read does not depend on this object
    // afterwards.
    co_return co_await getAllItems<MovimentoCaixa>(m_http, QStringLiteral("/caixa"), std::move(filters),
                                                   QStringLiteral("Erro ao listar movimentos"));
}

// Like the other writes here, this is a plain function and not a coroutine: it builds the request
// and returns the task of discard. QCoro tasks start at once, so the request is under way before
// the caller awaits the result.
QCoro::Task<> HttpFinanceiroRepository::registrarAcertoCaixa(QString barcoId, QString tipo, double valor,
                                                             QString justificativa, QString idempotencyKey) {
    OrderedJson body;
    body.put(QStringLiteral("barco_id"), barcoId)
        .put(QStringLiteral("tipo"), tipo)
        .put(QStringLiteral("valor"), valor)
        .put(QStringLiteral("justificativa"), justificativa);
    // post takes the body by value, so the local one may end with this function while the request
    // is still pending.
    return discard(post(m_http, QStringLiteral("/caixa/acertos"), body, idempotencyKey,
                        QStringLiteral("Erro ao registrar acerto de caixa")));
}

QCoro::Task<> HttpFinanceiroRepository::transferirEntreCaixas(QString barcoOrigemId, QString barcoDestinoId,
                                                              double valor, QString justificativa,
                                                              QString idempotencyKey) {
    // Both boats travel in one request, so a single key covers the whole transfer and this side
    // never sends half of it.
    OrderedJson body;
    body.put(QStringLiteral("barco_origem_id"), barcoOrigemId)
        .put(QStringLiteral("barco_destino_id"), barcoDestinoId)
        .put(QStringLiteral("valor"), valor)
        .put(QStringLiteral("justificativa"), justificativa);
    return discard(post(m_http, QStringLiteral("/caixa/transferencias"), body, idempotencyKey,
                        QStringLiteral("Erro ao transferir entre caixas")));
}

QCoro::Task<> HttpFinanceiroRepository::registrarEmprestimoCaixa(QString barcoId,
                                                                 std::optional<QString> fornecedorId,
                                                                 double valor, QString vencimento,
                                                                 QString descricao, QString idempotencyKey) {
    OrderedJson body;
    body.put(QStringLiteral("barco_id"), barcoId);
    // A loan without a supplier leaves the field out instead of sending null.
    if (fornecedorId)
        body.put(QStringLiteral("fornecedor_id"), *fornecedorId);
    body.put(QStringLiteral("valor"), valor)
        .put(QStringLiteral("vencimento"), vencimento)
        .put(QStringLiteral("descricao"), descricao);
    return discard(post(m_http, QStringLiteral("/caixa/emprestimos"), body, idempotencyKey,
                        QStringLiteral("Erro ao registrar emprestimo")));
}

QCoro::Task<QList<CaixaCheque>> HttpFinanceiroRepository::listCaixaCheques(std::optional<QString> barcoId) {
    // Held locally for the same reason as in getConsolidadoFinanceiro: the client must outlive the
    // await.
    const std::shared_ptr<HttpClient> http = m_http;
    HttpOptions options;
    options.query = filtersOf({{"barco_id", barcoId}});
    const FailurePolicy policy = financeiroPolicy();
    const HttpResponse r =
        co_await mapFailure(http->get(QStringLiteral("/caixa-cheques"), std::move(options)),
                            QStringLiteral("Erro ao listar Caixa Cheque"), policy);
    // Not paged: the answer is the list itself.
    const QJsonArray items = jsonfields::requireArray(r.data, QStringLiteral("Caixa Cheque"));
    QList<CaixaCheque> out;
    out.reserve(items.size());
    // One element that cannot be read fails the whole call, so a caller never gets a partial list
    // of cheques.
    for (const QJsonValue& v : items)
        out.append(decodeRecord<CaixaCheque>(v));
    co_return out;
}

QCoro::Task<> HttpFinanceiroRepository::compensarCheque(QString id, QString idempotencyKey) {
    // The path is assembled from the collection, the record's id and the action, as in
    // "/caixa-cheques/7/compensar" for id "7". The actions on payables, receivables and expenses
    // follow the same pattern.
    const QString path = ApiPath(QStringLiteral("/caixa-cheques")).id(id).then(QStringLiteral("/compensar"));
    return discard(
        post(m_http, path, std::nullopt, idempotencyKey, QStringLiteral("Erro ao compensar cheque")));
}

QCoro::Task<QList<ContaPagar>> HttpFinanceiroRepository::listContasPagar(std::optional<QString> barcoId) {
    // Without a boat, the payables are asked for with no boat filter at all.
    Query filters = filtersOf({{"barco_id", barcoId}});
    co_return co_await getAllItems<ContaPagar>(m_http, QStringLiteral("/contas-pagar"), std::move(filters),
                                               QStringLiteral("Erro ao listar contas a pagar"));
}

QCoro::Task<> HttpFinanceiroRepository::atualizarContasVencidas() {
    // The first nullopt is the body, the second the key. Since post makes a new key each time, two
    // sweeps are two separate operations to the service.
    return discard(post(m_http, QStringLiteral("/contas-pagar/atualizar-vencidas"), std::nullopt,
                        std::nullopt, QStringLiteral("Erro ao atualizar contas vencidas")));
}

QCoro::Task<> HttpFinanceiroRepository::pagarConta(QString id, QString dataPagamento, QString idempotencyKey,
                                                   std::optional<double> valor) {
    OrderedJson body;
    // Presence decides, not the amount: 0.0 would still be sent. Leaving "valor" out carries a
    // meaning of its own, paying the pending cheque bundle, so an unknown amount must not be
    // passed as nullopt.
    if (valor)
        body.put(QStringLiteral("valor"), *valor);
    body.put(QStringLiteral("data_pagamento"), dataPagamento);
    const QString path = ApiPath(QStringLiteral("/contas-pagar")).id(id).then(QStringLiteral("/pagar"));
    return discard(post(m_http, path, body, idempotencyKey, QStringLiteral("Erro ao pagar conta")));
}

QCoro::Task<> HttpFinanceiroRepository::solicitarAutorizacao(QString id, QString idempotencyKey) {
    const QString path =
        ApiPath(QStringLiteral("/contas-pagar")).id(id).then(QStringLiteral("/solicitar-autorizacao"));
    // The path says everything; the request goes out without a body but with the caller's key.
    return discard(
        post(m_http, path, std::nullopt, idempotencyKey, QStringLiteral("Erro ao solicitar autorização")));
}

QCoro::Task<> HttpFinanceiroRepository::autorizarPagamento(QString id, std::optional<qint64> versao,
                                                           QString idempotencyKey) {
    const QString path =
        ApiPath(QStringLiteral("/contas-pagar")).id(id).then(QStringLiteral("/autorizar-pagamento"));
    // The version shown on screen goes into the body so that the service can compare it. Passing
    // nullopt here sends no body at all, not a null version.
    return discard(post(m_http, path, corpoDaVersao(versao), idempotencyKey,
                        QStringLiteral("Erro ao autorizar pagamento")));
}

QCoro::Task<> HttpFinanceiroRepository::recusarAutorizacao(QString id) {
    const QString path =
        ApiPath(QStringLiteral("/contas-pagar")).id(id).then(QStringLiteral("/recusar-autorizacao"));
    // The caller supplies no key, so post generates one and a second refusal of the same payable
    // goes out under a different key.
    return discard(
        post(m_http, path, std::nullopt, std::nullopt, QStringLiteral("Erro ao recusar autorização")));
}

QCoro::Task<> HttpFinanceiroRepository::reabrirContaPagar(QString id, QString idempotencyKey) {
    const QString path = ApiPath(QStringLiteral("/contas-pagar")).id(id).then(QStringLiteral("/reabrir"));
    return discard(post(m_http, path, std::nullopt, idempotencyKey,
                        QStringLiteral("Erro ao voltar conta para a pagar")));
}

QCoro::Task<> HttpFinanceiroRepository::deleteContaPagar(QString id, QString idempotencyKey) {
    const QString path = ApiPath(QStringLiteral("/contas-pagar")).id(id);
    // Deleting addresses the record itself, without an action after the id.
    return discard(del(m_http, path, idempotencyKey, QStringLiteral("Erro ao excluir conta a pagar")));
}

QCoro::Task<> HttpFinanceiroRepository::montarPacoteCheque(QString contaPagarId, QStringList chequeIds,
                                                           QStringList creditoIds,
                                                           Dinheiro complementoDinheiro,
                                                           QString idempotencyKey) {
    OrderedJson body;
    // All four fields are always sent: with no credits chosen, "credito_ids" is an empty array
    // rather than missing.
    body.put(QStringLiteral("conta_pagar_id"), contaPagarId)
        .put(QStringLiteral("cheque_ids"), QJsonValue(textArray(chequeIds)))
        .put(QStringLiteral("credito_ids"), QJsonValue(textArray(creditoIds)))
        .put(QStringLiteral("complemento_dinheiro"), complementoDinheiro);
    return discard(post(m_http, QStringLiteral("/contas-pagar/pacotes-cheque"), body, idempotencyKey,
                        QStringLiteral("Erro ao montar pacote de cheques")));
}

QCoro::Task<QList<ContaReceber>> HttpFinanceiroRepository::listContasReceber(std::optional<QString> barcoId) {
    Query filters = filtersOf({{"barco_id", barcoId}});
    co_return co_await getAllItems<ContaReceber>(m_http, QStringLiteral("/contas-receber"),
                                                 std::move(filters),
                                                 QStringLiteral("Erro ao listar contas a receber"));
}

QCoro::Task<> HttpFinanceiroRepository::receberConta(QString id, QString formaPagamento,
                                                     QString idempotencyKey,
                                                     QList<RecebimentoPagamento> pagamentos) {
    OrderedJson body;
    // The list wins over the single method: as soon as it holds one part, formaPagamento is
    // ignored. Two parts give "pagamentos" with two objects and no "forma_pagamento".
    if (pagamentos.isEmpty()) {
        body.put(QStringLiteral("forma_pagamento"), formaPagamento);
    } else {
        // The parts keep the caller's order, and their sum is not compared with the receivable
        // here.
        QList<OrderedJson> partes;
        for (const RecebimentoPagamento& p : pagamentos)
            partes.append(p.toJson());
        body.put(QStringLiteral("pagamentos"), partes);
    }
    const QString path = ApiPath(QStringLiteral("/contas-receber")).id(id).then(QStringLiteral("/receber"));
    return discard(post(m_http, path, body, idempotencyKey, QStringLiteral("Erro ao receber conta")));
}

QCoro::Task<> HttpFinanceiroRepository::reabrirContaReceber(QString id, QString idempotencyKey) {
    const QString path = ApiPath(QStringLiteral("/contas-receber")).id(id).then(QStringLiteral("/reabrir"));
    // The failure text speaks of reversing the receipt, because reopening a receivable undoes it.
    return discard(
        post(m_http, path, std::nullopt, idempotencyKey, QStringLiteral("Erro ao estornar recebimento")));
}

QCoro::Task<> HttpFinanceiroRepository::deleteContaReceber(QString id, QString idempotencyKey) {
    const QString path = ApiPath(QStringLiteral("/contas-receber")).id(id);
    return discard(del(m_http, path, idempotencyKey, QStringLiteral("Erro ao excluir conta a receber")));
}

QCoro::Task<QList<Despesa>> HttpFinanceiroRepository::listDespesas(std::optional<QString> status,
                                                                   std::optional<QString> barcoId,
                                                                   std::optional<QString> viagemId) {
    // The three filters are independent, and whichever are given are sent together in one query.
    Query filters = filtersOf({{"status", status}, {"barco_id", barcoId}, {"viagem_id", viagemId}});
    co_return co_await getAllItems<Despesa>(m_http, QStringLiteral("/despesas"), std::move(filters),
                                            QStringLiteral("Erro ao listar despesas"));
}

QCoro::Task<Despesa> HttpFinanceiroRepository::createDespesa(NovaDespesa despesa, QString idempotencyKey) {
    // The returned expense is decoded from the service's answer, not copied from the input, so it
    // carries what the service reports, such as the version a later approval needs.
    return readDespesa(post(m_http, QStringLiteral("/despesas"), despesaBody(despesa, false), idempotencyKey,
                            QStringLiteral("Erro ao criar despesa")));
}

QCoro::Task<Despesa> HttpFinanceiroRepository::updateDespesa(QString id, NovaDespesa despesa) {
    const QString path = ApiPath(QStringLiteral("/despesas")).id(id);
    // Passing true sends the trip even when there is none, so the caller must fill in viagemId for
    // an expense that should keep its trip.
    return putDespesa(m_http, path, despesaBody(despesa, true), QStringLiteral("Erro ao atualizar despesa"));
}

QCoro::Task<Despesa> HttpFinanceiroRepository::updateDespesaAvulsa(QString id, QString barcoId,
                                                                   QString categoria, QString descricao,
                                                                   double valor, QString data,
                                                                   QString origem) {
    // Built by hand instead of through despesaBody: this route gets six fields that are always
    // present and is told nothing of a trip, supplier, payment method or competence month.
    OrderedJson body;
    body.put(QStringLiteral("barco_id"), barcoId)
        .put(QStringLiteral("categoria"), categoria)
        .put(QStringLiteral("descricao"), descricao)
        .put(QStringLiteral("valor"), valor)
        .put(QStringLiteral("data"), data)
        .put(QStringLiteral("origem"), origem);
    const QString path = ApiPath(QStringLiteral("/despesas")).id(id).then(QStringLiteral("/manual"));
    return putDespesa(m_http, path, body, QStringLiteral("Erro ao atualizar despesa"));
}

QCoro::Task<> HttpFinanceiroRepository::deleteDespesa(QString id, QString idempotencyKey) {
    // This route and the "/manual" one below differ only in path, so the caller has to know which
    // kind of expense it is deleting.
    const QString path = ApiPath(QStringLiteral("/despesas")).id(id);
    return discard(del(m_http, path, idempotencyKey, QStringLiteral("Erro ao excluir despesa")));
}

QCoro::Task<> HttpFinanceiroRepository::deleteDespesaAvulsa(QString id, QString idempotencyKey) {
    const QString path = ApiPath(QStringLiteral("/despesas")).id(id).then(QStringLiteral("/manual"));
    return discard(del(m_http, path, idempotencyKey, QStringLiteral("Erro ao excluir despesa")));
}

QCoro::Task<> HttpFinanceiroRepository::aprovarDespesa(QString id, std::optional<qint64> versao,
                                                       std::optional<QString> idempotencyKey) {
    const QString path = ApiPath(QStringLiteral("/despesas")).id(id).then(QStringLiteral("/aprovar"));
    // When no key is given, post generates one for this call alone. A caller that wants a repeated
    // approval recognised as the same intent has to pass its own key both times.
    return discard(
        post(m_http, path, corpoDaVersao(versao), idempotencyKey, QStringLiteral("Erro ao aprovar despesa")));
}

QCoro::Task<> HttpFinanceiroRepository::recusarDespesa(QString id, std::optional<QString> idempotencyKey) {
    const QString path = ApiPath(QStringLiteral("/despesas")).id(id).then(QStringLiteral("/recusar"));
    // Refusing names no version, unlike approving, so the body is absent.
    return discard(
        post(m_http, path, std::nullopt, idempotencyKey, QStringLiteral("Erro ao recusar despesa")));
}

QCoro::Task<QList<ManutencaoFechamentoPersistido>> listFechamentosManutencao(std::shared_ptr<HttpClient> http,
                                                                             QString barcoId) {
    HttpOptions options;
    // The boat is mandatory here and is always sent, unlike the optional filters above.
    options.query.append({QStringLiteral("barco_id"), barcoId});
    // The request stays outside the try block, so a transport failure keeps its own text and is
    // not rewrapped as a processing error. No finance policy is passed, so a 403 gets the shared
    // wording and not kSemPermissao.
    const HttpResponse r = co_await mapFailure(http->get(QStringLiteral("/acertos/manutencao/"), options),
                                               QStringLiteral("Erro ao listar fechamentos de manutenção"));
    // Carries the message of a decoding error out of the catch block; the exception for the caller
    // is thrown after it.
    std::optional<QString> problem;
    QList<ManutencaoFechamentoPersistido> out;
    try {
        if (!r.data.isNull()) {
            for (const QJsonValue& v : jsonfields::requireArray(r.data, QStringLiteral("fechamentos"))) {
                // Skipping is limited to elements of the wrong type: of an object, the number 5
                // and another object, two closings remain. An object that fromJson rejects is not
                // skipped but fails the whole read.
                if (v.isObject())
                    out.append(ManutencaoFechamentoPersistido::fromJson(v.toObject()));
            }
        }
    } catch (const std::exception& e) {
        problem = QString::fromUtf8(e.what());
    }
    // Closings decoded before the error are discarded, so the caller gets either the complete list
    // or an exception.
    if (problem)
        throw AppException(QStringLiteral("Erro ao processar fechamentos de manutenção: ") + *problem);
    co_return out;
}
