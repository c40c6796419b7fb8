#pragma once

#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/clock/clock_providers.h"
#include "core/http/http_client_provider.h"
#include "core/router/router.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "features/relatorios/presentation/rel_data_botao.h"
#include "features/relatorios/presentation/rel_empty_hint.h"
#include "features/relatorios/presentation/rel_mes_ano_row.h"
#include "features/relatorios/presentation/rel_relatorio.h"
#include "features/relatorios/presentation/rel_resumo_card.h"
#include "shared/pdf/document_fakes.h"
#include "shared/pdf/document_io.h"
#include "shared/widgets/app_chip.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_snackbar.h"
#include "store/store.h"
#include "support/standin_fixture.h"

#include <QJsonObject>
#include <QWidget>
#include <memory>

// The report screens in a container wired as the application wires it, signed in on the demo stand-in, with
// documents written into a temporary folder and their errors recorded.
struct RelatoriosHarness {
    StandinFixture fixture;
    DocumentFixture docs;
    std::shared_ptr<SecureStorageService> storage =
        std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
    std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
    std::unique_ptr<ProviderContainer> container;
    // The clock the reports read; invalid: the machine's.
    std::shared_ptr<QDateTime> agora = std::make_shared<QDateTime>();
    Router router{appRoutes()};
    QWidget window;
    AppSnackbarHost* snackbar = new AppSnackbarHost(&window);

    explicit RelatoriosHarness(const QString& login = QStringLiteral("admin")) { signIn(login); }
    ~RelatoriosHarness() { AppSnackbarHost::setRoot(nullptr); }

    void signIn(const QString& login) {
        const QJsonObject s = fixture.signIn(login);
        SecureStorageService::Auth auth;
        auth.token = s.value("access_token").toString();
        auth.papel = s.value("papel").toString();
        auth.contaId = s.value("conta_id").toString();
        storage->saveAuth(auth);
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            secureStorageProvider.overrideWithValue(storage), preferencesProvider.overrideWithValue(prefs),
            httpClientOptionsProvider.overrideWithValue(
                HttpClientOptions{.baseUrl = QUrl(fixture.baseUrl())}),
            documentServicesProvider.overrideWithValue(docs.services()),
            clockProvider.overrideWithValue(
                [a = agora] { return a->isValid() ? *a : QDateTime::currentDateTime(); }),
            dateCheckIntervalProvider.overrideWithValue(std::chrono::milliseconds(10))});
        AppSnackbarHost::setRoot(snackbar);
        window.resize(1280, 800);
        window.show();
    }

    // A screen of the window, at the given width.
    template <class Screen> std::unique_ptr<Screen> open(int width = 1280) {
        window.resize(width, 800);
        auto s = std::make_unique<Screen>(*container, router, &window);
        s->resize(width, 800);
        s->show();
        return s;
    }
    // A report of the shared screen, at the given width.
    std::unique_ptr<RelRelatorioScreen> open(const RelDescricao& descricao, int width = 1280) {
        window.resize(width, 800);
        auto s = std::make_unique<RelRelatorioScreen>(*container, router, descricao, &window);
        s->resize(width, 800);
        s->show();
        return s;
    }

    // A report's filters as held, and a change to them.
    RelFiltros filtros(RelRelatorio relatorio) const {
        return container->read(relFiltrosProvider(relatorio));
    }
    void filtrar(RelRelatorio relatorio, const std::function<void(RelFiltros&)>& mudanca) {
        relAlterarFiltros(*container, relatorio, mudanca);
    }
};

// A figure of a report's dark summary as shown (empty while hidden), and its colour.
inline QString figura(const RelRelatorioScreen& s, const QString& nome) {
    return s.corpo()->resumo()->valor(nome);
}
inline QColor corDaFigura(const RelRelatorioScreen& s, const QString& nome) {
    return s.corpo()->resumo()->cor(nome);
}
