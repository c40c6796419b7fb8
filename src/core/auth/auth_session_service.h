#pragma once

#include <QString>
#include <optional>

class ProviderContainer;
class SecureStorageService;

// Keeps the account-name holder in step with the session. No state of its own.
class AuthSessionService {
public:
    explicit AuthSessionService(ProviderContainer& container) : m_container(container) {}

    // After a login and a context refresh (guardNull false) and after a token renewal (guardNull true: a
    // renewal that names no account leaves the shown name in place).
    void hydrateFromResponse(const std::optional<QString>& contaNome, bool guardNull = false);
    void hydrateFromStorage(SecureStorageService& storage);
    void clearSession();

private:
    ProviderContainer& m_container;
};
