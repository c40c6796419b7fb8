#pragma once

#include "app/app_routes.h"
#include "core/router/router.h"
#include "core/state/provider_container.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "support/messages_shown.h"
#include "support/standin_fixture.h"
#include "support/uncounted_writes.h"

#include <QJsonObject>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

namespace testsupport {

// What a finished sign-in leaves in the store, from the service's sign-in answer.
SecureStorageService::Auth authFrom(const QJsonObject& session);

// A container wired as the application wires the client: credentials and preferences in memory (a test must
// not touch the user's files), the client on a stand-in, and the test's own overrides. While a window is
// shown, a write outside the one write path fails the running test (see UncountedWritesFail).
struct SignedInContainer {
    // While a window is shown, a write outside the one write path fails the test.
    UncountedWritesFail uncountedWrites;
    std::shared_ptr<SecureStorageService> storage;
    std::shared_ptr<MemoryPreferences> prefs;
    std::unique_ptr<ProviderContainer> container;

    SignedInContainer();
    // Stores the session and builds the container over the service at `baseUrl` (once; preferences set
    // before are what the container starts with).
    ProviderContainer& signIn(const QString& baseUrl, const QJsonObject& session,
                              std::vector<Override> extra = {});
    // The same with a session of only these fields, for an organisation seeded without sign-in.
    ProviderContainer& signIn(const QString& baseUrl, const SecureStorageService::Auth& auth,
                              std::vector<Override> extra = {});

    // Runs the loop until the client has no call out and what the answers set off has run: an answer a test
    // released late has come back, and a check that it changed nothing means something. False past the
    // wait's time.
    [[nodiscard]] bool answersArrived() const;
};

// The stand-in of a bench, a base of its own so that it starts before the container and stops after it.
struct StandinHolder {
    StandinFixture fixture;

    StandinHolder() = default;
    explicit StandinHolder(const StandinFixture::Config& config) : fixture(config) {}
};

// A screen's test bench: a stand-in with the demo organisation, a demo user signed in on it, a router with
// the application's routes, and a shown window whose snackbar host is the snackbars' root. The container is
// built by start(), which the test's harness calls once its overrides are ready.
struct SignedInWindow : StandinHolder, SignedInContainer {
    QJsonObject session; // the sign-in answer of `login`
    Router router{appRoutes()};
    QWidget window;
    AppSnackbarHost* snackbar;
    MessagesShown messages;

    explicit SignedInWindow(const QString& login, int width = 1280, int height = 800);
    // A bench on a stand-in of that configuration with no one signed in: a test that seeds an organisation
    // of its own signs its user in with signIn().
    explicit SignedInWindow(const StandinFixture::Config& config, int width = 1280, int height = 800);
    ~SignedInWindow();

    ProviderContainer& start(std::vector<Override> extra = {});
    // The ids of the boats of `login`'s organisation, in the service's order.
    QStringList boatsOf(const QString& login);
    // Stores the first of them as the selected boat, as a user's last pick leaves it, and returns it.
    QString selectFirstBoat(const QString& login);
    // The latest message shown since `messages` was last marked (from the start: since the window opened).
    QString mensagem() const { return messages.latest(); }
};

} // namespace testsupport
