/*
 * Checks the yearly profit goal calculation and the per-fisherman pay rows against an in-memory
 * data source, with no database or real clock. Each test builds its own Leitor, sets its public
 * fields, then passes it to decimoQuartoCalculado or pescadoresDecimoQuarto and compares the
 * returned values. The small builder functions take text and numbers in the form the application
 * stores or users type, so parsing is exercised along with the arithmetic. Fields must be set
 * before the call, since the overrides return whatever the fields hold at that moment.
 */
#include "core/clock/clock_providers.h"
#include "features/acertos/data/decimo_quarto.h"
#include "support/dinheiro_qtest.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTime>

namespace {

struct Leitor : AcertoLeitor {
    // No zone is given, so this is local time. March makes three months count, which gives 3/12 of
    // the yearly goal.
    QDateTime hoje{QDate(2025, 3, 10), QTime(9, 0)};
    AcertoConfigMap configs;
    QList<Viagem> lista;
    QList<AcertoDonoPersistido> donos;
    // Unset and an empty list are distinct values here; the tests expect rows from the fishermen
    // in both cases.
    std::optional<QList<BarcoAlocacao>> alocs;
    QHash<QString, double> resultados; // by trip id
    QDateTime agora() const override { return hoje; }
    AcertoConfigMap configuracoes() const override { return configs; }
    QList<Viagem> viagens() const override { return lista; }
    QList<ContaPagar> contasPagar() const override { return {}; }
    QList<AcertoPersistido> acertos(const QString&) const override { return {}; }
    QList<AcertoTripulacaoPersistido> acertosTripulacao(const QString&) const override { return {}; }
    // Settlements exist only for "b1", so a query for another boat gets an empty list instead of
    // borrowed data.
    QList<AcertoDonoPersistido> acertosDono(const QString& b) const override {
        return b == QLatin1String("b1") ? donos : QList<AcertoDonoPersistido>{};
    }
    std::optional<QList<BarcoAlocacao>> alocacoes(const QString&) const override { return alocs; }
    std::optional<QJsonObject> dre(const QString& id) const override {
        // Without this check QHash::value would turn an unknown trip into a result of 0 instead of
        // no result.
        if (!resultados.contains(id))
            return std::nullopt;
        return QJsonObject{{"resultado", resultados.value(id)}};
    }
};

// A null retorno leaves the return date unset. The creation date is fixed in 2024, so a trip dated
// by it falls outside the 2025 tests.
Viagem viagem(int numero, const char* status, const char* retorno, const char* barco = "b1") {
    Viagem v;
    v.id = QStringLiteral("v%1").arg(numero);
    v.barcoId = QString::fromLatin1(barco);
    v.numero = numero;
    v.status = ViagemStatus::fromJson(QString::fromLatin1(status));
    if (retorno)
        v.dataRetorno = QString::fromLatin1(retorno);
    v.criadoEm = QStringLiteral("2024-06-01T00:00:00Z");
    return v;
}

// Goes through fromJson so the stored key names are tested too. The snapshot lists the trips
// already settled by number, which is how they are matched with Viagem::numero.
AcertoDonoPersistido dono(const char* fim, double bruto, QList<int> numeros) {
    QJsonArray viagens;
    for (int n : numeros)
        viagens.append(QJsonObject{{"num", n}});
    return AcertoDonoPersistido::fromJson(
        QJsonObject{{"data_fim", fim}, {"valor_dono_bruto", bruto}, {"viagens_snapshot", viagens}});
}

PescadorItem pescador(const char* nome, const char* salario, bool ativo = true,
                      const char* funcao = "Proeiro") {
    PescadorItem p;
    p.nome = QString::fromUtf8(nome);
    p.salario = QString::fromUtf8(salario);
    p.ativo = ativo;
    p.funcao = QString::fromUtf8(funcao);
    return p;
}

// The configuration is keyed by "Mar", the same name the tests pass to the calculation. With the
// default 50 percent, a trip result of 200 adds 100 to the owner.
Leitor leitor(bool pagar14, const char* meta, const char* pctDono = "50") {
    Leitor l;
    AcertoConfig c;
    c.pagar14 = pagar14;
    c.decimoMeta = QString::fromUtf8(meta);
    c.pctDono = QString::fromUtf8(pctDono);
    l.configs.insert(QStringLiteral("Mar"), c);
    return l;
}

} // namespace

class TstDecimoQuarto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What counts in the owner's accumulated profit (owner 50 %, March 2025).
    void acumulado_data() {
        QTest::addColumn<QList<AcertoDonoPersistido>>("donos");
        QTest::addColumn<QList<Viagem>>("viagens");
        QTest::addColumn<double>("acumulado");
        QTest::addColumn<int>("consideradas");
        // Trip 11 is in the settlement's snapshot, so only trip 13 is added: 1000 + 200 * 50% =
        // 1100, and 3 + 1 = 4 trips.
        QTest::newRow("acerto do ano mais viagem fora dele")
            << QList<AcertoDonoPersistido>{dono("2025-02-28", 1000, {10, 11, 12})}
            << QList<Viagem>{viagem(11, "acertada", "2025-02-01"), viagem(13, "fechada", "2025-03-02")}
            << 1100.0 << 4;
        // Both amounts are summed, but the trip numbers form the set 10, 11, 12, so the count is 3
        // and not 4.
        QTest::newRow("viagem em dois acertos conta uma vez")
            << QList<AcertoDonoPersistido>{dono("2025-02-28", 1000, {10, 11}),
                                           dono("2025-03-01", 500, {11, 12})}
            << QList<Viagem>{} << 1500.0 << 3;
        // A settlement ending in 2024 is dropped together with its snapshot, so trip 13 is not
        // held as settled and brings its own 100.
        QTest::newRow("acerto do ano anterior: suas viagens deste ano contam direto")
            << QList<AcertoDonoPersistido>{dono("2024-12-31", 9999, {13})}
            << QList<Viagem>{viagem(13, "acertada", "2025-01-05")} << 100.0 << 1;
        QTest::newRow("data de fim ilegivel fica de fora")
            << QList<AcertoDonoPersistido>{dono("31/01/2025", 9999, {1})} << QList<Viagem>{} << 0.0 << 0;
        // Each trip fails one condition: 13 and 14 by status, 15 by boat, 16 by year and 17 by an
        // unreadable return date.
        QTest::newRow("so viagens fechadas ou acertadas do barco no ano")
            << QList<AcertoDonoPersistido>{}
            << QList<Viagem>{viagem(13, "vendas_lancadas", "2025-03-01"), viagem(14, "aberta", "2025-03-01"),
                             viagem(15, "fechada", "2025-03-01", "b2"), viagem(16, "fechada", "2024-12-30"),
                             viagem(17, "fechada", "lixo")}
            << 0.0 << 0;
        // The builder sets neither date of the voyage, so the 2024 creation date decides and the
        // trip stays out.
        QTest::newRow("sem retorno: a saida, depois a criacao")
            << QList<AcertoDonoPersistido>{} << QList<Viagem>{viagem(13, "fechada", nullptr)} << 0.0 << 0;
    }
    void acumulado() {
        QFETCH(QList<AcertoDonoPersistido>, donos);
        QFETCH(QList<Viagem>, viagens);
        QFETCH(double, acumulado);
        QFETCH(int, consideradas);
        Leitor l = leitor(true, "120");
        l.donos = donos;
        l.lista = viagens;
        // Settled trips get a result as well, so counting one twice would show as an extra 100. A
        // new row with a trip number above 17 needs this range widened.
        for (int n = 10; n <= 17; ++n)
            l.resultados.insert(QStringLiteral("v%1").arg(n), 200);
        const DecimoQuartoCalculo d =
            decimoQuartoCalculado(l, {}, QStringLiteral("b1"), QStringLiteral("Mar"));
        QCOMPARE(d.acumulado, acumulado);
        QCOMPARE(d.viagensConsideradas, consideradas);
    }

    // The goal by month and the decision to pay (goal 120, March: 30 due).
    void meta_data() {
        QTest::addColumn<bool>("pagar14");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<double>("bruto");
        QTest::addColumn<bool>("ativo");
        QTest::addColumn<double>("proporcional");
        QTest::addColumn<bool>("dentro");
        QTest::addColumn<double>("percentual");
        QTest::addColumn<double>("total");
        // 120 * 3 / 12 = 30, and reaching it exactly is enough. The percentage is against the
        // whole year's goal, 30 / 120 = 25, and the total is both salaries, 1000 + 2000.
        QTest::newRow("exatamente a meta do mes")
            << true << "120" << 30.0 << true << 30.0 << true << 25.0 << 3000.0;
        QTest::newRow("um centavo abaixo")
            << true << "120" << 29.99 << true << 30.0 << false << 29.99 / 120 * 100 << 0.0;
        // When inactive, the monthly goal is 0 and never counts as met, yet the percentage is
        // still worked out: 60 / 120 = 50.
        QTest::newRow("nao ativo com meta") << false << "120" << 60.0 << false << 0.0 << false << 50.0 << 0.0;
        // With no goal there is nothing to divide by, so the percentage must be 0.
        QTest::newRow("ativo sem meta") << true << "" << 60.0 << false << 0.0 << false << 0.0 << 0.0;
        QTest::newRow("meta digitada com milhar")
            << true << "R$ 1.200,00" << 300.0 << true << 300.0 << true << 25.0 << 3000.0;
    }
    void meta() {
        QFETCH(bool, pagar14);
        QFETCH(QString, meta);
        QFETCH(double, bruto);
        QFETCH(bool, ativo);
        QFETCH(double, proporcional);
        QFETCH(bool, dentro);
        QFETCH(double, percentual);
        QFETCH(double, total);
        // The temporary byte array lives until the end of this statement, which is long enough
        // because leitor copies the text into a QString.
        Leitor l = leitor(pagar14, meta.toUtf8().constData());
        // No trips are listed, so the accumulated profit is exactly bruto.
        l.donos = {dono("2025-02-28", bruto, {1})};
        const QList<PescadorItem> pescadores{pescador("Ana", "1000"), pescador("Bia", "2.000,00")};
        const DecimoQuartoCalculo d =
            decimoQuartoCalculado(l, pescadores, QStringLiteral("b1"), QStringLiteral("Mar"));
        QCOMPARE(d.ano, 2025);
        QCOMPARE(d.mesesPassados, 3);
        QCOMPARE(d.ativo, ativo);
        QCOMPARE(d.metaProporcional, proporcional);
        QCOMPARE(d.dentroDaMeta, dentro);
        QCOMPARE(d.percentual, percentual);
        // Negative when short of the goal, as in 29.99 - 30 = -0.01, and equal to bruto when there
        // is no active goal.
        QCOMPARE(d.diferenca, bruto - proporcional);
        QCOMPARE(d.totalAPagar, total);
        // Checked before the loop, which would pass without comparing anything on an empty list.
        QCOMPARE(d.pescadores.size(), 2);
        for (const auto& p : d.pescadores)
            QCOMPARE(p.aPagar, dentro ? p.salario : Dinheiro());
    }

    // A year's last day and the next day follow different years: the company's, in Brazil's time, whatever
    // the clock's zone.
    void viradaDoAno() {
        Leitor l = leitor(true, "120");
        l.donos = {dono("2025-12-20", 100, {1})};
        l.hoje = QDateTime(QDate(2025, 12, 31), QTime(23, 59), companyTimeZone());
        auto d = decimoQuartoCalculado(l, {}, QStringLiteral("b1"), QStringLiteral("Mar"));
        QCOMPARE(d.ano, 2025);
        QCOMPARE(d.mesesPassados, 12);
        QCOMPARE(d.acumulado, 100.0);
        QCOMPARE(d.metaProporcional, 120.0);
        // The new year in UTC is still the 31st in Brazil.
        l.hoje = QDateTime(QDate(2026, 1, 1), QTime(2, 30), Qt::UTC);
        // At UTC-3, 02:30 UTC is 23:30 on the previous day, so the year and month must not move
        // yet.
        d = decimoQuartoCalculado(l, {}, QStringLiteral("b1"), QStringLiteral("Mar"));
        QCOMPARE(d.ano, 2025);
        QCOMPARE(d.mesesPassados, 12);
        l.hoje = QDateTime(QDate(2026, 1, 1), QTime(0, 1), companyTimeZone());
        d = decimoQuartoCalculado(l, {}, QStringLiteral("b1"), QStringLiteral("Mar"));
        QCOMPARE(d.ano, 2026);
        QCOMPARE(d.mesesPassados, 1);
        // The settlement of December 2025 no longer counts, and the goal restarts at 120 / 12 =
        // 10.
        QCOMPARE(d.acumulado, 0.0);
        QCOMPARE(d.metaProporcional, 10.0);
    }

    // Salaries come from the fishermen, the rows from the allocations when the boat has any.
    void pescadores() {
        Leitor l = leitor(true, "120");
        // The two spellings of Ana differ only in outer spaces, so they meet under one trimmed
        // name when salaries are looked up.
        const QList<PescadorItem> lista{pescador(" Ana ", "1.500,50"), pescador("Bia", "900", false),
                                        pescador("Ana", "1800"), pescador("Caio", "700")};
        BarcoAlocacao a1, a2, a3, a4;
        a1.pescador = QStringLiteral("Ana "), a1.funcao = QStringLiteral("Mestre");
        a2.pescador = QStringLiteral("Bia"), a2.funcao = QStringLiteral("Cozinheira");
        a3.pescador = QStringLiteral("Dora"), a3.funcao = QString();
        a4.pescador = QStringLiteral("  ");
        l.alocs = QList<BarcoAlocacao>{a1, a2, a3, a4};
        auto rows = pescadoresDecimoQuarto(l, lista, QStringLiteral("Mar"), true);
        // The later "Ana" replaces the earlier; an inactive or unknown fisherman earns 0; blank names drop.
        QCOMPARE(rows, (QList<DecimoQuartoPescadorCalculo>{{"Ana ", "Mestre", Dinheiro(1800), Dinheiro(1800)},
                                                           {"Bia", "Cozinheira", Dinheiro(0), Dinheiro(0)},
                                                           {"Dora", "", Dinheiro(0), Dinheiro(0)}}));
        // An empty list counts as no allocations, so the rows come from the fishermen themselves:
        // inactive Bia is left out and both Anas stay, each with her own salary. Passing false
        // zeroes the amount to pay but keeps the salary.
        l.alocs = QList<BarcoAlocacao>{};
        rows = pescadoresDecimoQuarto(l, lista, QStringLiteral("Mar"), false);
        QCOMPARE(rows,
                 (QList<DecimoQuartoPescadorCalculo>{{" Ana ", "Proeiro", Dinheiro(1500.5), Dinheiro(0)},
                                                     {"Ana", "Proeiro", Dinheiro(1800), Dinheiro(0)},
                                                     {"Caio", "Proeiro", Dinheiro(700), Dinheiro(0)}}));
    }
};

// Supplies main. The moc include after it is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TstDecimoQuarto)
#include "tst_decimo_quarto.moc"
