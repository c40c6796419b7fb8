/*
 * Checks the bonus arithmetic of a settlement: the profit of the trips that count becomes a
 * monthly mean, that mean or its percentage of a target is held against the bands, and the chosen
 * band adds shares to the crew's before the crew's part is divided. Small parsers turn one-line
 * texts into bands, allocations and trips, so that one table row holds a whole case. The table
 * calls the rule with its inputs directly; the later tests cover the band labels, the entry that
 * looks up a boat by name, and the JSON snapshot built from a result.
 */
#include "features/acertos/data/acerto_bonus.h"
#include "support/dinheiro_qtest.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {
// "1.000=3;5.000=2": bands as trigger=bonus texts, in order.
QList<AcertoFaixa> faixas(const QString& s) {
    QList<AcertoFaixa> out;
    for (const QString& f : s.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = f.split(QLatin1Char('='));
        // Both halves stay text, because reading amounts such as "80,5" is part of what is tested.
        // "1.000=" gives a band with empty shares and "=1" one with an empty trigger.
        out.append({p.value(0), p.value(1)});
    }
    return out;
}
// "4;3;3" shares per allocation; "-" for a boat without an entry.
std::optional<QList<BarcoAlocacao>> alocacoes(const QString& s) {
    // Not the same as an empty text, which gives a list that is present but has no entries.
    if (s == QLatin1String("-"))
        return std::nullopt;
    QList<BarcoAlocacao> out;
    for (const QString& p : s.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        BarcoAlocacao a;
        a.pescador = QStringLiteral("P");
        // Passed on unparsed, so a row can hold "2,5" or the unreadable "x".
        a.partes = p;
        out.append(a);
    }
    return out;
}
// "10000:fechada;5000:aberta".
QList<AcertoViagem> viagens(const QString& s) {
    QList<AcertoViagem> out;
    for (const QString& t : s.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = t.split(QLatin1Char(':'));
        AcertoViagem v;
        v.resultado = Dinheiro(p.value(0).toDouble());
        v.status = ViagemStatus::fromJson(p.value(1));
        out.append(v);
    }
    return out;
}

AcertoConfig config(const QString& metrica, const QString& meta, const QString& bandas) {
    AcertoConfig c;
    c.pctDono = QStringLiteral("60"); // crew 40 %
    c.bonusMetrica = metrica;
    c.bonusMeta = meta;
    c.bonusFaixas = faixas(bandas);
    return c;
}

// Only the configurations and the allocations can hold data; the other sources answer empty. The
// allocations belong to one boat name, so asking for any other boat shows the case without an
// entry.
struct Leitor : AcertoLeitor {
    AcertoConfigMap configs;
    std::optional<QList<BarcoAlocacao>> alocs;
    QDateTime agora() const override { return {}; }
    AcertoConfigMap configuracoes() const override { return configs; }
    QList<Viagem> viagens() const override { return {}; }
    QList<ContaPagar> contasPagar() const override { return {}; }
    QList<AcertoPersistido> acertos(const QString&) const override { return {}; }
    QList<AcertoTripulacaoPersistido> acertosTripulacao(const QString&) const override { return {}; }
    QList<AcertoDonoPersistido> acertosDono(const QString&) const override { return {}; }
    std::optional<QList<BarcoAlocacao>> alocacoes(const QString& nome) const override {
        return nome == QLatin1String("Mar Azul") ? alocs : std::nullopt;
    }
    std::optional<QJsonObject> dre(const QString&) const override { return std::nullopt; }
};
} // namespace

class TstAcertoBonus : public QObject {
    Q_OBJECT
private slots:
    // QFETCH declares a local variable named after the column, so the columns are called bandas,
    // alocs and trips to keep the helpers faixas, alocacoes and viagens callable in the test.
    void calculo_data() {
        QTest::addColumn<QString>("metrica");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QString>("bandas");
        QTest::addColumn<QString>("alocs");
        QTest::addColumn<QString>("trips");
        QTest::addColumn<int>("meses");
        QTest::addColumn<double>("lucroAcerto");
        QTest::addColumn<double>("indicador");
        QTest::addColumn<QString>("atingidas"); // one flag per band
        // Index of the chosen band, or -1 for none. A band can be reached without being chosen.
        QTest::addColumn<int>("escolhida");
        QTest::addColumn<double>("partesBase");
        QTest::addColumn<double>("valorParte");
        QTest::addColumn<double>("valorBonus");

        // Crew share is 40 % of the profit throughout.
        QTest::newRow("sem faixas: valor por parte sobre as partes base")
            << "valor"
            << ""
            << ""
            << "4;3;3"
            << "10000:fechada" << 1 << 10000.0 << 10000.0 << "" << -1 << 10.0 << 400.0 << 0.0;
        // The 10000 stays below the trigger, so there are 0 base and 0 bonus shares; the value per
        // share is then expected to be 0.
        QTest::newRow("sem alocações nem faixa atingida: nenhuma divisão por zero")
            << "valor"
            << ""
            << "20.000=2"
            << "-"
            << "10000:fechada" << 1 << 10000.0 << 10000.0 << "0" << -1 << 0.0 << 0.0 << 0.0;
        // 0 base shares plus 2 bonus shares: 4000 / 2 = 2000 each, so the bonus takes the full
        // 4000.
        QTest::newRow("sem alocações e faixa de 2 partes: o bônus é a parte da tripulação")
            << "valor"
            << ""
            << "5.000=2"
            << "-"
            << "10000:fechada" << 1 << 10000.0 << 10000.0 << "1" << 0 << 0.0 << 2000.0 << 4000.0;
        // Both triggers are reached and 3 shares beat 2. The expected 4000 / 13, about 307.6923,
        // is not rounded to the cent.
        QTest::newRow("mais partes vence, mesmo com gatilho menor")
            << "valor"
            << ""
            << "1.000=3;5.000=2"
            << "4;3;3"
            << "10000:fechada" << 1 << 10000.0 << 10000.0 << "11" << 0 << 10.0 << 4000.0 / 13
            << 3 * (4000.0 / 13);
        // With equal shares index 0 has to stay chosen, so a comparison that lets a later equal
        // band replace it fails here.
        QTest::newRow("empate: a primeira") << "valor"
                                            << ""
                                            << "1.000=2;5.000=2"
                                            << "4;3;3"
                                            << "10000:fechada" << 1 << 10000.0 << 10000.0 << "11" << 0 << 10.0
                                            << 4000.0 / 12 << 2 * (4000.0 / 12);
        // The first band is reached, but its empty share text counts as 0 and adds nothing, so the
        // value per share stays 4000 / 10 = 400.
        QTest::newRow("faixa atingida sem partes nunca é escolhida")
            << "valor"
            << ""
            << "1.000=;50.000=2"
            << "4;3;3"
            << "10000:fechada" << 1 << 10000.0 << 10000.0 << "10" << -1 << 10.0 << 400.0 << 0.0;
        // 80 against a target of 100 is 80 %, and a trigger is reached at equality; 80,5 is just
        // above. The crew's 32 is divided by 10 + 1 shares.
        QTest::newRow("meta 100, lucro mensal 80: 80 atinge, 80,5 não")
            << "meta"
            << "100"
            << "80=1;80,5=2"
            << "4;3;3"
            << "80:fechada" << 1 << 80.0 << 80.0 << "10" << 0 << 10.0 << 32.0 / 11 << 32.0 / 11;
        // The currency sign and separators have to be understood: 10000 / 20000 gives the
        // indicator 50.
        QTest::newRow("meta em texto de dinheiro")
            << "meta"
            << "R$ 20.000,00"
            << "50=1"
            << "4;3;3"
            << "10000:fechada" << 1 << 10000.0 << 50.0 << "1" << 0 << 10.0 << 4000.0 / 11 << 4000.0 / 11;
        // Without a target no percentage can be formed, so the indicator stays 10000 and is
        // compared with 5.000 as money.
        QTest::newRow("métrica meta sem meta compara em dinheiro")
            << "meta"
            << ""
            << "5.000=1"
            << "4;3;3"
            << "10000:fechada" << 1 << 10000.0 << 10000.0 << "1" << 0 << 10.0 << 4000.0 / 11 << 4000.0 / 11;
        // An empty trigger counts as 0, and -500 is below it. The loss is divided as well: 40 % is
        // -200, or -20 for each of 10 shares.
        QTest::newRow("lucro negativo fica abaixo do gatilho vazio")
            << "valor"
            << ""
            << "=1"
            << "4;3;3"
            << "-500:fechada" << 1 << -500.0 << -500.0 << "0" << -1 << 10.0 << -20.0 << 0.0;
        // 10000 + 1000 = 11000, of which the crew's 4400 over 5 shares gives 880.
        QTest::newRow("viagem aberta não soma; acertada soma")
            << "valor"
            << ""
            << ""
            << "5"
            << "10000:fechada;5000:aberta;1000:acertada" << 1 << 11000.0 << 11000.0 << "" << -1 << 5.0
            << 880.0 << 0.0;
        QTest::newRow("zero meses conta um")
            << "valor"
            << ""
            << ""
            << "5"
            << "1000:fechada" << 0 << 1000.0 << 1000.0 << "" << -1 << 5.0 << 80.0 << 0.0;
        // Only the comparison uses the mean: 12000 / 2 = 6000 reaches 6.000 but not 6.001. The
        // money comes from the whole profit, 4800 / (5 + 1) = 800.
        QTest::newRow("dois meses: média mensal")
            << "valor"
            << ""
            << "6.000=1;6.001=2"
            << "5"
            << "12000:fechada" << 2 << 12000.0 << 6000.0 << "10" << 0 << 5.0 << 800.0 << 800.0;
        // The unreadable trigger counts as 0 and is reached; the unreadable share adds 0. That
        // leaves 3.5 + 1.5 = 5 shares, 3600 / 5 = 720 each and 1.5 × 720 = 1080 as bonus.
        QTest::newRow("partes fracionárias e textos ilegíveis")
            << "valor"
            << ""
            << "abc=1,5"
            << "2,5;x;1"
            << "9000:fechada" << 1 << 9000.0 << 9000.0 << "1" << 0 << 3.5 << 720.0 << 1080.0;
    }
    void calculo() {
        QFETCH(QString, metrica);
        QFETCH(QString, meta);
        QFETCH(QString, bandas);
        QFETCH(QString, alocs);
        QFETCH(QString, trips);
        QFETCH(int, meses);
        const BonusMestreCalculo c =
            bonusMestreDaRegra(config(metrica, meta, bandas), alocacoes(alocs), viagens(trips), meses);
        QTEST(c.lucroAcerto.valor(), "lucroAcerto");
        QTEST(c.indicador, "indicador");
        QFETCH(QString, atingidas);
        QString flags;
        for (const BonusMestreFaixaCalculada& f : c.faixas)
            flags += f.atingida ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(flags, atingidas);
        QTEST(c.indiceFaixaAtingida, "escolhida");
        // The optional band and the index state the same choice twice, so they have to agree on
        // whether there is one and on which it is.
        QCOMPARE(c.faixaAtingida.has_value(), c.indiceFaixaAtingida >= 0);
        if (c.faixaAtingida)
            QCOMPARE(*c.faixaAtingida, c.faixas.at(c.indiceFaixaAtingida));
        // Has to hold even for the row that passes 0 months, since the next check divides by this
        // number.
        QVERIFY(c.mesesAcerto >= 1);
        QCOMPARE(c.lucroMensal, c.lucroAcerto / c.mesesAcerto);
        // The 40 follows from the owner's 60 in config(); the two have to change together.
        QCOMPARE(c.valorTripulacao, 40 * c.lucroAcerto / 100);
        QTEST(c.partesBase, "partesBase");
        QCOMPARE(c.partesTotal, c.partesBase + c.partesBonus);
        QTEST(c.valorParte.valor(), "valorParte");
        QTEST(c.valorBonus.valor(), "valorBonus");
    }

    void labels_data() {
        QTest::addColumn<double>("valorGatilho");
        QTest::addColumn<double>("partes");
        QTest::addColumn<bool>("percentual");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("percentual") << 80.0 << 2.0 << true << "80% · 2 partes";
        // The percentage is shown as a whole number, 80.5 as 81, while shares keep up to two
        // decimals.
        QTest::newRow("percentual arredonda metade para longe do zero")
            << 80.5 << 1.25 << true << "81% · 1,25 partes";
        QTest::newRow("dinheiro, uma parte") << 15000.0 << 1.0 << false << "R$ 15.000,00 · 1 parte";
        QTest::newRow("1,5") << 0.0 << 1.5 << true << "0% · 1,5 partes";
        QTest::newRow("0,25") << 0.0 << 0.25 << true << "0% · 0,25 partes";
        QTest::newRow("2,999 vira 3") << 0.0 << 2.999 << true << "0% · 3 partes";
        // The singular depends on the unrounded value: 0.999 is displayed as 1 but keeps the
        // plural.
        QTest::newRow("0,999 vira 1 partes") << 0.0 << 0.999 << true << "0% · 1 partes";
        QTest::newRow("zero partes") << 0.0 << 0.0 << true << "0% · 0 partes";
    }
    void labels() {
        QFETCH(double, valorGatilho);
        QFETCH(double, partes);
        QFETCH(bool, percentual);
        BonusMestreFaixaCalculada f;
        f.valorGatilho = valorGatilho;
        f.partes = partes;
        f.isPercentual = percentual;
        QTEST(f.label(), "esperado");
    }

    // The holders' version reads the boat's own configuration and allocations by name; another boat's
    // configuration or a missing one gives the default rule (50 %) and no bands.
    void pelosHolders() {
        Leitor l;
        l.configs.insert(QStringLiteral("Mar Azul"),
                         config(QStringLiteral("valor"), {}, QStringLiteral("1.000=2")));
        l.alocs = alocacoes(QStringLiteral("4;4"));
        Acerto a;
        a.mesesAcerto = 1;
        a.viagens = viagens(QStringLiteral("10000:fechada"));
        const BonusMestreCalculo c = bonusMestreCalculado(l, a, QStringLiteral("Mar Azul"));
        QCOMPARE(c.partesBase, 8.0);
        // The crew's 4000 over 8 + 2 shares is 400 each, so the 2 bonus shares are worth 800.
        QCOMPARE(c.valorBonus, 2 * 4000.0 / 10);

        // The same trips under an unknown name: half of 10000 is 5000, and with no allocations
        // there are no shares to divide it by.
        const BonusMestreCalculo outro = bonusMestreCalculado(l, a, QStringLiteral("Outro"));
        QCOMPARE(outro.faixas.size(), 0);
        QCOMPARE(outro.valorTripulacao, 5000.0);
        QCOMPARE(outro.partesTotal, 0.0);
        QCOMPARE(outro.valorParte, 0.0);
    }

    void snapshot() {
        // A profit of 90 against a target of 100 reaches both bands, and the second wins with 2
        // shares. The crew's 36 over 8 + 2 shares gives 3.6.
        const BonusMestreCalculo c = bonusMestreDaRegra(
            config(QStringLiteral("meta"), QStringLiteral("100"), QStringLiteral("50=1;80=2")),
            alocacoes(QStringLiteral("4;4")), viagens(QStringLiteral("90:fechada")), 1);
        const QJsonObject s = bonusMestreSnapshot(c);
        QCOMPARE(s.value("faixa_label").toString(), QStringLiteral("80% · 2 partes"));
        QCOMPARE(s.value("faixa_gatilho").toString(), QStringLiteral("80"));
        QCOMPARE(s.value("meses_acerto").toInt(), 1);
        QCOMPARE(s.value("lucro_mensal").toDouble(), 90.0);
        QCOMPARE(s.value("valor_trip").toDouble(), 36.0);
        QCOMPARE(s.value("total_partes_base").toDouble(), 8.0);
        QCOMPARE(s.value("partes_bonus").toDouble(), 2.0);
        QCOMPARE(s.value("total_partes_com_bonus").toDouble(), 10.0);
        QCOMPARE(s.value("valor_por_parte").toDouble(), 3.6);
        // The snapshot keeps the full list of bands, including the reached one that was not
        // chosen, each with its own label.
        const QJsonArray faixas = s.value("faixas").toArray();
        QCOMPARE(faixas.size(), 2);
        QCOMPARE(faixas.at(0).toObject().value("label").toString(), QStringLiteral("50% · 1 parte"));
        QCOMPARE(faixas.at(0).toObject().value("atingida").toBool(), true);
        QCOMPARE(faixas.at(1).toObject().value("partes").toDouble(), 2.0);
    }
};

// Runs without a GUI. The moc include below is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TstAcertoBonus)
#include "tst_acerto_bonus.moc"
