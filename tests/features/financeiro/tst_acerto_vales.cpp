/*
 * Builds payables in memory and checks how the settlement code values them, tells their kind,
 * places them in a period and lists them. Three of the tests are table driven: a slot ending in
 * _data fills the rows, and Qt Test then runs the slot of the same name once for each row. The
 * other three pass fixed lists through the list functions, where boat, kind and period act
 * together. The payables come from conta(), and no test leaves state behind for another.
 */
#include "features/acertos/data/acerto_vales.h"
#include "support/dinheiro_qtest.h"

#include <QDate>
#include <QTest>

namespace {
// A null origem, pagoEm or barco leaves the field as ContaPagar constructs it, so a row can tell
// an absent value from an empty one: "data ausente" passes nullptr where "sem data de pagamento"
// passes "".
ContaPagar conta(const char* origem, const char* categoria, const char* descricao, double valor, double pago,
                 const char* pagoEm, const char* barco = "b1", const char* status = "paga") {
    ContaPagar c;
    if (origem)
        c.origem = QString::fromUtf8(origem);
    c.categoria = QString::fromUtf8(categoria);
    c.descricao = QString::fromUtf8(descricao);
    c.valor = Dinheiro(valor);
    c.valorPago = Dinheiro(pago);
    if (pagoEm)
        c.pagoEm = QString::fromUtf8(pagoEm);
    if (barco)
        c.barcoId = QString::fromUtf8(barco);
    // The status text goes through the field type's own fromJson, so a row such as "Paga" tests
    // how that parser's result is judged, not a string comparison made here.
    c.status = decltype(c.status)::fromJson(QString::fromUtf8(status));
    return c;
}
} // namespace

// Lets a ContaPagar be a test table column, stored by addColumn and read back by QFETCH. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace above.
Q_DECLARE_METATYPE(ContaPagar)

// Which paid payables a settlement discounts, for how much, and of which kind.
class TstAcertoVales : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void amount_data() {
        QTest::addColumn<ContaPagar>("c");
        QTest::addColumn<double>("valor");
        // The discount is the smaller of the amount due and the amount paid: 40 paid of 100 gives
        // 40, while 150 paid of 100 in the next row gives 100.
        QTest::newRow("pago parcial") << conta("vale_tripulacao", "", "", 100, 40, "2025-03-01") << 40.0;
        QTest::newRow("pago a mais desconta o valor")
            << conta("vale_tripulacao", "", "", 100, 150, "2025-03-01") << 100.0;
        QTest::newRow("nada pago") << conta("vale_tripulacao", "", "", 100, 0, "2025-03-01") << 0.0;
        // Only the capital letter differs from a payable that would discount 100. Status is
        // matched by exact case, unlike the origin, which kind_data expects to match in capitals
        // too.
        QTest::newRow("Paga maiusculo")
            << conta("vale_tripulacao", "", "", 100, 100, "2025-03-01", "b1", "Paga") << 0.0;
        // A paid status is not enough: without a payment date, whether empty here or absent in the
        // next row, nothing is discounted.
        QTest::newRow("sem data de pagamento") << conta("vale_tripulacao", "", "", 100, 100, "") << 0.0;
        QTest::newRow("data ausente") << conta("vale_tripulacao", "", "", 100, 100, nullptr) << 0.0;
        QTest::newRow("aberta") << conta("vale_tripulacao", "", "", 100, 100, "2025-03-01", "b1", "aberta")
                                << 0.0;
        // The smaller of -50 and 30 would be -50, which would add to the settlement instead of
        // discounting, so the result stops at zero.
        QTest::newRow("valor negativo conta zero")
            << conta("vale_tripulacao", "", "", -50, 30, "2025-03-01") << 0.0;
    }
    void amount() {
        QFETCH(ContaPagar, c);
        QFETCH(double, valor);
        QCOMPARE(valorDescontoContaAcerto(c), valor);
    }

    // Each row states the answer of all three predicates, so it also proves that the other kinds
    // do not claim the same payable.
    void kind_data() {
        QTest::addColumn<ContaPagar>("c");
        QTest::addColumn<bool>("tripulacao");
        QTest::addColumn<bool>("receptor");
        QTest::addColumn<bool>("retirada");
        QTest::newRow("categoria vale e tripulacao")
            << conta(nullptr, "Vale", "Tripulação", 1, 1, "") << true << false << false;
        // With the category "Vale", the description must be the crew word as a whole. A name after
        // it makes the payable something other than a crew advance.
        QTest::newRow("tripulacao com nome")
            << conta(nullptr, "Vale", "Tripulação João", 1, 1, "") << false << false << false;
        QTest::newRow("origem em maiusculas")
            << conta("VALE_TRIPULACAO", "", "", 1, 1, "") << true << false << false;
        // Here the category decides alone, with its outer spaces ignored; the description holds
        // the person's name and plays no part in the kind.
        QTest::newRow("vale do receptor")
            << conta(nullptr, " Vale do Receptor ", "Ana", 1, 1, "") << false << true << false;
        QTest::newRow("origem vale usuario")
            << conta("vale_usuario", "", "", 1, 1, "") << false << true << false;
        QTest::newRow("retirada por categoria")
            << conta(nullptr, "Retirada do Dono", "", 1, 1, "") << false << false << true;
        QTest::newRow("origem retirada")
            << conta("retirada_dono", "x", "y", 1, 1, "") << false << false << true;
        // The crew word in the description counts only beside the right category, so a fuel
        // expense described as "Tripulação" has no kind.
        QTest::newRow("despesa comum")
            << conta("despesa", "Diesel", "Tripulação", 1, 1, "") << false << false << false;
        // Case folding has to cover Ç and Ã as well; lowering only the ASCII letters would miss
        // this row.
        QTest::newRow("maiusculas acentuadas")
            << conta(nullptr, "VALE", "TRIPULAÇÃO", 1, 1, "") << true << false << false;
        // U+00A0 is a no-break space, so trimming must remove Unicode spaces and not just the
        // ASCII one.
        QTest::newRow("espaco nao separavel nas pontas")
            << conta(nullptr, "\u00A0Vale\u00A0", "Tripulação", 1, 1, "") << true << false << false;
        QTest::newRow("i com ponto nao vira i")
            << conta("VALE_TR\u0130PULACAO", "", "", 1, 1, "") << false << false << false;
    }
    void kind() {
        QFETCH(ContaPagar, c);
        QFETCH(bool, tripulacao);
        QFETCH(bool, receptor);
        QFETCH(bool, retirada);
        QCOMPARE(contaPagarEhValeTripulacao(c), tripulacao);
        QCOMPARE(contaPagarEhValeReceptor(c), receptor);
        QCOMPARE(contaPagarEhRetiradaDono(c), retirada);
    }

    void periodTest_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("dentro");
        // The period is 1 to 31 March 2025 in every row, and both end days belong to it.
        QTest::newRow("primeiro dia") << "2025-03-01" << true;
        QTest::newRow("ultimo dia") << "2025-03-31" << true;
        QTest::newRow("dia seguinte") << "2025-04-01" << false;
        QTest::newRow("vespera") << "2025-02-28" << false;
        // A time without a zone keeps the day as written, so one minute before midnight is still
        // 31 March.
        QTest::newRow("ultimo dia 23:59 sem zona") << "2025-03-31T23:59:00" << true;
        // 21:30 at UTC−3 on the last day is already the next day in UTC.
        QTest::newRow("com deslocamento cai no dia utc") << "2025-03-31T21:30:00-03:00" << false;
        // The mirror case: 01:00 at UTC+3 on 1 March is 22:00 on 28 February in UTC, before the
        // period starts.
        QTest::newRow("utc na vespera local") << "2025-03-01T01:00:00+03:00" << false;
        QTest::newRow("vazio") << "" << false;
        QTest::newRow("ilegivel") << "31/03/2025" << false;
        // The shape is right but February has no day 30. It must count as unreadable and not roll
        // over to 2 March, which would fall inside the period.
        QTest::newRow("dia que nao existe") << "2025-02-30" << false;
        QTest::newRow("mes sem zero") << "2025-3-15" << false;
        QTest::newRow("com espacos") << " 2025-03-15 " << true;
    }

    // The per-evaluation index gives exactly what the period readers give, for any period.
    void indexMatchesThePeriodReaders() {
        // The second payable is the delicate one: 23:30 at UTC-3 on 15 March is 02:30 on 16 March
        // in UTC. By its UTC day it belongs to the period that starts on the 16th and not to the
        // one that ends on the 15th.
        const QList<ContaPagar> contas{
            conta("vale_tripulacao", "", "A", 100, 100, "2025-03-01"),
            conta(nullptr, "Vale", "Tripulação", 50, 20, "2025-03-15T23:30:00-03:00"),
            conta("retirada_dono", "", "R", 70, 70, "2025-03-20"),
            conta("vale_tripulacao", "", "outro barco", 10, 10, "2025-03-02", "b2"),
            conta("vale_tripulacao", "", "ilegivel", 10, 10, "15/03/2025"),
            conta(nullptr, "Retirada do dono", "R2", 30, 30, "2025-04-01"),
        };
        // Boat and kind are fixed when the index is built, the kind through a predicate passed as
        // a function pointer. Only the period changes between reads, so one index serves the whole
        // loop below.
        const ValesIndexados vales =
            indexarValesAcerto(contas, QStringLiteral("b1"), &contaPagarEhValeTripulacao);
        const ValesIndexados retiradas =
            indexarValesAcerto(contas, QStringLiteral("b1"), &contaPagarEhRetiradaDono);
        // The last two periods are a reversed one and one with an unreadable start. The index must
        // agree with the direct readers there too, not only on ordinary ranges.
        const QList<QPair<QString, QString>> periodos{{"2025-03-01", "2025-03-31"},
                                                      {"2025-03-16", "2025-04-30"},
                                                      {"1900-01-01", "2025-03-15"},
                                                      {"2025-03-31", "2025-03-01"},
                                                      {"x", "2025-03-31"}};
        for (const auto& [inicio, fim] : periodos) {
            QCOMPARE(valesIndexadosDoPeriodo(vales, inicio, fim),
                     valesTripulacaoDoPeriodo(contas, QStringLiteral("b1"), inicio, fim));
            QCOMPARE(valesIndexadosDoPeriodo(retiradas, inicio, fim),
                     retiradasDonoDoPeriodo(contas, QStringLiteral("b1"), inicio, fim));
        }
    }
    void periodTest() {
        QFETCH(QString, data);
        QFETCH(bool, dentro);
        QCOMPARE(dataDentroDoPeriodo(data, QDate(2025, 3, 1), QDate(2025, 3, 31)), dentro);
    }

    void listsKeepOrderBoatKindAndPeriod() {
        // Three crew advances must drop out: one of another boat, one with no boat and one paid in
        // April. The last payable has no origin and qualifies by category and an unaccented
        // description.
        const QList<ContaPagar> contas{
            conta("vale_tripulacao", "", "Vale A", 100, 100, "2025-03-05"),
            conta("retirada_dono", "", "Retirada", 500, 200, "2025-03-06"),
            conta("vale_tripulacao", "", "Outro barco", 80, 80, "2025-03-05", "b2"),
            conta("vale_tripulacao", "", "Sem barco", 80, 80, "2025-03-05", nullptr),
            conta("vale_tripulacao", "", "Fora", 70, 70, "2025-04-02"),
            conta("vale_usuario", "", "  José ", 60, 60, "2025-03-07"),
            conta("vale_usuario", "", "Maria", 60, 60, "2025-03-07"),
            conta(nullptr, "Vale", "tripulacao", 50, 20, "2025-03-31T10:00:00"),
        };
        const QList<AcertoVale> vales = valesTripulacaoDoPeriodo(contas, "b1", "2025-03-01", "2025-03-31");
        // The date comes back as stored, time included, and the value is the discount rather than
        // the amount due: 20 paid of 50 gives 20.
        const QList<AcertoVale> esperado{{"2025-03-05", "Vale A", Dinheiro(100)},
                                         {"2025-03-31T10:00:00", "tripulacao", Dinheiro(20)}};
        QCOMPARE(vales, esperado);
        QCOMPARE(retiradasDonoDoPeriodo(contas, "b1", "2025-03-01", "2025-03-31"),
                 (QList<AcertoVale>{{"2025-03-06", "Retirada", Dinheiro(200)}}));
        // "jose" finds "  José " because accents, case and outer spaces are ignored in the match,
        // yet the returned description keeps its original text.
        QCOMPARE(valesReceptorDoPeriodo(contas, "b1", "2025-03-01", "2025-03-31", QStringLiteral("jose")),
                 (QList<AcertoVale>{{"2025-03-07", "  José ", Dinheiro(60)}}));
        // A blank name must match nobody; treating it as no filter would charge one person with
        // everyone's advances.
        QVERIFY(
            valesReceptorDoPeriodo(contas, "b1", "2025-03-01", "2025-03-31", QStringLiteral("  ")).isEmpty());
    }

    void unreadablePeriodGivesEmptyLists() {
        // One payable of each kind, all paid inside March, so an empty list below can only come
        // from the unreadable bound.
        const QList<ContaPagar> contas{conta("vale_tripulacao", "", "", 1, 1, "2025-03-05"),
                                       conta("retirada_dono", "", "", 1, 1, "2025-03-05"),
                                       conta("vale_usuario", "", "ana", 1, 1, "2025-03-05")};
        // Each std::pair deduces const char* for both members, which gives the braced list the
        // single element type it needs.
        for (const auto& [ini, fim] : {std::pair{"", "2025-03-31"}, std::pair{"2025-03-01", "março"}}) {
            QVERIFY(valesTripulacaoDoPeriodo(contas, "b1", ini, fim).isEmpty());
            QVERIFY(retiradasDonoDoPeriodo(contas, "b1", ini, fim).isEmpty());
            QVERIFY(valesReceptorDoPeriodo(contas, "b1", ini, fim, "ana").isEmpty());
        }
        // The control case: the same payables with a readable period do yield the crew advance, so
        // the empty results are not due to the data.
        QCOMPARE(valesTripulacaoDoPeriodo(contas, "b1", "2025-03-01", "2025-03-31").size(), 1);
    }
};

QTEST_MAIN(TstAcertoVales)
#include "tst_acerto_vales.moc"
