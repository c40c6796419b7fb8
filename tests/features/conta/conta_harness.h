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
#include "support/standin_fixture.h"

#include <QJsonObject>
#include <QUrl>
#include <QTest>

namespace conta_test {

// Answers the save dialog with a path chosen by the test, remembering what it was asked.
struct FakeDestino final : SavePathPicker {
    QString destino;
    QStringList sugeridos;
    QCoro::Task<std::optional<QString>> pickSavePath(QString suggestedName, QString) override {
        sugeridos << suggestedName;
        co_return destino.isEmpty() ? std::nullopt : std::optional<QString>(destino);
    }
};

struct Harness {
    StandinFixture fixture;
    std::shared_ptr<SecureStorageService> storage =
        std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
    std::shared_ptr<FakeDestino> destino = std::make_shared<FakeDestino>();
    QList<QUrl> abertos;
    bool abreLinks = true;
    std::unique_ptr<ProviderContainer> container;
    Router router{appRoutes()};
    QWidget window;
    AppSnackbarHost* snackbar = new AppSnackbarHost(&window);

    explicit Harness(const QString& login = QStringLiteral("dono"), int largura = 1280) {
        const QJsonObject s = fixture.signIn(login);
        SecureStorageService::Auth auth;
        auth.token = s.value("access_token").toString();
        auth.papel = s.value("papel").toString();
        auth.nome = s.value("nome").toString();
        auth.contaId = s.value("conta_id").toString();
        auth.isAccountOwner = s.value("is_account_owner").toBool();
        storage->saveAuth(auth);
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            secureStorageProvider.overrideWithValue(storage),
            preferencesProvider.overrideWithValue(std::make_shared<MemoryPreferences>()),
            httpClientOptionsProvider.overrideWithValue(
                HttpClientOptions{.baseUrl = QUrl(fixture.baseUrl())}),
            exportacaoDestinoProvider.overrideWithValue(std::shared_ptr<SavePathPicker>(destino)),
            urlLauncherProvider.overrideWithValue(UrlLauncher([this](const QUrl& url) {
                abertos << url;
                return abreLinks;
            }))});
        container->set(currentContaNomeProvider, std::optional<QString>(s.value("conta_nome").toString()));
        AppSnackbarHost::setRoot(snackbar);
        window.resize(largura, 800);
        window.show();
    }
    ~Harness() { AppSnackbarHost::setRoot(nullptr); }

    template <class S> std::unique_ptr<S> open() {
        auto s = std::make_unique<S>(*container, router, &window);
        s->resize(window.size());
        s->show();
        return s;
    }
    QString mensagem() const { return snackbar->isShowing() ? snackbar->currentMessage() : QString(); }
};

} // namespace conta_test
