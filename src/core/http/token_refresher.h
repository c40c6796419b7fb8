#pragma once

#include "core/http/http_client.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class SecureStorageService;

// What the session layer is told by the HTTP client. The holder wires them to the session-end notice,
// the account-name holder and its own invalidation.
struct SessionCallbacks {
    std::function<void()> onSessionExpired;
    std::function<void()> onAccountClosed;
    std::function<void(std::optional<QString> contaNome)> onTokensRenewed;
    std::function<void()> onRefreshDone;
};

// The request step (bearer token), the error step (account closed, one renewal and one repeat) and the
// renewal coordinator of one main client. All 401s that arrive while a renewal runs share it: one
// POST "/auth/refresh", one store update, then each repeats its own request once. A 401 that arrives after
// the renewal, for a request that left with the token it replaced, is repeated with the stored token
// without renewing again: any number of concurrent calls with an expired token cost one renewal.
class TokenRefresher : public std::enable_shared_from_this<TokenRefresher> {
public:
    TokenRefresher(std::shared_ptr<SecureStorageService> storage, std::shared_ptr<HttpClient> bareClient,
                   SessionCallbacks callbacks);

    // Attaches the stored token. The client belongs to the sign-in of its first request (none, when made
    // after a sign-out); once that sign-in has ended, throws HttpFailure of kind SignInEnded instead (nothing
    // is sent), so nothing it was asked for goes out under a later sign-in.
    void requestStep(HttpRequest& request);
    QCoro::Task<HttpResponse> errorStep(std::shared_ptr<HttpClient> client, HttpRequest request,
                                        HttpFailure failure);

    // The new access token, or none when the session could not be renewed (it has then been ended).
    QCoro::Task<std::optional<QString>> refreshToken();

    // Clears the stored credentials every time; publishes one notice per session.
    void expireSession(bool accountClosed = false);
    void markSessionActive() { m_expired = false; }

    static bool isAuthPath(const QString& path);
    // The sign-in this client serves has ended.
    bool signInEnded() const;
    static bool isAccountClosed(const HttpFailure& failure);

private:
    class Renewal;
    static QCoro::Task<> runRenewal(std::shared_ptr<TokenRefresher> self, std::shared_ptr<Renewal> renewal);
    QCoro::Task<std::optional<QString>> renew();

    std::shared_ptr<SecureStorageService> m_storage;
    std::shared_ptr<HttpClient> m_bareClient;
    SessionCallbacks m_callbacks;
    std::shared_ptr<Renewal> m_inFlight;
    bool m_expired = false;
    // The sign-in generation of the client's first request (see SecureStorageService).
    std::optional<quint64> m_signIn;
};

// The main client: the bare client's options plus the request and error steps over the given store.
std::shared_ptr<HttpClient> buildSessionHttpClient(const HttpClientOptions& options,
                                                   std::shared_ptr<SecureStorageService> storage,
                                                   SessionCallbacks callbacks);
