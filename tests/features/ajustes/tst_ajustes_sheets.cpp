/*
 * Opens the edit sheets of the settings feature on a real window and works them as a user would,
 * by typing, choosing and clicking, then checks what they show and return. A case makes a Janela,
 * opens a sheet on it with abrir, fills it through digitar and escolher, and ends it with salvar
 * or the cancel button. resultado() holds a value only after an accepted save, so cases
 * dereference it after salvar has returned true. The cases talk to no repository or service, so a
 * refusal seen here comes from the sheet itself.
 */
#include "features/ajustes/presentation/sheets/ajuste_sheet.h"
#include "features/ajustes/presentation/sheets/alocacao_sheet.h"
#include "features/ajustes/presentation/sheets/caixa_sheet.h"
#include "features/ajustes/presentation/sheets/comprador_sheet.h"
#include "features/ajustes/presentation/sheets/despesa_sheet.h"
#include "features/ajustes/presentation/sheets/faixa_sheet.h"
#include "features/ajustes/presentation/sheets/fornecedor_sheet.h"
#include "features/ajustes/presentation/sheets/funcao_sheet.h"
#include "features/ajustes/presentation/sheets/pagamento_sheet.h"
#include "features/ajustes/presentation/sheets/peixe_sheet.h"
#include "features/ajustes/presentation/sheets/pescador_sheet.h"
#include "features/ajustes/presentation/sheets/receptor_sheet.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_button_group.h"
#include "shared/widgets/app_switch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

namespace {

// Types into a field as a user would, through its formatters.
void digitar(AjusteSheet* s, const QString& campo, const QString& texto) {
    AppTextField* f = s->campo(campo);
    // QVERIFY2 returns only from this helper: an unknown field name is recorded as a failure, but
    // the calling case still runs its next line.
    QVERIFY2(f, qPrintable(campo));
    // lineEdit() is null for a multi-line field, which is then filled through textEdit() in the
    // other branch.
    if (f->lineEdit()) {
        // Clearing first makes the typed text replace the old one, and lets an empty texto blank
        // the field, as the bonus band case does.
        f->lineEdit()->clear();
        // QTest types only ASCII keys; other letters are inserted as an input method would.
        for (const QChar c : texto) {
            // Characters go in one at a time so that the formatter judges each intermediate text:
            // "150" in a percentage field loses only its last key and leaves "15".
            if (c.unicode() < 128)
                QTest::keyClicks(f->lineEdit(), QString(c));
            else
                f->lineEdit()->insert(QString(c));
        }
    } else {
        // The text is set whole here, without key events.
        f->textEdit()->setPlainText(texto);
    }
}

// Picks an option by its visible text, as a user would from the open list.
void escolher(AjusteSheet* s, const QString& nome, const QString& opcao) {
    QComboBox* box = s->dropdown(nome);
    QVERIFY2(box, qPrintable(nome));
    // findText returns the first match, so of two options with the same text the earlier one is
    // taken.
    const int i = box->findText(opcao);
    QVERIFY2(i >= 0, qPrintable(opcao));
    box->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user. It is
    // emitted by hand so that handlers tied to a user's choice run too.
    Q_EMIT box->activated(i);
}

// Clicks save and tells whether the sheet accepted. click() runs the handlers before it returns,
// so result() can be read on the next line. A refused save leaves result() at Rejected, and the
// same sheet can be corrected and saved again.
bool salvar(AjusteSheet* s) {
    s->acoes()->saveButton()->click();
    return s->result() == QDialog::Accepted;
}

// The shown window on which a case's sheets open. It must stay visible, since the cases read
// isVisible() of sheets opened on it, and it must outlive the sheet pointers a case holds.
struct Janela {
    QWidget w;
    Janela() {
        w.resize(1280, 800);
        w.show();
    }
    // Builds a sheet of type S on the window and opens it. The arguments are taken by value and
    // moved into the constructor after the window. Callers go on using the pointer once the sheet
    // has closed, to read result() and resultado(), so closing must not delete the sheet on the
    // spot.
    template <class S, class... A> S* abrir(A... a) {
        auto* s = new S(&w, std::move(a)...);
        // open() returns at once; exec() would hold the test in a nested event loop until the
        // sheet closed.
        s->open();
        return s;
    }
};

} // namespace

// QTest runs each private slot as a case. A slot named like another plus _data is not a case of
// its own: it supplies the rows with which the other is repeated.
class TstAjustesSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every sheet stays open, silent, while its name is blank, and returns the name trimmed.
    void aBlankNameKeepsTheSheetOpen_data() {
        QTest::addColumn<QString>("sheet");
        // The sheet's name is both the row's title and its value, so a failure names the sheet. A
        // name without a branch in the case below falls into its last else and opens the expense
        // sheet, so a new row needs a new branch.
        for (const char* s :
             {"pagamento", "peixe", "comprador", "fornecedor", "funcao", "pescador", "caixa", "despesa"})
            QTest::newRow(s) << QString(s);
    }
    void aBlankNameKeepsTheSheetOpen() {
        QFETCH(QString, sheet);
        Janela j;
        AjusteSheet* s = nullptr;
        // Each sheet has its own result type, so the typed pointer is captured here while the
        // common steps below use only AjusteSheet. Call it only after an accepted save, because it
        // dereferences resultado().
        std::function<QString()> nome;
        if (sheet == "pagamento") {
            auto* x = j.abrir<PagamentoSheet>(std::optional<PagamentoItem>());
            nome = [x] { return x->resultado()->nome; };
            s = x;
        } else if (sheet == "peixe") {
            auto* x = j.abrir<PeixeSheet>(std::optional<PeixeItem>());
            nome = [x] { return x->resultado()->nome; };
            s = x;
        } else if (sheet == "comprador") {
            auto* x = j.abrir<CompradorSheet>(std::optional<CompradorItem>());
            nome = [x] { return x->resultado()->nome; };
            s = x;
        } else if (sheet == "fornecedor") {
            auto* x = j.abrir<FornecedorSheet>(std::optional<FornecedorItem>(), QStringList{"PIX"});
            nome = [x] { return x->resultado()->nome; };
            s = x;
        } else if (sheet == "funcao") {
            auto* x = j.abrir<FuncaoSheet>(std::optional<FuncaoItem>());
            nome = [x] { return x->resultado()->nome; };
            s = x;
        } else if (sheet == "pescador") {
            // With no roles to offer, the sheet takes the role as free text, and a blank role does
            // not stop the save.
            auto* x = j.abrir<PescadorSheet>(std::optional<PescadorItem>(), QList<FuncaoItem>());
            nome = [x] { return x->resultado()->nome; };
            s = x;
        } else if (sheet == "caixa") {
            auto* x = j.abrir<CaixaSheet>(std::optional<CaixaReservaItem>());
            nome = [x] { return x->resultado()->nome; };
            s = x;
        } else {
            auto* x = j.abrir<DespesaSheet>(std::optional<DespesaFixaItem>());
            nome = [x] { return x->resultado()->nome; };
            s = x;
        }
        // Spaces alone count as blank: the name is judged after trimming.
        digitar(s, "nome", "   ");
        QVERIFY(!salvar(s));
        QVERIFY(s->isVisible());
        digitar(s, "nome", "  Nome X  ");
        if (sheet == "despesa")
            digitar(s, "valor", "1000"); // a fixed cost has an amount
        // The same sheet is saved again, so the earlier refusal must not leave it blocked.
        QVERIFY(salvar(s));
        QCOMPARE(nome(), QString("Nome X"));
    }

    // An amount or shares the service would refuse keep the sheet open, saying why, before anything is
    // sent: a value stored before the service checked it, or one typed through the mask.
    void amountsAndSharesAreCheckedBeforeSending_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("guardado"); // the edited record's value; empty: a new record
        QTest::addColumn<QString>("digitado"); // typed over it; empty: left as it opened
        QTest::addColumn<QString>("falha");    // empty: saved
        // Nothing is typed in this row, so the check on save has to catch the stored value as it
        // was opened, sign included.
        QTest::newRow("fisherman, negative salary stored") << "pescador"
                                                           << "-1500"
                                                           << ""
                                                           << "O salário base não pode ser negativo.";
        // A base salary may go back to zero.
        QTest::newRow("fisherman, zero salary typed") << "pescador"
                                                      << "1500"
                                                      << "0"
                                                      << "";
        QTest::newRow("role, zero salary typed") << "funcao"
                                                 << "2800"
                                                 << "0"
                                                 << "";
        QTest::newRow("fisherman, salary typed") << "pescador"
                                                 << ""
                                                 << "150050"
                                                 << "";
        // 1e13 is 10 000 000 000 000, which has 14 integer digits against the 12 allowed. The
        // exponent form must be read as a number for the limit to be noticed.
        QTest::newRow("role, huge salary stored") << "funcao"
                                                  << "1e13"
                                                  << ""
                                                  << "O salário base passa do limite de 12 dígitos inteiros.";
        // A blank salary is accepted, unlike the blank amount of a fixed cost below.
        QTest::newRow("role, no salary") << "funcao"
                                         << ""
                                         << ""
                                         << "";
        // For the opening balance only the sign matters: -1 is refused here and zero passes in the
        // next row.
        QTest::newRow("reserve box, negative balance stored") << "caixa"
                                                              << "-1"
                                                              << ""
                                                              << "O saldo inicial não pode ser negativo.";
        QTest::newRow("reserve box, zero balance typed") << "caixa"
                                                         << ""
                                                         << "0"
                                                         << "";
        // Blank and negative amounts give the same message, since a fixed cost needs an amount
        // above zero.
        QTest::newRow("fixed cost, no amount") << "despesa"
                                               << ""
                                               << ""
                                               << "O valor deve ser maior que zero.";
        QTest::newRow("fixed cost, negative amount stored") << "despesa"
                                                            << "-850"
                                                            << ""
                                                            << "O valor deve ser maior que zero.";
        QTest::newRow("fixed cost, amount typed") << "despesa"
                                                  << ""
                                                  << "123456"
                                                  << "";
        QTest::newRow("allocation, zero shares") << "alocacao"
                                                 << ""
                                                 << "0"
                                                 << "As partes devem ser maiores que zero.";
        // Three decimals can be typed; it is the save that refuses them.
        QTest::newRow("allocation, a thousandth") << "alocacao"
                                                  << ""
                                                  << "0,001"
                                                  << "As partes devem ter no máximo duas casas decimais.";
        // 999 is the highest value allowed, so 1000 is refused by one.
        QTest::newRow("allocation, beyond the bound") << "alocacao"
                                                      << ""
                                                      << "1000"
                                                      << "As partes passam do limite de 999.";
        QTest::newRow("allocation, a share and a half") << "alocacao"
                                                        << ""
                                                        << "1,5"
                                                        << "";
        // Shares are optional: left blank they pass, while a typed "0" is refused above.
        QTest::newRow("allocation, none typed") << "alocacao"
                                                << ""
                                                << ""
                                                << "";
    }
    // Opens the row's sheet with the stored value, types over it if the row says so, and saves
    // once. An empty falha means the save must succeed; otherwise the sheet must stay open and
    // show exactly that message.
    void amountsAndSharesAreCheckedBeforeSending() {
        QFETCH(QString, sheet);
        QFETCH(QString, guardado);
        QFETCH(QString, digitado);
        QFETCH(QString, falha);
        Janela j;
        AjusteSheet* s = nullptr;
        QString campo;
        if (sheet == "pescador") {
            PescadorItem p;
            p.nome = "João";
            // The stored text goes into the record as it is, with no mask. When it is empty the
            // sheet still receives a record, one with a blank amount.
            p.salario = guardado;
            s = j.abrir<PescadorSheet>(std::optional<PescadorItem>(p), QList<FuncaoItem>());
            campo = "salario";
        } else if (sheet == "funcao") {
            s = j.abrir<FuncaoSheet>(
                std::optional<FuncaoItem>(FuncaoItem{QString("f1"), "Mestre", "", guardado, true}));
            campo = "salario";
        } else if (sheet == "caixa") {
            CaixaReservaItem c;
            c.nome = "13º";
            c.saldoInicial = guardado;
            s = j.abrir<CaixaSheet>(std::optional<CaixaReservaItem>(c));
            campo = "saldoInicial";
        } else if (sheet == "despesa") {
            DespesaFixaItem d;
            d.nome = "Seguro";
            d.valor = guardado;
            s = j.abrir<DespesaSheet>(std::optional<DespesaFixaItem>(d));
            campo = "valor";
        } else {
            // An allocation opens as a new one, so its rows carry nothing in guardado.
            PescadorItem a;
            a.id = "p1";
            a.nome = "Zé";
            s = j.abrir<AlocacaoSheet>(QString("b1"), QList<PescadorItem>{a}, QList<FuncaoItem>());
            // Without a fisherman the save would be refused for that reason, and the shares would
            // not be what the row tests.
            escolher(s, "pescador", "Zé");
            campo = "partes";
        }
        // An empty digitado must not reach digitar, which would clear the field and lose the
        // stored value under test.
        if (!digitado.isEmpty())
            digitar(s, campo, digitado);
        // The save has to come first: the message and the visibility checked below are its
        // outcome.
        QCOMPARE(salvar(s), falha.isEmpty());
        QCOMPARE(s->falha(), falha);
        QCOMPARE(s->isVisible(), !falha.isEmpty());
    }

    void titlesFollowNewOrEdit() {
        Janela j;
        QCOMPARE(j.abrir<PagamentoSheet>(std::optional<PagamentoItem>())->title(),
                 QString("Nova Forma de Pagamento"));
        // A record with nothing filled in still counts as an edit: what decides the title is
        // whether the optional holds a value, not what the record contains.
        QCOMPARE(j.abrir<PagamentoSheet>(std::optional<PagamentoItem>(PagamentoItem{}))->title(),
                 QString("Editar Pagamento"));
        QCOMPARE(j.abrir<CaixaSheet>(std::optional<CaixaReservaItem>())->title(),
                 QString("Novo Caixa / Reserva"));
        QCOMPARE(j.abrir<DespesaSheet>(std::optional<DespesaFixaItem>(DespesaFixaItem{}))->title(),
                 QString("Editar Despesa"));
    }

    void cancelReturnsNothing() {
        Janela j;
        auto* s = j.abrir<CompradorSheet>(std::optional<CompradorItem>());
        // With a valid name typed, a save would have been accepted, so the missing result is due
        // to the cancel alone.
        digitar(s, "nome", "Ana");
        s->acoes()->cancelButton()->click();
        QCOMPARE(s->result(), int(QDialog::Rejected));
        QVERIFY(!s->resultado());
    }

    // Checks that the masks act on what is typed, not on what was stored, and that the result
    // carries the masked text rather than bare digits.
    void buyerReturnsMaskedContactTexts() {
        Janela j;
        CompradorItem antigo;
        antigo.id = "c1";
        antigo.nome = "Velho";
        antigo.tel = "4799999"; // stored unmasked: shown as stored
        auto* s = j.abrir<CompradorSheet>(std::optional<CompradorItem>(antigo));
        QCOMPARE(s->campo("tel")->text(), QString("4799999"));
        digitar(s, "nome", "Peixaria Nova");
        // Twelve digits are an unfinished number: the mask places its dots and slash as far as the
        // digits go, giving 12.345.678/9012, and the save does not ask for the rest.
        digitar(s, "doc", "123456789012");
        // The first two digits go in parentheses, so 4799 becomes "(47) 99". A partial number is
        // accepted as well.
        digitar(s, "tel", "4799");
        // The e-mail is not checked for its form: text without an at sign is saved as typed.
        digitar(s, "email", "sem-arroba");
        s->ativo()->setChecked(false);
        QVERIFY(salvar(s));
        const CompradorItem r = *s->resultado();
        // The id is not typed anywhere; it is carried over from the record the sheet was opened
        // with.
        QCOMPARE(r.id, std::optional<QString>("c1"));
        QCOMPARE(r.doc, QString("12.345.678/9012"));
        QCOMPARE(r.tel, QString("(47) 99"));
        QCOMPARE(r.email, QString("sem-arroba"));
        QVERIFY(!r.ativo);
    }

    // A supplier may hold a payment method that is no longer on the list. The sheet adds it as an
    // option, so that saving without touching the field does not change it.
    void supplierKeepsAMethodNoLongerOffered() {
        Janela j;
        FornecedorItem f;
        f.id = "f1";
        f.nome = "Gelo Sul";
        f.formaPagamento = "Cartão";
        auto* s = j.abrir<FornecedorSheet>(std::optional<FornecedorItem>(f), QStringList{"PIX", "Boleto"});
        QComboBox* box = s->dropdown("forma");
        // Two methods are offered, PIX and Boleto, and the stored one is added after them at index
        // 2.
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(2), QString("Cartão"));
        QCOMPARE(box->currentText(), QString("Cartão"));
        QVERIFY(salvar(s));
        QCOMPARE(s->resultado()->formaPagamento, QString("Cartão"));

        // A new supplier has no stored method: the list opens with nothing chosen, and saving that
        // way returns an empty text rather than the first method.
        auto* novo = j.abrir<FornecedorSheet>(std::optional<FornecedorItem>(), QStringList{"PIX"});
        QCOMPARE(novo->dropdown("forma")->currentIndex(), -1); // "Selecione..."
        QCOMPARE(novo->dropdown("forma")->placeholderText(), QString("Selecione..."));
        digitar(novo, "nome", "Novo");
        QVERIFY(salvar(novo));
        QCOMPARE(novo->resultado()->formaPagamento, QString());
    }

    void speciesPassesUnitPriceAndFlagThrough() {
        Janela j;
        auto* novo = j.abrir<PeixeSheet>(std::optional<PeixeItem>());
        digitar(novo, "nome", "Tainha");
        QVERIFY(salvar(novo));
        // Only the name was typed, so these are the values a new species starts with: kg, no
        // price, active.
        QCOMPARE(novo->resultado()->unidade, QString("kg"));
        QCOMPARE(novo->resultado()->precoPadrao, QString());
        QVERIFY(novo->resultado()->ativo);

        PeixeItem atum{QString("p1"), "Atum", "cx", "28.5", false};
        auto* s = j.abrir<PeixeSheet>(std::optional<PeixeItem>(atum));
        digitar(s, "nome", "Atum Grande");
        QVERIFY(salvar(s));
        // Comparing the whole record shows that only the name changed: the unit "cx", the price
        // "28.5" without a mask and the inactive flag come back as they went in.
        PeixeItem esperado = atum;
        esperado.nome = "Atum Grande";
        QCOMPARE(*s->resultado(), esperado);
    }

    // A stored number is shown with the money mask, and the result returns the masked text even if
    // nobody touched the field. Whoever takes the result must therefore be able to read "R$
    // 2.500,00".
    void moneyOpensMaskedAndReturnsTheMask() {
        Janela j;
        FuncaoItem f{QString("f1"), "Mestre", "", "2500", true};
        auto* s = j.abrir<FuncaoSheet>(std::optional<FuncaoItem>(f));
        QCOMPARE(s->campo("salario")->text(), QString("R$ 2.500,00"));
        QVERIFY(salvar(s));
        QCOMPARE(s->resultado()->salarioBase, QString("R$ 2.500,00"));

        CaixaReservaItem c;
        c.nome = "13º";
        // The stored form has a decimal point and may have one decimal: 1500.5 is shown as
        // 1.500,50, with the point as thousands separator and the cents filled to two places.
        c.saldoInicial = "1500.5";
        c.tipo = "Tipo antigo";
        auto* cx = j.abrir<CaixaSheet>(std::optional<CaixaReservaItem>(c));
        QCOMPARE(cx->campo("saldoInicial")->text(), QString("R$ 1.500,50"));
        QCOMPARE(cx->dropdown("tipo")->currentIndex(), -1); // a type outside the five shows "Selecione..."
        QVERIFY(salvar(cx));
        // The list could not show the old type, but no new one was chosen, so the stored text is
        // returned instead of an empty one.
        QCOMPARE(cx->resultado()->tipo, QString("Tipo antigo"));
    }

    // The first argument selects how the trigger is typed: as a percentage for "meta", as money
    // for "valor".
    void bonusBandTriggerFollowsTheMetric() {
        Janela j;
        // A stored "1.5" opens with a comma and is returned so; a blank trigger keeps the sheet open.
        auto* f =
            j.abrir<FaixaSheet>(QString("meta"), std::optional<AcertoFaixa>(AcertoFaixa{"R$ 500,00", "1.5"}));
        // A trigger stored as money is shown as stored even under the percentage metric; the
        // percentage rule applies once something is typed.
        QCOMPARE(f->campo("gatilho")->text(), QString("R$ 500,00"));
        QCOMPARE(f->campo("bonus")->text(), QString("1,5"));
        digitar(f, "gatilho", "");
        QVERIFY(!salvar(f));
        digitar(f, "gatilho", "150"); // a percentage above 100 is refused while typing
        QCOMPARE(f->campo("gatilho")->text(), QString("15"));
        digitar(f, "gatilho", "92,5");
        QVERIFY(salvar(f));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(*f->resultado(), (AcertoFaixa{"92,5", "1,5"}));

        auto* v = j.abrir<FaixaSheet>(QString("valor"), std::optional<AcertoFaixa>());
        // Money is typed from the cents upward: the last two of the digits 1000000 are cents,
        // which gives R$ 10.000,00. The bonus is left blank and does not stop the save.
        digitar(v, "gatilho", "1000000");
        QVERIFY(salvar(v));
        QCOMPARE(*v->resultado(), (AcertoFaixa{"R$ 10.000,00", ""}));
    }

    void receiverNeedsAUser() {
        Janela j;
        // With no users to choose from the save cannot succeed, even with the percentage filled
        // in.
        auto* vazio = j.abrir<ReceptorSheet>(QStringList());
        digitar(vazio, "pct", "50");
        QVERIFY(!salvar(vazio));
        auto* r = j.abrir<ReceptorSheet>(QStringList{"Ana", "Bruno"});
        // The first user is not chosen in advance, so a save before any choice is refused.
        QVERIFY(!salvar(r));
        escolher(r, "usuario", "Bruno");
        QVERIFY(salvar(r));
        // The percentage may stay blank, and is then returned as an empty text.
        QCOMPARE(*r->resultado(), (AcertoReceptor{"Bruno", ""}));
    }

    void newBoxWithoutTypeAndExpenseDay() {
        Janela j;
        auto* cx = j.abrir<CaixaSheet>(std::optional<CaixaReservaItem>());
        digitar(cx, "nome", "Férias");
        QVERIFY(salvar(cx));
        // The type is optional in a new box: with nothing chosen the result holds an empty text,
        // and no boat is set.
        QCOMPARE(cx->resultado()->tipo, QString());
        QVERIFY(!cx->resultado()->barcoId);

        DespesaFixaItem d;
        d.id = "d1";
        d.barcoId = "b1";
        d.fornecedorId = "f1";
        d.nome = "Seguro";
        d.valor = "850";
        d.fornecedor = "Gelo Sul";
        auto* s = j.abrir<DespesaSheet>(std::optional<DespesaFixaItem>(d));
        digitar(s, "dia", "32"); // 32 is refused: the field keeps "3"
        QCOMPARE(s->campo("dia")->text(), QString("3"));
        digitar(s, "fornecedor", "Outro Fornecedor");
        QVERIFY(salvar(s));
        // The supplier's text and id are returned separately: typing another name changes the
        // text, while the stored id stays.
        QCOMPARE(s->resultado()->fornecedorId, std::optional<QString>("f1"));
        QCOMPARE(s->resultado()->fornecedor, QString("Outro Fornecedor"));
    }

    // Covers the two forms of the role field: a list when roles are given, matched by id, and a
    // free text when there are none.
    void fishermanRoleAndSalary() {
        Janela j;
        const QList<FuncaoItem> funcoes{{QString("fm"), "Mestre", "", "3500", true},
                                        {QString("fp"), "Pescador", "", "1800", true}};
        PescadorItem p;
        p.id = "p1";
        p.barcoId = "b1";
        p.funcaoId = "fm";
        p.funcao = "Nome antigo";
        p.partes = "1,5";
        p.nome = "João";
        // The record has no salary, which the filling below depends on: a chosen role supplies its
        // own salary only while the field is blank.
        auto* s = j.abrir<PescadorSheet>(std::optional<PescadorItem>(p), funcoes);
        QCOMPARE(s->dropdown("funcao")->currentText(), QString("Mestre")); // by id, under its current name
        escolher(s, "funcao", "Pescador");
        QCOMPARE(s->campo("salario")->text(), QString("R$ 1.800,00")); // blank salary filled
        // Going back to Mestre, whose salary is 3500, must leave the 1.800,00 already there. The
        // two choices have to come in this order to show both the filling and the keeping.
        escolher(s, "funcao", "Mestre");
        QCOMPARE(s->campo("salario")->text(), QString("R$ 1.800,00")); // a filled one stays
        QVERIFY(salvar(s));
        const PescadorItem r = *s->resultado();
        QCOMPARE(r.funcaoId, std::optional<QString>("fm"));
        // The result takes the role's current name from the list, replacing the "Nome antigo"
        // stored in the record.
        QCOMPARE(r.funcao, QString("Mestre"));
        QCOMPARE(r.partes, QString("1,5"));
        QCOMPARE(r.barcoId, std::optional<QString>("b1"));

        auto* livre = j.abrir<PescadorSheet>(std::optional<PescadorItem>(p), QList<FuncaoItem>());
        // The dropdown does not exist in this form, so dropdown() gives null and the role is typed
        // into "funcaoTexto". It is returned trimmed, beside the id stored earlier.
        QVERIFY(!livre->dropdown("funcao"));
        digitar(livre, "funcaoTexto", " Gelador ");
        QVERIFY(salvar(livre));
        QCOMPARE(livre->resultado()->funcao, QString("Gelador"));
        QCOMPARE(livre->resultado()->funcaoId, std::optional<QString>("fm"));
    }

    void allocationTakesTheFishermansRole() {
        Janela j;
        // The fishermen carry no role id, only a name in funcao, so the sheet has to find the role
        // by that name: "Pescador" leads to the id "fp" checked below.
        PescadorItem a, b, c;
        a.id = "p1";
        a.nome = "Zé";
        a.funcao = "Pescador";
        b.id = "p2";
        b.nome = "Zé"; // same name: the first one's id is taken
        c.id = "p3";
        c.nome = "Sem função";
        const QList<FuncaoItem> funcoes{{QString("fp"), "Pescador", "", "", true},
                                        {QString("fm"), "Mestre", "", "", true}};
        auto* s = j.abrir<AlocacaoSheet>(QString("b1"), QList<PescadorItem>{a, b, c}, funcoes);
        QVERIFY(!salvar(s)); // no fisherman yet
        // Mestre is chosen first so that both outcomes can be seen: a fisherman without a role
        // leaves it, and one with a role replaces it.
        escolher(s, "funcao", "Mestre");
        escolher(s, "pescador", "Sem função"); // no role of his own: the choice stays
        QCOMPARE(s->dropdown("funcao")->currentText(), QString("Mestre"));
        escolher(s, "pescador", "Zé");
        QCOMPARE(s->dropdown("funcao")->currentText(), QString("Pescador"));
        // The second separator is dropped but the digit after it is kept, so "1,5.2" ends as
        // "1,52".
        digitar(s, "partes", "1,5.2");
        QCOMPARE(s->campo("partes")->text(), QString("1,52")); // one separator at most
        QVERIFY(salvar(s));
        const BarcoAlocacao r = *s->resultado();
        QCOMPARE(r.pescadorId, std::optional<QString>("p1"));
        QCOMPARE(r.funcaoId, std::optional<QString>("fp"));
        QCOMPARE(r.barcoId, std::optional<QString>("b1"));
        // A new allocation is returned without an id.
        QVERIFY(!r.id);
    }
};

// Supplies main() with the application object that widgets need. The include after it brings in
// the meta-object code, which a Q_OBJECT class declared in a .cpp requires.
QTEST_MAIN(TstAjustesSheets)
#include "tst_ajustes_sheets.moc"
