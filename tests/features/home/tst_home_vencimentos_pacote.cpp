/*
 * Checks the rules behind the due-dates list, the trips legend and the bundle arithmetic as plain
 * function calls, with no store or window involved. Small builders in the anonymous namespace make
 * payables, cheques and supplier credits dated against one fixed moment and tied to one boat, so
 * results don't depend on the day the tests run. Qt Test runs each slot ending in _data first and
 * then calls its partner once per row, the row name identifying a failure. The bundle tests pass a
 * selection to resumir and, where the outgoing ids or complement matter, hand that summary with
 * the same selection to resultado.
 */
#include "features/home/data/home_pacote_cheque.h"
#include "features/home/data/home_vencimentos.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QTime>

namespace {

// 10 March 2026, mid-afternoon: every day count below is taken from that day's midnight.
const QDateTime kAgora(QDate(2026, 3, 10), QTime(15, 30));
// The boat being viewed in these tests; the builders assign it by default, so a row about another
// boat has to set "b2" itself.
const QString kBarco = QStringLiteral("b1");

// The date goes in as raw text, so malformed and empty dates reach the code under test unaltered.
// The status is parsed from its JSON word by the field's own type, which lets the tables write
// "aberta" or "vencida" directly. The description repeats the id because the ordering test can
// then recognise rows by it.
ContaPagar conta(const QString& id, const QString& vencimento,
                 const QString& status = QStringLiteral("aberta"), const QString& barco = kBarco) {
    ContaPagar c;
    c.id = id;
    c.descricao = id;
    c.vencimento = vencimento;
    c.status = decltype(c.status)::fromJson(status);
    c.barcoId = barco;
    c.valor = Dinheiro(100);
    return c;
}

// Gives a date without a time, offset from the fixed day: dia(3) is "2026-03-13" and dia(-3) is
// "2026-03-07".
QString dia(int offset) {
    return kAgora.date().addDays(offset).toString(Qt::ISODate);
}

// Leaves tipo and fornecedorId at their defaults, which is what sets a plain cheque apart from the
// output of credito.
CaixaCheque umCheque(const QString& id, double valor) {
    CaixaCheque c;
    c.id = id;
    c.numeroCheque = id;
    c.valor = Dinheiro(valor);
    c.barcoId = kBarco;
    return c;
}

// A supplier credit travels in the same type as a cheque and sits in the same wallet list; tipo
// marks it as a credit and fornecedorId decides which payables it can be used for.
CaixaCheque credito(const QString& id, double valor, const QString& fornecedor) {
    CaixaCheque c = umCheque(id, valor);
    c.tipo = QStringLiteral("credito_fornecedor");
    c.fornecedorId = fornecedor;
    return c;
}

// The balance is written to valor while saldoPendente stays unset, so saldoDaConta has to fall
// back to valor. Without a date argument the payable is undated.
ContaPagar pagavel(const QString& id, double saldo, const QString& fornecedor,
                   const QString& vencimento = {}) {
    ContaPagar c = conta(id, vencimento);
    c.valor = Dinheiro(saldo);
    c.fornecedorId = fornecedor;
    return c;
}

} // namespace

// What the due-dates card lists and how it labels it, and the bundle dialog's arithmetic, by tables.
class TstHomeVencimentosPacote : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One payable at a time: whether it is listed and the label its day count gets.
    void vencimentoDeUmaConta_data() {
        // Column types must match the QFETCH types in the partner slot exactly, since Qt Test does
        // no conversion on fetching.
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("barco");
        QTest::addColumn<QString>("rotulo"); // empty: not listed
        QTest::newRow("hoje") << dia(0) << "aberta" << kBarco << "Hoje";
        QTest::newRow("daqui a 3 dias") << dia(3) << "aberta" << kBarco << "3d";
        // Seven days ahead is the last day listed; the next row, at eight, falls outside. Lateness
        // has no matching limit within these rows, as 40 and 740 days overdue are both still
        // listed.
        QTest::newRow("daqui a 7 dias") << dia(7) << "aberta" << kBarco << "7d";
        QTest::newRow("daqui a 8 dias") << dia(8) << "aberta" << kBarco << "";
        QTest::newRow("40 dias atrasada") << dia(-40) << "vencida" << kBarco << "Atrasado 40d";
        // Noon tomorrow is 1.5 days after today's midnight and counts as 1. Measured from 15:30 it
        // would be only 20.5 hours away, less than a whole day.
        QTest::newRow("36 h adiante")
            << QDateTime(kAgora.date().addDays(1), QTime(12, 0)).toString(Qt::ISODate) << "aberta" << kBarco
            << "1d";
        // Noon yesterday is half a day before today's midnight, and the fraction is dropped
        // towards zero, giving 0 and "Hoje". Rounding down, or subtracting calendar dates, would
        // give -1 and "Atrasado 1d".
        QTest::newRow("12 h atrasada")
            << QDateTime(kAgora.date().addDays(-1), QTime(12, 0)).toString(Qt::ISODate) << "vencida" << kBarco
            << "Hoje";
        // This row and the next are due tomorrow, well inside the window, so the status alone
        // keeps them out.
        QTest::newRow("aguardando autorização") << dia(1) << "aguardando_autorizacao" << kBarco << "";
        QTest::newRow("autorizada") << dia(1) << "autorizada" << kBarco << "";
        QTest::newRow("paga") << dia(-1) << "paga" << kBarco << "";
        QTest::newRow("de outro barco") << dia(1) << "aberta"
                                        << "b2"
                                        << "";
        QTest::newRow("data entre espaços")
            << QStringLiteral(" %1 ").arg(dia(3)) << "aberta" << kBarco << "3d";
        // 29 February 2024 to 28 February 2026 is 730 days, and ten more reach 10 March: 740.
        QTest::newRow("29 de fevereiro de ano bissexto") << "2024-02-29"
                                                         << "vencida" << kBarco << "Atrasado 740d";
        QTest::newRow("mês 13") << "2026-13-01"
                                << "aberta" << kBarco << "";
        QTest::newRow("ano zero") << "0000-03-12"
                                  << "aberta" << kBarco << "";
        QTest::newRow("data ilegível") << "31/03/2026"
                                       << "aberta" << kBarco << "";
        // The date must be refused, not rolled over: 30 February carried into 2 March would show
        // as eight days overdue.
        QTest::newRow("dia que não existe") << "2026-02-30"
                                            << "aberta" << kBarco << "";
        QTest::newRow("sem data") << ""
                                  << "aberta" << kBarco << "";
    }
    void vencimentoDeUmaConta() {
        QFETCH(QString, vencimento);
        QFETCH(QString, status);
        QFETCH(QString, barco);
        QFETCH(QString, rotulo);
        const QList<LinhaVencimento> l =
            selecionarVencimentos({conta(QStringLiteral("c"), vencimento, status, barco)}, kBarco, kAgora);
        // Compares presence before the label, so an unexpected or missing row fails here and
        // first() is never called on an empty list.
        QCOMPARE(l.isEmpty(), rotulo.isEmpty());
        if (!l.isEmpty())
            QCOMPARE(labelDias(l.first().dias), rotulo);
    }

    // The most overdue first; equal counts keep the list's order; no boat, no rows.
    void ordemEBarco() {
        const QList<ContaPagar> contas = {conta("a", dia(2)), conta("b", dia(-3), "vencida"),
                                          conta("c", dia(2)), conta("d", dia(-40), "vencida"),
                                          conta("e", dia(0))};
        QStringList ids;
        for (const LinhaVencimento& l : selecionarVencimentos(contas, kBarco, kAgora))
            ids << l.descricao; // the fixture describes each payable by its id
        // The day counts are d -40, b -3, e 0, then a and c both 2. The tie between a and c is
        // settled by their input order, so the sort has to be stable.
        QCOMPARE(ids, QStringList({"d", "b", "e", "a", "c"}));
        QVERIFY(selecionarVencimentos(contas, std::nullopt, kAgora).isEmpty());
    }

    // The rows sit on both sides of each change: below zero is danger, 0 to 2 is warning, and from
    // 3 on the colour turns neutral.
    void labelECorDias_data() {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("cor");
        QTest::newRow("-5") << -5 << "Atrasado 5d"
                            << "danger";
        QTest::newRow("0") << 0 << "Hoje"
                           << "warning";
        QTest::newRow("2") << 2 << "2d"
                           << "warning";
        QTest::newRow("3") << 3 << "3d"
                           << "textSecondary";
    }
    void labelECorDias() {
        QFETCH(int, dias);
        QFETCH(QString, rotulo);
        QFETCH(QString, cor);
        QCOMPARE(labelDias(dias), rotulo);
        // The token is a pointer to a member of AppColorsOf, so the table holds a colour name and
        // it is mapped here. Any name other than the first two selects textSecondary.
        const AppColorToken esperado = cor == "danger"    ? &AppColorsOf::danger
                                       : cor == "warning" ? &AppColorsOf::warning
                                                          : &AppColorsOf::textSecondary;
        QVERIFY(corDias(dias) == esperado);
    }

    // Trips a and c belong to the viewed boat and b does not, so c must move up to index 1.
    // Without a boat the list is empty even though a trip exists.
    void viagensDoBarco() {
        Viagem a, b, c;
        a.id = "a";
        a.barcoId = kBarco;
        b.id = "b";
        b.barcoId = "b2";
        c.id = "c";
        c.barcoId = kBarco;
        const QList<Viagem> l = viagensEmAndamento({a, b, c}, kBarco);
        QCOMPARE(l.size(), 2);
        QCOMPARE(l.at(1).id, QStringLiteral("c"));
        QVERIFY(viagensEmAndamento({a}, std::nullopt).isEmpty());
        QCOMPARE(legendaViagensAbertas(1), QStringLiteral("viagem aberta"));
        // Zero takes the plural; the singular is for exactly one.
        QCOMPARE(legendaViagensAbertas(0), QStringLiteral("viagens abertas"));
        QCOMPARE(legendaViagensAbertas(2), QStringLiteral("viagens abertas"));
    }

    // The dot groups thousands and the comma marks decimals, so "1.234,56" is 1234.56. Empty,
    // unreadable and negative text all become 0 instead of an error, so a typed minus can't reduce
    // a bundle's total.
    void parseValor_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::newRow("milhar") << "1.234,56" << 1234.56;
        QTest::newRow("vazio") << "" << 0.0;
        QTest::newRow("letras") << "abc" << 0.0;
        QTest::newRow("um centavo") << "0,01" << 0.01;
        QTest::newRow("negativo") << "-5,00" << 0.0;
    }
    void parseValor() {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QCOMPARE(pacote::parseValor(texto), valor);
    }

    // Ticked cheques and a typed complement against a balance of R$ 1.000,00.
    void totaisDoPacote_data() {
        QTest::addColumn<double>("cheque");
        QTest::addColumn<QString>("complemento");
        QTest::addColumn<double>("falta");
        QTest::addColumn<double>("excesso");
        QTest::addColumn<bool>("fechada");
        QTest::addColumn<bool>("podeGerar");
        // podeGerar doesn't depend on fechada: with a cheque ticked, a bundle one cent short or R$
        // 50,00 over can still be generated.
        QTest::newRow("falta um centavo") << 600.0 << "399,99" << 0.01 << 0.0 << false << true;
        QTest::newRow("fecha") << 600.0 << "400,00" << 0.0 << 0.0 << true << true;
        QTest::newRow("passa") << 600.0 << "450,00" << 0.0 << 50.0 << false << true;
        // A gap of 0.005 either way still counts as closed, with no shortage or excess reported.
        QTest::newRow("meio centavo acima") << 1000.005 << "" << 0.0 << 0.0 << true << true;
        QTest::newRow("meio centavo abaixo") << 999.995 << "" << 0.0 << 0.0 << true << true;
        // Seven thousandths print as a cent: the total reads R$ 1.000,01 or R$ 999,99, so it does not close.
        QTest::newRow("sete milésimos acima") << 1000.007 << "" << 0.0 << 0.01 << false << true;
        QTest::newRow("sete milésimos abaixo") << 999.993 << "" << 0.01 << 0.0 << false << true;
        // The complement covers the whole balance, yet nothing can be generated, because at least
        // one cheque or credit must be ticked.
        QTest::newRow("só complemento") << 0.0 << "1.000,00" << 0.0 << 0.0 << true << false;
        QTest::newRow("nada") << 0.0 << "" << 1000.0 << 0.0 << false << false;
    }
    void totaisDoPacote() {
        QFETCH(double, cheque);
        QFETCH(QString, complemento);
        QFETCH(double, falta);
        QFETCH(double, excesso);
        QFETCH(bool, fechada);
        QFETCH(bool, podeGerar);
        const QList<ContaPagar> contas = {pagavel("p", 1000, "f1")};
        pacote::Escolha e;
        e.contaId = "p";
        // Zero in the cheque column means nothing is ticked; the wallet still holds a cheque worth
        // 0.
        if (cheque > 0)
            e.cheques = {"ch"};
        e.complemento = complemento;
        const pacote::Resumo r = pacote::resumir(contas, {umCheque("ch", cheque)}, e);
        // Compared in whole cents because binary subtraction leaves a residue: 1000 - 999.99 is
        // not exactly 0.01.
        QCOMPARE(qRound64(r.falta.valor() * 100), qRound64(falta * 100));
        QCOMPARE(qRound64(r.excesso.valor() * 100), qRound64(excesso * 100));
        QCOMPARE(r.fechada, fechada);
        QCOMPARE(r.podeGerar, podeGerar);
        QCOMPARE(pacote::resultado(r, e).complemento.valor(), pacote::parseValor(complemento));
    }

    // Credits follow the chosen payable's supplier; a ticked credit of another supplier leaves the selection
    // (and does not come back with its payable), ticked cheques stay.
    void trocarContaDescartaCreditos() {
        // Two payables with equal balances and different suppliers, so only the supplier can
        // explain a change in the credits offered.
        const QList<ContaPagar> contas = {pagavel("p1", 500, "f1"), pagavel("p2", 500, "f2")};
        const QList<CaixaCheque> carteira = {umCheque("ch", 100), credito("cr1", 50, "f1"),
                                             credito("cr2", 70, "f2")};
        pacote::Escolha e;
        e.contaId = "p1";
        e.cheques = {"ch"};
        e.creditos = {"cr1"};
        pacote::Resumo r = pacote::resumir(contas, carteira, e);
        QCOMPARE(r.creditos.size(), 1);
        QCOMPARE(r.creditos.first().id, QStringLiteral("cr1"));
        // The cheque's 100 plus the ticked credit's 50; totalCreditos reports the credit part
        // separately.
        QCOMPARE(r.total.valor(), 150.0);
        QCOMPARE(r.totalCreditos.valor(), 50.0);

        // Only the payable is switched here; the test doesn't untick cr1, so resumir has to drop
        // it. cr2 becomes available but isn't ticked for the user, which leaves the total at the
        // cheque's 100.
        e.contaId = "p2";
        r = pacote::resumir(contas, carteira, e);
        QCOMPARE(r.creditos.first().id, QStringLiteral("cr2"));
        QVERIFY(r.creditosEscolhidos.isEmpty());
        QCOMPARE(r.total.valor(), 100.0);
        const pacote::Resultado out = pacote::resultado(r, e);
        QCOMPARE(out.chequeIds, QStringList{"ch"});
        QVERIFY(out.creditoIds.isEmpty());
        QCOMPARE(out.contaId, QStringLiteral("p2"));
        // Only a credit alone is enough to send, as a cheque is.
        pacote::Escolha soCredito;
        soCredito.contaId = "p2";
        soCredito.creditos = {"cr2"};
        // The credit is worth 70 against a balance of 500, so the shortage doesn't block
        // generating.
        QVERIFY(pacote::resumir(contas, carteira, soCredito).podeGerar);
    }

    // Only payables a bundle can be made for are offered: not paid ones, other boats', ones whose bundle
    // still waits (the service takes one at a time) or ones a reserve box paid; dated ones come first by
    // date, undated ones after. A bundle already paid does not stand in the way.
    void contasOferecidas() {
        // The payables to be left out carry the earliest dates, -60 to -30 days, so any that
        // slipped through would appear ahead of the expected ones.
        ContaPagar paga = pagavel("paga", 10, "f", dia(-50));
        paga.status = EstadoContaPagar::Paga;
        ContaPagar outroBarco = pagavel("outro", 10, "f", dia(-60));
        outroBarco.barcoId = "b2";
        ContaPagar aguardando = pagavel("aguardando", 10, "f", dia(-40));
        ContaPagarPacote pendente;
        pendente.id = "pk1";
        // A bundle without pagoEm counts as still waiting and blocks its payable; the one below
        // has pagoEm set and doesn't.
        aguardando.pacotes = {pendente};
        ContaPagar pacotePago = pagavel("pacote pago", 10, "f", dia(-20));
        ContaPagarPacote pago;
        pago.id = "pk2";
        pago.pagoEm = dia(-21);
        pacotePago.pacotes = {pago};
        ContaPagar daReserva = pagavel("reserva", 10, "f", dia(-30));
        daReserva.origem = "caixa_manutencao";
        const QList<ContaPagar> contas = {pagavel("sem", 10, "f"),
                                          pagavel("depois", 10, "f", dia(9)),
                                          paga,
                                          outroBarco,
                                          pagavel("antes", 10, "f", dia(-3)),
                                          aguardando,
                                          pacotePago,
                                          daReserva};
        QStringList ids;
        for (const ContaPagar& c : pacote::contasOferecidas(contas, kBarco))
            ids << c.id;
        QCOMPARE(ids, QStringList({"pacote pago", "antes", "depois", "sem"}));
        ContaPagar parcial = pagavel("parcial", 300, "f");
        // When a pending balance is present it wins over the face value: 120 is used, not 300.
        parcial.saldoPendente = Dinheiro(120);
        QCOMPARE(pacote::saldoDaConta(parcial).valor(), 120.0);
        QCOMPARE(pacote::saldoDaConta(pagavel("x", 300, "f")).valor(), 300.0);
    }

    // Credits count alongside cheques in both figures: 1000 + 250.5 + 0.5 = 1251 over three items.
    void figurasDaCarteira() {
        const pacote::CarteiraFiguras f =
            pacote::carteiraFiguras({umCheque("a", 1000), credito("b", 250.5, "f"), umCheque("c", 0.5)});
        QCOMPARE(f.quantidade, 3);
        QCOMPARE(f.total.valor(), 1251.0);
    }
};

// Runs the tests under a QCoreApplication, so nothing here may create a widget. The .moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TstHomeVencimentosPacote)
#include "tst_home_vencimentos_pacote.moc"
