// Every write the service takes has its way through the client's one write path (support/write_ways.h),
// and the benches that drive the application hold every write they see to that path, and to the way its row
// says.
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "design/fonts/fonts.h"
#include "server/router.h"
#include "shared/widgets/app_mutation.h"
#include "support/app_over_standin.h"
#include "support/standin_fixture.h"
#include "support/uncounted_writes.h"
#include "support/wait.h"
#include "support/write_ways.h"

#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <map>
#include <set>

namespace {

using testsupport::writeWays;

std::vector<std::string> g_serviceRoutes;

void keepRoutes(standin::Router& router) {
    g_serviceRoutes = router.table().signatures();
}

} // namespace

class TstWritePaths : public QObject {
    Q_OBJECT

    // The owner signed in through the sign-in screen and no write of the application's own out (one counted
    // then would hide the write checked): the application's client, or none when the test has failed.
    static std::shared_ptr<HttpClient> signedInIdle(AppOverStandin& app) {
        signInThroughLoginScreen(*app.window, QStringLiteral("dono"));
        if (QTest::currentTestFailed())
            return nullptr;
        if (!testsupport::waitFor([] { return PendingWrites::instance().count() == 0; }, 10000)) {
            QTest::qFail("the application's own writes did not end", __FILE__, __LINE__);
            return nullptr;
        }
        return app.container->read(httpClientProvider);
    }

private Q_SLOTS:
    void initTestCase() { initAssets(); }

    // The service's write routes and the table name the same writes.
    void everyWriteOfTheServiceSaysHowItIsCounted() {
        StandinFixture::Config config;
        config.extraRoutes = &keepRoutes;
        StandinFixture standin(config);
        QStringList unnamed;
        std::set<std::string> writes;
        for (const std::string& route : g_serviceRoutes) {
            if (route.rfind("GET ", 0) == 0)
                continue;
            writes.insert(route);
            if (!writeWays().count(route))
                unnamed << QString::fromStdString(route);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable("writes without their way: " + unnamed.join(", ")));
        QStringList gone;
        for (const auto& [route, way] : writeWays())
            if (!writes.count(route))
                gone << QString::fromStdString(route);
        QVERIFY2(gone.isEmpty(),
                 qPrintable("rows for writes the service no longer takes: " + gone.join(", ")));
    }

    // The application's bench holds each write to the way its row says: a screen's write tracked by hand, a
    // register's write sent by a plain mutation, a sale's edit counted with nothing to tell fails the test;
    // each the way its row says passes (a sale's edit has two: the sale entry's mutation, the
    // consolidation's tracked write).
    void theBenchFailsAWriteLeavingAnotherWay_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("fails");
        QTest::newRow("company, its screen's mutation") << "/conta"
                                                        << "mutation" << false;
        QTest::newRow("company, tracked by hand") << "/conta"
                                                  << "tracked" << true;
        QTest::newRow("settlement rules, their lane") << "/ajustes/acerto-config"
                                                      << "lane" << false;
        QTest::newRow("settlement rules, a plain mutation") << "/ajustes/acerto-config"
                                                            << "mutation" << true;
        QTest::newRow("a sale, the sale entry's mutation") << "/viagens/v1/vendas/s1"
                                                           << "mutation" << false;
        QTest::newRow("a sale, tracked by the consolidation") << "/viagens/v1/vendas/s1"
                                                              << "tracked" << false;
        QTest::newRow("a sale, counted with nothing to tell") << "/viagens/v1/vendas/s1"
                                                              << "counted" << true;
    }
    void theBenchFailsAWriteLeavingAnotherWay() {
        QFETCH(QString, path);
        QFETCH(QString, way);
        QFETCH(bool, fails);
        StandinFixture standin;
        AppOverStandin app(standin);
        const std::shared_ptr<HttpClient> client = signedInIdle(app);
        if (!client)
            return;
        const std::function<QCoro::Task<HttpResponse>()> enviar = [client, path] {
            return client->put(path, HttpBody(QJsonObject{}));
        };
        // Whatever the service answers: the bench judges the write as it leaves.
        if (fails)
            QEXPECT_FAIL("", "a write another way than its row fails the running test", Continue);
        if (way == QLatin1String("tracked") || way == QLatin1String("counted")) {
            try {
                if (way == QLatin1String("tracked"))
                    testsupport::await(PendingWrites::track<HttpResponse>(app.window.get(),
                                                                          QStringLiteral("Teste"), enviar));
                else
                    testsupport::await(PendingWrites::count<HttpResponse>(enviar));
            } catch (const std::exception&) {
            }
        } else {
            AppMutation::Messages messages;
            messages.showFailure = false;
            if (way == QLatin1String("lane")) {
                messages.whileBusy = AppMutation::WhileBusy::Queue;
                messages.subject = QStringLiteral("Acertos e Bônus");
            }
            const QPointer<AppMutation> mutation = new AppMutation(app.window.get(), messages);
            AppWrite<HttpResponse> write;
            write.intent = path;
            write.send = [enviar](const QString&) { return enviar(); };
            mutation->run(std::move(write));
            QTRY_VERIFY(!mutation || !mutation->isBusy());
        }
        // With the expected failure still pending (the bench let the write through), a passing check is an
        // unexpected pass, which fails the test.
        QVERIFY(true);
        QCOMPARE(standin.requestCount("PUT", path), 1);
    }

    // The application's bench fails a test whose write leaves while nothing counts it, and lets one through
    // that the write path counts or that the test makes itself.
    void theBenchFailsAWriteOutsideThePath_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("fails");
        QTest::newRow("outside the path") << "outside" << true;
        QTest::newRow("counted") << "counted" << false;
        QTest::newRow("the test's own") << "direct" << false;
    }
    void theBenchFailsAWriteOutsideThePath() {
        QFETCH(QString, how);
        QFETCH(bool, fails);
        StandinFixture standin;
        AppOverStandin app(standin);
        const std::shared_ptr<HttpClient> client = signedInIdle(app);
        if (!client)
            return;
        // The data export: a write the client counts with nothing to tell, so counting it is its row's way.
        const std::function<QCoro::Task<HttpResponse>()> enviar = [client] {
            return client->post(QStringLiteral("/lgpd/export-usuario"), HttpBody(QJsonObject{}),
                                IdempotencyKey::generate());
        };
        if (fails)
            QEXPECT_FAIL("", "a write nothing counts fails the running test", Continue);
        // Whatever the service answers: the bench judges the write as it leaves.
        const auto send = [&] {
            try {
                if (how == "counted")
                    testsupport::await(PendingWrites::count<HttpResponse>(enviar));
                else
                    testsupport::await(enviar());
            } catch (const std::exception&) {
            }
        };
        if (how == "direct") {
            const testsupport::DirectWrites direct;
            send();
        } else {
            send();
        }
        // With the expected failure still pending (the bench let the write through), this passing check is an
        // unexpected pass, which fails the test.
        QVERIFY(true);
        QCOMPARE(standin.requestCount("POST", "/lgpd/export-usuario"), 1);
    }
};

QTEST_MAIN(TstWritePaths)
#include "tst_write_paths.moc"
