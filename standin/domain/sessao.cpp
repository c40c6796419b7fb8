// Sign-in, token renewal and the organisation context, plus the demo organisation's profiles and users.
#include "server/auth.h"
#include "server/domains.h"
#include "server/router.h"
#include "server/server.h"
#include "store/store.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace standin::sessao {
namespace {

// login() throws this one text both for an unknown login and for a wrong password, so the answer
// does not tell which of the two failed.
const QString kWrongCredentials = QStringLiteral("Usuário ou senha inválidos.");

// Puts a machine-readable code under "error" beside the text for the person. Three of the four PIN
// refusals share status 403, so a client has to tell them apart by this code.
HttpError pinError(int status, const QString& code, const QString& message) {
    return httpError(status, message, QJsonObject{{QStringLiteral("error"), code}});
}

// Same work for an unknown user as for a known one, so the answer time does not tell which logins exist.
void burnVerification(const Options& options, const QString& senha) {
    // Must follow the option that seed() hashes the stored passwords with, or an unknown login
    // would cost a different amount of work than a known one. Each branch keeps its own static
    // hash, built on first use and then reused.
    if (options.fastHashing) {
        static const QString fastHash = hashSecret(QStringLiteral("-"), true);
        // The result is dropped on purpose: only the work matters, and login() refuses whatever
        // comes back.
        verifySecret(fastHash, senha);
    } else {
        static const QString slowHash = hashSecret(QStringLiteral("-"), false);
        verifySecret(slowHash, senha);
    }
}

// Issues a new token pair and builds the answer that login() and refresh() share. The row must
// carry the columns of kUserColumns. Fields are picked one by one, which keeps senha_hash and
// pin_hash out of the answer although the row holds them.
QJsonObject sessionAnswer(Store& store, const Options& options, const Store::Row& user, qint64 now) {
    const QString usuarioId = user.value(QStringLiteral("id")).toString();
    const IssuedTokens tokens =
        issueTokens(store, usuarioId, now, options.accessTtlSeconds, options.refreshTtlSeconds);
    // A NULL name turns into an empty string here, and an empty one is sent as JSON null, so the
    // client sees a single form of "no name".
    const QString contaNome = user.value(QStringLiteral("conta_nome")).toString();
    return QJsonObject{
        {QStringLiteral("access_token"), tokens.access},
        {QStringLiteral("refresh_token"), tokens.refresh},
        {QStringLiteral("papel"), user.value(QStringLiteral("papel")).toString()},
        {QStringLiteral("conta_id"), user.value(QStringLiteral("conta_id")).toString()},
        {QStringLiteral("nome"), user.value(QStringLiteral("nome")).toString()},
        {QStringLiteral("usuario_id"), usuarioId},
        {QStringLiteral("is_account_owner"), user.value(QStringLiteral("is_account_owner")).toBool()},
        {QStringLiteral("conta_nome"),
         contaNome.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(contaNome)},
    };
}

// Stops before any WHERE and ends in a space, so callers can append a condition or a further join
// directly. The inner join means that a user is found only together with an organisation;
// "encerrada" is the organisation's flag, "ativo" the user's own.
const QString kUserColumns =
    QStringLiteral("SELECT u.id, u.conta_id, u.nome, u.login, u.papel, u.is_account_owner, u.ativo, "
                   "u.senha_hash, u.pin_hash, "
                   "u.pin_expira_em, u.pin_tentativas, c.nome AS conta_nome, c.encerrada "
                   "FROM usuarios u JOIN contas c ON c.id = u.conta_id ");

// The first login of a user with a pending activation PIN; returns when the PIN was right (and is now spent).
// One transaction, reading the PIN state afresh: concurrent tries cannot slip past the limit or reuse a PIN.
void checkActivationPin(Store& store, const QString& usuarioId, const std::optional<QString>& pin,
                        qint64 now) {
    // Held in a variable because two checks below give it. The number in the text is written out
    // and does not follow kPinMaxTries, so the two must be changed together.
    const QString blocked =
        QStringLiteral("PIN bloqueado após 5 tentativas. Peça ao administrador para gerar um novo.");
    // The refusal is thrown after the commit: thrown inside, it would roll back the count of wrong tries.
    const std::optional<HttpError> refusal = store.transaction([&]() -> std::optional<HttpError> {
        const auto state = store.queryOne(
            QStringLiteral("SELECT pin_hash, pin_expira_em, pin_tentativas FROM usuarios WHERE id = ?"),
            {usuarioId});
        if (!state || state->value(QStringLiteral("pin_hash")).isNull())
            return std::nullopt; // spent meanwhile by a concurrent right try
        // The order of the checks matters. The limit comes first, so once it is reached even the
        // right PIN is refused without being verified. Expired and missing PINs return before the
        // UPDATE below and therefore do not count as tries.
        if (state->value(QStringLiteral("pin_tentativas")).toInt() >= kPinMaxTries)
            return pinError(403, QStringLiteral("pin_blocked"), blocked);
        // The expiry second itself is already too late: with 1000 stored, a login at 999 passes
        // and one at 1000 is refused. A NULL expiry reads as 0 and so counts as expired.
        if (now >= state->value(QStringLiteral("pin_expira_em")).toLongLong())
            return pinError(403, QStringLiteral("pin_expired"),
                            QStringLiteral("PIN expirado. Peça ao administrador para gerar um novo."));
        // This is how a client learns that a PIN is needed: a first login without "pin" gets
        // "pin_required", and the login can be repeated with one. A blank PIN is treated like an
        // absent one.
        if (!pin || pin->trimmed().isEmpty())
            return pinError(403, QStringLiteral("pin_required"),
                            QStringLiteral("Informe o PIN de ativação."));
        // Trimmed as in the check above, so spaces pasted around a right PIN do not cost a try.
        if (!verifySecret(state->value(QStringLiteral("pin_hash")).toString(), pin->trimmed())) {
            // The database does the increment, while the row in "state" keeps the old count; hence
            // the + 1 in the next check. If kPinMaxTries is 5, a stored 3 becomes 4 and answers
            // "pin_invalid", and a stored 4 becomes 5 and answers "pin_blocked".
            store.exec(QStringLiteral("UPDATE usuarios SET pin_tentativas = pin_tentativas + 1 WHERE id = ?"),
                       {usuarioId});
            // The wrong try that reaches the limit already answers "blocked".
            if (state->value(QStringLiteral("pin_tentativas")).toInt() + 1 >= kPinMaxTries)
                return pinError(403, QStringLiteral("pin_blocked"), blocked);
            return pinError(401, QStringLiteral("pin_invalid"),
                            QStringLiteral("PIN inválido. Tente novamente."));
        }
        // Clearing pin_hash is what ends the first access: login() then skips this function, and
        // listUsuarios() reports "primeiro_acesso" as false. The counter returns to 0 so that old
        // wrong tries do not weigh on a later PIN.
        store.exec(
            QStringLiteral("UPDATE usuarios SET pin_hash = NULL, pin_expira_em = NULL, pin_tentativas = 0 "
                           "WHERE id = ?"),
            {usuarioId});
        // The spent PIN is committed before login() issues tokens. Should issuing fail, the next
        // login needs only the password.
        return std::nullopt;
    });
    if (refusal)
        throw *refusal;
}

// Checks run in a fixed order: login, password, user active, organisation open, activation PIN,
// and only then are tokens issued. The PIN comes after the password so that a caller with a wrong
// password cannot use up the tries of a pending PIN.
Reply login(Request& req) {
    const QJsonObject body = req.jsonObject();
    const QString usuario = requiredText(body, QStringLiteral("usuario"));
    const QString senha = requiredText(body, QStringLiteral("senha"));
    const std::optional<QString> pin = optionalText(body, QStringLiteral("pin"));
    Store& store = req.store();
    const Options& options = req.server().options();

    // The search uses login_norm, which seed() fills through the same normalizeLogin(). A row
    // stored with a differently normalised value would not be found. No organisation is part of
    // the condition, so logins have to be unique across all of them.
    const auto user =
        store.queryOne(kUserColumns + QStringLiteral("WHERE u.login_norm = ?"), {normalizeLogin(usuario)});
    if (!user) {
        burnVerification(options, senha);
        throw httpError(401, kWrongCredentials);
    }
    if (!verifySecret(user->value(QStringLiteral("senha_hash")).toString(), senha))
        throw httpError(401, kWrongCredentials);
    // Only a caller who knows the password learns the state of the account.
    if (!user->value(QStringLiteral("ativo")).toBool())
        throw httpError(403, QStringLiteral("Usuário inativo. Fale com o administrador da conta."),
                        QJsonObject{{QStringLiteral("error"), QStringLiteral("usuario_inativo")}});
    // This call must not return, because the lines after it go on to issue a session.
    if (user->value(QStringLiteral("encerrada")).toBool())
        throwAccountClosed();
    // The row loaded above only decides whether a PIN check is needed; checkActivationPin() judges
    // by its own read. The row's pin_hash is stale afterwards, which does not matter because
    // sessionAnswer() does not use it.
    if (!user->value(QStringLiteral("pin_hash")).isNull())
        checkActivationPin(store, user->value(QStringLiteral("id")).toString(), pin, req.nowSecs());
    return jsonReply(sessionAnswer(store, options, *user, req.nowSecs()));
}

// Trades a refresh token for a new session without a password. The role, name and flags in the
// answer come from the row read here, so changes made since the last sign-in show up at the next
// renewal.
Reply refresh(Request& req) {
    const QJsonObject body = req.jsonObject();
    const QString token = requiredText(body, QStringLiteral("refresh_token"));
    Store& store = req.store();
    // Read once, so that the expiry check and the lifetimes of the new tokens count from the same
    // instant.
    const qint64 now = req.nowSecs();
    // The token is looked up by its hash; the text the client sent is not itself compared with the
    // table.
    const QString hash = tokenHash(token);
    // Lookup, marking and issuing form one unit. Of two requests with the same token, the later
    // one finds it used and is refused; if issuing throws, the rollback leaves the old token
    // usable. Refusals can be thrown inside, unlike in checkActivationPin(), because they have
    // written nothing that must be kept.
    return store.transaction([&] {
        // One query both validates the token and loads its user. The "tipo" condition keeps an
        // access token from being exchanged here. The expiry must be strictly later than now: a
        // token expiring at 1000 works at 999 but not at 1000.
        const auto user = store.queryOne(
            kUserColumns + QStringLiteral("JOIN tokens t ON t.usuario_id = u.id WHERE t.hash = ? AND "
                                          "t.tipo = 'refresh' AND t.usado = 0 AND t.expira_em > ?"),
            {hash, now});
        // Unknown, used and expired tokens and inactive users all get the same answer, which sends
        // the client back to the login. There an inactive user who gives the right password is
        // told the reason.
        if (!user || !user->value(QStringLiteral("ativo")).toBool())
            throw httpError(401, QStringLiteral("Sessão expirada. Faça login novamente."));
        if (user->value(QStringLiteral("encerrada")).toBool())
            throwAccountClosed();
        // Rotation: a refresh token works once; the answer carries its successor.
        store.exec(QStringLiteral("UPDATE tokens SET usado = 1 WHERE hash = ?"), {hash});
        return jsonReply(sessionAnswer(store, req.server().options(), *user, now));
    });
}

// Answers from the signed-in user that currentUser() supplies, with no query of its own. As in
// sessionAnswer(), an empty organisation name becomes null.
Reply meContext(Request& req) {
    const CurrentUser& user = currentUser(req);
    const QJsonValue contaNome =
        user.contaNome.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(user.contaNome);
    return jsonReply(QJsonObject{
        {QStringLiteral("usuario"), QJsonObject{{QStringLiteral("id"), user.id},
                                                {QStringLiteral("nome"), user.nome},
                                                {QStringLiteral("login"), user.login},
                                                {QStringLiteral("papel"), user.papel},
                                                {QStringLiteral("is_account_owner"), user.isAccountOwner}}},
        {QStringLiteral("organizacao"),
         QJsonObject{{QStringLiteral("id"), user.contaId}, {QStringLiteral("nome"), contaNome}}},
    });
}

// The users and profiles of the caller's organisation, for the settings screen, which only administrators
// open. Nothing secret leaves: no password or PIN hash, no "senha".
QJsonObject perfilJson(const Store::Row& row) {
    // A profile without a code is sent as null, not as an empty string, so the two stay
    // distinguishable.
    const QVariant codigo = row.value(QStringLiteral("codigo"));
    return {{QStringLiteral("id"), row.value(QStringLiteral("id")).toString()},
            {QStringLiteral("codigo"), codigo.isNull() ? QJsonValue() : QJsonValue(codigo.toString())},
            {QStringLiteral("nome"), row.value(QStringLiteral("nome")).toString()},
            {QStringLiteral("ativo"), row.value(QStringLiteral("ativo")).toBool()}};
}

// Lists the users of one organisation, taken from the signed-in user and not from the request, so
// a caller cannot ask for another one. The left join keeps users without a profile in the list.
// The query turns pin_hash into a yes or no, so the hash itself is not fetched.
Reply listUsuarios(Request& req) {
    const CurrentUser& user = currentUser(req);
    QJsonArray items;
    for (const Store::Row& row : req.store().query(
             QStringLiteral("SELECT u.id, u.nome, u.login, u.papel, u.ativo, u.is_account_owner, "
                            "u.pin_hash IS NOT NULL AS primeiro_acesso, p.codigo, p.nome AS perfil_nome "
                            "FROM usuarios u LEFT JOIN perfis p ON p.id = u.perfil_id "
                            "WHERE u.conta_id = ? ORDER BY u.ordem, u.rowid"),
             {user.contaId})) {
        // Without a profile the joined columns are NULL and read as empty strings, so both profile
        // fields below fall back to the user's role. The demo user "operador2" shows "operador"
        // and "Operador sem mapa"; "sempapel" has neither profile nor role, so both of its fields
        // stay empty.
        const QString codigo = row.value(QStringLiteral("codigo")).toString();
        const QString papel = row.value(QStringLiteral("papel")).toString();
        const QString perfilNome = row.value(QStringLiteral("perfil_nome")).toString();
        items.append(QJsonObject{
            {QStringLiteral("id"), row.value(QStringLiteral("id")).toString()},
            {QStringLiteral("nome"), row.value(QStringLiteral("nome")).toString()},
            {QStringLiteral("login"), row.value(QStringLiteral("login")).toString()},
            {QStringLiteral("perfilCodigo"), codigo.isEmpty() ? papel : codigo},
            {QStringLiteral("perfil"), perfilNome.isEmpty() ? papel : perfilNome},
            {QStringLiteral("ativo"), row.value(QStringLiteral("ativo")).toBool()},
            {QStringLiteral("is_account_owner"), row.value(QStringLiteral("is_account_owner")).toBool()},
            {QStringLiteral("primeiro_acesso"), row.value(QStringLiteral("primeiro_acesso")).toBool()}});
    }
    return jsonReply(items);
}

// Leaves the permission maps out; a client fetches them one profile at a time through
// perfilPermissoes(). Rows with equal "ordem" keep the order of their insertion.
Reply listPerfis(Request& req) {
    QJsonArray items;
    for (const Store::Row& row :
         req.store().query(QStringLiteral("SELECT id, codigo, nome, ativo FROM perfis WHERE conta_id = ? "
                                          "ORDER BY ordem, rowid"),
                           {currentUser(req).contaId}))
        items.append(perfilJson(row));
    return jsonReply(items);
}

Reply perfilPermissoes(Request& req) {
    // The organisation is part of the condition, so the id of another organisation's profile gets
    // the same "not found" as an id that does not exist.
    const auto row = req.store().queryOne(
        QStringLiteral("SELECT permissoes FROM perfis WHERE id = ? AND conta_id = ?"),
        {req.param(QStringLiteral("id")), currentUser(req).contaId});
    if (!row)
        throw notFound(QStringLiteral("Perfil não encontrado."));
    // Text that is not valid JSON, or whose top level is not an object, yields an empty object
    // here, so the answer still has a "permissoes" object.
    const QJsonObject map =
        QJsonDocument::fromJson(row->value(QStringLiteral("permissoes")).toString().toUtf8()).object();
    return jsonReply(QJsonObject{{QStringLiteral("permissoes"), map}});
}

// Holds only pointers to literals; seed() turns them into rows. The position in the table becomes
// "ordem", and with it the order in listPerfis().
struct DemoPerfil {
    // Identifies the profile within the seed: its row id is derived from "perfil:" plus this key,
    // so keys must be unique. Keep it to ASCII, since it is read as Latin-1 while the names are
    // read as UTF-8.
    const char* key;
    // May repeat: three of the profiles carry "operador" and differ only in key, name and map.
    const char* codigo;
    const char* nome;
    // JSON text that seed() parses. A syntax error in it would not stop the seeding but would
    // store an empty map.
    const char* permissoes;
};

// Profile maps that exercise the permission model; the extra ones exist for the odd-map users below. Each
// profile's code is the role of its users, so the permission editor, which reads a map through the code's
// defaults, shows what the service grants them; a module is stored as screens and actions, not as one flag.
const DemoPerfil kPerfis[] = {
    {"admin", "admin", "Admin Principal", "{}"},
    {"socio", "socio", "Receptor", "{}"},
    {"financeiro", "financeiro", "Financeiro",
     R"({"financeiro": {"financeiro": {"ver": true, "lancar_despesa": true},
                        "pagar": {"ver": true, "aprovar": true, "pagar": true, "excluir": false},
                        "receber": {"ver": true, "baixar": true, "excluir": false},
                        "caixa": {"ver": true, "aprovar_saida": true, "acertar": false}},
         "relatorios": {"relatorios": {"ver": true}, "consolidado": {"ver": true},
                        "acerto-fechado": {"ver": true},
                        "rel-viagem": {"ver": true, "exportar": true}, "rel-periodo": {"ver": true, "exportar": true},
                        "rel-barco": {"ver": true, "exportar": true}, "rel-caixas": {"ver": true, "exportar": true},
                        "rel-pescador": {"ver": true, "exportar": true},
                        "rel-cliente": {"ver": true, "exportar": true},
                        "rel-fornecedor": {"ver": true, "exportar": true},
                        "rel-vales-retiradas": {"ver": true, "exportar": true},
                        "rel-producao": {"ver": true, "exportar": true},
                        "rel-fiscal": {"ver": true, "exportar": true}, "rel-anual": {"ver": true, "exportar": true}}})"},
    {"mestre", "mestre", "Mestre",
     R"({"vendas": {"viagens": {"ver": true, "criar": true}, "producao": {"ver": true, "lancar": true},
                   "conferencia": {"ver": true, "confirmar": true}}})"},
    {"operador", "operador", "Operador",
     R"({"vendas": {"viagens": {"ver": true, "criar": false}, "producao": {"ver": true, "lancar": true},
                   "conferencia": {"ver": true, "confirmar": true}}})"},
    {"operador-vazio", "operador", "Operador sem mapa", "{}"},
    {"financeiro-bloqueado", "financeiro", "Financeiro bloqueado", R"({"financeiro": false})"},
    {"operador-pagar", "operador", "Operador aprova pagamentos",
     R"({"financeiro": {"pagar": {"aprovar": true}}})"},
    {"tripulante", "tripulante", "Tripulante", "{}"},
};

// One demo user per entry. As with the profiles, the position in the table sets the order in which
// listUsuarios() shows them.
struct DemoUsuario {
    // Also the source of the row id. It must differ from "litoral", the login of the second
    // organisation's owner, because login() searches across organisations.
    const char* login;
    const char* nome;
    // The role stored with the user, separate from the profile's code; it is what sessionAnswer()
    // reports. An empty string means no role.
    const char* papel;
    const char* perfil; // key in kPerfis, or nullptr
    bool owner;
    // When false, a login with the right password is refused with "usuario_inativo".
    bool ativo;
    // When true, seed() stores the demo PIN's hash and an expiry, so the first login has to bring
    // the PIN.
    bool pendingPin;
};

const DemoUsuario kUsuarios[] = {
    {"dono", "Ricardo Almeida", "admin", "admin", true, true, false},
    {"admin", "Ana Souza", "admin", "admin", false, true, false},
    {"socio", "Paulo Ferreira", "socio", "socio", false, true, false},
    {"financeiro", "Beatriz Lima", "financeiro", "financeiro", false, true, false},
    {"mestre", "João Pereira", "mestre", "mestre", false, true, false},
    {"operador", "Marcos Silva", "operador", "operador", false, true, false},
    // Odd maps: {} with a role that has defaults, a module refused as a whole, a lone grant, a role without
    // defaults, and no role at all.
    {"operador2", "Lucas Rocha", "operador", "operador-vazio", false, true, false},
    {"financeiro2", "Carla Mendes", "financeiro", "financeiro-bloqueado", false, true, false},
    {"operador3", "Rafael Costa", "operador", "operador-pagar", false, true, false},
    {"tripulante", "Tiago Santos", "tripulante", "tripulante", false, true, false},
    {"sempapel", "Sérgio Nunes", "", nullptr, false, true, false},
    {"inativo", "Pedro Ramos", "operador", "operador", false, false, false},
    {"novato", "Bruno Carvalho", "operador", "operador", false, true, true},
};

} // namespace

// The activation PIN of the demo user "novato" (seed data, valid 5 hours from seeding).
const QString kDemoPin = QStringLiteral("4821");

// Creates nothing: the tables used here must exist before seed() or a handler runs.
void schema(Store&) {}

// Login and renewal are public because their callers have no valid access token yet, or no longer
// have one. The other routes keep the default access, and their handlers rely on currentUser().
void routes(Router& router) {
    router.post("/auth/login", &login, Access::Public);
    router.post("/auth/refresh", &refresh, Access::Public);
    router.get("/me/context", &meContext);
    router.get("/usuarios", &listUsuarios);
    router.get("/perfis", &listPerfis);
    // The name after the colon must match the one perfilPermissoes() passes to req.param().
    router.get("/perfis/:id/permissoes", &perfilPermissoes);
}

// Inserts each organisation, then its profiles, then its users, since each step uses ids from the
// one before. The ids derive from fixed texts and the inserts are plain, so this expects a store
// that does not hold these rows yet.
void seed(Store& store, const SeedContext& ctx) {
    const QString contaId = stableId(QStringLiteral("conta:demo"));
    store.exec(QStringLiteral("INSERT INTO contas (id, nome) VALUES (?, ?)"),
               {contaId, QStringLiteral("Pescados Boa Maré Ltda")});
    int ordem = 0;
    for (const DemoPerfil& p : kPerfis) {
        // Parsed and written out again so that the stored map is compact, without the line breaks
        // and indentation of the literals.
        const QJsonObject map = QJsonDocument::fromJson(QByteArray(p.permissoes)).object();
        store.exec(QStringLiteral("INSERT INTO perfis (id, conta_id, codigo, nome, permissoes, ordem) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {stableId(QStringLiteral("perfil:") + QLatin1String(p.key)), contaId,
                    QString::fromUtf8(p.codigo), QString::fromUtf8(p.nome),
                    QString::fromUtf8(QJsonDocument(map).toJson(QJsonDocument::Compact)), ordem++});
    }
    const bool fast = ctx.options.fastHashing;
    // The demo users share one password by definition, so one salted hash serves them all: hashing it once
    // per user would cost the executable seconds at every in-memory start.
    const QString senhaHash = hashSecret(ctx.options.demoPassword, fast);
    const QString pinHash = hashSecret(kDemoPin, fast);
    ordem = 0;
    for (const DemoUsuario& u : kUsuarios) {
        const QString login = QString::fromUtf8(u.login);
        // Rebuilds the id from the same text as the profile loop, so no lookup is needed; the
        // prefix and key must stay identical in both places. Without a profile, the empty QVariant
        // is stored as NULL.
        const QVariant perfilId =
            u.perfil ? QVariant(stableId(QStringLiteral("perfil:") + QLatin1String(u.perfil))) : QVariant();
        // Hash and expiry are set together or not at all. A hash without an expiry would be
        // refused as expired by checkActivationPin().
        const QVariant pin = u.pendingPin ? QVariant(pinHash) : QVariant();
        const QVariant pinExpira = u.pendingPin ? QVariant(ctx.now + kPinValiditySeconds) : QVariant();
        // The login is stored twice: as written for display, and normalised for the search in
        // login(). The values are bound by position, so a new column needs its value at the same
        // place in the list.
        store.exec(
            QStringLiteral("INSERT INTO usuarios (id, conta_id, perfil_id, nome, login, login_norm, "
                           "senha_hash, papel, ativo, is_account_owner, pin_hash, pin_expira_em, ordem) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {stableId(QStringLiteral("usuario:") + login), contaId, perfilId, QString::fromUtf8(u.nome),
             login, normalizeLogin(login), senhaHash, QString::fromUtf8(u.papel), u.ativo, u.owner, pin,
             pinExpira, ordem++});
    }

    // A second, smaller organisation with its own owner, so tests can sign out of one organisation and
    // into another and see that nothing of the first is left. It comes after the demo organisation, which
    // stays the first one the other seeds fill.
    const QString outraContaId = stableId(QStringLiteral("conta:litoral"));
    store.exec(QStringLiteral("INSERT INTO contas (id, nome) VALUES (?, ?)"),
               {outraContaId, QStringLiteral("Pesqueira Litoral Sul Ltda")});
    // The key differs from the demo organisation's "admin" because the id depends on this text
    // alone; the same text would give both profiles one id.
    const QString outroPerfilId = stableId(QStringLiteral("perfil:litoral-admin"));
    store.exec(QStringLiteral("INSERT INTO perfis (id, conta_id, codigo, nome, permissoes, ordem) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {outroPerfilId, outraContaId, QStringLiteral("admin"), QStringLiteral("Admin Principal"),
                QStringLiteral("{}"), 0});
    const QString outroLogin = QStringLiteral("litoral");
    // Reuses the demo password's hash, so this owner signs in with the same password, and with no
    // PIN because both PIN columns are NULL. Its "ordem" starts again at 0, as users are listed
    // per organisation.
    store.exec(QStringLiteral("INSERT INTO usuarios (id, conta_id, perfil_id, nome, login, login_norm, "
                              "senha_hash, papel, ativo, is_account_owner, pin_hash, pin_expira_em, ordem) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {stableId(QStringLiteral("usuario:") + outroLogin), outraContaId, outroPerfilId,
                QStringLiteral("Helena Duarte"), outroLogin, normalizeLogin(outroLogin), senhaHash,
                QStringLiteral("admin"), true, true, QVariant(), QVariant(), 0});
}

} // namespace standin::sessao
