#pragma once

#include "core/config/app_settings.h"
#include "core/http/http_client.h"
#include "core/state/provider.h"

#include <memory>

// The client's settings: the configured base URL (path ending in "/v1") and the standard time-outs.
extern const Provider<HttpClientOptions> httpClientOptionsProvider;

// The one shared client every repository watches. It carries the session: bearer token, account-closed
// check, one shared token renewal with one repeat, and the session-end notices. Every successful renewal
// invalidates this holder, so watchers get a fresh client; requests under way finish on the old one.
// A sign-out gives the next user a client with no renewal or session-end notice of the last; a change of
// organization keeps it (the sign-in that noticed it is still using it).
extern const Provider<std::shared_ptr<HttpClient>> httpClientProvider;

// Made once, in http_client_provider.cpp (see provider.h).
extern template class Provider<HttpClientOptions>;
extern template class Provider<std::shared_ptr<HttpClient>>;
