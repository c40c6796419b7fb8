/*
 * Checks how trips, live or read back from a settlement's stored JSON, become AcertoViagem
 * records, and how the crew's pay is worked out from them. The tests follow that path: a trip is
 * converted, its crew rows are cleaned, the crew's percentage of the result is split by shares,
 * and the pay is added up per fisherman over several trips. The pay tests build their trips
 * directly with viva(), so they do not depend on the conversion. Each test makes its own data, and
 * no state passes between them.
 */
#include "features/acertos/data/acerto_viagens.h"
#include "support/dinheiro_qtest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>
#include <QVariantMap>

namespace {
// Text that does not parse gives an empty object and no error, so a typo in a test's JSON shows up
// later as missing values.
QJsonObject obj(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}
// An element that is not an object still yields an entry, an empty object, so the list keeps the
// length of the array.
QList<QJsonObject> objs(const char* json) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(QByteArray(json)).array())
        out.append(v.toObject());
    return out;
}
// Builds an already converted trip. The day comes from the last digit of the number, so trip 4 is
// dated 2025-03-04, and the default status is a closed trip, one that counts for pay.
AcertoViagem viva(int num, const char* id, double receitas, double despesas, double resultado,
                  const char* tripulacao = "[]", const char* status = "fechada") {
    AcertoViagem a;
    a.id = QString::fromLatin1(id);
    a.num = num;
    a.status = decltype(a.status)::fromJson(QString::fromLatin1(status));
    a.data = QStringLiteral("2025-03-0%1").arg(num % 10);
    a.receitas = Dinheiro(receitas);
    a.despesas = Dinheiro(despesas);
    a.resultado = Dinheiro(resultado);
    a.tripulacao = objs(tripulacao);
    return a;
}
QList<double> pagamentos(const QList<QJsonObject>& rows) {
    QList<double> out;
    for (const QJsonObject& r : rows)
        out.append(r.value(QLatin1String("salario")).toDouble());
    return out;
}
} // namespace

// Covers the conversion of trips and crew rows, the completion of stored items from live trips,
// and the pay figures, with amounts given both as numbers and as Brazilian-format text.
class TstAcertoViagens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void liveTripStatusDateAndCrew_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("esperado");
        // A trip still at sea, or with its sales entered, is taken as closed for the settlement;
        // open and settled trips keep their status.
        QTest::newRow("em viagem conta fechada") << "em_viagem"
                                                 << "fechada";
        QTest::newRow("aberta fica") << "aberta"
                                     << "aberta";
        QTest::newRow("acertada fica") << "acertada"
                                       << "acertada";
        QTest::newRow("vendas lancadas") << "vendas_lancadas"
                                         << "fechada";
    }
    void liveTripStatusDateAndCrew() {
        QFETCH(QString, status);
        QFETCH(QString, esperado);
        Viagem v;
        v.id = QStringLiteral("v1");
        v.numero = 4;
        v.status = ViagemStatus::fromJson(status);
        v.dataSaida = QStringLiteral("2025-03-01");
        v.criadoEm = QStringLiteral("2025-02-27T10:00:00Z");
        const QList<QJsonObject> padrao = objs(R"([{"nome":"Zé","partes":1}])");
        // Without result figures the trip still converts, with a result of zero. The departure
        // date is used rather than the creation date, and the default crew fills in because the
        // trip has no crew snapshot yet.
        const AcertoViagem semDre = viagemParaAcerto(v, std::nullopt, padrao);
        QCOMPARE(semDre.status.toJson(), esperado);
        QCOMPARE(semDre.data, QStringLiteral("2025-03-01"));
        QCOMPARE(semDre.resultado, 0.0);
        QCOMPARE(semDre.tripulacao, padrao);
        // Once the trip has its own crew snapshot, that one must win over the default crew, which
        // is still passed in below.
        v.tripulacaoSnapshot = objs(R"([{"nome":"Ana","partes":2}])");
        // The three totals mix forms on purpose: text with a decimal comma, a plain number, and
        // text where the dot groups thousands, so "1.034,5" is 1034.5.
        const AcertoViagem comDre = viagemParaAcerto(
            v, obj(R"({"total_receitas":"1234,5","total_despesas":200,"resultado":"1.034,5"})"), padrao);
        QCOMPARE(comDre.receitas, 1234.5);
        QCOMPARE(comDre.despesas, 200.0);
        QCOMPARE(comDre.resultado, 1034.5); // read as a closed settlement's snapshot reads it
        QCOMPARE(comDre.tripulacao, v.tripulacaoSnapshot);
    }

    void allocationsAsCrewRows() {
        // Names and roles are trimmed, and the number is read from the front of "1,5 partes" as
        // 1.5. Of the three allocations only this one survives: zero shares and a blank name each
        // drop a row.
        BarcoAlocacao a{.pescador = " José ", .funcao = " Mestre ", .partes = "1,5 partes"};
        BarcoAlocacao zero{.pescador = "Rui", .funcao = "Cozinheiro", .partes = "0"};
        BarcoAlocacao semNome{.pescador = "  ", .funcao = "Gelador", .partes = "1"};
        const QList<QJsonObject> rows = tripulacaoSnapshotDeAlocacoes({a, zero, semNome});
        QCOMPARE(rows, (QList<QJsonObject>{QJsonObject{
                           {"pescador_id", ""}, {"nome", "José"}, {"funcao", "Mestre"}, {"partes", 1.5}}}));
    }

    void snapshotCompletedFromLiveTrips() {
        // Live trip 4 differs from the stored item in date and result, so the checks below can
        // tell which source each field came from.
        const QList<AcertoViagem> vivas{viva(4, "v4", 900, 300, 600, R"([{"nome":"Ana","partes":1}])"),
                                        viva(5, "v5", 10, 5, 5)};
        const QList<AcertoViagem> r =
            viagensAcertoDeSnapshot(objs(R"([{"num":4,"data":"2025-04-01","lucro":"R$ 1.000,00"}])"), vivas);
        QCOMPARE(r.size(), 1);
        // The stored item wins where it has a value: its date, and its "lucro" of 1000 instead of
        // the live result of 600. The id, status, income, expenses and crew, which it lacks, come
        // from the live trip with the same number.
        QCOMPARE(r[0].id, QStringLiteral("v4"));
        QCOMPARE(r[0].status.toJson(), QStringLiteral("fechada"));
        QCOMPARE(r[0].data, QStringLiteral("2025-04-01"));
        QCOMPARE(r[0].receitas, 900.0);
        QCOMPARE(r[0].despesas, 300.0);
        QCOMPARE(r[0].resultado, 1000.0);
        QCOMPARE(r[0].tripulacao.size(), 1);

        // With no live trips to draw on, a stored trip is taken as settled, and the fields it
        // lacks stay empty or zero.
        const QList<AcertoViagem> sem = viagensAcertoDeSnapshot(objs(R"([{"num":4,"lucro":10}])"));
        QCOMPARE(sem[0].id, QString());
        QCOMPARE(sem[0].status.toJson(), QStringLiteral("acertada"));
        QCOMPARE(sem[0].receitas, 0.0);
        QVERIFY(sem[0].tripulacao.isEmpty());

        // An empty "pescadores" list does not hide the rows under "tripulacao".
        const QList<AcertoViagem> t = viagensAcertoDeSnapshot(
            objs(R"([{"numero":"5","pescadores":[],"tripulacao":[{"nome":"Rui","partes":1}, 3]}])"), vivas);
        // The bare 3 in the crew array is not an object and is dropped, leaving Rui alone. The id
        // proves that a trip number given as the text "5" still finds live trip 5.
        QCOMPARE(t[0].tripulacao.size(), 1);
        QCOMPARE(t[0].id, QStringLiteral("v5"));

        // No item with a number: the live trips stand.
        const QList<AcertoViagem> f = viagensAcertoDeSnapshot(objs(R"([{"num":0},{"numero":"x"}])"), vivas);
        QCOMPARE(f.size(), 2);
        QCOMPARE(f[1].id, QStringLiteral("v5"));
    }

    void storedAdvances() {
        // Amounts follow the same text rules: "150,5" is 150.5 and "1.500,00" is 1500. A null date
        // and a missing description both become empty text.
        const QList<AcertoVale> v = valesTripulacaoFromSnapshot(objs(
            R"([{"data":"2025-03-01","descricao":"Vale","valor":"150,5"},{"data":null,"valor":"1.500,00"}])"));
        QCOMPARE(v, (QList<AcertoVale>{{"2025-03-01", "Vale", Dinheiro(150.5)}, {"", "", Dinheiro(1500)}}));
    }

    void crewRowsNormalised() {
        // Five entries go in and two come out: the blank name, the zero shares and the bare 7 are
        // dropped. "pescador" and "id" are accepted in place of "nome" and "pescador_id".
        const QList<QJsonObject> rows = normalizarTripulacaoSnapshot(QJsonValue(QJsonArray::fromVariantList(
            {QVariantMap{{"nome", " "}, {"partes", 1}}, QVariantMap{{"nome", "Ana"}, {"partes", 0}},
             QVariantMap{{"pescador", "José"}, {"partes", "2"}, {"id", "p9"}},
             QVariantMap{{"nome", "Rui"}, {"partes", 1}, {"valor", QVariant()}}, 7})));
        QCOMPARE(rows.size(), 2);
        // The whole object is compared, so this also proves that a row stored without pay gains no
        // "salario" or "valor" key.
        QCOMPARE(rows[0],
                 (QJsonObject{{"pescador_id", "p9"}, {"nome", "José"}, {"funcao", ""}, {"partes", 2.0}}));
        QCOMPARE(rows[1].value("salario").toDouble(), 0.0);
        // The invalid QVariant becomes a JSON null. The key must survive with pay reading as 0, so
        // that a row stored with empty pay stays distinct from one that never had any.
        QVERIFY(rows[1].contains("valor"));
        QVERIFY(normalizarTripulacaoSnapshot(QJsonValue(QStringLiteral("x"))).isEmpty());
    }

    void payByShares_data() {
        QTest::addColumn<QByteArray>("tripulacao");
        QTest::addColumn<QList<double>>("esperado");
        // The trip's result is 1000 and the crew gets 50 percent, so 500 is split over 4 shares at
        // 125 each: 125 for A and 375 for B.
        QTest::newRow("por partes") << QByteArray(R"([{"nome":"A","partes":1},{"nome":"B","partes":3}])")
                                    << QList<double>{125, 375};
        // A's own salary of 300 replaces the 125 from the split, but A's share still counts in the
        // divisor. B therefore stays at 375 and does not rise to 500.
        QTest::newRow("salario proprio conta nas partes")
            << QByteArray(R"([{"nome":"A","partes":1,"salario":300},{"nome":"B","partes":3}])")
            << QList<double>{300, 375};
        QTest::newRow("sem partes validas") << QByteArray(R"([{"nome":"A","partes":0}])") << QList<double>{};
    }
    void payByShares() {
        QFETCH(QByteArray, tripulacao);
        QFETCH(QList<double>, esperado);
        const AcertoViagem v = viva(2, "v2", 0, 0, 1000, tripulacao.constData());
        const QList<QJsonObject> rows = pescadoresSnapshotParaViagem(v, 50);
        QCOMPARE(pagamentos(rows), esperado);
        // Pay is written under two keys that must stay equal, and each row carries its trip's
        // number and date.
        for (const QJsonObject& r : rows) {
            QCOMPARE(r.value("valor"), r.value("salario"));
            QCOMPARE(r.value("viagem_num").toInt(), 2);
            QCOMPARE(r.value("viagem_data").toString(), v.data);
        }
    }

    void consolidationPerFisherman() {
        // Ana appears with the same id in all three trips. José has no id and is spelled in two
        // ways, and in trip 2 he also holds a second role. Trip 3 is open and must not count; it
        // alone would add 2500 to Ana's pay.
        const QList<AcertoViagem> viagens{
            viva(
                1, "v1", 0, 0, 1000,
                R"([{"pescador_id":"p1","nome":"Ana","partes":1},{"nome":"José ","funcao":"Gelador","partes":1}])"),
            viva(
                2, "v2", 0, 0, 600,
                R"([{"pescador_id":"p1","nome":"Ana","partes":2},{"nome":"jose","funcao":"Gelador","partes":1},
                    {"nome":"jose","funcao":"Cozinheiro","partes":1}])"),
            viva(3, "v3", 0, 0, 5000, R"([{"pescador_id":"p1","nome":"Ana","partes":1}])", "aberta"),
        };
        const QList<QJsonObject> c = pescadoresAcertoSnapshot(viagens, 50);
        QCOMPARE(c.size(), 3);
        // Trip 1: 500 by 2 shares; trip 2: 300 by 4 shares.
        QCOMPARE(c[0].value("qtd_viagens").toInt(), 2);
        QCOMPARE(c[0].value("salario").toDouble(), 250.0 + 150.0);
        // Shares are not added up: Ana has 1 in the first trip and 2 in the second, and 2 is
        // expected, not 3.
        QCOMPARE(c[0].value("partes").toDouble(), 2.0);
        QCOMPARE(c[0].value("viagens").toArray().size(), 2);
        // "José " and "jose" in the same role merge into one row, which shows the trimmed name
        // from the first trip. His pay is 250 plus one share of 75.
        QCOMPARE(c[1].value("nome").toString(), QStringLiteral("José"));
        QCOMPARE(c[1].value("valor").toDouble(), 250.0 + 75.0);
        // The same name in another role stays a separate row, so the cook's 75 is not added to the
        // 325 above.
        QCOMPARE(c[2].value("funcao").toString(), QStringLiteral("Cozinheiro"));
        QCOMPARE(c[2].value("qtd_viagens").toInt(), 1);

        // The screens' record carries the same figures, read once.
        const QList<AcertoTripulante> t = tripulantesAcerto(viagens, 50);
        // The records come in the same order as the JSON rows, so each index here names the same
        // person and role as above.
        QCOMPARE(t.size(), 3);
        QCOMPARE(t[0].nome, QStringLiteral("Ana"));
        QCOMPARE(t[0].valor, 250.0 + 150.0);
        QCOMPARE(t[0].partes, 2.0);
        QCOMPARE(t[0].qtdViagens, 2);
        QCOMPARE(t[1].funcao, QStringLiteral("Gelador"));
        QCOMPARE(t[1].valor, 250.0 + 75.0);
        QCOMPARE(t[2].qtdViagens, 1);
    }
};

// Each of these test sources defines its own main(), so each has to be built as a separate
// program.
QTEST_MAIN(TstAcertoViagens)
#include "tst_acerto_viagens.moc"
