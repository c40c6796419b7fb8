#pragma once

#include "server/auth.h"
#include "server/domains.h"
#include "store/store.h"
#include "support/standin_fixture.h"

#include <QMap>

namespace standin::viagens {
void seed(Store&, const SeedContext&);
}

// An organisation of its own on a stand-in without the demo seed: two boats seeded with trips, users of
// several roles with tokens, and a second organisation whose trips must stay invisible.
struct ViagensStandinSetup {
    StandinFixture fixture{StandinFixture::Config{15 * 60, false, false}};
    QMap<QString, QString> tokens; // by role: "admin", "socio", "mestre", "financeiro", "outra"

    static QString barco1() { return QStringLiteral("b1"); }
    static QString barco2() { return QStringLiteral("b2"); }
    static QString barcoOutra() { return QStringLiteral("b-outra"); }

    explicit ViagensStandinSetup(bool seedTrips = true) {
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
};
