#pragma once

#include "core/http/http_client_provider.h"
#include "core/state/provider.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "features/auth/presentation/splash_or_gate_screen.h"

#include <QUrl>
#include <memory>

// A container for the sign-in code: the given service address, an in-memory credential store and
// preferences, and a short splash so tests do not wait the real 1600 ms unless they ask to.
struct AuthHarness {
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<SecureStorageService> storage = std::make_shared<SecureStorageService>(store);
    std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
    std::unique_ptr<ProviderContainer> container;

    explicit AuthHarness(const QString& baseUrl, std::vector<Override> extra = {}) {
        HttpClientOptions options;
        options.baseUrl = QUrl(baseUrl);
        options.connectTimeout = std::chrono::milliseconds(2000);
        options.receiveTimeout = std::chrono::milliseconds(4000);
        std::vector<Override> overrides{
            httpClientOptionsProvider.overrideWithValue(options),
            secureStorageProvider.overrideWithValue(storage),
            preferencesProvider.overrideWithValue(std::static_pointer_cast<Preferences>(prefs)),
            splashMinimumDurationProvider.overrideWithValue(std::chrono::milliseconds(50)),
        };
        for (auto& o : extra)
            overrides.push_back(std::move(o));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }

    ProviderContainer& c() { return *container; }
};
