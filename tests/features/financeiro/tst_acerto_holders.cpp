#include "../ajustes/registers_session.h"
#include "core/http/http_client_provider.h"
#include "domain/acertos.h"
#include "features/financeiro/data/acerto_leitor_holders.h"
#include "features/financeiro/data/acerto_repository.h"
#include "features/viagens/data/viagem_providers.h"
#include "server/server.h"
#include "store/store.h"
#include "support/wait.h"

#include <QtTest>

namespace {
// The settlements of one boat, named "Teste", computed by a holder from the application's own holders.
const ProviderFamily<QList<Acerto>, QString> acertosDoBarco{"acertosDoBarcoTeste",
                                                            [](Ref ref, QString barcoId) {
                                                                AcertoLeitorHolders leitor(ref);
                                                                return acertosCalculadosPorBarco(
                                                                    leitor, barcoId, QStringLiteral("Teste"));
                                                            },
                                                            KeepAlive::Yes};
} // namespace

// The engine watches the holders it reads: a reloaded list changes the figures at the next evaluation.
class TstAcertoHolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storedRecordsReloadChangesTheCarriedBalance() {
        RegistersSession s;
        s.signIn();
        standin::Store& store = s.standin->server().store();
        const auto row = store.queryOne(
            QStringLiteral("SELECT b.id, b.conta_id FROM barcos b JOIN usuarios u ON u.conta_id = b.conta_id "
                           "WHERE u.login = 'dono' ORDER BY b.rowid LIMIT 1"));
        const QString barco = row->value("id").toString();
        const QString conta = row->value("conta_id").toString();
        // One closed trip, so the boat has an open window whatever the demo seed holds.
        store.exec(QStringLiteral(
                       "INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_retorno, "
                       "criado_em) VALUES ('teste-v1', ?, ?, 950, 'fechada', '2025-03-01', '2025-01-01')"),
                   {conta, barco});
        ProviderContainer c(
            {httpClientProvider.overrideWithValue(s.http), acertoRelogioProvider.overrideWithValue([] {
                 return QDateTime(QDate(2025, 6, 15), QTime(10, 0), Qt::UTC);
             })});
        // Loading holders count as empty; once everything arrives the list settles.
        QTRY_VERIFY(c.read(viagensAcertoProvider).hasValue() &&
                    c.read(acertosPorBarcoProvider(barco)).hasValue() &&
                    c.read(acertosDonoPorBarcoProvider(barco)).hasValue() &&
                    c.read(acertosTripulacaoPorBarcoProvider(barco)).hasValue() &&
                    (c.read(acertosDoBarco(barco)), true));
        const auto antes = c.read(acertosDoBarco(barco));
        for (const Acerto& a : antes)
            QCOMPARE(a.saldoDonoAnterior, 0.0);

        standin::acertos::inserirRegistro(store, conta, QStringLiteral("dono"),
                                          {{"id", "d9"},
                                           {"barco_id", barco},
                                           {"valor_dono_liquido", 300.5},
                                           {"total_retiradas_dono", 0.5},
                                           {"saldo_dono_anterior", 10}});
        c.invalidate(acertosDonoPorBarcoProvider(barco));
        QTRY_VERIFY(c.read(acertosDonoPorBarcoProvider(barco)).hasValue() &&
                    !c.read(acertosDonoPorBarcoProvider(barco)).value().isEmpty());
        const auto depois = c.read(acertosDoBarco(barco));
        QVERIFY(!depois.isEmpty());
        QCOMPARE(depois.first().saldoDonoAnterior, 310.0);
    }
};

QTEST_MAIN(TstAcertoHolders)
#include "tst_acerto_holders.moc"
