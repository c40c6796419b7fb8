#include "server/router.h"
#include "server/server.h"
#include "standin_client.h"
#include "store/store.h"
#include "support/standin_fixture.h"

#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> g_runs{0};
std::atomic<bool> g_failNext{true};

// Writes that count how often their handler really ran.
void addProbes(standin::Router& router) {
    router.post("/teste/contador", [](standin::Request&) {
        const int n = ++g_runs;
        // Long enough for a concurrent repeat to arrive while this one still runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return standin::jsonReply(QJsonObject{{"n", n}}, 201);
    });
    router.get("/teste/eco/:id/fim", [](standin::Request& req) {
        return standin::jsonReply(QJsonObject{{"id", req.param("id")}, {"q", req.query("q").value_or("-")}});
    });
    // Registered after the parameter route on purpose: the literal one must still win.
    router.get("/teste/eco/literal/fim", [](standin::Request&) {
        return standin::jsonReply(QJsonObject{{"literal", true}});
    });
    router.post("/teste/instavel", [](standin::Request&) {
        ++g_runs;
        if (g_failNext.exchange(false))
            throw standin::httpError(422, "ainda não");
        return standin::jsonReply(QJsonObject{{"ok", true}}, 201);
    });
}

Answer postWithKey(int port, const std::string& path, const QString& token, const std::string& key) {
    httplib::Headers h;
    if (!key.empty())
        h.emplace("Idempotency-Key", key);
    return call(port, "POST", path, "{}", token, 5000, h);
}

} // namespace

class TstStandinPlumbing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        StandinFixture::Config config;
        config.extraRoutes = &addProbes;
        fixture_ = std::make_unique<StandinFixture>(config);
        dono_ = tokenOf(fixture_->port(), "dono");
        admin_ = tokenOf(fixture_->port(), "admin");
        QVERIFY(!dono_.isEmpty() && !admin_.isEmpty());
    }
    void init() { g_runs = 0; }
    void cleanupTestCase() { fixture_.reset(); }

    void repeatedIdempotencyKeyReplaysTheFirstAnswer() {
        const int port = fixture_->port();
        const Answer first = postWithKey(port, "/v1/teste/contador", dono_, "k-1");
        const Answer again = postWithKey(port, "/v1/teste/contador", dono_, "k-1");
        QCOMPARE(first.status, 201);
        QCOMPARE(again.status, 201);
        QCOMPARE(again.body, first.body);
        QCOMPARE(g_runs.load(), 1);
        // Another key, another user, or no key at all runs the handler again.
        QVERIFY(postWithKey(port, "/v1/teste/contador", dono_, "k-2").body != first.body);
        QVERIFY(postWithKey(port, "/v1/teste/contador", admin_, "k-1").body != first.body);
        postWithKey(port, "/v1/teste/contador", dono_, "");
        postWithKey(port, "/v1/teste/contador", dono_, "");
        QCOMPARE(g_runs.load(), 5);
    }

    void concurrentRepeatWaitsForTheFirst() {
        const int port = fixture_->port();
        const QString token = dono_;
        auto a = std::async(std::launch::async,
                            [=] { return postWithKey(port, "/v1/teste/contador", token, "c"); });
        auto b = std::async(std::launch::async,
                            [=] { return postWithKey(port, "/v1/teste/contador", token, "c"); });
        const Answer ra = a.get();
        const Answer rb = b.get();
        QCOMPARE(ra.status, 201);
        QCOMPARE(ra.body, rb.body);
        QCOMPARE(g_runs.load(), 1);
    }

    void failedAnswerIsNotReplayed() {
        g_failNext = true;
        const int port = fixture_->port();
        QCOMPARE(postWithKey(port, "/v1/teste/instavel", dono_, "f").status, 422);
        QCOMPARE(postWithKey(port, "/v1/teste/instavel", dono_, "f").status, 201);
        QCOMPARE(postWithKey(port, "/v1/teste/instavel", dono_, "f").status, 201);
        QCOMPARE(g_runs.load(), 2);
    }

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
        QTest::newRow("encoded slash") << "/v1/teste/eco/a%2Fb/fim"
                                       << "a/b"
                                       << "-";
        QTest::newRow("encoded percent") << "/v1/teste/eco/50%2525/fim"
                                         << "50%25"
                                         << "-";
    }
    void pathParamsAndQueryAreDecoded() {
        QFETCH(QString, path);
        QFETCH(QString, id);
        QFETCH(QString, q);
        const Answer a = call(fixture_->port(), "GET", path.toStdString(), {}, dono_);
        QCOMPARE(a.status, 200);
        QCOMPARE(a.object().value("id").toString(), id);
        QCOMPARE(a.object().value("q").toString(), q);
    }

    void literalRouteBeatsParameterAndWrongMethodIs405() {
        const int port = fixture_->port();
        QCOMPARE(call(port, "GET", "/v1/teste/eco/literal/fim", {}, dono_).object().value("literal"),
                 QJsonValue(true));
        const Answer wrongMethod = call(port, "DELETE", "/v1/teste/eco/x/fim", {}, dono_);
        QCOMPARE(wrongMethod.status, 405);
        QVERIFY(!wrongMethod.object().value("message").toString().isEmpty());
        QCOMPARE(call(port, "GET", "/v1/teste/eco/x", {}, dono_).status, 404);
    }

    void requestLogHasMethodPathStatusAndNoSecrets() {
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
        call(server.port(), "GET", "/v1/me/context?x=" + token.toStdString(), {}, token);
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

    void fileDatabaseIsSeededOnce() {
        QTemporaryDir dir;
        standin::Options options;
        options.fastHashing = true;
        options.dbPath = dir.filePath("demo.sqlite");
        qlonglong users = 0;
        {
            standin::Server server(options);
            users = server.store().scalar("SELECT COUNT(*) FROM usuarios").toLongLong();
            QVERIFY(users > 0);
        }
        standin::Server again(options);
        QCOMPARE(again.store().scalar("SELECT COUNT(*) FROM usuarios").toLongLong(), users);
        again.start();
        QVERIFY(!tokenOf(again.port(), "dono").isEmpty());
    }

private:
    std::unique_ptr<StandinFixture> fixture_;
    QString dono_;
    QString admin_;
};

QTEST_MAIN(TstStandinPlumbing)
#include "tst_standin_plumbing.moc"
