#include "app/quillmar_app.h"
#include "core/auth/session_providers.h"
#include "design/fonts/fonts.h"
#include "features/auth/data/organization_context_controller.h"
#include "features/auth/data/organization_context_lifecycle.h"
#include "features/auth/presentation/widgets/entrar_button.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/viagens/data/viagem_providers.h"
#include "support/app_over_standin.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTest>
#include <QUrlQuery>

// The lifetime wiring of the application as main builds it: the window, its wrapper chain and the
// stand-in behind it. Signing out and into another organisation, a session that ends without a
// sign-out, a return to the window and "Atualizar dados" each drop what the holders declare, and
// only that.
namespace {

// The lists a return to the window or "Atualizar dados" may reload.
const QStringList kDataPaths = {"/viagens",        "/barcos", "/contas-pagar",
                                "/contas-receber", "/caixa",  "/financeiro/consolidado"};

// How many times each list was loaded since the last clearFaults(): first pages only, keyed by path and
// boat filter, so a list read in several pages counts once.
QMap<QString, int> loads(const StandinFixture& standin) {
    QMap<QString, int> out;
    for (const auto& r : standin.requests()) {
        if (r.method != QLatin1String("GET"))
            continue;
        QString path = r.path;
        if (path.startsWith(QLatin1String("/v1/")))
            path = path.mid(3);
        if (!kDataPaths.contains(path))
            continue;
        const QUrlQuery query(r.query);
        if (query.hasQueryItem("page") && query.queryItemValue("page") != QLatin1String("1"))
            continue;
        if (query.hasQueryItem("barco_id"))
            path += "?barco_id=" + query.queryItemValue("barco_id");
        ++out[path];
    }
    return out;
}

QMap<QString, int> once(const QStringList& keys) {
    QMap<QString, int> out;
    for (const auto& k : keys)
        out[k] = 1;
    return out;
}

// The clock a return to the window is throttled by, moved by the test.
struct MovedClock {
    std::shared_ptr<qint64> now = std::make_shared<qint64>(1'000'000);

    AppStart startingOnIt() const {
        AppStart how;
        how.overrides.push_back(resumeThrottleClockProvider.overrideWithValue([now = now] { return *now; }));
        return how;
    }
};

// The application as main builds it, over the stand-in (the shared bench), with a clock the test moves.
struct ComposedApp : MovedClock, AppOverStandin {
    explicit ComposedApp(const StandinFixture& standin) : AppOverStandin(standin, startingOnIt()) {}

    ProviderContainer& c() { return *container; }

    // What the platform tells the application when its window comes back from the background.
    static void returnToWindow() {
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    }
};

} // namespace

class TstAppLifetime : public QObject {
    Q_OBJECT

    std::unique_ptr<StandinFixture> m_standin;

    // Signs in through the login screen, as a user would, and waits for the landing route.
    void signIn(ComposedApp& app, const QString& usuario) { signInThroughLoginScreen(*app.window, usuario); }

    // Opens the trips list and returns the boat ids of the trips it holds.
    QSet<QString> tripsShown(ComposedApp& app) {
        app.window->router().go(QStringLiteral("/viagens"));
        [&] {
            QTRY_COMPARE(app.location(), QStringLiteral("/viagens"));
            QTRY_VERIFY_WITH_TIMEOUT(
                app.c().exists(viagensProvider) && !app.c().read(viagensProvider).isLoading(), 10000);
        }();
        QSet<QString> barcos;
        for (const Viagem& v : app.c().read(viagensProvider).valueOr({}))
            barcos << v.barcoId;
        return barcos;
    }

    QSet<QString> boatIdsOf(ComposedApp& app) {
        QSet<QString> ids;
        for (const Barco& b : testsupport::await(app.c().future(barcosProvider)))
            ids << b.id;
        return ids;
    }

    // Screens watching every list of the resume list, for every boat of the organisation and for none.
    std::vector<Subscription> watchDataLists(ComposedApp& app, const QList<Barco>& barcos) {
        std::vector<Subscription> subs;
        auto& c = app.c();
        const auto ignore = [](const auto&) {};
        subs.push_back(c.listen(viagensProvider, ignore));
        subs.push_back(c.listen(barcosProvider, ignore));
        subs.push_back(c.listen(movimentosCaixaProvider, ignore));
        subs.push_back(c.listen(financeiroConsolidadoProvider, ignore));
        subs.push_back(c.listen(contasPagarProvider(std::nullopt), ignore));
        subs.push_back(c.listen(contasReceberProvider(std::nullopt), ignore));
        for (const Barco& b : barcos) {
            subs.push_back(c.listen(contasPagarProvider(b.id), ignore));
            subs.push_back(c.listen(contasReceberProvider(b.id), ignore));
        }
        return subs;
    }

    static bool dataListsSettled(ProviderContainer& c, const QList<Barco>& barcos) {
        bool loading = c.read(viagensProvider).isLoading() || c.read(barcosProvider).isLoading() ||
                       c.read(movimentosCaixaProvider).isLoading() ||
                       c.read(financeiroConsolidadoProvider).isLoading() ||
                       c.read(contasPagarProvider(std::nullopt)).isLoading() ||
                       c.read(contasReceberProvider(std::nullopt)).isLoading();
        for (const Barco& b : barcos)
            loading = loading || c.read(contasPagarProvider(b.id)).isLoading() ||
                      c.read(contasReceberProvider(b.id)).isLoading();
        return !loading;
    }

    static QStringList allMembers(const QString& path, const QList<Barco>& barcos) {
        QStringList keys{path};
        for (const Barco& b : barcos)
            keys << path + "?barco_id=" + b.id;
        return keys;
    }

private Q_SLOTS:
    void initTestCase() {
        initAssets();
        m_standin = std::make_unique<StandinFixture>();
    }
    void init() { m_standin->clearFaults(); }

    // Signing out of one organisation and into another shows only the second's data, and nothing is
    // fetched on behalf of nobody in between.
    void signOutThenAnotherOrganisationSeesOnlyItsOwnData() {
        ComposedApp app(*m_standin);
        signIn(app, QStringLiteral("dono"));
        if (QTest::currentTestFailed())
            return;
        const QSet<QString> demoBoats = boatIdsOf(app);
        const QSet<QString> first = tripsShown(app);
        QVERIFY(!first.isEmpty());
        QVERIFY(demoBoats.contains(first));

        QAbstractButton* sair = nullptr;
        QTRY_FIND(sair, app.chromeButton(QStringLiteral("Sair")));
        const int tripLoadsBeforeSignOut = loads(*m_standin).value("/viagens");
        QTest::mouseClick(sair, Qt::LeftButton);
        QTRY_COMPARE(app.location(), QStringLiteral("/login"));
        QVERIFY(app.store->values().isEmpty());
        // The trips and the organisation's context are gone; the boats hold none (the leaving shell may
        // still ask for them once, without a session).
        QTRY_VERIFY(!app.c().exists(viagensProvider));
        QTRY_VERIFY(!app.c().exists(barcosProvider) || !app.c().read(barcosProvider).hasValue());
        QVERIFY(!app.c().read(organizationContextProvider).valueOr(std::nullopt));
        QCOMPARE(loads(*m_standin).value("/viagens"), tripLoadsBeforeSignOut); // nothing fetched for nobody

        signIn(app, QStringLiteral("litoral"));
        if (QTest::currentTestFailed())
            return;
        // The landing dashboard shows the trips in progress, so the new user's trips may load at once; once.
        QVERIFY(loads(*m_standin).value("/viagens") <= tripLoadsBeforeSignOut + 1);
        const QSet<QString> litoralBoats = boatIdsOf(app);
        QCOMPARE(litoralBoats.size(), 1);
        QVERIFY(!litoralBoats.intersects(demoBoats));
        QCOMPARE(tripsShown(app), litoralBoats);
        QCOMPARE(loads(*m_standin).value("/viagens"), tripLoadsBeforeSignOut + 1);
        QCOMPARE(app.c().read(currentContaNomeProvider),
                 std::optional<QString>("Pesqueira Litoral Sul Ltda"));
    }

    // A session that ends without a sign-out (tokens that can no longer be renewed) and a sign-in to
    // another organisation: the change of organisation drops what the first one left cached.
    void sessionEndThenAnotherOrganisationSeesOnlyItsOwnData() {
        ComposedApp app(*m_standin);
        signIn(app, QStringLiteral("dono"));
        if (QTest::currentTestFailed())
            return;
        const QSet<QString> demoBoats = boatIdsOf(app);
        QVERIFY(demoBoats.contains(tripsShown(app)));

        m_standin->expireAllTokens();
        *app.now += 60'000;
        ComposedApp::returnToWindow(); // reloads the trips, which finds the session over
        QTRY_COMPARE_WITH_TIMEOUT(app.location(), QStringLiteral("/login"), 10000);

        signIn(app, QStringLiteral("litoral"));
        if (QTest::currentTestFailed())
            return;
        const QSet<QString> litoralBoats = boatIdsOf(app);
        QCOMPARE(tripsShown(app), litoralBoats);
        QVERIFY(!litoralBoats.intersects(demoBoats));
    }

    // A return to the window reloads every list of the resume list once, for every boat; another
    // within 30 s reloads nothing; one 30 s after the first reloads them all again.
    void returnToWindowReloadsTheResumeListAtMostEvery30Seconds() {
        ComposedApp app(*m_standin);
        signIn(app, QStringLiteral("dono"));
        if (QTest::currentTestFailed())
            return;
        const QList<Barco> barcos = testsupport::await(app.c().future(barcosProvider));
        auto subs = watchDataLists(app, barcos);
        QTRY_VERIFY_WITH_TIMEOUT(dataListsSettled(app.c(), barcos), 10000);

        const QMap<QString, int> everyList =
            once(QStringList{"/viagens", "/barcos", "/caixa", "/financeiro/consolidado"} +
                 allMembers("/contas-pagar", barcos) + allMembers("/contas-receber", barcos));
        m_standin->clearFaults();
        ComposedApp::returnToWindow();
        QTRY_COMPARE_WITH_TIMEOUT(loads(*m_standin), everyList, 10000);
        QTRY_VERIFY(dataListsSettled(app.c(), barcos));

        m_standin->clearFaults();
        *app.now += 10'000;
        ComposedApp::returnToWindow();
        // The context is fetched again; the lists are not.
        QTRY_COMPARE(m_standin->requestCount("GET", "/me/context"), 1);
        QCOMPARE(loads(*m_standin), (QMap<QString, int>{}));

        *app.now += 20'000; // 30 s after the first
        ComposedApp::returnToWindow();
        QTRY_COMPARE_WITH_TIMEOUT(loads(*m_standin), everyList, 10000);
    }

    // "Atualizar dados" reloads the trips, the boats and the selected boat's money lists with those of all
    // boats, but not what is cached for another boat.
    void refreshReloadsTheSelectedBoatsDataTheTripsAndTheBoats() {
        ComposedApp app(*m_standin);
        signIn(app, QStringLiteral("dono"));
        if (QTest::currentTestFailed())
            return;
        const QList<Barco> barcos = testsupport::await(app.c().future(barcosProvider));
        QVERIFY(barcos.size() >= 2);
        // The shell selects the first boat once the boats are known.
        QTRY_VERIFY(app.c().read(selectedBarcoProvider).has_value());
        const QString selected = *app.c().read(selectedBarcoProvider);
        auto subs = watchDataLists(app, barcos);
        QTRY_VERIFY_WITH_TIMEOUT(dataListsSettled(app.c(), barcos), 10000);

        QAbstractButton* atualizar = nullptr;
        QTRY_FIND(atualizar, app.chromeButton(QStringLiteral("Atualizar dados")));
        m_standin->clearFaults();
        QTest::mouseClick(atualizar, Qt::LeftButton);
        // The landing dashboard watches the selected boat's main box, one of that boat's money lists.
        const QMap<QString, int> expected =
            once({"/viagens", "/barcos", "/caixa", "/caixa?barco_id=" + selected, "/financeiro/consolidado",
                  "/contas-pagar", "/contas-pagar?barco_id=" + selected, "/contas-receber",
                  "/contas-receber?barco_id=" + selected});
        QTRY_COMPARE_WITH_TIMEOUT(loads(*m_standin), expected, 10000);
        QTRY_VERIFY(dataListsSettled(app.c(), barcos));
        QCOMPARE(loads(*m_standin), expected);
    }
};

QTEST_MAIN(TstAppLifetime)
#include "tst_app_lifetime.moc"
