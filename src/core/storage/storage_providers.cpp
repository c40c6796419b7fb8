/*
 * Builds the credential service over the platform store and the session's view over that same
 * service, so both share one set of cached values.
 */
#include "core/storage/storage_providers.h"

const Provider<std::shared_ptr<SecureStorageService>> secureStorageProvider{
    "secureStorageProvider",
    [](Ref) { return std::make_shared<SecureStorageService>(createPlatformStorage()); }, KeepAlive::Yes,
    Lifetime::wholeRun()};

const Provider<std::shared_ptr<SessionStorage>> sessionStorageProvider{
    "sessionStorageProvider",
    [](Ref ref) { return std::make_shared<SessionStorage>(ref.watch(secureStorageProvider)); },
    KeepAlive::Yes, Lifetime::wholeRun()};

template class Provider<std::shared_ptr<SecureStorageService>>;
template class Provider<std::shared_ptr<SessionStorage>>;
