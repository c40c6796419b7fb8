/*
 * Records the hauls of a trip, serves a sample forecast and keeps the single conference made at
 * landing. A writing handler checks the permission, validates the body and then, inside one
 * transaction, reads the trip's status and refuses if that status does not allow the change.
 * Confirming the conference moves the trip from descarregando to conferencia_fechada and deleting
 * it moves the trip back, so the row and the status always change together. Both creates store
 * their answer under the Idempotency-Key in viagens_idempotencia, a table created by viagens.cpp.
 * Species lists are kept as JSON text in one column and turned back into lists when read.
 */
#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/permissions.h"
#include "server/router.h"
#include "server/server.h"
#include "store/store.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

// A trip's production by hauls, its forecast and the landing conference. Species names join hauls,
// conference and sales exactly as typed, so nothing here trims or folds them.
namespace standin::viagens_producao {

namespace {

// The error code sent with the 409 answers about a trip's status. viagens.cpp sends the same text
// from its own literal, so a change has to be made in both.
const QString kStatusInvalido = QStringLiteral("status_invalido");

// Besides giving the status, this is the check that the trip exists in the caller's organisation.
// Several handlers ignore the result and call it only for the 404.
QString statusDe(Store& store, const QString& contaId, const QString& viagemId) {
    const auto row = store.queryOne(
        QStringLiteral("SELECT status FROM viagens WHERE conta_id = ? AND id = ?"), {contaId, viagemId});
    if (!row)
        throw notFound(QStringLiteral("Viagem não encontrada."));
    return row->value(QStringLiteral("status")).toString();
}

// Hauls change while the trip is at sea; an administrator may still correct them while it unloads and the
// account owner once it is closed. Anything else is refused naming where the trip stands.
void exigirJanelaProducao(const CurrentUser& user, const QString& status) {
    // Each status has its own test, and none implies another: being the account owner opens a
    // fechada trip but not one in descarregando, where only the role counts. The handlers have
    // already checked the permission for the action, so this gate comes on top of it.
    if (status == QLatin1String("em_viagem"))
        return;
    if (status == QLatin1String("descarregando") && perm::isAdminPapel(user.papel))
        return;
    if (status == QLatin1String("fechada") && user.isAccountOwner)
        return;
    throw httpError(
        409, QStringLiteral("A produção não pode ser alterada: a viagem está com status \"%1\".").arg(status),
        QJsonObject{{QStringLiteral("error"), kStatusInvalido}});
}

// Text that does not parse as a JSON array comes back as an empty list, not as an error, so a
// damaged column still lets the haul or conference be read.
QJsonArray listaJson(const QString& texto) {
    return QJsonDocument::fromJson(texto.toUtf8()).array();
}

// The inverse of listaJson, used for what goes into the tripulacao and itens columns.
QString textoJson(const QJsonArray& a) {
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// The shape of a haul in the list, in the create and edit answers and in the stored replay.
// Missing notes stay null instead of turning into an empty text.
QJsonObject largadaJson(const Store::Row& r) {
    return QJsonObject{
        {QStringLiteral("id"), r.value(QStringLiteral("id")).toString()},
        {QStringLiteral("viagem_id"), r.value(QStringLiteral("viagem_id")).toString()},
        {QStringLiteral("data"), r.value(QStringLiteral("data")).toString()},
        {QStringLiteral("observacoes"), r.value(QStringLiteral("observacoes")).isNull()
                                            ? QJsonValue(QJsonValue::Null)
                                            : QJsonValue(r.value(QStringLiteral("observacoes")).toString())},
        {QStringLiteral("tripulacao"), listaJson(r.value(QStringLiteral("tripulacao")).toString())},
    };
}

// The fish of a haul body: {"peixe": non-empty text, "qtd": number above 0} each.
QJsonArray tripulacaoValida(const QJsonObject& body) {
    const QJsonValue v = body.value(QStringLiteral("tripulacao"));
    if (!v.isArray())
        throw httpError(422, QStringLiteral("Informe os peixes da largada."));
    QJsonArray out;
    for (const QJsonValue& e : v.toArray()) {
        // An entry that is not an object becomes an empty object here and is then refused below
        // for having no peixe.
        const QJsonObject o = e.toObject();
        const QJsonValue qtd = o.value(QStringLiteral("qtd"));
        // The quantity must be a JSON number: 0.5 passes, while 0, -1 and the text "3" are
        // refused. One bad entry rejects the whole haul, so nothing is saved in part.
        if (!o.value(QStringLiteral("peixe")).isString() ||
            o.value(QStringLiteral("peixe")).toString().isEmpty() || !qtd.isDouble() || qtd.toDouble() <= 0)
            throw httpError(
                422, QStringLiteral("Cada peixe da largada precisa de nome e quantidade maior que zero."));
        // Rebuilds each entry with just these two keys, so anything else the client sent is
        // dropped. The name is copied exactly as typed, and a species that appears twice stays as
        // two entries.
        out.append(QJsonObject{{QStringLiteral("peixe"), o.value(QStringLiteral("peixe"))},
                               {QStringLiteral("qtd"), qtd}});
    }
    if (out.isEmpty())
        throw httpError(422, QStringLiteral("Informe ao menos um peixe na largada."));
    return out;
}

// Gives the haul's date, or today when the body has none. The length test insists on the padded
// form, so "2025-3-1" is refused before it is parsed.
QString dataValida(const QJsonObject& body, Request& req) {
    const auto data = optionalText(body, QStringLiteral("data"));
    if (!data)
        return req.today().toString(Qt::ISODate);
    if (data->size() != 10 || !QDate::fromString(*data, QStringLiteral("yyyy-MM-dd")).isValid())
        throw httpError(422, QStringLiteral("Data da largada inválida; use AAAA-MM-DD."));
    return *data;
}

// The trip is part of the lookup, so a haul id used under another trip's address is a 404 even
// within the same organisation.
Store::Row carregarLargada(Store& store, const QString& contaId, const QString& viagemId, const QString& id) {
    const auto row = store.queryOne(QStringLiteral("SELECT * FROM viagens_largadas WHERE conta_id = ? AND "
                                                   "viagem_id = ? AND id = ?"),
                                    {contaId, viagemId, id});
    if (!row)
        throw notFound(QStringLiteral("Largada não encontrada."));
    return *row;
}

// A create that repeats an earlier key answers what the first one answered and writes nothing again; a key
// already used on another trip is refused.
std::optional<Reply> repeticao(Store& store, const QString& contaId, const QString& chave,
                               const QString& viagemId) {
    // Without a key each create is a new one. The callers hold the store's mutex from this lookup
    // until the row is written; otherwise two equal requests could both find nothing and both
    // insert.
    if (chave.isEmpty())
        return std::nullopt;
    const auto anterior = store.queryOne(
        QStringLiteral(
            "SELECT viagem_id, resposta FROM viagens_idempotencia WHERE conta_id = ? AND chave = ?"),
        {contaId, chave});
    if (!anterior)
        return std::nullopt;
    if (anterior->value(QStringLiteral("viagem_id")).toString() != viagemId)
        throw httpError(422, QStringLiteral("Idempotency-Key já usada em outra operação."));
    // Answers 201 as the first call did, with the body stored at that time, so the client cannot
    // tell a repeat from the original.
    return jsonReply(
        QJsonDocument::fromJson(anterior->value(QStringLiteral("resposta")).toString().toUtf8()).object(),
        201);
}

// Must run inside the transaction that creates the row, so that the row and its stored answer are
// saved together. A key is unique per organisation, so a second insert with the same key would
// fail; repeticao has returned before it can come to that.
void guardarResposta(Store& store, const QString& contaId, const QString& chave, const QString& viagemId,
                     const QJsonObject& resposta) {
    if (chave.isEmpty())
        return;
    store.exec(
        QStringLiteral(
            "INSERT INTO viagens_idempotencia (conta_id, chave, viagem_id, resposta) VALUES (?, ?, ?, ?)"),
        {contaId, chave, viagemId,
         QString::fromUtf8(QJsonDocument(resposta).toJson(QJsonDocument::Compact))});
}

Reply listarLargadas(Request& req) {
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    Store& store = req.store();
    // Keeps the trip check and the list on the same state: no other holder of this mutex can
    // delete the trip between the two reads.
    std::lock_guard lock(store.mutex());
    // Separates an unknown trip, which is a 404, from a trip without hauls, which answers an empty
    // list.
    statusDe(store, user.contaId, viagemId);
    QJsonArray out;
    // Ordered by seq, the order in which the hauls were entered, and not by their date, so
    // correcting a date does not move a haul in the list.
    for (const auto& r : store.query(QStringLiteral("SELECT * FROM viagens_largadas WHERE conta_id = ? AND "
                                                    "viagem_id = ? ORDER BY seq"),
                                     {user.contaId, viagemId}))
        out.append(largadaJson(r));
    return jsonReply(out);
}

Reply criarLargada(Request& req) {
    requirePermission(req, QStringLiteral("vendas"), QStringLiteral("producao"), QStringLiteral("lancar"));
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    const QString chave = req.header(QStringLiteral("Idempotency-Key")).trimmed();
    Store& store = req.store();
    std::lock_guard lock(store.mutex()); // the replay check and the insert are one step
    // Comes before the body and the status are looked at. A retry that arrives after the trip has
    // moved on still gets its first answer and not a 409.
    if (auto replay = repeticao(store, user.contaId, chave, viagemId))
        return *replay;
    const QJsonObject body = req.jsonObject();
    const QJsonArray tripulacao = tripulacaoValida(body);
    const QString data = dataValida(body, req);
    const auto observacoes = optionalText(body, QStringLiteral("observacoes"));
    return store.transaction([&] {
        // The status is read inside the transaction, so the haul cannot be added to a trip that
        // stopped accepting them between the check and the insert.
        exigirJanelaProducao(user, statusDe(store, user.contaId, viagemId));
        const QString id = store.newId();
        store.exec(QStringLiteral("INSERT INTO viagens_largadas (id, conta_id, viagem_id, data, observacoes, "
                                  "tripulacao) VALUES (?, ?, ?, ?, ?, ?)"),
                   {id, user.contaId, viagemId, data, observacoes ? QVariant(*observacoes) : QVariant(),
                    textoJson(tripulacao)});
        // Read back from the table so that the answer, the stored replay and later listings all go
        // through the same conversion.
        const QJsonObject resposta = largadaJson(carregarLargada(store, user.contaId, viagemId, id));
        guardarResposta(store, user.contaId, chave, viagemId, resposta);
        return jsonReply(resposta, 201);
    });
}

// Replaces the haul as a whole: a body without a date sets it to today, and one without notes
// clears them. A client that changes only the fish has to send the other fields back as they were.
Reply editarLargada(Request& req) {
    requirePermission(req, QStringLiteral("vendas"), QStringLiteral("producao"), QStringLiteral("editar"));
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    const QString id = req.param(QStringLiteral("lid"));
    const QJsonObject body = req.jsonObject();
    const QJsonArray tripulacao = tripulacaoValida(body);
    const QString data = dataValida(body, req);
    const auto observacoes = optionalText(body, QStringLiteral("observacoes"));
    Store& store = req.store();
    return store.transaction([&] {
        exigirJanelaProducao(user, statusDe(store, user.contaId, viagemId));
        // Called for its 404. Without it an unknown haul id would only make the UPDATE match no
        // row.
        carregarLargada(store, user.contaId, viagemId, id);
        store.exec(
            QStringLiteral("UPDATE viagens_largadas SET data = ?, observacoes = ?, tripulacao = ? WHERE "
                           "conta_id = ? AND viagem_id = ? AND id = ?"),
            {data, observacoes ? QVariant(*observacoes) : QVariant(), textoJson(tripulacao), user.contaId,
             viagemId, id});
        return jsonReply(largadaJson(carregarLargada(store, user.contaId, viagemId, id)));
    });
}

Reply excluirLargada(Request& req) {
    requirePermission(req, QStringLiteral("vendas"), QStringLiteral("producao"), QStringLiteral("editar"));
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    const QString id = req.param(QStringLiteral("lid"));
    Store& store = req.store();
    store.transaction([&] {
        // The same window as for adding and editing, checked before the haul is looked up, so a
        // trip outside the window answers 409 even for an unknown haul id.
        exigirJanelaProducao(user, statusDe(store, user.contaId, viagemId));
        carregarLargada(store, user.contaId, viagemId, id);
        store.exec(
            QStringLiteral("DELETE FROM viagens_largadas WHERE conta_id = ? AND viagem_id = ? AND id = ?"),
            {user.contaId, viagemId, id});
    });
    return noContent();
}

// Average weight of a unit and price per kilogram of the demo species. Dourado comes as comma texts, the
// way older records of the service send them; Corvina is produced but has no forecast.
struct PrevisaoDemo {
    const char* peixe;
    // Held as JSON values because the samples mix types: 32.0 goes out as a number and "6,4" as
    // text, each unchanged.
    QJsonValue pesoMedioKg;
    QJsonValue precoKg;
};

// Answers the same fixed list for every trip. The trip is looked up only so that an id unknown to
// the organisation gives a 404; its hauls and status play no part.
Reply previsao(Request& req) {
    const CurrentUser& user = currentUser(req);
    statusDe(req.store(), user.contaId, req.param(QStringLiteral("id")));
    const PrevisaoDemo demo[] = {
        {"Atum", 32.0, 28.5},
        {"Dourado", QStringLiteral("6,4"), QStringLiteral("19,90")},
        {"Cação", 8.5, 12.0},
        {"Sardinha", 0.08, 4.75},
    };
    QJsonArray itens;
    for (const auto& d : demo)
        itens.append(QJsonObject{{QStringLiteral("peixe"), QString::fromUtf8(d.peixe)},
                                 {QStringLiteral("peso_medio_kg"), d.pesoMedioKg},
                                 {QStringLiteral("preco_kg"), d.precoKg}});
    return jsonReply(QJsonObject{{QStringLiteral("itens"), itens}});
}

// At most one row can match, since the table is unique on organisation and trip. An empty result
// means the trip has not been conferred.
std::optional<Store::Row> conferenciaDe(Store& store, const QString& contaId, const QString& viagemId) {
    return store.queryOne(
        QStringLiteral("SELECT * FROM viagens_conferencias WHERE conta_id = ? AND viagem_id = ?"),
        {contaId, viagemId});
}

QJsonObject conferenciaJson(const Store::Row& r) {
    return QJsonObject{{QStringLiteral("id"), r.value(QStringLiteral("id")).toString()},
                       {QStringLiteral("viagem_id"), r.value(QStringLiteral("viagem_id")).toString()},
                       {QStringLiteral("data"), r.value(QStringLiteral("data")).toString()},
                       {QStringLiteral("itens"), listaJson(r.value(QStringLiteral("itens")).toString())}};
}

// Checks the items of a conference, for the first confirmation and for an edit alike, and returns
// them as they were sent. Unlike the haul's list they are not rebuilt, so justificativa and any
// other key of an item are stored too.
QJsonArray itensValidos(const QJsonObject& body) {
    const QJsonValue v = body.value(QStringLiteral("itens"));
    if (!v.isArray() || v.toArray().isEmpty())
        throw httpError(422, QStringLiteral("Informe os itens da conferência."));
    for (const QJsonValue& e : v.toArray()) {
        const QJsonObject o = e.toObject();
        if (!o.value(QStringLiteral("peixe")).isString() ||
            o.value(QStringLiteral("peixe")).toString().isEmpty() ||
            !o.value(QStringLiteral("qtd_lancada")).isDouble() ||
            !o.value(QStringLiteral("qtd_conferida")).isDouble())
            throw httpError(422, QStringLiteral("Item da conferência inválido."));
        // A difference needs a reason: 14 posted and 12 counted without a justificativa is
        // refused, naming the species, and a text of blanks counts as none. Equal quantities need
        // no reason.
        if (o.value(QStringLiteral("qtd_conferida")).toDouble() !=
                o.value(QStringLiteral("qtd_lancada")).toDouble() &&
            o.value(QStringLiteral("justificativa")).toString().trimmed().isEmpty())
            throw httpError(422, QStringLiteral("Justifique a divergência de %1.")
                                     .arg(o.value(QStringLiteral("peixe")).toString()));
    }
    return v.toArray();
}

// Confirming and editing a conference ask for the same right; deleting one asks for its own,
// "excluir".
void exigirConferir(Request& req) {
    requirePermission(req, QStringLiteral("vendas"), QStringLiteral("conferencia"),
                      QStringLiteral("confirmar"));
}

Reply obterConferencia(Request& req) {
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    // An unknown trip ends here with a 404, so the null answered below can only mean that the trip
    // exists and has no conference.
    statusDe(store, user.contaId, viagemId);
    const auto row = conferenciaDe(store, user.contaId, viagemId);
    return row ? jsonReply(conferenciaJson(*row)) : jsonReply(QJsonValue(QJsonValue::Null)); // none is data
}

Reply registrarConferencia(Request& req) {
    exigirConferir(req);
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    const QJsonObject body = req.jsonObject();
    const QJsonArray itens = itensValidos(body);
    const QString data =
        optionalText(body, QStringLiteral("data")).value_or(req.today().toString(Qt::ISODate));
    Store& store = req.store();
    const QString chave = req.header(QStringLiteral("Idempotency-Key")).trimmed();
    std::lock_guard lock(store.mutex()); // the replay check and the confirm are one step
    // The first confirmation already moved the trip on, so without this a retry would run into the
    // 409 below instead of getting its answer.
    if (auto replay = repeticao(store, user.contaId, chave, viagemId))
        return *replay;
    return store.transaction([&] {
        const QString status = statusDe(store, user.contaId, viagemId);
        // Tested before the status because a conferred trip has left descarregando as well. In
        // this order the user reads that the conference exists and not just that the status is
        // wrong.
        if (conferenciaDe(store, user.contaId, viagemId))
            throw httpError(409, QStringLiteral("A conferência desta viagem já foi registrada."),
                            QJsonObject{{QStringLiteral("error"), kStatusInvalido}});
        if (status != QLatin1String("descarregando"))
            throw httpError(
                409,
                QStringLiteral("Não é possível confirmar a conferência: a viagem está com status \"%1\".")
                    .arg(status),
                QJsonObject{{QStringLiteral("error"), kStatusInvalido}});
        const QString id = store.newId();
        store.exec(
            QStringLiteral("INSERT INTO viagens_conferencias (id, conta_id, viagem_id, data, itens) VALUES "
                           "(?, ?, ?, ?, ?)"),
            {id, user.contaId, viagemId, data, textoJson(itens)});
        // In the same transaction as the insert: a trip in conferencia_fechada without its row
        // could be neither edited nor reopened through these handlers, as both look for the row
        // first.
        store.exec(
            QStringLiteral("UPDATE viagens SET status = 'conferencia_fechada' WHERE conta_id = ? AND id = ?"),
            {user.contaId, viagemId});
        // The row was inserted a few lines up in this transaction, so the optional holds a value
        // and can be dereferenced.
        const QJsonObject resposta = conferenciaJson(*conferenciaDe(store, user.contaId, viagemId));
        guardarResposta(store, user.contaId, chave, viagemId, resposta);
        return jsonReply(resposta, 201);
    });
}

// An edit changes the items only: the conference keeps the date it was first confirmed with.
Reply editarConferencia(Request& req) {
    exigirConferir(req);
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    const QString id = req.param(QStringLiteral("cid"));
    const QJsonArray itens = itensValidos(req.jsonObject());
    Store& store = req.store();
    return store.transaction([&] {
        const QString status = statusDe(store, user.contaId, viagemId);
        const auto row = conferenciaDe(store, user.contaId, viagemId);
        // The conference is found through the trip and its id compared afterwards, so an outdated
        // id, as after a delete and a new confirmation, gets a 404 instead of changing the current
        // one.
        if (!row || row->value(QStringLiteral("id")).toString() != id)
            throw notFound(QStringLiteral("Conferência não encontrada."));
        // Once the sales are finished they were checked against this conference: it no longer changes.
        if (status != QLatin1String("conferencia_fechada"))
            throw httpError(
                409,
                QStringLiteral("Não é possível alterar a conferência: a viagem está com status \"%1\".")
                    .arg(status),
                QJsonObject{{QStringLiteral("error"), kStatusInvalido}});
        store.exec(QStringLiteral("UPDATE viagens_conferencias SET itens = ? WHERE conta_id = ? AND id = ?"),
                   {textoJson(itens), user.contaId, id});
        return jsonReply(conferenciaJson(*conferenciaDe(store, user.contaId, viagemId)));
    });
}

// Reopens the conference by deleting it. The order of the checks matters to the client: a wrong id
// is a 404 whatever the status, and only the right one can meet the 409.
Reply excluirConferencia(Request& req) {
    requirePermission(req, QStringLiteral("vendas"), QStringLiteral("conferencia"),
                      QStringLiteral("excluir"));
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    const QString id = req.param(QStringLiteral("cid"));
    Store& store = req.store();
    store.transaction([&] {
        const QString status = statusDe(store, user.contaId, viagemId);
        const auto row = conferenciaDe(store, user.contaId, viagemId);
        if (!row || row->value(QStringLiteral("id")).toString() != id)
            throw notFound(QStringLiteral("Conferência não encontrada."));
        // Only a trip still in conferencia_fechada can go back. Once it has moved past that,
        // stepping back to descarregando would undo the later steps as well.
        if (status != QLatin1String("conferencia_fechada"))
            throw httpError(
                409,
                QStringLiteral("Não é possível reabrir a conferência: a viagem está com status \"%1\".")
                    .arg(status),
                QJsonObject{{QStringLiteral("error"), kStatusInvalido}});
        store.exec(QStringLiteral("DELETE FROM viagens_conferencias WHERE conta_id = ? AND id = ?"),
                   {user.contaId, id});
        // Returns the trip to the status that registrarConferencia requires. With the row gone
        // too, a new conference can be confirmed, and administrators may correct the hauls again
        // in the meantime.
        store.exec(
            QStringLiteral("UPDATE viagens SET status = 'descarregando' WHERE conta_id = ? AND id = ?"),
            {user.contaId, viagemId});
    });
    return noContent();
}

} // namespace

// Outside the unnamed namespace because viagens.cpp calls it before production is ended. It only
// asks whether a row exists: a haul is not stored without fish, so one row is enough.
bool temLargadaSalva(Store& store, const QString& contaId, const QString& viagemId) {
    return store
        .queryOne(QStringLiteral("SELECT 1 FROM viagens_largadas WHERE conta_id = ? AND viagem_id = ?"),
                  {contaId, viagemId})
        .has_value();
}

// The seq column keeps hauls in the order they were entered. UNIQUE on organisation and trip backs
// the rule of one conference per trip in the table itself, besides the check in
// registrarConferencia.
void schema(Store& store) {
    store.execScript(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS viagens_largadas (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    conta_id TEXT NOT NULL,
    viagem_id TEXT NOT NULL,
    data TEXT NOT NULL,
    observacoes TEXT,
    tripulacao TEXT NOT NULL DEFAULT '[]'
);
CREATE INDEX IF NOT EXISTS viagens_largadas_viagem ON viagens_largadas(conta_id, viagem_id, seq);
CREATE TABLE IF NOT EXISTS viagens_conferencias (
    id TEXT PRIMARY KEY,
    conta_id TEXT NOT NULL,
    viagem_id TEXT NOT NULL,
    data TEXT NOT NULL,
    itens TEXT NOT NULL DEFAULT '[]',
    UNIQUE (conta_id, viagem_id)
);
)sql"));
}

// A haul is created under the singular "largada" while the other haul routes use the plural. The
// names lid and cid are the ones the handlers read with req.param.
void routes(Router& router) {
    router.get("/viagens/:id/largadas", listarLargadas);
    router.post("/viagens/:id/largada", criarLargada);
    router.put("/viagens/:id/largadas/:lid", editarLargada);
    router.del("/viagens/:id/largadas/:lid", excluirLargada);
    router.get("/viagens/:id/producao/previsao", previsao);
    router.get("/viagens/:id/conferencia", obterConferencia);
    router.post("/viagens/:id/conferencia", registrarConferencia);
    router.put("/viagens/:id/conferencia/:cid", editarConferencia);
    router.del("/viagens/:id/conferencia/:cid", excluirConferencia);
}

// Trips at sea and unloading carry two hauls each, with the by-product and the inactive species among
// them, so the production and conference screens open on real figures.
void seed(Store& store, const SeedContext&) {
    // Reads the trips already stored, so it has to run after the trips are seeded. Only these two
    // statuses get hauls; demo trips further along have none.
    const auto viagens = store.query(QStringLiteral("SELECT id, conta_id, data_saida FROM viagens WHERE "
                                                    "status IN ('em_viagem', 'descarregando') ORDER BY seq"));
    for (const auto& v : viagens) {
        const QString viagemId = v.value(QStringLiteral("id")).toString();
        const QDate saida = QDate::fromString(v.value(QStringLiteral("data_saida")).toString(), Qt::ISODate);
        // Atum is in both hauls, 14 and 9, so a total by species has something to add up: 23. Of
        // the species here only Atum and Dourado have a forecast in previsao.
        const QJsonArray hauls[] = {
            QJsonArray{QJsonObject{{"peixe", "Atum"}, {"qtd", 14}},
                       QJsonObject{{"peixe", "Dourado"}, {"qtd", 40}},
                       QJsonObject{{"peixe", "Galha"}, {"qtd", 120}}},
            QJsonArray{QJsonObject{{"peixe", "Atum"}, {"qtd", 9}},
                       QJsonObject{{"peixe", "Corvina"}, {"qtd", 60}},
                       QJsonObject{{"peixe", "Espadarte"}, {"qtd", 2}}},
        };
        // The hauls fall one and two days after departure: a trip that left on 2025-03-10 gets
        // them on the 11th and 12th. Without a readable departure date both use the fixed day,
        // because data may not be null.
        for (int i = 0; i < 2; ++i)
            store.exec(
                QStringLiteral("INSERT INTO viagens_largadas (id, conta_id, viagem_id, data, observacoes, "
                               "tripulacao) VALUES (?, ?, ?, ?, ?, ?)"),
                {stableId(QStringLiteral("largada:%1:%2").arg(viagemId).arg(i + 1)),
                 v.value(QStringLiteral("conta_id")), viagemId,
                 (saida.isValid() ? saida.addDays(i + 1) : QDate(2025, 1, 1)).toString(Qt::ISODate),
                 QStringLiteral("Largada %1").arg(i + 1), textoJson(hauls[i])});
    }
}

} // namespace standin::viagens_producao
