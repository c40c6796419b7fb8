#pragma once

#include "core/state/provider.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/session_storage.h"

#include <memory>

// The one credential service of the run, over this platform's encrypted store. Tests override it with a
// service over a MemorySecureStore.
extern const Provider<std::shared_ptr<SecureStorageService>> secureStorageProvider;

extern const Provider<std::shared_ptr<SessionStorage>> sessionStorageProvider;

// Made once, in storage_providers.cpp (see provider.h).
extern template class Provider<std::shared_ptr<SecureStorageService>>;
extern template class Provider<std::shared_ptr<SessionStorage>>;
