#pragma once

#include "server/permissions.h"

#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

namespace standin {

class Request;
class Store;

// The signed-in user of a call, read from its bearer token.
struct CurrentUser {
    QString id;
    QString contaId;
    QString contaNome; // empty when the organisation has no name
    QString nome;
    QString login;
    QString papel; // the role as stored (free text; see perm::normalizePapel)
    bool isAccountOwner = false;
    QString perfilId; // empty when the user has no profile
};

// The caller of an authenticated route. Throws 401 without a valid, unexpired access token or for an
// inactive user, and 403 {"error": "account_closed"} when the user's organisation is closed.
// Cached on the request: calling it twice costs one lookup.
const CurrentUser& currentUser(Request& req);

// Refuses the call with 403 and a Portuguese "message" unless the caller may do acao on modulo/tela
// (tela empty: the module as a whole). The account owner and the admin role always pass.
void requirePermission(Request& req, const QString& modulo, const QString& tela, const QString& acao,
                       bool adminOnly = false);

// The permission map of the user's profile: the profile of perfil_id, else the organisation's profile whose
// code is the user's role; empty when neither exists. "/permissoes/me" sends exactly this map, so the
// client's checks and requirePermission decide alike.
QJsonObject permissionMapOf(Store& store, const CurrentUser& user);

// --- Session plumbing shared by the session domain and the server's test controls. ---

void createAuthSchema(Store& store);

// Argon2id via libsodium; fast uses the minimum limits (tests), else the interactive ones.
QString hashSecret(const QString& secret, bool fast);
bool verifySecret(const QString& hash, const QString& secret);

struct IssuedTokens {
    QString access;
    QString refresh;
};
// New random access and refresh tokens for the user; only their hashes are stored.
IssuedTokens issueTokens(Store& store, const QString& usuarioId, qint64 now, int accessTtl, int refreshTtl);
// The token's stored form: BLAKE2b of the token, hex.
QString tokenHash(const QString& token);

void expireTokens(Store& store, qint64 now, bool refreshToo);
void setAllContasEncerradas(Store& store, bool closed);

// The answer every call gets while the caller's organisation is closed.
[[noreturn]] void throwAccountClosed();

// User names compare trimmed and case-insensitively: usuarios.login_norm holds this form.
QString normalizeLogin(const QString& login);

// First-login activation PIN: 4 digits, valid 5 hours, blocked at the 5th wrong try.
constexpr int kPinValiditySeconds = 5 * 3600;
constexpr int kPinMaxTries = 5;
QString newActivationPin();
// Gives the user a pending PIN (stored hashed) valid from now; the next login must bring it.
void setActivationPin(Store& store, const QString& usuarioId, const QString& pin, qint64 now,
                      bool fastHashing);

// Stable UUIDs for seeded rows, so that ids are the same on every run: v5 of the given name.
QString stableId(const QString& name);

} // namespace standin
