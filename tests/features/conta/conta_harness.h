/*
 * Opens account screens in a signed-in window with two ways out of the program replaced: the save
 * dialog answers with the test's path, and links land in a list instead of a browser. Create the
 * Harness, set destino or abreLinks, then call open().
 */
#pragma once

// The account screens on a stand-in with the demo organisation, signed in, as the application wires them.
#include "app/app_routes.h"
#include "core/auth/session_providers.h"
#include "core/http/http_client_provider.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "features/app_version/data/version_check_providers.h"
#include "features/conta/presentation/exportar_dados_screen.h"
#include "shared/widgets/app_snackbar.h"
#include "support/signed_in.h"

#include <QJsonObject>
#include <QTest>
#include <QUrl>

namespace conta_test {

// Answers the save dialog with a path chosen by the test, remembering what it was asked.
struct FakeDestino final : SavePathPicker {
    QString destino;
    QStringList sugeridos;
    QCoro::Task<std::optional<QString>> pickSavePath(QString suggestedName, QString) override {
        sugeridos << suggestedName;
        // An empty destino answers with no path, as when the user picks none.
        co_return destino.isEmpty() ? std::nullopt : std::optional<QString>(destino);
    }
};

struct Harness : testsupport::SignedInWindow {
    std::shared_ptr<FakeDestino> destino = std::make_shared<FakeDestino>();
    QList<QUrl> abertos;
    bool abreLinks = true;

    explicit Harness(const QString& login = QStringLiteral("dono"), int largura = 1280)
        : SignedInWindow(login, largura) {
        // The launcher captures this and reads abreLinks at each call, so a test may change it
        // while a screen is open.
        start({exportacaoDestinoProvider.overrideWithValue(std::shared_ptr<SavePathPicker>(destino)),
               urlLauncherProvider.overrideWithValue(UrlLauncher([this](const QUrl& url) {
                   abertos << url;
                   return abreLinks;
               }))});
        container->set(currentContaNomeProvider,
                       std::optional<QString>(session.value("conta_nome").toString()));
    }

    // The caller owns the screen and must drop it before the harness, whose container and router
    // it was given.
    template <class S> std::unique_ptr<S> open() {
        auto s = std::make_unique<S>(*container, router, &window);
        s->resize(window.size());
        s->show();
        return s;
    }
};

} // namespace conta_test
