#pragma once

#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/auth/session_providers.h"
#include "core/http/http_client_provider.h"
#include "core/storage/preferences.h"
#include "features/barcos/data/selected_barco.h"
#include "shared/widgets/app_snackbar.h"
#include "standin/standin_client.h"
#include "support/messages_shown.h"
#include "support/wait.h"
#include "viagens_standin_setup.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace standin::viagens_producao {
void seed(Store&, const SeedContext&);
}

// The production and conference screens against the real stand-in over HTTP: trips of every status with
// their hauls, the species register, and a container signed in as one role.
struct ProducaoTelaStandin {
    struct SemBarco : SelectedBarcoNotifier {
        std::optional<QString> build(Ref) override { return std::nullopt; }
    };

    ViagensStandinSetup s;
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<Preferences> prefs = std::make_shared<MemoryPreferences>();
    std::unique_ptr<Router> router = std::make_unique<Router>(appRoutes());
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    AppSnackbarHost* snackbar = new AppSnackbarHost(window.get());
    testsupport::MessagesShown messages{snackbar};
    QPointer<QDialog> lastDialog;

    ProducaoTelaStandin() {
        installShellPageBars();
        AppSnackbarHost::setRoot(snackbar);
        window->resize(1280, 800);
        window->show();
        standin::Store& store = s.fixture.server().store();
        const standin::SeedContext ctx{s.fixture.server().options(), s.fixture.server().nowSecs()};
        standin::viagens_producao::seed(store, ctx);
        // The account's owner in a role that is not the admin one.
        store.exec("UPDATE usuarios SET is_account_owner = 1 WHERE id = 'u-socio'");
        int ordem = 0;
        for (const auto& [nome, ativo] : std::vector<std::pair<QString, bool>>{{"Atum", true},
                                                                               {"Dourado", true},
                                                                               {"Sardinha", true},
                                                                               {"Galha", true},
                                                                               {"Espadarte", false}}) {
            const Answer a = as("POST", "/peixes", json({{"nome", nome}, {"ativo", ativo}}),
                                {{"Idempotency-Key", QStringLiteral("peixe-%1").arg(++ordem).toStdString()}});
            if (a.status >= 300)
                qFatal("species not created: %s", a.body.constData());
        }
    }
    ~ProducaoTelaStandin() { AppSnackbarHost::setRoot(nullptr); }

    Answer as(const std::string& method, const QString& path, const QByteArray& body = {},
              const httplib::Headers& extra = {}) {
        return call(s.fixture.port(), method, "/v1" + path.toStdString(), body, s.tokens.value("admin"), 5000,
                    extra);
    }
    QJsonObject trip(const QString& status, const QString& barco = "b1") {
        const Answer a = as("GET", "/viagens?page=1&size=200&barco_id=" + barco + "&status=" + status);
        return a.object().value("items").toArray().first().toObject();
    }
    QString tripId(const QString& status, const QString& barco = "b1") {
        return trip(status, barco).value("id").toString();
    }
    // "Viagem N · boat": the heading the trip screens give the trip, its boat read from the service.
    QString heading(const QString& id) {
        const QJsonObject v = as("GET", "/viagens/" + id).object();
        QString nome;
        const Answer barcos = as("GET", "/barcos");
        const QJsonArray lista =
            barcos.json.isArray() ? barcos.json.toArray() : barcos.object().value("items").toArray();
        for (const QJsonValue b : lista)
            if (b.toObject().value("id").toString() == v.value("barco_id").toString())
                nome = b.toObject().value("nome").toString();
        return QStringLiteral("Viagem %1 · %2").arg(v.value("numero").toInt()).arg(nome);
    }
    QString status(const QString& id) {
        return as("GET", "/viagens/" + id).object().value("status").toString();
    }

    // A container signed in as `role` ("dono": the owner, in the "socio" role).
    ProviderContainer& start(QString role) {
        const bool dono = role == "dono";
        if (dono)
            role = "socio";
        const std::optional<QString> papel = role;
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            httpClientProvider.overrideWithValue(s.clientAs(role)),
            preferencesProvider.overrideWithValue(prefs),
            selectedBarcoProvider.overrideWith([] { return std::make_unique<SemBarco>(); }),
            currentPapelProvider.overrideWith(
                [papel](Ref) -> QCoro::Task<std::optional<QString>> { co_return papel; }),
            currentIsAccountOwnerProvider.overrideWith([dono](Ref) -> QCoro::Task<bool> { co_return dono; }),
        });
        return *container;
    }

    QString mensagem() const { return messages.latest(); }

    // Answers the last confirmation with its action (true) or "Cancelar".
    bool answer(bool yes) {
        if (!testsupport::waitFor([this] { return !lastDialog.isNull() && lastDialog->isVisible(); }))
            return false;
        QDialog* d = lastDialog;
        lastDialog = nullptr;
        if (yes)
            d->accept();
        else
            d->reject();
        return true;
    }
};
