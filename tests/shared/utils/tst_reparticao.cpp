#include "shared/utils/reparticao.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

namespace {

qint64 emCentavos(Dinheiro d) {
    return std::llround(d.valor() * 100.0);
}

QList<qint64> emCentavos(const QList<Dinheiro>& partes) {
    QList<qint64> out;
    for (Dinheiro d : partes)
        out << emCentavos(d);
    return out;
}

QList<qint64> emCentavos(const Reparticao& r) {
    QList<qint64> out;
    for (Dinheiro d : r.partes)
        out << emCentavos(d);
    out << emCentavos(r.resto);
    return out;
}

void confere(quint64 semente, qint64 centavos, const QList<qint64>& partes,
             const QList<long double>& exatas) {
    qint64 total = 0;
    for (int i = 0; i < partes.size(); ++i) {
        total += partes[i];
        if (std::fabs((long double)partes[i] - exatas[i]) >= 1.0L)
            QFAIL(qPrintable(QStringLiteral("semente %1: parte %2 = %3 centavos, exata %4 (total %5)")
                                 .arg(semente)
                                 .arg(i)
                                 .arg(partes[i])
                                 .arg(double(exatas[i]), 0, 'f', 4)
                                 .arg(centavos)));
    }
    if (total != centavos)
        QFAIL(qPrintable(
            QStringLiteral("semente %1: partes somam %2, total %3").arg(semente).arg(total).arg(centavos)));
}

} // namespace

class TstReparticao : public QObject {
    Q_OBJECT

private slots:
    // Parts and rest in cents (the rest last): the cents the floors leave go to the largest remainders, ties
    // to the first part.
    void partesConhecidas_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QList<double>>("pcts");
        QTest::addColumn<QList<qint64>>("esperado");
        // Half of an odd number of cents: the tie gives the cent to the first part, the next year's.
        QTest::newRow("10.060,13 a 50/50")
            << 10060.13 << QList<double>{50, 50} << QList<qint64>{503007, 503006, 0};
        QTest::newRow("10.060,13 a 30/70")
            << 10060.13 << QList<double>{30, 70} << QList<qint64>{301804, 704209, 0};
        QTest::newRow("10.000,00 a 30/70")
            << 10000.0 << QList<double>{30, 70} << QList<qint64>{300000, 700000, 0};
        QTest::newRow("terços de 1,00")
            << 1.0 << QList<double>{100.0 / 3, 100.0 / 3, 100.0 / 3} << QList<qint64>{34, 33, 33, 0};
        QTest::newRow("33,33/66,67 de 0,01") << 0.01 << QList<double>{33.33, 66.67} << QList<qint64>{0, 1, 0};
        // Receivers covering 40 % of the owner's part: the rest stays the owner's and takes its cents too.
        QTest::newRow("receptor de 40%") << 1000.01 << QList<double>{40} << QList<qint64>{40000, 60001};
        QTest::newRow("nenhum percentual") << 12.34 << QList<double>{} << QList<qint64>{1234};
        QTest::newRow("percentuais zero") << 12.34 << QList<double>{0, 0} << QList<qint64>{0, 0, 1234};
        QTest::newRow("zero") << 0.0 << QList<double>{30, 70} << QList<qint64>{0, 0, 0};
        // Above 100 in all the parts share the whole in proportion, never more than it.
        QTest::newRow("30/70,01") << 10060.13 << QList<double>{30, 70.01} << QList<qint64>{301774, 704239, 0};
        QTest::newRow("receptores 60+60") << 100.0 << QList<double>{60, 60} << QList<qint64>{5000, 5000, 0};
        QTest::newRow("negativo e não-número")
            << 10.0 << QList<double>{-20, qQNaN(), 50} << QList<qint64>{0, 0, 500, 500};
        QTest::newRow("total negativo") << -10.01 << QList<double>{50, 50} << QList<qint64>{-501, -500, 0};
        // A total with a fraction of a cent is split at its cent.
        QTest::newRow("fração de centavo") << 10.005 << QList<double>{50, 50} << QList<qint64>{501, 500, 0};
        QTest::newRow("12 dígitos") << 999999999999.99 << QList<double>{33.33, 66.67}
                                    << QList<qint64>{33330000000000, 66669999999999, 0};
    }
    void partesConhecidas() {
        QFETCH(double, total);
        QFETCH(QList<double>, pcts);
        QFETCH(QList<qint64>, esperado);
        QCOMPARE(emCentavos(repartirPorPercentuais(Dinheiro(total), pcts)), esperado);
    }

    // Over many random totals and percentages (sums below, at and above 100), the parts and the rest add
    // up to the total to the cent and each lies within a cent of its exact share. REPARTICAO_SEED reruns one.
    void somaExataEPartesNoCentavo() {
        const quint64 semente = qEnvironmentVariableIsSet("REPARTICAO_SEED")
                                    ? qEnvironmentVariable("REPARTICAO_SEED").toULongLong()
                                    : QRandomGenerator::global()->generate64();
        QRandomGenerator g(semente);
        for (int caso = 0; caso < 20000; ++caso) {
            const qint64 centavos = g.bounded(4) == 0 ? qint64(g.bounded(1000)) : qint64(g.bounded(1e13));
            const int n = 1 + g.bounded(5);
            QList<double> pcts;
            for (int i = 0; i < n; ++i) {
                // Whole percents, two decimals, or any double.
                const int tipo = g.bounded(3);
                pcts << (tipo == 0   ? double(g.bounded(101))
                         : tipo == 1 ? g.bounded(10001) / 100.0
                                     : g.bounded(100.0));
            }
            // Half the cases are pairs completed to 100, as a closing's are.
            if (n == 2 && g.bounded(2) == 0)
                pcts[1] = 100 - pcts[0];
            long double soma = 0;
            for (double p : pcts)
                soma += p;
            // At percentages of the whole, the rest last; and in proportion to the same numbers.
            const long double base = std::max(soma, 100.0L);
            QList<long double> exatas;
            QList<long double> proporcionais;
            for (double p : pcts) {
                exatas << (long double)centavos * p / base;
                proporcionais << (long double)centavos * p / soma;
            }
            exatas << (long double)centavos * (base - soma) / base;
            confere(semente, centavos, emCentavos(repartirPorPercentuais(Dinheiro(centavos / 100.0), pcts)),
                    exatas);
            if (soma > 0)
                confere(semente, centavos, emCentavos(repartirEmProporcao(Dinheiro(centavos / 100.0), pcts)),
                        proporcionais);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void proporcao_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QList<double>>("pesos");
        QTest::addColumn<QList<qint64>>("esperado");
        // A pair a hundredth of a point short of 100 still shares the whole.
        QTest::newRow("33,33/66,66") << 10060.13 << QList<double>{33.33, 66.66}
                                     << QList<qint64>{335338, 670675};
        QTest::newRow("pesos inteiros") << 10.0 << QList<double>{1, 1, 1} << QList<qint64>{334, 333, 333};
        QTest::newRow("sem peso") << 10.0 << QList<double>{0, 0} << QList<qint64>{0, 0};
    }
    void proporcao() {
        QFETCH(double, total);
        QFETCH(QList<double>, pesos);
        QFETCH(QList<qint64>, esperado);
        QCOMPARE(emCentavos(repartirEmProporcao(Dinheiro(total), pesos)), esperado);
    }
};

QTEST_GUILESS_MAIN(TstReparticao)
#include "tst_reparticao.moc"
