#include "core/clock/clock_providers.h"
#include "core/http/app_exception.h"
#include "core/http/http_client.h"
#include "core/http/idempotency_key.h"
#include "core/http/token_refresher.h"
#include "core/storage/secure_storage_service.h"
#include "features/financeiro/data/financeiro_repository.h"
#include "features/financeiro/data/financeiro_saldos.h"
#include "features/financeiro/presentation/pagar/pagar_logica.h"
#include "features/home/data/home_pacote_cheque.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QDate>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QVariantMap>
#include <cmath>

using testsupport::await;
using testsupport::awaitError;

namespace {

// Balances are sums of doubles, so comparing them directly could fail on a tiny binary error.
// Rounding to the nearest cent absorbs it: 120.35 becomes 12035 even if the product lands a hair
// below, where truncation would give 12034.
qint64 centavos(double v) {
    return std::llround(v * 100.0);
}
// Uses the same rounding as the double overload, so an amount from an account can be compared with
// a computed balance.
qint64 centavos(Dinheiro v) {
    return centavos(v.valor());
}

// The repository's message, without the "Exception: " of its text form.
QString errorText(const std::exception_ptr& e) {
    // A null pointer means the call succeeded, and rethrowing null is undefined behaviour. The
    // empty string returned here is what lets tests read isEmpty() as "no error".
    if (!e)
        return {};
    try {
        // Rethrowing is how the stored exception's type is recovered, so that an AppException can
        // give its bare message.
        std::rethrow_exception(e);
    } catch (const AppException& a) {
        return a.message();
    } catch (...) {
        // Other exception types have no message() known here, so they go to the shared helper. The
        // qualified name matters: without it this function would call itself.
        return testsupport::errorText(e);
    }
}

// What is still owed on a payable. A paid one counts as zero whatever its amounts say; one of 980
// with 400 paid and not yet "paid" counts 580.
double saldoEmAberto(const ContaPagar& c) {
    return c.status.toJson() == QLatin1String("paga") ? 0.0 : (c.valor - c.valorPago).valor();
}

} // namespace

// The client's finance repository against the stand-in's ledger, over real HTTP: what the demo seed holds,
// money that books once whatever the network does, and balances that agree between endpoints.
class TstFinanceiroStandin : public QObject {
    Q_OBJECT

    std::unique_ptr<StandinFixture> m_f;
    std::unique_ptr<FinanceiroRepository> m_repo;
    // Kept beside the repository because listFechamentosManutencao takes the client itself.
    std::shared_ptr<HttpClient> m_http;
    QStringList m_barcos; // the admin's boats, active first
    // Not reset by init(), so keys stay distinct across all the tests of one run.
    int m_seq = 0;

    // A UUID-shaped key ending in the counter padded to twelve digits, so the first ends in
    // 000000000001. Each call yields a new key: a test that wants to repeat a request must keep
    // the key in a variable.
    QString chave() { return QStringLiteral("00000000-0000-4000-8000-%1").arg(++m_seq, 12, 10, QChar('0')); }

    // Signs in on the running fixture and builds a client around that session. The storage is new
    // on each call, so a second login can work beside the admin's client without replacing its
    // token.
    std::shared_ptr<HttpClient> clientAs(const QString& login) {
        const QString token = m_f->signIn(login).value("access_token").toString();
        auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
        storage->saveTokens(token, std::nullopt, std::nullopt);
        HttpClientOptions options;
        options.baseUrl = QUrl(m_f->baseUrl());
        return buildSessionHttpClient(options, storage, {});
    }

    // Balance of the boat's main box, folded from its full statement. Listing without an origin
    // leaves out the three reserve boxes, so an expense paid from one of them does not show here.
    // It is fetched again on each call, so the "before" value must be taken ahead of the write.
    double saldoPrincipal(const QString& barco) {
        return saldoMovimentos(await(m_repo->listMovimentos(barco))).valor();
    }
    // Returns the first payable with this description. The result is a snapshot: after a write,
    // call it again to see the new status and amounts.
    ContaPagar pagar(const QString& barco, const QString& descricao) {
        for (const ContaPagar& c : await(m_repo->listContasPagar(barco)))
            if (c.descricao == descricao)
                return c;
        // No match gives a default-constructed account instead of an error, so callers should
        // check a field before relying on the result.
        return {};
    }
    ContaReceber receber(const QString& barco, const QString& descricao) {
        for (const ContaReceber& c : await(m_repo->listContasReceber(barco)))
            if (c.descricao == descricao)
                return c;
        // The empty id of this default value has two uses: it tells a test to try another boat,
        // and it proves that a receivable is gone.
        return {};
    }
    // The wallet mixes customers' cheques with supplier credits; isCreditoFornecedor() tells them
    // apart, and size comparisons count both kinds.
    QList<CaixaCheque> carteira(const QString& barco) { return await(m_repo->listCaixaCheques(barco)); }
    // Counts cash movements straight in the server's table, so the answer does not depend on how
    // the repository pages or filters.
    int movimentosDe(const QString& referenciaId) {
        return m_f->server()
            .store()
            .scalar("SELECT COUNT(*) FROM movimentos_caixa WHERE referencia_id = ?", {referenciaId})
            .toInt();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so bookings from one case do
    // not reach the next. The fixture must come first: the client needs its address and a token
    // from it.
    void init() {
        StandinFixture::Config config;
        config.recordRequests = false;
        m_f = std::make_unique<StandinFixture>(config);
        m_http = clientAs("admin");
        m_repo = std::make_unique<HttpFinanceiroRepository>(m_http);
        // The same object runs all the tests. Without this the second one would see six ids and
        // fail the size check below.
        m_barcos.clear();
        // rowid breaks ties between boats with the same active flag, which keeps at(0) and at(1)
        // pointing to the same seeded boats on every run.
        for (const auto& r : m_f->server().store().query("SELECT id FROM barcos WHERE conta_id = (SELECT "
                                                         "conta_id FROM usuarios WHERE login = 'admin') "
                                                         "ORDER BY ativo DESC, rowid"))
            m_barcos << r.value("id").toString();
        // Tests index this list without checking it. A failure here makes Qt Test skip the test
        // function instead of letting it run on missing boats.
        QCOMPARE(m_barcos.size(), 3);
    }
    // Releases in the reverse order of init(), so the repository and its client go before the
    // server they talk to.
    void cleanup() {
        m_repo.reset();
        m_http.reset();
        m_f.reset();
    }

    // The kind selects the record to delete, the path that gets the fault, the table to check and
    // the repository method. Each row starts from a fresh seed.
    void deleteWhoseAnswerIsCutIsDoneOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("payable") << "pagar";
        QTest::newRow("receivable") << "receber";
        QTest::newRow("trip expense") << "despesa";
        QTest::newRow("boat-level expense") << "avulsa";
    }
    // A deletion the service made whose answer is cut: the network layer sends it again with the same key
    // and the service answers it as done, never "not found" for what it deleted itself.
    void deleteWhoseAnswerIsCutIsDoneOnce() {
        QFETCH(QString, kind);
        const QString b1 = m_barcos.at(0);
        QString id;
        QString path;
        if (kind == "pagar") {
            // Picks an open payable with nothing paid and no bundle. The service refuses to delete
            // one with a cheque bundle, and that refusal would hide what this test is about.
            for (const ContaPagar& c : await(m_repo->listContasPagar(b1)))
                if (id.isEmpty() && c.status.toJson() == "aberta" && c.valorPago == Dinheiro() &&
                    c.pacotes.isEmpty())
                    id = c.id;
            path = "/contas-pagar/" + id;
        } else if (kind == "receber") {
            // A receivable with a registered receipt cannot be deleted either, so the candidate
            // must have received nothing.
            for (const ContaReceber& c : await(m_repo->listContasReceber(b1)))
                if (id.isEmpty() && c.valorRecebido == Dinheiro() && c.status.toJson() == "aberta")
                    id = c.id;
            path = "/contas-receber/" + id;
        } else {
            // Expenses are created here instead of picked from the seed, so the test knows their
            // origin and the matching delete path.
            FinanceiroRepository::NovaDespesa nova;
            nova.barcoId = b1;
            nova.categoria = "Gelo";
            nova.data = companyToday().toString(Qt::ISODate);
            nova.descricao = "Gelo para a saída";
            // The boat-level expense is charged to a reserve box and has no trip; the other kind
            // is a variable trip cost and gets a trip of the same boat below.
            nova.origem = kind == "avulsa" ? QStringLiteral("caixa_13") : QStringLiteral("viagem_variavel");
            if (kind == "despesa")
                nova.viagemId =
                    m_f->server()
                        .store()
                        .scalar("SELECT id FROM viagens WHERE barco_id = ? ORDER BY rowid DESC", {b1})
                        .toString();
            nova.valor = Dinheiro(120);
            id = await(m_repo->createDespesa(nova, chave())).id;
            // Must be the path the repository will request. Otherwise the fault would not fire and
            // the request count at the end would stay below two.
            path = "/despesas/" + id + (kind == "avulsa" ? "/manual" : "");
        }
        // An empty id means the seed had no suitable record; the path built from it would name no
        // record.
        QVERIFY(!id.isEmpty());
        // Looks in the table itself rather than through a listing. The table name is inserted as
        // text because SQL placeholders bind values, not identifiers; it comes from three fixed
        // literals.
        const auto existe = [&] {
            const char* tabela = kind == "pagar"     ? "contas_pagar"
                                 : kind == "receber" ? "contas_receber"
                                                     : "despesas";
            return m_f->server()
                       .store()
                       .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ?").arg(tabela), {id})
                       .toInt() > 0;
        };
        // Without this, the final check that the record is gone could pass for one that was never
        // there.
        QVERIFY(existe());

        // The server carries out the request and then cuts the answer. With times at 1 just the
        // first attempt is cut, so the automatic repeat gets its reply.
        standin::Fault drop;
        drop.dropAfterHandling = true;
        drop.times = 1;
        m_f->setFault("DELETE", path, drop);
        const QString key = chave();
        // The conditional evaluates one branch alone, so a single deletion is started. awaitError
        // hands back a null pointer when it succeeds.
        const std::exception_ptr e = awaitError(kind == "pagar"     ? m_repo->deleteContaPagar(id, key)
                                                : kind == "receber" ? m_repo->deleteContaReceber(id, key)
                                                : kind == "despesa" ? m_repo->deleteDespesa(id, key)
                                                                    : m_repo->deleteDespesaAvulsa(id, key));
        // The caller must see a plain success: the cut and the repeat stay inside the network
        // layer.
        QVERIFY2(!e, qPrintable(errorText(e)));
        QVERIFY(m_f->requestCount("DELETE", path) >= 2); // the answer was cut: it was sent again
        QVERIFY(!existe());
    }

    // Everything the money screens show has an example in the demo, and the client reads all of it.
    void seedCoversEveryStatusAndReadsThroughTheRepository() {
        const QString b1 = m_barcos.at(0);
        QSet<QString> statusPagar;
        bool parcial = false;
        bool pacotePendente = false;
        for (const ContaPagar& c : await(m_repo->listContasPagar(b1))) {
            statusPagar << c.status.toJson();
            // Becomes true if some payable that is not "paid" already has money paid on it.
            parcial |= c.status.toJson() != QLatin1String("paga") && c.valorPago > Dinheiro();
            // Looks for one unpaid bundle holding both cheques and supplier credits; finding them
            // in two separate bundles is not enough.
            for (const ContaPagarPacote& p : c.pacotes)
                pacotePendente |= !p.pagoEm && !p.cheques.isEmpty() && !p.creditos.isEmpty();
        }
        // Set equality works both ways: a missing status fails, and so does one not listed here.
        QCOMPARE(statusPagar,
                 QSet<QString>({"aberta", "vencida", "aguardando_autorizacao", "autorizada", "paga"}));
        QVERIFY(parcial);
        QVERIFY(pacotePendente);

        QSet<QString> statusReceber;
        bool semVencimento = false;
        for (const ContaReceber& c : await(m_repo->listContasReceber(b1))) {
            statusReceber << c.status.toJson();
            semVencimento |= !c.vencimento;
        }
        QCOMPARE(statusReceber, QSet<QString>({"aberta", "parcial", "vencida", "recebida", "credito"}));
        QVERIFY(semVencimento);

        const QList<CaixaCheque> wallet = carteira(b1);
        QVERIFY(std::any_of(wallet.begin(), wallet.end(),
                            [](const CaixaCheque& c) { return c.isCreditoFornecedor(); }));
        // Supplier credits are excluded from the count, so three real cheques are needed.
        QVERIFY(std::count_if(wallet.begin(), wallet.end(),
                              [](const CaixaCheque& c) { return !c.isCreditoFornecedor(); }) >= 3);

        // One boat's statement (years of sales received and paid out) runs past a page: the reader takes
        // exactly the pages it needs.
        m_f->clearFaults();
        const QList<MovimentoCaixa> movimentos = await(m_repo->listMovimentos(b1));
        const int pagina = HttpFinanceiroRepository::kPageSize;
        // With a single page, the count below would not show that the reader moves on to the next
        // ones.
        QVERIFY2(movimentos.size() > pagina, qPrintable(QString::number(movimentos.size())));
        // Integer division rounded up. With a page size of 100, 250 movements need (250 + 99) /
        // 100 = 3 requests, and exactly 200 need 2, so no extra empty page may be requested.
        QCOMPARE(m_f->requestCount("GET", "/caixa"), int((movimentos.size() + pagina - 1) / pagina));
        // A movement with no origin belongs to the main box; one whose origin is a reserve box
        // must not appear in this statement.
        for (const MovimentoCaixa& m : movimentos)
            QVERIFY(!m.origem ||
                    !QStringList({kCaixa13, kCaixaFerias, kCaixaManutencao}).contains(*m.origem));

        // Reserve boxes: three years of each, in their own statements.
        const int anoAtual = companyToday().year();
        for (const QString& origem : {kCaixa13, kCaixaFerias, kCaixaManutencao}) {
            QSet<int> anos;
            for (const MovimentoCaixa& m : await(m_repo->listMovimentos(b1, origem))) {
                QCOMPARE(m.origem, std::optional<QString>(origem));
                anos << QDate::fromString(m.data, Qt::ISODate).year();
            }
            // The years are relative to today's company date, so the seed has to move with the
            // calendar. A gap or an additional year fails.
            QCOMPARE(anos, QSet<int>({anoAtual - 2, anoAtual - 1, anoAtual}));
        }
        // The second boat's statement dips below zero for a few days and comes back.
        QList<MovimentoCaixa> b2 = await(m_repo->listMovimentos(m_barcos.at(1)));
        // ISO dates sort correctly as plain text. The stable sort keeps the listed order within a
        // day, which matters because the running balance is inspected after each movement.
        std::stable_sort(b2.begin(), b2.end(), [](const auto& a, const auto& b) { return a.data < b.data; });
        double corrente = 0;
        bool negativo = false;
        for (const MovimentoCaixa& m : b2) {
            // "entrada" adds to the balance and any other type subtracts from it.
            corrente += (m.tipo == QLatin1String("entrada") ? m.valor : -m.valor).valor();
            negativo |= corrente < 0;
        }
        QVERIFY(negativo);
        QVERIFY(corrente > 0);

        const auto fechamentos = await(listFechamentosManutencao(m_http, b1));
        // Closings exist for the two past years and not for the current one, in ascending order.
        QCOMPARE(fechamentos.size(), 2);
        QCOMPARE(fechamentos.at(0).ano, anoAtual - 2);
        QCOMPARE(fechamentos.at(1).ano, anoAtual - 1);
        QVERIFY(fechamentos.at(1).saldoProximoAno > Dinheiro());
    }

    // The consolidated figures, the per-boat statements and the open lists tell one story, to the cent.
    void balancesAgreeAcrossEndpoints() {
        const QVariantMap consolidado = await(m_repo->getConsolidadoFinanceiro());
        const QVariantMap totais = consolidado.value("totais").toMap();
        // Collects the per-boat balances recomputed from statements, to be compared with the
        // consolidated box figure after the loop.
        double soma = 0;
        for (const QVariant& v : consolidado.value("por_barco").toList()) {
            const QVariantMap barco = v.toMap();
            const double principal = saldoPrincipal(barco.value("barco_id").toString());
            QCOMPARE(centavos(principal), centavos(barco.value("saldo_caixa").toDouble()));
            soma += principal;
        }
        // The boxes hold every movement; the result counts only what was earned and spent (no loans,
        // transfers or adjustments), so it is the boxes' sum that the statements add up to.
        QCOMPARE(centavos(soma), centavos(consolidado.value("caixa").toMap().value("saldo").toDouble()));
        double aPagar = 0;
        // No boat is given, so the list spans boats, as the consolidated total does. Partly paid
        // accounts add just their remainder.
        for (const ContaPagar& c : await(m_repo->listContasPagar(std::nullopt)))
            aPagar += saldoEmAberto(c);
        QCOMPARE(centavos(aPagar), centavos(totais.value("a_pagar").toDouble()));
        double aReceber = 0;
        // Received accounts and customer credits are left out of the amount to receive; the others
        // add their pending balance, not their full value.
        for (const ContaReceber& c : await(m_repo->listContasReceber(std::nullopt)))
            if (c.status.toJson() != QLatin1String("recebida") &&
                c.status.toJson() != QLatin1String("credito"))
                aReceber += c.saldoPendente.valor();
        QCOMPARE(centavos(aReceber), centavos(totais.value("a_receber").toDouble()));
    }

    // The connection closes before the answer of a keyed write: the client sends the very same call again
    // with the same key, and the service answers the first booking. One call for the caller, booked once.
    void closedConnectionIsRepeatedWithTheSameKey() {
        QString barco;
        ContaReceber conta;
        // The receivable may belong to any of the boats, so this stops at the first that has it
        // and keeps that boat for the balance checks.
        for (const QString& b : m_barcos) {
            conta = receber(b, "Venda de pescado - lote 2");
            if (!conta.id.isEmpty()) {
                barco = b;
                break;
            }
        }
        QVERIFY(!conta.id.isEmpty());
        const double caixaAntes = saldoPrincipal(barco);
        const QString path = "/contas-receber/" + conta.id + "/receber";
        standin::Fault drop;
        drop.dropAfterHandling = true;
        // One cut is enough here: the client's own repeat must get an answer, so the caller needs
        // no second call.
        drop.times = 1;
        m_f->setFault("POST", path, drop);
        const QString key = chave();
        await(m_repo->receberConta(conta.id, "Dinheiro", key,
                                   {{"Dinheiro", Dinheiro(250.75), std::nullopt, std::nullopt}}));
        // Two calls reached the service and one receipt was booked: the repeat carried the first call's key
        // (with another key the service would have booked it again).
        QCOMPARE(m_f->requestCount("POST", path), 2);
        // A double booking would show as 501.50 more in the box instead of 250.75.
        QCOMPARE(centavos(saldoPrincipal(barco)), centavos(caixaAntes + 250.75));
        QCOMPARE(centavos(receber(barco, conta.descricao).valorRecebido),
                 centavos(conta.valorRecebido.valor() + 250.75));
    }

    // A receipt whose answer is lost, sent again with its key, books its cash and its two cheques once.
    void receiptWithChequesBooksOnceAfterADroppedAnswer() {
        const QString b1 = m_barcos.at(0);
        const ContaReceber conta = receber(b1, "Venda de pescado - lote 1");
        QCOMPARE(conta.status.toJson(), QString("aberta"));
        const double caixaAntes = saldoPrincipal(b1);
        const int chequesAntes = carteira(b1).size();
        // The parts add up to 400.25 + 1000.00 + 500.50 = 1900.75. The cash alone enters the main
        // box; the cheques go to the wallet. The second cheque has no due date, to check that this
        // survives the round trip.
        const QList<RecebimentoPagamento> partes{
            {"Dinheiro", Dinheiro(400.25), std::nullopt, std::nullopt},
            {"CH", Dinheiro(1000.0), QString("123456"), QString("2030-01-10")},
            {"CH", Dinheiro(500.5), QString("123457"), std::nullopt}};
        const QString path = "/contas-receber/" + conta.id + "/receber";
        standin::Fault drop;
        drop.dropAfterHandling = true;
        drop.times = 2; // the call and the client's own repeat: the unknown outcome reaches the caller
        m_f->setFault("POST", path, drop);
        const QString key = chave();
        // The network layer may resend the dropped call by itself; either way the caller repeats it.
        awaitError(m_repo->receberConta(conta.id, "Dinheiro", key, partes));
        await(m_repo->receberConta(conta.id, "Dinheiro", key, partes)); // answered from the first booking
        QVERIFY(m_f->requestCount("POST", path) >= 2);

        // The same key with other parts names another request: refused, nothing booked.
        QList<RecebimentoPagamento> outras = partes;
        outras[0].valor = Dinheiro(10);
        const QString refused =
            errorText(awaitError(m_repo->receberConta(conta.id, "Dinheiro", key, outras)));
        // The generic "Erro ao receber conta" is rejected too: the user must get a specific reason
        // for the refusal.
        QVERIFY2(!refused.isEmpty() && refused != QLatin1String("Erro ao receber conta"),
                 qPrintable(refused));

        const ContaReceber depois = receber(b1, conta.descricao);
        QCOMPARE(depois.status.toJson(), QString("parcial"));
        // The amount received includes the cheques, although they have not reached the main box.
        QCOMPARE(centavos(depois.valorRecebido), centavos(1900.75));
        QCOMPARE(centavos(depois.saldoPendente), centavos(conta.valor.valor() - 1900.75));
        // If the cheques were also booked as cash, the box would rise by 1900.75 instead of
        // 400.25.
        QCOMPARE(centavos(saldoPrincipal(b1)), centavos(caixaAntes + 400.25));
        QList<CaixaCheque> novos;
        // Both new cheque numbers, 123456 and 123457, share this prefix.
        for (const CaixaCheque& c : carteira(b1))
            if (c.numeroCheque.startsWith("12345"))
                novos << c;
        QCOMPARE(novos.size(), 2);
        QCOMPARE(carteira(b1).size(), chequesAntes + 2);
        QCOMPARE(novos.at(1).vencimento, std::nullopt);

        // A receipt beyond the open amount leaves the customer's credit; the reversal takes all of it back.
        await(m_repo->receberConta(conta.id, "PIX", chave(), {}));
        // The empty list of parts received the whole remaining balance, so the account is now
        // settled.
        QCOMPARE(receber(b1, conta.descricao).status.toJson(), QString("recebida"));
        // One reversal undoes both receipts, the one in three parts and the PIX one.
        await(m_repo->reabrirContaReceber(conta.id, generateIdempotencyKey()));
        const ContaReceber estornada = receber(b1, conta.descricao);
        QCOMPARE(estornada.status, conta.status);
        QCOMPARE(estornada.valorRecebido.valor(), 0.0);
        QCOMPARE(centavos(saldoPrincipal(b1)), centavos(caixaAntes));
        QCOMPARE(carteira(b1).size(), chequesAntes);
        // The reversal leaves no movement rows for this account: it removes them instead of adding
        // opposite entries.
        QCOMPARE(movimentosDe(conta.id), 0);

        // Pays 75.50 more than the account's value, which must settle it and turn the difference
        // into a credit.
        const QList<RecebimentoPagamento> excesso{
            {"PIX", conta.valor + Dinheiro(75.5), std::nullopt, std::nullopt}};
        await(m_repo->receberConta(conta.id, "PIX", chave(), excesso));
        const ContaReceber quitada = receber(b1, conta.descricao);
        QCOMPARE(quitada.status.toJson(), QString("recebida"));
        QCOMPARE(centavos(quitada.creditoGerado), centavos(75.5));
        // The credit is a receivable of its own, found by a description derived from the original
        // account's.
        QCOMPARE(centavos(receber(b1, "Crédito do cliente - " + conta.descricao).valor), centavos(75.5));
        // A new key makes this a new request. With the earlier key it could be answered from the
        // stored booking instead of being refused.
        QCOMPARE(errorText(awaitError(m_repo->receberConta(conta.id, "PIX", chave(), {}))),
                 QString("Só uma conta em aberto, vencida ou parcial pode ser recebida."));
        QCOMPARE(errorText(awaitError(m_repo->deleteContaReceber(conta.id, generateIdempotencyKey()))),
                 QString("Uma conta com recebimento registrado não pode ser excluída."));
        // The reversal has to come before the deletion, which was refused just above while the
        // receipt existed. It also removes the credit receivable.
        await(m_repo->reabrirContaReceber(conta.id, generateIdempotencyKey()));
        QCOMPARE(receber(b1, "Crédito do cliente - " + conta.descricao).id, QString());
        await(m_repo->deleteContaReceber(conta.id, generateIdempotencyKey()));
        QCOMPARE(receber(b1, conta.descricao).id, QString());
    }

    // A cleared cheque cannot be taken back by reversing its receipt.
    void reversalRefusedOnceAChequeWasCleared() {
        const QString b1 = m_barcos.at(0);
        const ContaReceber conta = receber(b1, "Venda de pescado - lote 3");
        QCOMPARE(conta.status.toJson(), QString("recebida"));
        CaixaCheque cheque;
        // The cheque is tied to its receivable by the shared description. There is no break, so
        // the last match is used.
        for (const CaixaCheque& c : carteira(b1))
            if (c.descricao == conta.descricao)
                cheque = c;
        // A default cheque has an empty id, so this stops the test if the wallet holds none from
        // that receipt.
        QVERIFY(!cheque.id.isEmpty());
        const double antes = saldoPrincipal(b1);
        await(m_repo->compensarCheque(cheque.id, chave()));
        // Clearing is the moment a cheque's value reaches the main box.
        QCOMPARE(centavos(saldoPrincipal(b1)), centavos(antes + cheque.valor.valor()));
        // The key differs from the first call's, so the service must judge the cheque's state
        // rather than replay its earlier answer.
        QCOMPARE(errorText(awaitError(m_repo->compensarCheque(cheque.id, chave()))),
                 QString("Este cheque já saiu do Caixa Cheque."));
        QCOMPARE(errorText(awaitError(m_repo->reabrirContaReceber(conta.id, generateIdempotencyKey()))),
                 QString("Um cheque deste recebimento já foi compensado ou usado em pacote."));
        // The seed puts at least one supplier credit in this boat's wallet. It is not a cheque to
        // clear, so the call below must be refused.
        CaixaCheque credito;
        for (const CaixaCheque& c : carteira(b1))
            if (c.isCreditoFornecedor())
                credito = c;
        QCOMPARE(errorText(awaitError(m_repo->compensarCheque(credito.id, chave()))),
                 QString("Um crédito de fornecedor não é compensado."));
    }

    // A payment whose connection drops after booking, sent again with its key, leaves the box once.
    void paymentBooksOnceAfterADroppedConnection() {
        const QString b1 = m_barcos.at(0);
        const ContaPagar conta = pagar(b1, "Reparo de redes");
        // The payable starts authorised, so the payments below need no authorisation step first.
        QCOMPARE(conta.status.toJson(), QString("autorizada"));
        const double antes = saldoPrincipal(b1);
        standin::Fault drop;
        drop.dropAfterHandling = true;
        drop.times = 2; // the call and the client's own repeat: the unknown outcome reaches the caller
        m_f->setFault("POST", "/contas-pagar/" + conta.id + "/pagar", drop);
        const QString key = chave();
        const QString hoje = companyToday().toString(Qt::ISODate);
        // Pays 400 of the 980 owed. The error is collected but not checked, because the result
        // that counts is the balance after the second call.
        awaitError(m_repo->pagarConta(conta.id, hoje, key, 400.0));
        await(m_repo->pagarConta(conta.id, hoje, key, 400.0));
        QVERIFY(m_f->requestCount("POST", "/contas-pagar/" + conta.id + "/pagar") >= 2);
        QCOMPARE(centavos(saldoPrincipal(b1)), centavos(antes - 400.0));
        const ContaPagar parcial = pagar(b1, conta.descricao);
        // A partial payment keeps the authorisation, so the remainder can be paid directly.
        QCOMPARE(parcial.status.toJson(), QString("autorizada"));
        QCOMPARE(centavos(parcial.valorPago), centavos(400.0));
        // 580 is the correct remainder, but the key already belongs to the payment of 400, so the
        // service must refuse it.
        QVERIFY(!errorText(awaitError(m_repo->pagarConta(conta.id, hoje, key, 580.0))).isEmpty());

        // The same amount under a new key is a separate payment: 400 + 580 = 980 settles the
        // account.
        await(m_repo->pagarConta(conta.id, hoje, chave(), 580.0));
        QCOMPARE(pagar(b1, conta.descricao).status.toJson(), QString("paga"));
        QCOMPARE(centavos(saldoPrincipal(b1)), centavos(antes - 980.0));
        // Reopening takes both payments back out of the statement.
        await(m_repo->reabrirContaPagar(conta.id, generateIdempotencyKey()));
        const ContaPagar reaberta = pagar(b1, conta.descricao);
        // The status goes back to overdue, not to authorised: the earlier authorisation does not
        // survive the reopening.
        QCOMPARE(reaberta.status.toJson(), QString("vencida"));
        QCOMPARE(reaberta.valorPago.valor(), 0.0);
        QCOMPARE(centavos(saldoPrincipal(b1)), centavos(antes));
        QCOMPARE(errorText(awaitError(m_repo->reabrirContaPagar(conta.id, generateIdempotencyKey()))),
                 QString("Esta conta não tem pagamento para desfazer."));
    }

    // A bundle worth more than the payable pays it and leaves the excess as the supplier's credit; reopening
    // puts the cheques back in the wallet and drops that credit.
    void bundleLifeCycle() {
        const QString b1 = m_barcos.at(0);
        ContaPagar conta = pagar(b1, "Reparo de redes"); // 980, authorised
        QStringList cheques;
        double totalCheques = 0;
        // Takes the first real cheque and no more; supplier credits are skipped.
        for (const CaixaCheque& c : carteira(b1))
            if (!c.isCreditoFornecedor() && cheques.size() < 1) {
                cheques << c.id;
                totalCheques += c.valor.valor();
            }
        // Fixes the numbers used later: a cheque of 1000 against a payable of 980 leaves an excess
        // of 20.
        QCOMPARE(centavos(totalCheques), centavos(1000.0));
        const int walletAntes = carteira(b1).size();
        const double caixaAntes = saldoPrincipal(b1);
        // The bundle is made of the cheque alone, with no supplier credits and no cash complement.
        await(m_repo->montarPacoteCheque(conta.id, cheques, {}, Dinheiro(), chave()));
        QCOMPARE(carteira(b1).size(), walletAntes - 1);
        // conta is a copy from before the bundle existed, so it is read again to see it.
        conta = pagar(b1, conta.descricao);
        QCOMPARE(conta.pacotes.size(), 1);
        // Assembling a bundle does not pay the account: the payment date stays empty until
        // pagarConta is called.
        QCOMPARE(conta.pacotes.at(0).pagoEm, std::nullopt);
        QCOMPARE(
            errorText(awaitError(m_repo->montarPacoteCheque(conta.id, cheques, {}, Dinheiro(), chave()))),
            QString("Esta conta já tem um pacote de cheques aguardando baixa."));
        QCOMPARE(errorText(awaitError(m_repo->deleteContaPagar(conta.id, generateIdempotencyKey()))),
                 QString("Uma conta com pacote de cheques não pode ser excluída."));

        const QString hoje = companyToday().toString(Qt::ISODate);
        // No amount is passed; the waiting bundle settles the account.
        await(m_repo->pagarConta(conta.id, hoje, chave()));
        conta = pagar(b1, conta.descricao);
        QCOMPARE(conta.status.toJson(), QString("paga"));
        QCOMPARE(conta.pacotes.at(0).pagoEm, std::optional<QString>(hoje));
        QCOMPARE(centavos(saldoPrincipal(b1)), centavos(caixaAntes)); // cheques never were in the main box
        // Counting proves that exactly one credit was created. The comparison inside the loop
        // would pass unnoticed if no credit matched.
        int creditos = 0;
        for (const CaixaCheque& c : carteira(b1))
            if (c.isCreditoFornecedor() && c.descricao.startsWith("Saldo positivo do pacote")) {
                QCOMPARE(centavos(c.valor), centavos(20.0));
                ++creditos;
            }
        QCOMPARE(creditos, 1);

        await(m_repo->reabrirContaPagar(conta.id, generateIdempotencyKey()));
        conta = pagar(b1, conta.descricao);
        QVERIFY(conta.pacotes.isEmpty());
        QCOMPARE(conta.valorPago.valor(), 0.0);
        // The cheque returns and the credit of 20 leaves, so the wallet has its starting size
        // again.
        QCOMPARE(carteira(b1).size(), walletAntes);

        // The seeded pending bundle pays its cash complement out of the main box.
        const ContaPagar gelo = pagar(b1, "Gelo em escamas");
        QCOMPARE(gelo.pacotes.size(), 1);
        await(m_repo->pagarConta(gelo.id, hoje, chave()));
        QCOMPARE(pagar(b1, gelo.descricao).status.toJson(), QString("paga"));
        // The cheques and credits of this bundle do not touch the main box; its cash complement is
        // the whole difference.
        QCOMPARE(centavos(saldoPrincipal(b1)),
                 centavos(caixaAntes - gelo.pacotes.at(0).complementoDinheiro.valor()));
    }

    // One maintenance expense of 500, entered by a user who may not approve, approved, then offered to every
    // way the screens pay a payable: the payables screen offers it no action, the cheque bundle does not
    // offer it, and each call those would send is refused. The boat's boxes hold exactly 500 less.
    void reserveExpenseLeavesTheBoxesOnce() {
        const QString b1 = m_barcos.at(0);
        // Writes the profile straight into the store before signing in, so the "financeiro"
        // session opens with a user who sees the box but cannot approve money leaving it.
        m_f->server().store().exec(
            "UPDATE perfis SET permissoes = ? WHERE codigo = 'financeiro'",
            {QStringLiteral(R"({"financeiro": {"caixa": {"ver": true, "aprovar_saida": false}}})")});
        HttpFinanceiroRepository lancador(clientAs("financeiro"));
        // Adds the main box and the three reserve boxes. An expense taken from both the reserve
        // and the main box would show here as 1000 less, which a check on either box alone could
        // miss.
        auto caixas = [&] {
            double total = saldoPrincipal(b1);
            for (const QString& o : {kCaixa13, kCaixaFerias, kCaixaManutencao})
                total += saldoMovimentos(await(m_repo->listMovimentos(b1, o))).valor();
            return centavos(total);
        };
        const qint64 antes = caixas();
        FinanceiroRepository::NovaDespesa nova;
        nova.barcoId = b1;
        nova.categoria = "Manutenção";
        nova.data = companyToday().toString(Qt::ISODate);
        nova.descricao = "Oficina Naval: troca do eixo";
        nova.origem = kCaixaManutencao;
        nova.valor = Dinheiro(500);
        const Despesa d = await(lancador.createDespesa(nova, chave()));
        // Entered without the right to approve, the expense waits. The admin's repository approves
        // it next, passing the version it was created with.
        QCOMPARE(d.status.toJson(), QString("pendente"));
        await(m_repo->aprovarDespesa(d.id, d.versao, chave()));
        // 500.00 is 50000 centavos, the unit caixas() returns.
        QCOMPARE(caixas(), antes - 50000);

        ContaPagar conta;
        // The approved expense has a payable of its own, found through the expense id in its
        // tramite.
        for (const ContaPagar& c : await(m_repo->listContasPagar(b1)))
            if (c.tramite->despesaId == d.id)
                conta = c;
        // The approval already left the payable paid in full, which is why paying it again must
        // not be possible.
        QCOMPARE(conta.status.toJson(), QString("paga"));
        QCOMPARE(conta.valorPago.valor(), 500.0);
        // All five permissions are granted, so an action that is not offered is withheld because
        // of the account, not the user.
        const PagarAcoes acoes = pagarAcoes(conta, PagarPermissoes{true, true, true, true, true});
        QVERIFY(!acoes.solicitar && !acoes.autorizar && !acoes.pagar && !acoes.reabrir && !acoes.excluir);
        // Nor is the demo's ice payable, whose bundle waits to be paid.
        for (const ContaPagar& c : pacote::contasOferecidas(await(m_repo->listContasPagar(b1)), b1))
            QVERIFY(c.id != conta.id && c.descricao != "Gelo em escamas");

        const QString hoje = companyToday().toString(Qt::ISODate);
        QString cheque;
        // Uses a real cheque from the wallet, so the bundle is not refused merely for naming one
        // that does not exist.
        for (const CaixaCheque& c : carteira(b1))
            if (!c.isCreditoFornecedor())
                cheque = c.id;
        const QString recusa = errorText(awaitError(m_repo->pagarConta(conta.id, hoje, chave(), 500.0)));
        QVERIFY(recusa.contains("caixa de reserva"));
        // The same payment without an amount, since callers may leave it out; it must be refused
        // as well.
        QVERIFY(!errorText(awaitError(m_repo->pagarConta(conta.id, hoje, chave()))).isEmpty());
        QVERIFY(!errorText(
                     awaitError(m_repo->montarPacoteCheque(conta.id, {cheque}, {}, Dinheiro(500.0), chave())))
                     .isEmpty());
        QVERIFY(
            !errorText(awaitError(m_repo->reabrirContaPagar(conta.id, generateIdempotencyKey()))).isEmpty());
        QVERIFY(!errorText(awaitError(m_repo->solicitarAutorizacao(conta.id, chave()))).isEmpty());
        QVERIFY(
            !errorText(awaitError(m_repo->autorizarPagamento(conta.id, conta.versao, chave()))).isEmpty());
        QVERIFY(
            !errorText(awaitError(m_repo->deleteContaPagar(conta.id, generateIdempotencyKey()))).isEmpty());
        // Checked after all the refused calls, so a call that reported an error but still booked
        // something would be caught.
        QCOMPARE(caixas(), antes - 50000);
        QCOMPARE(pagar(b1, conta.descricao).valorPago.valor(), 500.0);
    }

    // Adjustment, transfer and loan: each books where it should, and the transfer is one pair.
    void cashOperations() {
        const QString b1 = m_barcos.at(0);
        const QString b2 = m_barcos.at(1);
        const double s1 = saldoPrincipal(b1);
        const double s2 = saldoPrincipal(b2);
        // The adjustment comes first, so its 120.35 has to be carried through the later checks on
        // this boat.
        await(m_repo->registrarAcertoCaixa(b1, "saida", 120.35, "Diferença de contagem", chave()));
        QCOMPARE(centavos(saldoPrincipal(b1)), centavos(s1 - 120.35));

        const QString key = chave();
        standin::Fault drop;
        drop.dropAfterHandling = true;
        drop.times = 1;
        m_f->setFault("POST", "/caixa/transferencias", drop);
        // The outcome of this call is ignored: whether or not the client repeats it by itself, the
        // next line sends it again with the same key.
        awaitError(m_repo->transferirEntreCaixas(b1, b2, 1500.10, "Reforço de caixa", key));
        await(m_repo->transferirEntreCaixas(b1, b2, 1500.10, "Reforço de caixa", key));
        QVERIFY(m_f->requestCount("POST", "/caixa/transferencias") >= 2);
        // Both boats are checked because a transfer is one exit and one entry. Booked twice, it
        // would move 3000.20 instead of 1500.10.
        QCOMPARE(centavos(saldoPrincipal(b1)), centavos(s1 - 120.35 - 1500.10));
        QCOMPARE(centavos(saldoPrincipal(b2)), centavos(s2 + 1500.10));
        QCOMPARE(errorText(awaitError(m_repo->transferirEntreCaixas(b1, b1, 10, "Mesmo barco", chave()))),
                 QString("Escolha um barco de destino diferente do barco de origem."));

        const int pagarAntes = await(m_repo->listContasPagar(b2)).size();
        // The loan has two effects: cash enters the box now, and a payable for its return is
        // created with the given due date.
        await(m_repo->registrarEmprestimoCaixa(b2, std::nullopt, 5000, "2030-06-30", "Banco do Porto",
                                               chave()));
        QCOMPARE(centavos(saldoPrincipal(b2)), centavos(s2 + 1500.10 + 5000));
        const ContaPagar devolucao = pagar(b2, "Devolução de empréstimo: Banco do Porto");
        QCOMPARE(devolucao.status.toJson(), QString("aberta"));
        QCOMPARE(devolucao.vencimento, QString("2030-06-30"));
        // Exactly one payable was added.
        QCOMPARE(await(m_repo->listContasPagar(b2)).size(), pagarAntes + 1);
    }

    // The statement the cash screen exports: a PDF for who sees the box, a refusal for who does not.
    void cashStatementExport() {
        // This test calls the endpoint directly, not through the repository, so that it can check
        // the HTTP status and the raw body.
        const std::string path = "/v1/relatorios/caixas/exportar?escopo=" + m_barcos.at(0).toStdString() +
                                 "&data_inicio=2020-01-01&data_fim=2100-01-01&origem=principal&formato=a4";
        const Answer pdf =
            call(m_f->port(), "GET", path, {}, m_f->signIn("admin").value("access_token").toString());
        QCOMPARE(pdf.status, 200);
        // A PDF file begins with these characters, so an error page sent with status 200 would not
        // pass.
        QVERIFY(pdf.body.startsWith("%PDF"));
        QCOMPARE(
            call(m_f->port(), "GET", path, {}, m_f->signIn("mestre").value("access_token").toString()).status,
            403);
        // The same address without its period: a valid session is not enough, and the incomplete
        // request is answered with 422.
        const std::string semPeriodo =
            "/v1/relatorios/caixas/exportar?escopo=" + m_barcos.at(0).toStdString();
        QCOMPARE(
            call(m_f->port(), "GET", semPeriodo, {}, m_f->signIn("admin").value("access_token").toString())
                .status,
            422);
    }

    // Refusals reach the user as the repository's texts.
    void refusalsKeepTheirTexts_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("expected");
        // Both rows send the same invalid amount of zero. This user must hear about the
        // permission, not the amount, so the permission check comes first.
        QTest::newRow("no permission") << "mestre"
                                       << "Você ainda não tem permissão para fazer isso.";
        QTest::newRow("allowed, bad body") << "admin"
                                           << "O valor deve ser maior que zero.";
    }
    void refusalsKeepTheirTexts() {
        QFETCH(QString, login);
        QFETCH(QString, expected);
        // The login under test gets its own client; m_repo stays signed in as admin and can read
        // the balance whichever user is refused.
        HttpFinanceiroRepository http(clientAs(login));
        FinanceiroRepository& repo = http;
        const double antes = saldoPrincipal(m_barcos.at(0));
        QCOMPARE(errorText(awaitError(
                     repo.registrarAcertoCaixa(m_barcos.at(0), "entrada", 0, "Teste de texto", chave()))),
                 expected);
        // The doubles can be compared exactly because an unchanged statement is summed the same
        // way both times.
        QCOMPARE(saldoPrincipal(m_barcos.at(0)), antes);
    }
};

// Supplies main() and runs the private slots as tests. The class is declared in a .cpp with
// Q_OBJECT, so the generated .moc must be included after it; without that the meta-object code is
// not linked in.
QTEST_MAIN(TstFinanceiroStandin)
#include "tst_financeiro_standin.moc"
