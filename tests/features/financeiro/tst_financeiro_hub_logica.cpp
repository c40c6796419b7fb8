/*
 * Checks what the hub derives from plain lists: which trips, payables and receivables belong to a
 * boat and period, their order, the summary totals, the badge texts and the fallback boat. Static
 * builders make records holding just what a case needs, and the filter tests reduce a result to
 * its ids, so one comparison covers both membership and order. The table-driven slots come in
 * pairs: the _data slot fills the rows that the slot of the same name fetches. The slots share no
 * state, so they can run alone or in any order.
 */
#include "features/financeiro/presentation/hub/financeiro_hub_logica.h"

#include <QDate>
#include <QTest>

// What the finance hub and the trip expenses screen list for a boat in a period, and the summary figures.
class TstFinanceiroHubLogica : public QObject {
    Q_OBJECT

    static PeriodoFinanceiro marco() { return periodoDoMes(QDate(2026, 3, 15)); }

    // The number also makes the id, so viagem(7, ...) is expected back as "v7". A nullopt date
    // means the trip has no such date. The status is fixed to closed, so the cases built here say
    // nothing about how a status affects the list.
    static Viagem viagem(int numero, std::optional<QString> saida, std::optional<QString> retorno,
                         const QString& barco = "b1") {
        Viagem v;
        v.id = QStringLiteral("v%1").arg(numero);
        v.barcoId = barco;
        v.numero = numero;
        v.status = EtapaViagem::Fechada;
        v.dataSaida = std::move(saida);
        v.dataRetorno = std::move(retorno);
        return v;
    }
    // The open balance is passed in, not worked out from valor and valorPago, and defaults to 0. A
    // case can therefore hold a stored balance that disagrees with its amounts, which resumo and
    // badgePagar rely on.
    static ContaPagar pagar(const QString& id, const QString& vencimento, const QString& status = "aberta",
                            double valor = 100, double valorPago = 0, double saldo = 0,
                            const QString& barco = "b1") {
        ContaPagar c;
        c.id = id;
        c.categoria = QStringLiteral("Combustível");
        c.descricao = id;
        c.vencimento = vencimento;
        // The status goes through the same text conversion as a decoded record, so cases can use
        // the service's own words.
        c.status = decltype(c.status)::fromJson(status);
        c.valor = Dinheiro(valor);
        c.valorPago = Dinheiro(valorPago);
        c.saldoPendente = Dinheiro(saldo);
        c.barcoId = barco;
        return c;
    }
    // Unlike pagar, this builder works out the open balance itself; callers give the amount and
    // what was received.
    static ContaReceber receber(const QString& id, std::optional<QString> vencimento,
                                const QString& status = "aberta", double valor = 100, double recebido = 0,
                                const QString& barco = "b1") {
        ContaReceber c;
        c.id = id;
        c.descricao = id;
        c.vencimento = std::move(vencimento);
        c.status = decltype(c.status)::fromJson(status);
        c.valor = Dinheiro(valor);
        c.valorRecebido = Dinheiro(recebido);
        // A credit or a received record has nothing open. Otherwise the rest is open: 100 with 40
        // received leaves 60.
        c.saldoPendente = Dinheiro(status == u"credito" || status == u"recebida" ? 0 : valor - recebido);
        c.barcoId = barco;
        return c;
    }
    // Accepts any list whose elements have a text id, and keeps the list's order, so comparing the
    // result also checks the sorting.
    static QStringList ids(const auto& lista) {
        QStringList out;
        for (const auto& x : lista)
            out << x.id;
        return out;
    }

private Q_SLOTS:
    // Placed by the return, or by the departure without one; neither date, another boat or a return after
    // the period leave a trip out; highest number first.
    void viagensFiltroEOrdem() {
        const QList<Viagem> todas{
            viagem(1, "2026-03-02", "2026-03-14"),
            viagem(2, "2026-03-20", "2026-04-01"), // left in March, came back in April
            viagem(3, "2026-03-19", "2026-03-31"), // came back on the last day
            viagem(4, "2026-03-25", std::nullopt), // still out: by its departure
            viagem(5, std::nullopt, std::nullopt), // no dates
            viagem(6, "2026-03-01", "2026-03-10", "b2"),
            viagem(7, "2026-02-20", "2026-03-01T09:30:00"),
        };
        // v7 left in February but came back on 1 March at 09:30, so the first day counts and a
        // time in the text does no harm. v2 left within March, yet its April return decides and
        // drops it: the departure is used just when there is no return.
        QCOMPARE(ids(viagensDoPeriodo(todas, "b1", marco())), QStringList({"v7", "v4", "v3", "v1"}));
        // A boat without trips gives an empty list, not a failure.
        QVERIFY(viagensDoPeriodo(todas, "b9", marco()).isEmpty());
    }

    // Due dates on both sides of the month's end, a paid record, another boat and an empty due
    // date, given in an order that differs from the expected one so that the sorting shows.
    void contasPagarFiltroEOrdem() {
        const QList<ContaPagar> todas{
            pagar("fim do periodo tarde", "2026-03-31T23:59:00"),
            pagar("dia seguinte", "2026-04-01"),
            pagar("paga", "2026-03-10", "paga"),
            pagar("vencida", "2026-03-05", "vencida"),
            pagar("aguardando", "2026-03-07", "aguardando_autorizacao"),
            pagar("outro barco", "2026-03-08", "aberta", 100, 0, 0, "b2"),
            pagar("sem data", ""),
        };
        // Earliest due date first: 5, 7 and 31 March. The last day counts up to 23:59, while 1
        // April is out. The paid record is left out although it is due on 10 March; overdue and
        // awaiting authorisation both stay.
        QCOMPARE(ids(contasPagarDoPeriodo(todas, "b1", marco())),
                 QStringList({"vencida", "aguardando", "fim do periodo tarde"}));
    }

    void contasReceberFiltroEOrdem() {
        const QList<ContaReceber> todas{
            receber("credito", "2026-03-20", "credito"),
            receber("recebida", "2026-03-10", "recebida", 100, 100),
            receber("parcial", "2026-03-12", "parcial", 100, 40),
            receber("sem vencimento", std::nullopt),
            receber("abril", "2026-04-01"),
            receber("vencida", "2026-03-02", "vencida"),
        };
        // Earliest due date first: 2, 12 and 20 March. The received record is dropped although its
        // date fits, the credit is listed even though nothing is open on it, and a record without
        // a due date belongs to no period.
        QCOMPARE(ids(contasReceberDoPeriodo(todas, "b1", marco())),
                 QStringList({"vencida", "parcial", "credito"}));
    }

    // "A receber" adds what is still open of each receivable: a partly received sale counts its rest; a
    // customer credit is owed to the customer and adds nothing. "A pagar" adds each payable's open balance.
    void resumo() {
        const QList<ContaReceber> r{receber("parcial", "2026-03-12", "parcial", 100, 40),
                                    receber("credito", "2026-03-20", "credito", 30),
                                    receber("aberta", "2026-03-21", "aberta", 50)};
        // The first payable has a stored balance of 0 but 400 paid of 1000, so its open part has
        // to come from the amounts: 600. The second adds 200.
        const QList<ContaPagar> p{pagar("parcial", "2026-03-05", "aberta", 1000, 400, 0),
                                  pagar("aberta", "2026-03-06", "aberta", 200, 0, 200)};
        const ResumoFinanceiro f = resumoFinanceiro(Dinheiro(500), r, p);
        // 60 left of the partial sale, 0 for the credit of 30, and 50 for the open one.
        QCOMPARE(f.aReceber.valor(), 110.0);
        QCOMPARE(f.aPagar.valor(), 800.0);
        // Cash plus receivables minus payables: 500 + 110 - 800 = -190. The result may be negative
        // and is not cut off at zero.
        QCOMPARE(f.resultado().valor(), -190.0);
        const ResumoFinanceiro vazio = resumoFinanceiro(Dinheiro(), {}, {});
        QCOMPARE(vazio.resultado().valor(), 0.0);
    }

    void colapsoRows_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("expandido");
        QTest::addColumn<int>("visiveis");
        QTest::addColumn<QString>("botao"); // empty: no button
        QTest::newRow("empty") << 0 << false << 0 << "";
        // Three is the boundary: with three rows or fewer nothing is hidden, so no button is
        // offered even when the list is marked as expanded.
        QTest::newRow("three: no button") << 3 << false << 3 << "";
        QTest::newRow("three expanded: no button") << 3 << true << 3 << "";
        QTest::newRow("four collapsed") << 4 << false << 3 << "Expandir mais 1";
        QTest::newRow("four expanded") << 4 << true << 4 << "Recolher";
        // The label counts the hidden rows, not the total: 10 - 3 = 7.
        QTest::newRow("ten collapsed") << 10 << false << 3 << "Expandir mais 7";
        QTest::newRow("ten expanded") << 10 << true << 10 << "Recolher";
    }
    void colapsoRows() {
        QFETCH(int, total);
        QFETCH(bool, expandido);
        QFETCH(int, visiveis);
        QFETCH(QString, botao);
        const Colapso c = colapso(total, expandido);
        QCOMPARE(c.visiveis, visiveis);
        // An absent label is turned into empty text so that it can be compared with the table's
        // column.
        QCOMPARE(c.botao.value_or(QString()), botao);
    }

    void badgePagar_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("valorPago");
        QTest::addColumn<bool>("pacotePendente");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("tom");
        QTest::addColumn<QString>("valor");
        const int primario = int(TomBadge::Primario), aviso = int(TomBadge::Aviso),
                  perigo = int(TomBadge::Perigo);
        // This record is overdue, partly paid and has a pending bundle, so it shows the
        // precedence: bundle first, then part payment, then overdue. The next row takes the bundle
        // away and gets "Parcial".
        QTest::newRow("pending bundle wins")
            << "vencida" << 400.0 << true << "Pacote cheque" << primario << "Saldo R$ 600,00";
        QTest::newRow("partly paid") << "vencida" << 400.0 << false << "Parcial" << primario << "R$ 600,00";
        QTest::newRow("open") << "aberta" << 0.0 << false << "Aberta" << aviso << "R$ 1.000,00";
        QTest::newRow("awaiting authorisation")
            << "aguardando_autorizacao" << 0.0 << false << "Aberta" << aviso << "R$ 1.000,00";
        QTest::newRow("overdue") << "vencida" << 0.0 << false << "Vencida" << perigo << "R$ 1.000,00";
    }
    void badgePagar() {
        QFETCH(QString, status);
        QFETCH(double, valorPago);
        QFETCH(bool, pacotePendente);
        QFETCH(QString, badge);
        QFETCH(int, tom);
        QFETCH(QString, valor);
        // The stored balance is 0 here as well, so the expected R$ 600,00 must come from 1000 -
        // 400.
        ContaPagar c = pagar("c", "2026-03-05", status, 1000, valorPago, 0);
        // A bundle with just its own id and its payable's id counts as pending; nothing marks it
        // as paid.
        if (pacotePendente) {
            ContaPagarPacote p;
            p.id = QStringLiteral("p1");
            p.contaPagarId = c.id;
            c.pacotes.append(p);
        }
        const BadgeHub b = badgeContaPagarHub(c);
        QCOMPARE(b.texto, badge);
        QCOMPARE(int(b.tom), tom);
        QCOMPARE(valorContaPagarHub(c), valor);
    }

    void outrosBadges() {
        QCOMPARE(badgeContaReceberHub(receber("v", "2026-03-01", "vencida")).texto, QString("Vencida"));
        // A partial receivable is labelled as open; "Parcial" is a label for payables.
        QCOMPARE(badgeContaReceberHub(receber("p", "2026-03-01", "parcial")).texto, QString("Aberta"));
        Despesa d;
        d.status = EstadoDespesa::Pendente;
        QCOMPARE(badgeDespesaAvulsaHub(d).texto, QString("Pendente"));
        QCOMPARE(int(badgeDespesaAvulsaHub(d).tom), int(TomBadge::Aviso));
        // A status reset to its default value, with no approval set, is labelled as approved.
        d.status = {};
        QCOMPARE(badgeDespesaAvulsaHub(d).texto, QString("Aprovada"));
    }

    void barcoResolvido_data() {
        QTest::addColumn<QString>("selecionado"); // "-": none selected
        QTest::addColumn<QString>("esperado");    // empty: no boat
        QTest::newRow("selected") << "b2"
                                  << "b2";
        QTest::newRow("none selected") << "-"
                                       << "b1";
        // A selected boat that is no longer in the list falls back to the first one, just as when
        // none is selected.
        QTest::newRow("gone") << "b9"
                              << "b1";
    }
    void barcoResolvido() {
        QFETCH(QString, selecionado);
        QFETCH(QString, esperado);
        const QList<BarcoHub> barcos{{"b1", "Estrela"}, {"b2", "Netuno"}};
        const std::optional<QString> sel =
            selecionado == u"-" ? std::nullopt : std::optional<QString>(selecionado);
        // The result is dereferenced directly, which holds because the list has boats and the
        // fallback then finds one.
        QCOMPARE(barcoDoHub(barcos, sel)->id, esperado);
        // With no boats there is no result, whatever was selected.
        QVERIFY(!barcoDoHub({}, sel));
    }
};

// Runs the slots with a core application and no GUI. The class is declared in a .cpp file, so its
// generated .moc has to be included after it.
QTEST_GUILESS_MAIN(TstFinanceiroHubLogica)
#include "tst_financeiro_hub_logica.moc"
