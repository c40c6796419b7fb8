#include "server/server.h"
#include "standin_client.h"
#include "support/built_program.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <future>

class TstStandinServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One server is started for the whole class. A test must leave it running, since init() uses
    // the pointer unchecked before the next one.
    void initTestCase() { m_fixture = std::make_unique<StandinFixture>(); }
    // Runs before every test function and every data row. It also empties the recorded calls, so
    // the exact counts compared below start from zero.
    void init() { m_fixture->clearFaults(); }
    void cleanupTestCase() { m_fixture.reset(); }

    void baseUrlIsLoopbackUnderV1() {
        QCOMPARE(m_fixture->baseUrl(), QStringLiteral("http://127.0.0.1:%1/v1").arg(m_fixture->port()));
        QVERIFY(m_fixture->port() > 0);
    }

    // A port one stand-in listens on is never handed to another: two servers on one port would share its
    // connections between them, each answering from its own data.
    void aPortInUseIsRefusedToASecondServer() {
        standin::Options options;
        options.port = quint16(m_fixture->port());
        // Constructing the second server must succeed; the refusal is expected from start(), as a
        // std::runtime_error.
        standin::Server second(options);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, second.start());
        // A 404 is still an HTTP answer, so the first server kept its port and goes on serving
        // after the refusal.
        QCOMPARE(call(m_fixture->port(), "GET", "/v1/qualquer").status, 404);
    }

    void unknownPathAnswers404WithJsonMessage_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("GET under /v1") << "GET"
                                       << "/v1/nao-existe";
        QTest::newRow("POST under /v1") << "POST"
                                        << "/v1/nao/existe/mesmo";
        // /viagens is a route only under /v1, so this row checks that the prefix is required and
        // that its absence is answered in JSON as well.
        QTest::newRow("outside /v1") << "GET"
                                     << "/viagens";
        QTest::newRow("root") << "GET"
                              << "/";
    }
    void unknownPathAnswers404WithJsonMessage() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        const Answer a = call(m_fixture->port(), method.toStdString(), path.toStdString(), "{}");
        QCOMPARE(a.status, 404);
        QVERIFY2(a.json.isObject(), a.body.constData());
        QVERIFY(!a.object().value("message").toString().isEmpty());
    }

    void injectedStatusAndBodyAreAnsweredAndCounted() {
        // No number of times is given, so the fault stays on and both calls of the loop meet it.
        m_fixture->failWith("GET", "/qualquer", 503, QJsonObject{{"message", "fora do ar"}});
        for (int i = 0; i < 2; ++i) {
            const Answer a = call(m_fixture->port(), "GET", "/v1/qualquer");
            QCOMPARE(a.status, 503);
            QCOMPARE(a.object().value("message").toString(), QStringLiteral("fora do ar"));
        }
        QCOMPARE(m_fixture->requestCount("GET", "/v1/qualquer"), 2);
        // The count accepts the path with or without /v1 and finds the same two calls; the method
        // still tells them apart, hence 0 for POST.
        QCOMPARE(m_fixture->requestCount("GET", "/qualquer"), 2);
        QCOMPARE(m_fixture->requestCount("POST", "/qualquer"), 0);
    }

    void injectedFaultAppliesOnlyTheGivenNumberOfTimes() {
        // The last argument limits the fault to one call: the first gets 500 and uses it up, the
        // second reaches the router and gets 404.
        m_fixture->failWith("GET", "/x", 500, QJsonObject{{"message", "uma vez"}}, 1);
        QCOMPARE(call(m_fixture->port(), "GET", "/v1/x").status, 500);
        QCOMPARE(call(m_fixture->port(), "GET", "/v1/x").status, 404);
    }

    void injectedEmptyBodyStaysEmpty() {
        // The body goes out as given: an empty one must not be replaced by a JSON message, even
        // with an error status.
        m_fixture->failWithRaw("DELETE", "/y", 502, {});
        const Answer a = call(m_fixture->port(), "DELETE", "/v1/y");
        QCOMPARE(a.status, 502);
        QVERIFY(a.body.isEmpty());
    }

    void malformedAnswerIsNotJson() {
        m_fixture->malformed("GET", "/z");
        const Answer a = call(m_fixture->port(), "GET", "/v1/z");
        QCOMPARE(a.status, 200);
        QVERIFY(!a.body.isEmpty());
        // The status says success and there is a body, yet it does not parse, which leaves the
        // answer's JSON undefined. A client that looks at the status alone would miss this.
        QVERIFY(a.json.isUndefined());
    }

    void delayHoldsTheAnswerBack() {
        m_fixture->delay("GET", "/lento", 300);
        QElapsedTimer t;
        t.start();
        const Answer a = call(m_fixture->port(), "GET", "/v1/lento");
        // The bound is 10 ms below the delay, which leaves room for timer rounding.
        QVERIFY(t.elapsed() >= 290);
        QCOMPARE(a.status, 404); // after the delay the call is routed as usual
    }

    // A test that clears the faults no longer waits for the slow answer: it comes at once, routed as usual.
    void delayIsCutShortByClearFaults() {
        // The delay is far longer than the 5 s waited below, so an answer within that wait can
        // only come from cutting it short.
        m_fixture->delay("GET", "/lento", 20000);
        // The call blocks its thread, so it needs one of its own. The port is copied into the
        // lambda, which then does not touch the fixture. The future's destructor waits for the
        // call, so a check that fails early still returns only once the call has ended.
        auto pending = std::async(std::launch::async, [port = m_fixture->port()] {
            return call(port, "GET", "/v1/lento", {}, {}, 30000);
        });
        // The call must have reached the server before the faults are cleared. Cleared sooner, it
        // would find no delay and the test would pass without cutting anything short.
        QTRY_COMPARE(m_fixture->requestCount("GET", "/lento"), 1);
        m_fixture->clearFaults();
        QCOMPARE(pending.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        QCOMPARE(pending.get().status, 404);
    }

    void hangIsReleasedByClearFaults() {
        m_fixture->hang("GET", "/preso");
        auto pending = std::async(std::launch::async, [port = m_fixture->port()] {
            return call(port, "GET", "/v1/preso", {}, {}, 20000);
        });
        QTRY_COMPARE(m_fixture->requestCount("GET", "/preso"), 1);
        // Still pending after 200 ms: the call is really held, not merely slow to be read.
        QCOMPARE(pending.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
        m_fixture->clearFaults();
        QCOMPARE(pending.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        // A released hang is answered 503 and not routed, unlike a delay cut short, which goes on
        // to the router's 404.
        QCOMPARE(pending.get().status, 503);
    }

    void hungCallDoesNotBlockStop() {
        // This test destroys its server, so it cannot use the shared fixture.
        auto local = std::make_unique<StandinFixture>();
        local->hang("GET", "/preso");
        // The port has to be captured by value: local is destroyed while this thread is still
        // inside the call.
        auto pending = std::async(std::launch::async, [port = local->port()] {
            return call(port, "GET", "/v1/preso", {}, {}, 20000);
        });
        QTRY_COMPARE(local->requestCount("GET", "/preso"), 1);
        QElapsedTimer t;
        t.start();
        local.reset();
        QVERIFY(t.elapsed() < 5000);
        // What the client got is not checked; only the time the stop took matters here.
        pending.wait();
    }

    // Clients keep their connections open between calls (Qt does): a stop waits out neither their idle time
    // nor the first call of a connection that has sent nothing yet, nor the rest of a call half sent.
    void stopEndsOpenConnectionsAtOnce_data() {
        QTest::addColumn<int>("idle");   // connections kept open after one answered call
        QTest::addColumn<int>("silent"); // connections that sent nothing
        // Connections whose request stops before the end of its headers.
        QTest::addColumn<int>("halfSent");
        QTest::newRow("one idle after a call") << 1 << 0 << 0;
        QTest::newRow("idle, silent and half sent together") << 6 << 3 << 3;
    }
    void stopEndsOpenConnectionsAtOnce() {
        QFETCH(int, idle);
        QFETCH(int, silent);
        QFETCH(int, halfSent);
        StandinFixture::Config config;
        // The calls here only need a 404, so the demo data is left out.
        config.seedDemo = false;
        auto local = std::make_unique<StandinFixture>(config);
        std::vector<std::unique_ptr<httplib::Client>> clients;
        for (int i = 0; i < idle; ++i) {
            auto cli = std::make_unique<httplib::Client>("127.0.0.1", local->port());
            // Without keep-alive the connection would close after the answer and there would be no
            // idle one for the stop to end.
            cli->set_keep_alive(true);
            const auto res = cli->Get("/v1/nada");
            QVERIFY(res);
            QCOMPARE(res->status, 404);
            clients.push_back(std::move(cli));
        }
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        // The first sockets stay silent and the rest send half a call: with 3 and 3, indexes 0 to
        // 2 send nothing and 3 to 5 write.
        for (int i = 0; i < silent + halfSent; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, quint16(local->port()));
            QVERIFY(socket->waitForConnected(testsupport::scaledTimeout(5000)));
            if (i >= silent) {
                // The empty line that ends the headers is left out, so the server keeps waiting
                // for more of this request.
                socket->write("GET /v1/nada HTTP/1.1\r\nHost: 127.0.0.1\r\n");
                // write() only fills Qt's buffer and no event loop runs here, so the bytes must be
                // pushed out before the stop is timed.
                QVERIFY(socket->waitForBytesWritten(testsupport::scaledTimeout(5000)));
            }
            sockets.push_back(std::move(socket));
        }
        QElapsedTimer t;
        t.start();
        // The clients and sockets are still alive at this point and close only when the function
        // returns, so the server has to end the connections itself.
        local.reset();
        // A connection left to time out keeps the stop 5 s; joining the workers takes milliseconds.
        QVERIFY2(t.elapsed() < 3000, qPrintable(QStringLiteral("the stop took %1 ms").arg(t.elapsed())));
    }

    void callsAreRecordedAsSent() {
        httplib::Headers h{{"Idempotency-Key", "chave-1"}};
        call(m_fixture->port(), "POST", "/v1/gravado?x=1&y=%C3%A9", "corpo \x01 bruto", "tok", 5000, h);
        call(m_fixture->port(), "GET", "/v1/outro");
        const auto posts = m_fixture->requests("POST", "/gravado");
        QCOMPARE(posts.size(), size_t(1));
        // The header was sent as Idempotency-Key; the lookup ignores letter case, as HTTP header
        // names do.
        QCOMPARE(posts[0].header("idempotency-key"), QStringLiteral("chave-1"));
        QCOMPARE(posts[0].header("Authorization"), QStringLiteral("Bearer tok"));
        QCOMPARE(posts[0].body, QByteArray("corpo \x01 bruto"));
        // The query is kept as sent: %C3%A9 is not decoded.
        QCOMPARE(posts[0].query, QStringLiteral("x=1&y=%C3%A9"));
        QCOMPARE(m_fixture->requests().size(), size_t(2));
        m_fixture->clearFaults();
        QVERIFY(m_fixture->requests().empty());
    }

    // Qt keeps connections alive: an injected answer must still consume the request body.
    void injectedAnswerLeavesKeepAliveConnectionUsable() {
        m_fixture->failWith("POST", "/falha", 500, QJsonObject{{"message", "x"}});
        httplib::Client cli("127.0.0.1", m_fixture->port());
        cli.set_keep_alive(true);
        // A body of 64 KiB left unread would stay in the connection and be taken for the start of
        // the next request.
        const std::string body(64 * 1024, 'a');
        for (int i = 0; i < 3; ++i) {
            auto failed = cli.Post("/v1/falha", body, "application/json");
            QVERIFY(failed);
            QCOMPARE(failed->status, 500);
            // This goes through the same client right after the failed POST; its 404 shows that it
            // was read as a request of its own.
            auto next = cli.Get("/v1/nada");
            QVERIFY(next);
            QCOMPARE(next->status, 404);
        }
    }

    // A seed document that cannot be read stops the start with the reason, never a half-loaded organisation.
    void seedDocumentRefusals_data() {
        QTest::addColumn<QByteArray>("documento");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("json inválido") << QByteArray("{\"barcos\": [") << "JSON inválido";
        QTest::newRow("não é objeto") << QByteArray("[]") << "o documento deve ser um objeto";
        QTest::newRow("lista esperada") << QByteArray(R"({"barcos": {}})") << "\"barcos\" deve ser uma lista";
        // This document parses and its list is a list; what is refused is a record that does not
        // say which boat it belongs to.
        QTest::newRow("registro sem barco")
            << QByteArray(R"({"acertos": [{"id": "s"}]})") << "acertos sem \"barco_id\"";
    }
    void seedDocumentRefusals() {
        QFETCH(QByteArray, documento);
        QFETCH(QString, motivo);
        StandinFixture::Config config;
        config.seedDocument = documento;
        try {
            // The fixture starts its server while being constructed, so the refusal comes out of
            // the constructor.
            StandinFixture f(config);
            QFAIL("the stand-in started");
        } catch (const std::runtime_error& e) {
            // Only the reason has to appear in the message. It is decoded as UTF-8 because the
            // expected texts carry accents.
            QVERIFY2(QString::fromUtf8(e.what()).contains(motivo), e.what());
        }
    }

    // Settings keyed by a boat name no boat has (renamed since) are kept and answered under that name, after
    // the boats' own; a later write carries them back and keeps them.
    void seedDocumentKeepsSettingsOfAnUnknownBoatName() {
        StandinFixture::Config config;
        // Fantasma is written before Tainha on purpose of the order check below: the answer must
        // put the existing boat first all the same.
        config.seedDocument = QByteArray(
            R"({"barcos": [{"id": "barco-t", "nome": "Tainha"}],
                "acerto_config": {"Fantasma": {"viagens": "4"}, "Tainha": {"viagens": "2"}}})");
        StandinFixture f(config);
        const QString token = f.signIn("dono").value("access_token").toString();
        const Answer lida = call(f.port(), "GET", "/v1/ajustes/acerto-config", {}, token);
        QCOMPARE(lida.status, 200);
        // The order is checked on the raw bytes because QJsonObject sorts its keys and would hide
        // it.
        QVERIFY2(lida.body.startsWith(R"({"Tainha":{)"), lida.body.constData());
        QCOMPARE(lida.object().value("Fantasma").toObject().value("viagens").toString(), QString("4"));
        QCOMPARE(lida.object().value("Tainha").toObject().value("viagens").toString(), QString("2"));

        // The write sends back the whole object that was read, with Tainha changed from 2 to 3 and
        // Fantasma untouched.
        QJsonObject escrita = lida.object();
        escrita.insert("Tainha", QJsonObject{{"viagens", "3"}});
        QCOMPARE(call(f.port(), "PUT", "/v1/ajustes/acerto-config", json(escrita), token).status, 200);
        const QJsonObject depois = call(f.port(), "GET", "/v1/ajustes/acerto-config", {}, token).object();
        QCOMPARE(depois.keys(), (QStringList{"Fantasma", "Tainha"}));
        QCOMPARE(depois.value("Fantasma").toObject().value("viagens").toString(), QString("4"));
        QCOMPARE(depois.value("Tainha").toObject().value("viagens").toString(), QString("3"));
    }

    // Each fixture is destroyed as soon as it is built, so the stop meets a server that has only
    // just started. Nothing is compared: a stop that hung would keep the loop from finishing, and
    // twenty rounds give a race more chances to show.
    void stopRightAfterStartReturns() {
        for (int i = 0; i < 20; ++i) {
            StandinFixture::Config config;
            config.seedDemo = false;
            StandinFixture f(config);
        }
    }

    void executablePrintsItsAddressFirst() {
        QProcess p;
        // Port 0 lets the system pick a free port, so the printed line is the only way to learn
        // the address.
        p.start(testsupport::builtProgram(STANDIN_EXE), {"--port", "0", "--seed", "demo", "--quiet"});
        QVERIFY(p.waitForStarted());
        QVERIFY(p.waitForReadyRead(30000)); // it hashes the demo password with full strength first
        const QString line = QString::fromUtf8(p.readLine()).trimmed();
        const QRegularExpression re(QStringLiteral("^listening on http://127\\.0\\.0\\.1:(\\d+)/v1$"));
        const auto m = re.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        // The address must already answer once it is printed, since whoever reads the line may
        // call at once.
        const Answer a = call(m.captured(1).toInt(), "GET", "/v1/nada");
        QCOMPARE(a.status, 404);
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        // terminate() asks the program to end, with SIGTERM on Unix, and the code expects an
        // ordinary exit from it.
        QCOMPARE(p.exitCode(), 0);
    }

    // On a stopped clock and with counted ids two runs answer alike, whatever the machine's day: the demo's
    // dates, the ids of the settlements its seed closes, and a new record's id and time.
    void stoppedClockAndCountedIdsAnswerAlikeOnEveryRun() {
        // The instant is given in UTC, so it is the same whatever the machine's time zone.
        const QDateTime instante(QDate(2031, 3, 1), QTime(12, 0), Qt::UTC);
        QList<QByteArray> respostas;
        for (int run = 0; run < 2; ++run) {
            standin::Options options;
            options.fastHashing = true;
            options.fixedClock = instante;
            options.countedIds = true;
            standin::Server server(options);
            server.start();
            const int port = server.port();
            const QString token = tokenOf(port, "dono");
            // The raw bodies are joined in call order, so the final comparison also catches a
            // change in the order of records or keys.
            QByteArray todas;
            const Answer barcos = call(port, "GET", "/v1/barcos", {}, token);
            todas += barcos.body;
            for (const QJsonValue& b : barcos.json.toArray()) {
                const std::string id = b["id"].toString().toStdString();
                todas +=
                    call(port, "GET", "/v1/acertos/?include_abertos=true&barco_id=" + id, {}, token).body;
                todas += call(port, "GET", "/v1/caixa?page=1&size=5&barco_id=" + id, {}, token).body;
            }
            todas += call(port, "GET", "/v1/viagens?page=1&size=5", {}, token).body;
            todas += call(port, "GET", "/v1/contas-pagar?page=1&size=5", {}, token).body;
            const QString barco = barcos.json[0]["id"].toString();
            // The new record comes after the seed and the reads, so its id is alike only if both
            // runs had handed out the same number of ids before it.
            const Answer nova = call(port, "POST", "/v1/viagens", json({{"barco_id", barco}}), token);
            QCOMPARE(nova.status, 201);
            // Checked against the stopped clock itself: two runs that agreed on a wrong time would
            // pass the comparison below.
            QCOMPARE(nova.object().value("criado_em").toString(), QStringLiteral("2031-03-01T12:00:00.000Z"));
            todas += nova.body;
            respostas << todas;
        }
        QCOMPARE(respostas[0], respostas[1]);
    }

    // The count of ids lives in the database: a service started again on its file goes on from the last id
    // instead of handing out one a record already has.
    void countedIdsGoOnAfterARestartOnTheSameFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        standin::Options options;
        options.fastHashing = true;
        options.countedIds = true;
        // Both runs use this one path. The directory outlives both servers and is removed with the
        // file when the test returns.
        options.dbPath = dir.filePath(QStringLiteral("standin.db"));
        QStringList ids;
        for (int run = 0; run < 2; ++run) {
            // The server is destroyed at the end of each pass, so the first one has let go of the
            // file before the second opens it.
            standin::Server server(options);
            server.start();
            const QString nome = QStringLiteral("Barco %1").arg(run);
            const Answer a = call(server.port(), "POST", "/v1/barcos", json({{"nome", nome}}),
                                  tokenOf(server.port(), "dono"));
            QVERIFY2(a.status == 201, a.body.constData());
            ids << a.object().value("id").toString();
        }
        // An empty first id would differ from a proper second one and slip through the next check.
        QVERIFY(!ids[0].isEmpty());
        QVERIFY(ids[0] != ids[1]);
    }

    // A clock without its zone would be read in the machine's and stop at another instant on another machine.
    void executableRefusesAClockWithoutItsZone_data() {
        QTest::addColumn<QString>("clock");
        // A valid date and time that lacks only the Z or offset, so the missing zone alone must
        // cause the refusal.
        QTest::newRow("no zone") << QStringLiteral("2026-12-16T12:00:00");
        QTest::newRow("not a date") << QStringLiteral("amanhã");
    }
    void executableRefusesAClockWithoutItsZone() {
        QFETCH(QString, clock);
        QProcess p;
        p.start(testsupport::builtProgram(STANDIN_EXE), {"--port", "0", "--quiet", "--clock", clock});
        // The program has to end by itself: had it accepted the clock, it would go on serving and
        // this wait would run out.
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("--clock"));
    }

private:
    // Set from initTestCase() to cleanupTestCase() and null outside that span.
    std::unique_ptr<StandinFixture> m_fixture;
};

QTEST_MAIN(TstStandinServer)
#include "tst_standin_server.moc"
