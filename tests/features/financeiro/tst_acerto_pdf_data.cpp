/*
 * Checks how the data for a settlement PDF is assembled from three sources: an open settlement, a
 * bonus calculation and a stored record. The helpers build one fixed settlement and one parameter
 * set, and each test passes them, sometimes altered, to a builder and compares the resulting
 * AcertoPdfData. The expected figures depend on those fixtures together, so changing an amount,
 * date or status in a helper shifts results in several tests. Slots ending in _data supply the
 * rows for the slot of the same name.
 */
#include "features/acertos/data/acerto_pdf_data.h"
#include "support/dinheiro_qtest.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTime>

// Lets a QTest data column carry the enum, which addColumn and QFETCH need in the table of
// document types.
Q_DECLARE_METATYPE(AcertoPdfTipo)

namespace {
// A fixed clock handed to the builders, so no expectation depends on the day the tests run.
const QDateTime kAgora(QDate(2025, 6, 15), QTime(10, 0), Qt::UTC);

// Every trip gets the same two crew members holding 2 + 1 = 3 shares, so a list consolidated over
// several trips still has two names. The status text goes through the field type's own fromJson,
// so callers write it as it appears in JSON.
AcertoViagem trip(int num, double resultado, const char* status, const char* data) {
    AcertoViagem v;
    v.id = QStringLiteral("v%1").arg(num);
    v.num = num;
    v.status = decltype(v.status)::fromJson(QString::fromLatin1(status));
    v.resultado = Dinheiro(resultado);
    v.data = QString::fromLatin1(data);
    v.tripulacao = {QJsonObject{{"nome", "Zé"}, {"funcao", "Mestre"}, {"partes", 2.0}},
                    QJsonObject{{"nome", "Ana"}, {"funcao", "Cozinheira"}, {"partes", 1.0}}};
    return v;
}

// Builds an advance that is already paid in full: valorPago equals valor and the status is Paga.
// Only the person, the amount and the payment day vary, and the boat matches the one in
// parametros().
ContaPagar valeReceptor(const char* quem, double valor, const char* pagoEm) {
    ContaPagar c;
    c.origem = QStringLiteral("vale_usuario");
    c.descricao = QString::fromUtf8(quem);
    c.valor = Dinheiro(valor);
    c.valorPago = Dinheiro(valor);
    c.pagoEm = QString::fromLatin1(pagoEm);
    c.barcoId = QStringLiteral("b1");
    c.status = EstadoContaPagar::Paga;
    return c;
}

Acerto acerto() {
    Acerto a;
    a.periodo = QStringLiteral("Março/2025");
    a.status = EstadoAcerto::Aberto;
    a.dataInicio = QStringLiteral("2025-03-01");
    a.dataFim = QStringLiteral("2025-03-31");
    a.mesesAcerto = 1;
    a.saldoDonoAnterior = Dinheiro(1000);
    // Two trips count as worked and the third is still open. The open one has by far the largest
    // result, so letting it in would visibly distort the figures; the two worked ones add up to
    // the 1200 given as profit in parametros().
    a.viagens = {trip(7, 900, "fechada", "2025-03-10"), trip(8, 300, "acertada", "2025-03-05"),
                 trip(9, 5000, "aberta", "2025-03-20")};
    a.vales = {{"2025-03-02", "Vale Zé", Dinheiro(50)}};
    a.bonusMestreValor = Dinheiro(7);
    a.bonusMestrePartes = 1;
    return a;
}

// Leaves the optional overrides (bonus, start date, closing date) unset, so the settlement's own
// values show through. The flag decides only whether a receiver's advances come off that
// receiver's share.
AcertoPdfAberto parametros(bool descontarIndividual) {
    AcertoPdfAberto p;
    p.barcoId = QStringLiteral("b1");
    p.barcoNome = QStringLiteral("Mar Azul");
    p.receptores = {{QStringLiteral("Carlos"), QStringLiteral("Receptor"), 10}};
    // The first name differs in case from the receiver "Carlos" and must still match. The second
    // matches exactly but was paid on 2 April, after the settlement's last day, 31 March.
    p.contas = {valeReceptor("carlos", 80, "2025-03-15"), valeReceptor("Carlos", 20, "2025-04-02")};
    p.lucro = Dinheiro(1200);
    p.valorDonoBruto = Dinheiro(5000);
    p.regra.pctDono = 60;
    p.regra.pctTripulacao = 40;
    p.regra.descontarValesIndividual = descontarIndividual;
    p.tipo = AcertoPdfTipo::dono;
    return p;
}
} // namespace

class TstAcertoPdfData : public QObject {
    Q_OBJECT
private slots:
    void tipos_data() {
        QTest::addColumn<AcertoPdfTipo>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("prefixo");
        QTest::newRow("tripulação") << AcertoPdfTipo::tripulacao << "AcertoPdfTipo.tripulacao"
                                    << "Acerto Tripulação"
                                    << "acerto_tripulacao";
        QTest::newRow("dono") << AcertoPdfTipo::dono << "AcertoPdfTipo.dono"
                              << "Acerto Dono"
                              << "acerto_dono";
        QTest::newRow("bônus") << AcertoPdfTipo::bonusMestre << "AcertoPdfTipo.bonusMestre"
                               << "Bônus do Mestre"
                               << "bonus_mestre";
        QTest::newRow("14º") << AcertoPdfTipo::bonusDecimo << "AcertoPdfTipo.bonusDecimo"
                             << "Bônus 14º"
                             << "bonus_14";
    }
    // QTEST compares each result with the named column of the current row, so a new document type
    // needs a row with its text, label and file name prefix.
    void tipos() {
        QFETCH(AcertoPdfTipo, tipo);
        QTEST(acertoPdfTipoTexto(tipo), "texto");
        QTEST(AcertoPdfTipoLabel::label(tipo), "label");
        QTEST(AcertoPdfTipoLabel::filenamePrefix(tipo), "prefixo");
    }

    // Worked trips only, each with its crew split by the rule's crew percentage; the crew consolidated;
    // the receiver paid 10 % of 5000 plus 10 % of the 1000 carried; the settlement's own bonus figures.
    void doAcertoAberto() {
        const AcertoPdfData d = AcertoPdfData::fromAcertoAberto(acerto(), parametros(false), kAgora);
        QCOMPARE(d.tipo, AcertoPdfTipo::dono);
        QCOMPARE(d.numero, 0);
        // The settlement is open and the parameters say nothing else, so the document is a preview
        // without number or closing moment.
        QCOMPARE(d.isPrevia, true);
        QVERIFY(!d.fechadoEm);
        QCOMPARE(d.qtdViagens, 2);
        QCOMPARE(d.viagens.size(), 2);
        QCOMPARE(d.viagens[0].value("num").toInt(), 7);
        QCOMPARE(d.viagens[0].value("lucro").toDouble(), 900.0);
        const QJsonArray crew7 = d.viagens[0].value("pescadores").toArray();
        QCOMPARE(crew7.size(), 2);
        // The crew pool of trip 7 is 40 % of 900 = 360. Zé holds 2 of the 3 shares and gets 240.
        QCOMPARE(crew7[0].toObject().value("valor").toDouble(), 900 * 0.4 * 2 / 3);
        QCOMPARE(d.pescadores.size(), 2); // the open trip's crew adds nothing new
        QCOMPARE(d.pctDono, 60.0);
        QCOMPARE(d.pctTripulacao, 40.0);
        QCOMPARE(d.dataInicio, QStringLiteral("2025-03-01"));
        QCOMPARE(d.vales.size(), 1);
        QCOMPARE(d.vales[0].value("descricao").toString(), QStringLiteral("Vale Zé"));
        QCOMPARE(d.bonusMestreValor, 7.0);
        QCOMPARE(d.bonusMestrePartes, 1.0);

        QCOMPARE(d.receptores.size(), 1);
        const QJsonObject r = d.receptores[0];
        QCOMPARE(r.value("pct").toDouble(), 10.0);
        QCOMPARE(r.value("parte").toDouble(), 500.0);
        QCOMPARE(r.value("saldo_anterior").toDouble(), 100.0);
        QCOMPARE(r.value("total_vales").toDouble(), 0.0); // individual advances not discounted
        QCOMPARE(r.value("vales").toArray().size(), 0);
        // 500 from the gross owner value plus 100 from the carried balance, with nothing taken
        // off.
        QCOMPARE(r.value("valor").toDouble(), 600.0);
    }

    // Same settlement with individual discounting on: the share stays 500 + 100 = 600, and the 80
    // paid in March brings it down to 520.
    void valesDoReceptorNoPeriodo() {
        const AcertoPdfData d = AcertoPdfData::fromAcertoAberto(acerto(), parametros(true), kAgora);
        const QJsonObject r = d.receptores[0];
        QCOMPARE(r.value("total_vales").toDouble(), 80.0); // April's advance is outside the period
        QCOMPARE(r.value("vales").toArray().size(), 1);
        QCOMPARE(r.value("valor").toDouble(), 520.0);
    }

    // Each override replaces one value by itself. The bonus amount becomes 99 while the bonus
    // shares, left unset, keep the settlement's 1.
    void parametrosOpcionaisSubstituem() {
        AcertoPdfAberto p = parametros(false);
        p.bonusMestreValor = Dinheiro(99);
        p.bonusMestreSnapshot = QJsonObject{{"faixa_label", "X"}};
        p.dataInicio = QStringLiteral("2025-02-28");
        p.fechadoEm = QStringLiteral("2025-04-01T10:00:00Z");
        p.isPrevia = false;
        Acerto a = acerto();
        // Zero months is raised to 1, as the last comparison expects.
        a.mesesAcerto = 0;
        const AcertoPdfData d = AcertoPdfData::fromAcertoAberto(a, p, kAgora);
        QCOMPARE(d.bonusMestreValor, 99.0);
        QCOMPARE(d.bonusMestrePartes, 1.0);
        QCOMPARE(d.bonusMestreSnapshot.value("faixa_label").toString(), QStringLiteral("X"));
        QCOMPARE(d.dataInicio, QStringLiteral("2025-02-28"));
        QCOMPARE(d.fechadoEm, QStringLiteral("2025-04-01T10:00:00Z"));
        QCOMPARE(d.isPrevia, false);
        QCOMPARE(d.mesesAcerto, 1);
    }

    void todasAbertas() {
        Acerto a = acerto();
        // With no worked trip the crew list is empty too, although every trip still names its two
        // crew members.
        for (AcertoViagem& v : a.viagens)
            v.status = EtapaViagem::Aberta;
        const AcertoPdfData d = AcertoPdfData::fromAcertoAberto(a, parametros(false), kAgora);
        QCOMPARE(d.qtdViagens, 0);
        QVERIFY(d.viagens.isEmpty());
        QVERIFY(d.pescadores.isEmpty());
    }

    void dataInicio_data() {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QStringList>("datas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("data real") << "2025-03-01" << QStringList{"2025-02-01"} << "2025-03-01";
        // 1900-01-01 marks a first settlement with no real start, so the earliest readable trip
        // date is shown instead. "lixo" is skipped, and 2025-03-05T08:00:00 beats 2025-03-10 and
        // loses its time part.
        QTest::newRow("primeiro acerto: a viagem mais antiga, de qualquer status")
            << "1900-01-01" << QStringList{"2025-03-10", "lixo", "2025-03-05T08:00:00"} << "2025-03-05";
        // With no usable trip date the display falls back to dataFim, which acerto() sets to
        // 2025-03-31.
        QTest::newRow("sem data de viagem legível: o fim")
            << "1900-01-01" << QStringList{"lixo", ""} << "2025-03-31";
    }
    void dataInicio() {
        QFETCH(QString, inicio);
        QFETCH(QStringList, datas);
        Acerto a = acerto();
        a.dataInicio = inicio;
        // The fixture's own trips must go first; trip 8 of 2025-03-05 would otherwise supply a
        // date in the row that expects none to be readable.
        a.viagens.clear();
        for (const QString& d : datas)
            a.viagens.append(trip(1, 0, "aberta", d.toLatin1().constData()));
        // The helper is checked alone and then through the full builder, which must show the same
        // start date.
        QTEST(_dataInicioExibicaoPdf(a, kAgora), "esperado");
        QTEST(AcertoPdfData::fromAcertoAberto(a, parametros(false), kAgora).dataInicio, "esperado");
    }

    // An open settlement's bonus document carries the bonus calculated now; a closed one its stored figures.
    void bonusDoMestre() {
        Acerto a = acerto();
        BonusMestreCalculo c;
        c.valorBonus = Dinheiro(321);
        c.partesBonus = 2;
        // One tier, also used as the one reached. Its 80 and 2 reappear in the snapshot label "80%
        // · 2 partes" below.
        c.faixas = {BonusMestreFaixaCalculada{"80", "2", 80, 2, true, true}};
        c.faixaAtingida = c.faixas.first();
        c.indiceFaixaAtingida = 0;
        AcertoFiguras f;
        f.regraExibida.pctTripulacao = 40;
        // The calculated 321 differs from the settlement's stored 7, so the comparisons reveal
        // which source was used.
        AcertoPdfData d = acertoPdfBonusMestre(a, QStringLiteral("b1"), QStringLiteral("Mar"), f, c, kAgora);
        QCOMPARE(d.tipo, AcertoPdfTipo::bonusMestre);
        QVERIFY(d.isPrevia);
        QCOMPARE(d.bonusMestreValor, 321.0);
        QCOMPARE(d.bonusMestrePartes, 2.0);
        QCOMPARE(d.bonusMestreSnapshot.value("faixa_label").toString(), QStringLiteral("80% · 2 partes"));

        // Only the settlement changes here. The same calculation is passed again and must now be
        // ignored in favour of the stored 7.
        a.status = EstadoAcerto::Fechado;
        a.dataFechamento = QStringLiteral("2025-04-01T10:00:00Z");
        d = acertoPdfBonusMestre(a, QStringLiteral("b1"), QStringLiteral("Mar"), f, c, kAgora);
        QVERIFY(!d.isPrevia);
        QCOMPARE(d.bonusMestreValor, 7.0); // stored with the settlement
        QCOMPARE(d.fechadoEm, QStringLiteral("2025-04-01T10:00:00Z"));
    }

    // Builds the document from a stored record alone. The input mixes awkward values on purpose:
    // status "aberto" beside a closing moment, zero months, a second trip without crew and an
    // empty crew list.
    void doPersistido() {
        QJsonObject o{
            {"id", "s1"},
            {"numero", 4},
            {"periodo_label", "Abril/2025"},
            {"qtd_viagens", 2},
            {"meses_acerto", 0},
            {"lucro_bruto", 1000.0},
            {"pct_tripulacao", 50.0},
            {"total_retiradas_dono", 30.0},
            {"status", "aberto"},
            {"fechado_em", "2025-05-01T12:00:00Z"},
            {"bonus_mestre_valor", 120.0},
            {"bonus_mestre_snapshot", QJsonObject{{"faixa_label", "Y"}}},
            {"viagens_snapshot",
             QJsonArray{QJsonObject{{"num", 1},
                                    {"lucro", 400.0},
                                    {"pescadores", QJsonArray{QJsonObject{{"nome", "Zé"}, {"partes", 1.0}}}}},
                        QJsonObject{{"num", 2}, {"lucro", 600.0}}}},
            {"pescadores_snapshot", QJsonArray()}};
        AcertoPdfData d = AcertoPdfData::fromPersistido(AcertoPersistido::fromJson(o), QStringLiteral("Mar"));
        QCOMPARE(d.tipo, AcertoPdfTipo::bonusMestre);
        // A stored record is not a preview, even with its status still reading "aberto".
        QCOMPARE(d.isPrevia, false);
        QCOMPARE(d.numero, 4);
        // The stored 0 months comes out as 1, the same minimum as for an open settlement.
        QCOMPARE(d.mesesAcerto, 1);
        QCOMPARE(d.totalRetiradas, 30.0);
        QCOMPARE(d.fechadoEm, QStringLiteral("2025-05-01T12:00:00Z"));
        QCOMPARE(d.bonusMestreValor, 120.0);
        QCOMPARE(d.viagens.size(), 2);
        QCOMPARE(d.pescadores.size(), 1); // rebuilt from the stored trips
        QCOMPARE(d.pescadores[0].value("nome").toString(), QStringLiteral("Zé"));

        // A crew list that has entries is used as stored. Only "Guardado" comes out, and Zé from
        // the first trip is not merged in.
        o.insert("pescadores_snapshot", QJsonArray{QJsonObject{{"nome", "Guardado"}}});
        d = AcertoPdfData::fromPersistido(AcertoPersistido::fromJson(o), QStringLiteral("Mar"));
        QCOMPARE(d.pescadores.size(), 1);
        QCOMPARE(d.pescadores[0].value("nome").toString(), QStringLiteral("Guardado"));
    }
};

// No widget or window is involved, so the guiless runner is enough. The .moc include that follows
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstAcertoPdfData)
#include "tst_acerto_pdf_data.moc"
