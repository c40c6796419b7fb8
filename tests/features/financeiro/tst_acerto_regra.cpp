/*
 * Checks how a boat's settlement configuration, kept as text, becomes numbers: trips per
 * settlement, the owner and crew percentages and the list of receivers. Some tests convert a
 * configuration directly and others look it up in a map by boat name first. Unusable text falls
 * back to a default or drops the entry instead of failing.
 */
#include "features/acertos/data/acerto_regra.h"

#include <QTest>

Q_DECLARE_METATYPE(AcertoConfig)

namespace {
// The values stay as text, since parsing them is what is tested. The remaining fields keep the
// defaults of AcertoConfig.
AcertoConfig config(const char* viagens, const char* pctDono, const char* pctTrip) {
    AcertoConfig c;
    c.viagens = QString::fromUtf8(viagens);
    c.pctDono = QString::fromUtf8(pctDono);
    c.pctTrip = QString::fromUtf8(pctTrip);
    return c;
}
} // namespace

class TstAcertoRegra : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The fallback is 3 trips and a 50/50 split, and the two percentages add up to 100 in every
    // row.
    void rule_data() {
        QTest::addColumn<AcertoConfig>("c");
        QTest::addColumn<int>("viagens");
        QTest::addColumn<double>("dono");
        QTest::addColumn<double>("trip");
        QTest::newRow("padrao") << AcertoConfig() << 3 << 50.0 << 50.0;
        QTest::newRow("viagens zero") << config("0", "", "") << 3 << 50.0 << 50.0;
        QTest::newRow("viagens negativas") << config("-2", "", "") << 3 << 50.0 << 50.0;
        // A trip count must be a positive whole number, so "2,5" is replaced by 3 and not rounded,
        // though percentages do accept a comma.
        QTest::newRow("viagens decimais") << config("2,5", "", "") << 3 << 50.0 << 50.0;
        QTest::newRow("viagens letras") << config("tres", "", "") << 3 << 50.0 << 50.0;
        QTest::newRow("viagens com espacos") << config(" 4 ", "", "") << 4 << 50.0 << 50.0;
        // With only the crew's part given, the owner gets the rest: 100 - 30 = 70.
        QTest::newRow("so tripulacao") << config("", "", "30") << 3 << 70.0 << 30.0;
        // Once the owner's part is given, the crew's text is ignored: 40 for the owner leaves 60,
        // not the 40 written.
        QTest::newRow("dono ignora tripulacao") << config("", "40", "40") << 3 << 40.0 << 60.0;
        // Readable values outside 0 to 100 are brought to the nearest limit, whereas unreadable
        // ones, as in "metade", return to 50.
        QTest::newRow("dono acima de 100") << config("", "120", "") << 3 << 100.0 << 0.0;
        QTest::newRow("dono negativo") << config("", "-5", "") << 3 << 0.0 << 100.0;
        QTest::newRow("dono letras") << config("", "metade", "") << 3 << 50.0 << 50.0;
        QTest::newRow("dono com virgula") << config("", "62,5", "") << 3 << 62.5 << 37.5;
    }
    void rule() {
        QFETCH(AcertoConfig, c);
        QFETCH(int, viagens);
        QFETCH(double, dono);
        QFETCH(double, trip);
        const AcertoRegraCalculada r = regraAcertoDeConfig(c);
        QCOMPARE(r.viagensPorAcerto, viagens);
        QCOMPARE(r.pctDono, dono);
        QCOMPARE(r.pctTripulacao, trip);
    }

    // Looked up by name exactly: another spelling is a boat without configuration.
    void ruleByBoatName() {
        AcertoConfigMap m;
        AcertoConfig c = config("4", "60", "");
        c.descontarVales = true;
        c.receptores = {{"ana", "10"}, {"", "letras"}, {"bia", "5,5"}, {"caio", "150"}};
        m.insert(QStringLiteral("Mar Azul"), c);
        const AcertoRegraCalculada r = regraAcertoCalculada(m, QStringLiteral("Mar Azul"));
        QCOMPARE(r.viagensPorAcerto, 4);
        QVERIFY(r.descontarVales);
        // The sum takes the percentages as written, neither rounded nor capped: 10 + 5.5 + 150 =
        // 115.5, with "letras" adding 0.
        QCOMPARE(r.pctReceptores, 115.5);
        const AcertoRegraCalculada outro = regraAcertoCalculada(m, QStringLiteral("mar azul"));
        QCOMPARE(outro.viagensPorAcerto, 3);
        QCOMPARE(outro.pctDono, 50.0);
        QVERIFY(!outro.descontarVales && !outro.descontarValesIndividual);
        QCOMPARE(outro.pctReceptores, 0.0);
    }

    // Unlike the sum above, the list rounds each percentage to a whole number, caps it at 100 and
    // drops what ends at 0.
    void receivers() {
        AcertoConfig c;
        c.receptores = {{"ana", "0,4"},     {"bia", "0,5"}, {"caio", "150"}, {"  ", "10"},
                        {" dani ", "12,5"}, {"ana", "7"},   {"eva", "x"}};
        // "0,4" rounds to 0 and goes, "0,5" becomes 1, 150 becomes 100 and "12,5" becomes 13. The
        // blank name and the unreadable "x" are dropped; " dani " keeps its spaces. The second ana
        // stays, in its own place, because only the first was rounded away.
        const QList<AcertoReceptorCalculado> esperado{{"bia", "Receptor", 1},
                                                      {"caio", "Receptor", 100},
                                                      {" dani ", "Receptor", 13},
                                                      {"ana", "Receptor", 7}};
        QCOMPARE(receptoresAcertoDeConfig(c), esperado);
        // A boat missing from the map has no receivers, so callers get an empty list.
        QVERIFY(receptoresAcertoCalculados({}, QStringLiteral("Sem Config")).isEmpty());
    }
};

QTEST_MAIN(TstAcertoRegra)
#include "tst_acerto_regra.moc"
