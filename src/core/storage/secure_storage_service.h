#pragma once

#include "core/storage/secure_store.h"

#include <QString>
#include <memory>
#include <optional>

// The signed-in user's credentials and identity, over the encrypted store. The token is read before
// every request and the role at every navigation, so those reads are answered from memory after the
// first one; the account name and the biometric mark are read rarely and always go to the store.
// Store failures are not caught: a failing write fails the operation and the caller decides.
class SecureStorageService {
public:
    explicit SecureStorageService(std::shared_ptr<SecureStore> store);

    struct Auth {
        QString token;
        std::optional<QString> refreshToken;
        QString papel;
        QString contaId;
        QString nome;
        QString usuarioId;
        bool isAccountOwner = false;
        std::optional<QString> contaNome;
    };

    void saveAuth(const Auth& auth);
    void saveTokens(const QString& token, const std::optional<QString>& refreshToken,
                    const std::optional<QString>& contaNome);

    std::optional<QString> readToken();
    std::optional<QString> readRefreshToken();
    std::optional<QString> readPapel();
    std::optional<QString> readNome();
    bool readIsAccountOwner();
    std::optional<QString> readContaNome();
    bool readBiometricActivated();

    void clearAuth();

    // Which sign-in the stored credentials belong to: a new number at every sign-in saved (saveAuth) and at
    // every sign-out (clearAuth); a token renewal keeps it. A request made under one sign-in is never sent
    // under another (see TokenRefresher).
    quint64 signInGeneration() const { return m_signIn; }

    SecureStore& store() { return *m_store; }

private:
    std::optional<QString> readCached(std::optional<QString>& cache, const QString& key);

    std::shared_ptr<SecureStore> m_store;
    std::optional<QString> m_token;
    std::optional<QString> m_refreshToken;
    std::optional<QString> m_papel;
    std::optional<QString> m_nome;
    std::optional<bool> m_isAccountOwner;
    quint64 m_signIn = 0;
};

namespace storage_keys {
inline const QString jwtToken = QStringLiteral("jwt_token");
inline const QString refreshToken = QStringLiteral("refresh_token");
inline const QString papel = QStringLiteral("papel");
inline const QString contaId = QStringLiteral("conta_id");
inline const QString nome = QStringLiteral("nome");
inline const QString usuarioId = QStringLiteral("usuario_id");
inline const QString isAccountOwner = QStringLiteral("is_account_owner");
inline const QString contaNome = QStringLiteral("conta_nome");
inline const QString biometricActivated = QStringLiteral("biometric_activated");
} // namespace storage_keys
