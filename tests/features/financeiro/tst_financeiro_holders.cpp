#include "../ajustes/registers_session.h"
#include "core/http/http_client_provider.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "support/wait.h"

#include <QtTest>

// The finance holders against the stand-in over real HTTP.
class TstFinanceiroHolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void payablesMarkOverdueFirstThenListEveryBoat() {
        RegistersSession s;
        s.signIn();
        ProviderContainer c({httpClientProvider.overrideWithValue(s.http)});
        s.standin->clearFaults();
        const QList<ContaPagar> todas = testsupport::await(c.future(contasPagarProvider(std::nullopt)));
        // Fired without waiting for it, so the list may come back before the service has seen it.
        QTRY_COMPARE(s.standin->requestCount(QStringLiteral("POST"),
                                             QStringLiteral("/contas-pagar/atualizar-vencidas")),
                     1);
        QVERIFY(todas.size() > 3);
        const QString barco = *todas.first().barcoId;
        const QList<ContaPagar> doBarco = testsupport::await(c.future(contasPagarProvider(barco)));
        QVERIFY(doBarco.size() < todas.size());
        for (const ContaPagar& p : doBarco)
            QCOMPARE(p.barcoId, std::optional<QString>(barco));
        // The overdue update reached the service: the next reload shows the past-due open payable as overdue.
        c.invalidate(contasPagarProvider);
        const QList<ContaPagar> depois = testsupport::await(c.future(contasPagarProvider(barco)));
        bool vencida = false;
        for (const ContaPagar& p : depois)
            vencida = vencida || p.status == QLatin1String("vencida");
        QVERIFY(vencida);
    }

    void receivablesMovementsAndConsolidated() {
        RegistersSession s;
        s.signIn();
        ProviderContainer c({httpClientProvider.overrideWithValue(s.http)});
        const auto receber = testsupport::await(c.future(contasReceberProvider(std::nullopt)));
        QVERIFY(!receber.isEmpty());
        const auto movimentos = testsupport::await(c.future(movimentosCaixaProvider));
        QVERIFY(!movimentos.isEmpty());
        const QVariantMap consolidado = testsupport::await(c.future(financeiroConsolidadoProvider));
        QVERIFY(consolidado.contains(QStringLiteral("caixa")));
    }
};

QTEST_MAIN(TstFinanceiroHolders)
#include "tst_financeiro_holders.moc"
