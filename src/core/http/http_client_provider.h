#pragma once

#include "core/http/http_client.h"
#include "core/state/provider.h"

#include <memory>

// The client's settings: base URL (path ending in "/v1") and time-outs. main overrides it with the
// configured base URL; without one, reading httpClientProvider fails with the reason.
inline const Provider<HttpClientOptions> httpClientOptionsProvider{"httpClientOptionsProvider",
                                                                   [](Ref) { return HttpClientOptions{}; }};

// The one shared client every repository watches. It carries the session: bearer token, account-closed
// check, one shared token renewal with one repeat, and the session-end notices. Every successful renewal
// invalidates this holder, so watchers get a fresh client; requests under way finish on the old one.
extern const Provider<std::shared_ptr<HttpClient>> httpClientProvider;
