#include "app/app_routes.h"
#include "app/composition.h"
#include "app/placeholder_screen.h"
#include "app/quillmar_app.h"
#include "app/shell/app_shell.h"
#include "app/shell/shell_widgets.h"
#include "core/connectivity/offline_banner.h"
#include "core/push/push_notification_listener.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "design/fonts/fonts.h"
#include "features/app_version/data/version_check_lifecycle.h"
#include "features/auth/data/organization_context_lifecycle.h"
#include "features/auth/presentation/permission_denied_screen.h"
#include "features/auth/presentation/splash_or_gate_screen.h"
#include "support/app_over_standin.h"
#include "support/signed_in.h"
#include "support/wait.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QUrl>
#include <QVariantMap>
#include <algorithm>

namespace {

const QString kGet = QStringLiteral("GET");

// The location a route is opened at in these tests.
QString sampleLocation(const RouteDefinition& route) {
    return QString(route.pattern).replace(QStringLiteral(":id"), QStringLiteral("42"));
}

// The application as main composes it over the given stand-in (the shared bench), composed but not shown:
// each test shows it, or starts it at "/", when it means to. `extra` goes after the application's own
// overrides (another route table, for instance).
AppStart composedOnly(std::vector<Override> extra) {
    AppStart how;
    how.shown = false;
    how.overrides = std::move(extra);
    return how;
}

struct ComposedApp : AppOverStandin {
    QStringList visited; // every location the window showed, in order

    explicit ComposedApp(const StandinFixture& standin, std::vector<Override> extra = {})
        : AppOverStandin(standin, composedOnly(std::move(extra))) {
        QObject::connect(&window->router(), &Router::currentChanged, window.get(),
                         [this] { visited << location(); });
    }

    // Stores a session of the stand-in's demo user, as a finished sign-in leaves it.
    void storeSession(const StandinFixture& standin, const QString& usuario) {
        const QJsonObject o = standin.signIn(usuario);
        QVERIFY2(!o.isEmpty(), qPrintable(usuario));
        storage->saveAuth(testsupport::authFrom(o));
    }

    Router& router() { return window->router(); }
    QString go(const QString& location) {
        testsupport::await(router().go(location));
        return router().currentLocation();
    }
};

// A route with a builder shows its own screen; one without shows the placeholder. Anything else (the
// not-found page, an error panel) means the route table and the builders disagree.
QString expectedScreen(const RouteDefinition& route) {
    return route.build ? QStringLiteral("a screen") : QStringLiteral("PlaceholderScreen");
}

QString shownAs(const RouteDefinition& route, const QWidget* page) {
    const QString cls = QString::fromLatin1(page->metaObject()->className());
    if (!route.build)
        return cls;
    static const QStringList notScreens{QStringLiteral("PlaceholderScreen"), QStringLiteral("NotFoundScreen"),
                                        QStringLiteral("ErrorPanel")};
    return notScreens.contains(cls) ? cls : QStringLiteral("a screen");
}

} // namespace

class TstComposition : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void guardIsInstalledOnTheWindowsRouter() {
        StandinFixture standin;
        ComposedApp app(standin);
        // No session: every guarded location ends on the sign-in page.
        QCOMPARE(app.go(QStringLiteral("/financeiro")), QStringLiteral("/login"));
        QCOMPARE(app.window->currentPage()->metaObject()->className(), QByteArray("LoginScreen"));
    }

    // The composed guard checks each route's own target: a user without a role is refused every route
    // that has one and opens every route that has none.
    void everyGuardedRouteIsRefusedWithoutPermission() {
        StandinFixture standin;
        ComposedApp app(standin);
        app.storeSession(standin, QStringLiteral("sempapel"));
        int checked = 0;
        for (const RouteDefinition& route : app.router().routes()) {
            if (route.frame != RouteFrame::Shell)
                continue;
            const QString location = sampleLocation(route);
            const RouteState state = app.router().match(location);
            const QString expected = route.permissionFor(state)
                                         ? QStringLiteral("/sem-permissao?from=") +
                                               QString::fromLatin1(QUrl::toPercentEncoding(location))
                                         : location;
            QCOMPARE(app.go(location), expected);
            ++checked;
        }
        QCOMPARE(checked, 50);
    }

    void everyShellRouteShowsItsScreenInsideTheShell() {
        StandinFixture standin;
        ComposedApp app(standin);
        app.storeSession(standin, QStringLiteral("dono"));
        app.window->resize(1280, 800);
        for (const RouteDefinition& route : app.router().routes()) {
            if (route.frame != RouteFrame::Shell)
                continue;
            const QString location = sampleLocation(route);
            QCOMPARE(app.go(location), location);
            auto* shell = qobject_cast<AppShell*>(app.window->currentPage());
            QVERIFY2(shell, qPrintable(location));
            QCOMPARE(shownAs(route, shell->page()), expectedScreen(route));
        }
    }

    void everyBareRouteBuildsItsScreen() {
        StandinFixture standin;
        ComposedApp app(standin);
        for (const RouteDefinition& route : app.router().routes()) {
            if (route.frame != RouteFrame::Bare)
                continue;
            const RouteState state = app.router().match(sampleLocation(route));
            std::unique_ptr<QWidget> page(
                QuillmarApp::buildPage(RouteContext{*app.container, app.router(), state}, &route));
            QCOMPARE(shownAs(route, page.get()), expectedScreen(route));
        }
    }

    // A route without its screen shows its title and "Em construção" with the shell's narrow bars, so a
    // narrow window can still leave it; the parsed arguments are not shown. Every route of the app has its
    // screen, so the app runs here on its own route table with one route's builder taken away.
    void placeholderPagesKeepTheBarsOnNarrowWindows() {
        StandinFixture standin;
        const QString location = QStringLiteral("/viagens/42/financeiro?nova=despesa");
        std::vector<RouteDefinition> routes = appRoutes();
        const RouteState state = Router(routes).match(location);
        const auto unbuilt = std::find_if(routes.begin(), routes.end(),
                                          [&](const RouteDefinition& r) { return r.name == state.name; });
        QVERIFY(unbuilt != routes.end() && unbuilt->build && unbuilt->frame == RouteFrame::Shell);
        unbuilt->build = nullptr;
        const QString title = unbuilt->title;
        const QVariantMap arguments = unbuilt->arguments(state);
        QVERIFY(!arguments.isEmpty());
        ComposedApp app(standin,
                        {appRouterProvider.overrideWithValue(std::make_shared<Router>(std::move(routes)))});
        app.storeSession(standin, QStringLiteral("dono"));
        app.window->resize(400, 860);
        app.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.window.get()));
        QCOMPARE(app.go(location), location);
        auto* page = app.window->currentPage()->findChild<PlaceholderScreen*>();
        QVERIFY(page);
        auto* topbar = page->findChild<AppTopbar*>();
        auto* nav = page->findChild<AppBottomNav*>();
        QVERIFY(topbar && nav);
        QTRY_VERIFY(topbar->isVisible());
        QTRY_VERIFY(nav->isVisible());
        QCOMPARE(topbar->findChild<QLabel*>(QStringLiteral("topbarTitle"))->text(), title);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("placeholderText"))->text(),
                 QStringLiteral("Em construção"));
        for (const QLabel* label : page->findChildren<QLabel*>())
            for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
                QVERIFY2(!label->text().contains(it.key()), qPrintable(label->text()));
        QVERIFY(!topbar->buttonTooltips().filter(QStringLiteral("Sair")).isEmpty());
    }

    // The services (the offline banner, the version check, the organisation's refresh on return, the push
    // listener) and the bundled typefaces wait for the first frame; once it is out they all start, and the
    // start goes on to the sign-in page.
    void servicesAndTypefacesStartOnceTheFirstFrameIsOut() {
        StandinFixture standin;
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
        ComposedApp app(standin);
        const auto started = [&] {
            return app.window->findChild<OfflineBanner*>() &&
                   app.window->findChild<VersionCheckLifecycle*>() &&
                   app.window->findChild<OrganizationContextLifecycle*>() &&
                   app.window->findChild<PushNotificationListener*>();
        };
        QVERIFY(!app.window->findChild<OfflineBanner*>());
        QVERIFY(!app.window->findChild<VersionCheckLifecycle*>());
        app.start();
        QTRY_VERIFY(started());
        QCOMPARE(QApplication::font().family(), registerBundledFonts());
        QTRY_COMPARE(app.router().currentLocation(), QStringLiteral("/login"));
    }

    // A closed account found by the start-up check ends on its own page, not on the sign-in page.
    void closedAccountAtStartUpEndsOnItsPage() {
        StandinFixture standin;
        ComposedApp app(standin);
        app.storeSession(standin, QStringLiteral("mestre"));
        standin.closeOrganization();
        app.start();
        QTRY_VERIFY(app.visited.contains(QStringLiteral("/conta-encerrada")));
        // The start page's flow would go on to "/login" within its version wait; give it that long.
        QVERIFY(!QTest::qWaitFor([&] { return app.visited.contains(QStringLiteral("/login")); }, 500));
        QCOMPARE(app.router().currentLocation(), QStringLiteral("/conta-encerrada"));
    }

    // "Voltar" on the denied page whose lookup finds the account closed stays on the closed-account page.
    void closedAccountOnVoltarEndsOnItsPage() {
        StandinFixture standin;
        ComposedApp app(standin);
        app.storeSession(standin, QStringLiteral("mestre"));
        QCOMPARE(app.go(QStringLiteral("/sem-permissao")), QStringLiteral("/sem-permissao"));
        auto* screen = qobject_cast<PermissionDeniedScreen*>(app.window->currentPage());
        QVERIFY(screen);
        standin.closeOrganization();
        testsupport::await(
            PermissionDeniedScreen::goToAllowedRoute(screen, app.container.get(), &app.router()));
        QCOMPARE(app.router().currentLocation(), QStringLiteral("/conta-encerrada"));
        QVERIFY(!app.visited.contains(QStringLiteral("/login")));
    }

    void qtTextsArePortuguese() {
        QVERIFY(installQtTranslations());
        // The line edit's own context menu, as a right click builds it.
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text().section(u'\t', 0, 0);
        QVERIFY2(texts.contains(QStringLiteral("&Copiar")), qPrintable(texts.join(u'|')));
        QVERIFY2(!texts.contains(QStringLiteral("&Copy")), qPrintable(texts.join(u'|')));
    }

    void helpNamesEveryOptionAndItsVariable_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("variable");
        QTest::newRow("api") << "--api-base-url"
                             << "QUILLMAR_API_BASE_URL";
        QTest::newRow("errors") << "--error-reporting-endpoint"
                                << "QUILLMAR_ERROR_REPORTING_ENDPOINT";
        QTest::newRow("support") << "--support-email"
                                 << "QUILLMAR_SUPPORT_EMAIL";
        QTest::newRow("privacy") << "--privacy-url"
                                 << "QUILLMAR_PRIVACY_URL";
        QTest::newRow("terms") << "--terms-url"
                               << "QUILLMAR_TERMS_URL";
        QTest::newRow("store") << "--store-url"
                               << "QUILLMAR_STORE_URL";
        QTest::newRow("store ios") << "--store-url-ios"
                                   << "QUILLMAR_STORE_URL_IOS";
        QTest::newRow("store android") << "--store-url-android"
                                       << "QUILLMAR_STORE_URL_ANDROID";
    }
    void helpNamesEveryOptionAndItsVariable() {
        QFETCH(QString, option);
        QFETCH(QString, variable);
        const QString help = AppSettings::helpText();
        QVERIFY(help.contains(option + QStringLiteral(" <valor>  (") + variable + u')'));
        // Each option the help names is one the settings read.
        QProcessEnvironment none;
        const AppSettings s =
            AppSettings::fromArguments({QStringLiteral("quillmar"), option, QStringLiteral("x")}, none);
        QVERIFY(!(s == AppSettings{}));
        QVERIFY(AppSettings::asksForHelp({QStringLiteral("quillmar"), QStringLiteral("--help")}));
        QVERIFY(!AppSettings::asksForHelp({QStringLiteral("quillmar"), option, QStringLiteral("--helpx")}));
    }
};

QTEST_MAIN(TstComposition)
#include "tst_composition.moc"
