#include "features/financeiro/data/financeiro_saldos.h"

#include <QTest>

// The cash-box balances computed from movements, register items and closings.
namespace {

MovimentoCaixa mov(const char* tipo, double valor, const QString& data = QStringLiteral("2024-01-01")) {
    MovimentoCaixa m;
    m.id = QStringLiteral("m");
    m.tipo = QLatin1String(tipo);
    m.valor = Dinheiro(valor);
    m.descricao = QStringLiteral("d");
    m.data = data;
    return m;
}

CaixaReservaItem item(const QString& nome, const QString& saldo, bool ativo = true) {
    CaixaReservaItem i;
    i.nome = nome;
    i.saldoInicial = saldo;
    i.ativo = ativo;
    return i;
}

ManutencaoFechamentoPersistido fechamento(int ano, double saldoAtual, double proximo) {
    ManutencaoFechamentoPersistido f;
    f.ano = ano;
    f.saldoAtual = Dinheiro(saldoAtual);
    f.saldoProximoAno = Dinheiro(proximo);
    return f;
}

QString ymd(int year, const char* rest) {
    return QString::number(year) + QLatin1String(rest);
}

} // namespace

class TstFinanceiroSaldos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainBalanceCountsOnlyEntradaAndSaida() {
        QCOMPARE(saldoMovimentos({mov("entrada", 100), mov("saida", 30), mov("ajuste", 50)}).valor(), 70.0);
        QCOMPARE(saldoMovimentos({}).valor(), 0.0);
        QCOMPARE(saldoMovimentos({mov("saida", 10)}, Dinheiro(5)).valor(), -5.0);
    }

    void openingBalanceTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("Brazilian with sign") << QStringLiteral("R$ 1.234,56") << 1234.56;
        QTest::newRow("point as decimal") << QStringLiteral("1234.56") << 1234.56;
        QTest::newRow("point without comma is decimal") << QStringLiteral("1.234") << 1.234;
        QTest::newRow("blanks inside") << QStringLiteral(" R$ 1 234,5 ") << 1234.5;
        QTest::newRow("negative") << QStringLiteral("-R$ 10,00") << -10.0;
        QTest::newRow("sign first") << QStringLiteral("-10,00") << -10.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("letters") << QStringLiteral("abc") << 0.0;
        QTest::newRow("two commas") << QStringLiteral("1,2,3") << 0.0;
    }
    void openingBalanceTexts() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(parseSaldoInicial(text).valor(), expected);
    }

    void registerItemsMatchTheirBoxByName_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<bool>("matches");
        QTest::newRow("13th") << QStringLiteral("Caixa 13º") << kCaixa13 << true;
        QTest::newRow("holidays with accent") << QStringLiteral("Reserva Férias") << kCaixaFerias << true;
        QTest::newRow("maintenance with accents") << QStringLiteral("Manutenção") << kCaixaManutencao << true;
        QTest::newRow("maintenance upper case") << QStringLiteral("MANUT. MOTOR") << kCaixaManutencao << true;
        QTest::newRow("a year holding 13") << QStringLiteral("Reserva 2013") << kCaixa13 << true;
        QTest::newRow("other box") << QStringLiteral("Caixa 13º") << kCaixaFerias << false;
        QTest::newRow("unknown origem") << QStringLiteral("Manutenção") << QStringLiteral("caixa") << false;
    }
    void registerItemsMatchTheirBoxByName() {
        QFETCH(QString, nome);
        QFETCH(QString, origem);
        QFETCH(bool, matches);
        QCOMPARE(caixaReservaMatchesOrigem(item(nome, {}), origem), matches);
    }

    void openingBalanceAddsActiveMatchingItems() {
        const QList<CaixaReservaItem> items = {
            item(QStringLiteral("Caixa 13º"), QStringLiteral("500")),
            item(QStringLiteral("Reserva Férias"), QStringLiteral("300"), false),
            item(QStringLiteral("13º extra"), QStringLiteral("R$ 1.000,50"))};
        QCOMPARE(saldoInicialCaixaReserva(items, kCaixa13).valor(), 1500.5);
        QCOMPARE(saldoInicialCaixaReserva(items, kCaixaFerias).valor(), 0.0);
    }

    // The cycle a closing of Y would close: the balance the latest earlier closing carried, plus the
    // movements no closing counted dated up to the end of Y (booked after last year's closing, even dated in
    // that year; or with a date that does not read); one dated after Y waits for its own year.
    void maintenanceCycle() {
        const int y = 2030;
        const QList<ManutencaoFechamentoPersistido> fechamentos = {fechamento(y - 2, 0, 800),
                                                                   fechamento(y - 1, 0, 1000)};
        MovimentoCaixa contado = mov("entrada", 50, ymd(y - 1, "-06-01"));
        contado.fechamentoAno = y - 1;
        const QList<MovimentoCaixa> movimentos = {contado,
                                                  mov("entrada", 70, ymd(y - 1, "-12-20")),
                                                  mov("entrada", 200, ymd(y, "-02-01")),
                                                  mov("saida", 120, ymd(y, "-03-01")),
                                                  mov("saida", 10, ymd(y + 1, "-01-05")),
                                                  mov("entrada", 999, QStringLiteral("sem data"))};
        QCOMPARE(saldoManutencaoCicloSemFechamento(fechamentos, {}, movimentos, y).valor(), 2149.0);
        // The latest earlier closing counts, whatever the list order.
        QCOMPARE(
            saldoManutencaoCicloSemFechamento({fechamentos[1], fechamentos[0]}, {}, movimentos, y).valor(),
            2149.0);
        // Next year the movement dated then is in, and nothing else changes while no closing is made.
        QCOMPARE(saldoManutencaoCicloSemFechamento(fechamentos, {}, movimentos, y + 1).valor(), 2139.0);
        // This year's closing is the balance.
        QVERIFY(!fechamentoDoAno(fechamentos, y));
        QCOMPARE(fechamentoDoAno(fechamentos + QList{fechamento(y, 900, 0)}, y)->saldoAtual.valor(), 900.0);
        // No closing at all: the opening balance and the movements of the years up to Y no closing counted.
        const QList<CaixaReservaItem> items = {item(QStringLiteral("Manutenção"), QStringLiteral("100"))};
        QCOMPARE(saldoManutencaoCicloSemFechamento({}, items, movimentos, y).valor(), 1249.0);
    }
};

QTEST_MAIN(TstFinanceiroSaldos)
#include "tst_financeiro_saldos.moc"
