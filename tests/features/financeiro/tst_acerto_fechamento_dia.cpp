#include "core/clock/clock_providers.h"
#include "features/acertos/data/acerto_fechar.h"
#include "features/acertos/data/acerto_figuras.h"
#include "standin/standin_client.h"
#include "support/standin_fixture.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

namespace {

const QString kBarco = QStringLiteral("barco-l");
const QString kNome = QStringLiteral("Linguado");

// "Linguado": 2 trips a settlement, 50 % / 50 %, advances discounted. Trip 1 returned on 2025-05-20, trip 2
// when the row says; both closed, 1.000,00 of result each.
QJsonArray viagensJson(const QString& retornoDaUltima) {
    return {QJsonObject{{"id", "l1"},
                        {"barco_id", kBarco},
                        {"numero", 1},
                        {"status", "fechada"},
                        {"data_saida", "2025-05-12"},
                        {"data_retorno", "2025-05-20"},
                        {"criado_em", "2025-05-12T08:00:00Z"}},
            QJsonObject{{"id", "l2"},
                        {"barco_id", kBarco},
                        {"numero", 2},
                        {"status", "fechada"},
                        {"data_saida", "2025-05-25"},
                        {"data_retorno", retornoDaUltima},
                        {"criado_em", "2025-05-25T08:00:00Z"}}};
}

AcertoConfig regra() {
    AcertoConfig c;
    c.viagens = QStringLiteral("2");
    c.pctDono = QStringLiteral("50");
    c.pctTrip = QStringLiteral("50");
    c.descontarVales = true;
    return c;
}

const QJsonObject kDre{{"total_receitas", 3000.0}, {"total_despesas", 2000.0}, {"resultado", 1000.0}};

// The client's holders over the same organisation the service is seeded with, read at the screen's clock.
struct Leitor : AcertoLeitor {
    QDateTime construida;
    QList<Viagem> lista;
    QDateTime agora() const override { return construida; }
    AcertoConfigMap configuracoes() const override {
        AcertoConfigMap m;
        m.insert(kNome, regra());
        return m;
    }
    QList<Viagem> viagens() const override { return lista; }
    QList<ContaPagar> contasPagar() const override { return {}; }
    QList<AcertoPersistido> acertos(const QString&) const override { return {}; }
    QList<AcertoTripulacaoPersistido> acertosTripulacao(const QString&) const override { return {}; }
    QList<AcertoDonoPersistido> acertosDono(const QString&) const override { return {}; }
    std::optional<QList<BarcoAlocacao>> alocacoes(const QString&) const override { return std::nullopt; }
    std::optional<QJsonObject> dre(const QString&) const override { return kDre; }
};

// The close the detail screen sends for the window of trips 1 and 2 when built at `construida`.
QJsonObject corpoDaTela(const QString& retornoDaUltima, const QDateTime& construida) {
    Leitor l;
    l.construida = construida.toTimeZone(companyTimeZone()); // the settlement clock reads the company's zone
    for (const QJsonValue& v : viagensJson(retornoDaUltima))
        l.lista.append(Viagem::fromJson(v.toObject()));
    const QList<Acerto> acertos = acertosCalculadosPorBarco(l, kBarco, kNome);
    if (acertos.isEmpty())
        return {};
    const Acerto& a = acertos.first();
    const AcertoFiguras f = figurasAcerto(l, a, kBarco, kNome, {QStringLiteral("admin"), std::nullopt});
    if (!f.podeFechar)
        return {};
    return corpoFecharAcerto(a, kBarco, f, l.agora()).toQJson().toObject();
}

QByteArray semente(const QString& retornoDaUltima) {
    return QJsonDocument(QJsonObject{{"barcos", QJsonArray{QJsonObject{{"id", kBarco}, {"nome", kNome}}}},
                                     {"viagens", viagensJson(retornoDaUltima)},
                                     {"dre", QJsonObject{{"l1", kDre}, {"l2", kDre}}},
                                     {"acerto_config", QJsonObject{{kNome, regra().toJson()}}}})
        .toJson();
}

QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

} // namespace

// The day a settlement close is judged on: the service reads its clock in the company's calendar, as the
// client's settlement clock does, wherever either machine's clock is set. Brasília is three hours behind
// UTC, so from 21:00 there UTC is already on the next day.
class TstAcertoFechamentoDia : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closeIsJudgedOnTheCompanysDay_data() {
        QTest::addColumn<QString>("retorno");      // the last trip's return, as the trip holds it
        QTest::addColumn<QDateTime>("construida"); // when the screen worked the close out
        QTest::addColumn<QDateTime>("enviada");    // the service's clock when the close arrives
        QTest::addColumn<QString>("dataFim");      // sent instead of the screen's own end, when given
        QTest::addColumn<QString>("recusa");       // empty when the close is stored

        const QString fim = QStringLiteral(
            "O fim do período do acerto deve ser o dia do fechamento, depois da última viagem.");
        QTest::newRow("at 23:30, when UTC is on the next day")
            << "2025-06-10" << utc("2025-06-16T02:30:00Z") << utc("2025-06-16T02:30:00Z") << QString()
            << QString();
        QTest::newRow("built at 23:59, sent at 00:01")
            << "2025-06-10" << utc("2025-06-16T02:59:00Z") << utc("2025-06-16T03:01:00Z") << QString()
            << QString();
        QTest::newRow("built at 23:59, sent a day and two minutes later")
            << "2025-06-10" << utc("2025-06-16T02:59:00Z") << utc("2025-06-17T03:01:00Z") << QString() << fim;
        QTest::newRow("dated on UTC's day, the company's tomorrow")
            << "2025-06-10" << utc("2025-06-16T02:30:00Z") << utc("2025-06-16T02:30:00Z") << "2025-06-16"
            << fim;
        QTest::newRow("dated tomorrow") << "2025-06-10" << utc("2025-06-16T15:00:00Z")
                                        << utc("2025-06-16T15:00:00Z") << "2025-06-17" << fim;
        QTest::newRow("dated two days back, after the last trip")
            << "2025-06-10" << utc("2025-06-16T15:00:00Z") << utc("2025-06-16T15:00:00Z") << "2025-06-14"
            << fim;
        QTest::newRow("dated yesterday, before the last trip")
            << "2025-06-10" << utc("2025-06-11T01:00:00Z") << utc("2025-06-11T01:00:00Z") << "2025-06-09"
            << fim;
        // Returned at 22:30 on the 31st of May in Brasília: a May trip, one month with the first, though UTC
        // has it on the 1st of June.
        QTest::newRow("the last trip back late on the month's last evening")
            << "2025-06-01T01:30:00Z" << utc("2025-06-16T15:00:00Z") << utc("2025-06-16T15:00:00Z")
            << QString() << QString();
    }
    void closeIsJudgedOnTheCompanysDay() {
        QFETCH(QString, retorno);
        QFETCH(QDateTime, construida);
        QFETCH(QDateTime, enviada);
        QFETCH(QString, dataFim);
        QFETCH(QString, recusa);
        QJsonObject corpo = corpoDaTela(retorno, construida);
        QVERIFY(!corpo.isEmpty());
        if (!dataFim.isEmpty())
            corpo.insert("data_fim", dataFim);

        StandinFixture::Config config;
        config.seedDocument = semente(retorno);
        config.clock = enviada;
        StandinFixture f(config);
        const QString token = f.signIn("dono").value("access_token").toString();
        const httplib::Headers h{
            {"Idempotency-Key", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()}};
        const Answer a = call(f.port(), "POST", "/v1/acertos/fechar", json(corpo), token, 10000, h);
        if (recusa.isEmpty()) {
            QVERIFY2(a.status == 200, a.body.constData());
            QCOMPARE(a.object().value("data_fim").toString(), corpo.value("data_fim").toString());
            QCOMPARE(a.object().value("periodo_label").toString(), corpo.value("periodo_label").toString());
        } else {
            QCOMPARE(a.status, 422);
            QCOMPARE(a.object().value("message").toString(), recusa);
        }
    }
};

QTEST_GUILESS_MAIN(TstAcertoFechamentoDia)
#include "tst_acerto_fechamento_dia.moc"
