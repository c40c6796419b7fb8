#include "support/app_over_standin.h"

#include "app/composition.h"
#include "core/config/app_settings.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "core/theme/theme_mode.h"
#include "features/auth/presentation/splash_or_gate_screen.h"
#include "features/auth/presentation/widgets/entrar_button.h"
#include "support/signed_in.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace {

AppStart plainStart(const QJsonObject& session, QSize size) {
    AppStart how;
    how.session = session;
    how.size = size;
    return how;
}

} // namespace

AppOverStandin::AppOverStandin(const StandinFixture& standin, const QJsonObject& session, QSize size)
    : AppOverStandin(standin, plainStart(session, size)) {}

AppOverStandin::AppOverStandin(const StandinFixture& standin, AppStart how)
    : store(how.storage ? nullptr : std::make_shared<MemorySecureStore>()),
      storage(how.storage ? how.storage : std::make_shared<SecureStorageService>(store)),
      prefs(std::make_shared<MemoryPreferences>()) {
    // Must happen before the window is composed, so that it starts signed in. An empty session
    // writes nothing, so shared credentials stay as the other bench left them.
    if (!how.session.isEmpty())
        storage->saveAuth(testsupport::authFrom(how.session));
    prefs->setString(QString::fromLatin1(ThemeModeNotifier::kPreferenceKey),
                     how.dark ? QStringLiteral("dark") : QStringLiteral("light"));
    AppSettings settings;
    settings.apiBaseUrl = standin.baseUrl();
    std::vector<Override> overrides = applicationOverrides(settings);
    // Moving is fine because `how` was taken by value and is this constructor's own copy.
    for (Override& o : how.overrides)
        overrides.push_back(std::move(o));
    overrides.push_back(secureStorageProvider.overrideWithValue(storage));
    overrides.push_back(preferencesProvider.overrideWithValue(std::static_pointer_cast<Preferences>(prefs)));
    overrides.push_back(splashMinimumDurationProvider.overrideWithValue(std::chrono::milliseconds(10)));
    overrides.push_back(splashVersionWaitLimitProvider.overrideWithValue(std::chrono::milliseconds(50)));
    container = std::make_unique<ProviderContainer>(std::move(overrides));
    if (how.prepare)
        how.prepare(*container);
    window = composeApplication(*container);
    window->resize(how.size);
    if (how.shown)
        start();
}

void AppOverStandin::start() {
    window->show();
    window->router().go(QStringLiteral("/"));
}

// The window was composed from the container, so it has to go first.
AppOverStandin::~AppOverStandin() {
    window.reset();
    container.reset();
}

QString AppOverStandin::bearer() const {
    // With no token stored this is "Bearer " with nothing after it, not an empty text.
    return QStringLiteral("Bearer ") + storage->readToken().value_or(QString());
}

QAbstractButton* AppOverStandin::chromeButton(const QString& tooltip) const {
    // Visibility is judged relative to the window, so a button counts even while the window itself
    // is not shown. Hidden ones of the same name are passed over.
    for (auto* b : window->findChildren<QAbstractButton*>(QStringLiteral("chromeButton:") + tooltip))
        if (b->isVisibleTo(window.get()))
            return b;
    return nullptr;
}

void signInThroughLoginScreen(QuillmarApp& window, const QString& usuario, const QString& landing) {
    QTRY_COMPARE(window.router().currentLocation(), QStringLiteral("/login"));
    QLineEdit* user = nullptr;
    QTRY_FIND(user, window.findChild<QLineEdit*>(QStringLiteral("usuario-input")));
    QLineEdit* password = window.findChild<QLineEdit*>(QStringLiteral("senha-input"));
    QVERIFY(password);
    // Clearing first keeps any text already in the field from being joined to what is typed.
    user->clear();
    QTest::keyClicks(user, usuario);
    password->clear();
    QTest::keyClicks(password, StandinFixture::demoPassword());
    QTest::mouseClick(window.findChild<EntrarButton*>(), Qt::LeftButton);
    // Allows ten seconds, more than the usual wait, because the sign-in makes a round trip to the
    // server before the route changes.
    QTRY_COMPARE_WITH_TIMEOUT(window.router().currentLocation(), landing, 10000);
}
