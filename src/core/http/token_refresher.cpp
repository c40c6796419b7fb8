#include "core/http/token_refresher.h"

#include "core/http/idempotency_key.h"
#include "core/state/signal_wake.h"
#include "core/storage/secure_storage_service.h"

#include <QJsonObject>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHttp)

class TokenRefresher::Renewal : public QObject {
    Q_OBJECT
public:
    bool done = false;
    std::optional<QString> token;
    std::exception_ptr error;

Q_SIGNALS:
    void finished();
};

namespace {

const QString kAuthRetry = QStringLiteral("auth_retry");
const QString kSkipAuth = QStringLiteral("skip_auth");

QByteArray bearer(const QString& token) {
    return QByteArrayLiteral("Bearer ") + token.toUtf8();
}

} // namespace

TokenRefresher::TokenRefresher(std::shared_ptr<SecureStorageService> storage,
                               std::shared_ptr<HttpClient> bareClient, SessionCallbacks callbacks)
    : m_storage(std::move(storage)), m_bareClient(std::move(bareClient)), m_callbacks(std::move(callbacks)) {}

bool TokenRefresher::isAuthPath(const QString& path) {
    const QString bare = path.section(QLatin1Char('?'), 0, 0);
    return bare.endsWith(QLatin1String("/auth/login")) || bare.endsWith(QLatin1String("/auth/register")) ||
           bare.endsWith(QLatin1String("/auth/refresh"));
}

bool TokenRefresher::isAccountClosed(const HttpFailure& failure) {
    if (failure.status() != 403 || !failure.body().isObject())
        return false;
    // "detail" decides when it is a map, even if the top level also says "account_closed".
    const QJsonObject body = failure.body().toObject();
    const QJsonValue detail = body.value(QLatin1String("detail"));
    const QJsonObject holder = detail.isObject() ? detail.toObject() : body;
    return holder.value(QLatin1String("error")) == QLatin1String("account_closed");
}

void TokenRefresher::requestStep(HttpRequest& request) {
    if (request.extraIsTrue(kSkipAuth) || isAuthPath(request.path))
        return;
    // A client serves one sign-in: whatever still holds it (a write waiting in a lane, a form left open)
    // sends nothing once that sign-in has ended, never with the credentials of the one after it.
    if (signInEnded())
        throw HttpFailure(HttpFailureKind::SignInEnded,
                          QStringLiteral("the sign-in of this client has ended"));
    // Bound from its first request, with a token or without one: a request made with nobody signed in
    // belongs to that moment and is never repeated under the sign-in that comes after it.
    if (!m_signIn)
        m_signIn = m_storage->signInGeneration();
    const std::optional<QString> token = m_storage->readToken();
    // With nobody signed in a reader left over from the last user (a holder still paging) would only be
    // answered 401: nothing that needs a user goes out without one.
    if (!token || token->isEmpty())
        throw HttpFailure(HttpFailureKind::SignInEnded, QStringLiteral("nobody is signed in"));
    markSessionActive();
    request.setHeader("Authorization", bearer(*token));
}

bool TokenRefresher::signInEnded() const {
    return m_signIn && *m_signIn != m_storage->signInGeneration();
}

QCoro::Task<HttpResponse> TokenRefresher::errorStep(std::shared_ptr<HttpClient> client, HttpRequest request,
                                                    HttpFailure failure) {
    const std::shared_ptr<TokenRefresher> self = shared_from_this();
    // The answer of a sign-in that has ended since: it is that request's own, and nothing of the session
    // signed in now is ended, renewed or repeated for it.
    if (signInEnded()) {
        if (failure.status() == 401 && !isAuthPath(request.path))
            throw HttpFailure(HttpFailureKind::SignInEnded, QStringLiteral("401 after the sign-in ended"));
        throw failure;
    }
    if (isAccountClosed(failure)) {
        expireSession(true);
        throw failure;
    }
    if (failure.status() != 401 || isAuthPath(request.path))
        throw failure;
    // Sent with nobody signed in (a screen still reading as it leaves after "Sair"): there is no session
    // to renew or end, and nothing to tell.
    const QByteArray sent = request.header("Authorization");
    if (sent.isEmpty())
        throw failure;
    if (request.extraIsTrue(kAuthRetry)) {
        expireSession();
        throw failure;
    }
    // A 401 for a token that has been replaced meanwhile (a renewal of a wave of calls that all left with
    // the old token finished before this answer came back) is repeated with the stored token: renewing
    // again would spend the refresh token once per wave.
    std::optional<QString> token;
    if (const std::optional<QString> stored = m_storage->readToken();
        !m_inFlight && stored && !stored->isEmpty() && bearer(*stored) != sent)
        token = stored;
    if (!token) {
        try {
            token = co_await refreshToken();
        } catch (const std::exception&) {
            // Not a request failure (the credential store could not be written, say): the caller still
            // gets an HttpFailure, its own, which every repository knows how to show.
            qCWarning(lcHttp) << "token renewal failed outside the transport";
        }
    }
    if (!token)
        throw failure;

    // The repeat carries the same method, path, query, body bytes, headers ("Idempotency-Key" included),
    // response type and time-outs; only the token and the repeat mark change.
    HttpRequest repeat = request;
    repeat.setHeader("Authorization", bearer(*token));
    repeat.options.extras.insert(kAuthRetry, true);
    co_return co_await client->send(std::move(repeat));
}

QCoro::Task<std::optional<QString>> TokenRefresher::refreshToken() {
    const std::shared_ptr<TokenRefresher> self = shared_from_this();
    std::shared_ptr<Renewal> renewal = m_inFlight;
    if (!renewal) {
        renewal = std::make_shared<Renewal>();
        m_inFlight = renewal;
        runRenewal(self, renewal); // runs on its own; every caller, this one included, waits below
    }
    if (!renewal->done) {
        auto finished = awaitSignal(renewal.get(), &Renewal::finished);
        co_await finished;
    }
    if (renewal->error)
        std::rethrow_exception(renewal->error);
    co_return renewal->token;
}

QCoro::Task<> TokenRefresher::runRenewal(std::shared_ptr<TokenRefresher> self,
                                         std::shared_ptr<Renewal> renewal) {
    try {
        renewal->token = co_await self->renew();
    } catch (...) {
        renewal->error = std::current_exception();
    }
    // Forgotten before the waiters resume, so a 401 that arrives after this renewal starts a new one.
    if (self->m_inFlight == renewal)
        self->m_inFlight.reset();
    renewal->done = true;
    Q_EMIT renewal->finished();
}

QCoro::Task<std::optional<QString>> TokenRefresher::renew() {
    const std::shared_ptr<TokenRefresher> self = shared_from_this();
    const std::optional<QString> refresh = m_storage->readRefreshToken();
    if (!refresh || refresh->isEmpty()) {
        expireSession();
        co_return std::nullopt;
    }

    HttpRequest request{"POST",
                        QStringLiteral("/auth/refresh"),
                        QJsonObject{{QStringLiteral("refresh_token"), *refresh}},
                        {}};
    request.options.extras.insert(kSkipAuth, true);
    // One key per renewal: a resend of the network layer must not spend a rotated refresh token twice.
    request.setHeader(kIdempotencyKeyHeader, generateIdempotencyKey().toUtf8());
    const quint64 signIn = m_storage->signInGeneration();
    HttpResponse response;
    std::optional<HttpFailure> failure;
    try {
        response = co_await m_bareClient->send(std::move(request));
    } catch (const HttpFailure& error) {
        failure = error;
    }
    // Another sign-in (or a sign-out) came while the renewal was out: its answer belongs to the session that
    // ended and must neither overwrite nor end the one there is now.
    if (m_storage->signInGeneration() != signIn)
        co_return std::nullopt;
    if (failure) {
        expireSession(isAccountClosed(*failure));
        co_return std::nullopt;
    }

    if (!response.data.isObject()) {
        expireSession();
        co_return std::nullopt;
    }
    const QJsonObject body = response.data.toObject();
    const QJsonValue access = body.value(QLatin1String("access_token"));
    if (!access.isString() || access.toString().isEmpty()) {
        expireSession();
        co_return std::nullopt;
    }
    std::optional<QString> newRefresh;
    if (const QJsonValue value = body.value(QLatin1String("refresh_token"));
        value.isString() && !value.toString().isEmpty())
        newRefresh = value.toString();
    std::optional<QString> contaNome;
    if (const QJsonValue value = body.value(QLatin1String("conta_nome")); value.isString())
        contaNome = value.toString();

    m_storage->saveTokens(access.toString(), newRefresh, contaNome);
    if (m_callbacks.onTokensRenewed)
        m_callbacks.onTokensRenewed(contaNome);
    if (m_callbacks.onRefreshDone)
        m_callbacks.onRefreshDone();
    co_return access.toString();
}

void TokenRefresher::expireSession(bool accountClosed) {
    try {
        m_storage->clearAuth();
    } catch (const std::exception&) {
        // The in-memory credentials are gone already and the user is sent to sign in again; a store that
        // cannot be written must not keep the notice from being published.
        qCWarning(lcHttp) << "could not clear the stored credentials at the end of the session";
    }
    if (m_expired)
        return;
    m_expired = true;
    const auto& notify = accountClosed ? m_callbacks.onAccountClosed : m_callbacks.onSessionExpired;
    if (notify)
        notify();
}

std::shared_ptr<HttpClient> buildSessionHttpClient(const HttpClientOptions& options,
                                                   std::shared_ptr<SecureStorageService> storage,
                                                   SessionCallbacks callbacks) {
    std::shared_ptr<HttpClient> client = HttpClient::create(options);
    std::shared_ptr<HttpClient> bare = HttpClient::create(options);
    client->setSession(
        std::make_shared<TokenRefresher>(std::move(storage), std::move(bare), std::move(callbacks)));
    return client;
}

#include "token_refresher.moc"
