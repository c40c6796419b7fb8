#include "support/signed_in.h"

#include "core/http/http_client_provider.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "shared/widgets/app_snackbar.h"
#include "store/store.h"
#include "support/wait.h"

#include <QUrl>

namespace testsupport {

// A key the answer lacks becomes an empty string or false, so the empty object of a refused
// sign-in gives credentials with no token.
SecureStorageService::Auth authFrom(const QJsonObject& session) {
    SecureStorageService::Auth auth;
    auth.token = session.value("access_token").toString();
    auth.refreshToken = session.value("refresh_token").toString();
    auth.papel = session.value("papel").toString();
    auth.contaId = session.value("conta_id").toString();
    auth.nome = session.value("nome").toString();
    auth.usuarioId = session.value("usuario_id").toString();
    auth.isAccountOwner = session.value("is_account_owner").toBool();
    auth.contaNome = session.value("conta_nome").toString();
    return auth;
}

bool SignedInContainer::answersArrived() const {
    const std::shared_ptr<HttpClient> http = container->read(httpClientProvider);
    // The loop runs before the count is read, because handling one answer can send the next call.
    return waitFor([&http] {
        settle();
        return http->requestsInFlight() == 0;
    });
}

SignedInContainer::SignedInContainer()
    : storage(std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>())),
      prefs(std::make_shared<MemoryPreferences>()) {}

ProviderContainer& SignedInContainer::signIn(const QString& baseUrl, const QJsonObject& session,
                                             std::vector<Override> extra) {
    return signIn(baseUrl, authFrom(session), std::move(extra));
}

ProviderContainer& SignedInContainer::signIn(const QString& baseUrl, const SecureStorageService::Auth& auth,
                                             std::vector<Override> extra) {
    // Saved before the container exists, so whatever it builds finds the session already stored.
    storage->saveAuth(auth);
    std::vector<Override> overrides{
        secureStorageProvider.overrideWithValue(storage),
        preferencesProvider.overrideWithValue(std::static_pointer_cast<Preferences>(prefs)),
        httpClientOptionsProvider.overrideWithValue(HttpClientOptions{.baseUrl = QUrl(baseUrl)})};
    for (auto& o : extra)
        overrides.push_back(std::move(o));
    // A second call destroys the earlier container, and references returned for it are then no
    // longer valid.
    container = std::make_unique<ProviderContainer>(std::move(overrides));
    return *container;
}

SignedInWindow::SignedInWindow(const QString& login, int width, int height)
    : session(fixture.signIn(login)), snackbar(new AppSnackbarHost(&window)), messages(snackbar) {
    AppSnackbarHost::setRoot(snackbar);
    window.resize(width, height);
    window.show();
}

SignedInWindow::SignedInWindow(const StandinFixture::Config& config, int width, int height)
    : StandinHolder(config), snackbar(new AppSnackbarHost(&window)), messages(snackbar) {
    AppSnackbarHost::setRoot(snackbar);
    window.resize(width, height);
    window.show();
}

// The body runs before the members are destroyed, so the root is cleared while the window and its
// host still exist.
SignedInWindow::~SignedInWindow() {
    AppSnackbarHost::setRoot(nullptr);
}

ProviderContainer& SignedInWindow::start(std::vector<Override> extra) {
    return signIn(fixture.baseUrl(), session, std::move(extra));
}

QStringList SignedInWindow::boatsOf(const QString& login) {
    QStringList out;
    for (const auto& r : fixture.server().store().query(
             "SELECT b.id FROM barcos b JOIN usuarios u ON u.conta_id = b.conta_id WHERE u.login = ? "
             "ORDER BY b.rowid",
             {login}))
        out << r.value(QStringLiteral("id")).toString();
    return out;
}

QString SignedInWindow::selectFirstBoat(const QString& login) {
    // With no boats this is an empty string, which is stored and returned as such.
    const QString barco = boatsOf(login).value(0);
    prefs->setString(kSelectedBarcoKey, barco);
    return barco;
}

} // namespace testsupport
