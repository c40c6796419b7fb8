/*
 * Moves the account name from a response or from storage into currentContaNomeProvider, which
 * holds the only copy this service works with.
 */
#include "core/auth/auth_session_service.h"

#include "core/auth/session_providers.h"

void AuthSessionService::hydrateFromResponse(const std::optional<QString>& contaNome, bool guardNull) {
    if (guardNull && !contaNome)
        return;
    m_container.set(currentContaNomeProvider, contaNome);
}

void AuthSessionService::hydrateFromStorage(SecureStorageService& storage) {
    m_container.set(currentContaNomeProvider, storage.readContaNome());
}

void AuthSessionService::clearSession() {
    // Invalidating discards the held name; the provider's initial value is none.
    m_container.invalidate(currentContaNomeProvider);
}
