#include "../ajustes/registers_session.h"
#include "core/http/app_exception.h"
#include "core/http/http_client_provider.h"
#include "fake_financeiro_repository.h"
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

    void fanOutOrder_data() {
        QTest::addColumn<QStringList>("got");
        QTest::addColumn<QStringList>("expected");
        const auto names = [](const Invalidations& steps) {
            QStringList out;
            for (const Invalidation& s : steps)
                out << s.holder;
            return out;
        };
        const QStringList reserva = {"caixaReservasPorBarcoProvider(B)",
                                     "movimentosCaixaReservaProvider(B, caixa_13)",
                                     "saldoCaixaReservaProvider(B, caixa_13)",
                                     "movimentosCaixaReservaProvider(B, caixa_ferias)",
                                     "saldoCaixaReservaProvider(B, caixa_ferias)",
                                     "movimentosCaixaReservaProvider(B, caixa_manutencao)",
                                     "saldoCaixaReservaProvider(B, caixa_manutencao)",
                                     "movimentosCaixaManutencaoPorBarcoProvider(B)",
                                     "saldoCaixaManutencaoProvider(B)",
                                     "saldoCaixaManutencaoCicloProvider(B)",
                                     "fechamentosManutencaoPorBarcoProvider(B)"};
        const QStringList barco = QStringList{"despesasBarcoProvider(B)",
                                              "despesasPendentesBarcoProvider(B)",
                                              "despesasPendentesBarcoProvider(todos)",
                                              "contasPagarProvider(B)",
                                              "contasPagarProvider(todos)",
                                              "contasReceberProvider(B)",
                                              "contasReceberProvider(todos)",
                                              "caixaChequesProvider(B)",
                                              "caixaChequesProvider(todos)",
                                              "movimentosCaixaProvider",
                                              "movimentosPorBarcoProvider(B)",
                                              "movimentosCaixaFiltroProvider(*)",
                                              "saldoCaixaPrincipalProvider(B)",
                                              "financeiroConsolidadoProvider"} +
                                  reserva;
        QTest::newRow("a boat's fan-out") << names(financeiroBarcoInvalidations("B")) << barco;
        QTest::newRow("reserve boxes") << names(caixasReservaInvalidations("B")) << reserva;
        QTest::newRow("a boat's payables action") << names(contasInvalidations(QStringLiteral("B"))) << barco;
        QTest::newRow("all boats' payables action")
            << names(contasInvalidations(std::nullopt))
            << QStringList{"contasPagarProvider(todos)", "contasReceberProvider(todos)",
                           "movimentosCaixaProvider", "movimentosCaixaFiltroProvider(*)",
                           "financeiroConsolidadoProvider"};
        QTest::newRow("clearing from all boats' wallet")
            << names(compensarChequeInvalidations(std::nullopt))
            << QStringList{"movimentosCaixaProvider", "movimentosCaixaFiltroProvider(*)"};
        QTest::newRow("clearing from a boat's wallet")
            << names(compensarChequeInvalidations(QStringLiteral("B")))
            << QStringList{"movimentosCaixaProvider", "movimentosCaixaFiltroProvider(*)",
                           "movimentosPorBarcoProvider(B)", "saldoCaixaPrincipalProvider(B)"} +
                   reserva;
        QTest::newRow("a bundle from all boats' wallet")
            << names(montarPacoteInvalidations(std::nullopt))
            << QStringList{"contasPagarProvider(todos)", "contasPagarProvider(todos)"};
    }
    void fanOutOrder() {
        QFETCH(QStringList, got);
        QFETCH(QStringList, expected);
        QCOMPARE(got, expected);
    }

    // Paying through a boat's holder drops the boat's whole fan-out and completes after its payables were
    // read again; through the holder of all boats, the boat's own payables stay.
    void payingReloadsWhatTheHolderKeyNames() {
        auto fake = std::make_shared<FakeFinanceiroRepository>();
        ProviderContainer c({financeiroRepositoryProvider.overrideWithValue(
            std::static_pointer_cast<FinanceiroRepository>(fake))});
        testsupport::await(c.future(contasPagarProvider(QStringLiteral("B"))));
        testsupport::await(c.future(contasPagarProvider(std::nullopt)));
        testsupport::await(c.future(movimentosPorBarcoProvider(QStringLiteral("B"))));
        fake->calls.clear();

        testsupport::await(
            c.notifier(contasPagarProvider(std::nullopt)).pagar("p1", "2024-05-01", "key-1", 10.0));
        QCOMPARE(fake->keys, QStringList{"key-1"});
        QVERIFY(fake->calls.contains("pagar(-)"));
        testsupport::await(c.future(contasPagarProvider(QStringLiteral("B"))));
        testsupport::await(c.future(movimentosPorBarcoProvider(QStringLiteral("B"))));
        QVERIFY(!fake->calls.contains("pagar(B)"));
        QVERIFY(!fake->calls.contains("movimentos(B,-)"));

        fake->calls.clear();
        testsupport::await(
            c.notifier(contasPagarProvider(QStringLiteral("B"))).pagar("p1", "2024-05-01", "key-2"));
        // Completed only after its own list was read again.
        QCOMPARE(fake->calls.value(0), QStringLiteral("pagarConta"));
        QVERIFY(fake->calls.contains("pagar(B)"));
        testsupport::await(c.future(movimentosPorBarcoProvider(QStringLiteral("B"))));
        QVERIFY(fake->calls.contains("movimentos(B,-)"));
        QCOMPARE(fake->keys, (QStringList{"key-1", "key-2"}));
    }

    void authorisationReloadsOnlyTheActingHolder() {
        auto fake = std::make_shared<FakeFinanceiroRepository>();
        ProviderContainer c({financeiroRepositoryProvider.overrideWithValue(
            std::static_pointer_cast<FinanceiroRepository>(fake))});
        testsupport::await(c.future(contasPagarProvider(QStringLiteral("B"))));
        testsupport::await(c.future(financeiroConsolidadoProvider));
        fake->calls.clear();
        testsupport::await(
            c.notifier(contasPagarProvider(QStringLiteral("B"))).solicitarAutorizacao("p1", "k"));
        testsupport::await(c.future(financeiroConsolidadoProvider));
        QCOMPARE(fake->calls.filter("consolidado").size(), 0);
        QCOMPARE(fake->calls.filter("pagar(B)").size(), 1);
    }

    // Decided: a write that took effect is done even when the reload fails; the list shows that failure.
    void aWriteThatTookEffectSucceedsWhenTheReloadFails() {
        auto fake = std::make_shared<FakeFinanceiroRepository>();
        ProviderContainer c({financeiroRepositoryProvider.overrideWithValue(
            std::static_pointer_cast<FinanceiroRepository>(fake))});
        testsupport::await(c.future(contasReceberProvider(QStringLiteral("B"))));
        fake->failListsWith = QStringLiteral("Erro ao listar contas a receber");
        testsupport::await(
            c.notifier(contasReceberProvider(QStringLiteral("B"))).receber("r1", "PIX", {}, "key-r"));
        const AsyncValue<QList<ContaReceber>> state = c.read(contasReceberProvider(QStringLiteral("B")));
        QVERIFY(state.hasError());
        QCOMPARE(state.error(), QStringLiteral("Exception: Erro ao listar contas a receber"));
    }

    void aFailedWriteInvalidatesNothing() {
        auto fake = std::make_shared<FakeFinanceiroRepository>();
        ProviderContainer c({financeiroRepositoryProvider.overrideWithValue(
            std::static_pointer_cast<FinanceiroRepository>(fake))});
        testsupport::await(c.future(contasPagarProvider(QStringLiteral("B"))));
        fake->failWritesWith = QStringLiteral("Erro ao pagar conta");
        fake->calls.clear();
        QString message;
        try {
            testsupport::await(c.notifier(contasPagarProvider(QStringLiteral("B"))).excluir("p1"));
        } catch (const AppException& e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("Erro ao pagar conta"));
        testsupport::await(c.future(contasPagarProvider(QStringLiteral("B"))));
        QCOMPARE(fake->calls, QStringList{"excluirPagar"});
    }

    void balancesFollowTheirInputs() {
        auto fake = std::make_shared<FakeFinanceiroRepository>();
        MovimentoCaixa in;
        in.tipo = "entrada";
        in.valor = 100;
        MovimentoCaixa out = in;
        out.tipo = "saida";
        out.valor = 30;
        fake->movimentosDoBarco = {in, out};
        ProviderContainer c({financeiroRepositoryProvider.overrideWithValue(
            std::static_pointer_cast<FinanceiroRepository>(fake))});
        QCOMPARE(testsupport::await(c.future(saldoCaixaPrincipalProvider(QStringLiteral("B")))), 70.0);
        fake->movimentosDoBarco.append(out);
        invalidateFinanceiroBarco(c, QStringLiteral("B"));
        QCOMPARE(testsupport::await(c.future(saldoCaixaPrincipalProvider(QStringLiteral("B")))), 40.0);
    }

    // Against the stand-in: the statement of the boat with a long history comes in the pages it needs.
    void aLongStatementTakesItsPages() {
        RegistersSession s;
        s.signIn();
        ProviderContainer c({httpClientProvider.overrideWithValue(s.http)});
        const QList<ContaPagar> todas = testsupport::await(c.future(contasPagarProvider(std::nullopt)));
        s.standin->clearFaults();
        QString barco;
        int maior = 0;
        for (const ContaPagar& p : todas) {
            if (!p.barcoId)
                continue;
            const auto movimentos = testsupport::await(c.future(movimentosPorBarcoProvider(*p.barcoId)));
            if (movimentos.size() > maior) {
                maior = int(movimentos.size());
                barco = *p.barcoId;
            }
        }
        QVERIFY2(maior > 200, qPrintable(QString::number(maior)));
        s.standin->clearFaults();
        c.invalidate(movimentosPorBarcoProvider(barco));
        const auto again = testsupport::await(c.future(movimentosPorBarcoProvider(barco)));
        QCOMPARE(int(again.size()), maior);
        QCOMPARE(s.standin->requestCount(QStringLiteral("GET"), QStringLiteral("/caixa")),
                 (maior + 199) / 200);
    }

    // A payment sent again with its key (a resend after a dropped answer) books once; the same key with
    // another body is refused; the boat's main balance follows the booking.
    void aPaymentBooksOnceAndMovesTheBalance() {
        RegistersSession s;
        s.signIn();
        ProviderContainer c({httpClientProvider.overrideWithValue(s.http)});
        const QList<ContaPagar> todas = testsupport::await(c.future(contasPagarProvider(std::nullopt)));
        std::optional<ContaPagar> conta;
        for (const ContaPagar& p : todas) {
            if (p.status == QLatin1String("aguardando_autorizacao") && p.barcoId && !conta)
                conta = p;
        }
        QVERIFY(conta);
        const QString barco = *conta->barcoId;
        auto& pagar = c.notifier(contasPagarProvider(barco));
        testsupport::await(c.future(contasPagarProvider(barco)));
        testsupport::await(pagar.autorizarPagamento(conta->id, QStringLiteral("chave-autorizar")));
        const double antes = testsupport::await(c.future(saldoCaixaPrincipalProvider(barco)));

        const QString chave = QStringLiteral("chave-pagamento-1");
        testsupport::await(pagar.pagar(conta->id, QStringLiteral("2024-05-01"), chave, 100.0));
        // The same intent again, as a screen repeats it after an unknown outcome.
        testsupport::await(pagar.pagar(conta->id, QStringLiteral("2024-05-01"), chave, 100.0));
        const double depois = testsupport::await(c.future(saldoCaixaPrincipalProvider(barco)));
        QCOMPARE(depois, antes - 100.0);
        for (const ContaPagar& p : testsupport::await(c.future(contasPagarProvider(barco)))) {
            if (p.id == conta->id)
                QCOMPARE(p.valorPago, 100.0);
        }

        QString recusa;
        try {
            testsupport::await(pagar.pagar(conta->id, QStringLiteral("2024-05-01"), chave, 50.0));
        } catch (const AppException& e) {
            recusa = e.message();
        }
        QVERIFY2(recusa.contains(QStringLiteral("Idempotency-Key")) || !recusa.isEmpty(), qPrintable(recusa));
        QCOMPARE(testsupport::await(c.future(saldoCaixaPrincipalProvider(barco))), antes - 100.0);
    }

    void payingWhatIsNotAuthorisedIsRefused() {
        RegistersSession s;
        s.signIn();
        ProviderContainer c({httpClientProvider.overrideWithValue(s.http)});
        const QList<ContaPagar> todas = testsupport::await(c.future(contasPagarProvider(std::nullopt)));
        std::optional<ContaPagar> aberta;
        for (const ContaPagar& p : todas) {
            if (p.status == QLatin1String("aberta") && !aberta)
                aberta = p;
        }
        QVERIFY(aberta);
        QString message;
        try {
            testsupport::await(
                c.notifier(contasPagarProvider(std::nullopt))
                    .pagar(aberta->id, QStringLiteral("2024-05-01"), QStringLiteral("k-x"), 10.0));
        } catch (const AppException& e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("O pagamento desta conta ainda não foi autorizado."));
    }
};

QTEST_MAIN(TstFinanceiroHolders)
#include "tst_financeiro_holders.moc"
