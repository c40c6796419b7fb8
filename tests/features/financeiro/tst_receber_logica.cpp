/*
 * Checks the rules for money to be received and for the cash box as plain functions, with no
 * window and no service. The two small builders make receivables from a status text and amounts or
 * dates, and the tests hand these to the functions and compare numbers, id lists or finished
 * texts. In the table-driven tests the slot ending in _data lays out inputs and expected results,
 * and its partner runs once per row. The receipt test goes furthest: it fills an entry as the
 * dialog would and follows it through totals, parts and payments.
 */
#include "core/http/app_exception.h"
#include "features/barcos/data/barco.h"
#include "features/financeiro/presentation/caixa/caixa_operacoes.h"
#include "features/financeiro/presentation/receber/receber_logica.h"

#include <QDate>
#include <QTest>

namespace {

// The id comes from the status alone, so two receivables of one status share it. That is enough
// for tests on amounts; a test that compares ids needs datada(), which puts the due date into the
// id.
ContaReceber conta(const char* status, double valor, double recebido = 0, double saldoPendente = 0) {
    ContaReceber c;
    c.id = QStringLiteral("r-%1").arg(QLatin1String(status));
    c.categoria = QStringLiteral("Venda");
    c.descricao = QStringLiteral("Venda de pescado");
    // The status is parsed from its JSON text, so a row can also pass one that the application
    // does not know. decltype takes whatever type the field has.
    c.status = decltype(c.status)::fromJson(QString::fromLatin1(status));
    c.valor = Dinheiro(valor);
    c.valorRecebido = Dinheiro(recebido);
    c.saldoPendente = Dinheiro(saldoPendente);
    return c;
}

// Gives the receivable an id such as "aberta-2025-03-11", so an expected order can be read
// straight from the ids. The value is 100 throughout, as only the dates matter here.
ContaReceber datada(const char* status, const char* vencimento, const char* recebidoEm = nullptr) {
    ContaReceber c = conta(status, 100);
    c.id = QStringLiteral("%1-%2").arg(QLatin1String(status), QLatin1String(vencimento));
    // An empty vencimento leaves the field unset. The pointer is read here, so it must not be
    // null, whereas recebidoEm may be.
    if (*vencimento)
        c.vencimento = QString::fromLatin1(vencimento);
    if (recebidoEm)
        c.recebidoEm = QString::fromLatin1(recebidoEm);
    return c;
}

// Keeps the order of the list, so one comparison checks both which receivables are there and how
// they are sorted.
QStringList ids(const QList<ContaReceber>& contas) {
    QStringList out;
    for (const auto& c : contas)
        out << c.id;
    return out;
}

} // namespace

class TstReceberLogica : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // For each receivable: saldo is what is still open, mostrado the amount put on show, and
    // referencia the amount a receipt is measured against.
    void openAmountShownAmountAndReference_data() {
        QTest::addColumn<ContaReceber>("c");
        QTest::addColumn<double>("saldo");
        QTest::addColumn<double>("mostrado");
        QTest::addColumn<double>("referencia");
        // 480 was received for a sale of 500: nothing is open, the 480 is shown, and the reference
        // stays at the full 500.
        QTest::newRow("received: nothing open, shows what was received")
            << conta("recebida", 500, 480) << 0.0 << 480.0 << 500.0;
        QTest::newRow("received without valorRecebido shows valor")
            << conta("recebida", 500) << 0.0 << 500.0 << 500.0;
        QTest::newRow("credit counts its valor") << conta("credito", 75) << 75.0 << 75.0 << 75.0;
        // A pending balance above zero is used for all three figures, here 300 and not the 500 of
        // the sale.
        QTest::newRow("pending balance wins") << conta("parcial", 500, 200, 300) << 300.0 << 300.0 << 300.0;
        QTest::newRow("nothing pending, nothing received: valor")
            << conta("aberta", 500) << 500.0 << 500.0 << 500.0;
        // A pending balance of zero means two things. With nothing received, as in the row above,
        // the whole valor counts as open; once 80 has come in, zero is taken at its word and the
        // result is 0, not 500 or 420.
        QTest::newRow("nothing pending after a receipt: 0, reference falls back to valor")
            << conta("parcial", 500, 80) << 0.0 << 0.0 << 500.0;
    }
    // QCOMPARE allows doubles a tiny relative difference, which shrinks to none when one side is
    // 0, so the rows that expect 0.0 need an exact zero.
    void openAmountShownAmountAndReference() {
        QFETCH(ContaReceber, c);
        QFETCH(double, saldo);
        QFETCH(double, mostrado);
        QFETCH(double, referencia);
        QCOMPARE(saldoReceber(c).valor(), saldo);
        QCOMPARE(valorMostradoReceber(c).valor(), mostrado);
        QCOMPARE(referenciaRecebimento(c).valor(), referencia);
    }

    // Receipt only while something is to be received; reversal only under the reopen permission.
    void actionsPerStatusAndPermission_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("baixar");
        QTest::addColumn<bool>("reabrir");
        QTest::addColumn<bool>("excluir");
        QTest::addColumn<QString>("esperado"); // B(aixar) E(stornar) X (excluir)
        QTest::newRow("open, all") << "aberta" << true << true << true << "BX";
        QTest::newRow("overdue, receive only") << "vencida" << true << false << false << "B";
        // A partly received sale can take more money or be reversed, but deletion is withheld
        // although the permission is there. An open one, two rows up, is the opposite: deletion
        // yes, reversal no.
        QTest::newRow("partial, all") << "parcial" << true << true << true << "BE";
        QTest::newRow("partial, delete permission does not reverse")
            << "parcial" << false << false << true << "";
        QTest::newRow("received: no second receipt") << "recebida" << true << true << true << "E";
        QTest::newRow("received without reopen") << "recebida" << true << false << true << "";
        QTest::newRow("credit") << "credito" << true << true << true << "X";
        // An unknown status takes no receipt and no reversal, yet can still be deleted.
        QTest::newRow("unknown status") << "outro" << true << true << true << "X";
    }
    void actionsPerStatusAndPermission() {
        QFETCH(QString, status);
        QFETCH(bool, baixar);
        QFETCH(bool, reabrir);
        QFETCH(bool, excluir);
        QFETCH(QString, esperado);
        // Built as "aberta" and then given the row's status, because the builder takes a C string.
        // Nothing is received in any row, so the "parcial" rows show that reversal follows the
        // status and not valorRecebido.
        ContaReceber c = conta("aberta", 100);
        c.status = decltype(c.status)::fromJson(status);
        // The permissions go in by position: receive, reopen, delete. All three are bool, so a
        // swapped pair would still compile.
        const ReceberAcoes a = receberAcoes(c, {baixar, reabrir, excluir});
        // The letters are added in the fixed order B, E, X, and the expected strings must keep to
        // it.
        QString got;
        if (a.baixar)
            got += 'B';
        if (a.estornar)
            got += 'E';
        if (a.excluir)
            got += 'X';
        QCOMPARE(got, esperado);
    }

    // The functions under test run here, while the rows are being built; the partner slot merely
    // compares two strings.
    void textsOfDatesStatusesAndFailures_data() {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        QTest::newRow("iso date") << fmtDateReceber("2024-03-15") << "15/03/24";
        QTest::newRow("date-time") << fmtDateReceber("2024-03-15T10:00:00") << "15/03/24";
        QTest::newRow("empty") << fmtDateReceber("") << "sem vencimento definido";
        QTest::newRow("blank") << fmtDateReceber("  ") << "sem vencimento definido";
        // Text without dashes is not taken for an ISO date and comes back as it went in,
        // four-digit year included.
        QTest::newRow("no dashes unchanged") << fmtDateReceber("15/03/2024") << "15/03/2024";
        QTest::newRow("credit label")
            << receberStatusLabel(ContaReceberStatus::fromJson("credito")) << "Credito";
        QTest::newRow("overdue label")
            << receberStatusLabel(ContaReceberStatus::fromJson("vencida")) << "Atrasado";
        QTest::newRow("other status label")
            << receberStatusLabel(ContaReceberStatus::fromJson("xyz")) << "xyz";
        // failureInfoOf works on an exception pointer, so the status code is wrapped in an
        // AppException first, as if a call had thrown it.
        const auto servico = [](int status) {
            return failureInfoOf(std::make_exception_ptr(AppException(QStringLiteral("x"), status)));
        };
        // A 403 gives the refusal without accents. The 422 in the next row keeps the service's
        // wording, accents and all, and loses just the "Exception: " in front.
        QTest::newRow("refusal unaccented")
            << receberFriendlyError("Você ainda não tem permissão para fazer isso.", servico(403))
            << "Voce ainda nao tem permissao para fazer isso.";
        QTest::newRow("service message kept")
            << receberFriendlyError("Exception: Esta conta não tem recebimento para estornar.", servico(422))
            << "Esta conta não tem recebimento para estornar.";
        QTest::newRow("transport failure no repository read")
            << receberFriendlyError(
                   "HttpFailure(ConnectionError)",
                   failureInfoOf(std::make_exception_ptr(HttpFailure(HttpFailureKind::ConnectionError))))
            << "Nao foi possivel concluir a operacao. Tente novamente.";
    }
    void textsOfDatesStatusesAndFailures() {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    // An open receivable is placed by its due date and a received one by its receipt date:
    // "recebida-2025-03-01" sorts as 5 March, above the open one of 1 March.
    void dateFilterBoundsAreInclusiveAndUndatedDropOut() {
        const QList<ContaReceber> contas{
            datada("aberta", "2025-03-10T23:59:00"), datada("aberta", "2025-03-11"),
            datada("recebida", "2025-03-01", "2025-03-05"), datada("recebida", "2025-03-02"), // no recebidoEm
            datada("aberta", "2025-03-01")};
        // Newest first, the received one without a receipt date after every dated one.
        QCOMPARE(ids(receberFiltradas(contas, {})),
                 QStringList({"aberta-2025-03-11", "aberta-2025-03-10T23:59:00", "recebida-2025-03-01",
                              "aberta-2025-03-01", "recebida-2025-03-02"}));
        // Both end days count, whatever the time: 23:59 on the 10th is still inside and the 11th
        // is out. The received one due on the 2nd also drops out, since it has no receipt date and
        // its due date does not stand in for it.
        ReceberFiltros f;
        f.inicio = QDate(2025, 3, 1);
        f.fim = QDate(2025, 3, 10);
        QCOMPARE(ids(receberFiltradas(contas, f)),
                 QStringList({"aberta-2025-03-10T23:59:00", "recebida-2025-03-01", "aberta-2025-03-01"}));
        // The builders set no buyer, so filtering by any buyer id leaves nothing.
        ReceberFiltros comprador;
        comprador.compradorId = QStringLiteral("ninguem");
        QVERIFY(receberFiltradas(contas, comprador).isEmpty());
    }

    void totalsIgnoreTheTab() {
        const QList<ContaReceber> contas{conta("aberta", 100.10),        conta("parcial", 500, 200, 300.05),
                                         conta("credito", 40),           conta("vencida", 250.25),
                                         conta("recebida", 900, 899.99), conta("recebida", 10)};
        // To receive is 100.10 + 300.05 = 400.15, the partial sale counting with its pending part.
        // Received is 899.99 + 10 = 909.99: the last one has no valorRecebido and counts with its
        // valor, and the 200 already paid on the partial sale is left out. The total is 400.15 +
        // 250.25 = 650.40. Rounding to cents keeps binary fractions out of the comparison.
        const ReceberTotais t = receberTotais(contas);
        // The customer credit of 40 is owed to the customer: apart, never in "A receber".
        QCOMPARE(qRound64(t.aReceber.valor() * 100), 40015);
        QCOMPARE(qRound64(t.atrasado.valor() * 100), 25025);
        QCOMPARE(qRound64(t.recebido.valor() * 100), 90999);
        QCOMPARE(qRound64(t.creditos.valor() * 100), 4000);
        QCOMPARE(qRound64(t.total().valor() * 100), 65040);
        // receberNaTab gives a bool, added as 0 or 1. Three of the six belong to the tab, while
        // the totals above were taken over all six.
        int aReceber = 0;
        for (const auto& c : contas)
            aReceber += receberNaTab(c, ReceberTab::AReceber);
        QCOMPARE(aReceber, 3);
    }

    // The running figures of the receipt dialog and the parts it sends.
    void receiptDraft_data() {
        // The first seven columns are what the user entered, the rest what must come of it. formas
        // lists the parts in sending order (cash, PIX, cheques), and forma is the one method
        // reported for the whole receipt, in these rows that of the first part.
        QTest::addColumn<double>("referencia");
        QTest::addColumn<double>("dinheiro");
        QTest::addColumn<double>("pix");
        QTest::addColumn<int>("chequesAdicionados");
        QTest::addColumn<QString>("numero"); // the cheque being typed
        QTest::addColumn<double>("valorCheque");
        QTest::addColumn<bool>("comData");
        QTest::addColumn<bool>("confirmavel");
        QTest::addColumn<QString>("lancado");
        QTest::addColumn<QString>("restante");
        QTest::addColumn<QString>("credito");
        QTest::addColumn<QString>("formas");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("sucesso");
        const QString principal = "Recebimento registrado no Caixa Principal.";
        const QString cheque = "Recebimento registrado no Caixa Cheque.";
        const QString ambos = "Recebimento registrado no Caixa Principal e Caixa Cheque.";
        // 100 + 250 = 350 against 300: the remainder stops at zero instead of going negative, and
        // the 50 over is shown as credit.
        QTest::newRow("excess becomes the customer's credit")
            << 300.0 << 100.0 << 250.0 << 0 << "" << 0.0 << false << true << "Lancado: R$ 350,00"
            << "Restante: R$ 0,00"
            << "Credito do cliente: R$ 50,00"
            << "Dinheiro,PIX"
            << "Dinheiro" << principal;
        QTest::newRow("part of the amount")
            << 300.0 << 100.0 << 0.0 << 0 << "" << 0.0 << false << true << "Lancado: R$ 100,00"
            << "Restante: R$ 200,00"
            << ""
            << "Dinheiro"
            << "Dinheiro" << principal;
        QTest::newRow("PIX alone") << 300.0 << 0.0 << 300.0 << 0 << "" << 0.0 << false << true
                                   << "Lancado: R$ 300,00"
                                   << "Restante: R$ 0,00"
                                   << ""
                                   << "PIX"
                                   << "PIX" << principal;
        // A cheque with number, amount and date counts without having been added to the list. The
        // spaces around the number check the trimming further down, and the leading zeros must
        // survive it.
        QTest::newRow("one cheque only filled in")
            << 300.0 << 0.0 << 0.0 << 0 << " 000123 " << 120.0 << true << true << "Lancado: R$ 120,00"
            << "Restante: R$ 180,00"
            << ""
            << "CH"
            << "CH" << cheque;
        // 50 in cash, two added cheques of 100 and the typed one of 10 make 260, which leaves 40
        // of the 300.
        QTest::newRow("typed cheque sent after the added ones")
            << 300.0 << 50.0 << 0.0 << 2 << "9" << 10.0 << true << true << "Lancado: R$ 260,00"
            << "Restante: R$ 40,00"
            << ""
            << "Dinheiro,CH,CH,CH"
            << "Dinheiro" << ambos;
        // A cheque begun but not finished blocks the confirmation, so that it cannot be dropped
        // unnoticed. It adds nothing to the sum and yields no part.
        QTest::newRow("number alone blocks, even with cash")
            << 300.0 << 50.0 << 0.0 << 0 << "77" << 0.0 << false << false << "Lancado: R$ 50,00"
            << "Restante: R$ 250,00"
            << ""
            << "Dinheiro"
            << "Dinheiro" << principal;
        QTest::newRow("date alone blocks")
            << 300.0 << 50.0 << 0.0 << 0 << "" << 0.0 << true << false << "Lancado: R$ 50,00"
            << "Restante: R$ 250,00"
            << ""
            << "Dinheiro"
            << "Dinheiro" << principal;
        // With no parts at all the method and the success text still have values, "Dinheiro" and
        // the main box, but the entry cannot be confirmed.
        QTest::newRow("nothing typed")
            << 300.0 << 0.0 << 0.0 << 0 << "" << 0.0 << false << false << "Lancado: R$ 0,00"
            << "Restante: R$ 300,00"
            << ""
            << ""
            << "Dinheiro" << principal;
    }
    void receiptDraft() {
        QFETCH(double, referencia);
        QFETCH(double, dinheiro);
        QFETCH(double, pix);
        QFETCH(int, chequesAdicionados);
        QFETCH(QString, numero);
        QFETCH(double, valorCheque);
        QFETCH(bool, comData);
        RecebimentoEntrada e;
        e.dinheiro = Dinheiro(dinheiro);
        e.pix = Dinheiro(pix);
        for (int i = 0; i < chequesAdicionados; ++i)
            e.cheques.append({QStringLiteral("CH"), Dinheiro(100), QString::number(i + 1), QDate(2030, 1, 10)});
        // The typed cheque stays in the entry's own fields and is not appended to cheques; joining
        // it to the others is the work of partes().
        e.numero = numero;
        e.valorCheque = Dinheiro(valorCheque);
        if (comData)
            e.vencimento = QDate(2024, 12, 31);
        const ResumoRecebimento r = resumoRecebimento(Dinheiro(referencia), e.lancado());
        // QTEST compares the value with the named column of the current row.
        QTEST(e.confirmavel(), "confirmavel");
        QTEST(textoLancado(r), "lancado");
        QTEST(textoRestante(r), "restante");
        QTEST(textoCredito(r), "credito");
        const QList<RecebimentoDraft> partes = e.partes();
        QStringList formas;
        for (const auto& p : partes)
            formas << p.forma;
        QTEST(formas.join(','), "formas");
        QTEST(formaPagamentoDe(partes), "forma");
        QTEST(textoSucessoRecebimento(partes), "sucesso");
        const QList<RecebimentoPagamento> pagamentos = pagamentosDe(partes);
        // The last payment is the typed cheque only if that cheque is complete; otherwise it would
        // be an added one or no cheque at all. The emptiness test has to come before last().
        if (!pagamentos.isEmpty() && pagamentos.last().formaPagamento == QLatin1String("CH") &&
            e.chequeCompleto()) {
            QCOMPARE(pagamentos.last().numeroCheque, numero.trimmed());
            QCOMPARE(pagamentos.last().vencimentoCheque, QStringLiteral("2024-12-31"));
        }
        // Cash and PIX parts must leave the cheque number and due date unset, not merely empty.
        for (const auto& p : pagamentos)
            if (p.formaPagamento != QLatin1String("CH"))
                QVERIFY(!p.numeroCheque && !p.vencimentoCheque);
    }

    // The amount must be above zero, and the text must have three characters once trimmed: "  ab
    // " is six long but counts as two.
    void cashOperationConfirmRule_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::newRow("zero amount") << 0.0 << "Sobra" << false;
        QTest::newRow("one cent, three letters") << 0.01 << "abc" << true;
        QTest::newRow("two letters in spaces") << 10.0 << "  ab  " << false;
        QTest::newRow("negative") << -5.0 << "Sobra" << false;
    }
    void cashOperationConfirmRule() {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QTEST(operacaoCaixaConfirmavel(valor, texto), "ok");
    }

    // The boat the money leaves is taken out of the choices, so an organisation with one boat has
    // nowhere to transfer to.
    void transferGoesOnlyToAnotherBoat() {
        Barco a;
        a.id = QStringLiteral("a");
        Barco b;
        b.id = QStringLiteral("b");
        QVERIFY(destinosTransferencia({a}, QStringLiteral("a")).isEmpty());
        const QList<Barco> d = destinosTransferencia({a, b}, QStringLiteral("a"));
        QCOMPARE(d.size(), 1);
        QCOMPARE(d.first().id, QStringLiteral("b"));
    }
};

// No widgets are used, so a core application is enough. The class with Q_OBJECT lives in this
// source file, which is why its moc output is included below.
QTEST_GUILESS_MAIN(TstReceberLogica)
#include "tst_receber_logica.moc"
