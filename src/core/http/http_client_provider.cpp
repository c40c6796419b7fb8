/*
 * Builds the HTTP client that carries the session and wires its session events back into the
 * container. A closed account or an ended session is published through sessionExpiredProvider,
 * renewed tokens lead to AuthSessionService, and a finished refresh invalidates the client's own
 * provider.
 */
#include "core/http/http_client_provider.h"

#include "core/auth/auth_session_service.h"
#include "core/auth/session_providers.h"
#include "core/http/token_refresher.h"

namespace {

// The client can outlive the container (a request still under way at shutdown or at the end of a
// test); its callbacks then do nothing.
SessionCallbacks callbacksFor(ProviderContainer* container) {
    // Held weakly, so a client that keeps these callbacks does not keep the token alive; the raw
    // container pointer is touched only after this check.
    const std::weak_ptr<bool> alive = container->aliveToken();
    SessionCallbacks callbacks;
    callbacks.onAccountClosed = [container, alive] {
        if (!alive.expired())
            container->set(sessionExpiredProvider,
                           std::optional(SessionExpiredEvent::now(kAccountClosedMessage)));
    };
    callbacks.onSessionExpired = [container, alive] {
        if (!alive.expired())
            container->set(sessionExpiredProvider,
                           std::optional(SessionExpiredEvent::now(kSessionExpiredMessage)));
    };
    callbacks.onTokensRenewed = [container, alive](std::optional<QString> contaNome) {
        if (!alive.expired())
            AuthSessionService(*container).hydrateFromResponse(contaNome, true);
    };
    callbacks.onRefreshDone = [container, alive] {
        if (!alive.expired())
            container->invalidate(httpClientProvider);
    };
    return callbacks;
}

} // namespace

const Provider<std::shared_ptr<HttpClient>> httpClientProvider{
    "httpClientProvider",
    [](Ref ref) {
        const HttpClientOptions options = ref.watch(httpClientOptionsProvider);
        std::shared_ptr<SecureStorageService> storage = ref.watch(secureStorageProvider);
        return buildSessionHttpClient(options, std::move(storage), callbacksFor(&ref.container()));
    },
    KeepAlive::Yes, Lifetime::untilSignOut()};

const Provider<HttpClientOptions> httpClientOptionsProvider{
    "httpClientOptionsProvider",
    [](Ref ref) {
        HttpClientOptions options;
        // Only the base URL is configured: connecting keeps its default of 10 s, receiving 15 s,
        // and sending has no limit.
        options.baseUrl = QUrl(ref.watch(appSettingsProvider).apiBaseUrl);
        return options;
    },
    KeepAlive::Yes, Lifetime::wholeRun()};

// The header declares these instantiations extern, so other units rely on the ones made here to
// link.
template class Provider<HttpClientOptions>;
template class Provider<std::shared_ptr<HttpClient>>;
