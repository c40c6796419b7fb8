#pragma once

#include "app/shell/shell_widgets.h"
#include "features/barcos/data/selected_barco.h"
#include "standin/standin_client.h"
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
// their hauls, the species register, and the shared signed-in window with one role signed in (start()).
struct ProducaoTelaStandin : ViagensTelaStandin {
    struct SemBarco : SelectedBarcoNotifier {
        std::optional<QString> build(Ref) override { return std::nullopt; }
    };

    QPointer<QDialog> lastDialog;

    ProducaoTelaStandin() {
        installShellPageBars();
        standin::Store& store = fixture.server().store();
        const standin::SeedContext ctx{fixture.server().options(), fixture.server().nowSecs()};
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

    Answer as(const std::string& method, const QString& path, const QByteArray& body = {},
              const httplib::Headers& extra = {}) {
        return call(fixture.port(), method, "/v1" + path.toStdString(), body, s.tokens.value("admin"), 5000,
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

    // The user of `role` signed in ("dono": the owner, in the "socio" role), with no boat selected.
    ProviderContainer& start(QString role) {
        const bool dono = role == "dono";
        if (dono)
            role = "socio";
        return signInAs(role, dono,
                        {selectedBarcoProvider.overrideWith([] { return std::make_unique<SemBarco>(); })});
    }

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
