/*
 * Builds settlement PDFs of four kinds from one set of sample data and checks what they draw. Most
 * tests take base, change a few fields, lay the document out through montar and compare the drawn
 * texts, in drawing order, with a list of expected ones. Colours and weights are checked on single
 * draw operations found by their text. The last test instead goes through buildAcertoPdf, saves
 * the document and reads the text back from the file.
 */
#include "../../shared/pdf/pdf_test_document.h"
#include "features/acertos/documents/acerto_pdf.h"
#include "support/dinheiro_qtest.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

using namespace pdf;

namespace {
// A fixed issue time keeps the header and footer predictable: both must print it as 02/04/2024
// 09:30.
const QDateTime kEmitido(QDate(2024, 4, 2), QTime(9, 30));

// The first text drawn with exactly this content; an empty one (never matched) when there is none.
const DrawOp* textOp(const DocumentLayout& layout, const QString& text) {
    // Pages and operations are searched in drawing order and the whole text must match. When an
    // amount is drawn more than once, the style checked is that of its first appearance.
    for (const auto& page : layout.pages)
        for (const auto& op : page.layout.ops)
            if (op.kind == DrawOp::Kind::Text && op.text == text)
                return &op;
    // Static, so the returned pointer stays valid and callers can dereference it without a null
    // check. A missing text then shows up as a warning plus whatever the style comparison makes of
    // a default style, not as a crash.
    static const DrawOp nenhum;
    qWarning("no text \"%s\"", qPrintable(text));
    return &nenhum;
}

// Joins the texts of the pages in page order, so an expected sequence may run across a page break.
QStringList todosTextos(const DocumentLayout& layout) {
    QStringList out;
    for (int i = 0; i < int(layout.pages.size()); ++i)
        out << layout.texts(i);
    return out;
}

// The first of `esperados` that does not come, in this order, among the document's lines, with the lines that
// follow the last one found; empty when all do.
QString foraDeOrdem(const QStringList& linhas, const QStringList& esperados) {
    // Position from which the next expected text is searched. Lines between two matches are
    // ignored, so the lists can leave out texts that a test does not care about.
    qsizetype de = 0;
    for (const QString& e : esperados) {
        // Matches a whole line, not a part of one: "Tripulação" is not found inside "Valor
        // Tripulação".
        const qsizetype i = linhas.indexOf(e, de);
        if (i < 0)
            return QStringLiteral("\"%1\" not found after: %2")
                .arg(e, linhas.mid(de, 12).join(QStringLiteral(" | ")));
        // Moving past the match makes a repeated entry need a second occurrence. For lines A, B, A
        // and expected A, A the matches are 0 and 2; with lines A, B the second A is reported as
        // not found.
        de = i + 1;
    }
    // A null string equals the QString() the callers compare with, and on failure QCOMPARE prints
    // the message built above.
    return {};
}

DocumentLayout montar(const AcertoPdfData& d) {
    // Images and theme are loaded from the assets on the first call and shared by later ones, so
    // the tests must not depend on changing them.
    static const PdfImages imagens = PdfTheme::imagesFromAssets();
    static const PageTheme tema = PdfTheme::pageThemeFromAssets();
    return montarAcertoPdf(d, imagens, tema, kEmitido).layout();
}

// The amounts agree with each other, so expected texts can be worked out by hand: 30000 - 18000 =
// 12000 profit, of which 60% is 7200 for the owner and 40% is 4800 for the crew. Less 300 of
// advances, the crew keeps 4500. Changing one field in a test does not recompute the others.
AcertoPdfData base(AcertoPdfTipo tipo) {
    AcertoPdfData d;
    d.tipo = tipo;
    d.barcoNome = QStringLiteral("Mar Azul");
    d.periodo = QStringLiteral("Março/2024");
    d.numero = 7;
    d.dataInicio = QStringLiteral("2024-03-01");
    d.dataFim = QStringLiteral("2024-03-31");
    // The time carries a UTC mark, yet the document is expected to print 15:45 unchanged, so the
    // result does not depend on the time zone of the machine.
    d.fechadoEm = QStringLiteral("2024-04-01T15:45:00Z");
    // Amounts are given in whole reais, not cents: Dinheiro(12000) is printed as "R$ 12.000,00".
    d.lucro = Dinheiro(12000);
    d.qtdViagens = 2;
    d.totalReceitas = Dinheiro(30000);
    d.totalDespesas = Dinheiro(18000);
    d.pctDono = 60;
    d.pctTripulacao = 40;
    d.valorDonoBruto = Dinheiro(7200);
    // 7200 less the 720 of the first receiver. The second receiver's share, which has to be
    // derived while drawing, is not part of this figure.
    d.valorDonoLiquido = Dinheiro(6480);
    d.totalRetiradas = Dinheiro(500);
    d.valorTripulacao = Dinheiro(4800);
    d.totalVales = Dinheiro(300);
    d.saldoTripulacao = Dinheiro(4500);
    // One profit is a JSON number and the other a text, and both must come out as money: "R$
    // 8.000,00" and "R$ 4.000,00".
    d.viagens = {QJsonObject{{"num", 11}, {"data", "2024-03-10"}, {"lucro", 8000.0}},
                 QJsonObject{{"num", 12}, {"data", "2024-03-25"}, {"lucro", "4000"}}};
    // The salaries split 4800 over 2.5 parts, which is 1920 a part: 1.5 parts give 2880 and one
    // part gives 1920.
    d.pescadores = {
        QJsonObject{{"nome", "Zé"}, {"funcao", "Mestre"}, {"partes", 1.5}, {"salario", 2880.0}},
        QJsonObject{{"nome", "Ana"}, {"funcao", "Cozinheira"}, {"partes", 1.0}, {"salario", 1920.0}}};
    d.vales = {QJsonObject{{"descricao", "Vale Zé"}, {"data", "2024-03-05"}, {"valor", 300.0}}};
    // Carlos is complete and consistent: 10% of 7200 is 720, less 120 of advances plus 50 carried
    // over gives 650. His zero advance checks that such entries are left out, and the second
    // receiver, with no name, profile or amounts, checks the fallbacks.
    d.receptores = {QJsonObject{{"usuario", "Carlos"},
                                {"perfil", "Receptor"},
                                {"pct", 10.0},
                                {"parte", 720.0},
                                {"total_vales", 120.0},
                                {"saldo_anterior", 50.0},
                                {"valor", 650.0},
                                {"vales", QJsonArray{QJsonObject{{"descricao", "Adiantamento"},
                                                                 {"data", "2024-03-08"},
                                                                 {"valor", 120.0}},
                                                     QJsonObject{{"descricao", "Zerado"}, {"valor", 0}}}}},
                    QJsonObject{{"usuario", ""}, {"pct", 12.5}}};
    d.isPrevia = false;
    return d;
}
} // namespace

class TstAcertoPdf : public QObject {
    Q_OBJECT
private slots:
    void tripulacao() {
        const DocumentLayout l = montar(base(AcertoPdfTipo::tripulacao));
        const QStringList t = todosTextos(l);
        // The two ratios are taken over revenue: 12000 / 30000 is 40,00% and 18000 / 30000 is
        // 60,00%. Parts print two decimals only when fractional, so 1.5 becomes "1,50" and 1.0
        // becomes "1".
        QCOMPARE(foraDeOrdem(t, {"Acerto Tripulação",
                                 "Mar Azul · Março/2024",
                                 "Acerto nº 7",
                                 "01/03/2024 a 31/03/2024",
                                 "Fechado em 01/04/2024 15:45",
                                 "Gerado em 02/04/2024 09:30",
                                 "Resultado líquido",
                                 "R$ 12.000,00",
                                 "2 viagens · Março/2024",
                                 "Margem do acerto: 40,00%",
                                 "Despesas sobre receita: 60,00%",
                                 "Receita Total",
                                 "Despesa Total",
                                 "Valor Tripulação",
                                 "Saldo Tripulação",
                                 "Viagens do Acerto",
                                 "Viagem nº 11",
                                 "10/03/2024",
                                 "R$ 8.000,00",
                                 "Viagem nº 12",
                                 "R$ 4.000,00",
                                 "Acerto da Tripulação",
                                 "Lucro Bruto",
                                 "Tripulação (40%)",
                                 "Vales antecipados",
                                 "- R$ 300,00",
                                 "Saldo Tripulação",
                                 "Tripulação",
                                 "Nome",
                                 "Funcão",
                                 "Partes",
                                 "Salário",
                                 "Zé",
                                 "Mestre",
                                 "1,50",
                                 "R$ 2.880,00",
                                 "Ana",
                                 "1",
                                 "R$ 1.920,00",
                                 "Vales Antecipados",
                                 "Vale Zé",
                                 "05/03/2024",
                                 "R$ 300,00",
                                 "Resultado Final",
                                 "Valor Tripulação",
                                 "Vales antecipados",
                                 "Saldo Tripulação",
                                 "R$ 4.500,00"}),
                 QString());
        // The owner's split must not appear in the document handed to the crew.
        QVERIFY(!t.contains(QStringLiteral("Divisão do Dono")));
        QCOMPARE(textOp(l, QStringLiteral("R$ 12.000,00"))->style.color, PdfTheme::colorPositive);
        QCOMPARE(textOp(l, QStringLiteral("- R$ 300,00"))->style.color, PdfTheme::colorNegative);
        QCOMPARE(textOp(l, QStringLiteral("Resultado líquido"))->style.color, QColor(0x6E, 0x64, 0x3F));
        // The page total is taken from the layout itself, so this check of the footer holds
        // however many pages the content fills.
        QCOMPARE(
            textOp(l, QStringLiteral("Pagina 1 de %1  ·  Emitido em 02/04/2024 09:30").arg(l.pages.size()))
                ->style.color,
            PdfTheme::textMuted);
    }

    // Without trips, crew or advances: the header, the result card, the division card and the final card.
    void tripulacaoVazia() {
        AcertoPdfData d = base(AcertoPdfTipo::tripulacao);
        d.viagens.clear();
        d.pescadores.clear();
        d.vales.clear();
        d.totalVales = Dinheiro(0);
        // The trip count in the text follows this field, not the list of trips cleared above, and
        // 1 selects the singular "1 viagem".
        d.qtdViagens = 1;
        // Zero revenue would make both ratios divide by zero; they are expected to print as 0,00%.
        d.totalReceitas = Dinheiro(0);
        d.isPrevia = true;
        // A loss changes the wording as well as the sign: the division card says "Prejuízo Bruto"
        // in place of "Lucro Bruto".
        d.lucro = Dinheiro(-150);
        const QStringList t = todosTextos(montar(d));
        // "Nome" stands for the crew table through its column heading. "Vales Antecipados" is the
        // title of the advances table and "Vales antecipados" the deduction row in the cards; the
        // comparison is case-sensitive, so both are listed.
        for (const char* ausente :
             {"Viagens do Acerto", "Nome", "Vales Antecipados", "Vales antecipados", "Acerto nº 7"})
            QVERIFY2(!t.contains(QLatin1String(ausente)), ausente);
        QCOMPARE(foraDeOrdem(t, {"Acerto Tripulação", "Prévia", "Resultado líquido", "- R$ 150,00",
                                 "1 viagem · Março/2024", "Margem do acerto: 0,00%",
                                 "Despesas sobre receita: 0,00%", "Acerto da Tripulação", "Prejuízo Bruto",
                                 "Resultado Final", "Saldo Tripulação"}),
                 QString());
    }

    // 120 crew lines run over several pages: the table's header comes back on each, the footer counts them.
    void tabelaLongaQuebraPaginas() {
        AcertoPdfData d = base(AcertoPdfTipo::tripulacao);
        d.pescadores.clear();
        for (int i = 0; i < 120; ++i)
            d.pescadores.append(QJsonObject{
                {"nome", QStringLiteral("Pescador %1").arg(i)}, {"partes", 1.0}, {"salario", 10.0}});
        const DocumentLayout l = montar(d);
        const int paginas = int(l.pages.size());
        // A lower bound rather than an exact count, so small changes in row height or margins do
        // not break the test.
        QVERIFY(paginas >= 3);
        const int inicio = l.pageOf(QStringLiteral("Pescador 0"));
        const int fim = l.pageOf(QStringLiteral("Pescador 119"));
        QVERIFY(fim > inicio);
        // Covers the pages from the first crew row to the last, both included; the pages after the
        // table need no repeated header.
        for (int p = inicio; p <= fim; ++p) {
            QVERIFY2(l.texts(p).contains(QStringLiteral("Funcão")), qPrintable(QString::number(p)));
            // The footer is expected as the last text drawn on the page. Page indexes start at 0
            // and printed numbers at 1, hence p + 1.
            QCOMPARE(
                l.texts(p).back(),
                QStringLiteral("Pagina %1 de %2  ·  Emitido em 02/04/2024 09:30").arg(p + 1).arg(paginas));
        }
        // Whatever the table's length, the final card must land on the last page, whose index is
        // one less than the count.
        QCOMPARE(l.pageOf(QStringLiteral("Resultado Final")), paginas - 1);
    }

    void dono() {
        const DocumentLayout l = montar(base(AcertoPdfTipo::dono));
        const QStringList t = todosTextos(l);
        // The owner's balance starts from the net share: 6480 - 500 = 5980, although the row above
        // it shows the gross 7200. A receiver without a profile gets the percentage alone,
        // "12,5%", and one without a name is called "Receptor" in the final card.
        QCOMPARE(foraDeOrdem(t, {"Acerto Dono",
                                 "Resultado líquido",
                                 "Dono Bruto",
                                 "Dono Líquido",
                                 "Viagens do Acerto",
                                 "Divisão do Dono",
                                 "R$ 6.480,00",
                                 "Lucro Bruto",
                                 "Dono (60%)",
                                 "R$ 7.200,00",
                                 "Dono Líquido",
                                 "Cálculo dos Receptores",
                                 "Carlos",
                                 "10% · Receptor",
                                 "Parte do lucro (10%)",
                                 "R$ 720,00",
                                 "Vales / retiradas",
                                 "- R$ 120,00",
                                 "Saldo anterior",
                                 "R$ 50,00",
                                 "Saldo do receptor",
                                 "R$ 650,00",
                                 "12,5%",
                                 "Parte do lucro (12,5%)",
                                 "Vales / retiradas dos receptores",
                                 "Receptor",
                                 "Descrição",
                                 "Carlos",
                                 "Adiantamento",
                                 "08/03/2024",
                                 "- R$ 120,00",
                                 "Resultado Final",
                                 "Valor Dono",
                                 "R$ 7.200,00",
                                 "Retiradas do dono",
                                 "- R$ 500,00",
                                 "Saldo Dono",
                                 "R$ 5.980,00",
                                 "Saldo Carlos",
                                 "R$ 650,00",
                                 "Saldo Receptor"}),
                 QString());
        QVERIFY(!t.contains(QStringLiteral("Zerado")));
        QVERIFY(!t.contains(QStringLiteral("Acerto da Tripulação")));
        // The second receiver has neither parte nor valor: 7200 × 12,5 % = 900.
        QVERIFY(t.contains(QStringLiteral("R$ 900,00")));
        // The withdrawals line is an ordinary row of the final card, so it must not take the bold
        // weight of a total.
        QCOMPARE(textOp(l, QStringLiteral("Retiradas do dono"))->style.weight, FontWeight::Normal);
        QCOMPARE(textOp(l, QStringLiteral("- R$ 500,00"))->style.color, PdfTheme::colorNegative);
    }

    void bonusMestre() {
        AcertoPdfData d = base(AcertoPdfTipo::bonusMestre);
        d.bonusMestreValor = Dinheiro(800);
        d.bonusMestrePartes = 1;
        // The snapshot's figures fit together: 4800 over 5 base parts plus 1 bonus part is 800 a
        // part, so one bonus part pays 800. Its month count of 0 stands for a missing value, and
        // the 3 set in mesesAcerto must be used instead.
        d.bonusMestreSnapshot = {
            {"faixa_label", "R$ 5.000,00 · 1 parte"},
            {"meses_acerto", 0},
            {"valor_trip", 4800.0},
            {"total_partes_base", 5.0},
            {"total_partes_com_bonus", 6.0},
            {"valor_por_parte", 800.0},
            {"faixas",
             QJsonArray{
                 QJsonObject{{"label", "R$ 5.000,00 · 1 parte"}, {"partes", 1.0}, {"atingida", "TRUE"}},
                 QJsonObject{{"partes", 1.5}, {"atingida", "sim"}}, QJsonObject{}}}};
        d.mesesAcerto = 3;
        const DocumentLayout l = montar(d);
        const QStringList t = todosTextos(l);
        // The base amount is the monthly average, 12000 / 3 = 4000. The bands check the fallbacks:
        // "TRUE" counts as reached whatever its case, while "sim" does not and shows a dash.
        // Without a label the parts text fills the first column too, and an empty band is named by
        // its position, "Faixa 3".
        QCOMPARE(foraDeOrdem(t, {"Bônus do Mestre",
                                 "Bônus a pagar",
                                 "R$ 800,00",
                                 "Meta atingida: R$ 5.000,00 · 1 parte",
                                 "Cálculo base",
                                 "R$ 4.000,00",
                                 "Lucro do acerto",
                                 "R$ 12.000,00",
                                 "Meses do acerto",
                                 "3 meses",
                                 "Lucro mensal médio",
                                 "Faixas configuradas",
                                 "Faixa",
                                 "Gatilho",
                                 "Status",
                                 "R$ 5.000,00 · 1 parte",
                                 "1 partes",
                                 "Atingida",
                                 "1,50 partes",
                                 "1,50 partes",
                                 "—",
                                 "Faixa 3",
                                 "Cálculo do Bônus",
                                 "Valor tripulação",
                                 "Partes base (tripulação)",
                                 "5,00",
                                 "Partes do bônus",
                                 "+1,00",
                                 "Total partes c/ bônus",
                                 "6,00",
                                 "Valor por parte",
                                 "R$ 800,00"}),
                 QString());
        // The search needs the whole text, so this finds the status cell and not the "Meta
        // atingida: ..." line of the top card.
        QCOMPARE(textOp(l, QStringLiteral("Atingida"))->style.weight, FontWeight::Bold);
        QCOMPARE(textOp(l, QStringLiteral("Atingida"))->style.color, PdfTheme::colorPositive);
    }

    void bonusMestreSemSnapshot() {
        AcertoPdfData d = base(AcertoPdfTipo::bonusMestre);
        d.mesesAcerto = 1;
        const QStringList t = todosTextos(montar(d));
        // With neither a bonus value nor a snapshot the amount becomes a dash, and a card
        // explaining why nothing is due takes the place of the calculation. One month selects the
        // singular "1 mês" and leaves the average at the full 12000.
        QCOMPARE(foraDeOrdem(t, {"Bônus a pagar", "—", "Lucro mensal abaixo da menor faixa de bônus",
                                 "Cálculo base", "1 mês", "Faixas configuradas", "Nenhuma atingida",
                                 "Resultado do Bônus", "Sem bônus", "Lucro mensal médio insuficiente",
                                 "Não atingiu nenhuma faixa de bônus configurada.", "R$ 12.000,00"}),
                 QString());
        QVERIFY(!t.contains(QStringLiteral("Cálculo do Bônus")));
    }

    void decimo() {
        AcertoPdfData d = base(AcertoPdfTipo::bonusDecimo);
        d.qtdViagens = 1;
        d.bonusDecimoValor = Dinheiro(1500);
        // The target for the period is 120000 / 12 × 6 = 60000, and 58765.5 - 60000 gives the
        // stored difference of -1234.5. The progress line compares with the whole year instead:
        // 58765.5 / 120000 is 48.97%, printed as 49,0%. Ana has only a name, so her amount must
        // fall back to zero.
        d.bonusDecimoSnapshot = {
            {"meta_anual", 120000.0},
            {"meses_passados", 6},
            {"parte_dono_acumulada", 58765.5},
            {"viagens_consideradas", 1},
            {"pct_dono", 60.0},
            {"diferenca_meta", -1234.5},
            {"pescadores",
             QJsonArray{
                 QJsonObject{{"nome", "Zé"}, {"funcao", "Mestre"}, {"salario", 3000.0}, {"valor", 1500.0}},
                 QJsonObject{{"nome", "Ana"}}}}};
        const DocumentLayout l = montar(d);
        const QStringList t = todosTextos(l);
        QCOMPARE(foraDeOrdem(t, {"Bônus 14º",
                                 "Total 14º a pagar",
                                 "R$ 1.500,00",
                                 "Meta atingida · 1 viagem · Março/2024",
                                 "Cálculo do 14º",
                                 "Meta anual",
                                 "R$ 120.000,00",
                                 "Lucro do dono acumulado",
                                 "1 viagem fechadas · DRE × 60% do dono",
                                 "R$ 58.765,50",
                                 "Meta proporcional",
                                 "Meta ÷ 12 × 6 meses",
                                 "R$ 60.000,00",
                                 "Dentro da meta",
                                 "49,0% da meta anual",
                                 "- R$ 1.234,50",
                                 "Pescadores e 14º a pagar",
                                 "Zé",
                                 "Mestre · Salário R$ 3.000,00",
                                 "R$ 1.500,00",
                                 "Ana",
                                 "R$ 0,00"}),
                 QString());
        // A crew member with nothing to receive is still listed, but the zero is drawn in the
        // muted colour.
        QCOMPARE(textOp(l, QStringLiteral("R$ 0,00"))->style.color, PdfTheme::textMuted);
    }

    void decimoSemSnapshot() {
        AcertoPdfData d = base(AcertoPdfTipo::bonusDecimo);
        d.isPrevia = true;
        const QStringList t = todosTextos(montar(d));
        // The page total in the footer also states that a document without a calculation fits on a
        // single page. The status line opens with "Prévia" here, where the closed settlement in
        // decimo has "Meta atingida".
        QCOMPARE(foraDeOrdem(t, {"Total 14º a pagar", "Sem valor a pagar", "Prévia · 2 viagens · Março/2024",
                                 "Pagina 1 de 1  ·  Emitido em 02/04/2024 09:30"}),
                 QString());
        QVERIFY(!t.contains(QStringLiteral("Cálculo do 14º")));
    }

    // What a PDF reader extracts from the written crew document holds the labels and the figures.
    void arquivoEscrito() {
        const AcertoPdfData d = base(AcertoPdfTipo::tripulacao);
        // The build is asynchronous, so the test waits for its result. No issue time is passed on
        // this path, which is why the expected footer stops at "Pagina 1 de", before the date.
        const Document doc = testsupport::await(buildAcertoPdf(d));
        // Holds the files used for extracting the text and deletes them when the slot ends, so it
        // has to be alive during the call to pdfPages.
        QTemporaryDir dir;
        const QString texto = pdftest::folded(pdftest::pdfPages(dir, doc.save()).join(QLatin1Char('\n')));
        for (const char* esperado :
             {"Acerto Tripulação", "Mar Azul · Março/2024", "Resultado líquido", "R$ 12.000,00",
              "Viagem nº 11", "Tripulação (40%)", "Funcão", "R$ 2.880,00", "Vale Zé", "Saldo Tripulação",
              "R$ 4.500,00", "Pagina 1 de"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    }
};

// Laying out text needs fonts and therefore a GUI application object, which QTEST_MAIN creates
// before running the slots when Qt's GUI modules are enabled.
QTEST_MAIN(TstAcertoPdf)
#include "tst_acerto_pdf.moc"
