/*
 * Checks the figures worked out for a settlement: profit, owner and crew shares, receivers,
 * withdrawals, and whether the user may close it. The tests start from aberto() for the settlement
 * and leitor() for the rule, change what their case needs and call figurasAcerto. Open settlements
 * must be computed from trips and rule, while closed ones take stored amounts for the owner and
 * crew sides independently.
 */
#include "features/acertos/data/acerto_figuras.h"
#include "support/dinheiro_qtest.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QTest>
#include <QTime>

// QTest keeps column values by metatype, and closeDecision has a column of this type. The macro
// has to stand at global scope, hence its place above the namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// Without stored results or trips from the reader, the expected amounts rest on the trips inside
// the Acerto.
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

// Derives income and expenses that agree with the result: 10000 becomes 20000 less 10000, and
// -2000 becomes 0 less 2000, so a loss adds no income.
AcertoViagem trip(double resultado, const char* status = "fechada") {
    AcertoViagem v;
    v.status = decltype(v.status)::fromJson(QString::fromLatin1(status));
    v.resultado = Dinheiro(resultado);
    v.receitas = Dinheiro(resultado > 0 ? resultado * 2 : 0);
    v.despesas = v.receitas - Dinheiro(resultado);
    return v;
}

// Rule 60 % owner / 40 % crew, worked trips of 10000 and −2000 and one still open, advances of 1000.
Acerto aberto() {
    Acerto a;
    a.status = EstadoAcerto::Aberto;
    a.dataInicio = QStringLiteral("2025-03-01");
    a.dataFim = QStringLiteral("2025-03-31");
    // The open trip's 99999 would swamp every total if it were counted. Its place at index 2
    // matters, since closeDecision closes it there.
    a.viagens = {trip(10000), trip(-2000, "acertada"), trip(99999, "aberta")};
    a.vales = {{"2025-03-02", "Vale", Dinheiro(600)}, {"2025-03-03", "Vale", Dinheiro(400)}};
    a.acertoPersistidoId = QStringLiteral("s1"); // matched, but open: still computed
    // The snapshot values of 1 are decoys: reading them for an open settlement would break the
    // 4800 expected for the owner.
    a.pctDonoSnapshot = 1;
    a.valorDonoBrutoSnapshot = Dinheiro(1);
    return a;
}

Leitor leitor(bool descontarVales, QList<AcertoReceptor> receptores = {}) {
    Leitor l;
    AcertoConfig c;
    c.viagens = QStringLiteral("3");
    // Only the owner's percentage is set; the crew is expected to get the remaining 40.
    c.pctDono = QStringLiteral("60");
    c.descontarVales = descontarVales;
    c.receptores = receptores;
    l.configs.insert(QStringLiteral("Mar"), c);
    return l;
}

const AcertoUsuario kFinanceiro{QStringLiteral("financeiro"), std::nullopt};
} // namespace

class TstAcertoFiguras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openSettlementIsComputed_data() {
        QTest::addColumn<bool>("descontar");
        QTest::addColumn<double>("saldo");
        QTest::newRow("desconta vales") << true << 2200.0;
        QTest::newRow("nao desconta") << false << 3200.0;
    }
    void openSettlementIsComputed() {
        QFETCH(bool, descontar);
        QFETCH(double, saldo);
        const AcertoFiguras f = figurasAcerto(leitor(descontar), aberto(), "b1", "Mar", kFinanceiro);
        // Both "fechada" and "acertada" count as closed. The profit is 10000 - 2000 = 8000, of
        // which 60 % is 4800 and 40 % is 3200; the 1000 of advances lowers only the crew balance,
        // to 2200.
        QCOMPARE(f.viagensFechadas.size(), 2);
        QCOMPARE(f.lucro, 8000.0);
        QCOMPARE(f.totalReceitas, 20000.0);
        QVERIFY(!f.usaSnapshotDono && !f.usaSnapshotTripulacao);
        QCOMPARE(f.valorDonoBruto, 4800.0);
        QCOMPARE(f.valorTripulacao, 3200.0);
        QCOMPARE(f.totalVales, 1000.0);
        QCOMPARE(f.saldoTripulacao, saldo);
        QCOMPARE(f.valorDonoLiquido, 4800.0);
        // The rule asks for 3 trips and 2 are closed, so closing is refused even though this role
        // may close.
        QCOMPARE(f.faltam, 1);
        QVERIFY(!f.podeFechar);
    }

    void receiversShareTheOwnerGross() {
        const AcertoFiguras f =
            figurasAcerto(leitor(false, {{"ana", "10"}, {"bia", "5"}}), aberto(), "b1", "Mar", kFinanceiro);
        QCOMPARE(f.receptores.size(), 2);
        // 10 % and 5 % are taken from the owner's 4800, not from the profit: 4800 - 720 = 4080.
        QCOMPARE(f.valorDonoLiquido, 4080.0);
    }

    // Receivers that take the whole owner share leave a floating residue (9e-13 here): it is no balance.
    void receiversTakingEverythingLeaveExactlyZero() {
        Acerto a = aberto();
        a.viagens = {trip(10000.1), trip(-2000.05)};
        const AcertoFiguras f =
            figurasAcerto(leitor(false, {{"ana", "10"}, {"bia", "90"}}), a, "b1", "Mar", kFinanceiro);
        // Shows the owner share is really there (60 % of 8000.05 is 4800.03), so the zero below
        // comes from the receivers and not from an empty settlement.
        QVERIFY(f.valorDonoBruto > Dinheiro(4800));
        QVERIFY2(f.valorDonoLiquido == Dinheiro(0.0),
                 qPrintable(QString::number(f.valorDonoLiquido.valor(), 'g', 17)));
    }

    void withdrawalsOfThePeriod() {
        Leitor l = leitor(false);
        ContaPagar r;
        r.origem = QStringLiteral("retirada_dono");
        r.status = EstadoContaPagar::Paga;
        r.valor = r.valorPago = Dinheiro(750.25);
        // Falls inside the settlement's period, 2025-03-01 to 2025-03-31, and the boat id matches
        // the one passed below.
        r.pagoEm = QStringLiteral("2025-03-10");
        r.barcoId = QStringLiteral("b1");
        l.contas = {r};
        const AcertoFiguras f = figurasAcerto(l, aberto(), "b1", "Mar", kFinanceiro);
        QCOMPARE(f.totalRetiradas, 750.25);
        QCOMPARE(f.retiradas.size(), 1);
    }

    void closedSidesTakeStoredFiguresEachByItself() {
        Acerto a = aberto();
        a.status = EstadoAcerto::Fechado;
        // With the joint id gone, each side depends on its own: acertoDonoId alone switches the
        // owner to stored figures and leaves the crew computed.
        a.acertoPersistidoId.reset();
        a.acertoDonoId = QStringLiteral("d1");
        a.pctDonoSnapshot = 55;
        a.valorDonoBrutoSnapshot = Dinheiro(4400);
        a.valorDonoLiquidoSnapshot = Dinheiro(4000);
        a.totalRetiradasDonoSnapshot = Dinheiro(123);
        const AcertoFiguras so = figurasAcerto(leitor(true), a, "b1", "Mar", kFinanceiro);
        QVERIFY(so.usaSnapshotDono && !so.usaSnapshotTripulacao);
        QCOMPARE(so.pctDono, 55.0);
        QCOMPARE(so.valorDonoBruto, 4400.0);
        QCOMPARE(so.valorDonoLiquido, 4000.0);
        QCOMPARE(so.totalRetiradas, 123.0);
        QCOMPARE(so.valorTripulacao, 3200.0); // crew side computed from the present rule
        QCOMPARE(so.regraExibida.pctDono, 55.0);
        // The rule shown mixes sources, stored 55 for the owner and present 40 for the crew, so
        // the two need not add up to 100.
        QCOMPARE(so.regraExibida.pctTripulacao, 40.0);

        // A stored crew percentage of 0 shows the present rule's, but the stored amounts stay.
        a.acertoTripulacaoId = QStringLiteral("t1");
        a.pctTripulacaoSnapshot = 0;
        a.valorTripulacaoSnapshot = Dinheiro(2900);
        a.totalValesSnapshot = Dinheiro(300);
        a.saldoTripulacaoSnapshot = Dinheiro(2600);
        const AcertoFiguras ambos = figurasAcerto(leitor(true), a, "b1", "Mar", kFinanceiro);
        QCOMPARE(ambos.pctTripulacao, 40.0);
        // The stored 2900, 300 and 2600 win over the computed 3200, 1000 and 2200, even where the
        // percentage falls back to the rule.
        QCOMPARE(ambos.valorTripulacao, 2900.0);
        QCOMPARE(ambos.totalVales, 300.0);
        QCOMPARE(ambos.saldoTripulacao, 2600.0);
        QVERIFY(!ambos.podeFechar);
    }

    void closeDecision_data() {
        QTest::addColumn<std::optional<QString>>("papel");
        QTest::addColumn<bool>("pode");
        QTest::newRow("financeiro") << std::optional<QString>(QStringLiteral("financeiro")) << true;
        // The capital letter is deliberate: roles are matched without regard to case.
        QTest::newRow("admin") << std::optional<QString>(QStringLiteral("Admin")) << true;
        QTest::newRow("mestre recusado") << std::optional<QString>(QStringLiteral("mestre")) << false;
        QTest::newRow("socio so ve") << std::optional<QString>(QStringLiteral("socio")) << false;
        // A role not yet known refuses the close rather than allowing it.
        QTest::newRow("papel ainda desconhecido") << std::optional<QString>() << false;
    }
    void closeDecision() {
        QFETCH(std::optional<QString>, papel);
        QFETCH(bool, pode);
        Acerto a = aberto();
        // Closing the third trip meets the rule's count, so faltam is 0 and the role alone decides
        // between the rows.
        a.viagens[2].status = EtapaViagem::Fechada;
        const AcertoFiguras f =
            figurasAcerto(leitor(false), a, "b1", "Mar", AcertoUsuario{papel, std::nullopt});
        QCOMPARE(f.faltam, 0);
        QCOMPARE(f.podeFechar, pode);
    }
};

QTEST_MAIN(TstAcertoFiguras)
#include "tst_acerto_figuras.moc"
