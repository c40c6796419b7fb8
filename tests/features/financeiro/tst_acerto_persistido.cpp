/*
 * Checks how stored settlements are read from JSON into three record types: the general, the crew
 * and the owner one. Small JSON texts are parsed by obj() and given to fromJson, and where the
 * types share a field or a derived value, the same object is read by more than one of them to
 * prove they agree. The tables fix what each reader does with a value of the wrong kind, and the
 * later tests cover trip numbers and carried balances.
 */
#include "features/acertos/data/acerto_persistido.h"
#include "support/dinheiro_qtest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// Text that does not parse, or whose top level is not an object, gives an empty object without any
// error. A typo in a test literal therefore shows up as default values, not as a parse failure.
QJsonObject obj(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}
} // namespace

// Stored settlements are read leniently: one malformed value must never hide the record or the others.
class TstAcertoPersistido : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyObjectGivesEmptyClosedRecord() {
        const AcertoPersistido a = AcertoPersistido::fromJson({});
        QVERIFY(a.id.isEmpty() && a.status.toJson().isEmpty() && a.fechadoEm.isEmpty());
        QCOMPARE(a.numero, 0);
        QCOMPARE(a.valorDonoLiquido, 0.0);
        QVERIFY(a.viagensSnapshot.isEmpty() && a.bonusMestreSnapshot.isEmpty());
        // A record without a status must not pass for an open settlement.
        QVERIFY(a.status.toJson() != QLatin1String("aberto"));
        const AcertoTripulacaoPersistido t = AcertoTripulacaoPersistido::fromJson({});
        QCOMPARE(t.qtdViagens(), 0);
        QCOMPARE(t.saldoTripulacaoCarregado(), 0.0);
        QVERIFY(AcertoDonoPersistido::fromJson({}).bonusDecimoSnapshot.isEmpty());
    }

    // Each value is a raw piece of JSON spliced in after the key, so the rows can tell the text
    // "40" from the number 40, true and null.
    void numberReader_data() {
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("texto inteiro") << QByteArray(R"("40")") << 40.0;
        QTest::newRow("texto com brancos") << QByteArray(R"(" 40.5 ")") << 40.5;
        // Only a point is accepted as decimal mark here. The whole value becomes 0, not 40, unlike
        // the percentages in AcertoConfig, where a comma is read.
        QTest::newRow("virgula decimal nao le") << QByteArray(R"("40,5")") << 0.0;
        // true reads as 0, not 1; booleans are not taken as numbers.
        QTest::newRow("booleano") << QByteArray("true") << 0.0;
        QTest::newRow("texto vazio") << QByteArray(R"("")") << 0.0;
        QTest::newRow("numero") << QByteArray("37.25") << 37.25;
        QTest::newRow("nulo") << QByteArray("null") << 0.0;
    }
    void numberReader() {
        QFETCH(QByteArray, valor);
        QFETCH(double, esperado);
        // The same object goes to both record types, so their percentage readers cannot drift
        // apart unnoticed.
        const QJsonObject o = obj("{\"pct_dono\":" + valor + "}");
        QCOMPARE(AcertoPersistido::fromJson(o).pctDono, esperado);
        QCOMPARE(AcertoDonoPersistido::fromJson(o).pctDono, esperado);
    }

    void integerReader_data() {
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<int>("esperado");
        QTest::newRow("fracionario truncado") << QByteArray("3.7") << 3;
        // Truncation goes toward zero: -3.7 gives -3, where rounding down would give -4.
        QTest::newRow("negativo truncado para zero") << QByteArray("-3.7") << -3;
        QTest::newRow("texto inteiro") << QByteArray(R"("3")") << 3;
        // Text must be a whole number as written. "3.0" gives 0, although the JSON number 3.7 is
        // accepted and cut to 3.
        QTest::newRow("texto com ponto") << QByteArray(R"("3.0")") << 0;
        QTest::newRow("inteiro") << QByteArray("12") << 12;
        QTest::newRow("booleano") << QByteArray("false") << 0;
    }
    void integerReader() {
        QFETCH(QByteArray, valor);
        QFETCH(int, esperado);
        QCOMPARE(AcertoPersistido::fromJson(obj("{\"numero\":" + valor + "}")).numero, esperado);
    }

    void textReaderTakesAnyValuesText() {
        const AcertoPersistido a =
            AcertoPersistido::fromJson(obj(R"({"id":15,"barco_id":null,"status":"fechado"})"));
        // A numeric id is kept as its text, while a null becomes an empty string and not the word
        // "null".
        QCOMPARE(a.id, QStringLiteral("15"));
        QCOMPARE(a.barcoId, QString());
        QCOMPARE(a.status.toJson(), QStringLiteral("fechado"));
    }

    // Non-objects inside a list are dropped one by one. A container of the wrong kind, such as an
    // object where a list belongs or the reverse, gives an empty result.
    void listsKeepOnlyObjects() {
        const AcertoPersistido a = AcertoPersistido::fromJson(
            obj(R"({"viagens_snapshot":[7,{"num":1},"x",null],"vales_snapshot":{"num":1},
                    "bonus_mestre_snapshot":[1,2]})"));
        QCOMPARE(a.viagensSnapshot.size(), 1);
        QCOMPARE(a.viagensSnapshot.first().value(QStringLiteral("num")).toInt(), 1);
        QVERIFY(a.valesSnapshot.isEmpty());
        QVERIFY(a.bonusMestreSnapshot.isEmpty());
    }

    // The first non-null key decides, even when its number is 0 and a later key has one.
    void tripNumbersFromSnapshot() {
        // In order the entries give 1, 2, 3 (3.9 truncated), then 0, which is left out without
        // trying the 5 beside it, a repeated 1 and an object with no number. What remains is 1, 2,
        // 3.
        const QByteArray snap =
            R"([{"num":1},{"numero":"2"},{"viagem_numero":3.9},{"num":0,"numero":5},{"num":1},{}])";
        const QJsonObject o = obj("{\"viagens_snapshot\":" + snap + "}");
        const QList<int> esperado{1, 2, 3};
        QCOMPARE(AcertoPersistido::fromJson(o).numViagensSet(), esperado);
        QCOMPARE(AcertoTripulacaoPersistido::fromJson(o).numViagensSet(), esperado);
        QCOMPARE(AcertoDonoPersistido::fromJson(o).numViagensSet(), esperado);
        // The trip count is the number of stored objects, so the repeated, zero and numberless
        // entries count here although they add no trip number.
        QCOMPARE(AcertoTripulacaoPersistido::fromJson(o).qtdViagens(), 6);
        // A null first key falls through to the next.
        QCOMPARE(numViagensDeSnapshot({obj(R"({"num":null,"numero":4})")}), QList<int>{4});
    }

    // The crew carries -120.5 + 20 = -100.5. The owner carries 1000 - 300.25 - 50 = 649.75, as
    // withdrawals come off and the earlier balance is added with its sign.
    void carriedBalances() {
        const QJsonObject o = obj(R"({"saldo_tripulacao":-120.5,"saldo_tripulacao_anterior":20,
            "valor_dono_liquido":1000,"total_retiradas_dono":300.25,"saldo_dono_anterior":-50})");
        const AcertoPersistido a = AcertoPersistido::fromJson(o);
        QCOMPARE(a.saldoTripulacaoCarregado(), -100.5);
        QCOMPARE(a.saldoDonoCarregado(), 649.75);
        QCOMPARE(AcertoTripulacaoPersistido::fromJson(o).saldoTripulacaoCarregado(), -100.5);
        QCOMPARE(AcertoDonoPersistido::fromJson(o).saldoDonoCarregado(), 649.75);
    }

    // The two records differ only in the key that holds the withdrawal list, and the fields read
    // beside it must come out equal.
    void ownerRecordReadsBothWithdrawalKeysAlike() {
        const QJsonObject base = obj(R"({"id":"d1","valor_dono_liquido":10,"data_fim":"2026-03-31"})");
        QJsonObject a = base, b = base;
        a.insert(QStringLiteral("retiradas_snapshot"), QJsonArray{QJsonObject{{"valor", 5}}});
        b.insert(QStringLiteral("retiradas_dono_snapshot"), QJsonArray{QJsonObject{{"valor", 5}}});
        const AcertoDonoPersistido da = AcertoDonoPersistido::fromJson(a);
        const AcertoDonoPersistido db = AcertoDonoPersistido::fromJson(b);
        QCOMPARE(da.id, db.id);
        QCOMPARE(da.dataFim, QStringLiteral("2026-03-31"));
        QCOMPARE(da.valorDonoLiquido, db.valorDonoLiquido);
        // The listed withdrawal of 5 does not lower the balance. Only total_retiradas_dono does,
        // and it is absent, so the full 10 is carried.
        QCOMPARE(da.saldoDonoCarregado(), 10.0);
    }
};

QTEST_MAIN(TstAcertoPersistido)
#include "tst_acerto_persistido.moc"
