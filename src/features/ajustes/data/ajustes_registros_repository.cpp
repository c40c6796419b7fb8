/*
 * Turns the settings registers into HTTP requests and their JSON answers into typed items. A read
 * fetches and parses a list or object; a create posts a payload with an idempotency key; an update
 * puts to the item's own path, and for several registers becomes a create when the item has no id
 * yet. Requests mostly run through mapFailure with a text for the user, while parsing happens
 * after it, so a malformed answer fails with the parser's error instead. The repository code here
 * keeps no copy of what it read: items returned from a write are parsed from the response.
 */
#include "features/ajustes/data/ajustes_registros_repository.h"

#include "core/http/api_path.h"
#include "core/http/app_exception.h"
#include "core/http/failure_mapping.h"
#include "core/http/http_client.h"
#include "core/json/json_fields.h"

#include <QUuid>

namespace {

using jsonfields::parseBody;
using jsonfields::requireObject;

// Parses the body once and lets R::fromJson build each element. `what` names the kind of record
// for the JSON reader. R cannot be deduced from the arguments, so callers spell it out.
template <typename R> QList<R> listFrom(const HttpResponse& r, const QString& what) {
    return readJsonList<R>(parseBody(r.body), what, [](const QJsonObject& o) { return R::fromJson(o); });
}

// For answers that hold one record: the body must be a JSON object. The result is what the server
// sent back, not the item the caller submitted, so a create returns the stored id when the answer
// carries it.
template <typename R> R itemFrom(const HttpResponse& r, const QString& what) {
    return R::fromJson(requireObject(parseBody(r.body), what));
}

// A missing id and an empty one both mean "not stored yet": nullopt and "" give true, "7" gives
// false. Callers test this before `*item.id`, since dereferencing an empty optional is undefined
// behaviour.
bool semId(const std::optional<QString>& id) {
    return !id || id->isEmpty();
}

// An empty boat id adds no parameter, so the request asks for the list without a boat filter; "12"
// yields barco_id=12.
HttpOptions barcoQuery(const QString& barcoId) {
    HttpOptions options;
    if (!barcoId.isEmpty())
        options.query.append({QStringLiteral("barco_id"), barcoId});
    return options;
}

} // namespace

// --- Buyers ---------------------------------------------------------------------------------------------

QCoro::Task<QList<CompradorItem>> AjustesRegistrosRepository::readCompradores() {
    // Only the request sits inside mapFailure. An error raised while parsing below does not get
    // this text.
    const HttpResponse r = co_await mapFailure(m_http->get("/compradores"), "Erro ao carregar compradores");
    // Spelled out instead of using listFrom because an extra check has to run before each element
    // is built.
    co_return readJsonList<CompradorItem>(parseBody(r.body), "Comprador", [](const QJsonObject& o) {
        // The buyer list is where sales pick a buyer by id: an entry without one fails the whole read.
        jsonfields::requiredText(o, "id");
        // Reached only when the id check above did not throw; the text it returns is dropped, as
        // fromJson reads the object again.
        return CompradorItem::fromJson(o);
    });
}

// The item and key are taken by value, as in the other coroutines here: a reference parameter
// could dangle once the coroutine suspends and the caller's temporary is destroyed. The key goes
// with the POST so that a repeated attempt carrying the same key can be recognised as the same
// creation.
QCoro::Task<CompradorItem> AjustesRegistrosRepository::createComprador(CompradorItem item,
                                                                       IdempotencyKey key) {
    const HttpResponse r = co_await mapFailure(m_http->post("/compradores", compradorPayload(item), key),
                                               "Erro ao salvar comprador");
    co_return itemFrom<CompradorItem>(r, "Comprador");
}

// Saves either way: an item without an id is posted as new, one with an id is put to its own path.
// `keyIfNew` matters only in the first case; a PUT to a fixed path is idempotent by HTTP's
// definition and takes no key.
QCoro::Task<CompradorItem> AjustesRegistrosRepository::updateComprador(CompradorItem item,
                                                                       IdempotencyKey keyIfNew) {
    if (semId(item.id))
        co_return co_await createComprador(item, keyIfNew);
    // The test above has already returned for an absent id, so the dereference here is defined.
    const HttpResponse r =
        co_await mapFailure(m_http->put(ApiPath("/compradores").id(*item.id), compradorPayload(item)),
                            "Erro ao salvar comprador");
    co_return itemFrom<CompradorItem>(r, "Comprador");
}

// Refuses an unsaved item before any request goes out, because there is no stored row to address.
// As this is a coroutine, the exception reaches the caller when the task is awaited, not at the
// call itself.
QCoro::Task<> AjustesRegistrosRepository::deleteComprador(CompradorItem item) {
    if (semId(item.id))
        throw AppException("Comprador ainda não foi salvo no banco.");
    // The response is discarded; completing without an exception is the only sign of success.
    co_await mapFailure(m_http->del(ApiPath("/compradores").id(*item.id)), "Erro ao excluir comprador");
}

// --- Suppliers ------------------------------------------------------------------------------------------

QCoro::Task<QList<FornecedorItem>> AjustesRegistrosRepository::readFornecedores() {
    // Unlike the buyer read, this adds no id check of its own and leaves the validation of an
    // entry to FornecedorItem::fromJson.
    const HttpResponse r = co_await mapFailure(m_http->get("/fornecedores"), "Erro ao carregar fornecedores");
    co_return listFrom<FornecedorItem>(r, "Fornecedor");
}

QCoro::Task<FornecedorItem> AjustesRegistrosRepository::createFornecedor(FornecedorItem item,
                                                                         IdempotencyKey key) {
    const HttpResponse r = co_await mapFailure(m_http->post("/fornecedores", fornecedorPayload(item), key),
                                               "Erro ao salvar fornecedor");
    co_return itemFrom<FornecedorItem>(r, "Fornecedor");
}

// Same save rule as for buyers: without an id the item is created under `keyIfNew`, and the caller
// receives the created record in place of an updated one.
QCoro::Task<FornecedorItem> AjustesRegistrosRepository::updateFornecedor(FornecedorItem item,
                                                                         IdempotencyKey keyIfNew) {
    if (semId(item.id))
        co_return co_await createFornecedor(item, keyIfNew);
    const HttpResponse r =
        co_await mapFailure(m_http->put(ApiPath("/fornecedores").id(*item.id), fornecedorPayload(item)),
                            "Erro ao salvar fornecedor");
    co_return itemFrom<FornecedorItem>(r, "Fornecedor");
}

QCoro::Task<> AjustesRegistrosRepository::deleteFornecedor(FornecedorItem item) {
    if (semId(item.id))
        throw AppException("Fornecedor ainda não foi salvo no banco.");
    co_await mapFailure(m_http->del(ApiPath("/fornecedores").id(*item.id)), "Erro ao excluir fornecedor");
}

// --- Species --------------------------------------------------------------------------------------------

QCoro::Task<QList<PeixeItem>> AjustesRegistrosRepository::readPeixes() {
    const HttpResponse r = co_await mapFailure(m_http->get("/peixes"), "Erro ao carregar espécies");
    co_return listFrom<PeixeItem>(r, "Espécie");
}

// The body is the item's own toJson(), with no separate payload function as for buyers or
// suppliers, so a change to that serialisation changes what both the create and the update send.
QCoro::Task<PeixeItem> AjustesRegistrosRepository::createPeixe(PeixeItem item, IdempotencyKey key) {
    const HttpResponse r =
        co_await mapFailure(m_http->post("/peixes", item.toJson(), key), "Erro ao salvar espécie");
    co_return itemFrom<PeixeItem>(r, "Espécie");
}

// An id that is present but empty also leads to the create, so a form may leave the field blank
// for a new species.
QCoro::Task<PeixeItem> AjustesRegistrosRepository::updatePeixe(PeixeItem item, IdempotencyKey keyIfNew) {
    if (semId(item.id))
        co_return co_await createPeixe(item, keyIfNew);
    const HttpResponse r = co_await mapFailure(m_http->put(ApiPath("/peixes").id(*item.id), item.toJson()),
                                               "Erro ao salvar espécie");
    co_return itemFrom<PeixeItem>(r, "Espécie");
}

QCoro::Task<> AjustesRegistrosRepository::deletePeixe(PeixeItem item) {
    if (semId(item.id))
        throw AppException("Espécie ainda não foi salva no banco.");
    co_await mapFailure(m_http->del(ApiPath("/peixes").id(*item.id)), "Erro ao excluir espécie");
}

// --- Payment methods ------------------------------------------------------------------------------------

QCoro::Task<QList<PagamentoItem>> AjustesRegistrosRepository::readPagamentos() {
    const HttpResponse r =
        co_await mapFailure(m_http->get("/formas-pagamento"), "Erro ao carregar formas de pagamento");
    co_return listFrom<PagamentoItem>(r, "Forma de pagamento");
}

// Create and update share pagamentoPayload, so a field added there reaches both requests.
QCoro::Task<PagamentoItem> AjustesRegistrosRepository::createPagamento(PagamentoItem item,
                                                                       IdempotencyKey key) {
    const HttpResponse r = co_await mapFailure(m_http->post("/formas-pagamento", pagamentoPayload(item), key),
                                               "Erro ao salvar forma de pagamento");
    co_return itemFrom<PagamentoItem>(r, "Forma de pagamento");
}

// A caller must pass a usable key even when it expects an update, because an item without an id
// takes the create path.
QCoro::Task<PagamentoItem> AjustesRegistrosRepository::updatePagamento(PagamentoItem item,
                                                                       IdempotencyKey keyIfNew) {
    if (semId(item.id))
        co_return co_await createPagamento(item, keyIfNew);
    const HttpResponse r =
        co_await mapFailure(m_http->put(ApiPath("/formas-pagamento").id(*item.id), pagamentoPayload(item)),
                            "Erro ao salvar forma de pagamento");
    co_return itemFrom<PagamentoItem>(r, "Forma de pagamento");
}

QCoro::Task<> AjustesRegistrosRepository::deletePagamento(PagamentoItem item) {
    if (semId(item.id))
        throw AppException("Forma de pagamento ainda não foi salva no banco.");
    co_await mapFailure(m_http->del(ApiPath("/formas-pagamento").id(*item.id)),
                        "Erro ao excluir forma de pagamento");
}

// --- Crew roles (their texts carry no accents) ------------------------------------------------------------

QCoro::Task<QList<FuncaoItem>> AjustesRegistrosRepository::readFuncoes() {
    const HttpResponse r = co_await mapFailure(m_http->get("/funcoes"), "Erro ao carregar funcoes");
    co_return listFrom<FuncaoItem>(r, "Função");
}

QCoro::Task<FuncaoItem> AjustesRegistrosRepository::createFuncao(FuncaoItem item, IdempotencyKey key) {
    const HttpResponse r =
        co_await mapFailure(m_http->post("/funcoes", funcaoPayload(item), key), "Erro ao salvar funcao");
    co_return itemFrom<FuncaoItem>(r, "Função");
}

// The id decides the verb: nullopt or "" leads to POST /funcoes with the key, while "3" leads to a
// PUT addressed to role 3 without it.
QCoro::Task<FuncaoItem> AjustesRegistrosRepository::updateFuncao(FuncaoItem item, IdempotencyKey keyIfNew) {
    if (semId(item.id))
        co_return co_await createFuncao(item, keyIfNew);
    const HttpResponse r = co_await mapFailure(
        m_http->put(ApiPath("/funcoes").id(*item.id), funcaoPayload(item)), "Erro ao salvar funcao");
    co_return itemFrom<FuncaoItem>(r, "Função");
}

QCoro::Task<> AjustesRegistrosRepository::deleteFuncao(FuncaoItem item) {
    if (semId(item.id))
        throw AppException("Funcao ainda nao foi salva no banco.");
    co_await mapFailure(m_http->del(ApiPath("/funcoes").id(*item.id)), "Erro ao excluir funcao");
}

// --- Expense categories -----------------------------------------------------------------------------------

QCoro::Task<QList<DespesaCategoriaItem>> AjustesRegistrosRepository::readDespesaCategorias() {
    // No mapFailure in this section or in the fixed expenses: a failed request reaches the caller
    // as the HTTP client raised it, so any wording for the user has to be chosen there.
    const HttpResponse r = co_await m_http->get("/despesa-categorias");
    co_return listFrom<DespesaCategoriaItem>(r, "Categoria de despesa");
}

// Takes loose values instead of an item. `mensal` can be given only here, since the update below
// has no parameter for it.
QCoro::Task<DespesaCategoriaItem> AjustesRegistrosRepository::createDespesaCategoria(QString nome,
                                                                                     bool mensal, bool ativo,
                                                                                     IdempotencyKey key) {
    const HttpResponse r =
        co_await m_http->post("/despesa-categorias", despesaCategoriaCreatePayload(nome, mensal, ativo), key);
    co_return itemFrom<DespesaCategoriaItem>(r, "Categoria de despesa");
}

// The id goes into the path as given and there is no fallback to a create, so the caller must hold
// the id of a stored category.
QCoro::Task<DespesaCategoriaItem> AjustesRegistrosRepository::updateDespesaCategoria(QString id, QString nome,
                                                                                     bool ativo) {
    const HttpResponse r = co_await m_http->put(ApiPath("/despesa-categorias").id(id),
                                                despesaCategoriaUpdatePayload(nome, ativo));
    co_return itemFrom<DespesaCategoriaItem>(r, "Categoria de despesa");
}

QCoro::Task<> AjustesRegistrosRepository::deleteDespesaCategoria(QString id) {
    co_await m_http->del(ApiPath("/despesa-categorias").id(id));
}

// --- Fixed monthly expenses --------------------------------------------------------------------------------

QCoro::Task<QList<DespesaFixaItem>> AjustesRegistrosRepository::listDespesasFixasMensais() {
    const HttpResponse r = co_await m_http->get("/despesas-fixas-mensais");
    co_return listFrom<DespesaFixaItem>(r, "Despesa fixa");
}

// Create and update build their bodies with different functions, so a new field of a fixed expense
// has to be considered in both.
QCoro::Task<DespesaFixaItem> AjustesRegistrosRepository::createDespesaFixaMensal(DespesaFixaItem item,
                                                                                 IdempotencyKey key) {
    const HttpResponse r =
        co_await m_http->post("/despesas-fixas-mensais", despesaFixaCreatePayload(item), key);
    co_return itemFrom<DespesaFixaItem>(r, "Despesa fixa");
}

// An item without an id is an error here, not a creation: the method receives no idempotency key
// that a POST could use. The exception is thrown before any request is made.
QCoro::Task<DespesaFixaItem> AjustesRegistrosRepository::updateDespesaFixaMensal(DespesaFixaItem item) {
    if (semId(item.id))
        throw AppException("Despesa fixa sem id para atualização");
    const HttpResponse r =
        co_await m_http->put(ApiPath("/despesas-fixas-mensais").id(*item.id), despesaFixaUpdatePayload(item));
    co_return itemFrom<DespesaFixaItem>(r, "Despesa fixa");
}

// Takes the bare id, with no check for an unsaved item, so that check belongs to the caller.
QCoro::Task<> AjustesRegistrosRepository::deleteDespesaFixaMensal(QString id) {
    co_await m_http->del(ApiPath("/despesas-fixas-mensais").id(id));
}

// --- Fishermen and allocations
// ------------------------------------------------------------------------------

QCoro::Task<QList<PescadorItem>> AjustesRegistrosRepository::listPescadores(QString barcoId) {
    // The boat filter is optional: barcoQuery leaves the parameter out for an empty id, which is
    // what readPescadores relies on.
    const HttpResponse r =
        co_await mapFailure(m_http->get("/pescadores", barcoQuery(barcoId)), "Erro ao carregar pescadores");
    co_return listFrom<PescadorItem>(r, "Pescador");
}

// Not a coroutine itself: it hands on the task of listPescadores. The `{}` becomes an empty boat
// id, hence a request without the filter.
QCoro::Task<QList<PescadorItem>> AjustesRegistrosRepository::readPescadores() {
    return listPescadores({});
}

QCoro::Task<PescadorItem> AjustesRegistrosRepository::createPescador(PescadorItem item, IdempotencyKey key) {
    const HttpResponse r = co_await mapFailure(m_http->post("/pescadores", pescadorPayload(item), key),
                                               "Erro ao salvar pescador");
    co_return itemFrom<PescadorItem>(r, "Pescador");
}

// Moving a fisherman from unsaved to saved needs no separate call: the missing id selects the
// create, and the returned item should replace the caller's copy, which still lacks the id.
QCoro::Task<PescadorItem> AjustesRegistrosRepository::updatePescador(PescadorItem item,
                                                                     IdempotencyKey keyIfNew) {
    if (semId(item.id))
        co_return co_await createPescador(item, keyIfNew);
    const HttpResponse r = co_await mapFailure(
        m_http->put(ApiPath("/pescadores").id(*item.id), pescadorPayload(item)), "Erro ao salvar pescador");
    co_return itemFrom<PescadorItem>(r, "Pescador");
}

QCoro::Task<> AjustesRegistrosRepository::deletePescador(PescadorItem item) {
    if (semId(item.id))
        throw AppException("Pescador ainda nao foi salvo no banco.");
    co_await mapFailure(m_http->del(ApiPath("/pescadores").id(*item.id)), "Erro ao excluir pescador");
}

// Walks the boats in the order of the response text. QJsonObject keeps its keys sorted, so the
// order is taken from the raw bytes and the object serves only for lookup: for {"Z":[…],"A":[…]}
// the loop inserts Z and then A, where iterating the object would give A first. An empty object
// gives an empty map.
BarcosAdmMap barcosAdmFromBody(const QByteArray& body) {
    const QString what = QStringLiteral("Alocação");
    const QJsonObject obj = requireObject(parseBody(body), what);
    BarcosAdmMap map;
    // The body is scanned a second time here just for its key order; looping over `obj` would lose
    // it.
    for (const QString& nome : jsonObjectKeysInOrder(body)) {
        // An exception from one allocation's fromJson leaves this function as well, so no partly
        // filled map is returned.
        map.insert(nome, readJsonList<BarcoAlocacao>(obj.value(nome), what, [](const QJsonObject& o) {
                       return BarcoAlocacao::fromJson(o);
                   }));
    }
    return map;
}

// The raw body is passed on, not a parsed document, because the order of the names can only be
// recovered from the text.
QCoro::Task<BarcosAdmMap> AjustesRegistrosRepository::readBarcosAdm() {
    const HttpResponse r =
        co_await mapFailure(m_http->get("/ajustes/barcos-adm"), "Erro ao carregar Barcos Adm");
    co_return barcosAdmFromBody(r.body);
}

// Creation has a payload function of its own, apart from the one for updates; a changed field has
// to be weighed in both.
QCoro::Task<BarcoAlocacao> AjustesRegistrosRepository::createBarcoAdmAlocacao(BarcoAlocacao item,
                                                                              IdempotencyKey key) {
    const HttpResponse r = co_await mapFailure(
        m_http->post("/ajustes/barcos-adm", alocacaoCreatePayload(item), key), "Erro ao alocar pescador");
    co_return itemFrom<BarcoAlocacao>(r, "Alocação");
}

// Without an id this goes through createBarcoAdmAlocacao, and so uses the creation payload and
// that method's failure text as well as the key.
QCoro::Task<BarcoAlocacao> AjustesRegistrosRepository::updateBarcoAdmAlocacao(BarcoAlocacao item,
                                                                              IdempotencyKey keyIfNew) {
    if (semId(item.id))
        co_return co_await createBarcoAdmAlocacao(item, keyIfNew);
    const HttpResponse r = co_await mapFailure(
        m_http->put(ApiPath("/ajustes/barcos-adm").id(*item.id), alocacaoUpdatePayload(item)),
        "Erro ao salvar alocacao");
    co_return itemFrom<BarcoAlocacao>(r, "Alocação");
}

// The id identifies the allocation, not the fisherman or the boat, so only an allocation that came
// from the server can be removed.
QCoro::Task<> AjustesRegistrosRepository::deleteBarcoAdmAlocacao(BarcoAlocacao item) {
    if (semId(item.id))
        throw AppException("Alocacao ainda nao foi salva no banco.");
    co_await mapFailure(m_http->del(ApiPath("/ajustes/barcos-adm").id(*item.id)), "Erro ao excluir alocacao");
}

// --- Reserve boxes
// ------------------------------------------------------------------------------------------

QCoro::Task<QList<CaixaReservaItem>> AjustesRegistrosRepository::readCaixaReservas(QString barcoId) {
    // With an empty boat id the query has no barco_id and the request is not narrowed to one boat.
    const HttpResponse r = co_await mapFailure(m_http->get("/ajustes/caixa-reservas", barcoQuery(barcoId)),
                                               "Erro ao carregar caixas e reservas");
    co_return listFrom<CaixaReservaItem>(r, "Caixa ou reserva");
}

QCoro::Task<CaixaReservaItem> AjustesRegistrosRepository::createCaixaReserva(CaixaReservaItem item,
                                                                             IdempotencyKey key) {
    const HttpResponse r =
        co_await mapFailure(m_http->post("/ajustes/caixa-reservas", caixaReservaPayload(item), key),
                            "Erro ao salvar caixa ou reserva");
    co_return itemFrom<CaixaReservaItem>(r, "Caixa ou reserva");
}

// As with the other registers that fall back to a create, the id alone decides: nothing here
// checks whether the box still exists, and a PUT the server rejects fails with the text given
// below.
QCoro::Task<CaixaReservaItem> AjustesRegistrosRepository::updateCaixaReserva(CaixaReservaItem item,
                                                                             IdempotencyKey keyIfNew) {
    if (semId(item.id))
        co_return co_await createCaixaReserva(item, keyIfNew);
    const HttpResponse r = co_await mapFailure(
        m_http->put(ApiPath("/ajustes/caixa-reservas").id(*item.id), caixaReservaPayload(item)),
        "Erro ao salvar caixa ou reserva");
    co_return itemFrom<CaixaReservaItem>(r, "Caixa ou reserva");
}

// An unsaved box is stopped here with a text of its own, so the user does not get the general
// deletion failure for something that was never stored.
QCoro::Task<> AjustesRegistrosRepository::deleteCaixaReserva(CaixaReservaItem item) {
    if (semId(item.id))
        throw AppException("Caixa ou reserva ainda não foi salvo no banco.");
    co_await mapFailure(m_http->del(ApiPath("/ajustes/caixa-reservas").id(*item.id)),
                        "Erro ao excluir caixa ou reserva");
}

// --- Settlement configuration
// --------------------------------------------------------------------------------

QCoro::Task<AcertoConfigMap> AjustesRegistrosRepository::readAcertoConfig() {
    // The bytes go to acertoConfigMapFromJson unparsed, so that function, not parseBody here, sets
    // how a malformed body is reported.
    const HttpResponse r =
        co_await mapFailure(m_http->get("/ajustes/acerto-config"), "Erro ao carregar configuração de acerto");
    co_return acertoConfigMapFromJson(r.body);
}

// Sends the map for the boats in one PUT, as there is no write for a single boat here. The answer
// is discarded, so a caller that needs the stored state reads it again.
QCoro::Task<> AjustesRegistrosRepository::writeAcertoConfig(AcertoConfigMap porBarcoId) {
    co_await mapFailure(m_http->put("/ajustes/acerto-config", acertoConfigMapToJson(porBarcoId)),
                        "Erro ao salvar configuração de acerto");
}

// --- Company data, users and profiles
// ------------------------------------------------------------------------

QCoro::Task<ContaInfo> AjustesRegistrosRepository::readContaInfo() {
    const HttpResponse r = co_await mapFailure(m_http->get("/conta"), "Erro ao carregar dados da conta");
    co_return ContaInfo::fromJson(requireObject(parseBody(r.body), QStringLiteral("Conta")));
}

// Writes to the same path readContaInfo reads, but returns nothing: values the server may have
// adjusted are seen only after another read.
QCoro::Task<> AjustesRegistrosRepository::writeEmpresa(EmpresaForm form) {
    co_await mapFailure(m_http->put("/conta", form.toJson()), "Erro ao salvar dados da administração");
}

QCoro::Task<QList<UsuarioItem>> AjustesRegistrosRepository::readUsuarios() {
    const HttpResponse r = co_await mapFailure(m_http->get("/usuarios"), "Erro ao carregar usuarios");
    co_return listFrom<UsuarioItem>(r, "Usuário");
}

QCoro::Task<QList<PerfilItem>> AjustesRegistrosRepository::readPerfis() {
    const HttpResponse r = co_await mapFailure(m_http->get("/perfis"), "Erro ao carregar perfis");
    co_return listFrom<PerfilItem>(r, "Perfil");
}

// Returns the profile's permission map as raw JSON, not as a typed item. The id is checked first,
// so an unsaved profile fails before any request; a valid one leads to its `permissoes` path under
// /perfis.
QCoro::Task<QJsonObject> AjustesRegistrosRepository::readPermissoesPerfil(QString perfilId) {
    if (!perfilIdValido(perfilId))
        throw AppException("Perfil ainda nao foi salvo no banco");
    const HttpResponse r = co_await mapFailure(
        m_http->get(ApiPath("/perfis").id(perfilId).then("/permissoes")), "Erro ao carregar permissoes");
    // Two levels must be objects: the body itself, then its `permissoes` member. A body of {}
    // passes the first test and fails the second.
    const QJsonObject o = requireObject(parseBody(r.body), QStringLiteral("Permissões"));
    // A missing map must not read as an empty one: every edit sends the whole map, built on what was read.
    co_return requireObject(o.value("permissoes"), QStringLiteral("Permissões"));
}

// --- Light lists
// ------------------------------------------------------------------------------------------------

QCoro::Task<QList<CompradorApiItem>> readCompradoresApi(std::shared_ptr<HttpClient> http) {
    const HttpResponse r = co_await http->get("/compradores");
    co_return readJsonList<CompradorApiItem>(
        parseBody(r.body), "Comprador", [](const QJsonObject& o) { return CompradorApiItem::fromJson(o); });
}

// The supplier counterpart of the light buyer list: same path as readFornecedores, built into the
// FornecedorApiItem type, with request errors passed on unchanged.
QCoro::Task<QList<FornecedorApiItem>> readFornecedoresApi(std::shared_ptr<HttpClient> http) {
    const HttpResponse r = co_await http->get("/fornecedores");
    co_return readJsonList<FornecedorApiItem>(
        parseBody(r.body), "Fornecedor", [](const QJsonObject& o) { return FornecedorApiItem::fromJson(o); });
}
