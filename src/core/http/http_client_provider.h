#pragma once

#include "core/config/app_settings.h"
#include "core/http/http_client.h"
#include "core/state/provider.h"

#include <memory>

// The client's settings: the configured base URL (path ending in "/v1") and the standard time-outs.
inline const Provider<HttpClientOptions> httpClientOptionsProvider{
    "httpClientOptionsProvider", [](Ref ref) {
        HttpClientOptions options;
        options.baseUrl = QUrl(ref.watch(appSettingsProvider).apiBaseUrl);
        return options;
    }};

// The one shared client every repository watches. It carries the session: bearer token, account-closed
// check, one shared token renewal with one repeat, and the session-end notices. Every successful renewal
// invalidates this holder, so watchers get a fresh client; requests under way finish on the old one.
extern const Provider<std::shared_ptr<HttpClient>> httpClientProvider;
