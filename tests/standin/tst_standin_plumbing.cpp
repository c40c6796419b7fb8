#include "server/router.h"
#include "server/server.h"
#include "standin_client.h"
#include "store/store.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>

namespace {

// Counts runs across the counter, gate and unstable probes together. init() sets it back to 0
// before each test function and each data row, so the exact counts compared in a test cover that
// row alone.
std::atomic<int> g_runs{0};
// While true, the next call to the unstable probe fails and clears it. init() leaves it alone, so
// a test that uses that probe has to set it first.
std::atomic<bool> g_failNext{true};

// A write that holds its answer until the test opens the gate.
std::mutex g_gateMutex;
// Signals changes of g_gateOpen, which is read and written under g_gateMutex.
std::condition_variable g_gateCv;
// Starts open, so the gate probe blocks only after a test has closed it.
bool g_gateOpen = true;
// Raised once a handler is inside the gate probe, which tells the test that the first request is
// really in progress and not merely sent.
std::atomic<int> g_entered{0};

// Closes or opens the gate for handlers waiting in the gate probe. A test that closes it must open
// it again, or the held request never gets its answer.
void setGate(bool open) {
    {
        // Changing the flag under the mutex keeps a handler from missing the change between
        // testing the flag and going to sleep.
        std::lock_guard lock(g_gateMutex);
        g_gateOpen = open;
    }
    // Notified after the lock is released, so a woken handler does not run straight into a mutex
    // still held here.
    g_gateCv.notify_all();
}

// Writes that count how often their handler really ran.
void addProbes(standin::Router& router) {
    // Probe paths are registered without the /v1 that the tests put in front when they call them.
    router.post("/teste/contador", [](standin::Request&) {
        // The run number goes into the body, so two real runs differ ({"n":1}, then {"n":2}) and
        // equal bodies mean the second one was replayed.
        return standin::jsonReply(QJsonObject{{"n", ++g_runs}}, 201);
    });
    router.get("/teste/eco/:id/fim", [](standin::Request& req) {
        // A missing q shows up as "-", so the answer has the same two fields with or without a
        // query.
        return standin::jsonReply(QJsonObject{{"id", req.param("id")}, {"q", req.query("q").value_or("-")}});
    });
    // Registered after the parameter route on purpose: the literal one must still win.
    router.get("/teste/eco/literal/fim", [](standin::Request&) {
        return standin::jsonReply(QJsonObject{{"literal", true}});
    });
    router.post("/teste/portao", [](standin::Request& req) {
        // The number is taken before the wait, so it reflects the order of arrival and not the
        // order in which the gate lets handlers go.
        const int n = ++g_runs;
        // Must come before the wait: the test closes the gate and then polls this count, which
        // would stay at 0 if it were raised afterwards.
        ++g_entered;
        std::unique_lock lock(g_gateMutex);
        // The wait gives up the mutex while asleep, which lets setGate() take it. The predicate
        // covers a gate that is already open as well as spurious wake-ups.
        g_gateCv.wait(lock, [] { return g_gateOpen; });
        return standin::jsonReply(QJsonObject{{"n", n}, {"corpo", req.jsonObject()}}, 201);
    });
    router.post("/teste/instavel", [](standin::Request&) {
        ++g_runs;
        // Reading and clearing in one atomic step means one setting of the flag fails exactly one
        // call, even if two arrive together.
        if (g_failNext.exchange(false))
            throw standin::httpError(422, "ainda não");
        return standin::jsonReply(QJsonObject{{"ok", true}}, 201);
    });
}

// Posts with an Idempotency-Key header. An empty key sends no header at all, which is how a test
// makes an unkeyed call.
Answer postWithKey(int port, const std::string& path, const QString& token, const std::string& key,
                   const QByteArray& body = "{}") {
    httplib::Headers h;
    if (!key.empty())
        h.emplace("Idempotency-Key", key);
    return call(port, "POST", path, body, token, 5000, h);
}

// Turns a raw httplib result into the Answer the other helpers return. Without a response, the
// Answer stays as default-constructed, so a status comparison in the test is what reports the
// failure.
Answer fromResult(const httplib::Result& res) {
    Answer a;
    if (!res)
        return a;
    a.status = res->status;
    a.body = QByteArray::fromStdString(res->body);
    a.headers = res->headers;
    // A body that is not a JSON object, an array included, becomes an empty object here; a.body
    // still holds the raw bytes.
    a.json = QJsonDocument::fromJson(a.body).object();
    return a;
}

// A boat photo as the client sends it: one multipart part "foto". httplib draws a new boundary per call.
Answer postFoto(int port, const std::string& path, const QString& token, const std::string& key,
                const std::string& bytes) {
    httplib::Client cli("127.0.0.1", port);
    setScaledTimeouts(cli, 10000);
    httplib::Headers h{{"Authorization", "Bearer " + token.toStdString()}, {"Idempotency-Key", key}};
    return fromResult(cli.Post(path.c_str(), h, {{"foto", bytes, "foto.jpg", "image/jpeg"}}));
}

// A body sent in chunks, without a length up front.
Answer postChunked(int port, const std::string& path, const QString& token, size_t size) {
    // Uses httplib directly because the content provider overload without a length is what makes
    // the request chunked.
    httplib::Client cli("127.0.0.1", port);
    setScaledTimeouts(cli, 10000);
    httplib::Headers h{{"Authorization", "Bearer " + token.toStdString()}};
    return fromResult(cli.Post(
        path.c_str(), h,
        [size, sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
            if (sent >= size) {
                sink.done();
                return true;
            }
            // The last chunk is cut to what remains, so the total is exactly size. That matters
            // for rows one byte apart. Spaces alone are not a JSON document, so a body that gets
            // read is still refused.
            const std::string chunk(std::min<size_t>(64 * 1024, size - sent), ' ');
            sent += chunk.size();
            // Passing on the result of the write lets a failed write stop the upload.
            return sink.write(chunk.data(), chunk.size());
        },
        "application/json"));
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Tests on m_fixture share its stored answers for the whole run, so a new test needs its
// own idempotency key for a given user and path; a reused one would be replayed or refused.
class TstStandinPlumbing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests. The probes must be in the config before the fixture is built,
    // and the logins need the running server. If the check on the tokens fails, QtTest runs none
    // of the tests.
    void initTestCase() {
        StandinFixture::Config config;
        config.extraRoutes = &addProbes;
        m_fixture = std::make_unique<StandinFixture>(config);
        m_dono = tokenOf(m_fixture->port(), "dono");
        m_admin = tokenOf(m_fixture->port(), "admin");
        QVERIFY(!m_dono.isEmpty() && !m_admin.isEmpty());
    }
    void init() { g_runs = 0; }
    void cleanupTestCase() { m_fixture.reset(); }

    // Equal bodies alone could come from a handler that always says the same, so the run count is
    // checked as well.
    void repeatedIdempotencyKeyReplaysTheFirstAnswer() {
        const int port = m_fixture->port();
        const Answer first = postWithKey(port, "/v1/teste/contador", m_dono, "k-1");
        const Answer again = postWithKey(port, "/v1/teste/contador", m_dono, "k-1");
        QCOMPARE(first.status, 201);
        QCOMPARE(again.status, 201);
        QCOMPARE(again.body, first.body);
        QCOMPARE(g_runs.load(), 1);
        // Another key, another user, or no key at all runs the handler again.
        QVERIFY(postWithKey(port, "/v1/teste/contador", m_dono, "k-2").body != first.body);
        QVERIFY(postWithKey(port, "/v1/teste/contador", m_admin, "k-1").body != first.body);
        postWithKey(port, "/v1/teste/contador", m_dono, "");
        postWithKey(port, "/v1/teste/contador", m_dono, "");
        // The first k-1 call, k-2, the admin's k-1 and the two unkeyed calls ran: 1 + 1 + 1 + 2 =
        // 5. The repeated k-1 added nothing.
        QCOMPARE(g_runs.load(), 5);
    }

    // A resend that arrives while the first call still runs neither waits nor runs again.
    void repeatWhileTheFirstRunsIsRefused() {
        const int port = m_fixture->port();
        const QString token = m_dono;
        // init() resets only g_runs, so this counter is cleared here. The gate has to be closed
        // before the first call starts, or that call could finish before the others are sent.
        g_entered = 0;
        setGate(false);
        // The call blocks until the gate opens, so it needs its own thread. Port and token are
        // captured by value.
        auto first = std::async(std::launch::async, [=] {
            return postWithKey(port, "/v1/teste/portao", token, "em-curso", R"({"a": 1})");
        });
        // Waits until the first call is inside its handler. Without this, one of the later calls
        // could arrive first, take the key and hang at the gate itself.
        QTRY_COMPARE(g_entered.load(), 1);
        const Answer same = postWithKey(port, "/v1/teste/portao", token, "em-curso", R"({"a": 1})");
        // A different body under the same key is refused as a mismatch (422) even while the first
        // call runs; only the identical request gets the "in progress" answer (409).
        const Answer other = postWithKey(port, "/v1/teste/portao", token, "em-curso", R"({"a": 2})");
        // Opened before any comparison: a failing check returns from the test, and the future's
        // destructor then waits for the first call, which could not finish behind a closed gate.
        setGate(true);
        QCOMPARE(same.status, 409);
        QVERIFY(same.object().value("message").toString().contains(QStringLiteral("andamento")));
        QCOMPARE(other.status, 422);
        QVERIFY(!other.object().value("message").toString().isEmpty());
        const Answer done = first.get();
        QCOMPARE(done.status, 201);
        // Once finished, the same call replays the stored answer.
        const Answer replay = postWithKey(port, "/v1/teste/portao", token, "em-curso", R"({"a": 1})");
        QCOMPARE(replay.status, 201);
        QCOMPARE(replay.body, done.body);
        QCOMPARE(replay.header("Idempotent-Replayed"), QStringLiteral("true"));
        // Four calls were sent with this key, and the handler ran for the first one only.
        QCOMPARE(g_runs.load(), 1);
    }

    // Each row sends a second call with the first call's key and changes at most one part of the
    // request. The runs column is the total after both calls: 1 means the second never reached a
    // handler, 2 means it did.
    void keyNamesOneRequest_data() {
        QTest::addColumn<std::string>("secondPath"); // the first call is POST /v1/teste/contador?x=1 {"a": 1}
        QTest::addColumn<QByteArray>("secondBody");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("runs");
        QTest::newRow("same call replays")
            << std::string("/v1/teste/contador?x=1") << QByteArray(R"({"a": 1})") << 201 << 1;
        QTest::newRow("other body") << std::string("/v1/teste/contador?x=1") << QByteArray(R"({"a": 2})")
                                    << 422 << 1;
        QTest::newRow("other query") << std::string("/v1/teste/contador?x=2") << QByteArray(R"({"a": 1})")
                                     << 422 << 1;
        // Leaving the body out counts as a change too, not as "nothing to compare".
        QTest::newRow("no body") << std::string("/v1/teste/contador?x=1") << QByteArray() << 422 << 1;
        // The key is scoped by path as well: one intent may send it to several calls.
        QTest::newRow("other path runs")
            << std::string("/v1/teste/instavel") << QByteArray(R"({"a": 1})") << 201 << 2;
    }
    void keyNamesOneRequest() {
        QFETCH(std::string, secondPath);
        QFETCH(QByteArray, secondBody);
        QFETCH(int, status);
        QFETCH(int, runs);
        // The last row calls the unstable probe and expects 201. With the flag still set, that
        // probe would answer 422 for its own reasons.
        g_failNext = false;
        const int port = m_fixture->port();
        // The row's name makes the key unique, because the shared server remembers earlier rows.
        // With one key for all, the second row's first call would itself be replayed and its run
        // would be missing from g_runs.
        const std::string key = "uma-chave-" + std::string(QTest::currentDataTag());
        const Answer first = postWithKey(port, "/v1/teste/contador?x=1", m_dono, key, R"({"a": 1})");
        QCOMPARE(first.status, 201);
        const Answer second = postWithKey(port, secondPath, m_dono, key, secondBody);
        QCOMPARE(second.status, status);
        if (status == 422) {
            QVERIFY(second.object().value("message").toString().contains(QStringLiteral("chave")));
            QVERIFY(!second.object().contains("detail")); // not mistaken for a field error
        }
        QCOMPARE(g_runs.load(), runs);
    }

    // The service's own writes, not only the probes, answer a resend with the first answer.
    void serviceWritesReplayTheirFirstAnswer_data() {
        QTest::addColumn<std::string>("method");
        QTest::addColumn<std::string>("path");
        QTest::addColumn<QByteArray>("body"); // "$barco" stands for a demo boat's id
        QTest::newRow("trip") << std::string("POST") << std::string("/v1/viagens")
                              << QByteArray(R"({"barco_id": "$barco"})");
        QTest::newRow("buyer") << std::string("POST") << std::string("/v1/compradores")
                               << QByteArray(R"({"nome": "Peixaria Nova"})");
        QTest::newRow("boat") << std::string("POST") << std::string("/v1/barcos")
                              << QByteArray(R"({"nome": "Maré Cheia"})");
        QTest::newRow("overdue payables")
            << std::string("POST") << std::string("/v1/contas-pagar/atualizar-vencidas") << QByteArray();
        QTest::newRow("trip edit") << std::string("PATCH") << std::string("/v1/viagens/$viagem")
                                   << QByteArray(R"({"observacoes": "Rede nova"})");
    }
    void serviceWritesReplayTheirFirstAnswer() {
        QFETCH(std::string, method);
        QFETCH(std::string, path);
        QFETCH(QByteArray, body);
        // A fresh fixture for each row: the key is unused there, and the records written do not
        // change the demo data that other tests read.
        StandinFixture f;
        const QString token = tokenOf(f.port(), "dono");
        // Real ids are looked up because the request bodies and paths can't name them in advance.
        // The boats come as a bare array, the trips under "items".
        const QString barco = call(f.port(), "GET", "/v1/barcos", {}, token).json[0]["id"].toString();
        const QString viagem =
            call(f.port(), "GET", "/v1/viagens", {}, token).object().value("items")[0]["id"].toString();
        QVERIFY(!barco.isEmpty() && !viagem.isEmpty());
        // Rows without a placeholder pass through both replacements unchanged.
        body.replace("$barco", barco.toUtf8());
        path = QString::fromStdString(path).replace("$viagem", viagem).toStdString();
        const httplib::Headers key{{"Idempotency-Key", "reenvio-1"}};
        const Answer first = call(f.port(), method, path, body, token, 5000, key);
        // Any 2xx will do, since the rows mix creating and editing calls; the resend must then
        // repeat the exact status.
        QVERIFY2(first.status >= 200 && first.status < 300, first.body.constData());
        // The first answer must lack the marker, or finding it on the second would prove nothing.
        QVERIFY(first.header("Idempotent-Replayed").isEmpty());
        const Answer again = call(f.port(), method, path, body, token, 5000, key);
        QCOMPARE(again.status, first.status);
        QCOMPARE(again.body, first.body); // a new record would carry a new id
        QCOMPARE(again.header("Idempotent-Replayed"), QStringLiteral("true"));
    }

    // The largest photo the boats take fits under the body limit, and a resend of it (another multipart
    // boundary, the same parts) is the same request.
    void largestBoatPhotoFitsAndReplays() {
        StandinFixture f;
        const QString token = tokenOf(f.port(), "dono");
        const QString barco = call(f.port(), "GET", "/v1/barcos", {}, token).json[0]["id"].toString();
        const std::string path = "/v1/barcos/" + barco.toStdString() + "/foto";
        // 5 MiB is 5,242,880 bytes. The next line overwrites the first three with the JPEG
        // signature, which keeps the length.
        std::string jpeg(5 * 1024 * 1024, 'x');
        jpeg.replace(0, 3, "\xFF\xD8\xFF");
        const Answer first = postFoto(f.port(), path, token, "foto-1", jpeg);
        QCOMPARE(first.status, 200);
        const Answer again = postFoto(f.port(), path, token, "foto-1", jpeg);
        QCOMPARE(again.status, 200);
        QCOMPARE(again.header("Idempotent-Replayed"), QStringLiteral("true"));
        // Changes only the last byte and keeps the size, so the refusal shows that the comparison
        // covers the content to its end, not just the length or the opening bytes.
        jpeg.back() = 'y';
        QCOMPARE(postFoto(f.port(), path, token, "foto-1", jpeg).status, 422);
    }

    // The status tells how far a request got: 413 means it was stopped for its size, 422 that it
    // was read and then failed as JSON. The chunked rows repeat the sizes without a declared
    // length, so the excess can only show up while the body arrives.
    void oversizedBodyIsRefusedBeforeItIsRead_data() {
        QTest::addColumn<size_t>("size");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<int>("status");
        // Under the limit the body is read, and is not JSON.
        QTest::newRow("at the limit") << standin::kMaxBodyBytes << false << 422;
        QTest::newRow("one byte over") << standin::kMaxBodyBytes + 1 << false << 413;
        QTest::newRow("far over") << size_t(64) * 1024 * 1024 << false << 413;
        QTest::newRow("chunked, at the limit") << standin::kMaxBodyBytes << true << 422;
        QTest::newRow("chunked, over") << standin::kMaxBodyBytes + 1 << true << 413;
        QTest::newRow("chunked, far over") << size_t(64) * 1024 * 1024 << true << 413;
    }
    void oversizedBodyIsRefusedBeforeItIsRead() {
        QFETCH(size_t, size);
        QFETCH(bool, chunked);
        QFETCH(int, status);
        const int port = m_fixture->port();
        const Answer a =
            chunked ? postChunked(port, "/v1/compradores", m_dono, size)
                    : call(port, "POST", "/v1/compradores", QByteArray(qsizetype(size), ' '), m_dono, 10000);
        QCOMPARE(a.status, status);
        if (status == 413)
            QVERIFY(a.object().value("message").toString().contains(QStringLiteral("grande demais")));
        else
            QVERIFY(a.object().contains("detail")); // read, and found not to be JSON
        QCOMPARE(g_runs.load(), 0);
        // The service still answers afterwards.
        QCOMPARE(call(port, "GET", "/v1/me/context", {}, m_dono).status, 200);
    }

    // Only a successful answer is kept for its key. The first call throws 422, the second runs
    // again and gets 201, and the third is served from that stored 201, which leaves two runs for
    // three calls.
    void failedAnswerIsNotReplayed() {
        g_failNext = true;
        const int port = m_fixture->port();
        QCOMPARE(postWithKey(port, "/v1/teste/instavel", m_dono, "f").status, 422);
        QCOMPARE(postWithKey(port, "/v1/teste/instavel", m_dono, "f").status, 201);
        QCOMPARE(postWithKey(port, "/v1/teste/instavel", m_dono, "f").status, 201);
        QCOMPARE(g_runs.load(), 2);
    }

    // The rows pin down when and how often decoding happens; the probe sends back what its handler
    // saw.
    void pathParamsAndQueryAreDecoded_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("q");
        QTest::newRow("plain") << "/v1/teste/eco/abc-1/fim"
                               << "abc-1"
                               << "-";
        QTest::newRow("utf-8") << "/v1/teste/eco/Jo%C3%A3o/fim?q=S%C3%A3o%20Jo%C3%A3o"
                               << "João"
                               << "São João";
        // The path is split into segments before it is decoded. Decoded first, a%2Fb would become
        // two segments and no longer match the route.
        QTest::newRow("encoded slash") << "/v1/teste/eco/a%2Fb/fim"
                                       << "a/b"
                                       << "-";
        // Decoded exactly once: 50%2525 becomes 50%25. A second pass would turn it into 50%.
        QTest::newRow("encoded percent") << "/v1/teste/eco/50%2525/fim"
                                         << "50%25"
                                         << "-";
    }
    void pathParamsAndQueryAreDecoded() {
        QFETCH(QString, path);
        QFETCH(QString, id);
        QFETCH(QString, q);
        const Answer a = call(m_fixture->port(), "GET", path.toStdString(), {}, m_dono);
        QCOMPARE(a.status, 200);
        QCOMPARE(a.object().value("id").toString(), id);
        QCOMPARE(a.object().value("q").toString(), q);
    }

    // A page is found by its first row, counted in 64 bits: a page whose first row lies beyond what a list
    // can hold is refused, never wrapped round to another page's rows.
    void pagesBeyondTheRangeAreRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // 67108865 × 64 − 64 is 2^32: wrapped in 32 bits, page 1 again.
        QTest::newRow("payables, wraps to page 1") << "/contas-pagar?page=67108865&size=64" << 422;
        QTest::newRow("receivables, wraps to page 1") << "/contas-receber?page=67108865&size=64" << 422;
        // 16777216 × 256 is 2^32 as well, so each page size here has its own page number that
        // would wrap to the first row.
        QTest::newRow("cash, wraps to page 1") << "/caixa?page=16777217&size=256" << 422;
        QTest::newRow("expenses, wraps to page 1") << "/despesas?page=8388609&size=512" << 422;
        QTest::newRow("trips, wraps to page 1") << "/viagens?page=67108865&size=64" << 422;
        // 2^31 as the first row: wrapped, a negative offset.
        QTest::newRow("first row just beyond") << "/contas-pagar?page=1073741825&size=2" << 422;
        // The first row is 1073741823 × 2 = 2147483646, which still fits in a signed 32-bit int
        // (at most 2147483647).
        QTest::newRow("last addressable first row") << "/contas-pagar?page=1073741824&size=2" << 200;
        // With size 1 the first row would be 2147483647 and fit, so this row is refused for the
        // page number itself, which is one more than an int can hold.
        QTest::newRow("page not an int") << "/contas-pagar?page=2147483648&size=1" << 422;
    }
    void pagesBeyondTheRangeAreRefused() {
        QFETCH(QString, path);
        QFETCH(int, status);
        const Answer a = call(m_fixture->port(), "GET", ("/v1" + path).toStdString(), {}, m_dono);
        QCOMPARE(a.status, status);
        if (status == 422) {
            const QJsonObject d = a.object().value("detail").toArray().at(0).toObject();
            QCOMPARE(d.value("loc").toArray(), (QJsonArray{"query", "page"}));
            QVERIFY(!d.value("msg").toString().isEmpty());
            return;
        }
        // A page past the end but within range is no error: it has no items, while total still
        // counts the existing rows.
        QVERIFY(a.object().value("items").toArray().isEmpty());
        QVERIFY(a.object().value("total").toInt() > 0);
    }

    // Had the parameter route won, the answer would carry "id" and no "literal". The other two
    // calls separate a known path with an unsupported method (405) from a path one segment short
    // that fits no route (404).
    void literalRouteBeatsParameterAndWrongMethodIs405() {
        const int port = m_fixture->port();
        QCOMPARE(call(port, "GET", "/v1/teste/eco/literal/fim", {}, m_dono).object().value("literal"),
                 QJsonValue(true));
        const Answer wrongMethod = call(port, "DELETE", "/v1/teste/eco/x/fim", {}, m_dono);
        QCOMPARE(wrongMethod.status, 405);
        QVERIFY(!wrongMethod.object().value("message").toString().isEmpty());
        QCOMPARE(call(port, "GET", "/v1/teste/eco/x", {}, m_dono).status, 404);
    }

    void requestLogHasMethodPathStatusAndNoSecrets() {
        // The log callback captures these by reference and may run on a server thread, so both are
        // declared before the server and outlive it.
        std::mutex m;
        std::vector<std::string> lines;
        standin::Options options;
        options.fastHashing = true;
        options.log = [&](const std::string& line) {
            std::lock_guard lock(m);
            lines.push_back(line);
        };
        standin::Server server(options);
        server.start();
        const QJsonObject s = loginAs(server.port(), "financeiro");
        const QString token = s.value("access_token").toString();
        QVERIFY(!token.isEmpty());
        // Puts the token in the query as well as the header. The expected line ends the path at
        // "context", so the log has to drop the query.
        call(server.port(), "GET", "/v1/me/context?x=" + token.toStdString(), {}, token);
        // Stopping first lets the log settle before its lines are read.
        server.stop();
        std::lock_guard lock(m);
        QVERIFY(std::find(lines.begin(), lines.end(), "POST /v1/auth/login 200") != lines.end());
        QVERIFY(std::find(lines.begin(), lines.end(), "GET /v1/me/context 200") != lines.end());
        for (const std::string& line : lines) {
            QVERIFY(line.find(token.toStdString()) == std::string::npos);
            QVERIFY(line.find(s.value("refresh_token").toString().toStdString()) == std::string::npos);
            QVERIFY(line.find("quillmar") == std::string::npos);
        }
    }

    // A path decodes to any byte; the log writes each call on one line whatever the path holds.
    void requestLogCannotBeForgedByThePath_data() {
        QTest::addColumn<std::string>("path");
        QTest::addColumn<std::string>("line");
        QTest::newRow("new line") << std::string("/v1/x%0AGET%20/v1/me/context%20200")
                                  << std::string("GET /v1/x\\x0aGET /v1/me/context 200 404");
        QTest::newRow("carriage return") << std::string("/v1/x%0D") << std::string("GET /v1/x\\x0d 404");
        QTest::newRow("terminal escape")
            << std::string("/v1/%1B[2Jx") << std::string("GET /v1/\\x1b[2Jx 404");
        // C2 85 is the UTF-8 form of U+0085, a control character outside ASCII. It is escaped as
        // one character, while the letters of João below stay readable.
        QTest::newRow("next line (C1)")
            << std::string("/v1/a%C2%85b") << std::string("GET /v1/a\\u0085b 404");
        // A backslash in the path is doubled. Otherwise the harmless text \x0a in a path would
        // look the same in the log as an escaped line break.
        QTest::newRow("backslash") << std::string("/v1/a%5Cx0ab") << std::string("GET /v1/a\\\\x0ab 404");
        QTest::newRow("plain text stays") << std::string("/v1/Jo%C3%A3o") << std::string("GET /v1/João 404");
    }
    void requestLogCannotBeForgedByThePath() {
        QFETCH(std::string, path);
        QFETCH(std::string, line);
        std::mutex m;
        std::vector<std::string> lines;
        standin::Options options;
        options.fastHashing = true;
        // The call needs no account: it carries no token and expects 404, so the demo data can be
        // left out.
        options.seedDemo = false;
        options.log = [&](const std::string& l) {
            std::lock_guard lock(m);
            lines.push_back(l);
        };
        standin::Server server(options);
        server.start();
        call(server.port(), "GET", path);
        server.stop();
        std::lock_guard lock(m);
        // One call gives one entry, and comparing its full text catches any control character that
        // got through raw.
        QCOMPARE(lines.size(), size_t(1));
        QCOMPARE(QString::fromStdString(lines.front()), QString::fromStdString(line));
    }

    void fileDatabaseIsSeededOnce() {
        // Declared before the servers, so it is destroyed after them and the directory goes away
        // once the database is closed.
        QTemporaryDir dir;
        standin::Options options;
        options.fastHashing = true;
        options.dbPath = dir.filePath("demo.sqlite");
        qlonglong users = 0;
        {
            // The inner scope closes the first server before the second opens the same file. The
            // store can be queried without start().
            standin::Server server(options);
            users = server.store().scalar("SELECT COUNT(*) FROM usuarios").toLongLong();
            QVERIFY(users > 0);
        }
        standin::Server again(options);
        // An equal count means the second opening found the demo data and did not add it again.
        QCOMPARE(again.store().scalar("SELECT COUNT(*) FROM usuarios").toLongLong(), users);
        again.start();
        QVERIFY(!tokenOf(again.port(), "dono").isEmpty());
    }

    // A demo database kept from before requests were fingerprinted still opens, and keyed writes work on it.
    void fileDatabaseFromBeforeFingerprintsOpens() {
        QTemporaryDir dir;
        const QString path = dir.filePath("antigo.sqlite");
        {
            // Builds a file holding just the old table, which has no column for a fingerprint, and
            // closes it before the server opens it.
            standin::Store old(path);
            old.execScript(
                "CREATE TABLE idempotencia (usuario_id TEXT NOT NULL, chave TEXT NOT NULL, metodo TEXT "
                "NOT NULL, caminho TEXT NOT NULL, status INTEGER NOT NULL, corpo BLOB NOT NULL, tipo "
                "TEXT NOT NULL, PRIMARY KEY (usuario_id, chave, metodo, caminho));");
        }
        standin::Options options;
        options.fastHashing = true;
        options.dbPath = path;
        options.extraRoutes = &addProbes;
        standin::Server server(options);
        server.start();
        const QString token = tokenOf(server.port(), "dono");
        const Answer first = postWithKey(server.port(), "/v1/teste/contador", token, "antigo");
        QCOMPARE(first.status, 201);
        QCOMPARE(postWithKey(server.port(), "/v1/teste/contador", token, "antigo").body, first.body);
        // The changed body is refused, which takes more than a stored answer: the fingerprint of
        // the first call must have been saved in the upgraded table too.
        QCOMPARE(postWithKey(server.port(), "/v1/teste/contador", token, "antigo", R"({"b": 1})").status,
                 422);
    }

    // A demo database kept from before settings could be kept under a boat name no boat has still opens:
    // its settings read as before, and settings under such a name are kept from then on.
    void fileDatabaseFromBeforeNamedSettingsOpens() {
        QTemporaryDir dir;
        standin::Options options;
        options.fastHashing = true;
        options.dbPath = dir.filePath("antigo.sqlite");
        {
            // A current server creates and seeds the file, then one table is dropped; what remains
            // is a database that lacks only that table.
            standin::Server old(options);
            old.store().execScript("DROP TABLE acerto_config_nome;");
        }
        standin::Server server(options);
        server.start();
        const QString token = tokenOf(server.port(), "dono");
        const Answer antes = call(server.port(), "GET", "/v1/ajustes/acerto-config", {}, token);
        QCOMPARE(antes.status, 200);
        // QJsonObject returns its keys sorted, so the expected list is in alphabetical order.
        QCOMPARE(antes.object().keys(), (QStringList{"Estrela do Sul", "Mar Azul"}));
        // Sends back everything that was read plus one new name, so the checks below can show that
        // the existing entries survive the write.
        QJsonObject escrita = antes.object();
        escrita.insert("Mar Azul Velho", QJsonObject{{"viagens", "5"}});
        QCOMPARE(call(server.port(), "PUT", "/v1/ajustes/acerto-config", json(escrita), token).status, 200);
        const QJsonObject depois =
            call(server.port(), "GET", "/v1/ajustes/acerto-config", {}, token).object();
        QCOMPARE(depois.value("Mar Azul Velho").toObject().value("viagens").toString(), QString("5"));
        QCOMPARE(depois.value("Mar Azul"), antes.object().value("Mar Azul"));
    }

    // The kept texts of listed rows: a row written again, longer or shorter, reads back as last written, and
    // the others stay as they were through drops, rewrites and the buffer's compaction.
    void keptRowTextsReadBackAsLastWritten() {
        standin::Store::RowTexts texts;
        std::map<qint64, std::string> expected;
        // Compares the whole store with the plain map. A failed QCOMPARE returns from this lambda
        // only: the test is marked as failed, but its later steps still run.
        const auto check = [&] {
            QCOMPARE(texts.size(), qsizetype(expected.size()));
            // Goes beyond the ids in use at both ends: 0 and 3001 to 3099 are never inserted and
            // must read as empty, like a removed row.
            for (qint64 rowid = 0; rowid < 3100; ++rowid) {
                const auto it = expected.find(rowid);
                const std::string_view found = texts.find(rowid);
                QCOMPARE(std::string(found), it == expected.end() ? std::string() : it->second);
            }
        };
        const auto put = [&](qint64 rowid, std::string text) {
            // The store gets the text first, because the move on the next line leaves the variable
            // without a dependable value.
            texts.insert(rowid, text);
            expected[rowid] = std::move(text);
        };
        for (qint64 rowid = 1; rowid <= 3000; ++rowid)
            put(rowid, "{\"n\":" + std::to_string(rowid) + "}");
        check();
        // Row 7 grows and row 8 shrinks from 7 characters to 2, so a rewrite that reused the old
        // room without updating the length would show.
        put(7, "{\"n\":\"longer than before\"}");
        put(8, "{}");
        texts.remove(9);
        expected.erase(9);
        texts.remove(9); // twice is harmless
        texts.remove(-1);
        texts.remove(100000);
        check();
        // Enough rewrites of ever longer texts that the dropped rooms outweigh the kept ones many times.
        for (int round = 1; round <= 40; ++round) {
            // Rewrites the 1500 odd rows with 20 to 800 characters, about 24.6 million in all, of
            // which only the last 1.2 million are still current. The even rows are left alone and
            // must survive each compaction.
            for (qint64 rowid = 1; rowid <= 3000; rowid += 2) {
                texts.remove(rowid);
                expected.erase(rowid);
                // Length and letter both change with the round (round 1 writes 20 times 'b'), so a
                // leftover from an earlier round can't pass for the latest text.
                put(rowid, std::string(size_t(round * 20), char('a' + round % 26)));
            }
        }
        check();
        // Calls insert directly instead of put(), so the map does not expect this row and the
        // final check also confirms that the size did not change.
        texts.insert(qint64(1) << 40, "{}"); // far beyond any table's rows: not kept, nothing else lost
        QVERIFY(texts.find(qint64(1) << 40).empty());
        check();
    }

private:
    // Built in initTestCase() and released in cleanupTestCase(); the tokens below are valid for
    // this server, so tests with their own server log in again.
    std::unique_ptr<StandinFixture> m_fixture;
    QString m_dono;
    // Serves as the second user that shows keys are kept apart by user.
    QString m_admin;
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below,
// after the class.
QTEST_MAIN(TstStandinPlumbing)
#include "tst_standin_plumbing.moc"
