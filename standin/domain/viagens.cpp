/*
 * Answers the HTTP routes that list, read, create, edit and delete trips, and moves a trip from
 * aberta to em_viagem, from em_viagem to descarregando and from vendas_lancadas to fechada. The
 * handlers that write check the permission first, then the request, and touch the tables inside
 * store.transaction. Their answers come from the row read again through carregar and paraJson,
 * while listar builds the same fields in SQL from kItemFields, so the two must change together.
 * The schema also creates viagens_idempotencia, which the haul and conference creates share.
 * Seeding reads the boats, so those must be in place before it runs.
 */
#include "core/clock/clock_providers.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/router.h"
#include "server/server.h"
#include "store/paged_json.h"
#include "store/store.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <limits>

namespace standin::viagens_producao {
// Defined in viagens_producao.cpp and declared by hand here, as is the expense check below. A
// changed signature has to be changed in both places, or the program no longer links.
bool temLargadaSalva(Store& store, const QString& contaId, const QString& viagemId);
}
namespace standin::financeiro_despesas {
bool temDespesaPreSaida(Store& store, const QString& contaId, const QString& viagemId);
}

// The trips family: list, detail, the administrator's edit and delete, and the status moves the client
// makes here. Every row belongs to one organisation (conta_id) and is read only through it.
namespace standin::viagens {

namespace {

// The position in this list is the order of the trip flow. seedBarco indexes it from the newest
// trip backwards and compares positions to decide which trips have a return date, so a status
// inserted or moved here shifts the demo data. The handlers spell out their own from and to
// statuses and do not read this list.
const QStringList kStatusOrdem{QStringLiteral("aberta"),          QStringLiteral("em_viagem"),
                               QStringLiteral("descarregando"),   QStringLiteral("conferencia_fechada"),
                               QStringLiteral("vendas_lancadas"), QStringLiteral("fechada"),
                               QStringLiteral("acertada")};

// The select list of carregar. Every column paraJson reads has to be named here; conta_id is left
// out because it is only used to filter and is not part of the answer.
const QString kColunas =
    QStringLiteral("id, barco_id, numero, status, data_saida, data_retorno, observacoes, "
                   "criado_em, tripulacao_snapshot, importada, lote_importacao");

// QVariant::toString turns a null into an empty text, so the null is tested first. A trip that has
// no return date then answers null and not "".
QJsonValue textoOuNull(const QVariant& v) {
    return v.isValid() && !v.isNull() ? QJsonValue(v.toString()) : QJsonValue(QJsonValue::Null);
}

QJsonObject paraJson(const Store::Row& r) {
    // The crew snapshot is stored as JSON text and sent as a real list. Text that is empty, broken
    // or holds an object parses to something other than an array and is answered as [], matching
    // the CASE expression in kItemFields.
    const QJsonDocument snap =
        QJsonDocument::fromJson(r.value(QStringLiteral("tripulacao_snapshot")).toString().toUtf8());
    return QJsonObject{
        {QStringLiteral("id"), r.value(QStringLiteral("id")).toString()},
        {QStringLiteral("barco_id"), r.value(QStringLiteral("barco_id")).toString()},
        {QStringLiteral("numero"), r.value(QStringLiteral("numero")).toLongLong()},
        {QStringLiteral("status"), r.value(QStringLiteral("status")).toString()},
        {QStringLiteral("data_saida"), textoOuNull(r.value(QStringLiteral("data_saida")))},
        {QStringLiteral("data_retorno"), textoOuNull(r.value(QStringLiteral("data_retorno")))},
        {QStringLiteral("observacoes"), textoOuNull(r.value(QStringLiteral("observacoes")))},
        {QStringLiteral("criado_em"), r.value(QStringLiteral("criado_em")).toString()},
        {QStringLiteral("tripulacao_snapshot"), snap.isArray() ? snap.array() : QJsonArray{}},
        {QStringLiteral("importada"), r.value(QStringLiteral("importada")).toBool()},
        {QStringLiteral("lote_importacao"), textoOuNull(r.value(QStringLiteral("lote_importacao")))},
    };
}

// Loads one trip or throws the 404. Because conta_id is part of the lookup, another organisation's
// trip id gives the same answer as an id that does not exist. Callers also use it purely as an
// existence check.
Store::Row carregar(Store& store, const QString& contaId, const QString& id) {
    const auto row = store.queryOne(
        QStringLiteral("SELECT %1 FROM viagens WHERE conta_id = ? AND id = ?").arg(kColunas), {contaId, id});
    if (!row)
        throw notFound(QStringLiteral("Viagem não encontrada."));
    return *row;
}

// A calendar date written yyyy-mm-dd; the service never rolls an impossible date over.
bool dataIsoValida(const QString& texto) {
    // Pins the zero-padded form before parsing: "2025-2-3" has 8 characters and is refused here,
    // while "2025-02-30" has the right length and fails in the parse below.
    if (texto.size() != 10)
        return false;
    return QDate::fromString(texto, QStringLiteral("yyyy-MM-dd")).isValid();
}

// UTC with milliseconds, such as 2025-01-31T08:00:00.000Z. The demo trips write criado_em in the
// same form, so the texts also compare in time order.
QString agoraIso(Request& req) {
    return req.now().toUTC().toString(Qt::ISODateWithMs);
}

// A move along the status machine: only from `de`, else 409 naming where the trip stands.
Reply transicionar(Request& req, const QString& de, const QString& para, const QString& acaoTexto,
                   const std::function<void(Store&, const QString&)>& extra = {}) {
    const CurrentUser& user = currentUser(req);
    const QString id = req.param(QStringLiteral("id"));
    Store& store = req.store();
    // The status is read, compared and written in one transaction, so two requests cannot both
    // take the same step from the same status. The hook runs inside it as well.
    return store.transaction([&] {
        const Store::Row atual = carregar(store, user.contaId, id);
        const QString status = atual.value(QStringLiteral("status")).toString();
        if (status != de)
            throw httpError(
                409,
                QStringLiteral("Não é possível %1: a viagem está com status \"%2\".").arg(acaoTexto, status),
                QJsonObject{{QStringLiteral("error"), QStringLiteral("status_invalido")}});
        store.exec(QStringLiteral("UPDATE viagens SET status = ? WHERE conta_id = ? AND id = ?"),
                   {para, user.contaId, id});
        // The hook runs after the new status is written. A hook that refuses does so by throwing,
        // and relies on the transaction to undo that update; moving the call outside would leave
        // the trip advanced despite the refusal.
        if (extra)
            extra(store, id);
        // Read again instead of reusing atual, which still holds the old status and none of what
        // the hook wrote, such as the return date set by fechar.
        return jsonReply(paraJson(carregar(store, user.contaId, id)));
    });
}

// One trip as paraJson writes it; a stored snapshot that is not a JSON list reads as an empty one.
const QList<JsonField> kItemFields{
    {"id", QStringLiteral("id")},
    {"barco_id", QStringLiteral("barco_id")},
    {"numero", QStringLiteral("numero")},
    {"status", QStringLiteral("status")},
    {"data_saida", QStringLiteral("data_saida")},
    {"data_retorno", QStringLiteral("data_retorno")},
    {"observacoes", QStringLiteral("observacoes")},
    {"criado_em", QStringLiteral("criado_em")},
    {"tripulacao_snapshot",
     QStringLiteral("CASE WHEN json_valid(tripulacao_snapshot) AND ltrim(tripulacao_snapshot) LIKE '[%' "
                    "THEN tripulacao_snapshot ELSE '[]' END"),
     JsonField::RawJson},
    {"importada", QStringLiteral("importada"), JsonField::Bool},
    {"lote_importacao", QStringLiteral("lote_importacao")},
};

Reply listar(Request& req) {
    const CurrentUser& user = currentUser(req);
    const Paging paging = req.paging(50, 1000);
    // The organisation filter is always the first condition, and the optional filters are only
    // added with AND, so they can narrow the list but never widen it to another organisation.
    PagedSelect select{
        QStringLiteral("viagens"), QStringLiteral("conta_id = ?"), {user.contaId}, kItemFields};
    // An empty value counts as no filter: "?barco_id=" lists the trips of all the organisation's
    // boats.
    if (const auto barco = req.query(QStringLiteral("barco_id")); barco && !barco->isEmpty()) {
        // Placeholders bind by position, so each added condition is followed at once by its
        // parameter. With both filters the order is organisation, boat, status, which is also the
        // column order of the viagens_lista_barco_status index.
        select.where += QStringLiteral(" AND barco_id = ?");
        select.params.push_back(*barco);
    }
    if (const auto status = req.query(QStringLiteral("status")); status && !status->isEmpty()) {
        select.where += QStringLiteral(" AND status = ?");
        select.params.push_back(*status);
    }
    return jsonTextReply(pagedJson(req.store(), select, paging.size, paging.offset()));
}

Reply obter(Request& req) {
    const CurrentUser& user = currentUser(req);
    return jsonReply(paraJson(carregar(req.store(), user.contaId, req.param(QStringLiteral("id")))));
}

// Creates a trip with status aberta for a boat of the caller's organisation. A boat that is
// missing or belongs to another organisation is a 422, since the fault lies in the body and not in
// the address.
Reply criar(Request& req) {
    requirePermission(req, QStringLiteral("vendas"), QStringLiteral("viagens"), QStringLiteral("criar"));
    const CurrentUser& user = currentUser(req);
    const QString barcoId = requiredText(req.jsonObject(), QStringLiteral("barco_id"));
    Store& store = req.store();
    const QString id = store.newId();
    const QString criadoEm = agoraIso(req);
    return store.transaction([&] {
        if (!store.queryOne(QStringLiteral("SELECT 1 FROM barcos WHERE conta_id = ? AND id = ?"),
                            {user.contaId, barcoId}))
            throw httpError(422, QStringLiteral("Barco não encontrado."));
        // Every boat has its own sequence; taken inside the transaction so two creations never share one.
        const qint64 numero =
            store
                .scalar(
                    QStringLiteral("SELECT COALESCE(MAX(numero), 0) + 1 FROM viagens WHERE conta_id = ? AND "
                                   "barco_id = ?"),
                    {user.contaId, barcoId})
                .toLongLong();
        // Gaps in the numbering are not filled: after trips 1, 2 and 5 the next is 6, and a boat
        // without trips starts at 1. The columns left out take their table defaults, so the new
        // trip has no dates or notes, an empty crew list and importada 0.
        store.exec(QStringLiteral("INSERT INTO viagens (id, conta_id, barco_id, numero, status, criado_em) "
                                  "VALUES (?, ?, ?, ?, 'aberta', ?)"),
                   {id, user.contaId, barcoId, numero, criadoEm});
        return jsonReply(paraJson(carregar(store, user.contaId, id)), 201);
    });
}

// Applies a partial edit: each field is validated before the transaction opens, and one that
// carries no value leaves its column as it is. Each present field gets its own UPDATE, all in one
// transaction, so a number conflict changes nothing.
Reply editar(Request& req) {
    requirePermission(req, QStringLiteral("vendas"), QStringLiteral("viagem-detalhe"),
                      QStringLiteral("editar"));
    const CurrentUser& user = currentUser(req);
    const QString id = req.param(QStringLiteral("id"));
    const QJsonObject body = req.jsonObject();

    std::optional<qint64> numero;
    // Fractions are caught by the round trip: toInteger gives 0 for 3.5, which differs from 3.5,
    // while 3.0 gives 3 and passes. Zero and negative numbers fall to the lower bound.
    if (const QJsonValue n = body.value(QStringLiteral("numero")); !n.isUndefined() && !n.isNull()) {
        // Read back as an int where a settlement is closed: a number beyond it would come back as another.
        if (!n.isDouble() || n.toDouble() != double(n.toInteger()) || n.toInteger() < 1 ||
            n.toInteger() > std::numeric_limits<int>::max())
            throw httpError(422, QStringLiteral("Informe um número de viagem válido."));
        numero = n.toInteger();
    }
    const auto dataSaida = optionalText(body, QStringLiteral("data_saida"));
    if (dataSaida && !dataIsoValida(*dataSaida))
        throw httpError(422, QStringLiteral("Data de saída inválida; use AAAA-MM-DD."));
    const auto observacoes = optionalText(body, QStringLiteral("observacoes"));

    Store& store = req.store();
    return store.transaction([&] {
        const Store::Row atual = carregar(store, user.contaId, id);
        if (numero) {
            const QString barcoId = atual.value(QStringLiteral("barco_id")).toString();
            // The viagens_conta_barco index is not unique, so this query is what keeps a number
            // from repeating within a boat. Excluding the trip's own id lets a client send back
            // the number it already has; another boat may use the same number.
            if (store.queryOne(QStringLiteral("SELECT 1 FROM viagens WHERE conta_id = ? AND barco_id = ? AND "
                                              "numero = ? AND id <> ?"),
                               {user.contaId, barcoId, *numero, id}))
                throw httpError(409, QStringLiteral("Já existe a Viagem %1 neste barco.").arg(*numero));
            store.exec(QStringLiteral("UPDATE viagens SET numero = ? WHERE conta_id = ? AND id = ?"),
                       {*numero, user.contaId, id});
        }
        if (dataSaida)
            store.exec(QStringLiteral("UPDATE viagens SET data_saida = ? WHERE conta_id = ? AND id = ?"),
                       {*dataSaida, user.contaId, id});
        if (observacoes)
            store.exec(QStringLiteral("UPDATE viagens SET observacoes = ? WHERE conta_id = ? AND id = ?"),
                       {*observacoes, user.contaId, id});
        return jsonReply(paraJson(carregar(store, user.contaId, id)));
    });
}

Reply excluir(Request& req) {
    requirePermission(req, QStringLiteral("vendas"), QStringLiteral("viagem-detalhe"),
                      QStringLiteral("excluir"));
    const CurrentUser& user = currentUser(req);
    const QString id = req.param(QStringLiteral("id"));
    Store& store = req.store();
    store.transaction([&] {
        // Called only for its 404: a DELETE that matches no row would otherwise pass as a success.
        carregar(store, user.contaId, id);
        // The tables declare no foreign keys, so nothing cascades and the trip's dependent rows
        // are removed by hand. A new table that hangs from a trip and should go with it needs its
        // own DELETE here.
        store.exec(QStringLiteral("DELETE FROM viagens_idempotencia WHERE conta_id = ? AND viagem_id = ?"),
                   {user.contaId, id});
        // A placeholder can bind a value but not a table name, so the name is spliced into the
        // text. It comes only from this fixed list, never from the request.
        for (const char* tabela : {"viagens_largadas", "viagens_conferencias"})
            store.exec(QStringLiteral("DELETE FROM %1 WHERE conta_id = ? AND viagem_id = ?")
                           .arg(QLatin1String(tabela)),
                       {user.contaId, id});
        store.exec(QStringLiteral("DELETE FROM viagens WHERE conta_id = ? AND id = ?"), {user.contaId, id});
    });
    return noContent();
}

Reply iniciar(Request& req) {
    requirePermission(req, QStringLiteral("financeiro"), QStringLiteral("viagem-financeiro"),
                      QStringLiteral("lancar"));
    const CurrentUser& user = currentUser(req);
    // Production is released only once the trip's pre-departure costs are posted.
    return transicionar(
        req, QStringLiteral("aberta"), QStringLiteral("em_viagem"), QStringLiteral("liberar a produção"),
        [&](Store& store, const QString& viagemId) {
            // transicionar compares the status before it runs this hook, so a trip that already
            // left aberta answers status_invalido even when it has no expenses. The sem_despesas
            // code is reached only by a trip that could otherwise start.
            if (!financeiro_despesas::temDespesaPreSaida(store, user.contaId, viagemId))
                throw httpError(409, QStringLiteral("Lance as despesas pré-saída antes de liberar produção"),
                                QJsonObject{{QStringLiteral("error"), QStringLiteral("sem_despesas")}});
        });
}

Reply encerrarProducao(Request& req) {
    requirePermission(req, QStringLiteral("vendas"), QStringLiteral("producao"), QStringLiteral("lancar"));
    const CurrentUser& user = currentUser(req);
    // Unloading starts from what was recorded at sea: with no saved haul there is nothing to confer.
    return transicionar(req, QStringLiteral("em_viagem"), QStringLiteral("descarregando"),
                        QStringLiteral("encerrar a produção"), [&](Store& store, const QString& viagemId) {
                            // Looks for at least one haul row of this trip, whatever its contents.
                            // The separate sem_largadas code lets a client tell this refusal from
                            // a trip that is in the wrong status.
                            if (!viagens_producao::temLargadaSalva(store, user.contaId, viagemId))
                                throw httpError(
                                    409,
                                    QStringLiteral("Registre e salve ao menos uma largada "
                                                   "antes de encerrar a produção."),
                                    QJsonObject{{QStringLiteral("error"), QStringLiteral("sem_largadas")}});
                        });
}

// Closes a trip whose sales are posted and stores its return date. The date arrives in the query
// string, not in a body, and is checked before the replay lookup, so a repeated call must carry a
// valid date too.
Reply fechar(Request& req) {
    requirePermission(req, QStringLiteral("financeiro"), QStringLiteral("viagem-financeiro"),
                      QStringLiteral("fechar"));
    const CurrentUser& user = currentUser(req);
    const QString id = req.param(QStringLiteral("id"));
    // A missing parameter becomes an empty text, which fails the length test in dataIsoValida and
    // ends in the same 422 as a malformed date.
    const QString dataRetorno = req.query(QStringLiteral("data_retorno")).value_or(QString());
    if (!dataIsoValida(dataRetorno))
        throw httpError(422, QStringLiteral("Informe a data de retorno (AAAA-MM-DD)."));
    // A header that is absent or only blanks counts as no key: nothing is looked up and nothing is
    // stored, and a second close is then refused because the trip is already fechada.
    const QString chave = req.header(QStringLiteral("Idempotency-Key")).trimmed();
    Store& store = req.store();
    std::lock_guard lock(store.mutex()); // the replay check and the move are one step
    if (!chave.isEmpty()) {
        if (const auto anterior = store.queryOne(
                QStringLiteral(
                    "SELECT viagem_id, resposta FROM viagens_idempotencia WHERE conta_id = ? AND chave = ?"),
                {user.contaId, chave})) {
            // A repeated close answers what the first one answered, without moving anything again.
            if (anterior->value(QStringLiteral("viagem_id")).toString() != id)
                throw httpError(422, QStringLiteral("Idempotency-Key já usada em outra operação."));
            // Answers from the stored text and not from the trip as it stands now, so the repeat
            // shows the trip as it was right after the close, even if it was edited since.
            return jsonReply(
                QJsonDocument::fromJson(anterior->value(QStringLiteral("resposta")).toString().toUtf8())
                    .object());
        }
    }
    const Reply reply =
        transicionar(req, QStringLiteral("vendas_lancadas"), QStringLiteral("fechada"),
                     QStringLiteral("fechar a viagem"), [&](Store& s, const QString& viagemId) {
                         // Written through the hook so that the return date and the status fechada
                         // are saved together.
                         s.exec(QStringLiteral("UPDATE viagens SET data_retorno = ? WHERE "
                                               "conta_id = ? AND id = ?"),
                                {dataRetorno, user.contaId, viagemId});
                     });
    // Reached only when the move succeeded, because transicionar throws otherwise. A refused close
    // therefore does not use up its key, and the client may retry with the same one.
    if (!chave.isEmpty())
        store.exec(QStringLiteral("INSERT INTO viagens_idempotencia (conta_id, chave, viagem_id, resposta) "
                                  "VALUES (?, ?, ?, ?)"),
                   {user.contaId, chave, id, QString::fromStdString(reply.body)});
    return reply;
}

} // namespace

// One trip as every trip route answers it; for the families that move a trip themselves (the sales).
QJsonObject viagemJson(Store& store, const QString& contaId, const QString& id) {
    return paraJson(carregar(store, contaId, id));
}

// Tables and indexes are created only when absent, so a column added to this text does not reach a
// database that already has the table. The seq column gives the list order, and the primary key of
// viagens_idempotencia makes a key unique within an organisation, across all its trips.
void schema(Store& store) {
    // Trips name their boat by id; the boat register's "barcos" table is created before this one.
    store.execScript(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS viagens (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    conta_id TEXT NOT NULL,
    barco_id TEXT NOT NULL,
    numero INTEGER NOT NULL,
    status TEXT NOT NULL,
    data_saida TEXT,
    data_retorno TEXT,
    observacoes TEXT,
    criado_em TEXT NOT NULL,
    tripulacao_snapshot TEXT NOT NULL DEFAULT '[]',
    importada INTEGER NOT NULL DEFAULT 0,
    lote_importacao TEXT
);
CREATE INDEX IF NOT EXISTS viagens_conta_barco ON viagens(conta_id, barco_id, numero);
CREATE INDEX IF NOT EXISTS viagens_conta_status ON viagens(conta_id, status);
-- The list's filters, each in list order (seq), so a page never sorts the organisation's trips.
CREATE INDEX IF NOT EXISTS viagens_lista ON viagens(conta_id, seq);
CREATE INDEX IF NOT EXISTS viagens_lista_barco ON viagens(conta_id, barco_id, seq);
CREATE INDEX IF NOT EXISTS viagens_lista_status ON viagens(conta_id, status, seq);
CREATE INDEX IF NOT EXISTS viagens_lista_barco_status ON viagens(conta_id, barco_id, status, seq);
CREATE TABLE IF NOT EXISTS viagens_idempotencia (
    conta_id TEXT NOT NULL,
    chave TEXT NOT NULL,
    viagem_id TEXT NOT NULL,
    resposta TEXT NOT NULL,
    PRIMARY KEY (conta_id, chave)
);
)sql"));
}

// The name after the colon is the one the handlers pass to req.param. The three POST routes under
// a trip are status moves, each accepting exactly one starting status.
void routes(Router& router) {
    router.get("/viagens", listar);
    router.post("/viagens", criar);
    router.get("/viagens/:id", obter);
    router.patch("/viagens/:id", editar);
    router.del("/viagens/:id", excluir);
    router.post("/viagens/:id/iniciar", iniciar);
    router.post("/viagens/:id/encerrar-producao", encerrarProducao);
    router.post("/viagens/:id/fechar", fechar);
}

// Trips of a boat in the demo organisation: the older ones settled, then one trip in each later status, so
// every screen of the trip flow has something to show. A boat moves forward one trip at a time, so the
// newer the trip the earlier its status: the newest is still "aberta", and every trip that has a return
// date came back in the past. The oldest trip of the first boat came from an imported income statement.
void seedBarco(Store& store, const QString& contaId, const QString& barcoId, int quantidade,
               bool comImportada, qint64 agora) {
    const QDate hoje = companyDate(QDateTime::fromSecsSinceEpoch(agora, Qt::UTC));
    const int emFluxo = int(kStatusOrdem.size()) - 1; // every status but "acertada" once, newest first
    for (int numero = 1; numero <= quantidade; ++numero) {
        // With 8 trips, number 8 gives 0 and is aberta, number 3 gives 5 and is fechada, and
        // numbers 1 and 2 lie past the flow and are acertada.
        const int fromEnd = quantidade - numero; // 0 = newest
        const QString status = fromEnd < emFluxo ? kStatusOrdem[fromEnd] : QStringLiteral("acertada");
        // Trips of about two weeks, one every 16 days back from today.
        const QDate saida = hoje.addDays(-16 * qint64(fromEnd) - 3);
        // An open trip has not left yet, so it has no departure date. The saida computed above
        // still serves to place its criado_em two days earlier.
        const bool temSaida = status != QLatin1String("aberta");
        const bool temRetorno =
            kStatusOrdem.indexOf(status) >= kStatusOrdem.indexOf(QStringLiteral("fechada"));
        const bool importada = comImportada && numero == 1;
        const QString id = stableId(QStringLiteral("viagem:%1:%2").arg(barcoId).arg(numero));
        // For the fechada trip, with fromEnd 5, saida is 16 * 5 + 3 = 83 days ago and the return,
        // 12 days later, is 71 days ago. A null QVariant stores NULL for the dates that do not
        // apply.
        store.exec(QStringLiteral("INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_saida, "
                                  "data_retorno, observacoes, criado_em, importada, lote_importacao) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, contaId, barcoId, numero, status,
                    temSaida ? QVariant(saida.toString(Qt::ISODate)) : QVariant(),
                    temRetorno ? QVariant(saida.addDays(12).toString(Qt::ISODate)) : QVariant(),
                    numero % 5 == 0 ? QVariant(QStringLiteral("Pesqueiro norte")) : QVariant(),
                    QDateTime(saida.addDays(-2), QTime(8, 0), Qt::UTC).toString(Qt::ISODateWithMs), importada,
                    importada ? QVariant(QStringLiteral("dre-historico-1")) : QVariant()});
    }
}

void seed(Store& store, const SeedContext& ctx) {
    // Over 200 trips in each organisation, so the client's paged reading needs more than one page.
    constexpr int kTotalMinimo = 240;
    // The organisations are taken from the boats themselves, so each one found has at least one
    // boat and the division by n below never meets a zero.
    const auto contas = store.query(QStringLiteral("SELECT DISTINCT conta_id FROM barcos ORDER BY conta_id"));
    for (const auto& c : contas) {
        const QString contaId = c.value(QStringLiteral("conta_id")).toString();
        const auto barcos =
            store.query(QStringLiteral("SELECT id FROM barcos WHERE conta_id = ? ORDER BY rowid"), {contaId});
        const int n = int(barcos.size());
        // Rounds up so the total is reached: 7 boats give 246 / 7 = 35 trips each, 245 in all.
        // With many boats the first value wins, 8 trips per boat, which is enough to show each
        // status and still leave two settled trips.
        const int porBarco = std::max<int>(int(kStatusOrdem.size()) + 1, (kTotalMinimo + n - 1) / n);
        bool primeiro = true;
        for (const auto& b : barcos) {
            seedBarco(store, contaId, b.value(QStringLiteral("id")).toString(), porBarco, primeiro, ctx.now);
            primeiro = false;
        }
    }
}

} // namespace standin::viagens
