#pragma once

#include "core/http/http_client.h"
#include "core/http/token_refresher.h"
#include "core/storage/secure_storage_service.h"
#include "server/auth.h"
#include "server/domains.h"
#include "store/store.h"
#include "support/signed_in.h"
#include "support/standin_fixture.h"

#include <QMap>
#include <memory>

namespace standin::viagens {
void seed(Store&, const SeedContext&);
}

// An organisation of its own on a stand-in without the demo seed: two boats seeded with trips, users of
// several roles with tokens, and a second organisation whose trips must stay invisible.
struct ViagensStandinSetup {
    // The stand-in, when the setup started its own (a repository's test); a screen's bench hands in the one
    // it signs in on.
    std::unique_ptr<StandinFixture> own;
    StandinFixture& fixture;
    QMap<QString, QString> tokens; // by role: "admin", "socio", "mestre", "financeiro", "outra"

    static QString barco1() { return QStringLiteral("b1"); }
    static QString barco2() { return QStringLiteral("b2"); }
    static QString barcoOutra() { return QStringLiteral("b-outra"); }

    // A stand-in for this organisation: no demo organisation beside it.
    static StandinFixture::Config config() {
        return StandinFixture::Config{15 * 60, false, qEnvironmentVariableIsSet("VIAGENS_LOG")};
    }

    explicit ViagensStandinSetup(bool seedTrips = true)
        : own(std::make_unique<StandinFixture>(config())), fixture(*own) {
        seed(seedTrips);
    }
    ViagensStandinSetup(StandinFixture& on, bool seedTrips) : fixture(on) { seed(seedTrips); }

    // What a finished sign-in of the user of that role leaves in the store.
    SecureStorageService::Auth auth(const QString& role) const {
        SecureStorageService::Auth a;
        a.token = tokens.value(role);
        a.papel = role == QLatin1String("outra") ? QStringLiteral("admin") : role;
        a.contaId = role == QLatin1String("outra") ? QStringLiteral("c2") : QStringLiteral("c1");
        a.usuarioId = "u-" + role;
        a.nome = role;
        return a;
    }

    void seed(bool seedTrips) {
        standin::Store& store = fixture.server().store();
        const qint64 now = fixture.server().nowSecs();
        store.exec("INSERT INTO contas (id, nome) VALUES ('c1', 'Pesqueira'), ('c2', 'Outra')");
        store.exec("INSERT INTO barcos (id, conta_id, nome) VALUES ('b1', 'c1', 'Estrela do Mar'), "
                   "('b2', 'c1', 'Netuno'), ('b-outra', 'c2', 'Alheio')");
        const QList<std::pair<QString, QString>> users{
            {"admin", "c1"}, {"socio", "c1"}, {"mestre", "c1"}, {"financeiro", "c1"}, {"outra", "c2"}};
        for (const auto& [papel, conta] : users) {
            const QString id = "u-" + papel;
            store.exec("INSERT INTO usuarios (id, conta_id, nome, login, login_norm, senha_hash, papel) "
                       "VALUES (?, ?, ?, ?, ?, 'x', ?)",
                       {id, conta, papel, papel, papel, papel == "outra" ? QString("admin") : papel});
            tokens[papel] = standin::issueTokens(store, id, now, 3600, 3600).access;
        }
        if (seedTrips) {
            const standin::SeedContext ctx{fixture.server().options(), now};
            standin::viagens::seed(store, ctx);
        }
    }

    // The app's own HTTP client, signed in as the user of that role.
    std::shared_ptr<HttpClient> clientAs(const QString& role) {
        auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
        storage->saveTokens(tokens.value(role), std::nullopt, std::nullopt);
        HttpClientOptions options;
        options.baseUrl = QUrl(fixture.baseUrl());
        return buildSessionHttpClient(options, storage, {});
    }

    // A pre-departure expense of the trip straight into the store: production is released only after one.
    void addPreSaida(const QString& viagemId, const QString& barcoId = barco1()) {
        fixture.server().store().exec(
            "INSERT INTO despesas (id, conta_id, barco_id, viagem_id, categoria, descricao, valor, data, "
            "origem) "
            "VALUES (?, 'c1', ?, ?, 'Gelo', 'Gelo', 100, '2025-01-01', 'viagem_variavel')",
            {"d-" + viagemId, barcoId, viagemId});
    }

    // `count` trips of one boat straight into the store, numbered from 1, all "aberta".
    void insertTrips(const QString& barcoId, int count) {
        standin::Store& store = fixture.server().store();
        store.transaction([&] {
            for (int n = 1; n <= count; ++n)
                store.exec("INSERT INTO viagens (id, conta_id, barco_id, numero, status, criado_em) "
                           "VALUES (?, 'c1', ?, ?, 'aberta', '2025-01-01T00:00:00Z')",
                           {QStringLiteral("%1-%2").arg(barcoId).arg(n), barcoId, n});
        });
    }
};

// A trip screen's bench over this organisation: the shared signed-in window (its write watcher included) on
// a stand-in seeded here, with the user of a role signed in by signInAs().
struct ViagensTelaStandin : testsupport::SignedInWindow {
    ViagensStandinSetup s;

    explicit ViagensTelaStandin(bool seedTrips = true)
        : SignedInWindow(ViagensStandinSetup::config()), s(fixture, seedTrips) {}

    // The user of that role signed in, in a container of its own (the screens of one made before must be
    // gone first); `dono`: the client takes them for the account's owner.
    ProviderContainer& signInAs(const QString& role, bool dono = false, std::vector<Override> extra = {}) {
        SecureStorageService::Auth a = s.auth(role);
        a.isAccountOwner = dono;
        return signIn(fixture.baseUrl(), a, std::move(extra));
    }
};
