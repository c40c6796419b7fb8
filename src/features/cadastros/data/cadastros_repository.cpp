/*
 * Carries out the reads and writes of the registers and settings over HTTP and decodes the answers
 * into typed records. The registros constants hold each register's path and message texts, and the
 * ajustes_detail functions combine them with a request, so one set of operations serves all those
 * registers. The other methods name their paths themselves. Most requests pass through mapFailure,
 * which attaches a text for the user; expense categories, fixed expenses and the light lists let
 * the transport's failure through. The methods are coroutines that take their arguments by value,
 * so these survive each suspension.
 */
#include "features/cadastros/data/cadastros_repository.h"

#include "core/http/api_path.h"
#include "core/http/app_exception.h"
#include "core/http/failure_mapping.h"
#include "core/http/http_client.h"
#include "core/http/http_messages.h"
#include "core/json/json_fields.h"

#include <QUuid>

namespace {

using jsonfields::parseBody;
using jsonfields::requireObject;

// The text in what names the kind of record to the JSON helpers; R supplies the decoding through
// its static fromJson.
template <typename R> QList<R> listFrom(const HttpResponse& r, const QString& what) {
    return readJsonList<R>(parseBody(r.body), what, [](const QJsonObject& o) { return R::fromJson(o); });
}

template <typename R> R itemFrom(const HttpResponse& r, const QString& what) {
    return R::fromJson(requireObject(parseBody(r.body), what));
}

// An id that is absent and one that is empty both count as unsaved, since neither can name a
// record in a path.
bool semId(const std::optional<QString>& id) {
    return !id || id->isEmpty();
}

} // namespace

// --- The registers ---------------------------------------------------------------------------------------

namespace registros {
// The buyer list is where sales pick a buyer by id: an entry without one fails the whole read.
const CadastroRegister compradores{"/compradores",
                                   "compradores",
                                   "comprador",
                                   "Comprador ainda não foi salvo no banco.",
                                   "Comprador",
                                   {},
                                   [](const QJsonObject& o) { jsonfields::requiredText(o, "id"); }};
// The members left out here keep their defaults. With falhaCriar empty, a failed creation reads
// "Erro ao salvar fornecedor", composed from the singular; the same holds for the other registers
// that stop after five values.
const CadastroRegister fornecedores{"/fornecedores", "fornecedores", "fornecedor",
                                    "Fornecedor ainda não foi salvo no banco.", "Fornecedor"};
const CadastroRegister peixes{"/peixes", "espécies", "espécie", "Espécie ainda não foi salva no banco.",
                              "Espécie"};
const CadastroRegister pagamentos{"/formas-pagamento", "formas de pagamento", "forma de pagamento",
                                  "Forma de pagamento ainda não foi salva no banco.", "Forma de pagamento"};
// The crew roles' texts carry no accents.
const CadastroRegister funcoes{"/funcoes", "funcoes", "funcao", "Funcao ainda nao foi salva no banco.",
                               "Função"};
const CadastroRegister pescadores{"/pescadores", "pescadores", "pescador",
                                  "Pescador ainda nao foi salvo no banco.", "Pescador"};
// Listed as a map by boat name (readBarcosAdm); only its writes go through the register operations.
const CadastroRegister alocacoes{
    "/ajustes/barcos-adm",    "Barcos Adm", "alocacao", "Alocacao ainda nao foi salva no banco.", "Alocação",
    "Erro ao alocar pescador"};
const CadastroRegister caixas{"/ajustes/caixa-reservas", "caixas e reservas", "caixa ou reserva",
                              "Caixa ou reserva ainda não foi salvo no banco.", "Caixa ou reserva"};
} // namespace registros

namespace ajustes_detail {

// The register is copied into the frame, so the caller's object need not outlive the request. For
// peixes the failure text becomes "Erro ao carregar espécies".
QCoro::Task<HttpResponse> lerLista(std::shared_ptr<HttpClient> http, CadastroRegister reg,
                                   HttpOptions options) {
    co_return co_await mapFailure(http->get(reg.path, std::move(options)),
                                  QStringLiteral("Erro ao carregar ") + reg.plural);
}

QCoro::Task<HttpResponse> criar(std::shared_ptr<HttpClient> http, CadastroRegister reg, QJsonObject corpo,
                                IdempotencyKey key) {
    // A register's own creation text wins over the composed one: alocacoes gives "Erro ao alocar
    // pescador", while pescadores falls back to "Erro ao salvar pescador".
    const QString falha =
        reg.falhaCriar.isEmpty() ? QStringLiteral("Erro ao salvar ") + reg.singular : reg.falhaCriar;
    co_return co_await mapFailure(http->post(reg.path, corpo, key), falha);
}

QCoro::Task<HttpResponse> salvar(std::shared_ptr<HttpClient> http, CadastroRegister reg, QString id,
                                 QJsonObject corpo) {
    // No idempotency key is sent, unlike in criar and excluir: a PUT replaces the record under its
    // id, so by HTTP's definition repeating it has the same effect as sending it once.
    co_return co_await mapFailure(http->put(ApiPath(reg.path).id(id), corpo),
                                  QStringLiteral("Erro ao salvar ") + reg.singular);
}

QCoro::Task<> excluir(std::shared_ptr<HttpClient> http, CadastroRegister reg, QString id,
                      IdempotencyKey key) {
    co_await mapFailure(http->del(ApiPath(reg.path).id(id), key),
                        QStringLiteral("Erro ao excluir ") + reg.singular);
}

// The name handed on for a wrong shape is registro, the capitalized form, not the singular used in
// the failure texts.
QJsonObject objetoDe(const HttpResponse& r, const CadastroRegister& reg) {
    return requireObject(parseBody(r.body), reg.registro);
}

QJsonArray listaDe(const HttpResponse& r, const CadastroRegister& reg) {
    return jsonfields::requireArray(parseBody(r.body), reg.registro);
}

} // namespace ajustes_detail

// --- Expense categories -----------------------------------------------------------------------------------

QCoro::Task<QList<DespesaCategoriaItem>> CadastrosRepository::readDespesaCategorias() {
    // There is no mapFailure in this group, so callers receive the transport's own failure and
    // have to word it themselves.
    const HttpResponse r = co_await m_http->get("/despesa-categorias");
    co_return listFrom<DespesaCategoriaItem>(r, "Categoria de despesa");
}

QCoro::Task<DespesaCategoriaItem>
CadastrosRepository::createDespesaCategoria(QString nome, bool mensal, bool ativo, IdempotencyKey key) {
    // The answer is decoded as the stored record, so the caller gets the id the service assigned
    // rather than its own input back.
    const HttpResponse r =
        co_await m_http->post("/despesa-categorias", despesaCategoriaCreatePayload(nome, mensal, ativo), key);
    co_return itemFrom<DespesaCategoriaItem>(r, "Categoria de despesa");
}

QCoro::Task<DespesaCategoriaItem> CadastrosRepository::updateDespesaCategoria(QString id, QString nome,
                                                                              bool ativo) {
    // The body holds name and active flag alone; mensal is not a parameter because the update does
    // not send it.
    const HttpResponse r = co_await m_http->put(ApiPath("/despesa-categorias").id(id),
                                                despesaCategoriaUpdatePayload(nome, ativo));
    co_return itemFrom<DespesaCategoriaItem>(r, "Categoria de despesa");
}

QCoro::Task<> CadastrosRepository::deleteDespesaCategoria(QString id, IdempotencyKey key) {
    co_await m_http->del(ApiPath("/despesa-categorias").id(id), key);
}

// --- Fixed monthly expenses --------------------------------------------------------------------------------

QCoro::Task<QList<DespesaFixaItem>> CadastrosRepository::listDespesasFixasMensais() {
    const HttpResponse r = co_await m_http->get("/despesas-fixas-mensais");
    co_return listFrom<DespesaFixaItem>(r, "Despesa fixa");
}

QCoro::Task<DespesaFixaItem> CadastrosRepository::createDespesaFixaMensal(DespesaFixaItem item,
                                                                          IdempotencyKey key) {
    const HttpResponse r =
        co_await m_http->post("/despesas-fixas-mensais", despesaFixaCreatePayload(item), key);
    co_return itemFrom<DespesaFixaItem>(r, "Despesa fixa");
}

QCoro::Task<DespesaFixaItem> CadastrosRepository::updateDespesaFixaMensal(DespesaFixaItem item) {
    // This check has to come before the path is built: it is what makes dereferencing item.id
    // below valid, and it stops an empty id from forming a path that names no record.
    if (semId(item.id))
        throw AppException::notSent(QStringLiteral("Despesa fixa sem id para atualização"));
    const HttpResponse r =
        co_await m_http->put(ApiPath("/despesas-fixas-mensais").id(*item.id), despesaFixaUpdatePayload(item));
    co_return itemFrom<DespesaFixaItem>(r, "Despesa fixa");
}

QCoro::Task<> CadastrosRepository::deleteDespesaFixaMensal(QString id, IdempotencyKey key) {
    co_await m_http->del(ApiPath("/despesas-fixas-mensais").id(id), key);
}

// --- Allocations
// ------------------------------------------------------------------------------------------

BarcosAdmMap barcosAdmFromBody(const QByteArray& body) {
    const QString what = QStringLiteral("Alocação");
    // The body is read twice on purpose. QJsonObject sorts its keys, so it supplies the values,
    // while the written order is taken from the raw bytes. A body with "Sol" before "Atlas" gives
    // a map in that order, where walking the object would put "Atlas" first.
    const QJsonObject obj = requireObject(parseBody(body), what);
    BarcosAdmMap map;
    for (const QString& nome : jsonObjectKeysInOrder(body)) {
        map.insert(nome, readJsonList<BarcoAlocacao>(obj.value(nome), what, [](const QJsonObject& o) {
                       return BarcoAlocacao::fromJson(o);
                   }));
    }
    return map;
}

QCoro::Task<BarcosAdmMap> CadastrosRepository::readBarcosAdm() {
    // Only the request is inside mapFailure; an answer of the wrong shape fails later, in
    // barcosAdmFromBody, with that function's own error.
    const HttpResponse r =
        co_await mapFailure(m_http->get("/ajustes/barcos-adm"), "Erro ao carregar Barcos Adm");
    co_return barcosAdmFromBody(r.body);
}

// --- Settlement configuration
// --------------------------------------------------------------------------------

QCoro::Task<AcertoConfigMap> CadastrosRepository::readAcertoConfig() {
    // The raw bytes go to the parser instead of a parsed object, because the order of the boats
    // can be recovered only from the text.
    const HttpResponse r =
        co_await mapFailure(m_http->get("/ajustes/acerto-config"), "Erro ao carregar configuração de acerto");
    co_return acertoConfigMapFromJson(r.body);
}

namespace {
// The boat and the value a refusal's "detail" names: "loc" is body, the boat's key, the field and, for an
// item of a list, its row.
std::optional<std::pair<QString, ProblemaConfigAcerto>> recusaDeUmValor(const HttpFailure& f) {
    // Any other status, or a body that is not an object, names no single value, and the caller
    // then reports the general failure.
    if (f.status() != 422 || !f.body().isObject())
        return std::nullopt;
    // Each step tolerates a wrong shape: Qt turns a value of another kind into an empty array or
    // object, and first() on an empty array gives an undefined value. Such a body therefore ends
    // at the size check below instead of failing here. Only the first entry of the list is used,
    // so further refusals are not reported.
    const QJsonArray detalhe = f.body().toObject().value(QLatin1String("detail")).toArray();
    const QJsonObject item = detalhe.first().toObject();
    const QJsonArray loc = item.value(QLatin1String("loc")).toArray();
    if (loc.size() < 3 || !loc.at(1).isString() || !loc.at(2).isString() || !item.value("msg").isString())
        return std::nullopt;
    // For a loc of ["body", "7", "receptores", 1, "pct"] the boat is "7", campo is "receptores"
    // and indice becomes 1; what follows the row is ignored. For ["body", "7", "pctDono"] indice
    // keeps its default of -1.
    ProblemaConfigAcerto p{loc.at(2).toString(), item.value(QLatin1String("msg")).toString()};
    if (loc.size() > 3 && loc.at(3).isDouble())
        p.indice = loc.at(3).toInt();
    return std::make_pair(loc.at(1).toString(), p);
}
} // namespace

QCoro::Task<> CadastrosRepository::writeAcertoConfig(AcertoConfigMap porBarcoId) {
    std::optional<HttpFailure> falha;
    try {
        // The map must already be keyed by boat id, as acertoConfigPayloadPorBarcoId leaves it;
        // nothing here converts names.
        co_await m_http->put("/ajustes/acerto-config", acertoConfigMapToJson(porBarcoId));
        // Success leaves here, so the code after the try block runs only with falha set, which is
        // what makes its dereferences valid.
        co_return;
    } catch (const HttpFailure& f) {
        // The copy is needed because f ends with the handler. Exceptions of other types are not
        // caught and leave the coroutine unchanged.
        falha = f;
    }
    // The texts every operation's failure reads as (mapFailure's), and beside them the value refused.
    const std::optional<QString> texto = friendlyHttpText(*falha);
    // The last argument is true only when no friendly text was found and the fallback is used.
    const AppException comum(texto.value_or(QStringLiteral("Erro ao salvar configuração de acerto")), *falha,
                             !texto.has_value());
    // The specific refusal is tried first and carries the general exception along with the boat's
    // key and the problem, so the general text is not lost.
    if (const auto valor = recusaDeUmValor(*falha))
        throw RecusaConfigAcerto(comum, valor->first, valor->second);
    throw comum;
}

// --- Company data, users and profiles
// ------------------------------------------------------------------------

QCoro::Task<ContaInfo> CadastrosRepository::readContaInfo() {
    const HttpResponse r = co_await mapFailure(m_http->get("/conta"), "Erro ao carregar dados da conta");
    co_return ContaInfo::fromJson(requireObject(parseBody(r.body), QStringLiteral("Conta")));
}

QCoro::Task<> CadastrosRepository::writeEmpresa(EmpresaForm form) {
    // The answer's body is not read, so a caller that needs the stored company data has to call
    // readContaInfo again.
    co_await mapFailure(m_http->put("/conta", form.toJson()), "Erro ao salvar dados da administração");
}

QCoro::Task<QList<UsuarioItem>> CadastrosRepository::readUsuarios() {
    const HttpResponse r = co_await mapFailure(m_http->get("/usuarios"), "Erro ao carregar usuarios");
    co_return listFrom<UsuarioItem>(r, "Usuário");
}

QCoro::Task<QList<PerfilItem>> CadastrosRepository::readPerfis() {
    const HttpResponse r = co_await mapFailure(m_http->get("/perfis"), "Erro ao carregar perfis");
    co_return listFrom<PerfilItem>(r, "Perfil");
}

QCoro::Task<QJsonObject> CadastrosRepository::readPermissoesPerfil(QString perfilId) {
    // The id becomes part of the path, so it is checked before any request is made.
    if (!perfilIdValido(perfilId))
        throw AppException("Perfil ainda nao foi salvo no banco");
    const HttpResponse r = co_await mapFailure(
        m_http->get(ApiPath("/perfis").id(perfilId).then("/permissoes")), "Erro ao carregar permissoes");
    // Two levels are required: the answer must be an object, and so must its "permissoes" member,
    // which is what gets returned.
    const QJsonObject o = requireObject(parseBody(r.body), QStringLiteral("Permissões"));
    // A missing map must not read as an empty one: every edit sends the whole map, built on what was read.
    co_return requireObject(o.value("permissoes"), QStringLiteral("Permissões"));
}

// --- Light lists
// ------------------------------------------------------------------------------------------------

QCoro::Task<QList<CompradorApiItem>> readCompradoresApi(std::shared_ptr<HttpClient> http) {
    // This bypasses the repository and mapFailure. CompradorApiItem requires an id, so a buyer
    // without one fails the read here, just as the check in registros::compradores demands.
    const HttpResponse r = co_await http->get("/compradores");
    co_return readJsonList<CompradorApiItem>(
        parseBody(r.body), "Comprador", [](const QJsonObject& o) { return CompradorApiItem::fromJson(o); });
}

QCoro::Task<QList<FornecedorApiItem>> readFornecedoresApi(std::shared_ptr<HttpClient> http) {
    // The rows come from the same path as the supplier register, but that register sets no id
    // check; here FornecedorApiItem itself requires the id.
    const HttpResponse r = co_await http->get("/fornecedores");
    co_return readJsonList<FornecedorApiItem>(
        parseBody(r.body), "Fornecedor", [](const QJsonObject& o) { return FornecedorApiItem::fromJson(o); });
}
