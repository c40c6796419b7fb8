// The writes of the organisation's users, access profiles and profile permission maps. Only
// administrators (and the account owner) reach them, like the settings screen they serve. Passwords are
// write-only: they are stored as a salted hash and never answered; an activation PIN leaves the service only
// in the answer that created it.
#include "server/auth.h"
#include "server/domains.h"
#include "server/permissions.h"
#include "server/router.h"
#include "server/server.h"
#include "store/store.h"

#include <QJsonDocument>

namespace standin::acessos {
namespace {

// Each handler below calls this before it reads the body or looks up the target row, so a caller
// without the right is refused before learning whether an id exists or a value is valid.
void requireAdmin(Request& req) {
    requirePermission(req, QStringLiteral("ajustes"), QString(), QStringLiteral("ver"), true);
}

// Recognises the one profile that must stay, by its code after trimming and lower-casing: " Admin
// " counts, while a null code reads as an empty text and does not. updatePerfil asks this before
// deactivating and deletePerfil before deleting.
bool isAdminPrincipal(const QVariant& codigo) {
    return codigo.toString().trimmed().toLower() == QLatin1String("admin");
}

// Returns the text exactly as sent, outer spaces included; the trim serves only to test for
// blankness. Callers trim names and logins when they store them, while a password is hashed with
// its spaces. An absent key and a text of spaces alone give the same refusal, under the key's
// name.
QString nonBlank(const QJsonObject& body, const QString& key, const QString& message) {
    const std::optional<QString> v = optionalText(body, key);
    if (!v || v->trimmed().isEmpty())
        throw validationError(key, message);
    return *v;
}

// The profile of the organisation whose code is the role, trimmed and case-insensitively; none otherwise.
QVariant perfilDoPapel(Store& store, const QString& contaId, const QString& papel) {
    // Without this return a blank role would be compared with the trimmed codes and could match a
    // profile whose code is blank.
    if (papel.trimmed().isEmpty())
        return {};
    // Nothing here keeps two profiles from having the same code, so the order decides: the lowest
    // ordem wins, then the earliest row. Both sides are trimmed and lower-cased, so a role "
    // Mestre" finds a profile coded "mestre".
    const auto row = store.queryOne(QStringLiteral("SELECT id FROM perfis WHERE conta_id = ? AND "
                                                   "lower(trim(codigo)) = ? ORDER BY ordem, rowid LIMIT 1"),
                                    {contaId, papel.trimmed().toLower()});
    // An invalid QVariant means that no profile matched. The user writes pass the result straight
    // on as perfil_id, so such a user keeps only the role text.
    return row ? row->value(QStringLiteral("id")) : QVariant();
}

// A role the organisation has: one of the built-in roles, or the code or the name of one of its profiles
// (a user whose profile has no code is sent by its name). Anything else would leave the user with no rights
// anyone can see or edit. A blank role is left as before.
void exigirPapelConhecido(Store& store, const QString& contaId, const QString& papel) {
    // These roles are accepted even when the organisation has no profile row for them. The
    // comparison uses the normalised role, so entries added here must be written in the form
    // perm::normalizePapel returns.
    static const QStringList kPapeisProprios{QStringLiteral("admin"), QStringLiteral("socio"),
                                             QStringLiteral("financeiro"), QStringLiteral("mestre"),
                                             QStringLiteral("operador")};
    if (papel.trimmed().isEmpty() || kPapeisProprios.contains(perm::normalizePapel(papel)) ||
        perfilDoPapel(store, contaId, papel).isValid())
        return;
    if (store.queryOne(QStringLiteral("SELECT 1 FROM perfis WHERE conta_id = ? AND lower(trim(nome)) = ?"),
                       {contaId, papel.trimmed().toLower()}))
        return;
    // Reached only when the built-in roles, the profile codes and the profile names have all
    // failed to match. Both user writes call this inside their transaction, ahead of the statement
    // that stores the role.
    throw validationError(QStringLiteral("papel"), QStringLiteral("Perfil não encontrado."));
}

// A user as the list answers it, with the activation PIN only when one was just made.
QJsonObject usuarioJson(Store& store, const QString& id, const std::optional<QString>& pin = std::nullopt) {
    // The lookup is by id alone, with no organisation condition, so callers must pass an id they
    // have just created or one that usuarioDaConta has approved. The LEFT JOIN keeps users without
    // a profile in the answer, and primeiro_acesso is true as long as a PIN hash is stored.
    const auto row = store.queryOne(
        QStringLiteral("SELECT u.id, u.nome, u.login, u.papel, u.ativo, u.is_account_owner, "
                       "u.pin_hash IS NOT NULL AS primeiro_acesso, p.codigo, p.nome AS perfil_nome "
                       "FROM usuarios u LEFT JOIN perfis p ON p.id = u.perfil_id WHERE u.id = ?"),
        {id});
    if (!row)
        throw notFound(QStringLiteral("Usuário não encontrado."));
    const QString codigo = row->value(QStringLiteral("codigo")).toString();
    const QString papel = row->value(QStringLiteral("papel")).toString();
    const QString perfilNome = row->value(QStringLiteral("perfil_nome")).toString();
    // Code and name fall back to the role text separately. A user with role "mestre" and no
    // profile answers "mestre" for both; one whose profile has a name but no code answers the role
    // as perfilCodigo and the profile's name as perfil.
    QJsonObject o{
        {QStringLiteral("id"), row->value(QStringLiteral("id")).toString()},
        {QStringLiteral("nome"), row->value(QStringLiteral("nome")).toString()},
        {QStringLiteral("login"), row->value(QStringLiteral("login")).toString()},
        {QStringLiteral("perfilCodigo"), codigo.isEmpty() ? papel : codigo},
        {QStringLiteral("perfil"), perfilNome.isEmpty() ? papel : perfilNome},
        {QStringLiteral("ativo"), row->value(QStringLiteral("ativo")).toBool()},
        {QStringLiteral("is_account_owner"), row->value(QStringLiteral("is_account_owner")).toBool()},
        {QStringLiteral("primeiro_acesso"), row->value(QStringLiteral("primeiro_acesso")).toBool()}};
    // The key is left out altogether when no PIN was made, so an ordinary update does not answer
    // an empty or null PIN.
    if (pin)
        o.insert(QStringLiteral("pin_ativacao"), *pin);
    return o;
}

// Reads by id alone like usuarioJson, so the organisation must have been checked before. The
// permission map is not part of this answer; writePermissoes answers it.
QJsonObject perfilJson(Store& store, const QString& id) {
    const auto row =
        store.queryOne(QStringLiteral("SELECT id, codigo, nome, ativo FROM perfis WHERE id = ?"), {id});
    if (!row)
        throw notFound(QStringLiteral("Perfil não encontrado."));
    const QVariant codigo = row->value(QStringLiteral("codigo"));
    // A profile stored without a code answers JSON null, which stays distinct from a code stored
    // as an empty text.
    return {{QStringLiteral("id"), row->value(QStringLiteral("id")).toString()},
            {QStringLiteral("codigo"), codigo.isNull() ? QJsonValue() : QJsonValue(codigo.toString())},
            {QStringLiteral("nome"), row->value(QStringLiteral("nome")).toString()},
            {QStringLiteral("ativo"), row->value(QStringLiteral("ativo")).toBool()}};
}

// Not kept for replays: a resend runs again (and a repeated create meets the taken login).
Reply secretReply(Reply r) {
    r.keep = false;
    return r;
}

// Turns the id in the path into a row of the caller's own organisation. An id that belongs to
// another organisation gets the same 404 as one that does not exist. The later statements filter
// by id only, so they depend on this check having run.
Store::Row usuarioDaConta(Request& req) {
    const auto row = req.store().queryOne(
        QStringLiteral("SELECT id, is_account_owner FROM usuarios WHERE id = ? AND conta_id = ?"),
        {req.param(QStringLiteral("id")), currentUser(req).contaId});
    if (!row)
        throw notFound(QStringLiteral("Usuário não encontrado."));
    return *row;
}

// The counterpart of usuarioDaConta for profiles. It also brings the code, which updatePerfil and
// deletePerfil need for the admin rule before they write.
Store::Row perfilDaConta(Request& req) {
    const auto row =
        req.store().queryOne(QStringLiteral("SELECT id, codigo FROM perfis WHERE id = ? AND conta_id = ?"),
                             {req.param(QStringLiteral("id")), currentUser(req).contaId});
    if (!row)
        throw notFound(QStringLiteral("Perfil não encontrado."));
    return *row;
}

// The search covers the users of all organisations, because the query has no conta_id condition.
// On a create exceptId is empty and equals no stored id, so any match refuses; on an update the
// user's own row is let through, which allows the unchanged login to be sent again.
void requireLoginLivre(Store& store, const QString& login, const QString& exceptId = {}) {
    const auto row = store.queryOne(QStringLiteral("SELECT id FROM usuarios WHERE login_norm = ?"),
                                    {normalizeLogin(login)});
    // The 409 carries a fixed error code besides its text, so a client can tell a taken login from
    // the other conflicts without reading the message.
    if (row && row->value(QStringLiteral("id")).toString() != exceptId)
        throw httpError(409, QStringLiteral("Este login já está em uso."),
                        QJsonObject{{QStringLiteral("error"), QStringLiteral("login_em_uso")}});
}

// Ends every session of the user: after a new password the user signs in again.
void revogarSessoes(Store& store, const QString& usuarioId) {
    store.exec(QStringLiteral("DELETE FROM tokens WHERE usuario_id = ?"), {usuarioId});
}

// Checks the body's shape first, then does the role check, the login check, the insert and the PIN
// in one transaction, and last reads the new row back for the answer. The PIN is held in clear
// only in this call, so it has to be handed to usuarioJson here.
Reply createUsuario(Request& req) {
    requireAdmin(req);
    const QJsonObject body = req.jsonObject();
    const QString nome = nonBlank(body, QStringLiteral("nome"), QStringLiteral("Informe o nome."));
    const QString login = nonBlank(body, QStringLiteral("usuario"), QStringLiteral("Informe o login."));
    const QString senha = nonBlank(body, QStringLiteral("senha"), QStringLiteral("Informe a senha."));
    // A missing role becomes an empty text, which exigirPapelConhecido accepts; the user is then
    // stored with a blank role and no profile.
    const QString papel = optionalText(body, QStringLiteral("papel")).value_or(QString()).trimmed();
    const bool ativo = optionalBool(body, QStringLiteral("ativo")).value_or(true);
    Store& store = req.store();
    const CurrentUser& user = currentUser(req);
    const Options& options = req.server().options();
    const QString id = store.newId();
    const QString pin = newActivationPin();
    const QString senhaHash = hashSecret(senha, options.fastHashing);
    store.transaction([&] {
        exigirPapelConhecido(store, user.contaId, papel);
        // Checked inside the same transaction as the insert, so that the check and the write
        // belong together.
        requireLoginLivre(store, login);
        // The new user goes to the end of the organisation's list. With no users MAX is null,
        // COALESCE gives -1 and the position is 0; with a highest position of 4 the new one is 5.
        const auto ordem = store.queryOne(
            QStringLiteral("SELECT COALESCE(MAX(ordem), -1) + 1 AS n FROM usuarios WHERE conta_id = ?"),
            {user.contaId});
        // is_account_owner is a literal 0 and not a value from the body, so this route cannot
        // create a second account owner. login keeps the spelling as typed, while login_norm holds
        // the form that requireLoginLivre searches.
        store.exec(QStringLiteral("INSERT INTO usuarios (id, conta_id, perfil_id, nome, login, login_norm, "
                                  "senha_hash, papel, ativo, is_account_owner, ordem) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                   {id, user.contaId, perfilDoPapel(store, user.contaId, papel), nome.trimmed(),
                    login.trimmed(), normalizeLogin(login), hashSecret(senha, options.fastHashing), papel,
                    ativo, ordem->value(QStringLiteral("n"))});
        // The first sign-in must bring the PIN, which only this answer carries.
        setActivationPin(store, id, pin, req.nowSecs(), options.fastHashing);
    });
    return secretReply(jsonReply(usuarioJson(store, id, pin), 201));
}

// A partial update: each optional stays empty when its field is not sent, and an empty one leaves
// its column alone. The shape and owner rules are judged before the transaction; the rules that
// need other rows, a free login and a known role, are judged inside it.
Reply updateUsuario(Request& req) {
    requireAdmin(req);
    const Store::Row alvo = usuarioDaConta(req);
    const QString id = alvo.value(QStringLiteral("id")).toString();
    const bool dono = alvo.value(QStringLiteral("is_account_owner")).toBool();
    const QJsonObject body = req.jsonObject();
    const std::optional<QString> nome = optionalText(body, QStringLiteral("nome"));
    const std::optional<QString> login = optionalText(body, QStringLiteral("usuario"));
    const std::optional<QString> papel = optionalText(body, QStringLiteral("papel"));
    const std::optional<bool> ativo = optionalBool(body, QStringLiteral("ativo"));
    const std::optional<QString> senha = optionalText(body, QStringLiteral("senha"));
    // The name may be absent but not blank. The same holds for the login and the password below,
    // so a form that sends an empty password field is refused instead of storing a blank password.
    if (nome && nome->trimmed().isEmpty())
        throw validationError(QStringLiteral("nome"), QStringLiteral("Informe o nome."));
    if (login && login->trimmed().isEmpty())
        throw validationError(QStringLiteral("usuario"), QStringLiteral("Informe o login."));
    if (senha && senha->trimmed().isEmpty())
        throw validationError(QStringLiteral("senha"), QStringLiteral("Informe a senha."));
    // An empty optional is not equal to false, so this catches only an explicit false. An owner's
    // update that leaves ativo out, or sends true, passes.
    if (dono && ativo == false)
        throw httpError(409, QStringLiteral("Admin Principal nao pode ser inativado."));
    Store& store = req.store();
    const CurrentUser& user = currentUser(req);
    store.transaction([&] {
        if (nome)
            store.exec(QStringLiteral("UPDATE usuarios SET nome = ? WHERE id = ?"), {nome->trimmed(), id});
        // Both login columns change in one statement, because sign-in names are compared through
        // login_norm while the lists show login.
        if (login) {
            requireLoginLivre(store, *login, id);
            store.exec(QStringLiteral("UPDATE usuarios SET login = ?, login_norm = ? WHERE id = ?"),
                       {login->trimmed(), normalizeLogin(*login), id});
        }
        if (papel)
            exigirPapelConhecido(store, user.contaId, *papel);
        // Role text and profile link are written together so that they cannot drift apart. A role
        // sent as blank text is stored blank and takes the profile link away.
        if (papel)
            store.exec(QStringLiteral("UPDATE usuarios SET papel = ?, perfil_id = ? WHERE id = ?"),
                       {papel->trimmed(), perfilDoPapel(store, user.contaId, *papel), id});
        if (ativo)
            store.exec(QStringLiteral("UPDATE usuarios SET ativo = ? WHERE id = ?"), {*ativo, id});
        if (senha) {
            store.exec(QStringLiteral("UPDATE usuarios SET senha_hash = ? WHERE id = ?"),
                       {hashSecret(*senha, req.server().options().fastHashing), id});
            // This also ends the caller's own sessions when administrators change their own
            // password here.
            revogarSessoes(store, id);
        }
    });
    // No PIN is passed, so this answer holds no secret and can go out without secretReply.
    return jsonReply(usuarioJson(store, id));
}

// The owner flag comes from the row that usuarioDaConta loaded, so the refusal happens before
// anything is deleted.
Reply deleteUsuario(Request& req) {
    requireAdmin(req);
    const Store::Row alvo = usuarioDaConta(req);
    if (alvo.value(QStringLiteral("is_account_owner")).toBool())
        throw httpError(409, QStringLiteral("Admin Principal nao pode ser excluido."));
    const QString id = alvo.value(QStringLiteral("id")).toString();
    Store& store = req.store();
    store.transaction([&] {
        // Tokens and stored idempotency rows carry the user's id. They go in the same transaction
        // as the user, so none of them is left behind for a user that is gone.
        revogarSessoes(store, id);
        store.exec(QStringLiteral("DELETE FROM idempotencia WHERE usuario_id = ?"), {id});
        store.exec(QStringLiteral("DELETE FROM usuarios WHERE id = ?"), {id});
    });
    return noContent();
}

// A new password and a new activation PIN; the user's sessions end. The owner's access is not reset this
// way: an administrator could otherwise take over the owner's account.
Reply regenerarPin(Request& req) {
    requireAdmin(req);
    const Store::Row alvo = usuarioDaConta(req);
    if (alvo.value(QStringLiteral("is_account_owner")).toBool())
        throw httpError(409, QStringLiteral("O dono da conta não usa PIN de ativação."));
    // The body is read only after the owner check, so for the owner the answer is 409 whatever the
    // body holds.
    const QJsonObject body = req.jsonObject();
    const QString senha = nonBlank(body, QStringLiteral("senha"), QStringLiteral("Informe a nova senha."));
    const QString id = alvo.value(QStringLiteral("id")).toString();
    const Options& options = req.server().options();
    const QString pin = newActivationPin();
    Store& store = req.store();
    // The password, the PIN and the end of the sessions belong together: if the sessions outlived
    // the change, someone signed in with the old password could carry on without the new one or
    // the PIN.
    store.transaction([&] {
        store.exec(QStringLiteral("UPDATE usuarios SET senha_hash = ? WHERE id = ?"),
                   {hashSecret(senha, options.fastHashing), id});
        setActivationPin(store, id, pin, req.nowSecs(), options.fastHashing);
        revogarSessoes(store, id);
    });
    // usuarioJson reads the row after setActivationPin has run, and the clear PIN is added from
    // the local variable, since the query only tells whether a hash is present.
    return secretReply(jsonReply(usuarioJson(store, id, pin)));
}

// A map in the shape every reader of it expects (module -> flag, or module -> screen -> action -> flag):
// a value of another kind would be stored and then read as no answer at all. 422 naming the value's place.
QJsonObject mapaConferido(const QJsonValue& mapa) {
    const QString campo = QStringLiteral("permissoes");
    // An absent key is undefined and therefore not an object, so it is refused as well.
    // createPerfil filters out absent and null before calling; writePermissoes does not, so there
    // the map is required.
    if (!mapa.isObject())
        throw validationError(campo, QStringLiteral("Informe o mapa de permissões."));
    const QJsonObject modulos = mapa.toObject();
    for (auto m = modulos.begin(); m != modulos.end(); ++m) {
        const QString onde = campo + QLatin1Char('.') + m.key();
        // A plain flag stands for the whole module, so there are no screens below it to check.
        if (m.value().isBool())
            continue;
        if (!m.value().isObject())
            throw validationError(onde,
                                  QStringLiteral("Um módulo do mapa de permissões é verdadeiro, falso ou "
                                                 "um objeto de telas."));
        const QJsonObject telas = m.value().toObject();
        for (auto t = telas.begin(); t != telas.end(); ++t) {
            // A flag is allowed for a module or an action but not for a screen: {"ajustes":
            // {"usuarios": true}} is refused at "permissoes.ajustes.usuarios", while {"ajustes":
            // {"usuarios": {"ver": true}}} passes.
            if (!t.value().isObject())
                throw validationError(onde + QLatin1Char('.') + t.key(),
                                      QStringLiteral("Uma tela do mapa de permissões é um objeto de ações."));
            const QJsonObject acoes = t.value().toObject();
            // Only real JSON booleans pass. With "ver" set to 1 or "true" in that example, the
            // refusal names "permissoes.ajustes.usuarios.ver".
            for (auto a = acoes.begin(); a != acoes.end(); ++a)
                if (!a.value().isBool())
                    throw validationError(
                        onde + QLatin1Char('.') + t.key() + QLatin1Char('.') + a.key(),
                        QStringLiteral("Uma ação do mapa de permissões é verdadeiro ou falso."));
        }
    }
    // The map comes back unchanged. Only its shape has been checked, not whether the module,
    // screen and action names exist, and an empty object is a valid map.
    return modulos;
}

// The map is checked before the transaction starts, so a malformed one creates no profile at all.
// Without a map the profile starts with an empty object.
Reply createPerfil(Request& req) {
    requireAdmin(req);
    const QJsonObject body = req.jsonObject();
    const QString nome = nonBlank(body, QStringLiteral("nome"), QStringLiteral("Informe o nome do perfil."));
    const std::optional<QString> codigo = optionalText(body, QStringLiteral("codigo"));
    const bool ativo = optionalBool(body, QStringLiteral("ativo")).value_or(true);
    // A map sent with the profile is kept as its write would keep it, never dropped unseen.
    const QJsonValue mapaEnviado = body.value(QStringLiteral("permissoes"));
    const QJsonObject mapa =
        mapaEnviado.isUndefined() || mapaEnviado.isNull() ? QJsonObject{} : mapaConferido(mapaEnviado);
    Store& store = req.store();
    const QString contaId = currentUser(req).contaId;
    const QString id = store.newId();
    store.transaction([&] {
        const auto ordem = store.queryOne(
            QStringLiteral("SELECT COALESCE(MAX(ordem), -1) + 1 AS n FROM perfis WHERE conta_id = ?"),
            {contaId});
        // The code is stored as sent, or as null when none was sent; the lookups that compare it
        // trim and lower-case it themselves. The map is stored as compact JSON text, the same form
        // writePermissoes stores.
        store.exec(QStringLiteral("INSERT INTO perfis (id, conta_id, codigo, nome, ativo, permissoes, ordem) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {id, contaId, codigo ? QVariant(*codigo) : QVariant(), nome.trimmed(), ativo,
                    QString::fromUtf8(QJsonDocument(mapa).toJson(QJsonDocument::Compact)),
                    ordem->value(QStringLiteral("n"))});
    });
    return jsonReply(perfilJson(store, id), 201);
}

// Only the name and the active flag are read. A code in the body has no effect, which keeps the
// admin profile recognisable to isAdminPrincipal, and the permission map has its own route.
Reply updatePerfil(Request& req) {
    requireAdmin(req);
    const Store::Row alvo = perfilDaConta(req);
    const QString id = alvo.value(QStringLiteral("id")).toString();
    const QJsonObject body = req.jsonObject();
    const std::optional<QString> nome = optionalText(body, QStringLiteral("nome"));
    const std::optional<bool> ativo = optionalBool(body, QStringLiteral("ativo"));
    if (nome && nome->trimmed().isEmpty())
        throw validationError(QStringLiteral("nome"), QStringLiteral("Informe o nome do perfil."));
    // The admin profile may still be renamed; only an explicit false for ativo is refused.
    if (isAdminPrincipal(alvo.value(QStringLiteral("codigo"))) && ativo == false)
        throw httpError(409, QStringLiteral("Admin Principal nao pode ser inativado."));
    Store& store = req.store();
    if (nome)
        store.exec(QStringLiteral("UPDATE perfis SET nome = ? WHERE id = ?"), {nome->trimmed(), id});
    if (ativo)
        store.exec(QStringLiteral("UPDATE perfis SET ativo = ? WHERE id = ?"), {*ativo, id});
    return jsonReply(perfilJson(store, id));
}

Reply deletePerfil(Request& req) {
    requireAdmin(req);
    const Store::Row alvo = perfilDaConta(req);
    if (isAdminPrincipal(alvo.value(QStringLiteral("codigo"))))
        throw httpError(409, QStringLiteral("Admin Principal nao pode ser excluido."));
    const QString id = alvo.value(QStringLiteral("id")).toString();
    Store& store = req.store();
    // The search for linked users and the delete share a transaction, so the answer to the search
    // still holds when the row goes. The link that counts is perfil_id, not the role text.
    store.transaction([&] {
        // Its users would be left pointing at nothing.
        if (store.queryOne(QStringLiteral("SELECT 1 FROM usuarios WHERE perfil_id = ? LIMIT 1"), {id}))
            throw httpError(409, QStringLiteral("Perfil possui usuários vinculados."));
        store.exec(QStringLiteral("DELETE FROM perfis WHERE id = ?"), {id});
    });
    return noContent();
}

// The whole map replaces the stored one.
Reply writePermissoes(Request& req) {
    requireAdmin(req);
    const Store::Row alvo = perfilDaConta(req);
    const QJsonObject body = req.jsonObject();
    const QJsonObject mapa = mapaConferido(body.value(QStringLiteral("permissoes")));
    req.store().exec(QStringLiteral("UPDATE perfis SET permissoes = ? WHERE id = ?"),
                     {QString::fromUtf8(QJsonDocument(mapa).toJson(QJsonDocument::Compact)),
                      alvo.value(QStringLiteral("id"))});
    return jsonReply(QJsonObject{{QStringLiteral("permissoes"), mapa}});
}

} // namespace

// This domain creates no tables; it is here as one of the entry points beside routes and seed.
void schema(Store&) {}

// The handlers read the path parameter by the name "id" through usuarioDaConta and perfilDaConta,
// so that name has to stay the same in the patterns and in those lookups.
void routes(Router& router) {
    router.post("/usuarios", &createUsuario);
    router.put("/usuarios/:id", &updateUsuario);
    router.del("/usuarios/:id", &deleteUsuario);
    router.post("/usuarios/:id/regenerar-pin", &regenerarPin);
    router.post("/perfis", &createPerfil);
    router.put("/perfis/:id", &updatePerfil);
    router.del("/perfis/:id", &deletePerfil);
    router.put("/perfis/:id/permissoes", &writePermissoes);
}

void seed(Store&, const SeedContext&) {}

} // namespace standin::acessos
