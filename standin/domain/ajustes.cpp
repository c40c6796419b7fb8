/*
 * Serves the settings routes and turns their JSON bodies into checked rows of the store, then
 * reads those rows back in the shape the client expects. The reserve boxes are described by one
 * Register value that the generic registros code works from, while the other routes have handlers
 * of their own. Those handlers ask for the permission before a write does anything else. A
 * settlement configuration is first compared with the stored one, is judged only if it differs,
 * and then takes part in a replacement of the whole set. The tables made by schema must exist
 * before seed or any handler runs.
 */
#include "features/cadastros/data/acerto_config.h"
#include "features/cadastros/data/pescador_item.h"
#include "registros_crud.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/router.h"
#include "server/server.h"
#include "store/store.h"

#include <QJsonArray>
#include <QJsonDocument>

// Settings kept per boat: reserve boxes, crew allocations with shares, the settlement configuration (read
// keyed by boat name, written keyed by boat id), and the company data of "/conta".
namespace standin::barcos {
// Declared by hand for seed, which needs the ids of the demo boats so that its rows point at them.
// Namespace and signature have to match the definition, or the program does not link.
QString demoBarcoId(const char* key);
}
namespace standin::registros {
// The demo allocations name their fisherman and role through these ids. The keys are the short
// names in the seed table below, such as "joao" and "mestre".
QString demoPescadorId(const QString& key);
QString demoFuncaoId(const QString& key);
} // namespace standin::registros

namespace standin::ajustes {

namespace {

using registros::Column;
using registros::Kind;
using registros::Register;

// Builds the description anew on each call. schema, routes and seed each ask for it, so table,
// routes and demo rows work from the same columns, and a column changed here changes for all
// three.
Register caixaReservas() {
    Register r{"/ajustes/caixa-reservas",
               "caixa_reservas",
               "ajustes",
               "caixa-reservas",
               "criar",
               {{"barco_id", Kind::Text, {}},
                {"nome", Kind::Text, QString()},
                {"tipo", Kind::Text, QString()},
                {"saldo_inicial", Kind::Number, 0.0, registros::Rule::AmountOrZero,
                 QStringLiteral("O saldo inicial")},
                {"ativo", Kind::Bool, true}}};
    r.filterByBarco = true;
    // Decides what happens to the boat before a box is written. A text must be the id of a boat of
    // the organisation; on a create anything else is refused. On an edit a value that is no text
    // is taken out of the body, so {"barco_id": null, "nome": "13º"} goes on as {"nome": "13º"}
    // and does not detach the box from its boat.
    r.beforeWrite = [](Request& req, QJsonObject& body, bool creating) {
        const QJsonValue barco = body.value("barco_id");
        if (barco.isString())
            registros::requireBarcoDaConta(req, barco.toString());
        else if (creating)
            throw validationError("barco_id", QStringLiteral("Informe o barco do caixa."));
        else
            body.remove("barco_id");
    };
    return r;
}

// --- Settlement configuration
// -------------------------------------------------------------------------------

const QStringList kTextKeys{
    "base",           "viagens",     "pctDono",   "pctTrip",           "bonusMetrica",
    "bonusMeta",      "decimoMeta",  "decimoMes", "manutPctNovoCaixa", "manutPctDistribuicao",
    "manutPctMestre", "manutPctDono"};
// Together with the text keys above and the two lists, these are the settings checkedConfig
// copies. A new setting must be added to one of them, because an unknown key is dropped without an
// error.
const QStringList kFlagKeys{"descontarVales", "descontarValesIndividual", "carregarSaldoNegativo", "pagar14"};

// Reduces a list to objects that hold exactly the given fields, each as text. With the fields
// "usuario" and "pct", an item {"usuario": "A", "x": 1} becomes {"usuario": "A", "pct": ""}: the
// extra key goes and the missing one is filled in blank.
QJsonArray checkedItems(const QString& boat, const QString& key, const QJsonValue& v,
                        const QStringList& fields) {
    // An absent list counts as an empty one, so the stored configuration holds both list keys
    // whether or not the body sent them.
    if (v.isNull() || v.isUndefined())
        return {};
    if (!v.isArray())
        throw validationError(boat + "." + key, QStringLiteral("Esperada lista."),
                              QStringLiteral("type_error.list"));
    QJsonArray out;
    for (const QJsonValue& item : v.toArray()) {
        if (!item.isObject())
            throw validationError(boat + "." + key, QStringLiteral("Esperado objeto."));
        QJsonObject clean;
        for (const QString& f : fields) {
            const QJsonValue fv = item.toObject().value(f);
            // Percentages and amounts travel as typed text, so "70" passes while the JSON number
            // 70 is refused, with the boat, the list and the field in the error's place.
            if (!fv.isNull() && !fv.isUndefined() && !fv.isString())
                throw validationError(boat + "." + key + "." + f, QStringLiteral("Esperado texto."),
                                      QStringLiteral("type_error.str"));
            clean.insert(f, fv.isString() ? fv.toString() : QString());
        }
        out.append(clean);
    }
    return out;
}

// A refused value of one boat's settings: the message names the boat (by its name when it has one) before
// the value's own text, and the detail's "loc" names the boat's key, the field and, for an item of a list
// ("receptores", "bonusFaixas"), its row, so the screen shows it beside that field.
HttpError recusaDaConfig(const QString& chave, const QString& nome, const ProblemaConfigAcerto& problema) {
    QJsonArray loc{QStringLiteral("body"), chave, problema.campo};
    // A negative index means that the problem is not in a list. A problem at index 1 of the
    // receivers gives the place "body", the boat's key, "receptores", 1; one in a plain field ends
    // at the field's name.
    if (problema.indice >= 0)
        loc.append(problema.indice);
    // Just one problem is reported for each refusal, so the detail list has a single entry, in the
    // same shape as other validation errors: place, message and type.
    const QJsonObject item{{QStringLiteral("loc"), loc},
                           {QStringLiteral("msg"), problema.mensagem},
                           {QStringLiteral("type"), QStringLiteral("value_error")}};
    return HttpError(
        jsonReply(QJsonObject{{QStringLiteral("message"), nome + QStringLiteral(": ") + problema.mensagem},
                              {QStringLiteral("detail"), QJsonArray{item}}},
                  422));
}

// Keeps a configuration in the shape every reader expects: texts as strings (percentages included), flags as
// booleans, lists of objects; unknown keys dropped, a wrong kind refused. `nome` names the boat in a refusal;
// `guardado` is the boat's stored configuration, whose values are not judged again where the write keeps them.
QJsonObject checkedConfig(const QString& boat, const QJsonValue& v, const QString& nome = {},
                          const std::optional<QJsonObject>& guardado = std::nullopt) {
    // The result is built from nothing instead of editing the input, which is how unknown keys
    // fall away. The kinds are checked first, because the two content checks at the end read the
    // finished object through AcertoConfig.
    if (!v.isObject())
        throw validationError(boat, QStringLiteral("Esperado objeto."));
    const QJsonObject in = v.toObject();
    QJsonObject out;
    for (const QString& k : kTextKeys) {
        const QJsonValue fv = in.value(k);
        // An absent or null text stays out of the result instead of becoming an empty one, so
        // AcertoConfig::fromJson decides what its absence means.
        if (fv.isNull() || fv.isUndefined())
            continue;
        if (!fv.isString())
            throw validationError(boat + "." + k, QStringLiteral("Esperado texto."),
                                  QStringLiteral("type_error.str"));
        out.insert(k, fv.toString());
    }
    for (const QString& k : kFlagKeys) {
        const QJsonValue fv = in.value(k);
        if (fv.isNull() || fv.isUndefined())
            continue;
        // Only JSON true and false pass; the text "true" or the number 1 is refused, so readers of
        // the stored flags need no conversion.
        if (!fv.isBool())
            throw validationError(boat + "." + k, QStringLiteral("Esperado verdadeiro ou falso."),
                                  QStringLiteral("type_error.bool"));
        out.insert(k, fv.toBool());
    }
    out.insert("receptores", checkedItems(boat, "receptores", in.value("receptores"), {"usuario", "pct"}));
    out.insert("bonusFaixas",
               checkedItems(boat, "bonusFaixas", in.value("bonusFaixas"), {"gatilho", "bonus"}));
    // A count or a choice that is none would show in the settings while the settlements read the default.
    const AcertoConfig anterior = AcertoConfig::fromJson(guardado.value_or(QJsonObject{}));
    // Both content checks read the rebuilt object and not the body, so they judge exactly what
    // would be stored. This one also gets the earlier configuration and can therefore tell a kept
    // value from a new one.
    if (const auto problema =
            problemaDeFormaDaConfigAcerto(AcertoConfig::fromJson(out), guardado ? &anterior : nullptr))
        throw recusaDaConfig(boat, nome.isEmpty() ? boat : nome, *problema);
    // The settlements, the bonus and the yearly closing compute money from these texts: the section's own
    // check, so what it lets through is kept and nothing else is.
    if (const auto problema = problemaDaConfigAcerto(AcertoConfig::fromJson(out)))
        throw recusaDaConfig(boat, nome.isEmpty() ? boat : nome, *problema);
    return out;
}

// Whether a boat's settings as sent hold the values already stored for it: the write leaves that boat as it
// is, so nothing of it is judged again (a value stored before a check refused it must not block the edits of
// the other boats, nor be rewritten into another shape).
bool mesmaConfigGuardada(const QJsonValue& enviada, const std::optional<QString>& guardada) {
    // With nothing stored, whatever was sent is new. A value that is no object is also left to
    // checkedConfig, which refuses it with a proper message.
    if (!guardada || !enviada.isObject())
        return false;
    try {
        // The comparison is between the parsed settings, not the texts, so another order of the
        // keys or a key that AcertoConfig does not read makes no difference. A client can send
        // back what it was given without counting as a change.
        return AcertoConfig::fromJson(enviada.toObject()) ==
               AcertoConfig::fromJson(QJsonDocument::fromJson(guardada->toUtf8()).object());
    } catch (const std::exception&) {
        return false; // a value of the wrong kind is a change, judged as every change is
    }
}

// Keeps a missing row or a NULL apart from a stored text, even an empty one. writeAcertoConfig
// needs the difference to know whether there is an earlier configuration to compare with.
std::optional<QString> textoOuNada(const QVariant& v) {
    return v.isValid() && !v.isNull() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// Keys in boat order, then the settings kept under a name no boat has; QJsonObject would sort them, so the
// body is written by hand.
Reply readAcertoConfig(Request& req) {
    const QString conta = currentUser(req).contaId;
    auto rows = req.store().query(
        QStringLiteral("SELECT b.nome, c.config FROM acerto_config c JOIN barcos b ON b.id = c.barco_id "
                       "WHERE c.conta_id = ? ORDER BY b.ordem, b.rowid"),
        {conta});
    // The settings kept under a name are answered only if no boat with stored settings already has
    // that name; otherwise the same key could come from both tables. A boat that has the name but
    // no settings of its own does not hide them.
    const auto semBarco = req.store().query(
        QStringLiteral(
            "SELECT n.nome, n.config FROM acerto_config_nome n WHERE n.conta_id = ? AND n.nome NOT IN "
            "(SELECT b.nome FROM acerto_config c JOIN barcos b ON b.id = c.barco_id WHERE "
            "c.conta_id = ?) ORDER BY n.rowid"),
        {conta, conta});
    // The rows under a bare name follow the boats' rows, so the loop below writes both kinds in a
    // single pass.
    rows.insert(rows.end(), semBarco.begin(), semBarco.end());
    QByteArray body = "{";
    bool first = true;
    for (const Store::Row& row : rows) {
        if (!first)
            body += ",";
        first = false;
        // Lets Qt do the quoting and escaping of the name by writing it as an array of one. For
        // the name Mar Azul that gives ["Mar Azul"], and cutting the first and last character
        // leaves the quoted key.
        const QByteArray key =
            QJsonDocument(QJsonArray{row.value("nome").toString()}).toJson(QJsonDocument::Compact);
        // The stored text goes into the body as it is, so the column must hold a valid JSON
        // object. The writers here ensure it by storing the output of QJsonDocument.
        body += key.mid(1, key.size() - 2) + ":" + row.value("config").toString().toUtf8();
    }
    body += "}";
    return bytesReply(body, "application/json");
}

// Works in two passes: the loop finds the boat and the configuration for each key, and only then
// does the transaction replace the stored set. A refusal for any boat is thrown from the first
// pass, so it leaves all stored settings as they were.
Reply writeAcertoConfig(Request& req) {
    requirePermission(req, "ajustes", "acerto-config", "editar");
    const CurrentUser& user = currentUser(req);
    const QJsonObject body = req.jsonObject();
    // The checked configurations wait here, split by the table they go to: those of a known boat
    // under its id, the others under the name that was sent.
    std::vector<std::pair<QString, QJsonObject>> porBarco;
    std::vector<std::pair<QString, QJsonObject>> porNome;
    for (auto it = body.begin(); it != body.end(); ++it) {
        // Keyed by boat id; a key the client could not resolve is tried as a boat name, and kept under that
        // name when no boat has it (settings read under a name a boat no longer has come back so).
        QString barcoId =
            req.store()
                .scalar("SELECT id FROM barcos WHERE id = ? AND conta_id = ?", {it.key(), user.contaId})
                .toString();
        // An id wins over a name. When several boats share the name, the first in list order is
        // taken.
        if (barcoId.isEmpty())
            barcoId =
                req.store()
                    .scalar(
                        "SELECT id FROM barcos WHERE nome = ? AND conta_id = ? ORDER BY ordem, rowid LIMIT 1",
                        {it.key(), user.contaId})
                    .toString();
        // Only the boats whose values the write changes are judged; the others keep what is stored.
        const std::optional<QString> guardada =
            barcoId.isEmpty() ? textoOuNada(req.store().scalar(
                                    "SELECT config FROM acerto_config_nome WHERE conta_id = ? AND nome = ?",
                                    {user.contaId, it.key()}))
                              : textoOuNada(req.store().scalar(
                                    "SELECT config FROM acerto_config WHERE conta_id = ? AND barco_id = ?",
                                    {user.contaId, barcoId}));
        QJsonObject config;
        // An unchanged boat gets its stored object back instead of the one sent, so keys that
        // checkedConfig would drop survive, and an older value does not stand in the way of edits
        // to other boats.
        if (mesmaConfigGuardada(it.value(), guardada)) {
            config = QJsonDocument::fromJson(guardada->toUtf8()).object();
        } else {
            // The refusal shows this name to the user, while the key as sent, often an id, goes
            // into the error's place so that the screen can find the boat.
            const QString nome =
                barcoId.isEmpty()
                    ? it.key()
                    : req.store().scalar("SELECT nome FROM barcos WHERE id = ?", {barcoId}).toString();
            std::optional<QJsonObject> anterior;
            if (guardada)
                anterior = QJsonDocument::fromJson(guardada->toUtf8()).object();
            // Reached for a new or changed configuration only; a throw here ends the request
            // before the transaction begins.
            config = checkedConfig(it.key(), it.value(), nome, anterior);
        }
        if (barcoId.isEmpty())
            porNome.emplace_back(it.key(), config);
        else
            porBarco.emplace_back(barcoId, config);
    }
    req.store().transaction([&] {
        // Every write carries the configurations of all boats: the stored set is replaced whole.
        req.store().exec("DELETE FROM acerto_config WHERE conta_id = ?", {user.contaId});
        req.store().exec("DELETE FROM acerto_config_nome WHERE conta_id = ?", {user.contaId});
        // REPLACE covers a body that reaches one boat by two keys, its id and its name: the later
        // key in the body object's order stays, instead of the primary key failing the write.
        for (const auto& [barcoId, config] : porBarco)
            req.store().exec(
                "INSERT OR REPLACE INTO acerto_config (barco_id, conta_id, config) VALUES (?, ?, ?)",
                {barcoId, user.contaId,
                 QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))});
        for (const auto& [nome, config] : porNome)
            req.store().exec(
                "INSERT OR REPLACE INTO acerto_config_nome (conta_id, nome, config) VALUES (?, ?, ?)",
                {user.contaId, nome,
                 QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))});
    });
    return jsonReply(QJsonObject{{"ok", true}});
}

// --- Allocations
// -------------------------------------------------------------------------------------------------

QJsonValue partesJson(const QString& partes) {
    // Shares arrive as typed ("1,5"); they are answered as a number when they read as one.
    if (const auto d = registros::decimalOf(partes)) {
        // A whole number is answered as an integer: "2" becomes 2, while "1,5" becomes 1.5.
        if (*d == double(qint64(*d)))
            return qint64(*d);
        return *d;
    }
    // A text that does not read as a number, a blank one included, is answered unchanged.
    return partes;
}

// Expects a row read with kAlocacaoSelect, because the names of the fisherman and the role come
// from its joins. A missing id is answered as null but a missing name as an empty text, so an
// allocation without a role has funcao_id null and funcao "".
QJsonObject alocacaoJson(const Store::Row& row) {
    auto text = [](const QVariant& v) {
        return v.isNull() || !v.isValid() ? QJsonValue() : QJsonValue(v.toString());
    };
    return {{"id", row.value("id").toString()},
            {"barco_id", text(row.value("barco_id"))},
            {"pescador_id", text(row.value("pescador_id"))},
            {"funcao_id", text(row.value("funcao_id"))},
            {"pescador", row.value("pescador").toString()},
            {"funcao", row.value("funcao").toString()},
            {"partes", partesJson(row.value("partes").toString())}};
}

// The LEFT JOINs keep an allocation in the answer when it has no role or when the row it points at
// is not there. The text ends in a space because callers append their own WHERE and ORDER BY to
// it.
const QString kAlocacaoSelect = QStringLiteral(
    "SELECT a.id, a.barco_id, a.pescador_id, a.funcao_id, a.partes, COALESCE(p.nome, '') AS pescador, "
    "COALESCE(f.nome, '') AS funcao FROM alocacoes a LEFT JOIN pescadores p ON p.id = a.pescador_id "
    "LEFT JOIN funcoes f ON f.id = a.funcao_id ");

// Serves both as the reader for answers and as the check that the id belongs to the caller's
// organisation. Updates and deletes call it first, as their own statements filter by id alone.
Store::Row loadAlocacao(Request& req, const QString& id) {
    const auto row = req.store().queryOne(kAlocacaoSelect + "WHERE a.id = ? AND a.conta_id = ?",
                                          {id, currentUser(req).contaId});
    if (!row)
        throw notFound(QStringLiteral("Alocação não encontrada."));
    return *row;
}

// Checks that a value sent in the body names an existing row of the caller's organisation. The
// table name becomes part of the SQL text, so callers must pass a literal and never a value from a
// request; the id itself is bound as a parameter.
void requireRowDaConta(Request& req, const QString& table, const QJsonValue& v, const QString& key,
                       bool required) {
    // Absent and null are treated alike: refused for a required reference, accepted for an
    // optional one such as the role, which the caller then stores as null.
    if (v.isNull() || v.isUndefined()) {
        if (required)
            throw validationError(key, QStringLiteral("Campo obrigatório."));
        return;
    }
    if (!v.isString())
        throw validationError(key, QStringLiteral("Esperado texto."), QStringLiteral("type_error.str"));
    // A row of another organisation counts as 0 too, so it is refused with the same message as an
    // id that does not exist.
    if (req.store()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ? AND conta_id = ?").arg(table),
                    {v.toString(), currentUser(req).contaId})
            .toLongLong() == 0)
        throw validationError(key, QStringLiteral("Registro não encontrado."));
}

// Shares are kept as typed ("1,5"); the settlement counts them, so each must be a share count a crew split
// can hold (registros::sharesProblem).
QVariant partesValue(const QJsonObject& body) {
    // Returns the text to store or throws, so callers can use it directly as a statement
    // parameter. An absent or null share count gives a blank text.
    const QJsonValue v = body.value("partes");
    if (v.isNull() || v.isUndefined())
        return QString();
    // Shared by the two accepted kinds, so a count sent as a number meets the same limits as a
    // typed one.
    const auto conferidas = [](double partes) {
        if (const auto problema = registros::sharesProblem(partes))
            throw validationError("partes", *problema, QStringLiteral("value_error.number"));
    };
    if (v.isString()) {
        // A text that is no number would silently count 0.
        const QString t = v.toString().trimmed();
        // A blank text is allowed and means that no share has been entered yet; it is not passed
        // to the number check.
        if (t.isEmpty())
            return t;
        // The number is read only for judging, and the typed text is what is kept: " 1,5 " is
        // trimmed, judged as 1.5 and stored as "1,5".
        const auto partes = registros::decimalOf(t);
        if (!partes)
            throw validationError("partes", QStringLiteral("Informe as partes com um número."));
        conferidas(*partes);
        return t;
    }
    if (v.isDouble()) {
        conferidas(v.toDouble());
        // A JSON number is stored as text too, since the column holds text: 1.5 becomes "1.5" and
        // 2 becomes "2".
        return QString::number(v.toDouble());
    }
    throw validationError("partes", QStringLiteral("Esperado texto."), QStringLiteral("type_error.str"));
}

// Writes the object by hand for the same reason as readAcertoConfig, to keep the boats in their
// own order. A boat without crew is answered with an empty list instead of being left out.
Reply readBarcosAdm(Request& req) {
    const QString conta = currentUser(req).contaId;
    QByteArray body = "{";
    bool first = true;
    for (const Store::Row& barco :
         req.store().query("SELECT id, nome FROM barcos WHERE conta_id = ? ORDER BY ordem, rowid", {conta})) {
        QJsonArray lista;
        // The boat ids come from the query above, which is limited to the organisation, so this
        // one can filter by boat alone.
        for (const Store::Row& row : req.store().query(
                 kAlocacaoSelect + "WHERE a.barco_id = ? ORDER BY a.ordem, a.rowid", {barco.value("id")}))
            lista.append(alocacaoJson(row));
        if (!first)
            body += ",";
        first = false;
        const QByteArray key =
            QJsonDocument(QJsonArray{barco.value("nome").toString()}).toJson(QJsonDocument::Compact);
        body += key.mid(1, key.size() - 2) + ":" + QJsonDocument(lista).toJson(QJsonDocument::Compact);
    }
    body += "}";
    return bytesReply(body, "application/json");
}

Reply createAlocacao(Request& req) {
    requirePermission(req, "ajustes", "barcos-adm", "criar");
    const QJsonObject body = req.jsonObject();
    // Boat and fisherman are required and the role is optional. All three must belong to the
    // organisation, which the table itself does not demand, so this is where a reference to
    // someone else's row is stopped.
    requireRowDaConta(req, "barcos", body.value("barco_id"), "barco_id", true);
    requireRowDaConta(req, "pescadores", body.value("pescador_id"), "pescador_id", true);
    requireRowDaConta(req, "funcoes", body.value("funcao_id"), "funcao_id", false);
    const QString id = req.store().newId();
    const QJsonValue funcao = body.value("funcao_id");
    // The position is the highest of all allocations plus one, counted over every boat, and 1 in
    // an empty table. The numbers of one boat may have gaps, but they still rise in the order of
    // creation, and that is all the reads sort by. partesValue runs while the parameters are
    // built, so a refused share count throws before the insert.
    req.store().exec("INSERT INTO alocacoes (id, conta_id, barco_id, pescador_id, funcao_id, partes, ordem) "
                     "VALUES (?, ?, ?, ?, ?, ?, (SELECT COALESCE(MAX(ordem), 0) + 1 FROM alocacoes))",
                     {id, currentUser(req).contaId, body.value("barco_id").toString(),
                      body.value("pescador_id").toString(),
                      funcao.isString() ? QVariant(funcao.toString()) : QVariant(), partesValue(body)});
    // Read back through the joins, so the answer carries the names of the fisherman and the role,
    // which the body does not have.
    return jsonReply(alocacaoJson(loadAlocacao(req, id)), 201);
}

// Changes only the fields present in the body. The boat is not among them: an allocation stays
// with the boat it was created for, and a barco_id in the body has no effect.
Reply updateAlocacao(Request& req) {
    requirePermission(req, "ajustes", "barcos-adm", "editar");
    const QString id = req.param("id");
    // The row is not used; the call is there for its 404 on an unknown id or one of another
    // organisation.
    loadAlocacao(req, id);
    const QJsonObject body = req.jsonObject();
    // These two grow in step, one placeholder for each value, and the id comes last for the WHERE.
    // A body with a fisherman and shares gives "pescador_id = ?, partes = ?" with three values;
    // values pushed in another order would land in the wrong columns.
    QStringList sets;
    Store::Params params;
    if (body.contains("pescador_id")) {
        requireRowDaConta(req, "pescadores", body.value("pescador_id"), "pescador_id", true);
        sets << "pescador_id = ?";
        params.push_back(body.value("pescador_id").toString());
    }
    // Testing for the key and not for a value tells "leave the role alone" from "remove it": an
    // explicit null passes the optional check and is stored as null.
    if (body.contains("funcao_id")) {
        requireRowDaConta(req, "funcoes", body.value("funcao_id"), "funcao_id", false);
        sets << "funcao_id = ?";
        params.push_back(body.value("funcao_id").isString() ? QVariant(body.value("funcao_id").toString())
                                                            : QVariant());
    }
    if (body.contains("partes")) {
        sets << "partes = ?";
        params.push_back(partesValue(body));
    }
    // Without a known field there is nothing to set, and an UPDATE with an empty SET list would be
    // invalid SQL. The request then just answers the row as it stands.
    if (!sets.isEmpty()) {
        params.push_back(id);
        req.store().exec(QStringLiteral("UPDATE alocacoes SET %1 WHERE id = ?").arg(sets.join(", ")), params);
    }
    return jsonReply(alocacaoJson(loadAlocacao(req, id)));
}

Reply deleteAlocacao(Request& req) {
    requirePermission(req, "ajustes", "barcos-adm", "excluir");
    const QString id = req.param("id");
    // The DELETE below names only the id, so this lookup is what keeps it within the caller's
    // organisation and gives the 404 for an unknown one.
    loadAlocacao(req, id);
    req.store().exec("DELETE FROM alocacoes WHERE id = ?", {id});
    return noContent();
}

// --- Company data
// ---------------------------------------------------------------------------------------------------

const QStringList kContaKeys{"cpf_cnpj", "responsavel_adm", "licenca_pesca_numero", "licenca_pesca_validade",
                             "licenca_pesca_orgao"};

// Gathers the answer from three tables. An organisation that has never saved its data has no
// conta_dados row and gets empty texts, so the keys are present either way. The entries of
// kContaKeys serve both as JSON keys and as column names, so the two must stay equal.
Reply readConta(Request& req) {
    const CurrentUser& user = currentUser(req);
    const auto dados = req.store().queryOne("SELECT * FROM conta_dados WHERE conta_id = ?", {user.contaId});
    const QString nome =
        req.store().scalar("SELECT nome FROM contas WHERE id = ?", {user.contaId}).toString();
    QJsonObject o{{"id", user.contaId}, {"nome", nome}};
    for (const QString& k : kContaKeys)
        o.insert(k, dados ? dados->value(k).toString() : QString());
    // A deletion asked for through "/lgpd/exclusao" (its table belongs to that family).
    const auto exclusao = req.store().queryOne(
        "SELECT solicitada_em, efetiva_em, efetivada_em FROM conta_exclusao WHERE conta_id = ?",
        {user.contaId});
    // Gives null in two cases, when no deletion was asked for and when that moment has not been
    // set yet. A request not yet carried out can thus show its first two moments while the third
    // is null.
    const auto momento = [&](const char* coluna) {
        const QVariant v = exclusao ? exclusao->value(coluna) : QVariant();
        return v.isValid() && !v.isNull() ? QJsonValue(v.toString()) : QJsonValue(QJsonValue::Null);
    };
    o.insert("exclusao_solicitada_em", momento("solicitada_em"));
    o.insert("exclusao_efetiva_em", momento("efetiva_em"));
    o.insert("exclusao_efetivada_em", momento("efetivada_em"));
    return jsonReply(o);
}

Reply writeConta(Request& req) {
    // The company data is edited on the settings screen, which only administrators open.
    requirePermission(req, "ajustes", QString(), "ver", true);
    const CurrentUser& user = currentUser(req);
    const QJsonObject body = req.jsonObject();
    const auto nome = optionalText(body, "nome");
    // The deletion's moments are read back from "/lgpd/exclusao" and not written here; a body that carries
    // them as they were answered passes, one with another kind of value is refused rather than taken.
    for (const char* momento : {"exclusao_solicitada_em", "exclusao_efetiva_em", "exclusao_efetivada_em"})
        optionalText(body, QString::fromLatin1(momento));
    // Holds only the keys the body contains, so that the merge below can tell a field that was
    // cleared from one that was not sent.
    QVariantMap changed;
    for (const QString& k : kContaKeys)
        if (body.contains(k))
            changed.insert(k, optionalText(body, k).value_or(QString())); // null clears
    req.store().transaction([&] {
        // A key left out keeps its stored value: a write of one field must not blank the others.
        const auto stored =
            req.store().queryOne("SELECT * FROM conta_dados WHERE conta_id = ?", {user.contaId});
        // With a body of {"cpf_cnpj": null} this ends up with a blank cpf_cnpj and the four other
        // stored values. Reading the stored row inside the transaction ties the merge to the write
        // that follows.
        QVariantMap values;
        for (const QString& k : kContaKeys)
            values.insert(k, changed.contains(k) ? changed.value(k)
                                                 : (stored ? stored->value(k).toString() : QString()));
        // The name is kept in contas and not in conta_dados, so it needs a statement of its own
        // within the same transaction.
        if (nome)
            req.store().exec("UPDATE contas SET nome = ? WHERE id = ?", {nome->trimmed(), user.contaId});
        // REPLACE writes a complete new row, which is why all five values have to be gathered
        // first. A key added to kContaKeys must also be added to this column list and to the
        // table, or it would be read and never saved.
        req.store().exec(
            "INSERT OR REPLACE INTO conta_dados (conta_id, cpf_cnpj, responsavel_adm, "
            "licenca_pesca_numero, licenca_pesca_validade, licenca_pesca_orgao) VALUES (?, ?, ?, ?, ?, ?)",
            {user.contaId, values.value("cpf_cnpj"), values.value("responsavel_adm"),
             values.value("licenca_pesca_numero"), values.value("licenca_pesca_validade"),
             values.value("licenca_pesca_orgao")});
    });
    // Answers with the same body as the read route, taken from the store after the transaction.
    return readConta(req);
}

// The kind in front keeps the keys of different tables apart: "caixa:x" and "alocacao:x" are
// different inputs for the id.
QString sid(const QString& kind, const QString& key) {
    return stableId(kind + QLatin1Char(':') + key);
}

// The fallback serves a login that is not found as well as a user with a blank name.
QString usuarioNome(Store& store, const QString& login, const QString& fallback) {
    const QString nome = store.scalar("SELECT nome FROM usuarios WHERE login = ?", {login}).toString();
    return nome.isEmpty() ? fallback : nome;
}

} // namespace

// A boat's crew allocations as "/ajustes/barcos-adm" answers them, in its order: the crew a settlement's
// trips fall back on.
QList<BarcoAlocacao> alocacoesDoBarco(Store& store, const QString& contaId, const QString& barcoId) {
    // Each row goes through alocacaoJson and back into the client's type, so a settlement sees the
    // same values, shares included, as a client reading the route. The organisation is part of the
    // filter because the boat id comes from the caller; a boat of another organisation gives an
    // empty list.
    QList<BarcoAlocacao> out;
    for (const Store::Row& row :
         store.query(kAlocacaoSelect + "WHERE a.barco_id = ? AND a.conta_id = ? ORDER BY a.ordem, a.rowid",
                     {barcoId, contaId}))
        out.append(BarcoAlocacao::fromJson(alocacaoJson(row)));
    return out;
}

// Every statement tolerates tables that already exist, so the script can run again on an existing
// database. For the same reason it does not alter them: a column added to a CREATE TABLE here does
// not reach a table made earlier.
void schema(Store& store) {
    store.execScript(registros::schemaFor(caixaReservas()));
    // The share count is a text column because it is kept as typed, and the role is the one
    // reference that may be null. With the boat as primary key of acerto_config, a boat has at
    // most one configuration.
    store.execScript(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS alocacoes (
    id TEXT PRIMARY KEY,
    conta_id TEXT NOT NULL,
    barco_id TEXT NOT NULL,
    pescador_id TEXT NOT NULL,
    funcao_id TEXT,
    partes TEXT NOT NULL DEFAULT '',
    ordem INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS alocacoes_barco ON alocacoes(barco_id, ordem);
CREATE INDEX IF NOT EXISTS alocacoes_pescador ON alocacoes(pescador_id, barco_id);
CREATE TABLE IF NOT EXISTS acerto_config (
    barco_id TEXT PRIMARY KEY,
    conta_id TEXT NOT NULL,
    config TEXT NOT NULL
);
-- Settlement settings keyed by a boat name no boat of the organisation has (a boat renamed since): kept
-- and answered under that name, as the settings are keyed by name on the wire. A table of its own, so a
-- database file from before it gets it by this script alone.
CREATE TABLE IF NOT EXISTS acerto_config_nome (
    conta_id TEXT NOT NULL,
    nome TEXT NOT NULL,
    config TEXT NOT NULL,
    PRIMARY KEY (conta_id, nome)
);
CREATE TABLE IF NOT EXISTS conta_dados (
    conta_id TEXT PRIMARY KEY,
    cpf_cnpj TEXT, responsavel_adm TEXT, licenca_pesca_numero TEXT, licenca_pesca_validade TEXT,
    licenca_pesca_orgao TEXT
);
)sql"));
}

// addRoutes serves the reserve boxes from their Register; the rest are the handlers above. The
// allocation handlers read the path parameter under the name "id".
void routes(Router& router) {
    registros::addRoutes(router, caixaReservas());
    router.get("/ajustes/acerto-config", &readAcertoConfig);
    router.put("/ajustes/acerto-config", &writeAcertoConfig);
    router.get("/ajustes/barcos-adm", &readBarcosAdm);
    router.post("/ajustes/barcos-adm", &createAlocacao);
    router.put("/ajustes/barcos-adm/:id", &updateAlocacao);
    router.del("/ajustes/barcos-adm/:id", &deleteAlocacao);
    router.get("/conta", &readConta);
    router.put("/conta", &writeConta);
}

// Fills the demo organisation. The rows go in with plain INSERTs under fixed keys, such as the
// organisation's id in conta_dados, so this is meant for tables without those rows. The boats,
// fishermen, roles and users it refers to belong to other domains.
void seed(Store& store, const SeedContext&) {
    const QString conta = registros::demoContaId(store);
    // Without a demo organisation there is nothing to attach the rows to, so nothing is written.
    if (conta.isEmpty())
        return;
    const QString marAzul = barcos::demoBarcoId("mar-azul");
    const QString estrela = barcos::demoBarcoId("estrela-do-sul");
    const QString boaEsperanca = barcos::demoBarcoId("boa-esperanca");

    store.exec("INSERT INTO conta_dados (conta_id, cpf_cnpj, responsavel_adm, licenca_pesca_numero, "
               "licenca_pesca_validade, licenca_pesca_orgao) VALUES (?, ?, ?, ?, ?, ?)",
               {conta, QStringLiteral("12.345.678/0001-99"), usuarioNome(store, "dono", "Ricardo Almeida"),
                QStringLiteral("RGP-123.456.789-0"), QStringLiteral("31/12/2027"), QStringLiteral("MPA")});

    // Every active boat keeps a 13º, a férias and a manutenção box; the inactive one only its old maintenance
    // box.
    const Register caixas = caixaReservas();
    // Counts the position across all boxes: the two active boats take 0 to 5 and the old box of
    // the inactive boat takes 6.
    int i = 0;
    for (const auto& [barco, key] :
         std::vector<std::pair<QString, QString>>{{marAzul, "mar-azul"}, {estrela, "estrela"}}) {
        registros::insertRow(
            store, caixas, conta, sid("caixa", key + "-13"),
            {{"barco_id", barco}, {"nome", "13º"}, {"tipo", "Provisão anual"}, {"saldo_inicial", 1500.0}},
            i++);
        registros::insertRow(
            store, caixas, conta, sid("caixa", key + "-ferias"),
            {{"barco_id", barco}, {"nome", "Férias"}, {"tipo", "Provisão anual"}, {"saldo_inicial", 1200.5}},
            i++);
        registros::insertRow(store, caixas, conta, sid("caixa", key + "-manutencao"),
                             {{"barco_id", barco},
                              {"nome", "Manutenção"},
                              {"tipo", "Dinheiro real"},
                              {"saldo_inicial", 3000.0}},
                             i++);
    }
    registros::insertRow(store, caixas, conta, sid("caixa", "boa-esperanca-manutencao"),
                         {{"barco_id", boaEsperanca},
                          {"nome", "Manutenção"},
                          {"tipo", "Controle interno"},
                          {"saldo_inicial", 0.0},
                          {"ativo", false}},
                         i++);

    // Starts again for the allocations, whose positions are independent of the boxes. The seven
    // rows get 0 to 6, which keeps each boat's crew in the order of the table below.
    i = 0;
    for (const auto& [barco, pescador, funcao, partes] :
         std::vector<std::tuple<QString, QString, QString, QString>>{{marAzul, "joao", "mestre", "2"},
                                                                     {marAzul, "carlos", "motorista", "1,5"},
                                                                     {marAzul, "antonio", "pescador", "1"},
                                                                     {marAzul, "avulso", "pescador", "1"},
                                                                     {estrela, "severino", "mestre", "2"},
                                                                     {estrela, "ze", "cozinheiro", "1"},
                                                                     {estrela, "miguel", "pescador", "1"}}) {
        // The id is made from boat and fisherman together, so a fisherman may appear on two boats
        // but only once on each. The shares are stored as typed, "1,5" with its comma.
        store.exec(
            "INSERT INTO alocacoes (id, conta_id, barco_id, pescador_id, funcao_id, partes, ordem) VALUES "
            "(?, ?, ?, ?, ?, ?, ?)",
            {sid("alocacao", barco + pescador), conta, barco, registros::demoPescadorId(pescador),
             registros::demoFuncaoId(funcao), partes, i++});
    }

    // Receivers are named as the users register names them, so the settlement finds its users.
    const QString dono = usuarioNome(store, "dono", "Ricardo Almeida");
    const QString socio = usuarioNome(store, "socio", "Paulo Ferreira");
    // A configuration with each setting filled in except the bonus target, which is blank beside a
    // metric of "valor". The shares that belong together add up to 100: 60 and 40, 70 and 30, 50
    // and 50, and 33,33 with 66,67.
    const QJsonObject marAzulConfig{
        {"base", "Receita líquida (lucro do barco)"},
        {"viagens", "3"},
        {"pctDono", "60"},
        {"pctTrip", "40"},
        {"descontarVales", true},
        {"receptores", QJsonArray{QJsonObject{{"usuario", dono}, {"pct", "70"}},
                                  QJsonObject{{"usuario", socio}, {"pct", "30"}}}},
        {"descontarValesIndividual", false},
        {"carregarSaldoNegativo", true},
        {"bonusMetrica", "valor"},
        {"bonusMeta", ""},
        {"bonusFaixas", QJsonArray{QJsonObject{{"gatilho", "R$ 50.000,00"}, {"bonus", "0,5"}},
                                   QJsonObject{{"gatilho", "R$ 100.000,00"}, {"bonus", "1"}}}},
        {"pagar14", true},
        {"decimoMeta", "R$ 200.000,00"},
        {"decimoMes", "Dezembro"},
        {"manutPctNovoCaixa", "50"},
        {"manutPctDistribuicao", "50"},
        {"manutPctMestre", "33,33"},
        {"manutPctDono", "66,67"}};
    // Leaves out the base, the flags and the maintenance shares on purpose of variety in the data:
    // checkedConfig does not fill them in, so reading this boat shows what AcertoConfig makes of
    // absent settings.
    const QJsonObject estrelaConfig{
        {"viagens", "2"},
        {"pctDono", "55"},
        {"pctTrip", "45"},
        {"receptores", QJsonArray{QJsonObject{{"usuario", dono}, {"pct", "100"}}}},
        {"bonusMetrica", "meta"},
        {"bonusMeta", "R$ 80.000,00"},
        {"bonusFaixas", QJsonArray{QJsonObject{{"gatilho", "100"}, {"bonus", "1"}}}},
        {"decimoMes", "Janeiro"}};
    // The demo settings pass through checkedConfig like those sent by a client, so they are stored
    // in the same shape, and a demo value the checks refuse makes the seed throw. No name is
    // given, so such a refusal would show the boat's id.
    for (const auto& [barco, config] :
         std::vector<std::pair<QString, QJsonObject>>{{marAzul, marAzulConfig}, {estrela, estrelaConfig}})
        store.exec(
            "INSERT INTO acerto_config (barco_id, conta_id, config) VALUES (?, ?, ?)",
            {barco, conta,
             QString::fromUtf8(QJsonDocument(checkedConfig(barco, config)).toJson(QJsonDocument::Compact))});
}

} // namespace standin::ajustes
