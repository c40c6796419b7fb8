#pragma once

#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/auth/session_providers.h"
#include "core/config/app_settings.h"
#include "fake_viagem_repository.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/widgets/app_snackbar.h"
#include "support/messages_shown.h"

#include <QWidget>

// A screen's world without a service: fake trips, fixed boats, a selected boat, a role and a real router.
struct ViagensTelaFixture {
    struct Barcos : BarcosNotifier {
        QList<Barco> lista;
        QCoro::Task<QList<Barco>> build(Ref) override { co_return lista; }
    };
    struct Selecionado : SelectedBarcoNotifier {
        std::optional<QString> id;
        std::optional<QString> build(Ref) override { return id; }
    };

    std::shared_ptr<FakeViagemRepository> repo = std::make_shared<FakeViagemRepository>();
    QList<Barco> barcos;
    std::optional<QString> selecionado;
    QString papel = QStringLiteral("admin");
    bool dono = false;
    // The signed-in user's permission map; none leaves the holder as the app builds it.
    std::optional<PermissionMap> permissoes;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<Router> router = std::make_unique<Router>(appRoutes());
    QWidget window;
    AppSnackbarHost* snackbar = new AppSnackbarHost(&window);
    testsupport::MessagesShown messages{snackbar};

    ViagensTelaFixture() {
        installShellPageBars(); // as the application does when it is put together
        AppSnackbarHost::setRoot(snackbar);
        window.resize(1280, 800);
        window.show(); // messages and buttons count as shown only in a shown window
        barcos = {barco("b1", "Estrela do Mar"), barco("b2", "Netuno")};
    }
    ~ViagensTelaFixture() { AppSnackbarHost::setRoot(nullptr); }

    static Barco barco(const QString& id, const QString& nome) {
        Barco b;
        b.id = id;
        b.contaId = QStringLiteral("c1");
        b.nome = nome;
        return b;
    }

    // Builds the container from the fields above; call after setting them.
    ProviderContainer& start() {
        std::shared_ptr<ViagemRepository> r = repo;
        const QList<Barco> lista = barcos;
        const std::optional<QString> sel = selecionado;
        const std::optional<QString> p = papel;
        const bool owner = dono;
        std::vector<Override> extra;
        if (permissoes) {
            const PermissionMap mapa = *permissoes;
            extra.push_back(minhasPermissoesProvider.overrideWith(
                [mapa](Ref) -> QCoro::Task<PermissionMap> { co_return mapa; }));
        }
        // A read the test gives no answer for (the permissions, unless set) is refused on this machine at
        // once, instead of looking up the real service's name and holding the program's end for the answer.
        AppSettings local;
        local.apiBaseUrl = QStringLiteral("http://127.0.0.1:9/v1");
        std::vector<Override> overrides{
            appSettingsProvider.overrideWithValue(local),
            viagemRepositoryProvider.overrideWithValue(r),
            barcosProvider.overrideWith([lista] {
                auto n = std::make_unique<Barcos>();
                n->lista = lista;
                return n;
            }),
            selectedBarcoProvider.overrideWith([sel] {
                auto n = std::make_unique<Selecionado>();
                n->id = sel;
                return n;
            }),
            currentPapelProvider.overrideWith(
                [p](Ref) -> QCoro::Task<std::optional<QString>> { co_return p; }),
            currentIsAccountOwnerProvider.overrideWith(
                [owner](Ref) -> QCoro::Task<bool> { co_return owner; }),
        };
        overrides.insert(overrides.end(), extra.begin(), extra.end());
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        return *container;
    }

    QString mensagem() const { return messages.latest(); }
};
