#include "core/clock/clock_providers.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/standin_fixture.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QTest>
#include <cmath>

namespace {

qint64 centavos(double v) {
    return std::llround(v * 100.0);
}

// The demo organisation as its owner, read with plain calls.
struct Demo {
    StandinFixture f;
    QString token = f.signIn(QStringLiteral("dono")).value("access_token").toString();

    QJsonValue get(const QString& caminho) {
        const Answer a = call(f.port(), "GET", ("/v1" + caminho).toStdString(), {}, token);
        return a.status == 200 ? a.json : QJsonValue(a.status);
    }
    QString barco(const QString& nome) {
        return f.server().store().scalar("SELECT id FROM barcos WHERE nome = ?", {nome}).toString();
    }
    // A payable as a seed file or an earlier service leaves it, straight into the store.
    void conta(const QString& id, const QString& barco, const QString& categoria, const QString& descricao,
               double valor, double pago, const QString& status, const QString& vencimento,
               const QVariant& pagoEm = {}, const QVariant& origem = {}, const QVariant& fornecedor = {}) {
        f.server().store().exec(
            "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, valor_pago, "
            "vencimento, "
            "status, pago_em, origem, fornecedor_id) SELECT ?, conta_id, id, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM "
            "barcos "
            "WHERE id = ?",
            {id, categoria, descricao, valor, pago, vencimento, status, pagoEm, origem, fornecedor, barco});
    }
    static double soma(const QJsonArray& linhas, const char* campo) {
        double t = 0;
        for (const QJsonValue& l : linhas)
            t += l.toObject().value(QLatin1String(campo)).toDouble();
        return t;
    }
};

} // namespace

// The service's reports over the demo organisation, read as the report screens read them: what each one
// holds agrees with the records the other screens list (payables, settlements) and with the other reports.
class TstStandinRelatorios : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Por Fornecedor over a period that covers every date holds open exactly what the payables list holds
    // open, payables without a due date included (they are owed now); a period away from today leaves those
    // out.
    void suppliersHoldWhatThePayablesListHolds_data() {
        QTest::addColumn<double>("pago");
        QTest::addColumn<QString>("status");
        QTest::newRow("no due date, open") << 0.0 << "aberta";
        QTest::newRow("no due date, partly paid") << 400.0 << "autorizada";
        QTest::newRow("no due date, paid") << 1000.0 << "paga";
    }
    void suppliersHoldWhatThePayablesListHolds() {
        QFETCH(double, pago);
        QFETCH(QString, status);
        Demo d;
        const QString fornecedor =
            d.f.server().store().scalar("SELECT id FROM fornecedores ORDER BY rowid").toString();
        d.conta("sem-vencimento", d.barco("Mar Azul"), "Gelo", "Gelo sem data", 1000, pago, status, "",
                status == "paga" ? QVariant(companyToday().toString(Qt::ISODate)) : QVariant(), {},
                fornecedor);
        double aberto = 0, total = 0;
        for (const QJsonValue& v :
             d.get("/contas-pagar?page=1&size=1000").toObject().value("items").toArray()) {
            const QJsonObject c = v.toObject();
            total += c.value("valor").toDouble();
            if (c.value("status").toString() != "paga")
                aberto += c.value("saldo_pendente").toDouble();
        }
        const QJsonArray linhas =
            d.get("/relatorios/gastos-por-fornecedor?data_inicio=2000-01-01&data_fim=2099-12-31").toArray();
        QCOMPARE(centavos(Demo::soma(linhas, "valor_aberto")), centavos(aberto));
        QCOMPARE(centavos(Demo::soma(linhas, "valor_total")), centavos(total));
        bool listada = false;
        for (const QJsonValue& l : linhas)
            for (const QJsonValue& c : l.toObject().value("contas_abertas").toArray())
                if (c.toObject().value("descricao").toString() == "Gelo sem data") {
                    listada = true;
                    QVERIFY(c.toObject().value("vencimento").isNull());
                    QCOMPARE(c.toObject().value("valor").toDouble(), 1000 - pago);
                }
        QCOMPARE(listada, status != "paga");
        const QJsonArray antigas =
            d.get("/relatorios/gastos-por-fornecedor?data_inicio=2000-01-01&data_fim=2000-12-31").toArray();
        QCOMPARE(centavos(Demo::soma(antigas, "valor_total")), 0);
    }

    // Each stored settlement's movements in Vales e Retiradas add up to the advances and withdrawals it
    // discounted: its "total_vales", its "total_retiradas_dono" and its receivers' advances. The demo's
    // closed settlements of Estrela do Sul hold their crew's advances.
    void advancesAddUpToEachSettlement() {
        Demo d;
        int comVales = 0;
        double totalEstrela = 0;
        const QString estrela = d.barco("Estrela do Sul");
        for (const QJsonValue& b : d.get("/barcos").toArray()) {
            const QString barco = b.toObject().value("id").toString();
            for (const QJsonValue& v : d.get("/acertos/?barco_id=" + barco).toArray()) {
                const QJsonObject a = v.toObject();
                double esperado =
                    a.value("total_vales").toDouble() + a.value("total_retiradas_dono").toDouble();
                for (const QJsonValue& r : a.value("receptores_snapshot").toArray())
                    esperado += r.toObject().value("total_vales").toDouble();
                const QJsonArray linhas = d.get("/relatorios/vales-retiradas?barco_id=" + barco +
                                                "&acerto_id=" + a.value("id").toString())
                                              .toArray();
                QVERIFY2(centavos(Demo::soma(linhas, "valor")) == centavos(esperado),
                         qPrintable(QStringLiteral("acerto %1: relatório %2, acerto %3")
                                        .arg(a.value("periodo_label").toString())
                                        .arg(Demo::soma(linhas, "valor"), 0, 'f', 2)
                                        .arg(esperado, 0, 'f', 2)));
                for (const QJsonValue& l : linhas) {
                    QCOMPARE(l.toObject().value("acerto_id").toString(), a.value("id").toString());
                    QCOMPARE(l.toObject().value("status").toString(), QString("pago"));
                }
                comVales += esperado > 0 ? 1 : 0;
                if (barco == estrela)
                    totalEstrela += esperado;
            }
        }
        QVERIFY(comVales > 10);
        QCOMPARE(
            centavos(Demo::soma(d.get("/relatorios/vales-retiradas?barco_id=" + estrela).toArray(), "valor")),
            centavos(totalEstrela));
    }

    // A payable counts as the settlement engine counts it: paid, with a payment day, for what was paid, of
    // the kind its origem names (compared normalised: upper case and blanks too) or its category and
    // description say; anything else is no advance.
    void advancesCountAsTheSettlementsDo_data() {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("pago");
        QTest::addColumn<bool>("comData");
        QTest::addColumn<QString>("tipo"); // empty: not listed
        QTest::addColumn<double>("valor");
        QTest::newRow("origem in upper case") << "VALE_TRIPULACAO"
                                              << "Adiantamento"
                                              << "Zé"
                                              << "paga" << 300.0 << true << "vale_tripulacao" << 300.0;
        QTest::newRow("receiver's, with blanks") << " Vale_Usuario "
                                                 << "Outros"
                                                 << "Ana"
                                                 << "paga" << 300.0 << true << "vale_usuario" << 300.0;
        QTest::newRow("owner's withdrawal") << "Retirada_Dono"
                                            << "Outros"
                                            << "Dono"
                                            << "paga" << 300.0 << true << "retirada_dono" << 300.0;
        QTest::newRow("crew advance by its category")
            << ""
            << "Vale"
            << "Tripulação"
            << "paga" << 300.0 << true << "vale_tripulacao" << 300.0;
        QTest::newRow("paid less than its amount") << "vale_tripulacao"
                                                   << "Vale"
                                                   << "Tripulação"
                                                   << "paga" << 120.0 << true << "vale_tripulacao" << 120.0;
        QTest::newRow("not paid") << "vale_tripulacao"
                                  << "Vale"
                                  << "Tripulação"
                                  << "autorizada" << 120.0 << true << "" << 0.0;
        QTest::newRow("paid without a day") << "vale_tripulacao"
                                            << "Vale"
                                            << "Tripulação"
                                            << "paga" << 300.0 << false << "" << 0.0;
        QTest::newRow("a reserve box's") << "caixa_13"
                                         << "Caixa 13º"
                                         << "José"
                                         << "paga" << 300.0 << true << "" << 0.0;
    }
    void advancesCountAsTheSettlementsDo() {
        QFETCH(QString, origem);
        QFETCH(QString, categoria);
        QFETCH(QString, descricao);
        QFETCH(QString, status);
        QFETCH(double, pago);
        QFETCH(bool, comData);
        QFETCH(QString, tipo);
        QFETCH(double, valor);
        Demo d;
        const QString barco = d.barco("Mar Azul");
        const QString dia = QStringLiteral("2031-05-10");
        d.conta("adiantamento", barco, categoria, descricao, 300, pago, status, dia,
                comData ? QVariant(dia + "T12:00:00Z") : QVariant(),
                origem.isEmpty() ? QVariant() : QVariant(origem));
        const QJsonArray linhas = d.get("/relatorios/vales-retiradas?barco_id=" + barco +
                                        "&data_inicio=2031-01-01&data_fim=2031-12-31")
                                      .toArray();
        QCOMPARE(linhas.size(), tipo.isEmpty() ? 0 : 1);
        if (tipo.isEmpty())
            return;
        const QJsonObject l = linhas.first().toObject();
        QCOMPARE(l.value("origem").toString(), tipo);
        QCOMPARE(l.value("valor").toDouble(), valor);
        QCOMPARE(l.value("data").toString(), dia);
        QCOMPARE(l.value("pessoa").toString(), descricao);
        QCOMPARE(d.get("/relatorios/vales-retiradas?barco_id=" + barco +
                       "&data_inicio=2031-01-01&data_fim=2031-12-31"
                       "&origem=" +
                       tipo)
                     .toArray()
                     .size(),
                 1);
    }

    // The demo's reports agree on the years that had revenue: every earlier year's closed trips have the
    // sales their statements report, so Por Cliente, Produção and Por Período hold the same years, and years
    // whose sales all belong to closed trips hold the same revenue in each.
    void everyReportHoldsTheSameYears() {
        Demo d;
        const int atual = companyToday().year();
        const int primeiro = d.f.server()
                                 .store()
                                 .scalar("SELECT MIN(substr(COALESCE(NULLIF(data_retorno, ''), "
                                         "NULLIF(data_saida, ''), criado_em), 1, 4)) "
                                         "FROM viagens WHERE status IN ('fechada', 'acertada') AND conta_id "
                                         "= (SELECT conta_id FROM "
                                         "usuarios WHERE login = 'dono')")
                                 .toInt();
        QVERIFY(primeiro > 2000 && primeiro < atual - 1);
        for (int ano = primeiro; ano < atual; ++ano) {
            const QString periodo = QStringLiteral("?data_inicio=%1-01-01&data_fim=%1-12-31").arg(ano);
            const double periodoReceita =
                Demo::soma(d.get("/relatorios/dre-viagens" + periodo).toArray(), "total_receitas");
            const double cliente =
                Demo::soma(d.get("/relatorios/vendas-por-comprador" + periodo).toArray(), "valor_total");
            const double producao =
                Demo::soma(d.get("/relatorios/producao-por-peixe" + periodo).toArray(), "valor");
            const QString onde = QString::number(ano);
            QVERIFY2(periodoReceita > 0, qPrintable(onde));
            QVERIFY2(cliente > 0 && producao > 0, qPrintable(onde));
            // Sales of trips not closed yet belong only to the last months.
            if (ano < atual - 1) {
                QCOMPARE(centavos(cliente), centavos(periodoReceita));
                QCOMPARE(centavos(producao), centavos(periodoReceita));
            }
        }
    }

    // Each kept statement's fixed expenses are of its trip's month: the month of the day the reports date
    // the trip by.
    void fixedExpensesCarryTheirTripsMonth() {
        Demo d;
        int linhas = 0;
        for (const auto& v :
             d.f.server().store().query("SELECT id, substr(COALESCE(NULLIF(data_retorno, ''), "
                                        "NULLIF(data_saida, ''), criado_em), 1, 7) AS mes "
                                        "FROM viagens WHERE status IN ('fechada', 'acertada') AND conta_id = "
                                        "(SELECT conta_id FROM usuarios "
                                        "WHERE login = 'dono')")) {
            const QJsonObject dre = d.get("/viagens/" + v.value("id").toString() + "/dre").toObject();
            for (const QJsonValue& l : dre.value("despesas_fixas").toArray()) {
                QCOMPARE(l.toObject().value("competencia_mes").toString(), v.value("mes").toString());
                ++linhas;
            }
        }
        QVERIFY(linhas > 200);
    }
};

QTEST_GUILESS_MAIN(TstStandinRelatorios)
#include "tst_standin_relatorios.moc"
