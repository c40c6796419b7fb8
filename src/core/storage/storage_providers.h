#pragma once

#include "core/state/provider.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/session_storage.h"

#include <memory>

// The one credential service of the run, over this platform's encrypted store. Tests override it with a
// service over a MemorySecureStore.
inline const Provider<std::shared_ptr<SecureStorageService>> secureStorageProvider{
    "secureStorageProvider",
    [](Ref) { return std::make_shared<SecureStorageService>(createPlatformStorage()); }, KeepAlive::Yes,
    Lifetime::wholeRun()};

inline const Provider<std::shared_ptr<SessionStorage>> sessionStorageProvider{
    "sessionStorageProvider",
    [](Ref ref) { return std::make_shared<SessionStorage>(ref.watch(secureStorageProvider)); },
    KeepAlive::Yes, Lifetime::wholeRun()};
