#pragma once

#include "core/storage/secure_storage_service.h"

#include <memory>

// The session's view of the credential store: what logout and the splash gate need, nothing more.
class SessionStorage {
public:
    explicit SessionStorage(std::shared_ptr<SecureStorageService> storage) : m_storage(std::move(storage)) {}

    void clear() { m_storage->clearAuth(); }
    std::optional<QString> readToken() { return m_storage->readToken(); }
    bool readBiometricActivated() { return m_storage->readBiometricActivated(); }

private:
    std::shared_ptr<SecureStorageService> m_storage;
};
