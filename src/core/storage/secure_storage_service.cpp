/*
 * Answers the frequent credential reads from copies in memory and falls back to the store when a
 * copy is absent. saveAuth(), saveTokens() and clearAuth() change those copies first, then pass
 * all their writes and deletions to the store in one update(). The copies and the stored keys must
 * change together, or later reads would return values of another sign-in.
 */
#include "core/storage/secure_storage_service.h"

namespace {

bool nonEmpty(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

} // namespace

SecureStorageService::SecureStorageService(std::shared_ptr<SecureStore> store) : m_store(std::move(store)) {}

void SecureStorageService::saveAuth(const Auth& auth) {
    ++m_signIn;
    m_token = auth.token;
    // An empty refresh token becomes nullopt here and in the store below, so the one from an
    // earlier sign-in is deleted rather than kept.
    m_refreshToken = nonEmpty(auth.refreshToken) ? auth.refreshToken : std::nullopt;
    m_papel = auth.papel;
    m_nome = auth.nome;
    m_isAccountOwner = auth.isAccountOwner;

    // contaId and usuarioId go to the store alone, with no copy in memory. The biometric mark is
    // not touched, so it outlasts a new sign-in until clearAuth().
    SecureStore::Changes changes;
    changes.insert(storage_keys::jwtToken, auth.token);
    changes.insert(storage_keys::papel, auth.papel);
    changes.insert(storage_keys::contaId, auth.contaId);
    changes.insert(storage_keys::nome, auth.nome);
    changes.insert(storage_keys::usuarioId, auth.usuarioId);
    changes.insert(storage_keys::isAccountOwner,
                   auth.isAccountOwner ? QStringLiteral("true") : QStringLiteral("false"));
    changes.insert(storage_keys::refreshToken,
                   nonEmpty(auth.refreshToken) ? auth.refreshToken : std::nullopt);
    changes.insert(storage_keys::contaNome, nonEmpty(auth.contaNome) ? auth.contaNome : std::nullopt);
    m_store->update(changes);
}

void SecureStorageService::saveTokens(const QString& token, const std::optional<QString>& refreshToken,
                                      const std::optional<QString>& contaNome) {
    m_token = token;
    // The copy follows the same rule as the store: without a new refresh token, both keep the old
    // one.
    if (nonEmpty(refreshToken))
        m_refreshToken = refreshToken;

    // A renewal deletes nothing: an absent refresh token or account name keeps the stored one.
    SecureStore::Changes changes;
    changes.insert(storage_keys::jwtToken, token);
    if (nonEmpty(refreshToken))
        changes.insert(storage_keys::refreshToken, refreshToken);
    if (contaNome)
        changes.insert(storage_keys::contaNome, contaNome);
    m_store->update(changes);
}

// `cache` is one of the members, filled here on the first non-empty read. Absent or empty values
// are not remembered, so while signed out each call goes to the store again.
std::optional<QString> SecureStorageService::readCached(std::optional<QString>& cache, const QString& key) {
    if (nonEmpty(cache))
        return cache;
    std::optional<QString> value = m_store->read(key);
    if (nonEmpty(value))
        cache = value;
    return value;
}

std::optional<QString> SecureStorageService::readToken() {
    return readCached(m_token, storage_keys::jwtToken);
}

std::optional<QString> SecureStorageService::readRefreshToken() {
    return readCached(m_refreshToken, storage_keys::refreshToken);
}

std::optional<QString> SecureStorageService::readPapel() {
    return readCached(m_papel, storage_keys::papel);
}

std::optional<QString> SecureStorageService::readNome() {
    return readCached(m_nome, storage_keys::nome);
}

bool SecureStorageService::readIsAccountOwner() {
    if (!m_isAccountOwner)
        m_isAccountOwner = m_store->read(storage_keys::isAccountOwner) == QStringLiteral("true");
    return *m_isAccountOwner;
}

std::optional<QString> SecureStorageService::readContaNome() {
    return m_store->read(storage_keys::contaNome);
}

bool SecureStorageService::readBiometricActivated() {
    return m_store->read(storage_keys::biometricActivated) == QStringLiteral("true");
}

void SecureStorageService::clearAuth() {
    ++m_signIn;
    // Without these resets readCached() would go on answering with the old credentials after the
    // store was emptied.
    m_token.reset();
    m_refreshToken.reset();
    m_papel.reset();
    m_nome.reset();
    m_isAccountOwner.reset();

    SecureStore::Changes changes;
    // nullopt marks a deletion. A key added to saveAuth() belongs in this list too, or its value
    // would survive sign-out.
    for (const QString& key :
         {storage_keys::jwtToken, storage_keys::refreshToken, storage_keys::papel, storage_keys::contaId,
          storage_keys::nome, storage_keys::usuarioId, storage_keys::isAccountOwner, storage_keys::contaNome,
          storage_keys::biometricActivated})
        changes.insert(key, std::nullopt);
    m_store->update(changes);
}
