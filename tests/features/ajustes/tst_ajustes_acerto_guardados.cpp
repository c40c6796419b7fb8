#include "acerto_pagina_teste.h"
#include "features/ajustes/presentation/sections/acerto_section.h"
#include "features/ajustes/presentation/sheets/faixa_sheet.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

using namespace ajustes_test;

namespace {

void escolher(AjustesScreen* s, const QString& nome, const QString& item) {
    QComboBox* box = nullptr;
    QTRY_VERIFY((box = achar<QComboBox>(s, nome)));
    const int i = box->findText(item);
    QVERIFY2(i >= 0, qPrintable(item));
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
}

// The boat's settings as the service keeps them.
QJsonObject guardada(Harness& h, const QString& barcoId) {
    return QJsonDocument::fromJson(
               h.fixture.server()
                   .store()
                   .scalar("SELECT config FROM acerto_config WHERE barco_id = ?", {barcoId})
                   .toByteArray())
        .object();
}

// The refusal shown beside the field it names, and nothing sent for it.
void recusadoAoLado(Harness& h, AjustesScreen* s, const QString& erro, qsizetype enviados) {
    QLabel* l = nullptr;
    QTRY_VERIFY2((l = achar<QLabel>(s, erro)) && l->isVisible(), qPrintable(erro));
    QVERIFY(!l->text().isEmpty());
    testsupport::letStrayRequestsArrive();
    QCOMPARE(corposPut(h).size(), enviados);
}

} // namespace

// Settings stored before the section's check refused them (or by a direct write) never lock a boat's rules:
// the check judges only what the rule uses, the service only the boats a write changes, and a refusal is
// shown beside the field it names, where it can be corrected.
class TstAjustesAcertoGuardados : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installShellPageBars(); }

    // Each row stores one value the check refuses in Mar Azul's settings, straight into the service. Then:
    // another boat's edit is stored (the write carries Mar Azul unchanged); Mar Azul's own edit is either
    // stored (a value its rule does not use) or refused beside the stored value's field; where the value
    // only shows under another choice (the metric "meta", the 14th paid), that choice is refused beside it;
    // correcting the field stores the boat's settings with every edit made since.
    void everyBoatStaysEditable_data() {
        QTest::addColumn<QByteArray>("guardado"); // over Mar Azul's stored settings
        QTest::addColumn<bool>("julgado");        // the rule uses it: Mar Azul's edits are refused
        QTest::addColumn<QString>("expor");       // the choice that makes the rule use it
        QTest::addColumn<QString>("erro");        // the line beside the field
        QTest::addColumn<QString>("conserto");    // field:text typed there, or faixa:trigger digits
        QTest::addColumn<QString>("chave");       // the key corrected, and its value once stored
        QTest::addColumn<QString>("valor");
        QTest::newRow("owner side at 150 %")
            << QByteArray(R"({"pctDono": "150", "pctTrip": "-50"})") << true << ""
            << "erro_pctDono"
            << "pctDono:60"
            << "pctTrip"
            << "40";
        QTest::newRow("sides adding to 110")
            << QByteArray(R"({"pctDono": "60", "pctTrip": "50"})") << true << ""
            << "erro_pctDono"
            << "pctTrip:45"
            << "pctDono"
            << "55";
        QTest::newRow("a side of three decimals")
            << QByteArray(R"({"pctDono": "33,333", "pctTrip": "66,667"})") << true << ""
            << "erro_pctDono"
            << "pctDono:40"
            << "pctTrip"
            << "60";
        QTest::newRow("a receiver at 150 %")
            << QByteArray(R"({"receptores": [{"usuario": "Ricardo Almeida", "pct": "150"}]})") << true << ""
            << "erroReceptor0"
            << "receptorPct0:15"
            << "receptores"
            << "15";
        QTest::newRow("the master's maintenance share at 100,5 %")
            << QByteArray(R"({"manutPctMestre": "100,5"})") << true << ""
            << "erro_manutPctMestre"
            << "manutPctMestre:30"
            << "manutPctMestre"
            << "30";
        QTest::newRow("a zero monthly goal under valor")
            << QByteArray(R"({"bonusMetrica": "valor", "bonusMeta": "R$ 0,00", "bonusFaixas": []})") << false
            << "meta"
            << "erro_bonusMeta"
            << "bonusMeta:8000000"
            << "bonusMeta"
            << "R$ 80.000,00";
        QTest::newRow("a negative monthly goal under meta")
            << QByteArray(R"({"bonusMetrica": "meta", "bonusMeta": "R$ -1.000,00", "bonusFaixas": []})")
            << true << ""
            << "erro_bonusMeta"
            << "bonusMeta:8000000"
            << "bonusMeta"
            << "R$ 80.000,00";
        QTest::newRow("a negative band trigger")
            << QByteArray(
                   R"({"bonusMetrica": "valor", "bonusFaixas": [{"gatilho": "R$ -5,00", "bonus": "1"}]})")
            << true << ""
            << "erroFaixa0"
            << "faixa:500000"
            << "bonusFaixas"
            << "R$ 5.000,00";
        QTest::newRow("negative band shares")
            << QByteArray(
                   R"({"bonusMetrica": "valor", "bonusFaixas": [{"gatilho": "R$ 5.000,00", "bonus": "-1,5"}]})")
            << true << ""
            << "erroFaixa0"
            << "faixa:500000"
            << "bonusFaixas"
            << "R$ 5.000,00";
        QTest::newRow("a zero yearly goal with no 14th")
            << QByteArray(R"({"pagar14": false, "decimoMeta": "R$ 0,00"})") << false << "pagar14"
            << "erro_decimoMeta"
            << "decimoMeta:20000000"
            << "decimoMeta"
            << "R$ 200.000,00";
        QTest::newRow("a huge yearly goal with the 14th")
            << QByteArray(R"({"pagar14": true, "decimoMeta": "1e308"})") << true << ""
            << "erro_decimoMeta"
            << "decimoMeta:20000000"
            << "decimoMeta"
            << "R$ 200.000,00";
    }
    void everyBoatStaysEditable() {
        QFETCH(QByteArray, guardado);
        QFETCH(bool, julgado);
        QFETCH(QString, expor);
        QFETCH(QString, erro);
        QFETCH(QString, conserto);
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        Harness h;
        const QString marAzul = sid("barco:mar-azul");
        const QString estrela = sid("barco:estrela-do-sul");
        QJsonObject config = guardada(h, marAzul);
        const QJsonObject mudanca = QJsonDocument::fromJson(guardado).object();
        for (auto it = mudanca.begin(); it != mudanca.end(); ++it)
            config.insert(it.key(), it.value());
        h.fixture.server().store().exec("UPDATE acerto_config SET config = ? WHERE barco_id = ?",
                                        {QString::fromUtf8(QJsonDocument(config).toJson()), marAzul});
        auto s = h.openLoaded();
        s->abrirSecao("acertos");

        // Another boat's edit is stored; Mar Azul is carried as it is stored.
        escolher(s.get(), "barco", "Estrela do Sul");
        digitar(s.get(), "viagens", "4");
        QTRY_COMPARE(guardada(h, estrela).value("viagens").toString(), QString("4"));
        QVERIFY(h.mensagem().isEmpty());
        QCOMPARE(guardada(h, marAzul), config);

        // Mar Azul's own edit.
        escolher(s.get(), "barco", "Mar Azul");
        qsizetype enviados = corposPut(h).size();
        digitar(s.get(), "viagens", "5");
        if (julgado) {
            recusadoAoLado(h, s.get(), erro, enviados);
        } else {
            QTRY_COMPARE(guardada(h, marAzul).value("viagens").toString(), QString("5"));
            enviados = corposPut(h).size();
            if (expor == QLatin1String("meta"))
                escolher(s.get(), "bonusMetrica", "meta");
            else
                achar<QCheckBox>(s.get(), "pagar14")->click();
            recusadoAoLado(h, s.get(), erro, enviados);
        }

        // Corrected beside the refusal, and stored with the edits made since.
        const QString campo = conserto.section(':', 0, 0);
        const QString texto = conserto.section(':', 1);
        if (campo == QLatin1String("faixa")) {
            QToolButton* editar = nullptr;
            QTRY_VERIFY((editar = achar<QToolButton>(s.get(), "editarFaixa0")));
            editar->click();
            FaixaSheet* sheet = nullptr;
            QTRY_VERIFY((sheet = h.sheet<FaixaSheet>()) && sheet->isVisible());
            QLineEdit* gatilho = sheet->campo("gatilho")->lineEdit();
            gatilho->clear();
            QTest::keyClicks(gatilho, texto);
            QLineEdit* partes = sheet->campo("bonus")->lineEdit();
            partes->clear();
            QTest::keyClicks(partes, "1");
            sheet->acoes()->saveButton()->click();
        } else {
            digitar(s.get(), campo, texto);
        }
        QTRY_VERIFY(corposPut(h).size() > enviados);
        QVERIFY(h.answersArrived());
        QVERIFY2(h.mensagem().isEmpty(), qPrintable(h.mensagem()));
        QVERIFY(!achar<QLabel>(s.get(), erro)->isVisible());
        const QJsonObject final = guardada(h, marAzul);
        QCOMPARE(final.value("viagens").toString(), QString("5"));
        const QJsonValue v = final.value(chave);
        const QString guardou =
            chave == QLatin1String("receptores")    ? v.toArray().at(0).toObject().value("pct").toString()
            : chave == QLatin1String("bonusFaixas") ? v.toArray().at(0).toObject().value("gatilho").toString()
                                                    : v.toString();
        QCOMPARE(guardou, valor);
        if (!expor.isEmpty())
            QCOMPARE(expor == QLatin1String("meta") ? final.value("bonusMetrica").toString()
                                                    : QString::number(final.value("pagar14").toBool()),
                     expor == QLatin1String("meta") ? QString("meta") : QString("1"));
        QVERIFY(!problemaDaConfigAcerto(AcertoConfig::fromJson(final)));
    }

    // The service judges only the boats a write changes: the whole map sent back with one boat's stored
    // refused value untouched is stored, and that value is kept as it is; a write that changes that boat is
    // refused with the boat's name and the field in the answer.
    void theServiceJudgesOnlyTheBoatsAWriteChanges() {
        Harness h;
        const QString marAzul = sid("barco:mar-azul");
        const QString estrela = sid("barco:estrela-do-sul");
        QJsonObject config = guardada(h, marAzul);
        config.insert("bonusMetrica", "meta");
        config.insert("bonusMeta", "R$ -1.000,00");
        h.fixture.server().store().exec("UPDATE acerto_config SET config = ? WHERE barco_id = ?",
                                        {QString::fromUtf8(QJsonDocument(config).toJson()), marAzul});
        const QString token = h.fixture.signIn("dono").value("access_token").toString();
        const auto put = [&](const QJsonObject& corpo) {
            return call(h.fixture.port(), "PUT", "/v1/ajustes/acerto-config", json(corpo), token);
        };
        QJsonObject outra = guardada(h, estrela);
        outra.insert("viagens", "4");
        QCOMPARE(put({{marAzul, AcertoConfig::fromJson(config).toJson()}, {estrela, outra}}).status, 200);
        QCOMPARE(guardada(h, marAzul).value("bonusMeta").toString(), QString("R$ -1.000,00"));
        QCOMPARE(guardada(h, estrela).value("viagens").toString(), QString("4"));

        QJsonObject mudada = AcertoConfig::fromJson(config).toJson();
        mudada.insert("viagens", "5");
        const auto a = put({{marAzul, mudada}, {estrela, outra}});
        QCOMPARE(a.status, 422);
        QCOMPARE(a.object().value("message").toString(),
                 QString("Mar Azul: A meta de receita líquida mensal deve ser maior que zero."));
        QCOMPARE(a.object().value("detail").toArray().at(0).toObject().value("loc").toArray(),
                 (QJsonArray{"body", marAzul, "bonusMeta"}));
        QCOMPARE(guardada(h, marAzul).value("viagens").toString(), QString("3"));
    }
};

QTEST_MAIN(TstAjustesAcertoGuardados)
#include "tst_ajustes_acerto_guardados.moc"
