#pragma once

#include "core/http/http_body.h"
#include "core/http/http_failure.h"
#include "core/http/idempotency_key.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <utility>

class QNetworkAccessManager;
class TokenRefresher;

enum class ResponseType { Json, Bytes, Text };

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

inline constexpr char kIdempotencyKeyHeader[] = "Idempotency-Key";

// Per-request options. Extras are metadata read by the client ("skip_auth"), never sent.
// A constructor, so that it is no aggregate: awaited calls take it by default, and g++ 12 destroys twice an
// aggregate built inside a co_await expression (tests/app/CheckAwaitTemporaries.cmake holds the rule).
struct HttpOptions {
    HttpOptions() = default;

    QList<std::pair<QString, QString>> query;
    HttpHeaders headers;
    QVariantMap extras;
    ResponseType responseType = ResponseType::Json;
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
};
static_assert(!std::is_aggregate_v<HttpOptions>);

struct HttpRequest {
    QByteArray method;
    QString path; // from the version root: "/auth/login"
    HttpBody body;
    HttpOptions options;

    QByteArray header(const QByteArray& name) const;
    void setHeader(const QByteArray& name, const QByteArray& value); // replaces, case-insensitively
    bool extraIsTrue(const QString& name) const;
};

struct HttpResponse {
    int status = 0;
    QJsonValue data; // the decoded JSON (ResponseType::Json); null when the body is empty
    QByteArray body; // the raw bytes, whatever the response type
    HttpHeaders headers;

    QJsonObject object() const { return data.toObject(); }
    QJsonArray array() const { return data.toArray(); }
    QString text() const { return QString::fromUtf8(body); }
};

struct HttpClientOptions {
    QUrl baseUrl;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds receiveTimeout{15'000};
    std::optional<std::chrono::milliseconds> sendTimeout; // none by default
};

// Why a base URL is refused (empty when it is fine): its path must end in "/v1", and plain http is accepted
// only for a loopback host, so credentials never cross a network in the clear.
QString checkApiBaseUrl(const QUrl& baseUrl);

// Whether a request path holds a "." or ".." segment, percent-encoded or not.
bool hasDotSegment(const QString& path);

// The one HTTP client of the service. Shared-owned: every request keeps its client alive until it ends,
// so a client dropped by its holder mid-request still finishes what it started.
// Only 2xx answers succeed; every other outcome throws HttpFailure.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    // Throws AppException when the base URL is refused (see checkApiBaseUrl).
    static std::shared_ptr<HttpClient> create(HttpClientOptions options);
    ~HttpClient();

    QCoro::Task<HttpResponse> get(QString path, HttpOptions options = {});
    // Every POST names its key (see IdempotencyKey); it goes out as "Idempotency-Key", replacing one in the
    // options.
    QCoro::Task<HttpResponse> post(QString path, HttpBody body, IdempotencyKey key, HttpOptions options = {});
    QCoro::Task<HttpResponse> put(QString path, HttpBody body = {}, HttpOptions options = {});
    QCoro::Task<HttpResponse> patch(QString path, HttpBody body = {}, HttpOptions options = {});
    // Every DELETE names its key too: when its answer is lost the network layer sends it again, and without
    // the key the service would answer that resend "not found" for a deletion it made.
    QCoro::Task<HttpResponse> del(QString path, IdempotencyKey key, HttpBody body = {},
                                  HttpOptions options = {});
    // Refuses, before anything is sent: a POST without "Idempotency-Key" (std::logic_error, a programming
    // error), and a path with a "." or ".." segment, encoded or not (HttpFailure of kind Unknown): the URL
    // layer would resolve it to another resource.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    const HttpClientOptions& options() const { return m_options; }
    QUrl urlFor(const HttpRequest& request) const;
    // Requests sent and not yet answered (renewals and resends included): a window is only still once
    // this is zero.
    int requestsInFlight() const { return m_inFlight; }

    // Installs the request step (bearer token) and the error step (account closed, token renewal).
    void setSession(std::shared_ptr<TokenRefresher> session) { m_session = std::move(session); }

    // Sees every request of every client as it is sent, before anything goes out; none by default. Tests
    // use it to check where writes come from.
    using RequestWatcher = std::function<void(const HttpRequest& request)>;
    static void setRequestWatcher(RequestWatcher watcher);

private:
    explicit HttpClient(HttpClientOptions options);
    QCoro::Task<HttpResponse> perform(HttpRequest request);

    HttpClientOptions m_options;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::shared_ptr<TokenRefresher> m_session;
    int m_inFlight = 0;
};
