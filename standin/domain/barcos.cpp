/*
 * Serves the boat records of the signed-in user's organisation over HTTP and sets up their table,
 * routes and demo rows. Each handler reads the organisation from currentUser and filters by it, so
 * a boat of another organisation looks the same as one that does not exist. The writing handlers
 * check the permission first, then the input, then run their SQL, and answer with the row read
 * back through loadBarco and barcoJson. Refusals are thrown as HTTP errors before the write, which
 * leaves the stored row as it was. The seed needs the table from schema and the organisations'
 * rows to be there already.
 */
#include "features/barcos/data/barco.h"
#include "registros_crud.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/router.h"
#include "server/server.h"
#include "store/store.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUuid>
#include <httplib.h>

// The organisation's boats: listed, created and updated (never deleted; "ativo" false deactivates), with a
// photo kept by the service and served back at the boat's "foto_url". Year and length travel as text.
namespace standin::barcos {

namespace {

// 5 MiB, that is 5,242,880 bytes; a photo of exactly this size is still accepted.
constexpr qsizetype kFotoMaxBytes = 5 * 1024 * 1024;

// A NULL column becomes JSON null, while an empty text stays "", so the client can tell the two
// apart.
QJsonValue textOrNull(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QJsonValue() : QJsonValue(v.toString());
}

// The row must come from a query that selects foto_tipo, since that column alone decides whether
// "foto_url" is a link or null. This spares the queries from loading the picture itself, and it
// holds because uploadFoto writes foto and foto_tipo together.
QJsonObject barcoJson(Request& req, const Store::Row& row) {
    const QString id = row.value("id").toString();
    QJsonValue foto;
    if (!row.value("foto_tipo").isNull() && row.value("foto_tipo").isValid())
        foto = req.server().baseUrl() + QStringLiteral("/barcos/") + id + QStringLiteral("/foto");
    return {{"id", id},
            {"conta_id", row.value("conta_id").toString()},
            {"nome", row.value("nome").toString()},
            {"tie_registro", textOrNull(row.value("tie_registro"))},
            {"ano", textOrNull(row.value("ano"))},
            {"comprimento_m", textOrNull(row.value("comprimento_m"))},
            {"foto_url", foto},
            {"ativo", row.value("ativo").toLongLong() != 0}};
}

// Doubles as the ownership check for update and uploadFoto: their UPDATE statements filter by id
// alone, so this call has to come before them.
Store::Row loadBarco(Request& req, const QString& id) {
    const auto row = req.store().queryOne(
        QStringLiteral(
            "SELECT id, conta_id, nome, tie_registro, ano, comprimento_m, foto_tipo, ativo FROM barcos "
            "WHERE id = ? AND conta_id = ?"),
        {id, currentUser(req).contaId});
    if (!row)
        throw notFound(QStringLiteral("Barco não encontrado."));
    return *row;
}

// "ano" and "comprimento_m" are texts on the wire; a number there is refused like any other wrong kind.
QVariant optionalTextValue(const QJsonObject& body, const QString& key) {
    // A missing key gives an invalid QVariant, which textOrNull later turns into JSON null.
    const auto v = optionalText(body, key);
    return v ? QVariant(*v) : QVariant();
}

// The year of build: none, or four digits as the boat sheet takes them.
QVariant anoValue(const QJsonObject& body) {
    const QVariant ano = optionalTextValue(body, "ano");
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    // A missing or blank year becomes an empty text here and skips the pattern: "2008" passes,
    // "208" and "20080" are refused.
    const QString texto = ano.toString().trimmed();
    if (!texto.isEmpty() && !quatroDigitos.match(texto).hasMatch())
        throw validationError("ano", QStringLiteral("Informe o ano de construção com quatro dígitos."));
    return ano;
}

// The length in metres: none, or a number as the boat page takes it.
QVariant comprimentoValue(const QJsonObject& body) {
    const QVariant comprimento = optionalTextValue(body, "comprimento_m");
    // An empty answer means the length is accepted; otherwise the text returned is the message
    // sent to the client. A missing length is passed in as an empty string.
    if (const QString problema = problemaDoComprimento(comprimento.toString()); !problema.isEmpty())
        throw validationError("comprimento_m", problema);
    return comprimento;
}

// Selects the same columns as loadBarco because both feed barcoJson. Boats with equal ordem fall
// back to rowid, which keeps the order steady.
Reply list(Request& req) {
    QJsonArray items;
    for (const Store::Row& row : req.store().query(
             QStringLiteral(
                 "SELECT id, conta_id, nome, tie_registro, ano, comprimento_m, foto_tipo, ativo FROM barcos "
                 "WHERE conta_id = ? ORDER BY ordem, rowid"),
             {currentUser(req).contaId}))
        items.append(barcoJson(req, row));
    return jsonReply(items);
}

// Records keyed by boat name on the wire (crews, settlement rules) need each name once per organisation.
void requireNomeLivre(Request& req, const QString& nome, const QString& exceptId = {}) {
    // The id in exceptId is left out of the count, so an update that sends a boat's present name
    // again is not a conflict. The comparison is on the exact text, which is why callers trim the
    // name first.
    const qint64 n = req.store()
                         .scalar("SELECT COUNT(*) FROM barcos WHERE conta_id = ? AND nome = ? AND id <> ?",
                                 {currentUser(req).contaId, nome, exceptId})
                         .toLongLong();
    if (n > 0)
        throw httpError(409, QStringLiteral("Já existe um barco com este nome."));
}

Reply create(Request& req) {
    requirePermission(req, "frota", "barcos", "criar");
    const QJsonObject body = req.jsonObject();
    const QString nome = requiredText(body, "nome").trimmed();
    if (nome.isEmpty())
        throw validationError("nome", QStringLiteral("Informe o nome do barco."));
    requireNomeLivre(req, nome);
    const QString id = req.store().newId();
    // The maximum is taken over all organisations, so the numbers within one list may have gaps;
    // only their order matters. An empty table gives 1, and a highest ordem of 2 gives 3, which
    // puts the new boat last.
    const int ordem = req.store().scalar("SELECT COALESCE(MAX(ordem), 0) + 1 FROM barcos").toInt();
    // The year, length and flag are checked while the parameter list is being built, so a refusal
    // there throws before the INSERT runs. A boat sent without "ativo" starts active.
    req.store().exec(
        QStringLiteral("INSERT INTO barcos (id, conta_id, nome, tie_registro, ano, comprimento_m, ativo, "
                       "ordem) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, currentUser(req).contaId, nome, optionalTextValue(body, "tie_registro"), anoValue(body),
         comprimentoValue(body), optionalBool(body, "ativo").value_or(true), ordem});
    return jsonReply(barcoJson(req, loadBarco(req, id)), 201);
}

// A partial update: keys absent from the body leave their columns alone. The texts in sets and the
// values in params grow in step, because the placeholders are matched by position.
Reply update(Request& req) {
    requirePermission(req, "frota", "barcos", "editar");
    const QString id = req.param("id");
    // The row is not used; the call is here to answer 404 before the body is looked at.
    loadBarco(req, id);
    const QJsonObject body = req.jsonObject();
    QStringList sets;
    Store::Params params;
    if (body.contains("nome")) {
        const QString nome = requiredText(body, "nome").trimmed();
        if (nome.isEmpty())
            throw validationError("nome", QStringLiteral("Informe o nome do barco."));
        requireNomeLivre(req, nome, id);
        sets << "nome = ?";
        params.push_back(nome);
    }
    // Column names are joined into the SQL from this fixed list, never from the body's own keys.
    for (const char* key : {"tie_registro", "ano", "comprimento_m"}) {
        if (body.contains(key)) {
            sets << QString::fromLatin1(key) + " = ?";
            params.push_back(QLatin1String(key) == QLatin1String("ano") ? anoValue(body)
                             : QLatin1String(key) == QLatin1String("comprimento_m")
                                 ? comprimentoValue(body)
                                 : optionalTextValue(body, key));
        }
    }
    if (const auto ativo = optionalBool(body, "ativo")) {
        sets << "ativo = ?";
        params.push_back(*ativo);
    }
    // With nothing to set, the UPDATE would be malformed, so it is skipped and the present boat is
    // returned. A body with "nome" and "ano" gives "SET nome = ?, ano = ? WHERE id = ?", with the
    // id as the third and last value.
    if (!sets.isEmpty()) {
        params.push_back(id);
        req.store().exec(QStringLiteral("UPDATE barcos SET %1 WHERE id = ?").arg(sets.join(", ")), params);
    }
    return jsonReply(barcoJson(req, loadBarco(req, id)));
}

Reply uploadFoto(Request& req) {
    requirePermission(req, "frota", "barcos", "editar");
    const QString id = req.param("id");
    loadBarco(req, id);
    const httplib::Request& raw = req.raw();
    if (!raw.is_multipart_form_data() || !raw.has_file("foto"))
        throw validationError("foto", QStringLiteral("Envie a foto no campo \"foto\"."));
    const httplib::MultipartFormData file = raw.get_file_value("foto");
    // An empty part gets its own message here instead of failing the picture check below.
    if (file.content.empty())
        throw validationError("foto", QStringLiteral("A foto está vazia."));
    if (qsizetype(file.content.size()) > kFotoMaxBytes)
        throw httpError(413, QStringLiteral("A foto é grande demais."));
    const QByteArray bytes = QByteArray::fromStdString(file.content);
    // Only pictures are kept and served back, whatever the part claims to be.
    const bool jpeg = bytes.startsWith("\xFF\xD8\xFF");
    const bool png = bytes.startsWith("\x89PNG\r\n\x1A\n");
    if (!jpeg && !png)
        throw validationError("foto", QStringLiteral("A foto deve ser JPEG ou PNG."));
    // The stored type comes from the leading bytes, not from the part's declared type, and foto
    // later sends it as the content type. A new photo replaces the old one under the same
    // "foto_url".
    req.store().exec("UPDATE barcos SET foto = ?, foto_tipo = ? WHERE id = ?",
                     {bytes, jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png"), id});
    return jsonReply(barcoJson(req, loadBarco(req, id)));
}

// A boat without a photo and an unknown boat both answer 404.
Reply foto(Request& req) {
    const auto row = req.store().queryOne("SELECT foto, foto_tipo FROM barcos WHERE id = ? AND conta_id = ?",
                                          {req.param("id"), currentUser(req).contaId});
    if (!row || row->value("foto").isNull())
        throw notFound(QStringLiteral("Foto não encontrada."));
    return bytesReply(row->value("foto").toByteArray(), row->value("foto_tipo").toString().toStdString());
}

// A null pointer in a text field stands for "not informed" and is stored as NULL.
struct DemoBarco {
    const char* key;
    const char* nome;
    const char* tie;
    const char* ano;
    const char* comprimento;
    bool ativo;
};

const DemoBarco kBarcos[] = {
    {"mar-azul", "Mar Azul", "TIE-4410", "2008", "18.5", true},
    {"estrela-do-sul", "Estrela do Sul", "TIE-5127", "2014", "22", true},
    {"boa-esperanca", "Boa Esperança", nullptr, "1996", "14.2", false},
};

} // namespace

// Stable ids of the demo boats, for the other families' seeds: "mar-azul", "estrela-do-sul", "boa-esperanca".
QString demoBarcoId(const char* key) {
    // The key is not looked up in kBarcos, so seed can also use it for "mare-alta". Changing a key
    // or the prefix changes the id that other seeds refer to.
    return stableId(QStringLiteral("barco:") + QLatin1String(key));
}

// Running it again is harmless, but a column added here will not reach a table that already
// exists. The table does not enforce unique names; requireNomeLivre does that in code. The index
// matches the filter and sort of list.
void schema(Store& store) {
    store.execScript(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS barcos (
    id TEXT PRIMARY KEY,
    conta_id TEXT NOT NULL,
    nome TEXT NOT NULL,
    tie_registro TEXT,
    ano TEXT,
    comprimento_m TEXT,
    foto BLOB,
    foto_tipo TEXT,
    ativo INTEGER NOT NULL DEFAULT 1,
    ordem INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS barcos_lista ON barcos(conta_id, ordem);
)sql"));
}

void routes(Router& router) {
    router.get("/barcos", &list);
    router.post("/barcos", &create);
    router.put("/barcos/:id", &update);
    router.post("/barcos/:id/foto", &uploadFoto);
    router.get("/barcos/:id/foto", &foto);
}

// Without a demo organisation nothing is added, not even the second organisation's boat. The ids
// are fixed and the INSERTs are plain, so the table must not hold these boats yet.
void seed(Store& store, const SeedContext&) {
    const QString contaId = registros::demoContaId(store);
    if (contaId.isEmpty())
        return;
    int ordem = 0;
    for (const DemoBarco& b : kBarcos) {
        // Decodes as UTF-8 because the names carry accents, as in "Boa Esperança".
        auto text = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        store.exec(
            QStringLiteral("INSERT INTO barcos (id, conta_id, nome, tie_registro, ano, comprimento_m, ativo, "
                           "ordem) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {demoBarcoId(b.key), contaId, QString::fromUtf8(b.nome), text(b.tie), text(b.ano),
             text(b.comprimento), b.ativo, ordem++});
    }
    // The one boat of the second organisation (see sessao.cpp), whose trips the trips seed adds.
    const QString litoral = stableId(QStringLiteral("conta:litoral"));
    // Added only if that organisation exists; its ordem of 0 does not clash with "Mar Azul", since
    // lists are per organisation.
    if (store.scalar(QStringLiteral("SELECT COUNT(*) FROM contas WHERE id = ?"), {litoral}).toLongLong() > 0)
        store.exec(QStringLiteral("INSERT INTO barcos (id, conta_id, nome, tie_registro, ano, comprimento_m, "
                                  "ativo, ordem) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {demoBarcoId("mare-alta"), litoral, QStringLiteral("Maré Alta"),
                    QStringLiteral("TIE-7702"), QStringLiteral("2019"), QStringLiteral("16"), true, 0});
}

} // namespace standin::barcos
