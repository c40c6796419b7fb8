#include "app/app_routes.h"
#include "app/navigation_guard.h"
#include "core/http/http_client_provider.h"
#include "core/storage/storage_providers.h"
#include "features/app_version/data/version_check_providers.h"
#include "features/auth/presentation/permission_denied_screen.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "support/signed_in.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QJsonValue>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QVariantMap>

namespace {
// Method and path of the permission map request. Counting, faults and delays all use this pair, so
// they act on the same request.
const QString kGet = QStringLiteral("GET");
const QString kMe = QStringLiteral("/permissoes/me");
} // namespace

// The guard on the application's router, with the credential store and the permission map served by the
// stand-in.
class TstNavigationGuard : public QObject {
    Q_OBJECT

    std::unique_ptr<ProviderContainer> container;
    // Shared with the container through the override in init, so a session saved here is the one
    // the container's readers find.
    std::shared_ptr<SecureStorageService> storage;

    // Read from the container on each call, because init replaces the container and a kept
    // reference would outlive its router.
    Router& router() { return *container->read(appRouterProvider); }

    // Signs in through the client and stores the answer, as the login flow does.
    void signIn(const QString& usuario) {
        const QJsonObject body{
            {"usuario", usuario}, {"senha", StandinFixture::demoPassword()}, {"pin", QJsonValue::Null}};
        const HttpResponse answer =
            testsupport::await(container->read(httpClientProvider)
                                   ->post(QStringLiteral("/auth/login"), body, IdempotencyKey::generate()));
        // The login answer is not stored by the post itself. Saving it into the shared storage is
        // what makes the following navigations signed in.
        const SecureStorageService::Auth auth = testsupport::authFrom(answer.object());
        storage->saveAuth(auth);
        QVERIFY(!auth.token.isEmpty());
        // This also drops faults, so a test must call failWith or delay after signIn, not before.
        standin.clearFaults(); // counts start after sign-in
    }

    // Waits for the navigation to finish and returns where the router ended. The result equals the
    // argument when the guard let it through, and is the redirect target otherwise.
    QString landOn(const QString& location) {
        testsupport::await(router().go(location));
        return router().currentLocation();
    }

    // Counts since the last clearFaults, so successive checks within one test are cumulative.
    int mapRequests() const { return standin.requestCount(kGet, kMe); }

private Q_SLOTS:
    // QtTest calls this before every test function and every data row. The new memory store means
    // no token passes from one row to the next, and the guard is installed before the first
    // navigation.
    void init() {
        standin.clearFaults();
        storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
        container = std::make_unique<ProviderContainer>(
            std::vector<Override>{secureStorageProvider.overrideWithValue(storage),
                                  httpClientOptionsProvider.overrideWithValue(
                                      HttpClientOptions{.baseUrl = QUrl(standin.baseUrl())})});
        installNavigationGuard(router(), *container);
    }
    void cleanup() { container.reset(); }

    void withoutTokenOnlyOpenPathsOpen_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("landing");
        QTest::newRow("/home") << "/home"
                               << "/login";
        QTest::newRow("/conta") << "/conta"
                                << "/login";
        QTest::newRow("/atualizacao-obrigatoria") << "/atualizacao-obrigatoria"
                                                  << "/login";
        QTest::newRow("/sem-permissao") << "/sem-permissao"
                                        << "/login";
        QTest::newRow("/") << "/"
                           << "/";
        QTest::newRow("/login") << "/login"
                                << "/login";
        QTest::newRow("/conta-encerrada") << "/conta-encerrada"
                                          << "/conta-encerrada";
    }
    // The zero count shows that without a token the redirect is decided before the permission map
    // is asked for.
    void withoutTokenOnlyOpenPathsOpen() {
        QFETCH(QString, location);
        QFETCH(QString, landing);
        QCOMPARE(landOn(location), landing);
        QCOMPARE(mapRequests(), 0);
    }

    void ownersAndAdminsPassWithoutMapRequest_data() {
        QTest::addColumn<QString>("usuario");
        QTest::newRow("owner") << "dono";
        QTest::newRow("admin") << "admin";
    }
    // The landing must equal the whole location, so "/viagens?nova=1" has to keep its query as
    // well as its path.
    void ownersAndAdminsPassWithoutMapRequest() {
        QFETCH(QString, usuario);
        signIn(usuario);
        for (const QString& location : {QStringLiteral("/ajustes"), QStringLiteral("/financeiro"),
                                        QStringLiteral("/viagens?nova=1"), QStringLiteral("/home")})
            QCOMPARE(landOn(location), location);
        QCOMPARE(mapRequests(), 0);
    }

    // The count goes from 1 to 2 on the second guarded route, so an answer from the first
    // navigation is not reused for the next. It then stays at 2 through two open pages and one
    // refusal.
    void nonAdminFetchesTheMapAtEveryGuardedNavigation() {
        signIn(QStringLiteral("operador"));
        QCOMPARE(landOn(QStringLiteral("/viagens")), QStringLiteral("/viagens"));
        QCOMPARE(mapRequests(), 1);
        QCOMPARE(landOn(QStringLiteral("/producao")), QStringLiteral("/producao"));
        QCOMPARE(mapRequests(), 2);
        // No target, admin-only: no request.
        QCOMPARE(landOn(QStringLiteral("/conta")), QStringLiteral("/conta"));
        QCOMPARE(landOn(QStringLiteral("/conta/excluir")), QStringLiteral("/conta/excluir"));
        QCOMPARE(landOn(QStringLiteral("/ajustes")), QStringLiteral("/sem-permissao?from=%2Fajustes"));
        QCOMPARE(mapRequests(), 2);
    }

    void refusedLocationTravelsEncoded() {
        // The operator's profile refuses vendas / viagens / criar.
        signIn(QStringLiteral("operador"));
        // The refused location becomes a single query value: "/" turns into %2F, "?" into %3F and
        // "=" into %3D. Left bare, its own query could be confused with that of "/sem-permissao".
        QCOMPARE(landOn(QStringLiteral("/viagens?nova=1")),
                 QStringLiteral("/sem-permissao?from=%2Fviagens%3Fnova%3D1"));
        QCOMPARE(landOn(QStringLiteral("/viagens")), QStringLiteral("/viagens"));
    }

    // The guard reads the location through the router's own match, so a location cannot look like one
    // route to the guard and open another: an encoded "/" stays inside the id, and nothing after "#" is
    // query.
    void guardAndRouterReadOneParse_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("landing");
        QTest::addColumn<bool>("creationOpen");
        // The master's defaults refuse financeiro / dre / ver.
        QTest::newRow("trip dre") << "mestre"
                                  << "/viagens/42/dre"
                                  << "/sem-permissao?from=%2Fviagens%2F42%2Fdre" << false;
        // The id already holds an encoded slash, so its percent sign is encoded again: x%2F42
        // becomes x%252F42. Decoding "from" once gives back the location exactly as it was asked
        // for.
        QTest::newRow("trip dre, encoded slash in id")
            << "mestre"
            << "/viagens/x%2F42/dre"
            << "/sem-permissao?from=%2Fviagens%2Fx%252F42%2Fdre" << false;
        // The operator may see trips but not create them.
        QTest::newRow("nova after a fragment") << "operador"
                                               << "/viagens?x=1#&nova=1"
                                               << "/viagens?x=1" << false;
        QTest::newRow("nova in the query") << "operador"
                                           << "/viagens?x=1&nova=1"
                                           << "/sem-permissao?from=%2Fviagens%3Fx%3D1%26nova%3D1" << false;
        QTest::newRow("owner creates") << "dono"
                                       << "/viagens?x=1&nova=1"
                                       << "/viagens?x=1&nova=1" << true;
    }
    void guardAndRouterReadOneParse() {
        QFETCH(QString, usuario);
        QFETCH(QString, location);
        QFETCH(QString, landing);
        QFETCH(bool, creationOpen);
        signIn(usuario);
        QCOMPARE(landOn(location), landing);
        const RouteState& state = router().current();
        // Applies only to rows that land on the trips list, one with creationOpen false and one
        // with true. It checks the arguments the route hands its screen, so the ignored "nova"
        // after "#" must not open the creation form either.
        if (state.name == u"viagens") {
            const QVariantMap arguments = router().definitionFor(state)->arguments(state);
            QCOMPARE(arguments.value(QStringLiteral("abrirNovaViagem")).toBool(), creationOpen);
        }
    }

    // A 500 for the map neither opens everything nor closes everything: the same role still
    // reaches "/viagens" and is still refused "/financeiro".
    void mapFailureFallsBackToRoleDefaults() {
        signIn(QStringLiteral("mestre"));
        standin.failWith(kGet, kMe, 500, QJsonObject{{"message", "falhou"}});
        QCOMPARE(landOn(QStringLiteral("/viagens")), QStringLiteral("/viagens"));
        QCOMPARE(landOn(QStringLiteral("/financeiro")), QStringLiteral("/sem-permissao?from=%2Ffinanceiro"));
    }

    void blankRoleIsRefusedByDefaults() {
        // No role and no profile map: nothing widens access.
        signIn(QStringLiteral("sempapel"));
        QCOMPARE(landOn(QStringLiteral("/home")), QStringLiteral("/sem-permissao?from=%2Fhome"));
        QCOMPARE(landOn(QStringLiteral("/conta")), QStringLiteral("/conta"));
    }

    // With the flag set, even "/sem-permissao" and "/conta" are redirected, while "/login" stays
    // reachable. Once the flag is cleared, the update page no longer holds the user and leads to
    // "/home".
    void forcedUpdateCapturesEveryRoute() {
        signIn(QStringLiteral("financeiro"));
        container->set(forceUpdateRequiredProvider, true);
        for (const QString& location :
             {QStringLiteral("/sem-permissao"), QStringLiteral("/conta"), QStringLiteral("/home")})
            QCOMPARE(landOn(location), QStringLiteral("/atualizacao-obrigatoria"));
        QCOMPARE(landOn(QStringLiteral("/login")), QStringLiteral("/login"));
        container->set(forceUpdateRequiredProvider, false);
        QCOMPARE(landOn(QStringLiteral("/atualizacao-obrigatoria")), QStringLiteral("/home"));
    }

    void voltarLandsOnFirstAllowedRoute_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<bool>("serviceDown");
        QTest::addColumn<QString>("landing");
        QTest::newRow("mestre") << "mestre" << false << "/viagens";
        // The profile refuses the finance module: the map sends the user home.
        QTest::newRow("finance refused by map") << "financeiro2" << false << "/home";
        // Without the map the role's defaults decide.
        QTest::newRow("finance, service down") << "financeiro2" << true << "/financeiro";
        QTest::newRow("mestre, service down") << "mestre" << true << "/viagens";
    }
    // Each row starts from a refusal of "/pagar", yet no expected landing is "/pagar": the button
    // looks for a route the user may open instead of retrying the refused one.
    void voltarLandsOnFirstAllowedRoute() {
        QFETCH(QString, usuario);
        QFETCH(bool, serviceDown);
        QFETCH(QString, landing);
        signIn(usuario);
        if (serviceDown)
            standin.failWith(kGet, kMe, 503, QJsonObject{});
        QCOMPARE(landOn(QStringLiteral("/sem-permissao?from=%2Fpagar")),
                 QStringLiteral("/sem-permissao?from=%2Fpagar"));
        PermissionDeniedScreen screen(*container, router());
        // Taken after the navigation and before the click, so requests made while opening the page
        // are not credited to the button.
        const int before = mapRequests();
        QTest::mouseClick(screen.voltarButton(), Qt::LeftButton);
        // The click returns before the lookup has answered, so this polls while the event loop
        // runs.
        QTRY_COMPARE(router().currentLocation(), landing);
        // One lookup by the screen, then the guard's own check of the landing route.
        QVERIFY(mapRequests() >= before + 1);
    }

    void voltarStaysWhenNothingIsAllowed() {
        // The operator's profile leaves vendas / viagens / ver allowed, so refuse every module for this test.
        signIn(QStringLiteral("operador"));
        // Here failWith serves as a canned answer: status 200 with a body that replaces the
        // operator's own map, so the lookup succeeds and refuses the modules.
        standin.failWith(kGet, kMe, 200,
                         QJsonObject{{"permissoes", QJsonObject{{"vendas", false},
                                                                {"financeiro", false},
                                                                {"relatorios", false},
                                                                {"painel", false}}}});
        QCOMPARE(landOn(QStringLiteral("/viagens")), QStringLiteral("/sem-permissao?from=%2Fviagens"));
        PermissionDeniedScreen screen(*container, router());
        QTest::mouseClick(screen.voltarButton(), Qt::LeftButton);
        // No landing route is allowed: the screen goes to "/sem-permissao" itself.
        QTRY_COMPARE(router().currentLocation(), QStringLiteral("/sem-permissao"));
        // One request from the guard refusing "/viagens" and one from the screen's lookup. Going
        // to "/sem-permissao" adds none.
        QCOMPARE(mapRequests(), 2);
    }

    void voltarAfterScreenClosedDoesNothing() {
        signIn(QStringLiteral("mestre"));
        QCOMPARE(landOn(QStringLiteral("/sem-permissao")), QStringLiteral("/sem-permissao"));
        // The delay keeps the lookup unanswered while the screen is deleted, which is the
        // situation under test.
        standin.delay(kGet, kMe, 200);
        auto* screen = new PermissionDeniedScreen(*container, router());
        QTest::mouseClick(screen->voltarButton(), Qt::LeftButton);
        delete screen;
        // Confirms that the click really sent the lookup. Without this the unchanged location at
        // the end would prove nothing.
        QTRY_COMPARE(mapRequests(), 1);
        // A second read, sent later with the same delay, ends after the screen's own lookup has answered.
        testsupport::await(container->read(permissoesRepositoryProvider)->readMinhasPermissoes());
        // Runs whatever the late answer left queued, so a navigation started by it would show in
        // the comparison below. For this user a completed click would have led to "/viagens".
        QCoreApplication::processEvents();
        QCOMPARE(router().currentLocation(), QStringLiteral("/sem-permissao"));
    }

private:
    // One service serves all tests of the class, which is why init clears faults and counts left
    // by the previous one.
    StandinFixture standin;
};

QTEST_MAIN(TstNavigationGuard)
#include "tst_navigation_guard.moc"
