/*
 * Checks the yearly maintenance closing without a window or a server: each test feeds literal
 * boats, closings, balances and configurations to the logic functions and compares the outcome.
 * Most tests build the view with vistaFechamentoManutencao, several pass it on through
 * pdfDataFechamento, and some then lay out the document and search its texts. So one set of
 * numbers is followed from input to printed page. The tests share no state, so they can run in any
 * order.
 */
#include "features/acertos/data/manut_fechamento_logica.h"
#include "features/acertos/documents/manutencao_fechamento_pdf_builder.h"
#include "support/dinheiro_qtest.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QTime>
#include <cmath>

namespace {

Barco barco(const char* id, const char* nome) {
    Barco b;
    b.id = QString::fromLatin1(id);
    b.nome = QString::fromUtf8(nome);
    return b;
}

// The map is keyed by the boat's name, not its id, so the name given here must equal the one the
// view looks up; otherwise the defaults apply.
AcertoConfigMap configDe(const QString& nome, const AcertoConfig& c) {
    AcertoConfigMap m;
    m.insert(nome, c);
    return m;
}

// Sets the year and the balance alone. A test that depends on percentages, amounts, receivers or
// the closing time has to fill them in itself.
ManutencaoFechamentoPersistido fechamento(int ano, double saldo) {
    ManutencaoFechamentoPersistido f;
    f.ano = ano;
    f.saldoAtual = Dinheiro(saldo);
    return f;
}

// The timestamp is fixed so the result doesn't depend on the day of the run. Callers search the
// list with contains and count, which match whole entries, so an expected text must be the
// complete string as laid out.
QStringList textosDoDocumento(const ManutencaoFechamentoPdfData& d) {
    return manutencaoFechamentoDocumento(d, PdfTheme::imagesFromAssets(), PdfTheme::pageThemeFromAssets(),
                                         QDateTime(QDate(2025, 6, 1), QTime(9, 0)))
        .layout()
        .texts(0);
}

} // namespace

// The yearly maintenance closing: percent texts, the distribution in preview and closed states, the debt,
// the receivers, the file name and the document.
class TstManutFechamento : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Readable numbers are clamped to 0..100, so -1 can't collide with a real result and is free
    // to mean "no value".
    void percentTexts_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("esperado"); // -1: no value
        QTest::newRow("blanks around") << " 40 " << 40.0;
        QTest::newRow("decimal comma") << "12,5" << 12.5;
        QTest::newRow("above 100") << "150" << 100.0;
        QTest::newRow("negative") << "-5" << 0.0;
        QTest::newRow("minus zero") << "-0" << 0.0;
        QTest::newRow("percent sign") << "40%" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
        // "NaN" is read as a number here and ends at the upper bound, unlike in a closing's
        // receiver snapshot, where "nan" drops the receiver.
        QTest::newRow("NaN") << "NaN" << 100.0;
        QTest::newRow("exponent") << "1e1" << 10.0;
    }
    void percentTexts() {
        QFETCH(QString, texto);
        QFETCH(double, esperado);
        const std::optional<double> v = parsePercentManutencao(texto);
        if (esperado < 0)
            QVERIFY(!v);
        else
            QCOMPARE(v, std::optional<double>(esperado));
    }

    // One decimal after a comma, left out for whole numbers. Wholeness is judged before rounding:
    // 12.96 isn't whole, so it keeps its decimal and becomes "13,0" rather than "13".
    void percentLabels_data() {
        QTest::addColumn<double>("p");
        QTest::addColumn<QString>("texto");
        QTest::newRow("whole") << 30.0 << "30";
        QTest::newRow("half") << 12.5 << "12,5";
        QTest::newRow("thirds") << 33.333 << "33,3";
        QTest::newRow("rounds up to ,0") << 12.96 << "13,0";
    }
    void percentLabels() {
        QFETCH(double, p);
        QFETCH(QString, texto);
        QCOMPARE(fmtPctManutencao(p), texto);
    }

    // Defaults on 1000: 300 next year, 700 distributed, 350 each; receivers of 60 and 40 get 210 and 140;
    // a configured receiver without a name or a usable percent is dropped.
    void previewDistribution() {
        AcertoConfig c;
        // Were the 40 accepted, the Mestre part would be 280 of the 700; the expected 350 proves
        // the default 50 % was used.
        c.manutPctMestre = QStringLiteral("40%"); // no value: the default
        // Percentages apply to the owner's 350, not to the whole 700: 60 % gives 210 and 40 %
        // gives 140. The blanks around "Ana" must be trimmed, and "0" counts as unusable just like
        // "x".
        c.receptores = {{QStringLiteral(" Ana "), QStringLiteral("60")},
                        {QStringLiteral("Caio"), QStringLiteral("40")},
                        {QStringLiteral("  "), QStringLiteral("10")},
                        {QStringLiteral("Zé"), QStringLiteral("x")},
                        {QStringLiteral("Lia"), QStringLiteral("0")}};
        const auto v = vistaFechamentoManutencao(barco("b1", "Mar Azul"), {fechamento(2024, 500)},
                                                 Dinheiro(1000.0), configDe("Mar Azul", c), 2025);
        QVERIFY(!v.fechado());
        QCOMPARE(v.proximoAno, 300.0);
        QCOMPARE(v.valorDistribuicao, 700.0);
        QCOMPARE(v.valorMestre, 350.0);
        QCOMPARE(v.valorDono, 350.0);
        QCOMPARE(v.receptores.size(), 2);
        QCOMPARE(v.receptores.at(0).usuario, QString("Ana"));
        QCOMPARE(v.valoresReceptores.at(0), 210.0);
        QCOMPARE(v.valoresReceptores.at(1), 140.0);
        QCOMPARE(v.anteriores.size(), 1); // last year's closing is listed, the year is still a preview
        const ManutencaoFechamentoPdfData d = pdfDataFechamento(v);
        QCOMPARE(d.valorNovoCaixa, 300.0);
        QCOMPARE(d.receptoresSnapshot.at(1).valor, 140.0);
        QVERIFY(!d.fechado);
        QVERIFY(!d.fechadoEm);
    }

    // A negative balance distributes nothing and carries no next-year part into the document.
    void negativeBalanceIsDebt() {
        const auto v =
            vistaFechamentoManutencao(barco("b1", "Mar Azul"), {}, Dinheiro(-250.0), AcertoConfigMap{}, 2025);
        QCOMPARE(v.valorDistribuicao, 0.0);
        QCOMPARE(v.valorDono, 0.0);
        QCOMPARE(pdfDataFechamento(v).valorNovoCaixa, 0.0);
        const QStringList t = textosDoDocumento(pdfDataFechamento(v));
        QVERIFY(t.contains("Carrega para o próximo ano"));
        QVERIFY(t.contains("Dívida carregada para o próximo ano"));
        // The distribution rows give way to the debt texts, so no "Mestre" entry may remain.
        QVERIFY(!t.contains("Mestre"));
        QVERIFY(t.count("- R$ 250,00") >= 3);
    }

    // The year's closing wins over the configuration, even with an empty receiver snapshot; its time keeps
    // its UTC reading; the other years come newest first.
    void closedYearUsesRecord() {
        // The figures agree with each other: 1000 splits 20/80 into 200 and 800, and the 800
        // splits 25/75 into 200 and 600. The next-year amount isn't set, so the 200 expected below
        // has to be derived from the other fields.
        ManutencaoFechamentoPersistido f = fechamento(2025, 1000);
        f.pctNovoCaixa = 20;
        f.pctDistribuicao = 80;
        f.pctMestre = 25;
        f.pctDono = 75;
        f.valorDistribuicao = Dinheiro(800);
        f.valorMestre = Dinheiro(200);
        f.valorDono = Dinheiro(600);
        f.fechadoEm = QStringLiteral("2025-12-31T22:15:00Z");
        AcertoConfig c;
        c.receptores = {{QStringLiteral("Ana"), QStringLiteral("100")}};
        // The live balance of 5 and the configured receiver Ana are decoys: neither may show once
        // 2025 has a record. The closings are passed out of order to exercise the sorting.
        const auto v = vistaFechamentoManutencao(barco("b1", "Mar Azul"),
                                                 {fechamento(2023, -10), f, fechamento(2024, 300)},
                                                 Dinheiro(5.0), configDe("Mar Azul", c), 2025);
        QVERIFY(v.fechado());
        QCOMPARE(v.saldo, 1000.0);
        QCOMPARE(v.proximoAno, 200.0);
        QCOMPARE(v.valorDono, 600.0);
        QVERIFY(v.receptores.isEmpty());
        QCOMPARE(v.anteriores.size(), 2);
        QCOMPARE(v.anteriores.at(0).ano, 2024);
        const ManutencaoFechamentoPdfData d = pdfDataFechamento(v);
        QVERIFY(d.fechado);
        QVERIFY(d.fechadoEm);
        // The stored time ends in Z and must print as 22:15 whatever the time zone of the machine.
        QCOMPARE(PdfTheme::fmtDateTime(*d.fechadoEm), QString("31/12/2025 22:15"));
        const QStringList t = textosDoDocumento(d);
        QVERIFY(t.contains("Fechado em 31/12/2025 22:15"));
        QVERIFY(t.contains("Saldo fechado"));
        QVERIFY(!t.contains("Receptores"));
    }

    // Snapshot receivers: numeric or text percents, "inf" and "nan" no number; 33.5 shows 34 on screen and
    // 33,5 in the document.
    void closedReceivers() {
        ManutencaoFechamentoPersistido f = fechamento(2025, 1000);
        f.valorDono = Dinheiro(350);
        f.receptoresSnapshot = {{{"nome", "Ana"}, {"perfil", "Sócio"}, {"pct", 33.5}},
                                {{"nome", "Caio"}, {"pct", "66.5"}},
                                {{"nome", " "}, {"pct", 10}},
                                {{"nome", "Zé"}, {"pct", "abc"}},
                                {{"nome", "Lia"}, {"pct", "inf"}},
                                {{"nome", "Rui"}, {"pct", "nan"}}};
        // No live balance is passed, since a closed year takes its balance from the record. Of the
        // six receivers only Ana and Caio have both a name and a finite percent; Caio has no
        // "perfil" and so gets "Receptor".
        const auto v =
            vistaFechamentoManutencao(barco("b1", "Mar"), {f}, std::nullopt, AcertoConfigMap{}, 2025);
        QCOMPARE(v.receptores.size(), 2);
        QCOMPARE(v.receptores.at(1).perfil, QString("Receptor"));
        QCOMPARE(pctReceptorTela(v.receptores.at(0).pct), 34);
        const QStringList t = textosDoDocumento(pdfDataFechamento(v));
        QVERIFY(t.contains("33,5%"));
        QVERIFY(t.contains("Receptores"));
        QVERIFY(t.contains("R$ 350,00"));
    }

    // No boats: "Barco" everywhere, the configuration named Barco or the defaults, a zero preview.
    void noBoatAndNames() {
        AcertoConfig c;
        c.manutPctNovoCaixa = QStringLiteral("10");
        // Without a boat, both the 2025 closing and the balance of 50 are ignored, which leaves an
        // open year at zero.
        const auto v = vistaFechamentoManutencao(std::nullopt, {fechamento(2025, 99)}, Dinheiro(50.0),
                                                 configDe("Barco", c), 2025);
        QCOMPARE(v.barcoNome, QString("Barco"));
        QVERIFY(!v.fechado());
        QCOMPARE(v.saldo, 0.0);
        QCOMPARE(v.pct.novoCaixa, 10.0);
        // An unknown id falls back to the first boat in the list.
        QCOMPARE(barcoDoFechamento({barco("a", "A"), barco("b", "B")}, QStringLiteral("zz"))->id,
                 QString("a"));
        QCOMPARE(barcoDoFechamento({barco("a", "A"), barco("b", "B")}, QStringLiteral("b"))->id,
                 QString("b"));
        QCOMPARE(nomeArquivoFechamento(QStringLiteral("Mar Azul"), 2025),
                 QString("manutencao_Mar_Azul_2025.pdf"));
        QVERIFY(!nomeArquivoFechamento(QStringLiteral("../x/y"), 2025).contains(QLatin1Char('/')));
        QCOMPARE(assuntoFechamento(QStringLiteral("Mar Azul"), 2025),
                 QString("Fechamento Manutenção 2025 - Mar Azul"));
    }

    // The preview document: its labels and the distribution rows' percent texts.
    void previewDocument() {
        // A balance of exactly zero is not a debt, so the distribution rows still appear, with the
        // default percentages 30, 70 and 50.
        const auto v =
            vistaFechamentoManutencao(barco("b1", "Mar Azul"), {}, Dinheiro(0.0), AcertoConfigMap{}, 2025);
        const QStringList t = textosDoDocumento(pdfDataFechamento(v));
        QVERIFY(t.contains("Prévia anual"));
        QVERIFY(t.contains("Saldo atual"));
        QVERIFY(t.contains("Disponível para distribuição"));
        QVERIFY(t.contains("30% do saldo"));
        QVERIFY(t.contains("50% dos 70% distribuídos"));
        QVERIFY(t.contains("Mar Azul · 2025"));
    }
};

QTEST_MAIN(TstManutFechamento)
#include "tst_manut_fechamento.moc"
