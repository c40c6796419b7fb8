#pragma once

#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/clock/clock_providers.h"
#include "core/http/http_client_provider.h"
#include "core/router/router.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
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
#include "support/signed_in.h"
#include "support/standin_fixture.h"

#include <QJsonObject>
#include <QWidget>
#include <memory>

// The report screens in a container wired as the application wires it, signed in on the demo stand-in, with
// documents written into a temporary folder and their errors recorded.
struct RelatoriosHarness : testsupport::SignedInWindow {
    DocumentFixture docs;
    // The clock the reports read; invalid: the machine's.
    std::shared_ptr<QDateTime> agora = std::make_shared<QDateTime>();

    explicit RelatoriosHarness(const QString& login = QStringLiteral("admin")) : SignedInWindow(login) {
        start(overrides());
    }

    // Signs `login` in again, for a change to its profile that the service reads at sign-in.
    void signInAgain(const QString& login) {
        session = fixture.signIn(login);
        start(overrides());
    }

    std::vector<Override> overrides() {
        return {documentServicesProvider.overrideWithValue(docs.services()),
                clockProvider.overrideWithValue(
                    [a = agora] { return a->isValid() ? *a : QDateTime::currentDateTime(); }),
                dateCheckIntervalProvider.overrideWithValue(std::chrono::milliseconds(10))};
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
