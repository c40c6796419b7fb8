#pragma once

#include "app/quillmar_app.h"
#include "core/state/provider.h"
#include "core/storage/secure_storage_service.h"
#include "support/uncounted_writes.h"

#include <QJsonObject>
#include <QSize>
#include <QString>
#include <memory>

class QAbstractButton;
class StandinFixture;

// The application exactly as main composes it, over a stand-in, with the credentials and preferences in
// memory (a test must not touch the user's files) and a short splash, shown at the given size and started
// at "/". With a session (the stand-in's sign-in answer) it starts signed in, as a finished sign-in leaves
// the store; without one it goes to the sign-in screen.
struct AppOverStandin {
    // A write the application makes outside the one write path fails the test.
    testsupport::UncountedWritesFail uncountedWrites;
    std::shared_ptr<SecureStorageService> storage;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QuillmarApp> window;

    explicit AppOverStandin(const StandinFixture& standin, const QJsonObject& session = {},
                            QSize size = QSize(1280, 800));
    ~AppOverStandin();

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
