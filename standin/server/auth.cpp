/*
 * Keeps accounts, users, profiles and tokens in the store and decides who a request belongs to and
 * what it may do. issueTokens returns random tokens but stores only their digests; currentUser
 * digests the bearer token in the same way to find its user, and requirePermission builds on that
 * user. Passwords and PINs instead get a salted, costly hash that can be verified but not searched
 * for. Refusals travel as thrown httpError values, so code after a check runs only when it passed.
 * createAuthSchema has to run before the functions that query these tables.
 */
#include "server/auth.h"

#include "server/http.h"
#include "server/server.h"
#include "store/store.h"

#include <QJsonDocument>
#include <QUuid>
#include <sodium.h>
#include <stdexcept>

namespace standin {
namespace {

struct SodiumInit {
    SodiumInit() {
        // sodium_init returns 1 when the library is already initialised, so only a negative result
        // is a failure.
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium failed to initialise");
    }
};

void ensureSodium() {
    // A local static is constructed once even when several threads arrive together. If the
    // constructor throws, the next call tries again.
    static SodiumInit init;
}

QString randomToken() {
    ensureSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // 32 bytes are 256 bits, at 6 bits a character 43 characters without padding; the length macro
    // adds one for the closing NUL.
    char text[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return QString::fromLatin1(text);
}

} // namespace

void createAuthSchema(Store& store) {
    // IF NOT EXISTS leaves the tables of an existing file as they are, so a column added here
    // reaches such a file only through an ALTER like the one below. login_norm is unique over the
    // whole table, so two accounts cannot share a normalised login. An idempotency key counts per
    // user, method and path.
    store.execScript(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS contas (
    id TEXT PRIMARY KEY,
    nome TEXT,
    encerrada INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS perfis (
    id TEXT PRIMARY KEY,
    conta_id TEXT NOT NULL REFERENCES contas(id),
    codigo TEXT,
    nome TEXT NOT NULL DEFAULT '',
    ativo INTEGER NOT NULL DEFAULT 1,
    permissoes TEXT NOT NULL DEFAULT '{}',
    ordem INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS usuarios (
    id TEXT PRIMARY KEY,
    conta_id TEXT NOT NULL REFERENCES contas(id),
    perfil_id TEXT REFERENCES perfis(id),
    nome TEXT NOT NULL DEFAULT '',
    login TEXT NOT NULL,
    login_norm TEXT NOT NULL UNIQUE,
    senha_hash TEXT NOT NULL,
    papel TEXT NOT NULL DEFAULT '',
    ativo INTEGER NOT NULL DEFAULT 1,
    is_account_owner INTEGER NOT NULL DEFAULT 0,
    pin_hash TEXT,
    pin_expira_em INTEGER,
    pin_tentativas INTEGER NOT NULL DEFAULT 0,
    ordem INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS tokens (
    hash TEXT PRIMARY KEY,
    usuario_id TEXT NOT NULL REFERENCES usuarios(id) ON DELETE CASCADE,
    tipo TEXT NOT NULL CHECK (tipo IN ('access', 'refresh')),
    expira_em INTEGER NOT NULL,
    usado INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS tokens_usuario ON tokens(usuario_id);
CREATE TABLE IF NOT EXISTS semeaduras (
    dominio TEXT PRIMARY KEY
);
CREATE TABLE IF NOT EXISTS idempotencia (
    usuario_id TEXT NOT NULL,
    chave TEXT NOT NULL,
    metodo TEXT NOT NULL,
    caminho TEXT NOT NULL,
    status INTEGER NOT NULL,
    corpo BLOB NOT NULL,
    tipo TEXT NOT NULL,
    impressao TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (usuario_id, chave, metodo, caminho)
);
)sql"));
    // A database file from before requests were fingerprinted gets the column; its rows keep an empty one.
    if (store
            .scalar(QStringLiteral(
                "SELECT COUNT(*) FROM pragma_table_info('idempotencia') WHERE name = 'impressao'"))
            .toInt() == 0)
        store.execScript(
            QStringLiteral("ALTER TABLE idempotencia ADD COLUMN impressao TEXT NOT NULL DEFAULT '';"));
}

// The result carries its own salt and cost settings, so hashes made with fast on or off verify
// alike. The same secret gives a different text each time; compare with verifySecret, never by
// equality.
QString hashSecret(const QString& secret, bool fast) {
    ensureSodium();
    const QByteArray s = secret.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const auto ops = fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const auto mem = fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, s.constData(), size_t(s.size()), ops, mem) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out);
}

bool verifySecret(const QString& hash, const QString& secret) {
    ensureSodium();
    const QByteArray h = hash.toLatin1();
    const QByteArray s = secret.toUtf8();
    // Salt and cost are read from the stored hash; an empty or malformed hash yields false, like a
    // wrong secret.
    return crypto_pwhash_str_verify(h.constData(), s.constData(), size_t(s.size())) == 0;
}

// Unkeyed and unsalted on purpose: the same token must give the same text, because currentUser
// finds the row by it. Changing the digest would orphan every stored token.
QString tokenHash(const QString& token) {
    ensureSodium();
    const QByteArray t = token.toUtf8();
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(t.constData()),
                       size_t(t.size()), nullptr, 0);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toHex());
}

IssuedTokens issueTokens(Store& store, const QString& usuarioId, qint64 now, int accessTtl, int refreshTtl) {
    IssuedTokens t{randomToken(), randomToken()};
    const QString sql =
        QStringLiteral("INSERT INTO tokens (hash, usuario_id, tipo, expira_em) VALUES (?, ?, ?, ?)");
    // One transaction, so a failed second insert leaves no access token without its refresh
    // partner. With now 1000 and accessTtl 900 the row holds 1900, and currentUser accepts it
    // through second 1899.
    store.transaction([&] {
        store.exec(sql, {tokenHash(t.access), usuarioId, QStringLiteral("access"), now + accessTtl});
        store.exec(sql, {tokenHash(t.refresh), usuarioId, QStringLiteral("refresh"), now + refreshTtl});
    });
    return t;
}

void expireTokens(Store& store, qint64 now, bool refreshToo) {
    // Touches the tokens of all users. With now 1000 the rows get 999, which fails the
    // later-than-now test in currentUser.
    store.exec(refreshToo ? QStringLiteral("UPDATE tokens SET expira_em = ?")
                          : QStringLiteral("UPDATE tokens SET expira_em = ? WHERE tipo = 'access'"),
               {now - 1});
}

void setAllContasEncerradas(Store& store, bool closed) {
    // currentUser reads this flag with the token, so tokens stay stored and those not yet expired
    // work again once the accounts are reopened.
    store.exec(QStringLiteral("UPDATE contas SET encerrada = ?"), {closed});
}

// Never returns; currentUser relies on that. The JSON field gives clients a fixed code to test
// instead of the message.
void throwAccountClosed() {
    throw httpError(
        403,
        QStringLiteral("Esta conta foi encerrada. Entre em contato com a sua empresa para criar uma nova "
                       "conta."),
        QJsonObject{{QStringLiteral("error"), QStringLiteral("account_closed")}});
}

QString normalizeLogin(const QString& login) {
    return login.trimmed().toLower();
}

QString newActivationPin() {
    ensureSodium();
    // The upper bound is exclusive, giving 0 to 9999, padded to four digits: 42 becomes "0042".
    return QStringLiteral("%1").arg(randombytes_uniform(10000), 4, 10, QLatin1Char('0'));
}

void setActivationPin(Store& store, const QString& usuarioId, const QString& pin, qint64 now,
                      bool fastHashing) {
    // Hash, expiry and try counter change in one statement, so a new PIN never inherits the failed
    // tries of the one it replaces.
    store.exec(QStringLiteral(
                   "UPDATE usuarios SET pin_hash = ?, pin_expira_em = ?, pin_tentativas = 0 WHERE id = ?"),
               {hashSecret(pin, fastHashing), now + kPinValiditySeconds, usuarioId});
}

// A version 5 UUID is computed from namespace and name, so a name gets the same id on every run
// and machine. Changing the namespace changes every id.
QString stableId(const QString& name) {
    static const QUuid ns(QStringLiteral("6f1c3c52-5d55-4c1a-9a57-0b7f2f6a1d3e"));
    return QUuid::createUuidV5(ns, name).toString(QUuid::WithoutBraces);
}

const CurrentUser& currentUser(Request& req) {
    if (req.cachedUser)
        return *req.cachedUser;
    const auto token = req.bearerToken();
    if (!token || token->isEmpty())
        throw httpError(401, QStringLiteral("Não autenticado."));
    // A refresh token finds no row here, because only the access type matches.
    const auto row = req.store().queryOne(
        QStringLiteral(
            "SELECT u.id, u.conta_id, u.nome, u.login, u.papel, u.is_account_owner, u.perfil_id, "
            "u.ativo, c.nome AS conta_nome, c.encerrada "
            "FROM tokens t JOIN usuarios u ON u.id = t.usuario_id JOIN contas c ON c.id = u.conta_id "
            "WHERE t.hash = ? AND t.tipo = 'access' AND t.expira_em > ?"),
        {tokenHash(*token), req.nowSecs()});
    // Unknown, expired and refresh tokens and inactive users share one answer. This comes before
    // the closed-account test, so an inactive user of a closed account gets 401, not 403.
    if (!row || !row->value(QStringLiteral("ativo")).toBool())
        throw httpError(401, QStringLiteral("Sessão expirada. Faça login novamente."));
    if (row->value(QStringLiteral("encerrada")).toBool())
        throwAccountClosed();
    auto user = std::make_shared<CurrentUser>();
    user->id = row->value(QStringLiteral("id")).toString();
    user->contaId = row->value(QStringLiteral("conta_id")).toString();
    user->contaNome = row->value(QStringLiteral("conta_nome")).toString();
    user->nome = row->value(QStringLiteral("nome")).toString();
    user->login = row->value(QStringLiteral("login")).toString();
    user->papel = row->value(QStringLiteral("papel")).toString();
    user->isAccountOwner = row->value(QStringLiteral("is_account_owner")).toBool();
    user->perfilId = row->value(QStringLiteral("perfil_id")).toString();
    // Cached only after all checks have passed. The returned reference points into this object, so
    // it must not be used after the request lets go of it.
    req.cachedUser = user;
    return *req.cachedUser;
}

QJsonObject permissionMapOf(Store& store, const CurrentUser& user) {
    std::optional<Store::Row> row;
    if (!user.perfilId.isEmpty())
        row = store.queryOne(QStringLiteral("SELECT permissoes FROM perfis WHERE id = ?"), {user.perfilId});
    // Reached when the user has no profile id or its row is gone. The role then selects a profile
    // of the same account by code, ignoring case and outer spaces: " Gerente " finds "gerente".
    // The lowest ordem wins among duplicates.
    if (!row && !user.papel.trimmed().isEmpty())
        row = store.queryOne(QStringLiteral("SELECT permissoes FROM perfis WHERE conta_id = ? AND "
                                            "lower(trim(codigo)) = ? ORDER BY ordem LIMIT 1"),
                             {user.contaId, user.papel.trimmed().toLower()});
    if (!row)
        return {};
    // Text that is not a JSON object parses to an empty map, the same result as having no profile.
    return QJsonDocument::fromJson(row->value(QStringLiteral("permissoes")).toString().toUtf8()).object();
}

void requirePermission(Request& req, const QString& modulo, const QString& tela, const QString& acao,
                       bool adminOnly) {
    // Throws 401 or the closed-account 403 itself, so those answers come before any permission is
    // weighed.
    const CurrentUser& user = currentUser(req);
    const perm::Target target{modulo, tela, acao, adminOnly};
    // Owner and admin pass before the map is even read.
    if (user.isAccountOwner || perm::isAdminPapel(user.papel))
        return;
    // Read from the store on each call, so an edited profile counts from the next check without a
    // new login.
    const QJsonObject map = permissionMapOf(req.store(), user);
    if (!perm::hasPermission(map, target, user.papel, user.isAccountOwner))
        throw httpError(403, QStringLiteral("Você não tem permissão para realizar esta ação."));
}

} // namespace standin
