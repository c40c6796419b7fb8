/*
 * Tests the HTTP client over real loopback sockets: what it sends, how it reads answers and how it
 * reports failures. Most tests start a ScriptedServer with a handler, build a client on its
 * address and send through outcomeOf(), which waits and turns an HttpFailure into data. They then
 * check that outcome or the requests the server recorded. Handlers run on the server's threads, so
 * they only answer and leave the checking to the test's own thread.
 */
#include "core/http/api_path.h"
#include "core/http/app_exception.h"
#include "core/http/http_client.h"
#include "core/http/http_messages.h"
#include "http_test_support.h"
#include "scripted_server.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>
#include <QUrl>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Echoes what arrived, so a test can check what the client sent.
void echo(const ReceivedRequest& req, httplib::Response& res) {
    // A header that did not arrive is echoed as an empty string. The body passes as UTF-8 text, so
    // this handler suits text bodies only.
    QJsonObject answer{{"method", QString::fromStdString(req.method)},
                       {"path", QString::fromStdString(req.path)},
                       {"target", QString::fromStdString(req.target)},
                       {"body", QString::fromStdString(req.body)},
                       {"content_type", QString::fromStdString(req.header("Content-Type"))},
                       {"x_extra", QString::fromStdString(req.header("X-Extra"))}};
    res.set_content(QJsonDocument(answer).toJson().toStdString(), "application/json");
}

// The options are taken by value and their baseUrl is replaced by the server's, so a caller sets
// only the rest, such as time-outs.
std::shared_ptr<HttpClient> clientFor(const ScriptedServer& server, HttpClientOptions options = {}) {
    options.baseUrl = QUrl(server.baseUrl());
    return HttpClient::create(options);
}

// A loopback port whose accept queue is full: new connections hang in the handshake, as a host that
// drops packets would, so only a connect time-out can end them.
class FullListenQueue {
public:
    FullListenQueue() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 0);
        // The zeroed address asked for port 0, so the system chose one. getsockname() writes it
        // back into the address, which the fillers then connect to.
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // A backlog of 0 still admits a connection on Linux, so several are tried to be sure that
        // the queue is full.
        for (int i = 0; i < 4; ++i) {
            // Made non-blocking so that connect() returns at once; a blocking attempt that gets no
            // answer would hang the constructor.
            const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(filler, F_SETFL, O_NONBLOCK);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            // Kept open until the destructor, so the attempts that fill the queue stay under way
            // for the whole test.
            m_fillers.push_back(filler);
        }
    }
    ~FullListenQueue() {
        for (const int fd : m_fillers)
            ::close(fd);
        ::close(m_listener);
    }
    int port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

} // namespace

class TstHttpClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void methodsSendTheirBody_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("withBody");
        QTest::newRow("GET") << QByteArray("GET") << false;
        QTest::newRow("POST") << QByteArray("POST") << true;
        QTest::newRow("POST without body") << QByteArray("POST") << false;
        QTest::newRow("PUT") << QByteArray("PUT") << true;
        QTest::newRow("PATCH") << QByteArray("PATCH") << true;
        QTest::newRow("DELETE") << QByteArray("DELETE") << false;
    }
    void methodsSendTheirBody() {
        QFETCH(QByteArray, method);
        QFETCH(bool, withBody);
        ScriptedServer server(echo);
        auto client = clientFor(server);
        const QJsonObject payload{{"valor", 12.5}, {"nome", "Tainha"}};
        // HttpBody() means no body at all, not an empty JSON object, so the server must then
        // receive an empty string.
        HttpRequest request{method, "/barcos", withBody ? HttpBody(payload) : HttpBody(), {}};
        request.options.headers = {{"X-Extra", "sim"}};
        // send() refuses a POST without a key, and this request is built by hand, so it has to
        // bring its own.
        if (method == "POST")
            request.setHeader(kIdempotencyKeyHeader, "k-1");
        const Outcome outcome = outcomeOf(client->send(request));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.response->status, 200);
        const QJsonObject echoed = outcome.response->object();
        QCOMPARE(echoed["method"].toString(), QString::fromLatin1(method));
        // The request's path is appended to the base URL's, so "/barcos" arrives below "/v1".
        QCOMPARE(echoed["path"].toString(), QStringLiteral("/v1/barcos"));
        QCOMPARE(echoed["x_extra"].toString(), QStringLiteral("sim"));
        if (withBody) {
            // Compared as parsed objects, so the order of the keys and the spacing do not matter.
            QCOMPARE(QJsonDocument::fromJson(echoed["body"].toString().toUtf8()).object(), payload);
            QCOMPARE(echoed["content_type"].toString(), QStringLiteral("application/json"));
        } else {
            QCOMPARE(echoed["body"].toString(), QString());
        }
    }

    void answersReadAsJsonBytesOrText() {
        ScriptedServer server([](const ReceivedRequest& req, httplib::Response& res) {
            if (req.path == "/v1/vazio")
                res.status = 204;
            else if (req.path == "/v1/lista")
                res.set_content(R"([{"id":1},{"id":2}])", "application/json");
            else if (req.path == "/v1/pdf")
                res.set_content(std::string("%PDF-1.4\0\xff", 10), "application/pdf");
            else
                res.set_content("linha 1\nação", "text/plain; charset=utf-8");
        });
        auto client = clientFor(server);
        const Outcome empty = outcomeOf(client->get("/vazio"));
        QVERIFY(empty.ok());
        QCOMPARE(empty.response->status, 204);
        // An answer without a body is a success with null data, not a JSON error.
        QVERIFY(empty.response->data.isNull());
        const Outcome list = outcomeOf(client->get("/lista"));
        QCOMPARE(list.response->array().size(), 2);
        HttpOptions bytes;
        bytes.responseType = ResponseType::Bytes;
        const Outcome pdf = outcomeOf(client->get("/pdf", bytes));
        // Ten bytes: eight of text, a NUL and 0xff, which is never valid UTF-8. The explicit
        // length keeps the NUL from ending the array, and reading the body as text would spoil the
        // last byte.
        QCOMPARE(pdf.response->body, QByteArray("%PDF-1.4\0\xff", 10));
        HttpOptions asText;
        asText.responseType = ResponseType::Text;
        // The handler names no such path, so its last branch answers with plain text. The accented
        // letters show that the body is read as UTF-8.
        const Outcome text = outcomeOf(client->get("/lgpd/export", asText));
        QCOMPARE(text.response->text(), QStringLiteral("linha 1\nação"));
    }

    void onlyTwoHundredsSucceed_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("bodyJson"); // what the failure's decoded body serialises to
        QTest::newRow("404 json") << 404 << QByteArray(R"({"detail":"Não encontrado"})")
                                  << QByteArray("application/json") << R"({"detail":"Não encontrado"})";
        QTest::newRow("409 json") << 409 << QByteArray(R"({"error":"cpf_em_uso"})")
                                  << QByteArray("application/json") << R"({"error":"cpf_em_uso"})";
        QTest::newRow("500 html") << 500 << QByteArray("<h1>erro</h1>") << QByteArray("text/html")
                                  << R"(["<h1>erro</h1>"])";
        QTest::newRow("400 empty") << 400 << QByteArray() << QByteArray("text/plain") << "[null]";
        // The answer carries no Location header, so there is nowhere to go and the 302 itself
        // comes back as a bad response.
        QTest::newRow("302 not followed anywhere")
            << 302 << QByteArray() << QByteArray("text/plain") << "[null]";
    }
    void onlyTwoHundredsSucceed() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, bodyJson);
        ScriptedServer server([&](const ReceivedRequest&, httplib::Response& res) {
            res.status = status;
            // With an empty body no content is set, so the contentType column has no effect in
            // those rows.
            if (!body.isEmpty())
                res.set_content(body.toStdString(), contentType.toStdString());
        });
        auto client = clientFor(server);
        const Outcome outcome =
            outcomeOf(client->post("/viagens", QJsonObject{{"a", 1}}, IdempotencyKey::generate()));
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.failure->kind(), HttpFailureKind::BadResponse);
        QCOMPARE(outcome.failure->status(), std::optional<int>(status));
        const QJsonValue decoded = outcome.failure->body();
        // QJsonDocument takes only an object or an array at its root, so any other value is
        // wrapped in a one-element array: an HTML page reads ["<h1>erro</h1>"] and an empty body
        // [null].
        const QString serialised =
            decoded.isObject()
                ? QString::fromUtf8(QJsonDocument(decoded.toObject()).toJson(QJsonDocument::Compact))
                : QString::fromUtf8(QJsonDocument(QJsonArray{decoded}).toJson(QJsonDocument::Compact));
        QCOMPARE(serialised, bodyJson);
    }

    void malformedJsonAnswerFails() {
        ScriptedServer server([](const ReceivedRequest&, httplib::Response& res) {
            res.set_content(R"({"id": 1,)", "application/json");
        });
        auto client = clientFor(server);
        const Outcome outcome = outcomeOf(client->get("/barcos"));
        QVERIFY(!outcome.ok());
        // The status was 200, so this is no BadResponse: the failure lies in reading the body.
        // friendlyHttpMessage() then has nothing better to say than the caller's own text.
        QCOMPARE(outcome.failure->kind(), HttpFailureKind::Unknown);
        QCOMPARE(friendlyHttpMessage(*outcome.failure, "Erro ao carregar barcos"),
                 QStringLiteral("Erro ao carregar barcos"));
    }

    // A long answer (a page of a large list) is read off the interface thread: it comes back whole, and a
    // malformed one fails as a short one does.
    void longAnswersReadLikeShortOnes_data() {
        QTest::addColumn<int>("itens");
        QTest::addColumn<bool>("quebrada");
        QTest::newRow("short") << 3 << false;
        // Two thousand indented items make well over 100 kB, against a few hundred bytes for
        // three.
        QTest::newRow("long") << 2000 << false;
        QTest::newRow("short, malformed") << 3 << true;
        QTest::newRow("long, malformed") << 2000 << true;
    }
    void longAnswersReadLikeShortOnes() {
        QFETCH(int, itens);
        QFETCH(bool, quebrada);
        QJsonArray lista;
        for (int i = 0; i < itens; ++i)
            lista.append(QJsonObject{{"id", QStringLiteral("p-%1").arg(i)}, {"descricao", "Óleo diesel"}});
        QByteArray corpo = QJsonDocument(QJsonObject{{"items", lista}, {"total", itens}}).toJson();
        // toJson() ends with a closing brace and a newline. Cutting both breaks the document,
        // while cutting only one byte would leave it valid.
        if (quebrada)
            corpo.chop(2);
        ScriptedServer server([corpo](const ReceivedRequest&, httplib::Response& res) {
            res.set_content(corpo.toStdString(), "application/json");
        });
        auto client = clientFor(server);
        const Outcome outcome = outcomeOf(client->get("/contas-pagar"));
        if (quebrada) {
            QVERIFY(!outcome.ok());
            QCOMPARE(outcome.failure->kind(), HttpFailureKind::Unknown);
            return;
        }
        QVERIFY(outcome.ok());
        const QJsonArray lidos = outcome.response->object()["items"].toArray();
        QCOMPARE(lidos.size(), itens);
        // Checking both ends shows that nothing was cut: with 2000 items the last id is "p-1999".
        QCOMPARE(lidos.last().toObject()["id"].toString(), QStringLiteral("p-%1").arg(itens - 1));
        QCOMPARE(lidos.first().toObject()["descricao"].toString(), QStringLiteral("Óleo diesel"));
    }

    void idsAndQueryArriveWhole() {
        ScriptedServer server(echo);
        auto client = clientFor(server);
        // The id holds a slash, a question mark and a space, which must all stay inside one path
        // segment instead of splitting the path or starting the query.
        const QString path = ApiPath("/perfis").id("a/b?c d").then("/permissoes");
        HttpOptions options;
        options.query = {{"busca", "a+b&c=d"}, {"mes", "2024-05"}};
        const Outcome outcome = outcomeOf(client->get(path, options));
        QVERIFY(outcome.ok());
        // Checked on the target as sent, because the recorded path is already decoded. Left bare,
        // the ampersand would start another parameter and many servers would read the plus as a
        // space.
        QCOMPARE(outcome.response->object()["target"].toString(),
                 QStringLiteral("/v1/perfis/a%2Fb%3Fc%20d/permissoes?busca=a%2Bb%26c%3Dd&mes=2024-05"));
        const auto received = server.requests();
        QCOMPARE(received.size(), size_t(1));
    }

    void postCarriesItsKeyAndNeverLeavesWithoutOne() {
        ScriptedServer server(echo);
        auto client = clientFor(server);
        HttpOptions options;
        // The key passed as an argument must win over a header of the same name in the options.
        options.headers = {{"Idempotency-Key", "stale"}};
        QVERIFY(outcomeOf(client->post("/viagens", QJsonObject{}, IdempotencyKey("k-42"), options)).ok());
        QCOMPARE(server.requests().size(), size_t(1));
        QCOMPARE(server.requests()[0].header("Idempotency-Key"), std::string("k-42"));

        // A POST built by hand without a key is a programming error, refused before it is sent.
        HttpRequest bare{"POST", "/viagens", QJsonObject{}, {}};
        // The refusal is a logic_error and not an HttpFailure, so captureOutcome() keeps it aside
        // and outcomeOf() throws it again here.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, outcomeOf(client->send(bare)));
        QCOMPARE(server.requests().size(), size_t(1));
    }

    void dotSegmentsAreRefusedBeforeSending_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("refused");
        // A ".." segment is removed together with the one before it when a URL is resolved, so
        // this request would reach the parent of /viagens instead of a trip.
        QTest::newRow("id ..") << QString(ApiPath("/viagens").id("..")) << true;
        QTest::newRow("id .") << QString(ApiPath("/viagens").id(".").then("/dre")) << true;
        QTest::newRow("raw ..") << "/viagens/.." << true;
        // %2e is an encoded dot in either letter case, so the check has to see through the
        // encoding.
        QTest::newRow("encoded lower case") << "/viagens/%2e%2E" << true;
        QTest::newRow("before a query") << "/viagens/..?page=1" << true;
        QTest::newRow("three dots") << QString(ApiPath("/viagens").id("...")) << false;
        QTest::newRow("dots inside an id") << QString(ApiPath("/viagens").id("..a")) << false;
        // The id's slash is encoded, which makes "..%2Fbarcos" one ordinary segment and no step
        // upwards.
        QTest::newRow("slash inside an id") << QString(ApiPath("/viagens").id("../barcos")) << false;
    }
    void dotSegmentsAreRefusedBeforeSending() {
        QFETCH(QString, path);
        QFETCH(bool, refused);
        ScriptedServer server(echo);
        const Outcome outcome = outcomeOf(clientFor(server)->get(path));
        if (refused) {
            QVERIFY(!outcome.ok());
            QCOMPARE(outcome.failure->kind(), HttpFailureKind::Unknown);
            QVERIFY(server.requests().empty());
        } else {
            QVERIFY(outcome.ok());
            QCOMPARE(server.requests().size(), size_t(1));
            // This path is decoded, so the id "../barcos" shows its slash again here, still below
            // /v1/viagens/.
            QVERIFY(QString::fromStdString(server.requests()[0].path).startsWith("/v1/viagens/"));
        }
    }

    void tokenFollowsOnlySameOriginRedirects() {
        ScriptedServer other(echo);
        // The same host on another port is already another origin, so two loopback servers are
        // enough for this test.
        const std::string elsewhere = "http://127.0.0.1:" + std::to_string(other.port()) + "/v1/roubo";
        ScriptedServer server([elsewhere](const ReceivedRequest& req, httplib::Response& res) {
            if (req.path == "/v1/fora")
                res.set_redirect(elsewhere, 302);
            else if (req.path == "/v1/dentro")
                res.set_redirect("/v1/destino", 302);
            else
                echo(req, res);
        });
        auto client = clientFor(server);
        HttpOptions withToken;
        withToken.headers = {{"Authorization", "Bearer segredo"}};

        const Outcome inside = outcomeOf(client->get("/dentro", withToken));
        QVERIFY(inside.ok());
        // The last request recorded is the one made after the redirect; the one for /dentro came
        // before it.
        QCOMPARE(server.requests().back().path, std::string("/v1/destino"));
        QCOMPARE(server.requests().back().header("Authorization"), std::string("Bearer segredo"));

        const Outcome outside = outcomeOf(client->get("/fora", withToken));
        QVERIFY(!outside.ok());
        // The redirect is not followed at all, rather than followed without the token: the other
        // server saw no request.
        QVERIFY(other.requests().empty());
    }

    void transportFailuresHaveTheirTexts_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<HttpFailureKind>("kind");
        QTest::addColumn<QString>("text");
        const QString timeout = QStringLiteral("Tempo de conexao esgotado. Tente novamente.");
        QTest::newRow("connect timeout") << "connect" << HttpFailureKind::ConnectionTimeout << timeout;
        QTest::newRow("receive timeout") << "receive" << HttpFailureKind::ReceiveTimeout << timeout;
        QTest::newRow("per-request receive timeout")
            << "receive-override" << HttpFailureKind::ReceiveTimeout << timeout;
        QTest::newRow("refused") << "refused" << HttpFailureKind::ConnectionError
                                 << "Sem conexao com a internet. Verifique sua conexao e tente novamente.";
    }
    void transportFailuresHaveTheirTexts() {
        QFETCH(QString, scenario);
        QFETCH(HttpFailureKind, kind);
        QFETCH(QString, text);
        HttpClientOptions options;
        options.connectTimeout = 300ms;
        options.receiveTimeout = 300ms;
        HttpOptions perRequest;
        std::unique_ptr<ScriptedServer> server;
        std::unique_ptr<FullListenQueue> full;
        if (scenario == "connect") {
            full = std::make_unique<FullListenQueue>();
            options.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(full->port()));
        } else if (scenario.startsWith("receive")) {
            // The handler holds the pointer by reference because the server it calls does not
            // exist until this assignment ends. No request comes before that, as the client is
            // created further down.
            server = std::make_unique<ScriptedServer>(
                [&server](const ReceivedRequest&, httplib::Response&) { server->hang(); });
            options.baseUrl = QUrl(server->baseUrl());
            if (scenario == "receive-override") {
                // The client's own limit is raised to a minute, so only the request's 300 ms can
                // end it within the five seconds allowed below.
                options.receiveTimeout = 60s;
                perRequest.receiveTimeout = 300ms;
            }
        } else {
            int port = 0;
            {
                // The server ends with this block and leaves a port on which nothing listens, so a
                // connection there is refused at once.
                ScriptedServer gone(echo);
                port = gone.port();
            }
            options.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(port));
        }
        auto client = HttpClient::create(options);
        QElapsedTimer elapsed;
        elapsed.start();
        const Outcome outcome = outcomeOf(client->get("/barcos", perRequest));
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.failure->kind(), kind);
        // No answer arrived in any of these scenarios, so the failure must not claim to carry one.
        QVERIFY(!outcome.failure->hasResponse());
        QCOMPARE(friendlyHttpMessage(*outcome.failure, "Erro ao carregar"), text);
        QVERIFY2(elapsed.elapsed() < 5000, "the time-out did not end the request in time");
        // Frees the handler still blocked in hang(), so that the server's threads can finish.
        if (server)
            server->release();
    }

    void slowAnswerWithinTheReceiveTimeoutArrives() {
        ScriptedServer server([](const ReceivedRequest&, httplib::Response& res) {
            std::this_thread::sleep_for(100ms);
            res.set_content("{}", "application/json");
        });
        // The answer takes a tenth of the limit, which leaves a busy machine plenty of room before
        // the time-out.
        auto client = clientFor(server, {.connectTimeout = 1000ms, .receiveTimeout = 1000ms});
        QVERIFY(outcomeOf(client->get("/barcos")).ok());
    }

    // The rule these rows describe: https to a remote host, http to a loopback address only, and a
    // path that ends in v1, with or without a trailing slash.
    void baseUrlMustBeSafe_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://api.quillmar.com.br/v1" << true;
        QTest::newRow("https trailing slash") << "https://api.quillmar.com.br/api/v1/" << true;
        QTest::newRow("http loopback v4") << "http://127.0.0.1:8080/v1" << true;
        QTest::newRow("http localhost") << "http://localhost:8080/v1" << true;
        QTest::newRow("http loopback v6") << "http://[::1]:8080/v1" << true;
        QTest::newRow("http remote") << "http://api.quillmar.com.br/v1" << false;
        QTest::newRow("http lan") << "http://192.168.0.10/v1" << false;
        // The host has to match as a whole; one that merely begins with "localhost" is a remote
        // host.
        QTest::newRow("http lookalike") << "http://localhost.evil.com/v1" << false;
        QTest::newRow("no v1") << "https://api.quillmar.com.br/" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/v1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void baseUrlMustBeSafe() {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        // checkApiBaseUrl() answers with the text of the problem, so an empty string means
        // accepted. create() must agree with it, throwing an AppException with a text for each
        // address refused here.
        QCOMPARE(checkApiBaseUrl(QUrl(url)).isEmpty(), accepted);
        bool threw = false;
        try {
            HttpClient::create({.baseUrl = QUrl(url)});
        } catch (const AppException& error) {
            threw = true;
            QVERIFY(!error.message().isEmpty());
        }
        QCOMPARE(threw, !accepted);
    }

    void droppedClientFinishesItsRequest() {
        ScriptedServer server([](const ReceivedRequest&, httplib::Response& res) {
            // The delay keeps the answer outstanding while the test drops its client.
            std::this_thread::sleep_for(100ms);
            res.set_content(R"({"ok":true})", "application/json");
        });
        auto client = clientFor(server);
        // A QCoro task starts running when it is called, not when it is awaited, so the request is
        // already under way at the reset below.
        QCoro::Task<HttpResponse> task = client->get("/barcos");
        client.reset(); // the holder drops it; the request keeps it alive until it ends
        const Outcome outcome = outcomeOf(std::move(task));
        QVERIFY(outcome.ok());
        QVERIFY(outcome.response->object()["ok"].toBool());
    }
};

QTEST_GUILESS_MAIN(TstHttpClient)
#include "tst_http_client.moc"
