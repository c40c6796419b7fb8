/*
 * Checks the application's start-up pieces: theme choice, page hand-over, error panel, settings
 * and bundled fonts. The theme and window tests put in-memory preferences and a fixed platform
 * brightness into a provider container, then read results back through providers, the stored
 * preferences or a real window. The error panel, settings and font tests call their functions
 * directly and need no container. Each test builds its own state, so apart from the fonts
 * registered with the process nothing set up here is handed from one test to the next.
 */
#include "app/app_routes.h"
#include "app/error_panel.h"
#include "app/quillmar_app.h"
#include "core/config/app_settings.h"
#include "core/storage/preferences.h"
#include "core/theme/theme_mode.h"
#include "design/fonts/fonts.h"
#include "support/wait.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QVariantMap>

class TstApp : public QObject {
    Q_OBJECT

    static ProviderContainer* makeContainer(std::shared_ptr<MemoryPreferences> prefs, bool platformDark) {
        // The caller owns the returned container, and the tests wrap it in a unique_ptr at once.
        // The preferences are shared, so a test can keep its pointer and look at what the
        // providers wrote.
        return new ProviderContainer({preferencesProvider.overrideWithValue(prefs),
                                      platformIsDarkProvider.overrideWithValue(platformDark)});
    }

private Q_SLOTS:
    void storedThemeChoice_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("mode");
        QTest::newRow("dark") << "dark" << int(ThemeMode::Dark);
        QTest::newRow("light") << "light" << int(ThemeMode::Light);
        // Stored names are matched by exact case, so "Dark" counts as no choice and gives System,
        // just as a missing value does.
        QTest::newRow("capitalised is ignored") << "Dark" << int(ThemeMode::System);
        QTest::newRow("nothing stored") << QString() << int(ThemeMode::System);
    }
    void storedThemeChoice() {
        QFETCH(QString, stored);
        QFETCH(int, mode);
        auto prefs = std::make_shared<MemoryPreferences>();
        // A null string marks the row where the key is never written; an empty but non-null string
        // would still be stored.
        if (!stored.isNull())
            prefs->setString(QStringLiteral("app_theme_mode"), stored);
        std::unique_ptr<ProviderContainer> c(makeContainer(prefs, false));
        QCOMPARE(int(c->read(themeModeProvider)), mode);
    }

    void toggleStoresTheNewMode_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("platformDark");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<QString>("expected");
        // With no stored mode, the toggle starts from what the platform shows: a dark platform
        // goes to light, a light one to dark.
        QTest::newRow("system on dark platform") << QString() << true << 1 << "light";
        QTest::newRow("system on light platform") << QString() << false << 1 << "dark";
        QTest::newRow("light twice") << "light" << false << 2 << "light";
    }
    void toggleStoresTheNewMode() {
        QFETCH(QString, stored);
        QFETCH(bool, platformDark);
        QFETCH(int, toggles);
        QFETCH(QString, expected);
        auto prefs = std::make_shared<MemoryPreferences>();
        if (!stored.isNull())
            prefs->setString(QStringLiteral("app_theme_mode"), stored);
        std::unique_ptr<ProviderContainer> c(makeContainer(prefs, platformDark));
        for (int i = 0; i < toggles; ++i)
            c->notifier(themeModeProvider).toggle();
        // A key that was never written becomes an empty string here, which matches no row's
        // expected value, so a toggle that stores nothing fails.
        QCOMPARE(prefs->getString(QStringLiteral("app_theme_mode")).value_or(QString()), expected);
        QCOMPARE(c->read(themeModeProvider) == ThemeMode::Light, expected == QLatin1String("light"));
    }

    void windowFollowsTheThemeMode() {
        auto prefs = std::make_shared<MemoryPreferences>();
        std::unique_ptr<ProviderContainer> c(makeContainer(prefs, false));
        // The window takes the container by reference; being declared after it, the window is
        // destroyed first.
        QuillmarApp app(*c);
        QCOMPARE(app.windowTitle(), QStringLiteral("Quillmar"));
        QVERIFY(!app.isDarkTheme());
        c->notifier(themeModeProvider).toggle();
        // Retried while events are processed, so the window may follow the provider after toggle()
        // has returned.
        QTRY_VERIFY(app.isDarkTheme());
        QCOMPARE(app.palette().color(QPalette::Window), QColor(0x0B, 0x12, 0x20));
    }

    // The start page is the first frame and the page that takes over from it shows at once; later route
    // changes fade in.
    void onlyPagesAfterTheStartHandOverFadeIn() {
        std::vector<RouteDefinition> routes;
        for (const char* path : {"/", "/login", "/home"}) {
            RouteDefinition d;
            d.pattern = QString::fromLatin1(path);
            d.name = d.pattern;
            d.frame = RouteFrame::Bare;
            // Each page is a label holding its own location, which lets the showing check below
            // tell from the text which route is current.
            d.build = [](const RouteContext& c, const QVariantMap&) -> QWidget* {
                return new QLabel(c.state.location);
            };
            routes.push_back(d);
        }
        auto prefs = std::make_shared<MemoryPreferences>();
        ProviderContainer c({preferencesProvider.overrideWithValue(prefs),
                             platformIsDarkProvider.overrideWithValue(false),
                             appRouterProvider.overrideWithValue(std::make_shared<Router>(routes))});
        QuillmarApp app(c);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        const auto showing = [&](const QString& location) {
            auto* label = qobject_cast<QLabel*>(app.currentPage());
            return label && label->text() == location;
        };
        // The order matters, because one window goes through all three: "/" is the start page,
        // "/login" takes over from it at once, and "/home" is the first change that fades.
        for (const auto& [location, fades] :
             {std::pair{QStringLiteral("/"), false}, std::pair{QStringLiteral("/login"), false},
              std::pair{QStringLiteral("/home"), true}}) {
            app.router().go(location);
            QTRY_VERIFY(showing(location));
            // An attached graphics effect is the sign of a fade; it is looked at once, as soon as
            // the page has become current.
            QCOMPARE(app.currentPage()->graphicsEffect() != nullptr, fades);
        }
    }

    void errorPanelShowsTwelveStackLines() {
        QStringList stack;
        // Thirty frames are well past the limit of twelve, so the text has to stop at "#12 frame"
        // with nothing after it.
        for (int i = 1; i <= 30; ++i)
            stack << QStringLiteral("#%1 frame").arg(i);
        const auto text = ErrorPanel::panelText(QStringLiteral("boom"), stack);
        QVERIFY(text.startsWith(QStringLiteral("❌ WIDGET ERROR\nboom\n\n#1 frame\n")));
        QVERIFY(text.endsWith(QStringLiteral("#12 frame")));
        QVERIFY(!text.contains(QStringLiteral("#13 frame")));
    }

    void errorPanelLogsSemStackWhenThereIsNone() {
        // QtTest fails a test whose expected message never arrives, so these calls are the
        // assertions. Each call accounts for one message, hence the rule of 34 characters is
        // announced twice, for above and below the text.
        QTest::ignoreMessage(QtDebugMsg, QString(34, QChar(0x2550)).toUtf8().constData());
        QTest::ignoreMessage(QtDebugMsg, "boom");
        QTest::ignoreMessage(QtDebugMsg, "(sem stack)");
        QTest::ignoreMessage(QtDebugMsg, QString(34, QChar(0x2550)).toUtf8().constData());
        ErrorPanel::log(QStringLiteral("boom"), {});
    }

    void settingsComeFromOptionsOverEnvironment() {
        // A default-constructed environment is empty, so variables set on the machine running the
        // test can't affect the result.
        QProcessEnvironment env;
        env.insert(QStringLiteral("QUILLMAR_API_BASE_URL"), QStringLiteral("https://env.example/v1"));
        env.insert(QStringLiteral("QUILLMAR_SUPPORT_EMAIL"), QStringLiteral("env@example.com"));
        const auto s =
            AppSettings::fromArguments({QStringLiteral("quillmar"), QStringLiteral("--api-base-url"),
                                        QStringLiteral("http://127.0.0.1:9/v1")},
                                       env);
        // The base URL is given in both places and the option wins; the e-mail is only in the
        // environment and is still used.
        QCOMPARE(s.apiBaseUrl, QStringLiteral("http://127.0.0.1:9/v1"));
        QCOMPARE(s.supportEmail, QStringLiteral("env@example.com"));
        QVERIFY(s.errorReportingEndpoint.isEmpty());
    }

    void interfaceFontResolvesToInter() {
        const auto family = registerBundledFonts();
        QCOMPARE(family, QStringLiteral("Inter"));
        QFont f(family);
        // QFontInfo reports the font actually matched, whereas QFont would just repeat the
        // requested family even if it were not installed.
        QCOMPARE(QFontInfo(f).family(), QStringLiteral("Inter"));
    }

    // Every bundled face is drawn from, not only the first one registered.
    void bundledFacesResolve_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::newRow("Inter Regular") << QStringLiteral("Inter") << int(QFont::Normal);
        QTest::newRow("Inter Medium") << QStringLiteral("Inter") << int(QFont::Medium);
        QTest::newRow("Inter SemiBold") << QStringLiteral("Inter") << int(QFont::DemiBold);
        QTest::newRow("Inter Bold") << QStringLiteral("Inter") << int(QFont::Bold);
        QTest::newRow("Roboto Regular") << QStringLiteral("Roboto") << int(QFont::Normal);
        QTest::newRow("Roboto Bold") << QStringLiteral("Roboto") << int(QFont::Bold);
    }
    void bundledFacesResolve() {
        QFETCH(QString, family);
        QFETCH(int, weight);
        // Runs again for every row, so a row can be run by itself; registering must therefore keep
        // working when repeated in one process.
        registerBundledFonts();
        QFont f(family);
        f.setWeight(QFont::Weight(weight));
        const QFontInfo info(f);
        QCOMPARE(info.family(), family);
        // If a face were missing, the font matcher could settle for a neighbouring weight of the
        // same family, which the family check alone would let through.
        QCOMPARE(int(info.weight()), weight);
        QFontMetrics metrics(f);
        QVERIFY(metrics.inFont(QChar(0x00E7))); // ç
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("Ação")) > 0);
    }
};

QTEST_MAIN(TstApp)
#include "tst_app.moc"
