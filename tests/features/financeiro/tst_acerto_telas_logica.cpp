/*
 * Checks, without a screen or a server, the plain functions that turn settlement data into
 * displayed texts, file names, receiver figures and bonus readings. Most tests come in pairs: a
 * function ending in _data fills a table of inputs and expected results, and QtTest runs the slot
 * of the same name once for each row. The slots build their settlement, figures or JSON by hand
 * and compare what the function under test returns, so no row depends on another. The last test
 * has no table and reads one "faixas" list both through the single-value helpers and through the
 * whole snapshot record.
 */
#include "features/acertos/data/acerto_bonus_snapshot.h"
#include "features/acertos/presentation/acerto_telas_logica.h"
#include "support/dinheiro_qtest.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>
#include <QTime>

namespace {
// The status text is parsed by the field type's own fromJson; fields other than these three keep
// their defaults.
AcertoViagem trip(int num, const char* status, const char* data) {
    AcertoViagem v;
    v.num = num;
    v.status = decltype(v.status)::fromJson(QString::fromLatin1(status));
    v.data = QString::fromLatin1(data);
    return v;
}
} // namespace

// The texts and the receivers' accounts the settlement screens show.
class TstAcertoTelasLogica : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows fill both numero and entrada, but textos() reads only the one its tipo needs; the other
    // is filler.
    void textos_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<double>("numero");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("pct inteiro") << "pct" << 50.0 << ""
                                     << "50";
        QTest::newRow("pct dizima") << "pct" << 33.333 << ""
                                    << "33,3";
        // The test for a whole number looks at the value, not at the rounded text: 12.96 rounds to
        // 13.0 and keeps its decimal, while 50.0 above prints as "50".
        QTest::newRow("pct arredonda para inteiro com decimal") << "pct" << 12.96 << ""
                                                                << "13,0";
        QTest::newRow("partes inteiro") << "partes" << 3.0 << ""
                                        << "3";
        QTest::newRow("partes meia") << "partes" << 2.5 << ""
                                     << "2,5";
        QTest::newRow("partes duas casas") << "partes" << 1.25 << ""
                                           << "1,25";
        // Shares round to two places first and then lose trailing zeros, so 3.999 becomes 4.00 and
        // prints as "4", unlike the percentage 12.96.
        QTest::newRow("partes quase inteiro") << "partes" << 3.999 << ""
                                              << "4";
        QTest::newRow("data iso") << "data" << 0.0 << "2024-03-05"
                                  << "05/03/2024";
        // The day is taken as written: 22:10 UTC must not move to 06/03 on a machine whose zone is
        // ahead.
        QTest::newRow("data com hora e zona") << "data" << 0.0 << "2024-03-05T22:10:00Z"
                                              << "05/03/2024";
        QTest::newRow("data ilegivel") << "data" << 0.0 << "abc"
                                       << "—";
        // The shape is right but February has no day 30, so it gets the same dash as unreadable
        // text.
        QTest::newRow("data impossivel") << "data" << 0.0 << "2024-02-30"
                                         << "—";
        QTest::newRow("vale iso") << "vale" << 0.0 << "2024-03-05"
                                  << "05/03/24";
        // Text that is not in the hyphenated form comes back unchanged, with its four-digit year,
        // instead of becoming a dash.
        QTest::newRow("vale sem hifen") << "vale" << 0.0 << "05/03/2024"
                                        << "05/03/2024";
        QTest::newRow("vale vazio") << "vale" << 0.0 << ""
                                    << "";
        QTest::newRow("deducao zero") << "deducao" << 0.0 << ""
                                      << "- R$ 0,00";
        // The sign belongs to the deduction, not to the amount: -1000 shows one minus, and zero
        // above still shows it.
        QTest::newRow("deducao negativa") << "deducao" << -1000.0 << ""
                                          << "- R$ 1.000,00";
    }
    // The final else takes every tipo not named before it, so a mistyped tag in a row would be
    // tested as a deduction.
    void textos() {
        QFETCH(QString, tipo);
        QFETCH(double, numero);
        QFETCH(QString, entrada);
        QFETCH(QString, esperado);
        QString obtido;
        if (tipo == "pct")
            obtido = fmtPctAcerto(numero);
        else if (tipo == "partes")
            obtido = fmtPartesAcerto(numero);
        else if (tipo == "data")
            obtido = fmtDataDetalheAcerto(entrada);
        else if (tipo == "vale")
            obtido = fmtDataValeAcerto(entrada);
        else
            obtido = fmtDeducaoAcerto(Dinheiro(numero));
        QCOMPARE(obtido, esperado);
    }

    void documentos_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("previa");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("assunto");
        // A preview puts "previa" in the file name, and its subject starts with "Prévia" and
        // leaves out the period, although documentos() passes "Março/2024" for every row.
        QTest::newRow("dono previa") << int(AcertoDocumentoTipo::Dono) << true
                                     << "acerto_dono_previa_Mar_Azul.pdf"
                                     << "Prévia Acerto Dono - Mar Azul";
        QTest::newRow("tripulacao fechado")
            << int(AcertoDocumentoTipo::Tripulacao) << false << "acerto_tripulacao_Mar_Azul.pdf"
            << "Acerto Tripulação Março/2024 - Mar Azul";
        QTest::newRow("bonus mestre")
            << int(AcertoDocumentoTipo::BonusMestre) << false << "bonus_mestre_Mar_Azul.pdf"
            << "Bônus do Mestre Março/2024 - Mar Azul";
        QTest::newRow("14") << int(AcertoDocumentoTipo::BonusDecimo) << false << "bonus_14_Mar_Azul.pdf"
                            << "Bônus 14º Março/2024 - Mar Azul";
    }
    void documentos() {
        QFETCH(int, tipo);
        QFETCH(bool, previa);
        QFETCH(QString, nome);
        QFETCH(QString, assunto);
        // The table carries the kind as an int; it becomes the enum again here.
        const auto t = AcertoDocumentoTipo(tipo);
        QCOMPARE(nomeArquivoDocumentoAcerto(t, previa, QStringLiteral("Mar Azul")), nome);
        // Blanks become "_" in the name only, never in the subject.
        QCOMPARE(assuntoDocumentoAcerto(t, previa, QStringLiteral("Março/2024"), QStringLiteral("Mar Azul")),
                 assunto);
    }

    // Only the status and podeFechar change between rows. They decide which end date appears:
    // 15/03 when the open settlement can be closed, none while it is in progress, and the closing
    // date 20/03 once it is closed.
    void subtitulo_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("podeFechar");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("finalizada") << "aberto" << true << "Mar Azul · 02/01/2024 · 15/03/2024 · Finalizada";
        QTest::newRow("em andamento") << "aberto" << false << "Mar Azul · 02/01/2024 · Em andamento";
        QTest::newRow("fechado") << "fechado" << false << "Mar Azul · 02/01/2024 · 20/03/2024 · Fechado";
    }
    void subtitulo() {
        QFETCH(QString, status);
        QFETCH(bool, podeFechar);
        QFETCH(QString, esperado);
        Acerto a;
        a.status = decltype(a.status)::fromJson(status);
        // The first settlement starts on the placeholder date: its first trip's date is shown.
        a.dataInicio = QStringLiteral("1900-01-01");
        // The end and closing dates differ on purpose, so the expected text reveals which one was
        // used.
        a.dataFim = QStringLiteral("2024-03-15");
        a.dataFechamento = QStringLiteral("2024-03-20T10:00:00Z");
        a.viagens = {trip(1, "fechada", "2024-01-02"), trip(2, "fechada", "2024-03-15")};
        AcertoFiguras f;
        // The figures are set by hand, not computed from the trips, so podeFechar can be false
        // even with both trips closed.
        f.viagensFechadas = a.viagens;
        f.podeFechar = podeFechar;
        // The current time is passed in, which keeps the result independent of the day the test
        // runs; 01/04/2024 appears in no expected text.
        QCOMPARE(
            subtituloDetalheAcerto(QStringLiteral("Mar Azul"), a, f, QDateTime(QDate(2024, 4, 1), QTime())),
            esperado);
    }

    // Owner gross 4800, carried owner balance 300, receivers of 10 % and 5 %.
    void contaDoReceptor_data() {
        QTest::addColumn<bool>("descontar");
        QTest::addColumn<int>("pct");
        QTest::addColumn<double>("parte");
        QTest::addColumn<double>("vales");
        QTest::addColumn<double>("saldo");
        // The share is 10% of 4800 = 480, the carried part is 10% of 300 = 30, and nothing is
        // deducted: 480 + 30 = 510.
        QTest::newRow("10% sem descontar") << false << 10 << 480.0 << 0.0 << 510.0;
        QTest::newRow("5% sem descontar") << false << 5 << 240.0 << 0.0 << 255.0;
        // The same 480 + 30, less the paid advance of 100, leaves 410.
        QTest::newRow("10% descontando o vale dele") << true << 10 << 480.0 << 100.0 << 410.0;
    }
    // The advance is present in every row: paid, on the same boat, dated inside the period and
    // described with the receiver's name. With descontarValesIndividual off it must still count as
    // 0.
    void contaDoReceptor() {
        QFETCH(bool, descontar);
        QFETCH(int, pct);
        QFETCH(double, parte);
        QFETCH(double, vales);
        QFETCH(double, saldo);
        Acerto a;
        a.status = EstadoAcerto::Aberto;
        a.dataInicio = QStringLiteral("2025-03-01");
        a.dataFim = QStringLiteral("2025-03-31");
        a.saldoDonoAnterior = Dinheiro(300);
        AcertoFiguras f;
        f.valorDonoBruto = Dinheiro(4800);
        f.regra.descontarValesIndividual = descontar;
        ContaPagar vale;
        vale.barcoId = QStringLiteral("b1");
        vale.origem = QStringLiteral("vale_usuario");
        vale.status = EstadoContaPagar::Paga;
        vale.descricao = QStringLiteral("Ana");
        vale.valor = Dinheiro(100);
        vale.valorPago = Dinheiro(100);
        vale.pagoEm = QStringLiteral("2025-03-10");
        f.contas = {vale};
        const AcertoReceptorConta c = contaReceptorAcerto(
            a, f, QStringLiteral("b1"), {QStringLiteral("Ana"), QStringLiteral("socio"), pct});
        QCOMPARE(c.parte, parte);
        QCOMPARE(c.totalVales, vales);
        // The receiver carries their own percentage of the owner's previous balance: 30 at 10%, 15
        // at 5%.
        QCOMPARE(c.saldoAnterior, 300.0 * pct / 100);
        QCOMPARE(c.saldo, saldo);
    }

    // A stored bonus snapshot: every value of the wrong kind falls back by itself.
    void snapshotDoBonus_data() {
        // One value is read in two ways, as a decimal number and as a count of months. The
        // fallback is -1, which no readable row yields, so -1 in a column means the value was
        // refused.
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<double>("numero");
        QTest::addColumn<int>("meses");
        QTest::newRow("numero") << QJsonValue(1500.5) << 1500.5 << 1500;
        // Text with a decimal point is a valid number but not a valid month count; "3" below is
        // accepted as both.
        QTest::newRow("texto com ponto") << QJsonValue("1500.5") << 1500.5 << -1;
        QTest::newRow("texto brasileiro nao le") << QJsonValue("1.500,50") << -1.0 << -1;
        QTest::newRow("um mes") << QJsonValue(1) << 1.0 << 1;
        // Zero is a real reading and must not be mistaken for a missing value.
        QTest::newRow("zero meses") << QJsonValue(0) << 0.0 << 0;
        QTest::newRow("texto inteiro") << QJsonValue("3") << 3.0 << 3;
        // Months are cut, not rounded: 2.7 gives 2.
        QTest::newRow("quebrado corta") << QJsonValue(2.7) << 2.7 << 2;
        QTest::newRow("ausente") << QJsonValue(QJsonValue::Undefined) << -1.0 << -1;
        QTest::newRow("objeto") << QJsonValue(QJsonObject{{"a", 1}}) << -1.0 << -1;
    }
    void snapshotDoBonus() {
        QFETCH(QJsonValue, valor);
        QFETCH(double, numero);
        QFETCH(int, meses);
        QJsonObject m;
        // The undefined row leaves both keys out, which tests an absent key rather than a bad
        // value.
        if (!valor.isUndefined()) {
            m.insert("lucro_mensal", valor);
            m.insert("meses_acerto", valor);
        }
        QCOMPARE(bonus_snapshot::numero(m, QStringLiteral("lucro_mensal"), -1), numero);
        QCOMPARE(bonus_snapshot::meses(m, -1), meses);
    }

    void faixasDoSnapshot() {
        // The entries cover a trigger alone, a ready label, a trigger with a bonus, and a null
        // label. The final 7 is not an object and is dropped, so five entries give four.
        const QJsonObject m{
            {"faixas", QJsonArray{QJsonObject{{"gatilho", "R$ 10.000"}},
                                  QJsonObject{{"label", "80% · 2 partes"}, {"atingida", "TRUE"}},
                                  QJsonObject{{"gatilho", "90%"}, {"bonus", "3"}, {"atingida", true}},
                                  QJsonObject{{"label", QJsonValue::Null}}, 7}}};
        const QList<QJsonObject> f = bonus_snapshot::faixas(m);
        QCOMPARE(f.size(), 4);
        QStringList rotulos;
        QList<bool> atingidas;
        for (const QJsonObject& o : f) {
            rotulos << bonus_snapshot::rotuloFaixa(o);
            atingidas << bonus_snapshot::verdadeiro(o.value("atingida"));
        }
        // A label wins when present; otherwise the trigger is used, joined to the bonus by " · "
        // if there is one, and "Faixa" stands in when neither exists.
        QCOMPARE(rotulos, (QStringList{"R$ 10.000", "80% · 2 partes", "90% · 3", "Faixa"}));
        // The text "TRUE" counts as reached whatever its case, and a missing key counts as not
        // reached.
        QCOMPARE(atingidas, (QList<bool>{false, true, true, false}));
        // A "faixas" value that is not an array yields an empty list, not an error.
        QVERIFY(bonus_snapshot::faixas(QJsonObject{{"faixas", "nada"}}).isEmpty());

        // The screen's record: the same readings, once; what is missing or unreadable stays none.
        const BonusMestreSnapshot s = lerBonusMestreSnapshot(QJsonObject{{"lucro_acerto", 1500.5},
                                                                         {"lucro_mensal", "750.25"},
                                                                         {"meses_acerto", 2.7},
                                                                         {"valor_por_parte", "x"},
                                                                         {"faixa_label", QJsonValue::Null},
                                                                         {"faixas", m.value("faixas")}});
        QCOMPARE(s.lucroAcerto, std::optional<double>(1500.5));
        QCOMPARE(s.lucroMensal, std::optional<double>(750.25));
        QCOMPARE(s.meses, std::optional<int>(2));
        // Three routes to none: unreadable text here, then a value the input does not supply, then
        // an explicit null.
        QVERIFY(!s.valorParte);
        QVERIFY(!s.partesBase);
        QVERIFY(!s.faixaLabel);
        QCOMPARE(s.faixas.size(), 4);
        QCOMPARE(s.faixas[1].rotulo, QString("80% · 2 partes"));
        QVERIFY(s.faixas[1].atingida);
        // An empty snapshot gives no profit at all rather than 0, so absence stays distinct from a
        // stored zero.
        QVERIFY(!lerBonusMestreSnapshot(QJsonObject{}).lucroAcerto);
        QCOMPARE(lerBonusMestreSnapshot(QJsonObject{{"faixa_label", "Meta 1"}}).faixaLabel,
                 std::optional<QString>("Meta 1"));
    }
};

// Supplies main() for this test program. The class is declared in a .cpp file, so its generated
// moc code has to be included after it or the Q_OBJECT members would not link.
QTEST_MAIN(TstAcertoTelasLogica)
#include "tst_acerto_telas_logica.moc"
