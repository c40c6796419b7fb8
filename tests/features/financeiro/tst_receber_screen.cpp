/*
 * Drives the receivables and cash box screens in a real window against a test service that can
 * refuse, hang or lose an answer. Each test builds a harness that signs in and selects a boat,
 * opens a screen, acts through its dialogs or keys, and then compares what is shown with what the
 * repository reads back. Since the screens work asynchronously, the tests wait for a state before
 * they act on it. Beyond the amounts they check that a retry does not book twice, and that focus
 * and scroll position survive a reload.
 */
#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/financeiro/data/financeiro_saldos.h"
#include "features/financeiro/presentation/caixa/caixa_operacoes.h"
#include "features/financeiro/presentation/caixa/caixa_screen.h"
#include "features/financeiro/presentation/receber/receber_screen.h"
#include "features/financeiro/presentation/receber/recebimento_dialog.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_text_field.h"
#include "store/store.h"
#include "support/keyboard.h"
#include "support/signed_in.h"
#include "support/wait.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <QUuid>

using testsupport::await;

namespace {

// Amounts are compared in whole cents, because sums of doubles such as 100.10 + 50.20 need not
// equal 150.30 exactly.
qint64 centavos(double v) {
    return qRound64(v * 100);
}
qint64 centavos(Dinheiro v) {
    return centavos(v.valor());
}

// One signed-in session with its window, container and service. Declare it before the screen:
// locals are destroyed in reverse order, so the screen leaves the window while the window still
// exists. The other way round the window would delete its child and the unique_ptr would delete it
// again.
struct Harness : testsupport::SignedInWindow {
    QStringList barcos; // the boats of the user's organisation; the first is the selected one

    // The boats are read and the first one selected before start(), and so before a screen can be
    // opened.
    explicit Harness(const QString& login = QStringLiteral("admin")) : SignedInWindow(login) {
        barcos = boatsOf(login);
        selectFirstBoat(login);
        start();
    }

    // Window and screen both get the size; tests that change it later also resize the two
    // together. The default width shows the table, 400 the list of rows.
    template <class S> std::unique_ptr<S> open(int width = 1280) {
        window.resize(width, 800);
        auto s = std::make_unique<S>(*container, router, &window);
        s->resize(width, 800);
        s->show();
        return s;
    }
    // Skips dialogs that are hidden but still in the object tree. It returns null while none is
    // visible, so callers poll it rather than call it once.
    AppDialog* dialogo() const {
        for (auto* d : window.findChildren<AppDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    std::shared_ptr<FinanceiroRepository> repo() { return container->read(financeiroRepositoryProvider); }
    // Added up from the movements read through the repository at each call, not taken from a
    // label, so it can check what the screen claims.
    double saldoPrincipal(const QString& barco) {
        return saldoMovimentos(await(repo()->listMovimentos(barco))).valor();
    }
    int cheques(const QString& barco) { return await(repo()->listCaixaCheques(barco)).size(); }
    // Looks among the first boat's receivables. If none has the description, the result is a
    // default-constructed one.
    ContaReceber receber(const QString& descricao) {
        for (const ContaReceber& c : await(repo()->listContasReceber(barcos.value(0))))
            if (c.descricao == descricao)
                return c;
        return {};
    }
};

// The receivables section does not exist until the boats have loaded, so the null test comes
// first. Most tests on this screen wait for this before they act.
bool pronta(const ReceberScreen& s) {
    return s.contasSection() && s.contasSection()->state() == AppAsyncSectionBase::State::Data;
}

} // namespace

class TstReceberScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first test.
    void initTestCase() { installShellPageBars(); }

    // While the boats or the receivables load, the indicator says what loads; a failed read shows the
    // screen's text of the failure, never the holder's "Exception: " form.
    void loadingCaptionsAndFailureTexts() {
        {
            // The boats' read fails from the start.
            Harness h;
            // The fault is set before the screen opens, so that its first read of the boats
            // already meets it.
            h.fixture.failWith("GET", "/barcos", 403, {{"message", "Sem permissão para ver os barcos"}});
            auto s = h.open<ReceberScreen>();
            QTRY_COMPARE_WITH_TIMEOUT(int(s->barcosSection()->state()),
                                      int(AppAsyncSectionBase::State::Error), 10000);
            QCOMPARE(s->barcosSection()->errorText(),
                     QString("Voce ainda nao tem permissao para fazer isso."));
        }
        Harness h;
        // A request that hangs holds the section in its loading state for as long as the caption
        // is being examined.
        h.fixture.hang("GET", "/barcos");
        auto s = h.open<ReceberScreen>();
        QLabel* legenda = s->barcosSection()->loadingCaption();
        QVERIFY(legenda);
        QCOMPARE(legenda->text(), QString("Carregando contas a receber..."));
        QTRY_VERIFY(legenda->isVisibleTo(s.get()));
        // The order matters: the boats are released and the receivables made to hang before the
        // new read starts. With the hang set later, the receivables could arrive before their
        // caption was seen.
        h.fixture.clearFaults();
        h.fixture.hang("GET", "/contas-receber");
        h.container->invalidate(barcosProvider);
        QTRY_VERIFY_WITH_TIMEOUT(s->contasSection(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(int(s->contasSection()->state()), int(AppAsyncSectionBase::State::Loading),
                                  10000);
        QVERIFY(s->contasSection()->loadingCaption());
        QCOMPARE(s->contasSection()->loadingCaption()->text(), QString("Carregando vendas pendentes..."));
        // The section is put in place by the page's next pass: the caption shows then.
        QTRY_VERIFY(s->contasSection()->loadingCaption()->isVisibleTo(s.get()));

        h.fixture.clearFaults();
        // For a 500 the service's own message is replaced by a fixed sentence, so the text about
        // the database must not reach the user.
        h.fixture.failWith("GET", "/contas-receber", 500, {{"message", "Banco de dados indisponível"}});
        h.container->invalidate(contasReceberProvider);
        QTRY_COMPARE_WITH_TIMEOUT(int(s->contasSection()->state()), int(AppAsyncSectionBase::State::Error),
                                  10000);
        const QString falha = s->contasSection()->errorText(); // the holder has "Exception: " before it
        QCOMPARE(falha, QString("Servico indisponivel no momento. Tente novamente em instantes."));
    }

    // The boat's receivables with their totals to the cent; the tab changes the count, not the totals.
    void listsTheBoatsReceivablesWithTotals() {
        Harness h;
        auto s = h.open<ReceberScreen>();
        QTRY_VERIFY_WITH_TIMEOUT(pronta(*s), 10000);
        QVERIFY(s->barcoId());
        const QList<ContaReceber> contas = await(h.repo()->listContasReceber(*s->barcoId()));
        QVERIFY(!contas.isEmpty());
        // The totals are worked out again from the repository's list, by the rule the screen
        // should follow, and do not rely on fixed sample amounts.
        double aberto = 0, atrasado = 0;
        for (const ContaReceber& c : contas) {
            if (c.status.toJson() == QLatin1String("vencida"))
                atrasado += c.saldoPendente.valor();
            else if (c.status.toJson() == QLatin1String("aberta") ||
                     c.status.toJson() == QLatin1String("parcial"))
                aberto += (c.saldoPendente > Dinheiro() ? c.saldoPendente : c.valor).valor();
            // A customer credit is owed to the customer: not in what is to be received.
        }
        QTRY_COMPARE(s->contagemLabel()->text(), QStringLiteral("Contas (%1)").arg(contas.size()));
        // The main total includes what is overdue; the overdue part is then shown once more on its
        // own.
        QCOMPARE(s->totalLabel()->text(), fmtBrlPrefixed(aberto + atrasado));
        QCOMPARE(s->atrasadoLabel()->text(), fmtBrlPrefixed(atrasado));
        QVERIFY(s->tituloTotais()->text().startsWith(QStringLiteral("Total a receber — ")));
        const QString total = s->totalLabel()->text();
        // The total is remembered before the tab changes, so the next comparison shows that it did
        // not move with the rows.
        s->setTab(ReceberTab::Recebidos);
        QCOMPARE(s->totalLabel()->text(), total);
        for (const ContaReceber& c : s->linhas())
            QCOMPARE(c.status.toJson(), QStringLiteral("recebida"));
        // No filter is set, so there is nothing to clear and the buyer label names all buyers.
        QVERIFY(!s->limparButton()->isVisible());
        QCOMPARE(s->compradorFiltroLabel(), QStringLiteral("Todos os compradores"));
    }

    // Cash, PIX and two cheques: a refusal keeps the dialog and what was typed; a lost answer is confirmed
    // again with the same key and the receipt is booked once; the reversal takes all of it back.
    void splitReceiptIsBookedOnceAndReversed() {
        Harness h;
        const QString barco = h.barcos.value(0);
        auto s = h.open<ReceberScreen>();
        QTRY_VERIFY_WITH_TIMEOUT(pronta(*s), 10000);
        const ContaReceber conta = h.receber(QStringLiteral("Venda de pescado - lote 1"));
        QCOMPARE(conta.status.toJson(), QStringLiteral("aberta"));
        // The balances before the receipt are the base for later checks, which look at differences
        // and so do not depend on what the boxes held.
        const double caixaAntes = h.saldoPrincipal(barco);
        const int chequesAntes = h.cheques(barco);
        QCOMPARE(s->acoesDe(conta), QStringList({"Baixar", "Excluir"}));

        // The QPointer becomes null when the dialog is destroyed, so the checks after the
        // confirmation can still ask about it.
        QPointer<RecebimentoDialog> d;
        // Connected before the action runs, since a dialog opened during the call would otherwise
        // be missed.
        connect(s.get(), &ReceberScreen::dialogOpened, this,
                [&d](QWidget* w) { d = qobject_cast<RecebimentoDialog*>(w); });
        s->executar(conta, QStringLiteral("Baixar"));
        QTRY_VERIFY(d);
        QVERIFY(!d->actionButton()->isEnabled());
        d->dinheiroField()->setText(QStringLiteral("100,10"));
        d->pixField()->setText(QStringLiteral("50,20"));
        // A cheque number without amount and date brings up the error and blocks the button,
        // although cash and PIX are already filled in.
        d->numeroField()->setText(QStringLiteral("700001"));
        QVERIFY(d->erroChequeLabel()->isVisibleTo(d));
        QVERIFY(!d->actionButton()->isEnabled());
        d->valorChequeField()->setText(QStringLiteral("200,30"));
        d->setVencimentoCheque(QDate(2031, 5, 20));
        QVERIFY(!d->erroChequeLabel()->isVisibleTo(d));
        // Turns the typed cheque into a tile; the same three fields then take the next one.
        d->adicionarCheque();
        d->numeroField()->setText(QStringLiteral("700002"));
        d->valorChequeField()->setText(QStringLiteral("99,99"));
        d->setVencimentoCheque(QDate(2031, 6, 1));
        d->adicionarCheque();
        d->numeroField()->setText(QStringLiteral("999"));
        d->valorChequeField()->setText(QStringLiteral("1,00"));
        d->setVencimentoCheque(QDate(2031, 6, 2));
        d->adicionarCheque();
        // 100.10 + 50.20 + 200.30 + 99.99 + 1.00 = 451.59.
        QCOMPARE(d->lancadoLabel()->text(), QStringLiteral("Lancado: R$ 451,59"));
        // The index counts from zero, so this takes away the third cheque, the one of 1.00.
        d->removerCheque(2); // removing a tile lowers Lancado at once
        QCOMPARE(d->lancadoLabel()->text(), QStringLiteral("Lancado: R$ 450,59"));
        QCOMPARE(d->removerButtons().size(), 2);

        const QString path = QStringLiteral("/contas-receber/%1/receber").arg(conta.id);
        // The last argument limits the refusal to one request, so the next attempt gets past it.
        h.fixture.failWith("POST", path, 403,
                           QJsonObject{{QStringLiteral("message"), QStringLiteral("Sem permissão")}}, 1);
        d->actionButton()->click();
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Voce ainda nao tem permissao para fazer isso."));
        // The message can show before the mutation has ended, and the next confirmation needs it
        // to be idle.
        QTRY_VERIFY(!s->mutation()->isBusy());
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->dinheiroField()->text(), QStringLiteral("100,10"));
        QCOMPARE(d->removerButtons().size(), 2);

        // The service books the receipt and the answer is then lost. From here the client cannot
        // tell success from failure, and only the repeated key keeps a further attempt from
        // booking a second receipt.
        standin::Fault drop;
        drop.dropAfterHandling = true;
        drop.times = 1;
        h.fixture.setFault("POST", path, drop);
        d->actionButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!s->mutation()->isBusy(), 20000);
        // Either the client has repeated the request by itself and the dialog has closed, or the
        // failure was shown and the dialog stayed open. Both ways must end in one receipt.
        if (d && d->isVisible()) // the lost answer surfaced as a failure: the user confirms again
            d->actionButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!d || !d->isVisible(), 20000);
        QTRY_COMPARE(h.mensagem(),
                     QStringLiteral("Recebimento registrado no Caixa Principal e Caixa Cheque."));

        // Every attempt carried one key.
        QSet<QString> chaves;
        // A set drops duplicates, so one element means that the refused request, the one whose
        // answer was lost and the final one were sent with the same key. The count of at least
        // three proves there were repeats to compare.
        for (const auto& r : h.fixture.requests("POST", path))
            chaves.insert(r.header("Idempotency-Key"));
        QCOMPARE(chaves.size(), 1);
        QVERIFY(h.fixture.requestCount("POST", path) >= 3);

        const ContaReceber depois = h.receber(conta.descricao);
        // The 450.59 does not cover the whole sale, so it becomes partial and not received.
        QCOMPARE(depois.status.toJson(), QStringLiteral("parcial"));
        QCOMPARE(centavos(depois.valorRecebido), centavos(450.59));
        // The cash and PIX, 100.10 + 50.20 = 150.30, go to the main box; the two cheques are
        // counted in the cheque box and leave this balance alone.
        QCOMPARE(centavos(h.saldoPrincipal(barco)), centavos(caixaAntes + 150.30));
        QCOMPARE(h.cheques(barco), chequesAntes + 2);
        QTRY_VERIFY(pronta(*s));
        // With a receipt booked, reversal takes the place of deletion.
        QCOMPARE(s->acoesDe(depois), QStringList({"Baixar", "Estornar"}));

        s->executar(depois, QStringLiteral("Estornar"));
        AppDialog* confirma = nullptr;
        // The assignment is repeated at each poll until a visible dialog is found. The extra
        // parentheses mark it as intended, and the same form is used wherever a test waits for a
        // dialog.
        QTRY_VERIFY((confirma = h.dialogo()));
        QCOMPARE(confirma->title(), QStringLiteral("Estornar recebimento?"));
        QVERIFY(confirma->findChildren<QLabel*>().size() > 0);
        confirma->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(
            h.mensagem(), QStringLiteral("Recebimento estornado. Venda voltou para A receber."), 10000);
        // The reversal has to undo all three effects: the status, the main box and the cheque
        // count.
        QCOMPARE(h.receber(conta.descricao).status.toJson(), QStringLiteral("aberta"));
        QCOMPARE(centavos(h.saldoPrincipal(barco)), centavos(caixaAntes));
        QCOMPARE(h.cheques(barco), chequesAntes);
    }

    // Deleting a receivable that has a receipt is refused with the service's text.
    void refusedDeletionShowsTheServiceText() {
        Harness h;
        auto s = h.open<ReceberScreen>();
        QTRY_VERIFY_WITH_TIMEOUT(pronta(*s), 10000);
        const ContaReceber conta = h.receber(QStringLiteral("Venda de pescado - lote 1"));
        {
            // Lives just for this block, so the receipt is written apart from the screen's own
            // operations.
            const testsupport::DirectWrites elsewhere; // received from another device
            await(h.repo()->receberConta(
                conta.id, QStringLiteral("PIX"), QUuid::createUuid().toString(QUuid::WithoutBraces),
                {{QStringLiteral("PIX"), Dinheiro(10), std::nullopt, std::nullopt}}));
        }
        // This copy was read before the receipt and still says "aberta". The screen therefore
        // offers the deletion, and it is the service that refuses it.
        ContaReceber aberta = conta; // a stale row still offers deletion
        s->executar(aberta, QStringLiteral("Excluir"));
        AppDialog* confirma = nullptr;
        QTRY_VERIFY((confirma = h.dialogo()));
        QCOMPARE(confirma->title(), QStringLiteral("Excluir conta a receber?"));
        QVERIFY(confirma->isDestructive());
        confirma->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(
            h.mensagem(), QStringLiteral("Uma conta com recebimento registrado não pode ser excluída."),
            10000);
    }

    // The three manual operations through their dialogs: a transfer moves the amount between two boats'
    // boxes, a loan leaves its payable, an adjustment lowers the box.
    void cashOperationsThroughTheirDialogs() {
        Harness h;
        QVERIFY(h.barcos.size() >= 2);
        QString a = h.barcos.value(0);
        QString b = h.barcos.value(1);
        // The transfer takes its destinations from the boats, so they are loaded before the dialog
        // is needed.
        await(h.container->future(barcosProvider));
        auto s = h.open<CaixaScreen>();
        // Connects the cards to their dialogs; without this call a click on a card would open none
        // of them.
        instalarOperacoesCaixa(s.get(), *h.container);
        QTRY_VERIFY_WITH_TIMEOUT(s->acoes()->isVisible(), 10000);
        // The boat in view is the first of the service's list; the transfer goes to another one.
        a = s->barco()->id;
        // The screen may show another boat than the first of the harness, so the destination is
        // chosen as any boat other than the one in view.
        for (const QString& id : h.barcos)
            if (id != a) {
                b = id;
                break;
            }
        QVERIFY(!b.isEmpty() && b != a);
        const double saldoA = h.saldoPrincipal(a);
        const double saldoB = h.saldoPrincipal(b);

        // Clicks a card by its object name and waits for a visible dialog. The result can be null,
        // which is why callers check it before use.
        auto abrir = [&](const char* card) -> AppDialog* {
            s->acoes()->findChild<QPushButton*>(QString::fromLatin1(card))->click();
            return testsupport::waitForWidget([&] { return h.dialogo(); }, "the operation's dialog");
        };
        // The three dialogs name their amount and text fields alike, so one helper fills them all.
        auto preencher = [](AppDialog* d, const QString& valor, const QString& texto) {
            d->findChild<AppTextField*>(QStringLiteral("valor"))->setText(valor);
            d->findChild<AppTextField*>(QStringLiteral("texto"))->setText(texto);
        };

        AppDialog* d = abrir("transferencia");
        QVERIFY(d);
        QCOMPARE(d->title(), QStringLiteral("Transferir entre caixas"));
        auto* destino = d->findChild<QComboBox*>(QStringLiteral("destino"));
        // The items carry the boat id as data, so the boat is picked by id and not by its name or
        // place in the list.
        destino->setCurrentIndex(destino->findData(b));
        // The amount is valid and the text is not: it trims to two letters. Changing the text
        // alone must then enable the button.
        preencher(d, QStringLiteral("1.234,56"), QStringLiteral("  ab  "));
        QVERIFY(!d->actionButton()->isEnabled());
        preencher(d, QStringLiteral("1.234,56"), QStringLiteral("Reforço de caixa"));
        QVERIFY(d->actionButton()->isEnabled());
        d->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QStringLiteral("Transferencia registrada."), 10000);
        // The next card is clicked after this dialog has gone, since the helper would otherwise
        // find the old one still visible.
        QTRY_VERIFY(!h.dialogo());
        // Both ends are checked: what leaves one box must arrive in the other.
        QCOMPARE(centavos(h.saldoPrincipal(a)), centavos(saldoA - 1234.56));
        QCOMPARE(centavos(h.saldoPrincipal(b)), centavos(saldoB + 1234.56));

        const int pagarAntes = await(h.repo()->listContasPagar(a)).size();
        d = abrir("emprestimo");
        QVERIFY(d);
        preencher(d, QStringLiteral("5.000,00"), QStringLiteral("Empréstimo do sócio"));
        d->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QStringLiteral("Emprestimo registrado."), 10000);
        const QList<ContaPagar> pagar = await(h.repo()->listContasPagar(a));
        QCOMPARE(pagar.size(), pagarAntes + 1);
        bool achou = false;
        // The loan must leave exactly one new payable on the boat. It is recognised by the typed
        // text somewhere in its description and by its amount, 5,000.00 being 500000 cents.
        for (const ContaPagar& c : pagar)
            achou = achou || (c.descricao.contains(QStringLiteral("Empréstimo do sócio")) &&
                              centavos(c.valor) == 500000);
        QVERIFY(achou);
        // The operations add up on the same box: -1234.56 + 5000 = 3765.44 above the starting
        // balance, and the adjustment below brings that to 3755.39.
        QCOMPARE(centavos(h.saldoPrincipal(a)), centavos(saldoA - 1234.56 + 5000));

        d = abrir("acerto");
        QVERIFY(d);
        // Chooses money going out. An adjustment made without this click raises the balance
        // instead, as the test of the failed operation relies on.
        d->findChild<QPushButton*>(QStringLiteral("saida"))->click();
        preencher(d, QStringLiteral("0,01"), QStringLiteral("Sobra"));
        // The text is still valid here, so it is the zero amount alone that disables the button.
        d->findChild<AppTextField*>(QStringLiteral("valor"))->setText(QStringLiteral("0,00"));
        QVERIFY(!d->actionButton()->isEnabled());
        d->findChild<AppTextField*>(QStringLiteral("valor"))->setText(QStringLiteral("10,05"));
        d->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QStringLiteral("Acerto de caixa registrado."), 10000);
        QCOMPARE(centavos(h.saldoPrincipal(a)), centavos(saldoA - 1234.56 + 5000 - 10.05));
    }

    // "Acerto de caixa" with an amount and a text typed: Escape and a click outside ask before throwing them
    // away; "Cancelar" keeps both, "Descartar" closes, and the next opening starts empty. Untouched, it
    // closes at once.
    void acertoAsksBeforeDroppingWhatWasTyped() {
        Harness h;
        // Key events go to the focused widget, and focus needs an active window, so the tests that
        // use keys activate it first.
        QApplication::setActiveWindow(&h.window);
        auto s = h.open<CaixaScreen>();
        instalarOperacoesCaixa(s.get(), *h.container);
        QTRY_VERIFY_WITH_TIMEOUT(s->acoes()->isVisible(), 10000);
        auto* botao = s->acoes()->findChild<QPushButton*>(QStringLiteral("acerto"));
        botao->click();
        AppDialog* d = nullptr;
        QTRY_VERIFY((d = h.dialogo()));
        // Sent to whichever widget has the focus after opening, as a real key press would be.
        QTest::keyClick(h.window.focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!h.dialogo()); // nothing typed: closed at once
        QVERIFY(!d->discardQuestion());
        botao->click();
        QTRY_VERIFY((d = h.dialogo()));
        auto* valor = d->findChild<AppTextField*>(QStringLiteral("valor"));
        auto* texto = d->findChild<AppTextField*>(QStringLiteral("texto"));
        // Typed key by key and not set from code, so the fields receive it as a user's input.
        QTest::keyClicks(valor->lineEdit(), QStringLiteral("1234"));
        QTest::keyClicks(texto->textEdit(), QStringLiteral("Gelo extra"));
        // Read back instead of written out here, so the later check does not depend on how the
        // field formats the digits.
        const QString valorDigitado = valor->text();
        QVERIFY(!valorDigitado.isEmpty());
        QTest::keyClick(texto->textEdit(), Qt::Key_Escape);
        QTRY_VERIFY(d->discardQuestion() && d->discardQuestion()->isVisible());
        QCOMPARE(qobject_cast<AppDialog*>(d->discardQuestion())->title(),
                 QStringLiteral("Descartar alterações?"));
        // Cancel belongs to the question and not to the dialog underneath, so it keeps the dialog
        // and both values.
        qobject_cast<AppDialog*>(d->discardQuestion())->cancelButton()->click();
        QTRY_VERIFY(!d->discardQuestion());
        QVERIFY(d->isVisible());
        QCOMPARE(valor->text(), valorDigitado);
        QCOMPARE(texto->text(), QStringLiteral("Gelo extra"));
        // The barrier covers the area around the dialog, and a point near its corner lies outside
        // the panel. This second way out must ask the same question.
        QTest::mouseClick(d->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(d->discardQuestion() && d->discardQuestion()->isVisible());
        qobject_cast<AppDialog*>(d->discardQuestion())->actionButton()->click();
        QTRY_VERIFY(!h.dialogo());
        botao->click();
        QTRY_VERIFY((d = h.dialogo()));
        QCOMPARE(d->findChild<AppTextField*>(QStringLiteral("valor"))->text(), QString());
        QCOMPARE(d->findChild<AppTextField*>(QStringLiteral("texto"))->text(), QString());
        // Opening, typing and discarding must not have sent anything to the service.
        QCOMPARE(h.fixture.requestCount("POST", "/caixa/acertos"), 0);
    }

    // A clerk receives with the keys alone: Tab into the table, the arrows to the sale, Enter for its menu,
    // "Baixar" with the arrows and Enter, the amount typed in cash and Enter confirms. The list comes back
    // where it was after the receipt, scrolled down to the row with the keys on it, and they never wandered
    // off while it read itself again.
    void clerkReceivesWithKeysOnly() {
        Harness h;
        QApplication::setActiveWindow(&h.window);
        auto s = h.open<ReceberScreen>();
        QTRY_VERIFY_WITH_TIMEOUT(pronta(*s), 10000);
        AppDataTable<ContaReceber>* tabela = s->tabela();
        QTRY_VERIFY(tabela->isVisible());
        // The last tab button comes just before the table in the focus order, so one Tab from it
        // has to land on the table's view.
        QPushButton* ultimaAba = s->tabButtons().constLast();
        ultimaAba->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(ultimaAba, Qt::Key_Tab);
        QTRY_COMPARE(h.window.focusWidget(), static_cast<QWidget*>(tabela->view()));
        int alvo = -1;
        // Searches the rows as displayed, because the key helpers move by displayed position and
        // the table may be sorted differently from the data.
        for (int i = 0; i < tabela->displayedRowCount(); ++i)
            if (tabela->displayedRow(i).descricao == QStringLiteral("Venda de pescado - lote 1"))
                alvo = i;
        QVERIFY(alvo >= 0);
        // First opened at full height and closed again with Escape, which shows that the menu can
        // be left without acting. The receipt itself uses a second opening.
        QMenu* menu = testsupport::openRowMenuWithKeys(tabela, alvo);
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QApplication::setActiveWindow(&h.window);
        // A low window, so that the page scrolls down to the row.
        h.window.resize(1280, 480);
        s->resize(1280, 480);
        testsupport::settle();
        // Gives the page's scroll bar, or null if the page is too short to scroll; in that case
        // the check of the position would prove nothing.
        QScrollBar* barra = testsupport::scrollPageToRow(tabela, alvo);
        QVERIFY2(barra, "the page is too short to scroll");
        const int lugar = barra->value();
        QVERIFY((menu = testsupport::openRowMenuWithKeys(tabela, alvo)));
        QVERIFY(testsupport::chooseWithKeys(menu, QStringLiteral("Baixar")));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QApplication::setActiveWindow(&h.window); // the offscreen platform does not after a popup
        // Starts watching after the menu has closed and the window is active again, so the focus
        // changes of the popup are not recorded as strays.
        testsupport::FocusStrays desvios(tabela->view());
        RecebimentoDialog* d = nullptr;
        QTRY_VERIFY((d = qobject_cast<RecebimentoDialog*>(h.dialogo())));
        // The dialog must open with the cash field focused, or the clerk would have to move there
        // before typing.
        QTRY_COMPARE(h.window.focusWidget(), static_cast<QWidget*>(d->dinheiroField()->lineEdit()));
        QTest::keyClicks(h.window.focusWidget(), QStringLiteral("10010"));
        QTRY_VERIFY(d->actionButton()->isEnabled());
        QTest::keyClick(h.window.focusWidget(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QStringLiteral("Recebimento registrado no Caixa Principal."),
                                  10000);
        // The section may still be in its data state from before the receipt, so the arrival of
        // the answers is awaited as well. Only then has the list been read again.
        QTRY_VERIFY_WITH_TIMEOUT(
            s->contasSection()->state() == AppAsyncSectionBase::State::Data && h.answersArrived(), 10000);
        QTRY_COMPARE(h.window.focusWidget(), static_cast<QWidget*>(tabela->view()));
        QCOMPARE(tabela->currentRow(), std::optional<int>(alvo));
        // Polled because the position may be restored a little after the new rows arrive.
        QTRY_COMPARE(barra->value(), lugar);
        QVERIFY2(desvios.seen().isEmpty(), qPrintable(desvios.seen().join(QStringLiteral(", "))));
    }

    // The same at 400 wide, on the list of rows: after the receipt the list reads itself again and comes back
    // where it was, the keys on the row of the sale received (not on the first row).
    void narrowListKeepsTheRowOfTheReceipt() {
        Harness h;
        QApplication::setActiveWindow(&h.window);
        auto s = h.open<ReceberScreen>(400);
        QTRY_VERIFY_WITH_TIMEOUT(pronta(*s), 10000);
        AppRowList* lista = s->lista();
        QTRY_VERIFY(lista->isVisible());
        // The sale is kept by id, because its row number may change when the list is read again.
        QString id;
        for (const ContaReceber& c : s->linhas())
            if (c.descricao == QStringLiteral("Venda de pescado - lote 1"))
                id = c.id;
        QVERIFY(!id.isEmpty());
        // Finds the current row of the sale, or -1 if it has gone. It is called before the receipt
        // and again afterwards.
        const auto linhaDaConta = [&] {
            const QList<ContaReceber> linhas = s->linhas();
            for (int i = 0; i < linhas.size(); ++i)
                if (linhas.at(i).id == id)
                    return i;
            return -1;
        };
        const int alvo = linhaDaConta();
        // A list that lost its place would fall back to the first row, so a sale already in that
        // row would pass without proving anything.
        QVERIFY2(alvo > 0, "the sale is the first row: nothing to see");
        // The lower height makes the page long enough to scroll, and settle() lets the layout
        // finish before positions are read.
        h.window.resize(400, 480);
        s->resize(400, 480);
        testsupport::settle();
        lista->setFocus(Qt::TabFocusReason);
        testsupport::moveToRowWithKeys(lista, alvo);
        QScrollBar* barra = testsupport::scrollPageToRow(lista, alvo);
        QVERIFY2(barra, "the page is too short to scroll");
        const int lugar = barra->value();
        QMenu* menu = testsupport::openRowMenuWithKeys(lista, alvo);
        QVERIFY(menu);
        QVERIFY(testsupport::chooseWithKeys(menu, QStringLiteral("Baixar")));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QApplication::setActiveWindow(&h.window);
        testsupport::FocusStrays desvios(lista);
        RecebimentoDialog* d = nullptr;
        QTRY_VERIFY((d = qobject_cast<RecebimentoDialog*>(h.dialogo())));
        QTRY_COMPARE(h.window.focusWidget(), static_cast<QWidget*>(d->dinheiroField()->lineEdit()));
        QTest::keyClicks(h.window.focusWidget(), QStringLiteral("10010"));
        QTRY_VERIFY(d->actionButton()->isEnabled());
        QTest::keyClick(h.window.focusWidget(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QStringLiteral("Recebimento registrado no Caixa Principal."),
                                  10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            s->contasSection()->state() == AppAsyncSectionBase::State::Data && h.answersArrived(), 10000);
        QTRY_COMPARE(h.window.focusWidget(), static_cast<QWidget*>(lista));
        QVERIFY(lista->currentIndex().isValid());
        // Compared with the row where the sale is now, not with the earlier number.
        QCOMPARE(lista->currentIndex().row(), linhaDaConta());
        QTRY_COMPARE(barra->value(), lugar);
        QVERIFY2(desvios.seen().isEmpty(), qPrintable(desvios.seen().join(QStringLiteral(", "))));
    }

    // The cheque's due date picked by the keys: the picker hands the keys back to the button that opened
    // it, and Tab then goes round the receipt dialog's own controls, never to the page behind it.
    void pickingTheChequeDateKeepsTheKeysInTheDialog() {
        Harness h;
        QApplication::setActiveWindow(&h.window);
        auto s = h.open<ReceberScreen>();
        QTRY_VERIFY_WITH_TIMEOUT(pronta(*s), 10000);
        QPointer<RecebimentoDialog> d;
        connect(s.get(), &ReceberScreen::dialogOpened, this,
                [&d](QWidget* w) { d = qobject_cast<RecebimentoDialog*>(w); });
        s->executar(h.receber(QStringLiteral("Venda de pescado - lote 1")), QStringLiteral("Baixar"));
        QTRY_VERIFY(d && d->isVisible());
        QPushButton* botao = d->vencimentoButton();
        botao->setFocus(Qt::TabFocusReason);
        // Space presses the focused button, so the picker opens without the mouse.
        QTest::keyClick(botao, Qt::Key_Space);
        AppDatePickerDialog* picker = nullptr;
        QTRY_VERIFY((picker = h.window.findChild<AppDatePickerDialog*>()) && picker->isVisible());
        // The focus must be inside the picker before Return is sent, otherwise the key would go to
        // the button or the dialog.
        QTRY_VERIFY(picker->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Waits until the picker is destroyed and not just hidden, as findChild also finds hidden
        // widgets.
        QTRY_VERIFY(!h.window.findChild<AppDatePickerDialog*>());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(botao));
        // The focus is checked before each Tab, beginning with the date button itself. If it
        // leaves the dialog, the message names the widget it went to.
        for (int i = 0; i < 20; ++i) {
            QWidget* foco = QApplication::focusWidget();
            QVERIFY2(foco && d->isAncestorOf(foco),
                     qPrintable(foco ? foco->objectName() + QStringLiteral(" outside the dialog")
                                     : QStringLiteral("no focus")));
            QTest::keyClick(foco, Qt::Key_Tab);
        }
    }

    // A page at its top stays at its top as the window narrows, also with the keys on the wide table, which
    // the narrow face hides.
    void narrowingKeepsThePageAtItsTop_data() {
        QTest::addColumn<QString>("rota");
        QTest::newRow("/receber") << "/receber";
        QTest::newRow("/caixa") << "/caixa";
    }
    // Both screens go through the same steps; the branches differ in how readiness is known and
    // where the table and the list come from.
    void narrowingKeepsThePageAtItsTop() {
        QFETCH(QString, rota);
        Harness h;
        QApplication::setActiveWindow(&h.window);
        // Holds either screen under a common type so that it outlives its branch; the table and
        // list pointers below point into it.
        std::unique_ptr<QWidget> tela;
        AppDataTableBase* tabela = nullptr;
        QWidget* estreita = nullptr;
        if (rota == "/receber") {
            auto s = h.open<ReceberScreen>();
            QTRY_VERIFY_WITH_TIMEOUT(pronta(*s), 10000);
            tabela = s->tabela();
            estreita = s->lista();
            tela = std::move(s);
        } else {
            auto s = h.open<CaixaScreen>();
            // The statement section may not exist yet. The -1 stands for that and matches no
            // awaited state, so polling goes on without touching a null pointer.
            QTRY_COMPARE_WITH_TIMEOUT(s->extratoSection() ? int(s->extratoSection()->state()) : -1,
                                      int(AppAsyncSectionBase::State::Data), 10000);
            tabela = s->tabela();
            estreita = s->lista();
            tela = std::move(s);
        }
        QTRY_VERIFY(tabela->isVisible());
        QScrollBar* barra = tela->findChild<AppPageScaffold*>()->scrollArea()->verticalScrollBar();
        tabela->view()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tabela->view()));
        // Focusing the table can itself scroll the page, so the bar is put at the top afterwards.
        barra->setValue(0);
        testsupport::settle();
        // Below this width the focused table is hidden and the focus has to go elsewhere, which
        // could pull the page along with it.
        h.window.resize(400, 800);
        tela->resize(400, 800);
        QTRY_VERIFY(estreita->isVisible());
        testsupport::settle();
        QCOMPARE(barra->value(), 0);
    }

    // A failed operation keeps its dialog and values; confirming again sends the same key.
    void failedOperationKeepsItsDialogAndKey() {
        Harness h;
        auto s = h.open<CaixaScreen>();
        instalarOperacoesCaixa(s.get(), *h.container);
        QTRY_VERIFY_WITH_TIMEOUT(s->acoes()->isVisible(), 10000);
        const QString a = s->barco()->id;
        const double saldo = h.saldoPrincipal(a);
        // Fails one request, so the second confirmation of the same dialog goes through.
        h.fixture.failWith("POST", "/caixa/acertos", 500,
                           QJsonObject{{QStringLiteral("message"), QStringLiteral("Falha temporária")}}, 1);
        s->acoes()->findChild<QPushButton*>(QStringLiteral("acerto"))->click();
        AppDialog* d = nullptr;
        QTRY_VERIFY((d = h.dialogo()));
        d->findChild<AppTextField*>(QStringLiteral("valor"))->setText(QStringLiteral("20,00"));
        d->findChild<AppTextField*>(QStringLiteral("texto"))->setText(QStringLiteral("Troco"));
        d->actionButton()->click();
        // Waits for whatever message appears and then checks that it is not the success text, so
        // the wording of the failure stays open.
        QTRY_VERIFY_WITH_TIMEOUT(!h.mensagem().isEmpty(), 10000);
        QVERIFY(h.mensagem() != QStringLiteral("Acerto de caixa registrado."));
        // The cards being enabled again shows that the failed operation has ended, so the dialog
        // can be confirmed once more.
        QTRY_VERIFY(s->acoes()->isEnabled());
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<AppTextField*>(QStringLiteral("valor"))->text(), QStringLiteral("20,00"));
        d->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QStringLiteral("Acerto de caixa registrado."), 10000);
        // Both attempts must carry the same key, so the service can tell a repeat from a second
        // adjustment. The balance then rises by 20 once, not by 40.
        QSet<QString> chaves;
        for (const auto& r : h.fixture.requests("POST", "/caixa/acertos"))
            chaves.insert(r.header("Idempotency-Key"));
        QCOMPARE(chaves.size(), 1);
        QCOMPARE(centavos(h.saldoPrincipal(a)), centavos(saldo + 20));
    }

    void transferWithOneBoatOpensNoDialog() {
        // This login's organisation has a single boat, which leaves no destination for a transfer.
        Harness h(QStringLiteral("litoral"));
        QCOMPARE(h.barcos.size(), 1);
        // The boats have to be known before the click, as the answer depends on how many there
        // are.
        await(h.container->future(barcosProvider));
        auto s = h.open<CaixaScreen>();
        instalarOperacoesCaixa(s.get(), *h.container);
        QTRY_VERIFY_WITH_TIMEOUT(s->acoes()->isVisible(), 10000);
        s->acoes()->findChild<QPushButton*>(QStringLiteral("transferencia"))->click();
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Cadastre outro barco para transferir entre caixas."));
        QVERIFY(!h.dialogo());
    }
};

// Widgets need a full application object, unlike the tests of the plain functions.
QTEST_MAIN(TstReceberScreen)
#include "tst_receber_screen.moc"
