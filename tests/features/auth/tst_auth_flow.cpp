// Sign-in, landing, logout, the organization context, the splash gate and the login screen, against
// the stand-in over loopback.
#include "app/app_routes.h"
#include "auth_harness.h"
#include "core/auth/session_providers.h"
#include "core/config/app_settings.h"
#include "core/http/scripted_server.h"
#include "core/push/push_service.h"
#include "design/fonts/fonts.h"
#include "design/tokens/app_colors.h"
#include "features/auth/data/login_controller.h"
#include "features/auth/data/organization_context_controller.h"
#include "features/auth/data/organization_context_lifecycle.h"
#include "features/auth/data/session_actions.h"
#include "features/auth/presentation/conta_encerrada_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/widgets/entrar_button.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "shared/widgets/app_snackbar.h"
#include "support/messages_shown.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

// Shared by the demo accounts these tests sign in with. It is set during static initialization, so
// demoPassword() runs before QTEST_MAIN creates the application object.
const QString kPassword = StandinFixture::demoPassword();

// Signs in through the controller and runs the steps after success; answers the landing route.
QString signIn(ProviderContainer& c, const QString& usuario) {
    auto& controller = c.notifier(loginControllerProvider);
    // login() reports its outcome through the provider's state and not through a return value used
    // here, so the wait has to end before the state is read below.
    testsupport::await(controller.login(usuario, kPassword, std::nullopt));
    const LoginState state = c.read(loginControllerProvider);
    // A failed login comes back as "error: " plus its message, so a caller can compare one string
    // for both outcomes, and an unexpected refusal shows its reason in the failure output instead
    // of a bare mismatch.
    if (state.kind != LoginState::Kind::Success)
        return QStringLiteral("error: ") + state.message;
    // No screen stands behind this helper that could close halfway, so the "still mounted"
    // question that completeLogin asks is answered with true.
    const std::function<bool()> mounted = [] { return true; };
    const auto route = testsupport::await(completeLogin(&c, *state.response, mounted));
    // Without a landing route the answer is an empty string, which matches none of the routes the
    // tests expect and so fails their comparison.
    return route.value_or(QString());
}

// A window with a message host and the login screen, over a router without a guard.
struct LoginWindow {
    // The window is held by value and is the parent of the host and the screen, so it deletes
    // both. The raw pointers below are for access and must not be deleted.
    QWidget window;
    AppSnackbarHost* host;
    testsupport::MessagesShown shown;
    LoginScreen* screen;
    std::shared_ptr<Router> router;

    // The order matters: the assets come before any widget, the host before the recorder that
    // watches it, and the router before the screen that takes a reference to it. The container is
    // used by the screen for as long as it lives, so tests declare the AuthHarness before the
    // LoginWindow and it is destroyed after it.
    explicit LoginWindow(ProviderContainer& c) {
        initAssets();
        host = new AppSnackbarHost(&window);
        // Recording starts before the screen exists, so a message shown while the screen is being
        // built is caught too.
        shown = testsupport::MessagesShown(host);
        router = c.read(appRouterProvider);
        screen = new LoginScreen(c, *router, &window);
        window.resize(800, 900);
        // No layout places the screen, so it gets the window's size by hand, once. A later resize
        // of the window would not carry over to it.
        screen->resize(window.size());
        window.show();
    }
    // The name must be the object name of a line edit inside the screen. findChild answers null
    // for an unknown name, and the callers use the result without a check, so renaming a field in
    // the screen means renaming it here.
    QLineEdit* edit(const char* name) const { return screen->findChild<QLineEdit*>(QLatin1String(name)); }
    // Found by type and not by name, which works as long as the screen holds a single
    // EntrarButton.
    EntrarButton* entrar() const { return screen->findChild<EntrarButton*>(); }
    QToolButton* button(const char* name) const {
        return screen->findChild<QToolButton*>(QLatin1String(name));
    }
    // Replaces the field's content instead of adding to it. Both ways of entry pass through the
    // field's own validation. "  JOAO.Silva " is all ASCII and goes in as key clicks; "joão" holds
    // ã, code 227, and is inserted in one piece. An empty text counts as ASCII and types nothing,
    // so the field is just left cleared.
    void type(const char* name, const QString& text) const {
        edit(name)->clear();
        // QTest types ASCII only; other letters go in as a paste would.
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 128; });
        if (ascii)
            QTest::keyClicks(edit(name), text);
        else
            edit(name)->insert(text);
    }
    // The latest message since `shown` was last marked, also once it has left the screen.
    QString toast() const { return shown.latest(); }
};

} // namespace

class TstAuthFlow : public QObject {
    Q_OBJECT
private:
    // Created in initTestCase and not with the object, so the server starts when the run begins.
    std::unique_ptr<StandinFixture> m_fixture;

private slots:
    void initTestCase() { m_fixture = std::make_unique<StandinFixture>(); }
    // Qt Test calls this before each test function and again before each data row, so a fault set
    // for one row does not reach the next.
    void init() { m_fixture->clearFaults(); }

    // The last two rows repeat a role with its permission map failing and expect the same route as
    // before: the landing of these two roles must not depend on that call succeeding.
    void landsWhereTheRoleMayGo_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<bool>("permissionsDown");
        QTest::addColumn<QString>("route");
        QTest::newRow("owner") << "dono" << false << "/home";
        QTest::newRow("mestre") << "mestre" << false << "/viagens";
        QTest::newRow("financeiro") << "financeiro" << false << "/financeiro";
        QTest::newRow("socio") << "socio" << false << "/home";
        QTest::newRow("mestre, permission map down") << "mestre" << true << "/viagens";
        QTest::newRow("financeiro, permission map down") << "financeiro" << true << "/financeiro";
    }
    void landsWhereTheRoleMayGo() {
        QFETCH(QString, usuario);
        QFETCH(bool, permissionsDown);
        QFETCH(QString, route);
        if (permissionsDown)
            m_fixture->failWith(QStringLiteral("GET"), QStringLiteral("/permissoes/me"), 503, {});
        // Built after the fault is in place, since the sign-in below is what asks for the
        // permissions.
        AuthHarness h(m_fixture->baseUrl());
        QCOMPARE(signIn(h.c(), usuario), route);
        // The session is stored and the context fetched for this user.
        QVERIFY(h.storage->readToken().has_value());
        // Loading, failed and signed-out states all collapse into an empty optional here, so the
        // next check covers the three of them.
        const auto ctx = h.c().read(organizationContextProvider).valueOr(std::nullopt);
        QVERIFY(ctx.has_value());
        // The demo users carry their role as user name, except "dono", whose role is "admin".
        QCOMPARE(ctx->usuario.papel, usuario == QLatin1String("dono") ? QStringLiteral("admin") : usuario);
        QCOMPARE(h.c().read(currentContaNomeProvider).value_or(QString()),
                 QStringLiteral("Pescados Boa Maré Ltda"));
        // Compared with an optional that holds true, so a flag that was never written fails just
        // as a false one does.
        QCOMPARE(h.prefs->getBool(QStringLiteral("device_had_successful_login")), std::optional<bool>(true));
    }

    void failedAttemptLeavesNoSession() {
        AuthHarness h(m_fixture->baseUrl());
        // The successful sign-in comes first so that there is a stored session to lose. Without it
        // the store would be empty anyway and the last check would prove nothing.
        QCOMPARE(signIn(h.c(), QStringLiteral("dono")), QStringLiteral("/home"));
        auto& controller = h.c().notifier(loginControllerProvider);
        testsupport::await(controller.login(QStringLiteral("dono"), QStringLiteral("errada"), std::nullopt));
        const LoginState state = h.c().read(loginControllerProvider);
        // The cast to int lets QCOMPARE print the two kinds as numbers when they differ.
        QCOMPARE(int(state.kind), int(LoginState::Kind::Error));
        QCOMPARE(state.message, QStringLiteral("Usuário ou senha inválidos."));
        // The wrong password also removes the session of the earlier sign-in: a failed attempt
        // does not fall back to the previous user.
        QVERIFY(h.store->values().isEmpty());
    }

    // Each row spoils one field of an otherwise complete answer. A default QJsonValue is null and
    // stands for "remove the field", so a row cannot express a field that is present with the
    // value null.
    void malformedAnswerFailsWithTheGenericText_data() {
        QTest::addColumn<QString>("drop");
        QTest::addColumn<QJsonValue>("replace");
        QTest::newRow("owner flag missing") << "is_account_owner" << QJsonValue();
        QTest::newRow("role as number") << "papel" << QJsonValue(7);
        QTest::newRow("token missing") << "access_token" << QJsonValue();
    }
    void malformedAnswerFailsWithTheGenericText() {
        QFETCH(QString, drop);
        QFETCH(QJsonValue, replace);
        // Complete and well typed before the row's change, so a failure can be traced to that one
        // field.
        QJsonObject body{{"access_token", "t"},      {"refresh_token", "r"}, {"papel", "admin"},
                         {"conta_id", "c"},          {"nome", "N"},          {"usuario_id", "u"},
                         {"is_account_owner", true}, {"conta_nome", "X"}};
        if (replace.isNull())
            body.remove(drop);
        else
            body.insert(drop, replace);
        // The status stays 200, so the login has to fail while the body is read and not because of
        // the HTTP status.
        m_fixture->failWith(QStringLiteral("POST"), QStringLiteral("/auth/login"), 200, body);
        AuthHarness h(m_fixture->baseUrl());
        QCOMPARE(signIn(h.c(), QStringLiteral("dono")),
                 QStringLiteral("error: Não foi possível entrar. Tente novamente."));
        // The error carries no code, which separates an unreadable answer from a refusal that the
        // server named.
        QCOMPARE(h.c().read(loginControllerProvider).code, std::optional<QString>());
        // Nothing of the partly valid answer may be stored, not even the tokens that were present
        // and well formed.
        QVERIFY(h.store->values().isEmpty());
    }

    void loginClearsTheSelectedBoat() {
        AuthHarness h(m_fixture->baseUrl());
        // Remembered from an earlier run.
        h.prefs->setString(QStringLiteral("selected_barco_id"), QStringLiteral("b1"));
        QCOMPARE(signIn(h.c(), QStringLiteral("dono")), QStringLiteral("/home"));
        // Both places are checked here and below: the stored preference, which would come back on
        // the next start, and the provider's value in memory.
        QVERIFY(!h.prefs->getString(QStringLiteral("selected_barco_id")));
        QVERIFY(!h.c().read(selectedBarcoProvider));
        // The same user again: cleared again.
        testsupport::await(h.c().notifier(selectedBarcoProvider).select(QStringLiteral("b2")));
        QCOMPARE(h.prefs->getString(QStringLiteral("selected_barco_id")),
                 std::optional<QString>(QStringLiteral("b2")));
        QCOMPARE(signIn(h.c(), QStringLiteral("dono")), QStringLiteral("/home"));
        QVERIFY(!h.prefs->getString(QStringLiteral("selected_barco_id")));
        QVERIFY(!h.c().read(selectedBarcoProvider));
    }

    void logoutLeavesNothingBehind() {
        AuthHarness h(m_fixture->baseUrl());
        // A holder nobody lists anywhere: per user by default, so the sign-out drops it too.
        const Provider<int> probe{"perUserProbe", [](Ref) { return 1; }};
        QCOMPARE(signIn(h.c(), QStringLiteral("dono")), QStringLiteral("/home"));
        // Providers are built when first read. Without this read the probe would not exist before
        // the logout either, and the exists() check at the end would pass for nothing.
        h.c().read(probe);
        QCOMPARE(testsupport::await(h.c().future(currentPapelProvider)),
                 std::optional<QString>(QStringLiteral("admin")));
        // Kept to compare with the service read after the logout; a different one there shows that
        // the signed-in user's service was dropped and built again.
        const auto pushBefore = h.c().read(pushServiceProvider);
        const auto barcos = testsupport::await(h.c().future(barcosProvider));
        // Needed before first() below, which must not be called on an empty list.
        QVERIFY(!barcos.isEmpty());
        testsupport::await(h.c().notifier(selectedBarcoProvider).select(barcos.first().id));
        // Taken after the list has arrived and before the logout, so the count at the end of the
        // test can be exact.
        const int barcosReads = m_fixture->requestCount(QStringLiteral("GET"), QStringLiteral("/barcos"));

        // Has to be announced before the logout. Qt Test also fails the test when an announced
        // message does not appear, so this line proves as well that the logout reaches the push
        // service's unregister step.
        QTest::ignoreMessage(QtDebugMsg, "[PushService] unregister: sem token registrado nesta sessão, skip");
        testsupport::await(performLogout(h.container.get()));

        QVERIFY(h.store->values().isEmpty());
        QVERIFY(!h.storage->readToken());
        QVERIFY(!h.prefs->getString(QStringLiteral("selected_barco_id")));
        QVERIFY(!h.c().read(selectedBarcoProvider));
        QVERIFY(!h.c().read(organizationContextProvider).valueOr(std::nullopt));
        QVERIFY(!h.c().read(currentContaNomeProvider));
        // Asked through the future and not read at once, because the role is computed again after
        // the logout and has to settle on "no role".
        QCOMPARE(testsupport::await(h.c().future(currentPapelProvider)), std::optional<QString>());
        QVERIFY(h.c().read(pushServiceProvider) != pushBefore);
        QVERIFY(!h.c().exists(probe));
        // The logout is local: it empties the device's state without telling the server.
        QCOMPARE(m_fixture->requestCount(QStringLiteral("POST"), QStringLiteral("/auth/logout")), 0);

        // The next user gets their own role, context and landing.
        QCOMPARE(signIn(h.c(), QStringLiteral("mestre")), QStringLiteral("/viagens"));
        QCOMPARE(testsupport::await(h.c().future(currentPapelProvider)),
                 std::optional<QString>(QStringLiteral("mestre")));
        QCOMPARE(h.c().read(organizationContextProvider).valueOr(std::nullopt)->usuario.papel,
                 QStringLiteral("mestre"));
        const PermissionMap permissoes = testsupport::await(h.c().future(minhasPermissoesProvider));
        QVERIFY(permissoes.contains(QStringLiteral("vendas")));
        testsupport::await(h.c().future(barcosProvider));
        // Exactly one more read than before the logout. With no increase the second user would
        // have been given the first user's cached list; a larger one would mean repeated fetching.
        QCOMPARE(m_fixture->requestCount(QStringLiteral("GET"), QStringLiteral("/barcos")), barcosReads + 1);
    }

    void contextRefreshKeepsTheLastGoodOne() {
        AuthHarness h(m_fixture->baseUrl());
        QCOMPARE(signIn(h.c(), QStringLiteral("dono")), QStringLiteral("/home"));
        auto& controller = h.c().notifier(organizationContextProvider);
        const auto good = h.c().read(organizationContextProvider).valueOr(std::nullopt);
        // Without a good context at the start, the comparisons below would hold between two empty
        // values.
        QVERIFY(good);

        // An answer without "organizacao": reported, previous context kept, nothing else changes.
        m_fixture->failWith(
            QStringLiteral("GET"), QStringLiteral("/me/context"), 200,
            QJsonObject{
                {"usuario", QJsonObject{{"id", "u"}, {"papel", "mestre"}, {"is_account_owner", false}}}});
        // The incomplete answer names the role "mestre" while the signed-in user is "admin", so
        // applying even its user part would show as a difference from the earlier context.
        const auto returned = testsupport::await(controller.refresh());
        QCOMPARE(returned, good);
        QCOMPARE(h.c().read(organizationContextProvider).valueOr(std::nullopt), good);
        // A failed refresh must not leave the provider waiting or in error, since its readers
        // would then lose the context that was kept.
        QVERIFY(!h.c().read(organizationContextProvider).isLoading());
        QVERIFY(!h.c().read(organizationContextProvider).hasError());

        // An organization without a name clears the shown account name.
        m_fixture->failWith(
            QStringLiteral("GET"), QStringLiteral("/me/context"), 200,
            QJsonObject{{"usuario", QJsonObject{{"id", "u"}, {"papel", "admin"}, {"is_account_owner", true}}},
                        {"organizacao", QJsonObject{{"id", "o"}, {"nome", QJsonValue::Null}}}});
        testsupport::await(controller.refresh());
        QVERIFY(!h.c().read(currentContaNomeProvider));
    }

    void resumeRefreshesTheContextWhileSignedIn() {
        AuthHarness h(m_fixture->baseUrl());
        QCOMPARE(signIn(h.c(), QStringLiteral("dono")), QStringLiteral("/home"));
        // Drops the context request made by the sign-in, so the counts below cover the resumes
        // alone.
        m_fixture->clearFaults();
        int builds = 0;
        // Counts how often it is built. It is kept alive, so having no listener is no cause for a
        // rebuild, and its lifetime ends with the user or on a Resume event, which makes the
        // counter show when a resume dropped the cached values.
        const Provider<int> probe{"resumeProbe", [&builds](Ref) { return ++builds; }, KeepAlive::Yes,
                                  Lifetime::perUser().on(LifetimeEvent::Resume)};
        // Build number 1. A dropped holder is built again at its next read and not at the moment
        // it is dropped, hence a read after every resume below.
        h.c().read(probe);
        // A clock the test moves by hand, in milliseconds. The lifecycle reads it through the
        // reference captured below, so no real waiting is needed.
        qint64 now = 1'000'000;
        OrganizationContextLifecycle lifecycle(h.c(), nullptr, [&now] { return now; });
        lifecycle.onResumed();
        h.c().read(probe);
        // Ten seconds after the first resume, too soon for another drop: the probe stays at build
        // 2 while the context is fetched all the same.
        now += 10'000;
        lifecycle.onResumed();
        h.c().read(probe);
        // Both resumes refresh the context; only the first drops the cached lists.
        QTRY_COMPARE(m_fixture->requestCount(QStringLiteral("GET"), QStringLiteral("/me/context")), 2);
        QCOMPARE(builds, 2);
        // The clock is now at 1,040,000: 40 seconds after the resume that dropped the lists and 30
        // after the latest one. That is long enough for a second drop, so the probe reaches build
        // 3.
        now += 30'000;
        lifecycle.onResumed();
        h.c().read(probe);
        QCOMPARE(builds, 3);
        QTRY_COMPARE(m_fixture->requestCount(QStringLiteral("GET"), QStringLiteral("/me/context")), 3);
    }

    // --- splash gate ---

    void splashWithoutTokenGoesToLoginWithoutRequests() {
        // A minimum of its own, short: what counts is that the splash keeps it, not how long it is.
        constexpr int kMinimoMs = 400;
        AuthHarness h(m_fixture->baseUrl(), {splashMinimumDurationProvider.overrideWithValue(
                                                std::chrono::milliseconds(kMinimoMs))});
        initAssets();
        auto router = h.c().read(appRouterProvider);
        // The splash acts only while the router shows it.
        testsupport::await(router->go(QStringLiteral("/")));
        QElapsedTimer clock;
        // Started before the splash is built, so the measured time can't come out shorter than the
        // time the splash was up.
        clock.start();
        SplashOrGateScreen splash(h.c(), *router);
        // The 5 seconds are a limit for the wait and not an expected duration; they leave ample
        // room above the 400 ms minimum.
        QTRY_COMPARE_WITH_TIMEOUT(router->currentLocation(), QStringLiteral("/login"), 5000);
        QVERIFY2(clock.elapsed() >= kMinimoMs, qPrintable(QString::number(clock.elapsed())));
        // With no stored token there is nothing to validate, so the splash must decide without
        // asking for the context or for new tokens.
        QCOMPARE(m_fixture->requestCount(QStringLiteral("GET"), QStringLiteral("/me/context")), 0);
        QCOMPARE(m_fixture->requestCount(QStringLiteral("POST"), QStringLiteral("/auth/refresh")), 0);
    }

    void splashWithTokenAndServiceDownEndsOnLogin() {
        // Filled in by the block below. The server takes a port and gives it up at the end of the
        // block, which leaves an address where nobody listens and connections are refused at once
        // instead of timing out.
        int deadPort = 0;
        {
            ScriptedServer probe([](const ReceivedRequest&, httplib::Response&) {});
            deadPort = probe.port();
        }
        AuthHarness h(QStringLiteral("http://127.0.0.1:%1/v1").arg(deadPort));
        // The values go in by position, in the order of the login answer's fields: both tokens,
        // role, account id, name, user id, owner flag and account name. The account name is the
        // one checked at the end.
        h.storage->saveAuth({QStringLiteral("tok"), QStringLiteral("ref"), QStringLiteral("admin"),
                             QStringLiteral("c"), QStringLiteral("N"), QStringLiteral("u"), true,
                             QStringLiteral("Conta Guardada")});
        auto router = h.c().read(appRouterProvider);
        // The splash acts only while the router shows it.
        testsupport::await(router->go(QStringLiteral("/")));
        QElapsedTimer clock;
        clock.start();
        SplashOrGateScreen splash(h.c(), *router);
        // Longer than the 5.5 seconds allowed below, so a splash that is merely too slow still
        // arrives and is reported with its measured time.
        QTRY_COMPARE_WITH_TIMEOUT(router->currentLocation(), QStringLiteral("/login"), 8000);
        // The refresh failed at once; the version wait is at most 3 s on top of it.
        QVERIFY2(clock.elapsed() < 3000 + 2500, qPrintable(QString::number(clock.elapsed())));
        // The account name comes from the stored session, so it is there although the server never
        // answered, while the context, which needs an answer, stays empty.
        QCOMPARE(h.c().read(currentContaNomeProvider),
                 std::optional<QString>(QStringLiteral("Conta Guardada")));
        QVERIFY(!h.c().read(organizationContextProvider).valueOr(std::nullopt));
    }

    // --- the login screen ---

    void userNameIsSentTrimmedAndLowerCased() {
        // Answers by path so that the whole sign-in can finish: the login, the context, and an
        // empty permission map for whatever else is asked. A scripted server is used because the
        // test looks at the bodies and headers that were sent.
        ScriptedServer server([](const ReceivedRequest& req, httplib::Response& res) {
            if (req.path == "/v1/auth/login")
                res.set_content(
                    R"({"access_token":"t","refresh_token":"r","papel":"admin","conta_id":"c","nome":"N",
                    "usuario_id":"u","is_account_owner":true,"conta_nome":null})",
                    "application/json");
            else if (req.path == "/v1/me/context")
                res.set_content(R"({"usuario":{"id":"u","papel":"admin","is_account_owner":true},
                    "organizacao":{"id":"o","nome":"X"}})",
                                "application/json");
            else
                res.set_content(R"({"permissoes":{}})", "application/json");
        });
        AuthHarness h(server.baseUrl());
        LoginWindow w(h.c());
        // The surrounding blanks and the capitals are to vanish, giving "joao.silva". The password
        // below also has blanks around it, and those must reach the server as typed.
        w.type("usuario-input", QStringLiteral("  JOAO.Silva "));
        w.type("senha-input", QStringLiteral(" s3nha "));
        QTest::mouseClick(w.entrar(), Qt::LeftButton);
        QTRY_COMPARE(w.router->currentLocation(), QStringLiteral("/home"));
        // Read after the landing, when the sign-in is complete. The login has to be the first
        // request, since the later ones depend on its token.
        const auto requests = server.requests();
        QVERIFY(!requests.empty());
        const QJsonObject body =
            QJsonDocument::fromJson(QByteArray::fromStdString(requests.front().body)).object();
        QCOMPARE(requests.front().path, std::string("/v1/auth/login"));
        QCOMPARE(body.value("usuario").toString(), QStringLiteral("joao.silva"));
        QCOMPARE(body.value("senha").toString(), QStringLiteral(" s3nha "));
        // The key must be in the body with an explicit null, so both its presence and its value
        // are checked.
        QVERIFY(body.contains("pin") && body.value("pin").isNull());
        // Signing in happens without a session, so no Authorization header may go along.
        QVERIFY(requests.front().header("Authorization").empty());
    }

    // Keys only: the user name, Tab, the password, Enter signs in. Tab from the user name goes to the
    // password, not to the user field's icon buttons, which come after the form's fields and "Entrar".
    void keysOnlySignIn() {
        AuthHarness h(m_fixture->baseUrl());
        LoginWindow w(h.c());
        // Keyboard focus belongs to the active window; without this call focusWidget() could stay
        // null and the key clicks would have no target.
        QApplication::setActiveWindow(&w.window);
        w.edit("usuario-input")->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(w.edit("usuario-input")->hasFocus());
        // The keys go to whichever widget has the focus and not to a field looked up by name, so a
        // Tab that led to the wrong place would be noticed.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("dono"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.edit("senha-input"));
        QTest::keyClicks(QApplication::focusWidget(), kPassword);
        // The rest of the chain, for the record: "Entrar", then the icon buttons in reading order.
        QStringList chain;
        // The focus chain is a ring, so the walk starts behind the password and ends on reaching
        // the user name again. It also runs through widgets that are no Tab stops, hidden or
        // outside the screen; the condition below skips those, among them the PIN field, which is
        // hidden outside PIN mode.
        for (QWidget* f = w.edit("senha-input")->nextInFocusChain(); f != w.edit("usuario-input");
             f = f->nextInFocusChain())
            if ((f->focusPolicy() & Qt::TabFocus) && f->isVisibleTo(w.screen) && w.screen->isAncestorOf(f))
                chain << f->objectName();
        // Just the first four stops are fixed. Further ones may follow without failing the test.
        QCOMPARE(chain.mid(0, 4), QStringList({"entrarButton", "salvarUsuarioButton", "mostrarUsuarioButton",
                                               "mostrarSenhaButton"}));
        // Walking the chain did not move the focus, so Enter still goes to the password field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(w.router->currentLocation(), QStringLiteral("/home"), 10000);
    }

    // The screen opens ready to type: the user name, or the password when the name is remembered; the first
    // Tab goes on to the next field, and no scroll area of the screen is ever a stop.
    void opensWithTheFieldToFillFocused_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("afterTab");
        QTest::newRow("no user remembered") << ""
                                            << "usuario-input"
                                            << "senha-input";
        QTest::newRow("user remembered") << "dono"
                                         << "senha-input"
                                         << "entrarButton";
    }
    void opensWithTheFieldToFillFocused() {
        QFETCH(QString, saved);
        QFETCH(QString, focused);
        QFETCH(QString, afterTab);
        AuthHarness h(m_fixture->baseUrl());
        // Stored before the window is built, because the screen picks up the remembered name when
        // it opens. The empty row stores nothing at all, which is not the same as storing an empty
        // name.
        if (!saved.isEmpty())
            h.prefs->setString(QStringLiteral("saved_usuario"), saved);
        LoginWindow w(h.c());
        QApplication::setActiveWindow(&w.window);
        // The focus arrives through the event loop, so it is waited for before its owner is asked
        // for a name.
        QTRY_VERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), afterTab);
        // Round the whole chain: every stop is a control of the form.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(!qobject_cast<QScrollArea*>(QApplication::focusWidget()),
                     qPrintable(QApplication::focusWidget()->objectName()));
        }
    }

    // Neither sign-in screen keeps a scroll area in the Tab chain: the first Tab of the account-closed
    // screen goes to "Voltar ao início".
    void signInScreensHaveNoScrollAreaStop() {
        AuthHarness h(m_fixture->baseUrl());
        initAssets();
        auto router = h.c().read(appRouterProvider);
        ContaEncerradaScreen encerrada(h.c(), *router);
        LoginScreen login(h.c(), *router);
        // First the focus policies are checked, which needs no visible window and also covers
        // areas that a Tab walk might not reach. Item views are scroll areas too but are exempt,
        // since they take the focus for choosing an entry.
        for (QWidget* screen : std::initializer_list<QWidget*>{&encerrada, &login})
            for (auto* area : screen->findChildren<QAbstractScrollArea*>())
                QVERIFY2(!(area->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractItemView*>(area),
                         qPrintable(area->metaObject()->className()));
        encerrada.resize(800, 900);
        encerrada.show();
        QApplication::setActiveWindow(&encerrada);
        // Sent to the screen itself, as no field has been given the focus before this first Tab.
        QTest::keyClick(&encerrada, Qt::Key_Tab);
        QTRY_VERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("voltarButton"));
    }

    // Each row breaks one rule: "ab" is one character under the minimum of 3, while "jo-ao" and
    // "joão" are long enough but hold a character outside the allowed set. "DONO" gets past the
    // name check because capitals are accepted, so that row reaches the password check. When the
    // name is wrong the password is "x", so the message can't be about a missing password.
    void formChecksStopTheSubmit_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty user") << ""
                                    << "x"
                                    << "Informe o usuário";
        QTest::newRow("short user") << "ab"
                                    << "x"
                                    << "Use 3 a 30 caracteres: a-z, 0-9, ponto ou _";
        QTest::newRow("hyphen") << "jo-ao"
                                << "x"
                                << "Use 3 a 30 caracteres: a-z, 0-9, ponto ou _";
        QTest::newRow("accent") << "joão"
                                << "x"
                                << "Use 3 a 30 caracteres: a-z, 0-9, ponto ou _";
        QTest::newRow("empty password") << "DONO"
                                        << ""
                                        << "Informe a senha";
    }
    void formChecksStopTheSubmit() {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        QFETCH(QString, toast);
        AuthHarness h(m_fixture->baseUrl());
        LoginWindow w(h.c());
        w.type("usuario-input", usuario);
        w.type("senha-input", senha);
        QTest::mouseClick(w.entrar(), Qt::LeftButton);
        // Read straight after the click, without waiting: the form is checked before anything is
        // sent, so the message has to be there already.
        QCOMPARE(w.toast(), toast);
        QCOMPARE(w.host->currentBackground(), AppColorsCtx::col(w.host).danger());
        // A count of zero right after the click could just mean that the request is still on its
        // way, so late ones are given time to arrive first.
        testsupport::letStrayRequestsArrive();
        QCOMPARE(m_fixture->requestCount(QStringLiteral("POST"), QStringLiteral("/auth/login")), 0);
    }

    // The screen's reaction to each error code: the toast, PIN mode, and which fields are cleared.
    // Every row starts in PIN mode (a real first login of "novato") with a typed PIN.
    void reactionToErrors_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("pinKept");
        QTest::addColumn<bool>("senhaKept");
        QTest::newRow("pin_required") << 403 << R"({"error":"pin_required","message":"srv"})"
                                      << "Informe o PIN de ativacao." << true << true;
        QTest::newRow("pin_invalid") << 401 << R"({"error":"pin_invalid","message":"srv"})"
                                     << "PIN invalido. Tente novamente." << false << true;
        // Here the code sits inside "detail" and not at the top level as in the other PIN rows, so
        // both shapes of the error body have to be understood.
        QTest::newRow("pin_expired") << 403 << R"({"detail":{"error":"pin_expired","message":"srv"}})"
                                     << "PIN expirado. Peca ao administrador para gerar um novo." << false
                                     << true;
        QTest::newRow("pin_blocked")
            << 403 << R"({"error":"pin_blocked","message":"srv"})"
            << "PIN bloqueado apos 5 tentativas. Peca ao administrador para gerar um novo." << false << true;
        // This answer has no error code, and the server's own message is what gets shown.
        QTest::newRow("wrong password") << 401 << R"({"message":"Usuário ou senha inválidos."})"
                                        << "Usuário ou senha inválidos." << false << false;
        QTest::newRow("account closed")
            << 403 << R"({"error":"account_closed"})"
            << "Esta conta foi encerrada. Entre em contato com a sua empresa para criar uma nova conta."
            << false << false;
        QTest::newRow("409 cnpj") << 409 << R"({"error":"cnpj_em_uso"})"
                                  << "Esse CNPJ ja esta cadastrado" << false << false;
        // The reason inside "ctx" is preferred to the plain "msg", so "Motivo" is expected and not
        // "m".
        QTest::newRow("422 reason") << 422 << R"({"detail":[{"msg":"m","ctx":{"reason":"Motivo"}}]})"
                                    << "Motivo" << false << false;
        QTest::newRow("503") << 503 << R"({"message":"x"})"
                             << "Servico indisponivel no momento. Tente novamente em instantes." << false
                             << false;
    }
    void reactionToErrors() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, toast);
        QFETCH(bool, pinKept);
        QFETCH(bool, senhaKept);
        AuthHarness h(m_fixture->baseUrl());
        LoginWindow w(h.c());
        auto* pin = w.edit("pin-input");
        QVERIFY(!pin->isVisibleTo(w.screen));
        w.type("usuario-input", QStringLiteral("novato"));
        w.type("senha-input", kPassword);
        QTest::mouseClick(w.entrar(), Qt::LeftButton);
        QTRY_VERIFY(w.screen->isPinMode());
        QCOMPARE(w.toast(), QStringLiteral("Informe o PIN de ativacao."));
        QVERIFY(pin->isVisibleTo(w.screen));
        // PIN mode opens while the error is being handled. Waiting for Idle makes sure that this
        // handling is over before the second attempt starts.
        QTRY_COMPARE(int(h.c().read(loginControllerProvider).kind), int(LoginState::Kind::Idle));

        w.type("pin-input", QStringLiteral("1234"));
        // Set after the first login, which had to get the normal answer. The body goes out as raw
        // bytes, so a row controls the exact JSON.
        m_fixture->failWithRaw(QStringLiteral("POST"), QStringLiteral("/auth/login"), status, body.toUtf8());
        w.shown.mark(); // "pin_required" repeats the message that opened PIN mode
        QTest::keyClick(pin, Qt::Key_Return);
        // The first login plus the one with the PIN. This wait has to come before the next one:
        // the state is also Idle before the request leaves, so waiting for Idle alone could end
        // too early and read the old toast.
        QTRY_COMPARE(m_fixture->requestCount(QStringLiteral("POST"), QStringLiteral("/auth/login")), 2);
        QTRY_COMPARE(int(h.c().read(loginControllerProvider).kind), int(LoginState::Kind::Idle));
        QCOMPARE(w.toast(), toast);
        QVERIFY(w.screen->isPinMode()); // only a success leaves PIN mode
        // The user name is checked below as well and stays in all rows, so a retry never needs it
        // typed again.
        QCOMPARE(pin->text(), pinKept ? QStringLiteral("1234") : QString());
        QCOMPARE(w.edit("senha-input")->text(), senhaKept ? kPassword : QString());
        QCOMPARE(w.edit("usuario-input")->text(), QStringLiteral("novato"));
        QVERIFY(h.store->values().isEmpty());
    }

    void pinModeChecksAndSuccess() {
        // A server of its own, because a successful activation changes "novato" for good, and
        // reactionToErrors needs that user still waiting for the PIN on the shared one.
        StandinFixture fresh; // spends the activation PIN
        AuthHarness h(fresh.baseUrl());
        LoginWindow w(h.c());
        w.type("usuario-input", QStringLiteral("novato"));
        w.type("senha-input", kPassword);
        // Outside PIN mode Enter in the password field submits the form; further down the same key
        // must do nothing.
        QTest::keyClick(w.edit("senha-input"), Qt::Key_Return);
        QTRY_VERIFY(w.screen->isPinMode());
        QTRY_COMPARE(int(h.c().read(loginControllerProvider).kind), int(LoginState::Kind::Idle));
        auto* pin = w.edit("pin-input");
        QCOMPARE(pin->objectName(), QStringLiteral("pin-input"));
        // Digits only, at most four.
        QTest::keyClicks(pin, QStringLiteral("1a2-3 45"));
        // From "1a2-3 45" the letter, the hyphen and the blank are dropped, and the fifth digit no
        // longer fits, which leaves "1234".
        QCOMPARE(pin->text(), QStringLiteral("1234"));
        // Enter in the password field does nothing in PIN mode; a short PIN is refused before sending.
        QTest::keyClick(w.edit("senha-input"), Qt::Key_Return);
        w.type("pin-input", QStringLiteral("482"));
        w.shown.mark(); // the refusal repeats the message that opened PIN mode
        QTest::keyClick(pin, Qt::Key_Return);
        QCOMPARE(w.toast(), QStringLiteral("Informe o PIN de ativacao."));
        testsupport::letStrayRequestsArrive();
        // Still the single request that opened PIN mode. The count covers both the Enter in the
        // password field and the refused three-digit PIN.
        QCOMPARE(fresh.requestCount(QStringLiteral("POST"), QStringLiteral("/auth/login")), 1);
        // The right PIN signs in, leaves PIN mode and clears the field.
        w.type("pin-input", QString::fromLatin1(StandinFixture::kDemoPin));
        QTest::mouseClick(w.entrar(), Qt::LeftButton);
        QTRY_COMPARE(w.router->currentLocation(), QStringLiteral("/viagens"));
        QVERIFY(!w.screen->isPinMode());
        QVERIFY(pin->text().isEmpty());
    }

    void buttonIsBusyWhileSigningIn() {
        AuthHarness h(m_fixture->baseUrl());
        LoginWindow w(h.c());
        // Set before the click, so the call stays open and the busy state lasts long enough to be
        // looked at.
        m_fixture->hang(QStringLiteral("POST"), QStringLiteral("/auth/login"));
        w.type("usuario-input", QStringLiteral("dono"));
        w.type("senha-input", kPassword);
        QTest::mouseClick(w.entrar(), Qt::LeftButton);
        QTRY_VERIFY(w.entrar()->isBusy());
        QVERIFY(!w.entrar()->isEnabled());
        // A second try by mouse and a third by keyboard while the first is still running: the
        // disabled button does not cover the Enter key, so both ways are tested.
        QTest::mouseClick(w.entrar(), Qt::LeftButton);
        QTest::keyClick(w.edit("senha-input"), Qt::Key_Return);
        // This wait ends as soon as the count is 1 and would miss a duplicate that arrives a
        // moment later, which is why the count is compared again after the pause.
        QTRY_COMPARE(m_fixture->requestCount(QStringLiteral("POST"), QStringLiteral("/auth/login")), 1);
        testsupport::letStrayRequestsArrive();
        QCOMPARE(m_fixture->requestCount(QStringLiteral("POST"), QStringLiteral("/auth/login")), 1);
        m_fixture->clearFaults(); // releases the hung call with a normal answer
        // Also lets the released call finish before the window and the harness are destroyed at
        // the end of the test.
        QTRY_VERIFY_WITH_TIMEOUT(!w.entrar()->isBusy(), 10000);
    }

    void savedUserName() {
        AuthHarness h(m_fixture->baseUrl());
        {
            // The inner block destroys this window before the next one opens, so the second can
            // know the name only from what was stored.
            LoginWindow w(h.c());
            QVERIFY(!w.screen->isUsuarioSaved());
            // An empty field saves nothing.
            QTest::mouseClick(w.button("salvarUsuarioButton"), Qt::LeftButton);
            QVERIFY(!h.prefs->getString(QStringLiteral("saved_usuario")));
            QVERIFY(w.toast().isEmpty());
            w.type("usuario-input", QStringLiteral(" Dono "));
            QTest::mouseClick(w.button("salvarUsuarioButton"), Qt::LeftButton);
            // " Dono " is stored trimmed and in lower case, the same form in which the login sends
            // it.
            QCOMPARE(h.prefs->getString(QStringLiteral("saved_usuario")),
                     std::optional<QString>(QStringLiteral("dono")));
            QCOMPARE(w.toast(), QStringLiteral("Usuário salvo"));
            QVERIFY(w.screen->isUsuarioSaved());
        }
        LoginWindow again(h.c());
        auto* usuario = again.edit("usuario-input");
        QCOMPARE(usuario->text(), QStringLiteral("dono"));
        QCOMPARE(usuario->echoMode(), QLineEdit::Password); // masked by default
        QVERIFY(again.screen->isUsuarioSaved());
        // Each eye button acts on its own field: after this click the user name is readable and
        // the password is still masked.
        QTest::mouseClick(again.button("mostrarUsuarioButton"), Qt::LeftButton);
        QCOMPARE(usuario->echoMode(), QLineEdit::Normal);
        QCOMPARE(again.edit("senha-input")->echoMode(), QLineEdit::Password);
        QTest::mouseClick(again.button("mostrarSenhaButton"), Qt::LeftButton);
        QCOMPARE(again.edit("senha-input")->echoMode(), QLineEdit::Normal);
        // Enter in the user-name field does nothing.
        QTest::keyClick(usuario, Qt::Key_Return);
        // Signing in is not expected here, so requests get time to arrive before the count of zero
        // is trusted.
        testsupport::letStrayRequestsArrive();
        QCOMPARE(m_fixture->requestCount(QStringLiteral("POST"), QStringLiteral("/auth/login")), 0);
    }

    void contaEncerradaGoesBackToLogin() {
        AuthHarness h(m_fixture->baseUrl());
        initAssets();
        auto router = h.c().read(appRouterProvider);
        ContaEncerradaScreen screen(h.c(), *router);
        // The labels are read from the widget tree, so the screen need not be shown. contains() on
        // the list compares whole texts, so a sentence that became part of a longer label would no
        // longer match.
        const auto labels = screen.findChildren<QLabel*>();
        QStringList texts;
        for (auto* l : labels)
            texts << l->text();
        QVERIFY(texts.contains(QStringLiteral("Conta encerrada")));
        QVERIFY(texts.contains(
            QStringLiteral("Esta conta foi encerrada conforme solicitação de exclusão de dados (LGPD).")));
        // Compared with the configured address and not with a literal, so changing the setting
        // doesn't break the test.
        QVERIFY(texts.contains(h.c().read(appSettingsProvider).supportEmail));
        auto* voltar = screen.findChild<QPushButton*>(QStringLiteral("voltarButton"));
        QCOMPARE(voltar->text(), QStringLiteral("Voltar ao início"));
        QTest::mouseClick(voltar, Qt::LeftButton);
        // Navigation finishes through the event loop, so the new location is waited for.
        QTRY_COMPARE(router->currentLocation(), QStringLiteral("/login"));
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The class
// with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included below.
QTEST_MAIN(TstAuthFlow)
#include "tst_auth_flow.moc"
