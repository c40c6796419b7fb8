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
        // Above 100 in all each part is still its own percentage of the whole (their total rounded to the
        // cent, split in proportion), and the rest is what the whole lacks: below nothing.
        QTest::newRow("30/70,01") << 10060.13 << QList<double>{30, 70.01}
                                  << QList<qint64>{301804, 704310, -101};
        QTest::newRow("receptores 60+60")
            << 100.0 << QList<double>{60, 60} << QList<qint64>{6000, 6000, -2000};
        QTest::newRow("receptores 60+60 de 14.795,10")
            << 14795.10 << QList<double>{60, 60} << QList<qint64>{887706, 887706, -295902};
        // 12.001,20 cents of parts rounded to 12.001, the odd cent to the first; the loss's rest is a gain.
        QTest::newRow("receptores 60+60 de um prejuízo")
            << -100.01 << QList<double>{60, 60} << QList<qint64>{-6001, -6000, 2000};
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

    // The rule is exact at every size the ledger holds: a tie is a tie and goes to the first part, and a
    // larger remainder wins however many digits the whole has. Worked out by hand on whole cents and
    // hundredths (part = cents × hundredths ÷ 10.000, the leftover cents by remainder); splitting on binary
    // percentages broke the rule past about 10^10.
    void exataEmQualquerTamanho_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QList<double>>("pcts");
        QTest::addColumn<QList<qint64>>("esperado");
        // Remainders 0,4286 for both receivers and 0,1428 for the rest: the one cent to the first receiver.
        QTest::newRow("33,33 + 33,33 de 28.373.691.571,42")
            << 28373691571.42 << QList<double>{33.33, 33.33}
            << QList<qint64>{945695140076, 945695140075, 945978876991};
        // Remainders 0,6667 for both receivers and 0,6666 for the rest: one cent each to the receivers.
        QTest::newRow("33,33 + 33,33 de 28.373.686.599,99")
            << 28373686599.99 << QList<double>{33.33, 33.33}
            << QList<qint64>{945694974378, 945694974378, 945978711243};
        // Two equal remainders (0,3328) below the rest's (0,3344) at 514 billions: the cent to the rest.
        QTest::newRow("36,24 + 36,24 de 514.218.153.951,72")
            << 514218153951.72 << QList<double>{36.24, 36.24}
            << QList<qint64>{18635265899210, 18635265899210, 14151283596752};
        QTest::newRow("99,79 de 408.669.358.745,25")
            << 408669358745.25 << QList<double>{99.79} << QList<qint64>{40781115309188, 85820565337};
        QTest::newRow("três partes de 275.565.758.457,60")
            << 275565758457.60 << QList<double>{24.47, 12.83, 9.48}
            << QList<qint64>{6743094109458, 3535508681011, 2612363390178, 14665609665113};
        QTest::newRow("limite de 12 dígitos, 0,01 + 0,01")
            << 999999999999.99 << QList<double>{0.01, 0.01}
            << QList<qint64>{10000000000, 10000000000, 99979999999999};
        // Small wholes: a cent, three cents and a real in thirds.
        QTest::newRow("33,33 + 33,33 de 0,01")
            << 0.01 << QList<double>{33.33, 33.33} << QList<qint64>{0, 0, 1};
        QTest::newRow("33,33 + 33,33 de 0,02")
            << 0.02 << QList<double>{33.33, 33.33} << QList<qint64>{1, 0, 1};
        QTest::newRow("33,33 + 33,33 de 0,03")
            << 0.03 << QList<double>{33.33, 33.33} << QList<qint64>{1, 1, 1};
        QTest::newRow("33,33 + 33,33 de 1,01")
            << 1.01 << QList<double>{33.33, 33.33} << QList<qint64>{34, 33, 34};
        // Beyond 100 %, at 12 digits: 120 % of the whole in parts, 119.999.999.999.998,8 cents rounded up to
        // the cent and split in halves, the odd cent to the first.
        QTest::newRow("60 + 60 de 999.999.999.999,99")
            << 999999999999.99 << QList<double>{60, 60}
            << QList<qint64>{60000000000000, 59999999999999, -20000000000000};
    }
    void exataEmQualquerTamanho() {
        QFETCH(double, total);
        QFETCH(QList<double>, pcts);
        QFETCH(QList<qint64>, esperado);
        QCOMPARE(emCentavos(repartirPorPercentuais(Dinheiro(total), pcts)), esperado);
    }

    // Over many random totals and percentages (sums below, at and above 100), the parts and the rest add
    // up to the total to the cent and each lies within a cent of its exact share (beyond 100 %, of the parts'
    // total rounded to the cent). REPARTICAO_SEED reruns one.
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
                // Whole percents, two decimals, or any double (read at its hundredth).
                const int tipo = g.bounded(3);
                pcts << (tipo == 0   ? double(g.bounded(101))
                         : tipo == 1 ? g.bounded(10001) / 100.0
                                     : g.bounded(100.0));
            }
            // Half the cases are pairs completed to 100, as a closing's are.
            if (n == 2 && g.bounded(2) == 0)
                pcts[1] = 100 - pcts[0];
            // Percentages count at the hundredth; the exact shares are those of the hundredths.
            QList<qint64> centesimos;
            qint64 soma = 0;
            for (double p : pcts) {
                centesimos << std::llround(p * 100);
                soma += centesimos.last();
            }
            // Up to 100 %, percentages of the whole with the rest last. Beyond it, each part its percentage
            // of the whole: their total rounded to the cent is split in proportion, the rest is what is left.
            const qint64 partesTotal =
                soma <= 10000 ? centavos : qint64(std::llround((long double)centavos * soma / 10000));
            const long double base = std::max<qint64>(soma, 10000);
            QList<long double> exatas;
            QList<long double> proporcionais;
            for (qint64 p : centesimos) {
                exatas << (long double)partesTotal * p / base;
                proporcionais << (long double)centavos * p / soma;
            }
            exatas << (soma <= 10000 ? (long double)centavos * (10000 - soma) / 10000
                                     : (long double)(centavos - partesTotal));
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
