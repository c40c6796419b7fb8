#include "core/http/http_client.h"

#include "core/http/app_exception.h"
#include "core/http/paged_list_reader.h"
#include "core/http/token_refresher.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcHttp, "quillmar.http", QtWarningMsg)

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Our own connect, send and receive time-outs. Qt's transfer time-out would report a cancel, which would
// show the user "Operacao cancelada." instead of the time-out text.
//  connecting: from the start until the first sign of a connection (sent bytes, TLS done, any answer);
//  sending:    while the body goes out, restarted by each upload step (only when a send time-out is set);
//  receiving:  from the moment the request is out, restarted by each piece of the answer.
class TransferWatch {
public:
    TransferWatch(QNetworkReply* reply, std::chrono::milliseconds connect,
                  std::optional<std::chrono::milliseconds> send, std::chrono::milliseconds receive,
                  bool hasBody)
        : m_reply(reply), m_send(send), m_receive(receive), m_hasBody(hasBody) {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_context, [this] { expire(); });
        QObject::connect(reply, &QNetworkReply::requestSent, &m_context, [this] { requestOut(); });
        QObject::connect(reply, &QNetworkReply::uploadProgress, &m_context,
                         [this](qint64 sent, qint64 total) {
                             if (sent <= 0)
                                 return;
                             if (total > 0 && sent >= total)
                                 requestOut();
                             else if (m_phase == Phase::Connecting || m_phase == Phase::Sending)
                                 enter(Phase::Sending);
                         });
#if QT_CONFIG(ssl)
        QObject::connect(reply, &QNetworkReply::encrypted, &m_context, [this] { connected(); });
#endif
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_context, [this] { answerArriving(); });
        QObject::connect(reply, &QNetworkReply::downloadProgress, &m_context, [this] { answerArriving(); });
        arm(connect);
    }

    std::optional<HttpFailureKind> expired() const {
        return m_expired;
    }

private:
    enum class Phase { Connecting, Sending, Receiving };

    void arm(std::chrono::milliseconds ms) {
        if (ms.count() > 0)
            m_timer.start(ms);
        else
            m_timer.stop();
    }
    void enter(Phase phase) {
        m_phase = phase;
        if (phase == Phase::Sending)
            arm(m_send.value_or(std::chrono::milliseconds{0}));
        else
            arm(m_receive);
    }
    void connected() {
        if (m_phase == Phase::Connecting)
            enter(m_hasBody ? Phase::Sending : Phase::Receiving);
    }
    void requestOut() {
        if (m_phase != Phase::Receiving)
            enter(Phase::Receiving);
    }
    void answerArriving() {
        m_phase = Phase::Receiving;
        arm(m_receive);
    }
    void expire() {
        switch (m_phase) {
        case Phase::Connecting:
            m_expired = HttpFailureKind::ConnectionTimeout;
            break;
        case Phase::Sending:
            m_expired = HttpFailureKind::SendTimeout;
            break;
        case Phase::Receiving:
            m_expired = HttpFailureKind::ReceiveTimeout;
            break;
        }
        // Queued: abort() finishes the reply at once, which resumes the request's coroutine, which destroys
        // this watch and its timer; that must not happen inside the timer's own signal.
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    QNetworkReply* m_reply;
    std::optional<std::chrono::milliseconds> m_send;
    std::chrono::milliseconds m_receive;
    bool m_hasBody;
    Phase m_phase = Phase::Connecting;
    std::optional<HttpFailureKind> m_expired;
    QTimer m_timer;
    // Declared last so it is destroyed first, disconnecting every slot above before the members they use.
    QObject m_context;
};

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

bool isJsonContentType(const QByteArray& contentType) {
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return type == "application/json" || type.endsWith("+json");
}

std::optional<QJsonValue> parseJson(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError) {
        if (doc.isObject())
            return doc.object();
        if (doc.isArray())
            return doc.array();
    }
    // A bare scalar ("42", "\"text\"") is valid JSON that QJsonDocument refuses; read it through a list.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().first();
    return std::nullopt;
}

// From this size on an answer is parsed on the thread pool: each page of a list of 50,000 payables took the
// interface thread about a millisecond to parse, 250 pages in all, between the frames of the sign-in.
constexpr qsizetype kParsedOnPoolFrom = 16 * 1024;

// The body as the caller and the error messages read it: JSON when it parses, the text otherwise, null
// when empty.
QJsonValue decodeLeniently(const QByteArray& body) {
    if (body.trimmed().isEmpty())
        return QJsonValue::Null;
    return parseJson(body).value_or(QJsonValue(QString::fromUtf8(body)));
}

// How many times a call whose connection closed before its answer is sent again.
constexpr int kRepeatsAfterClosedConnection = 1;

// A connection the service closed without an answer (RemoteHostClosedError) is no lost connection: the
// service was reached and may have carried the call out, so it falls to Unknown, whose text is the
// operation's own, not "Sem conexao".
HttpFailureKind kindOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::TimeoutError:
        return HttpFailureKind::ConnectionTimeout;
    case QNetworkReply::OperationCanceledError:
        return HttpFailureKind::Cancel;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpFailureKind::BadCertificate;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        return HttpFailureKind::ConnectionError;
    default:
        return HttpFailureKind::Unknown;
    }
}

// Errors below 200 are the transport's own; from 200 on, Qt only restates the HTTP status.
bool isTransportError(QNetworkReply::NetworkError error) {
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

} // namespace

QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : options.headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value) {
    options.headers.removeIf(
        [&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    options.headers.append({name, value});
}

bool HttpRequest::extraIsTrue(const QString& name) const {
    const QVariant value = options.extras.value(name);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

QString checkApiBaseUrl(const QUrl& baseUrl) {
    if (!baseUrl.isValid() || baseUrl.host().isEmpty())
        return QStringLiteral("Endereço da API inválido: \"%1\".").arg(baseUrl.toDisplayString());
    const QString scheme = baseUrl.scheme().toLower();
    if (scheme != QLatin1String("https") &&
        !(scheme == QLatin1String("http") && isLoopbackHost(baseUrl.host())))
        return QStringLiteral(
            "Endereço da API recusado: use https (http só é aceito para o próprio computador).");
    QString path = baseUrl.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!path.endsWith(QLatin1String("/v1")))
        return QStringLiteral("Endereço da API inválido: o caminho deve terminar em \"/v1\".");
    return {};
}

std::shared_ptr<HttpClient> HttpClient::create(HttpClientOptions options) {
    const QString refused = checkApiBaseUrl(options.baseUrl);
    if (!refused.isEmpty())
        throw AppException(refused);
    QString path = options.baseUrl.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    options.baseUrl.setPath(path, QUrl::TolerantMode);
    return std::shared_ptr<HttpClient>(new HttpClient(std::move(options)));
}

HttpClient::HttpClient(HttpClientOptions options)
    : m_options(std::move(options)), m_network(std::make_unique<QNetworkAccessManager>()) {
    // Time-outs are ours (TransferWatch); a Qt transfer time-out would surface as a cancel.
    m_network->setTransferTimeout(0);
}

HttpClient::~HttpClient() = default;

QCoro::Task<HttpResponse> HttpClient::get(QString path, HttpOptions options) {
    return send({"GET", std::move(path), {}, std::move(options)});
}
QCoro::Task<HttpResponse> HttpClient::post(QString path, HttpBody body, IdempotencyKey key,
                                           HttpOptions options) {
    HttpRequest request{"POST", std::move(path), std::move(body), std::move(options)};
    request.setHeader(kIdempotencyKeyHeader, key.text().toUtf8());
    return send(std::move(request));
}
QCoro::Task<HttpResponse> HttpClient::put(QString path, HttpBody body, HttpOptions options) {
    return send({"PUT", std::move(path), std::move(body), std::move(options)});
}
QCoro::Task<HttpResponse> HttpClient::patch(QString path, HttpBody body, HttpOptions options) {
    return send({"PATCH", std::move(path), std::move(body), std::move(options)});
}
QCoro::Task<HttpResponse> HttpClient::del(QString path, IdempotencyKey key, HttpBody body,
                                          HttpOptions options) {
    HttpRequest request{"DELETE", std::move(path), std::move(body), std::move(options)};
    request.setHeader(kIdempotencyKeyHeader, key.text().toUtf8());
    return send(std::move(request));
}

QUrl HttpClient::urlFor(const HttpRequest& request) const {
    QUrl url = m_options.baseUrl;
    QString path = request.path;
    const qsizetype queryStart = path.indexOf(QLatin1Char('?'));
    QString inlineQuery;
    if (queryStart >= 0) {
        inlineQuery = path.mid(queryStart + 1);
        path.truncate(queryStart);
    }
    url.setPath(m_options.baseUrl.path(QUrl::FullyEncoded) + path, QUrl::TolerantMode);
    QStringList pairs;
    if (!inlineQuery.isEmpty())
        pairs << inlineQuery;
    for (const auto& [key, value] : request.options.query) {
        // '+' and '&' in a value would read as a space or a new pair on the server: encode everything.
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
                     QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    if (!pairs.isEmpty())
        url.setQuery(pairs.join(QLatin1Char('&')), QUrl::TolerantMode);
    return url;
}

bool hasDotSegment(const QString& path) {
    const QString bare = path.section(QLatin1Char('?'), 0, 0);
    for (const QString& segment : bare.split(QLatin1Char('/'))) {
        const QByteArray decoded = QByteArray::fromPercentEncoding(segment.toUtf8());
        if (decoded == "." || decoded == "..")
            return true;
    }
    return false;
}

namespace {
HttpClient::RequestWatcher& requestWatcher() {
    static HttpClient::RequestWatcher watcher;
    return watcher;
}
} // namespace

void HttpClient::setRequestWatcher(RequestWatcher watcher) {
    requestWatcher() = std::move(watcher);
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    const std::shared_ptr<HttpClient> self = shared_from_this();
    if (const RequestWatcher& watcher = requestWatcher())
        watcher(request);
    if (request.method == "POST" && request.header(kIdempotencyKeyHeader).isEmpty())
        throw std::logic_error("POST " + request.path.toStdString() + " without an Idempotency-Key");
    if (hasDotSegment(request.path))
        throw HttpFailure(HttpFailureKind::Unknown, QStringLiteral("path with a dot segment refused"));
    const std::shared_ptr<TokenRefresher> session = m_session;
    if (session)
        session->requestStep(request);

    struct InFlight {
        int& count;
        explicit InFlight(int& c) : count(c) { ++count; }
        ~InFlight() { --count; }
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;
    };
    const InFlight inFlight(m_inFlight);
    std::optional<HttpFailure> failure;
    try {
        co_return co_await perform(request);
    } catch (const HttpFailure& error) {
        failure = error;
    }
    if (!session)
        throw *failure;
    co_return co_await session->errorStep(self, std::move(request), std::move(*failure));
}

// Long on purpose: one request from send to answer (redirects, time-outs, body, status) in the order
// they happen; split, the reply's lifetime would cross function boundaries.
QCoro::Task<HttpResponse> HttpClient::perform(HttpRequest request) {
    const std::shared_ptr<HttpClient> self = shared_from_this();
    QNetworkRequest networkRequest(urlFor(request));
    // The bearer token goes with every request header, redirects included: follow only those that stay on
    // the service's own scheme, host and port. Any other redirect fails the request.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::SameOriginRedirectPolicy);
    if (!request.body.isEmpty())
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.body.contentType());
    for (const auto& [name, value] : request.options.headers)
        networkRequest.setRawHeader(name, value);

    const auto connectTimeout = request.options.connectTimeout.value_or(m_options.connectTimeout);
    const auto sendTimeout =
        request.options.sendTimeout ? request.options.sendTimeout : m_options.sendTimeout;
    const auto receiveTimeout = request.options.receiveTimeout.value_or(m_options.receiveTimeout);

    // POST, PUT and PATCH always carry a body, empty at least: without "Content-Length: 0" some servers wait
    // for one until their own time-out.
    const bool sendsBody = !request.body.isEmpty() || request.method == "POST" || request.method == "PUT" ||
                           request.method == "PATCH";
    // A connection the server closed before any answer leaves the outcome unknown: the call may have been
    // carried out. A read, or a write that carries its Idempotency-Key, is sent again once with the very
    // same bytes and key, so the service answers the first outcome instead of doing it twice.
    const bool repeatable = request.method == "GET" || request.method == "HEAD" ||
                            !request.header(kIdempotencyKeyHeader).isEmpty();
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply;
    std::unique_ptr<TransferWatch> watch;
    QVariant statusAttribute;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    for (int attempt = 0;; ++attempt) {
        QElapsedTimer elapsed;
        elapsed.start();
        reply.reset(sendsBody
                        ? m_network->sendCustomRequest(networkRequest, request.method, request.body.data())
                        : m_network->sendCustomRequest(networkRequest, request.method));
        watch = std::make_unique<TransferWatch>(reply.get(), connectTimeout, sendTimeout, receiveTimeout,
                                                sendsBody);

        auto finished = qCoro(reply.get());
        co_await finished.waitForFinished();

        statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        error = reply->error();
        qCDebug(lcHttp).noquote() << request.method << request.path << "->"
                                  << (statusAttribute.isValid() ? statusAttribute.toString()
                                                                : reply->errorString())
                                  << elapsed.elapsed() << "ms";
        const bool closedBeforeAnswer =
            error == QNetworkReply::RemoteHostClosedError && !statusAttribute.isValid() && !watch->expired();
        if (!(closedBeforeAnswer && repeatable && attempt < kRepeatsAfterClosedConnection))
            break;
    }

    if (const auto expired = watch->expired())
        throw HttpFailure(*expired, QStringLiteral("no answer in time"));
    if (isTransportError(error) || !statusAttribute.isValid())
        throw HttpFailure(kindOf(error), reply->errorString());

    HttpResponse response;
    response.status = statusAttribute.toInt();
    response.body = reply->readAll();
    for (const auto& header : reply->rawHeaderPairs())
        response.headers.append(header);
    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();

    if (response.status < 200 || response.status > 299)
        throw HttpFailure(HttpFailureKind::BadResponse, reply->errorString(), response.status,
                          decodeLeniently(response.body));

    if (request.options.responseType == ResponseType::Json) {
        if (!response.body.trimmed().isEmpty()) {
            std::optional<QJsonValue> parsed;
            if (response.body.size() >= kParsedOnPoolFrom) {
                QFuture<std::optional<QJsonValue>> lido = paged_list::onPool<std::optional<QJsonValue>>(
                    [body = response.body] { return parseJson(body); });
                QFuture<void> pronto(lido);
                co_await pronto;
                parsed = lido.takeResult();
            } else {
                parsed = parseJson(response.body);
            }
            // An answer that says it is JSON but does not parse is a failure, not a text to hand on.
            if (!parsed && isJsonContentType(contentType))
                throw HttpFailure(HttpFailureKind::Unknown, QStringLiteral("malformed JSON answer"),
                                  response.status, QString::fromUtf8(response.body));
            response.data = parsed.value_or(QJsonValue(QString::fromUtf8(response.body)));
        } else {
            response.data = QJsonValue::Null;
        }
    }
    co_return response;
}
