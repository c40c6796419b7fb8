/*
 * Exercises a money value that carries a plain double: arithmetic leaves it unrounded, and
 * rounding to two places comes in when amounts are compared to the cent or written as text. The
 * toTheCent table sends each pair through the comparison in both directions and through the
 * currency formatter, so that comparing and printing have to agree. The last test fixes the texts
 * themselves and what happens to a tiny negative amount.
 */
#include "core/numeros/dinheiro.h"
#include "shared/utils/formatters.h"

#include <QTest>

class TstDinheiro : public QObject {
    Q_OBJECT
private slots:
    // The type adds no rounding: every sum is the double's, so figures stay what the rules computed.
    void arithmeticIsTheDoubles() {
        const Dinheiro a(0.1), b(0.2);
        QCOMPARE((a + b).valor(), 0.1 + 0.2);
        // 0.1 + 0.2 is 0.30000000000000004 as a double, so the two amounts differ: this comparison
        // is exact, not to the cent.
        QVERIFY((a + b) != Dinheiro(0.3));
        QCOMPARE((Dinheiro(1000) * 0.07).valor(), 1000 * 0.07);
        QCOMPARE((0.07 * Dinheiro(1000)).valor(), 0.07 * 1000);
        QCOMPARE((Dinheiro(10) / 3.0).valor(), 10 / 3.0);
        // An amount over an amount gives a bare ratio, while an amount over a number stays an
        // amount.
        QCOMPARE(Dinheiro(50) / Dinheiro(200), 0.25);
        Dinheiro s;
        for (double v : {19.99, 0.01, -5.5})
            s += Dinheiro(v);
        // The terms are added in the loop's order, because the order of additions can change a
        // double's last bits.
        QCOMPARE(s.valor(), 19.99 + 0.01 + -5.5);
        s -= Dinheiro(0.5);
        QCOMPARE(s.valor(), 19.99 + 0.01 + -5.5 - 0.5);
        QCOMPARE((-Dinheiro(3)).valor(), -3.0);
        // To the cent these two are equal, but the ordering looks at the raw value.
        QVERIFY(Dinheiro(1) < Dinheiro(1.001));
    }

    void toTheCent_data() {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("ordem");
        QTest::newRow("float noise") << 0.1 + 0.2 << 0.3 << 0;
        // 1.005 is stored just below the tie, so it prints "1,00".
        QTest::newRow("stored below tie") << 1.005 << 1.0 << 0;
        // 0.125 is exact in binary, so this is a true tie. It goes away from zero to 0.13, where
        // rounding to even would give 0.12.
        QTest::newRow("exact tie away") << 0.125 << 0.13 << 0;
        QTest::newRow("negative tie away") << -0.125 << -0.13 << 0;
        QTest::newRow("rounds to zero") << -0.004 << 0.0 << 0;
        QTest::newRow("one cent apart") << 10.0 << 10.01 << -1;
        // 10.006 rounds to 10.01, one cent above 10.00.
        QTest::newRow("half cent up") << 10.006 << 10.0 << 1;
    }
    void toTheCent() {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, ordem);
        QCOMPARE(Dinheiro(a).compararAoCentavo(Dinheiro(b)), ordem);
        QCOMPARE(Dinheiro(b).compararAoCentavo(Dinheiro(a)), -ordem);
        QCOMPARE(Dinheiro(a).igualAoCentavo(Dinheiro(b)), ordem == 0);
        // Equal to the cent is exactly "prints the same".
        QCOMPARE(fmtBrlPrefixed(Dinheiro(a)) == fmtBrlPrefixed(Dinheiro(b)), ordem == 0);
    }

    void textsAreTheKits() {
        QCOMPARE(fmtBrl(Dinheiro(1234.5)), QString("1.234,50"));
        QCOMPARE(fmtBrlPrefixed(Dinheiro(-1234.5)), QString("- R$ 1.234,50"));
        QCOMPARE(fmtBrlPrefixed(Dinheiro(-0.004)), QString("R$ 0,00"));
        // The signed form keeps the minus of the raw value even when it prints as zero, while the
        // prefixed form above drops it.
        QCOMPARE(fmtBrlSigned(Dinheiro(-0.004)), QString("- R$ 0,00"));
        QVERIFY(Dinheiro(-0.004).zeroAoCentavo());
        QCOMPARE(Dinheiro(2.675).aoCentavo().valor(), 2.67); // stored just below the tie
    }
};

QTEST_APPLESS_MAIN(TstDinheiro)
#include "tst_dinheiro.moc"
