/*
 * Checks the request body for closing a settlement, and the start date shown for one, against a
 * single fixed scenario. Cenario holds a settlement and the reader behind it; its corpo() works
 * out the figures with figurasAcerto, passes them to corpoFecharAcerto and returns the parsed
 * object, plus the raw bytes on request. One test reads the raw bytes for key order and number
 * format, another compares the parsed amounts, and the last calls dataInicioExibicaoAcerto
 * directly on an altered settlement.
 */
#include "features/acertos/data/acerto_fechar.h"
#include "support/dinheiro_qtest.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTime>

namespace {
// Supplies only a rule map and payables. Trips, stored settlements and results come back empty, so
// the trip amounts in the body have to come from the Acerto itself. The fixed clock keeps the
// results independent of the day the tests run.
struct Leitor : AcertoLeitor {
    AcertoConfigMap configs;
    QList<ContaPagar> contas;
    QDateTime agora() const override { return QDateTime(QDate(2025, 6, 15), QTime(10, 0)); }
    AcertoConfigMap configuracoes() const override { return configs; }
    QList<Viagem> viagens() const override { return {}; }
    QList<ContaPagar> contasPagar() const override { return contas; }
    QList<AcertoPersistido> acertos(const QString&) const override { return {}; }
    QList<AcertoTripulacaoPersistido> acertosTripulacao(const QString&) const override { return {}; }
    QList<AcertoDonoPersistido> acertosDono(const QString&) const override { return {}; }
    std::optional<QList<BarcoAlocacao>> alocacoes(const QString&) const override { return std::nullopt; }
    std::optional<QJsonObject> dre(const QString&) const override { return std::nullopt; }
};

// Builds a payable paid in full: valor and valorPago are equal, so the expected amounts hold
// whichever of the two is read. It is tied to b1, the boat id corpo() passes.
ContaPagar paga(const char* id, const char* origem, const char* descricao, double valor, const char* dia) {
    ContaPagar c;
    c.id = QString::fromLatin1(id);
    c.origem = QString::fromLatin1(origem);
    c.descricao = QString::fromUtf8(descricao);
    c.status = EstadoContaPagar::Paga;
    c.valor = c.valorPago = Dinheiro(valor);
    c.pagoEm = QString::fromLatin1(dia);
    c.barcoId = QStringLiteral("b1");
    return c;
}

// A boat's first settlement (start 1900): two trips of 6000 and 4000, 50/50, a receiver of 10 %, an
// advance of 300, a withdrawal of 200 and a carried owner balance of 1000.
struct Cenario {
    Leitor l;
    Acerto a;
    // The rule leaves both percentages unset, and the tests expect that to split 50/50. Changing
    // what an unset rule gives would move nearly every amount expected below.
    Cenario(bool descontarVales, bool individual) {
        AcertoConfig c;
        c.viagens = QStringLiteral("2");
        c.descontarVales = descontarVales;
        c.descontarValesIndividual = individual;
        c.receptores = {{"ana", "10"}};
        // Rules are keyed by boat name, not id, so this text must stay equal to the name corpo()
        // hands to figurasAcerto.
        l.configs.insert(QStringLiteral("Mar"), c);
        // The payable is described as "Ana" while the receiver is "ana"; with the individual
        // deduction on, its 50 is still expected under that receiver.
        l.contas = {paga("cp-retirada", "retirada_dono", "Retirada", 200, "2025-03-05"),
                    paga("cp-ana", "vale_usuario", "Ana", 50, "2025-03-06")};
        a.id = QStringLiteral("acerto-b1-v1-v2");
        a.periodo = QStringLiteral("Março/2025");
        a.status = EstadoAcerto::Aberto;
        a.dataInicio = QStringLiteral("1900-01-01");
        a.dataFim = QStringLiteral("2025-06-15");
        a.mesesAcerto = 2;
        a.saldoDonoAnterior = Dinheiro(1000);
        AcertoViagem v1;
        v1.id = QStringLiteral("v1");
        v1.num = 1;
        v1.status = EtapaViagem::Fechada;
        v1.data = QStringLiteral("2025-02-10");
        v1.receitas = Dinheiro(9000);
        v1.despesas = Dinheiro(3000);
        v1.resultado = Dinheiro(6000);
        v1.tripulacao = {QJsonObject{{"nome", "Zé"}, {"partes", 1}},
                         QJsonObject{{"nome", "Rui"}, {"partes", 3}}};
        // Copied once the crew is set, so both trips share the same 1 and 3 parts. Only the result
        // differs, which makes the crew halves 3000 and 2000.
        AcertoViagem v2 = v1;
        v2.id = QStringLiteral("v2");
        v2.num = 2;
        v2.data = QStringLiteral("2025-03-01");
        v2.resultado = Dinheiro(4000);
        a.viagens = {v1, v2};
        a.vales = {{"2025-03-02", "Vale", Dinheiro(300)}};
    }
    QJsonObject corpo(QByteArray* bruto = nullptr) const {
        const AcertoFiguras f = figurasAcerto(l, a, "b1", "Mar", {QStringLiteral("admin"), std::nullopt});
        const QByteArray json = corpoFecharAcerto(a, "b1", f, l.agora()).toJson();
        if (bruto)
            *bruto = json;
        // The parsed object keeps neither the order in which keys were written nor the difference
        // between 50.0 and 50, so a test on either has to read bruto.
        return QJsonDocument::fromJson(json).object();
    }
};
} // namespace

class TstAcertoFechar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bodyKeysInTheServicesOrder() {
        QByteArray bruto;
        Cenario(true, true).corpo(&bruto);
        const QList<QByteArray> chaves{"barco_id",
                                       "viagem_ids",
                                       "periodo_label",
                                       "meses_acerto",
                                       "data_inicio",
                                       "data_fim",
                                       "pct_dono",
                                       "pct_tripulacao",
                                       "descontar_vales",
                                       "total_receitas",
                                       "total_despesas",
                                       "lucro_bruto",
                                       "valor_dono_bruto",
                                       "total_retiradas_dono",
                                       "valor_dono_liquido",
                                       "valor_tripulacao",
                                       "total_vales",
                                       "saldo_tripulacao",
                                       "viagens_snapshot",
                                       "pescadores_snapshot",
                                       "receptores_snapshot",
                                       "vales_snapshot",
                                       "retiradas_dono_snapshot"};
        qsizetype pos = 0;
        for (const QByteArray& k : chaves) {
            // Each search starts where the previous key was found, so a key written too early is
            // missed and indexOf gives -1, which fails the check. The quotes and colon stop a key
            // from matching inside a longer name.
            const qsizetype at = bruto.indexOf("\"" + k + "\":", pos);
            QVERIFY2(at >= pos, k.constData());
            pos = at;
        }
        // The settlement starts on 1900-01-01, yet the body carries the first trip's date.
        QVERIFY(bruto.startsWith(
            R"({"barco_id":"b1","viagem_ids":["v1","v2"],"periodo_label":"Março/2025","meses_acerto":2,"data_inicio":"2025-02-10")"));
        // Doubles keep a fraction; whole-number fields are integers.
        QVERIFY(bruto.contains(R"("pct_dono":50.0,"pct_tripulacao":50.0,"descontar_vales":true)"));
        // The crew's half of 6000 is 3000, and 1 part of 4 makes 750. The crew entry has no id or
        // role, so both go out as empty strings, and the integer 1 given for partes is written as
        // 1.0.
        QVERIFY(bruto.contains(
            R"({"num":1,"data":"2025-02-10","lucro":6000.0,"pescadores":[{"pescador_id":"","nome":"Zé","funcao":"","partes":1.0,"salario":750.0,"valor":750.0,"viagem_num":1,"viagem_data":"2025-02-10"})"));
        // The closing brackets are part of the match: they pin a single withdrawal and nothing
        // after this key.
        QVERIFY(bruto.contains(
            R"("retiradas_dono_snapshot":[{"descricao":"Retirada","data":"2025-03-05","valor":200.0,"conta_pagar_id":"cp-retirada"}]})"));
    }

    void figuresAndReceivers_data() {
        QTest::addColumn<bool>("descontar");
        QTest::addColumn<bool>("individual");
        QTest::addColumn<double>("saldoTripulacao");
        QTest::addColumn<double>("valesReceptor");
        // The crew's 5000 less the 300 advance leaves 4700; the second row keeps the full 5000.
        QTest::newRow("desconta tudo") << true << true << 4700.0 << 50.0;
        QTest::newRow("sem desconto") << false << false << 5000.0 << 0.0;
    }
    void figuresAndReceivers() {
        QFETCH(bool, descontar);
        QFETCH(bool, individual);
        QFETCH(double, saldoTripulacao);
        QFETCH(double, valesReceptor);
        const QJsonObject c = Cenario(descontar, individual).corpo();
        QCOMPARE(c.value("lucro_bruto").toDouble(), 10000.0);
        QCOMPARE(c.value("valor_dono_bruto").toDouble(), 5000.0);
        // 5000 less the receiver's 10 %, which is 500. Neither the 200 withdrawal nor the carried
        // 1000 changes this net; each is reported or shared out separately.
        QCOMPARE(c.value("valor_dono_liquido").toDouble(), 4500.0);
        QCOMPARE(c.value("total_retiradas_dono").toDouble(), 200.0);
        QCOMPARE(c.value("valor_tripulacao").toDouble(), 5000.0);
        QCOMPARE(c.value("total_vales").toDouble(), 300.0); // carried whether or not it is discounted
        QCOMPARE(c.value("vales_snapshot").toArray().size(), 1);
        QCOMPARE(c.value("saldo_tripulacao").toDouble(), saldoTripulacao);
        const QJsonObject r = c.value("receptores_snapshot").toArray().at(0).toObject();
        QCOMPARE(r.value("pct").toDouble(), 10.0);
        QCOMPARE(r.value("parte").toDouble(), 500.0);
        // The receiver's 10 % also applies to the carried owner balance of 1000.
        QCOMPARE(r.value("saldo_anterior").toDouble(), 100.0);
        QCOMPARE(r.value("total_vales").toDouble(), valesReceptor);
        // 500 of this settlement plus 100 carried is 600, less the receiver's own advances: 550
        // when the 50 is deducted.
        QCOMPARE(r.value("valor").toDouble(), 600.0 - valesReceptor);
        QCOMPARE(r.value("vales").toArray().size(), individual ? 1 : 0);
        const QJsonArray pescadores = c.value("pescadores_snapshot").toArray();
        QCOMPARE(pescadores.size(), 2);
        // Zé: 1 of 4 shares of 3000 and of 2000.
        QCOMPARE(pescadores.at(0).toObject().value("valor").toDouble(), 1250.0);
        // Fishermen are merged across trips: Rui sailed on both and has one entry counting 2.
        QCOMPARE(pescadores.at(1).toObject().value("qtd_viagens").toInt(), 2);
    }

    void startShownForTheFirstSettlement_data() {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<bool>("comViagens");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("data real") << "2025-01-05" << true << "2025-01-05";
        // A start in 1900 stands for no earlier settlement, so the first trip's date replaces it.
        // Without trips the end date is used, and an unreadable start is treated like 1900.
        QTest::newRow("1900 usa a primeira viagem") << "1900-01-01" << true << "2025-02-10";
        QTest::newRow("sem viagens usa o fim") << "1900-01-01" << false << "2025-06-15";
        QTest::newRow("ilegivel") << "?" << true << "2025-02-10";
    }
    void startShownForTheFirstSettlement() {
        QFETCH(QString, inicio);
        QFETCH(bool, comViagens);
        QFETCH(QString, esperado);
        Cenario c(false, false);
        c.a.dataInicio = inicio;
        if (!comViagens)
            c.a.viagens.clear();
        QCOMPARE(dataInicioExibicaoAcerto(c.a, c.l.agora()), esperado);
    }
};

QTEST_MAIN(TstAcertoFechar)
#include "tst_acerto_fechar.moc"
