#include "../ajustes/registers_session.h"
#include "core/http/app_exception.h"
#include "core/http/http_client_provider.h"
#include "fake_financeiro_repository.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/viagens/data/viagem_providers.h"
#include "support/wait.h"

#include <QMap>
#include <QTest>
#include <QVariantMap>

// The finance holders against the stand-in over real HTTP.
class TstFinanceiroHolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Loads the payables of all boats, then those of one boat, then reloads that boat. Two loads
    // are needed to see the overdue status, because the first list may be answered before the
    // update is applied.
    void payablesMarkOverdueFirstThenListEveryBoat() {
        // Declared before the container, so the container is destroyed first, while the session
        // that supplied its client still exists.
        RegistersSession s;
        s.signIn();
        ProviderContainer c({httpClientProvider.overrideWithValue(s.http)});
        s.standin->clearFaults();
        // A null key stands for all boats; a set key names one boat. The same convention runs
        // through the payables, receivables, cheque and pending-expense holders.
        const QList<ContaPagar> todas = testsupport::await(c.future(contasPagarProvider(std::nullopt)));
        // Fired without waiting for it, so the list may come back before the service has seen it.
        QTRY_COMPARE(s.standin->requestCount(QStringLiteral("POST"),
                                             QStringLiteral("/contas-pagar/atualizar-vencidas")),
                     1);
        QVERIFY(todas.size() > 3);
        const QString barco = *todas.first().barcoId;
        const QList<ContaPagar> doBarco = testsupport::await(c.future(contasPagarProvider(barco)));
        // A strictly smaller list shows that the boat key narrows the result. Without this check,
        // a holder that ignored its key could still satisfy the boat comparison below if every
        // payable belonged to the same boat.
        QVERIFY(doBarco.size() < todas.size());
        for (const ContaPagar& p : doBarco)
            QCOMPARE(p.barcoId, std::optional<QString>(barco));
        // The overdue update reached the service: the next reload shows the past-due open payable as overdue.
        c.invalidate(contasPagarProvider);
        // The invalidation above names no key, so it covers the whole family. This read therefore
        // goes back to the service instead of returning the boat's cached list.
        const QList<ContaPagar> depois = testsupport::await(c.future(contasPagarProvider(barco)));
        bool vencida = false;
        // One overdue payable is enough. The flag gathers over the whole list, since the position
        // of the overdue entry is not fixed.
        for (const ContaPagar& p : depois)
            vencida = vencida || p.status.toJson() == QLatin1String("vencida");
        QVERIFY(vencida);
    }

    // A smoke test of three loads over HTTP. The receivables and movements must not be empty, so a
    // response that parses to nothing fails, and the consolidated figures must carry their "caixa"
    // entry.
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
        // Reduces each step to its holder text, which already includes the key. A step aimed at
        // the wrong boat thus shows up as a different string.
        const auto names = [](const Invalidations& steps) {
            QStringList out;
            for (const Invalidation& s : steps)
                out << s.holder;
            return out;
        };
        QTest::newRow("a boat's payables action")
            << names(contasInvalidations(QStringLiteral("B"))) << QStringList{"financeiroBarcoAlterado(B)"};
        QTest::newRow("all boats' payables action")
            << names(contasInvalidations(std::nullopt)) << QStringList{"contasTodosAlteradas(todos)"};
        // With no boat named there is no single boat's movements, balance or reserve to address,
        // so the list stops after the two general steps. The row below has the same two first,
        // then three for B.
        QTest::newRow("clearing from all boats' wallet")
            << names(compensarChequeInvalidations(std::nullopt))
            << QStringList{"movimentosCaixaProvider", "movimentosCaixaFiltroProvider(*)"};
        QTest::newRow("clearing from a boat's wallet")
            << names(compensarChequeInvalidations(QStringLiteral("B")))
            << QStringList{"movimentosCaixaProvider", "movimentosCaixaFiltroProvider(*)",
                           "movimentosPorBarcoProvider(B)", "saldoCaixaPrincipalProvider(B)",
                           "caixaReservaAlterada(B)"};
        QTest::newRow("a bundle from all boats' wallet")
            << names(montarPacoteInvalidations(std::nullopt)) << QStringList{"contasPagarAlteradas(todos)"};
        QTest::newRow("a bundle from a boat's wallet")
            << names(montarPacoteInvalidations(QStringLiteral("B")))
            << QStringList{"contasPagarAlteradas(B)"};
    }
    // Neither list is sorted, unlike in the two tests that follow: here the order of the steps is
    // part of what is checked.
    void fanOutOrder() {
        QFETCH(QStringList, got);
        QFETCH(QStringList, expected);
        QCOMPARE(got, expected);
    }

    // Each money event against the list of holders it drops, as the money refresh lists them: every holder
    // of boats B and C and of all boats is watched and loaded, the event is raised, and what loads again is
    // compared with the list. A holder that forgets to declare the event (or declares too much) fails here.
    void eachMoneyEventReloadsExactlyItsList_data() {
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QStringList>("recarregados");
        // Five loads that belong to B's reserves and maintenance. They are kept apart because a
        // money write and a cheque cleared from B's wallet both end with them, giving 16 + 5 = 21
        // and 4 + 5 = 9 loads.
        const QStringList reservasB = {"caixaReservas(B)", "fechamentos(B)", "movimentos(B,caixa_13)",
                                       "movimentos(B,caixa_ferias)", "movimentos(B,caixa_manutencao)"};
        // The boat's expenses, pending expenses of B and of all boats, payables, receivables and wallet of B
        // and of all boats (each payables build first marks the overdue), all movements, B's movements, every
        // filtered list, the consolidated figures, then B's reserve boxes, maintenance cycle and closings.
        const QStringList dinheiroB = QStringList{"despesas(-,B,-)",
                                                  "despesas(pendente,B,-)",
                                                  "despesas(pendente,-,-)",
                                                  "pagar(B)",
                                                  "pagar(-)",
                                                  "vencidas",
                                                  "vencidas",
                                                  "receber(B)",
                                                  "receber(-)",
                                                  "cheques(B)",
                                                  "cheques(-)",
                                                  "movimentos(-,-)",
                                                  "movimentos(B,-)",
                                                  "movimentos(B,-)",
                                                  "movimentos(C,-)",
                                                  "consolidado"} +
                                      reservasB;
        QTest::newRow("a money write of B") << "dinheiro" << dinheiroB;
        QTest::newRow("a cheque cleared from B's wallet")
            << "cheque"
            << QStringList{"movimentos(-,-)", "movimentos(B,-)", "movimentos(B,-)", "movimentos(C,-)"} +
                   reservasB;
        // Compared with the row above, "movimentos(B,-)" appears once instead of twice. B's
        // filtered list loads again, while the movements behind B's own balance stay cached, and
        // so do the reserves.
        QTest::newRow("a cheque cleared from all boats' wallet")
            << "chequeTodos" << QStringList{"movimentos(-,-)", "movimentos(B,-)", "movimentos(C,-)"};
        // Through the lists of all boats: those lists, the movements and the figures; B's and C's stay.
        QTest::newRow("a payables action through all boats' list")
            << "contasTodos"
            << QStringList{"pagar(-)",        "vencidas",        "receber(-)", "movimentos(-,-)",
                           "movimentos(B,-)", "movimentos(C,-)", "consolidado"};
        // Two payables lists load again, B's and that of all boats, and each build marks the
        // overdue first, hence two "vencidas". The row below reloads one list and so has one.
        QTest::newRow("a bundle from B's wallet")
            << "pacoteB" << QStringList{"pagar(B)", "pagar(-)", "vencidas", "vencidas"};
        QTest::newRow("a bundle from all boats' wallet")
            << "pacoteTodos" << QStringList{"pagar(-)", "vencidas"};
        // The trip's expenses and the payables are reloaded, but B's expense list and the
        // consolidated figures are not, which sets this apart from a full money write of B.
        QTest::newRow("an expense of trip V of boat B")
            << "despesaViagem"
            << QStringList{"despesas(-,-,V)", "pagar(B)", "pagar(-)", "vencidas", "vencidas"};
    }
    void eachMoneyEventReloadsExactlyItsList() {
        QFETCH(QString, evento);
        QFETCH(QStringList, recarregados);
        // The test keeps the fake under its own type to read its log, and hands the container the
        // same object cast to the interface type that the provider holds.
        auto fake = std::make_shared<FakeFinanceiroRepository>();
        ProviderContainer c({
            financeiroRepositoryProvider.overrideWithValue(
                std::static_pointer_cast<FinanceiroRepository>(fake)),
            fechamentosManutencaoPorBarcoProvider.overrideWith(
                [fake](Ref, QString b) -> QCoro::Task<QList<ManutencaoFechamentoPersistido>> {
                    fake->calls << "fechamentos(" + b + ")";
                    co_return QList<ManutencaoFechamentoPersistido>{};
                }),
            caixaReservasPorBarcoProvider.overrideWith(
                [fake](Ref, QString b) -> QCoro::Task<QList<CaixaReservaItem>> {
                    fake->calls << "caixaReservas(" + b + ")";
                    co_return QList<CaixaReservaItem>{};
                }),
        });
        // The subscriptions are kept until the test ends so that the holders stay watched: an
        // invalidated holder then loads again by itself, without a read. Declared after the
        // container, they are released before it.
        std::vector<Subscription> subs;
        const auto ignore = [](const auto&) {};
        subs.push_back(c.listen(movimentosCaixaProvider, ignore));
        subs.push_back(c.listen(financeiroConsolidadoProvider, ignore));
        const std::optional<QString> todos;
        // Three keys, so three payables builds and three overdue calls during the first load. The
        // wait further down counts on that number.
        for (const std::optional<QString>& k :
             {todos, std::optional<QString>("B"), std::optional<QString>("C")}) {
            subs.push_back(c.listen(contasPagarProvider(k), ignore));
            subs.push_back(c.listen(contasReceberProvider(k), ignore));
            subs.push_back(c.listen(caixaChequesProvider(k), ignore));
            subs.push_back(c.listen(despesasPendentesBarcoProvider(k), ignore));
        }
        // Boat C is watched as fully as B although the events name B or no boat. If an event
        // reached too far, C's loads would appear in the log and break the comparison.
        for (const QString& b : {QStringLiteral("B"), QStringLiteral("C")}) {
            subs.push_back(c.listen(despesasBarcoProvider(b), ignore));
            subs.push_back(c.listen(movimentosCaixaFiltroProvider(MovimentosFiltro{b, {}, {}, {}}), ignore));
            // The boat's movements holder is not listened to directly. Its load comes through the
            // balances that read it, which is why "movimentos(B,-)" can occur a second time beside
            // the filtered list's own.
            subs.push_back(c.listen(saldoCaixaPrincipalProvider(b), ignore));
            subs.push_back(c.listen(saldoCaixaManutencaoCicloProvider(b), ignore));
            subs.push_back(c.listen(saldoCaixaManutencaoProvider(b), ignore));
            subs.push_back(c.listen(movimentosCaixaManutencaoPorBarcoProvider(b), ignore));
            for (const QString& origem : {QStringLiteral("caixa_13"), QStringLiteral("caixa_ferias")})
                subs.push_back(c.listen(saldoCaixaReservaProvider(CaixaReservaKey{b, origem}), ignore));
        }
        // A trip's expenses are the trip screens' own.
        subs.push_back(c.listen(despesasViagemProvider(QStringLiteral("V")), ignore));
        // The first loads must be over before the log is cleared. One that finished later would be
        // counted as a reload caused by the event. The two holders checked here are among the last
        // to be subscribed, both for boat C.
        QTRY_VERIFY(!fake->calls.isEmpty() &&
                    !c.read(saldoCaixaManutencaoCicloProvider(QStringLiteral("C"))).isLoading() &&
                    !c.read(saldoCaixaReservaProvider(CaixaReservaKey{"C", "caixa_ferias"})).isLoading());
        // The overdue calls are fired without waiting for them.
        QTRY_COMPARE(fake->calls.count("vencidas"), 3);
        // From here on the log holds what the event causes and nothing from the first loads.
        fake->calls.clear();

        // Turns the row's name into the call that raises the event. The last branch takes whatever
        // is not named above it, which for the present rows is "chequeTodos"; a new row needs its
        // own branch.
        if (evento == QLatin1String("dinheiro")) {
            invalidateFinanceiroBarco(c, QStringLiteral("B"));
        } else if (evento == QLatin1String("cheque")) {
            runInvalidations(c, compensarChequeInvalidations(QStringLiteral("B")));
        } else if (evento == QLatin1String("contasTodos")) {
            runInvalidations(c, contasInvalidations(std::nullopt));
        } else if (evento == QLatin1String("pacoteB")) {
            runInvalidations(c, montarPacoteInvalidations(QStringLiteral("B")));
        } else if (evento == QLatin1String("pacoteTodos")) {
            runInvalidations(c, montarPacoteInvalidations(std::nullopt));
        } else if (evento == QLatin1String("despesaViagem")) {
            // An expense of a trip touches two subjects, so two events are raised: one with the
            // trip, one with the boat. The boat's event also drops the list of all boats, as the
            // expected "pagar(-)" shows.
            c.raise(despesasViagemAlteradas, QStringLiteral("V"));
            c.raise(contasPagarAlteradas, QStringLiteral("B"));
        } else {
            runInvalidations(c, compensarChequeInvalidations(std::nullopt));
        }
        // Waits for the right number of loads, so too few end in a timeout. The settling step then
        // gives surplus loads time to arrive, and the comparison below catches them.
        QTRY_COMPARE(fake->calls.size(), recarregados.size());
        testsupport::settle(); // nothing more comes: every reload is in-process
        // Reloads may start in any order, so both sides are sorted. Sorting keeps duplicates, so a
        // holder that loads twice where once is expected still fails.
        QStringList got = fake->calls;
        got.sort();
        recarregados.sort();
        QCOMPARE(got, recarregados);
    }

    // The write events of the trip, sales, hauls and settlement screens against their lists, read from each
    // holder's declaration: for every event, exactly the listed members of a fixed set of trips (V, W) and
    // boats (B, C) drop. A holder that forgets an event it should declare, or declares one too many, fails.
    void writeEventsDropExactlyTheirHolders_data() {
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("sujeito");
        QTest::addColumn<QStringList>("caem");
        QTest::newRow("a sale of trip V") << "vendas"
                                          << "V" << QStringList{"vendas(V)"};
        QTest::newRow("a haul of trip V") << "largadas"
                                          << "V" << QStringList{"largadas(V)"};
        QTest::newRow("an expense of trip V") << "despesasViagem"
                                              << "V" << QStringList{"despesasViagem(V)", "dre(V)"};
        // The relation runs one way. A write to B's payables also drops the list of all boats,
        // which contains them, while the event for all boats alone, in the next row, leaves each
        // boat's list cached.
        QTest::newRow("the payables of boat B") << "contasPagar"
                                                << "B" << QStringList{"pagar(B)", "pagar(-)"};
        QTest::newRow("the payables of all boats alone")
            << "contasPagar" << kTodosOsBarcos << QStringList{"pagar(-)"};
        QTest::newRow("a payables write through all boats' lists")
            << "contasTodos" << kTodosOsBarcos
            << QStringList{"pagar(-)", "receber(-)", "movimentos", "filtro(B)", "filtro(C)", "consolidado"};
        QTest::newRow("a settlement of boat B")
            << "acertos"
            << "B" << QStringList{"acertos(B)", "acertosTripulacao(B)", "acertosDono(B)"};
        // The trip list has no key, so a write to any trip drops it. The trip's sales and expenses
        // stay, as they have events of their own.
        QTest::newRow("a trip write of V")
            << "viagem"
            << "V" << QStringList{"dre(V)", "largadas(V)", "viagens", "detalhe(V)"};
    }
    // No container is built and nothing loads. Each holder's declaration is asked whether it would
    // drop, which allows trip, sales and settlement holders to be checked without faking their
    // repositories.
    void writeEventsDropExactlyTheirHolders() {
        QFETCH(QString, evento);
        QFETCH(QString, sujeito);
        QFETCH(QStringList, caem);
        const QMap<QString, LifetimeEvent> eventos{{"vendas", vendasAlteradas},
                                                   {"largadas", largadasAlteradas},
                                                   {"despesasViagem", despesasViagemAlteradas},
                                                   {"contasPagar", contasPagarAlteradas},
                                                   {"contasTodos", contasTodosAlteradas},
                                                   {"acertos", acertosAlterados},
                                                   {"viagem", viagemAlterada}};
        // An event name missing from the map falls back to Refresh, so a new row must also be
        // entered in the map.
        const LifetimeEvent e = eventos.value(evento, LifetimeEvent::Refresh);
        QStringList caiu;
        // Asks one holder, passing the event, the holder's own key and the event's subject, and
        // notes its name if it drops. A holder without a declared lifetime counts as staying.
        const auto ver = [&](const QString& nome, const auto& holder) {
            const auto& lifetime = holder.lifetime();
            if (lifetime && lifetime->drops(e, holder.key().arg.get(), sujeito))
                caiu << nome;
        };
        const std::optional<QString> todos;
        // C, and W further down, are there to stay put. A declaration that ignored the subject
        // would drop both boats or both trips and add unexpected names.
        for (const QString& b : {QStringLiteral("B"), QStringLiteral("C")}) {
            ver("pagar(" + b + ")", contasPagarProvider(std::optional<QString>(b)));
            ver("receber(" + b + ")", contasReceberProvider(std::optional<QString>(b)));
            ver("filtro(" + b + ")", movimentosCaixaFiltroProvider(MovimentosFiltro{b, {}, {}, {}}));
            ver("acertos(" + b + ")", acertosPorBarcoProvider(b));
            ver("acertosTripulacao(" + b + ")", acertosTripulacaoPorBarcoProvider(b));
            ver("acertosDono(" + b + ")", acertosDonoPorBarcoProvider(b));
        }
        ver("pagar(-)", contasPagarProvider(todos));
        ver("receber(-)", contasReceberProvider(todos));
        ver("movimentos", movimentosCaixaProvider);
        ver("consolidado", financeiroConsolidadoProvider);
        ver("viagens", viagensProvider);
        for (const QString& v : {QStringLiteral("V"), QStringLiteral("W")}) {
            ver("despesasViagem(" + v + ")", despesasViagemProvider(v));
            ver("dre(" + v + ")", viagemDreProvider(v));
            ver("vendas(" + v + ")", viagemVendasProvider(v));
            ver("largadas(" + v + ")", viagemLargadasProvider(v));
            ver("detalhe(" + v + ")", viagemDetalheProvider(v));
        }
        caiu.sort();
        caem.sort();
        QCOMPARE(caiu, caem);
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
        // If the payment had dropped B's payables or movements, these two reads would log a load.
        // The checks below mean something only because the reads come first.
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
        // B's movements were dropped by the payment but nobody watches them, so this read is what
        // makes their reload visible.
        testsupport::await(c.future(movimentosPorBarcoProvider(QStringLiteral("B"))));
        QVERIFY(fake->calls.contains("movimentos(B,-)"));
        QCOMPARE(fake->keys, (QStringList{"key-1", "key-2"}));
    }

    // Asking for authorisation moves no money, so the consolidated figures must come from the
    // cache when read again. The boat's own list reloads exactly once; a second load would mean it
    // was dropped twice.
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
        // Set after the first load has succeeded, so the failure hits the reload that follows the
        // write and not the starting state.
        fake->failListsWith = QStringLiteral("Erro ao listar contas a receber");
        // Must finish without throwing, or the test ends here. The error belongs to the list's
        // state, read next, because reporting it as a failed write would invite a repeat of
        // something already booked.
        testsupport::await(
            c.notifier(contasReceberProvider(QStringLiteral("B"))).receber("r1", "PIX", {}, "key-r"));
        const AsyncValue<QList<ContaReceber>> state = c.read(contasReceberProvider(QStringLiteral("B")));
        QVERIFY(state.hasError());
        QCOMPARE(state.error(), QStringLiteral("Erro ao listar contas a receber"));
    }

    // The log is cleared before the refused deletion and the list is read again after it. With the
    // cache intact, the attempt itself is the sole entry; a "pagar(B)" beside it would mean the
    // list was dropped.
    void aFailedWriteInvalidatesNothing() {
        auto fake = std::make_shared<FakeFinanceiroRepository>();
        ProviderContainer c({financeiroRepositoryProvider.overrideWithValue(
            std::static_pointer_cast<FinanceiroRepository>(fake))});
        testsupport::await(c.future(contasPagarProvider(QStringLiteral("B"))));
        fake->failWritesWith = QStringLiteral("Erro ao pagar conta");
        fake->calls.clear();
        // Stays empty if nothing is thrown, so the comparison after the catch also fails when the
        // write wrongly succeeds.
        QString message;
        try {
            testsupport::await(c.notifier(contasPagarProvider(QStringLiteral("B"))).excluir("p1", "k"));
        } catch (const AppException& e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("Erro ao pagar conta"));
        testsupport::await(c.future(contasPagarProvider(QStringLiteral("B"))));
        QCOMPARE(fake->calls, QStringList{"excluirPagar"});
    }

    // Both amounts are positive and the kind of movement decides the sign: 100 in and 30 out give
    // 70. After a second 30 out the balance must be 40.
    void balancesFollowTheirInputs() {
        auto fake = std::make_shared<FakeFinanceiroRepository>();
        MovimentoCaixa in;
        in.tipo = "entrada";
        in.valor = Dinheiro(100);
        MovimentoCaixa out = in;
        out.tipo = "saida";
        out.valor = Dinheiro(30);
        fake->movimentosDoBarco = {in, out};
        ProviderContainer c({financeiroRepositoryProvider.overrideWithValue(
            std::static_pointer_cast<FinanceiroRepository>(fake))});
        QCOMPARE(testsupport::await(c.future(saldoCaixaPrincipalProvider(QStringLiteral("B")))).valor(),
                 70.0);
        // The fake's data changes first and the invalidation follows. The other way round, a
        // reload could still pick up the old two movements, and without any invalidation the
        // cached 70 would remain.
        fake->movimentosDoBarco.append(out);
        invalidateFinanceiroBarco(c, QStringLiteral("B"));
        QCOMPARE(testsupport::await(c.future(saldoCaixaPrincipalProvider(QStringLiteral("B")))).valor(),
                 40.0);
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
        // Looks for the boat with the most movements among those that have payables. Payables
        // without a boat are skipped, as they give no key to load by.
        for (const ContaPagar& p : todas) {
            if (!p.barcoId)
                continue;
            const auto movimentos = testsupport::await(c.future(movimentosPorBarcoProvider(*p.barcoId)));
            if (movimentos.size() > maior) {
                maior = int(movimentos.size());
                barco = *p.barcoId;
            }
        }
        // More than 200 movements are needed for a second page. With fewer, the request count
        // below would be 1 and would prove nothing about paging.
        QVERIFY2(maior > 200, qPrintable(QString::number(maior)));
        // The search above has already requested statements for several boats. The count must
        // start afresh so that it covers the reload of this one boat.
        s.standin->clearFaults();
        c.invalidate(movimentosPorBarcoProvider(barco));
        const auto again = testsupport::await(c.future(movimentosPorBarcoProvider(barco)));
        QCOMPARE(int(again.size()), maior);
        // Rounds up to whole pages of 200: 201 movements take 2 requests and 401 take 3. Exactly
        // 400 take 2, so a further request for an empty page would fail.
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
        // Takes the first payable that awaits authorisation and has a boat. The boat is needed
        // because the test follows that boat's main balance.
        std::optional<ContaPagar> conta;
        for (const ContaPagar& p : todas) {
            if (p.status.toJson() == QLatin1String("aguardando_autorizacao") && p.barcoId && !conta)
                conta = p;
        }
        QVERIFY(conta);
        const QString barco = *conta->barcoId;
        auto& pagar = c.notifier(contasPagarProvider(barco));
        testsupport::await(c.future(contasPagarProvider(barco)));
        // Authorises first, since an unauthorised payable is refused. The version sent is the one
        // read with the list.
        testsupport::await(
            pagar.autorizarPagamento(conta->id, conta->versao, QStringLiteral("chave-autorizar")));
        // Read after the authorisation, so any later difference comes from the payments alone.
        const double antes = testsupport::await(c.future(saldoCaixaPrincipalProvider(barco))).valor();

        const QString chave = QStringLiteral("chave-pagamento-1");
        testsupport::await(pagar.pagar(conta->id, QStringLiteral("2024-05-01"), chave, 100.0));
        // The same intent again, as a screen repeats it after an unknown outcome.
        testsupport::await(pagar.pagar(conta->id, QStringLiteral("2024-05-01"), chave, 100.0));
        const double depois = testsupport::await(c.future(saldoCaixaPrincipalProvider(barco))).valor();
        // Two calls with the same key and the same body lower the balance by 100, not 200. The
        // paid amount checked below must likewise be 100.
        QCOMPARE(depois, antes - 100.0);
        for (const ContaPagar& p : testsupport::await(c.future(contasPagarProvider(barco)))) {
            if (p.id == conta->id)
                QCOMPARE(p.valorPago.valor(), 100.0);
        }

        QString recusa;
        try {
            testsupport::await(pagar.pagar(conta->id, QStringLiteral("2024-05-01"), chave, 50.0));
        } catch (const AppException& e) {
            recusa = e.message();
        }
        QVERIFY2(recusa.contains(QStringLiteral("Idempotency-Key")) || !recusa.isEmpty(), qPrintable(recusa));
        // The refused attempt for 50 must leave the balance where the single booking put it.
        QCOMPARE(testsupport::await(c.future(saldoCaixaPrincipalProvider(barco))).valor(), antes - 100.0);
    }

    // Tries to pay a payable that is still open, through the holder of all boats. The exact
    // sentence is compared so that a refusal for another reason, or none at all, does not pass.
    void payingWhatIsNotAuthorisedIsRefused() {
        RegistersSession s;
        s.signIn();
        ProviderContainer c({httpClientProvider.overrideWithValue(s.http)});
        const QList<ContaPagar> todas = testsupport::await(c.future(contasPagarProvider(std::nullopt)));
        std::optional<ContaPagar> aberta;
        for (const ContaPagar& p : todas) {
            if (p.status.toJson() == QLatin1String("aberta") && !aberta)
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

// Supplies the main function and the application object that the asynchronous waits run on. As the
// Q_OBJECT class is defined in a source file, its moc output has to be included after the class.
QTEST_MAIN(TstFinanceiroHolders)
#include "tst_financeiro_holders.moc"
