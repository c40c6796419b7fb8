// "Sair" from the route each role lands on, in the application as main builds it over the stand-in: the
// screen being left reads nothing without a user, nothing of the last user goes out under the next one's
// sign-in, and a deliberate sign-out is never told as an expired session nor disturbs the sign-in screen.
#include "app/quillmar_app.h"
#include "core/auth/session_expired_event.h"
#include "core/auth/session_providers.h"
#include "design/fonts/fonts.h"
#include "features/auth/presentation/login_screen.h"
#include "shared/widgets/app_snackbar.h"
#include "support/app_over_standin.h"
#include "support/messages_shown.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTest>

namespace {

bool isAuthPath(const QString& path) {
    return path.startsWith(QLatin1String("/v1/auth/"));
}

// The reads a user's landing route made, by path (without "/v1"), less those every sign-in makes before it
// lands (the organisation's context, the permission map): holding those would hold the next sign-in.
QSet<QString> readsOf(const StandinFixture& standin, const QString& bearer) {
    QSet<QString> paths;
    for (const auto& r : standin.requests()) {
        const QString path = r.path.mid(3);
        if (r.method == QLatin1String("GET") && r.header("Authorization") == bearer && !isAuthPath(r.path) &&
            !path.startsWith(QLatin1String("/me/")) && !path.startsWith(QLatin1String("/permissoes")))
            paths.insert(path);
    }
    return paths;
}

} // namespace

class TstSignOutReads : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initAssets(); }

    void signOutLeavesBeforeTheUserIsDropped_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("landing");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("nextLanding");
        const int wide = 1280;
        const int narrow = 400;
        QTest::newRow("owner on /home") << "dono"
                                        << "/home" << wide << QString() << QString();
        QTest::newRow("owner on /home, operator signs in") << "dono"
                                                           << "/home" << wide << "operador"
                                                           << "/viagens";
        QTest::newRow("owner on /home, narrow, operator signs in") << "dono"
                                                                   << "/home" << narrow << "operador"
                                                                   << "/viagens";
        QTest::newRow("partner on /home, finance signs in") << "socio"
                                                            << "/home" << wide << "financeiro"
                                                            << "/financeiro";
        QTest::newRow("operator on /viagens") << "operador"
                                              << "/viagens" << wide << QString() << QString();
        QTest::newRow("operator on /viagens, owner signs in") << "operador"
                                                              << "/viagens" << wide << "dono"
                                                              << "/home";
        QTest::newRow("operator on /viagens, narrow, owner signs in") << "operador"
                                                                      << "/viagens" << narrow << "dono"
                                                                      << "/home";
        QTest::newRow("master on /viagens, owner signs in") << "mestre"
                                                            << "/viagens" << wide << "dono"
                                                            << "/home";
        QTest::newRow("finance on /financeiro") << "financeiro"
                                                << "/financeiro" << wide << QString() << QString();
        QTest::newRow("finance on /financeiro, operator signs in") << "financeiro"
                                                                   << "/financeiro" << wide << "operador"
                                                                   << "/viagens";
        QTest::newRow("finance on /financeiro, narrow, owner signs in") << "financeiro"
                                                                        << "/financeiro" << narrow << "dono"
                                                                        << "/home";
    }
    // Every read the landing route made is held from "Sair" on, and let go only once the next user signed in
    // (or, with nobody signing in, once the sign-in screen has been typed into): the sign-out sends no read
    // without a token, ends no session, shows no message, and the sign-in screen keeps what was typed.
    void signOutLeavesBeforeTheUserIsDropped() {
        QFETCH(QString, usuario);
        QFETCH(QString, landing);
        QFETCH(int, width);
        QFETCH(QString, next);
        QFETCH(QString, nextLanding);
        StandinFixture standin;
        AppOverStandin app(standin, {}, QSize(width, 800));
        signInThroughLoginScreen(*app.window, usuario, landing);
        if (QTest::currentTestFailed())
            return;
        testsupport::letStrayRequestsArrive();
        const QString leaving = app.bearer();
        const QSet<QString> reads = readsOf(standin, leaving);
        QVERIFY(!reads.isEmpty());

        QAbstractButton* sair = testsupport::waitForWidget(
            [&] { return app.chromeButton(QStringLiteral("Sair")); }, "the chrome's Sair");
        if (!sair)
            return;
        standin.clearFaults();
        for (const QString& path : reads)
            standin.hold(QStringLiteral("GET"), path, -1);
        const testsupport::MessagesShown told(AppSnackbarHost::root());
        QTest::mouseClick(sair, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(app.location(), QStringLiteral("/login"), 10000);

        QString arriving;
        if (next.isEmpty()) {
            QLineEdit* user = nullptr;
            QTRY_FIND(user, app.window->findChild<QLineEdit*>(QStringLiteral("usuario-input")));
            QPointer<LoginScreen> screen = app.window->findChild<LoginScreen*>();
            QTest::keyClicks(user, QStringLiteral("operador"));
            testsupport::letStrayRequestsArrive();
            standin.release();
            testsupport::letStrayRequestsArrive();
            QVERIFY(screen);
            QCOMPARE(app.window->findChild<LoginScreen*>(), screen.data());
            QCOMPARE(user->text(), QStringLiteral("operador"));
            QCOMPARE(app.location(), QStringLiteral("/login"));
        } else {
            signInThroughLoginScreen(*app.window, next, nextLanding);
            if (QTest::currentTestFailed())
                return;
            arriving = app.bearer();
            standin.release();
            testsupport::letStrayRequestsArrive();
            QCOMPARE(app.location(), nextLanding);
        }
        // Nothing goes out without a user, and nothing the last user's screen asked for goes out again
        // under the next one's token.
        QStringList semToken;
        for (const auto& r : standin.requests()) {
            if (isAuthPath(r.path))
                continue;
            const QString sent = r.header("Authorization");
            if (sent.isEmpty()) {
                semToken.append(r.method + ' ' + r.path);
                continue;
            }
            QVERIFY2(sent == leaving || sent == arriving,
                     qPrintable(QStringLiteral("under another sign-in: ") + r.method + ' ' + r.path));
        }
        QVERIFY2(semToken.isEmpty(), qPrintable(QStringLiteral("without a token: ") + semToken.join(", ")));
        QVERIFY(!app.container->read(sessionExpiredProvider));
        if (next.isEmpty())
            QCOMPARE(told.count(), 0);
        else
            QVERIFY(told.latest() != kSessionExpiredMessage);
    }

    void signOutWhileTheLandingsReadsAreOut_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("landing");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("nextLanding");
        QTest::newRow("owner on /home") << "dono"
                                        << "/home" << 1280 << QString() << QString();
        QTest::newRow("owner on /home, narrow") << "dono"
                                                << "/home" << 400 << QString() << QString();
        QTest::newRow("owner on /home, the other organisation signs in") << "dono"
                                                                         << "/home" << 1280 << "litoral"
                                                                         << "/home";
        QTest::newRow("finance on /financeiro") << "financeiro"
                                                << "/financeiro" << 1280 << QString() << QString();
    }
    // "Sair" while the landing route's reads are still out (a slow service): the answers come back after
    // the sign-in screen shows, with nobody signed in or under the next user, and the application lives on,
    // on the screen it should be on, telling nobody anything.
    void signOutWhileTheLandingsReadsAreOut() {
        QFETCH(QString, usuario);
        QFETCH(QString, landing);
        QFETCH(int, width);
        QFETCH(QString, next);
        QFETCH(QString, nextLanding);
        StandinFixture standin;
        AppOverStandin app(standin, {}, QSize(width, 800));
        // A first visit tells which reads the landing makes; the second finds them held.
        signInThroughLoginScreen(*app.window, usuario, landing);
        if (QTest::currentTestFailed())
            return;
        testsupport::letStrayRequestsArrive();
        const QSet<QString> reads = readsOf(standin, app.bearer());
        QVERIFY(!reads.isEmpty());
        QAbstractButton* sair = testsupport::waitForWidget(
            [&] { return app.chromeButton(QStringLiteral("Sair")); }, "the chrome's Sair");
        if (!sair)
            return;
        QTest::mouseClick(sair, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(app.location(), QStringLiteral("/login"), 10000);

        standin.clearFaults();
        // The boats answer: the boat chosen for the dashboard starts the reads of its boxes, held too.
        for (const QString& path : reads)
            if (path != QLatin1String("/barcos"))
                standin.hold(QStringLiteral("GET"), path, -1);
        signInThroughLoginScreen(*app.window, usuario, landing);
        if (QTest::currentTestFailed())
            return;
        const QString leaving = app.bearer();
        // Some reads go out only once others have answered: those held are enough.
        QTRY_VERIFY_WITH_TIMEOUT(readsOf(standin, leaving).intersects(reads), 10000);
        testsupport::letStrayRequestsArrive();
        sair = testsupport::waitForWidget([&] { return app.chromeButton(QStringLiteral("Sair")); },
                                          "the chrome's Sair");
        if (!sair)
            return;
        const testsupport::MessagesShown told(AppSnackbarHost::root());
        QTest::mouseClick(sair, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(app.location(), QStringLiteral("/login"), 10000);
        QTRY_VERIFY(app.window->findChild<LoginScreen*>());

        if (next.isEmpty()) {
            testsupport::letStrayRequestsArrive();
            standin.release();
        } else {
            signInThroughLoginScreen(*app.window, next, nextLanding);
            if (QTest::currentTestFailed())
                return;
            standin.release();
        }
        testsupport::letStrayRequestsArrive();
        // The held answers were read by now; what they set off (the holders that failed at the sign-out
        // waking their awaits) has run too.
        testsupport::letStrayRequestsArrive();
        QCOMPARE(app.location(), next.isEmpty() ? QStringLiteral("/login") : nextLanding);
        QVERIFY(!app.container->read(sessionExpiredProvider));
        if (next.isEmpty())
            QCOMPARE(told.count(), 0);
        else
            QVERIFY(told.latest() != kSessionExpiredMessage);
    }
};

QTEST_MAIN(TstSignOutReads)
#include "tst_sign_out_reads.moc"
