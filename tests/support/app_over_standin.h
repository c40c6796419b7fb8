#pragma once

#include "app/quillmar_app.h"
#include "core/state/provider.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/secure_store.h"
#include "support/uncounted_writes.h"

#include <QJsonObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class StandinFixture;

// How a test's application starts, where the plain start (signed in or not, shown at "/") is not enough.
struct AppStart {
    AppStart() = default;

    // The stand-in's sign-in answer: the application starts signed in, as a finished sign-in leaves the
    // store; none: it goes to the sign-in screen.
    QJsonObject session;
    QSize size{1280, 800};
    // The theme the preferences hold when the application starts.
    bool dark = false;
    // Shown and started at "/" at once; false: composed only, and the test calls start() (a test that looks
    // at what waits for the first frame, or that names the window before it shows).
    bool shown = true;
    // After the application's own (another route table, a clock the test moves).
    std::vector<Override> overrides;
    // Runs on the container before the window is composed (a report's filters chosen before, say).
    std::function<void(ProviderContainer&)> prepare;
    // Another bench's credentials, shared: both windows start from the same stored session.
    std::shared_ptr<SecureStorageService> storage;
};

// The application exactly as main composes it, over a stand-in, with the credentials and preferences in
// memory (a test must not touch the user's files) and a short splash, shown at the given size and started
// at "/". With a session (the stand-in's sign-in answer) it starts signed in, as a finished sign-in leaves
// the store; without one it goes to the sign-in screen.
struct AppOverStandin {
    // A write the application makes outside the one write path fails the test.
    testsupport::UncountedWritesFail uncountedWrites;
    // What the credentials are kept in (none when another bench's are shared); the application reads them
    // through `storage`.
    std::shared_ptr<MemorySecureStore> store;
    std::shared_ptr<SecureStorageService> storage;
    std::shared_ptr<MemoryPreferences> prefs;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QuillmarApp> window;

    explicit AppOverStandin(const StandinFixture& standin, const QJsonObject& session = {},
                            QSize size = QSize(1280, 800));
    AppOverStandin(const StandinFixture& standin, AppStart how);
    ~AppOverStandin();

    // Shows the window and starts it at "/", as main does (done by the constructor unless told otherwise).
    void start();
    QString location() const { return window->router().currentLocation(); }
    // The "Authorization" header the signed-in user's requests carry now.
    QString bearer() const;
    // The visible chrome button with this tooltip ("Sair", "Atualizar dados").
    QAbstractButton* chromeButton(const QString& tooltip) const;
};

// Signs in through the sign-in screen, as a user would, and waits for the user's landing route. A failure
// ends the caller's test: check QTest::currentTestFailed().
void signInThroughLoginScreen(QuillmarApp& window, const QString& usuario,
                              const QString& landing = QStringLiteral("/home"));
