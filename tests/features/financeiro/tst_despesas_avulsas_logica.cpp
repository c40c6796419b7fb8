/*
 * Checks the functions that the boat-level expense screens compute with: periods, short dates,
 * origin texts, amount parsing, descriptions, validation and the list filter. Most tests are
 * table-driven: QTest calls the slot ending in _data first, then runs the slot of the same name
 * once per row, and QFETCH finds a column by its name and type, so both slots must agree on them.
 * The period and filter tests take March 2026 from marco() rather than today's date, so their
 * results do not move with the calendar. No state passes from one test to the next.
 */
#include "features/financeiro/presentation/despesas/despesas_avulsas_logica.h"

#include <QDate>
#include <QTest>

// The period rule the finance screens filter by, and the rules of a boat-level expense.
class TstDespesasAvulsasLogica : public QObject {
    Q_OBJECT

    static PeriodoFinanceiro marco() { return periodoDoMes(QDate(2026, 3, 15)); }

    // With the defaults and a date in March 2026 the result passes every condition of the filter
    // in filtroEOrdem. A test therefore changes one argument to break one condition. No trip is
    // set here; a test that needs one sets viagemId itself.
    static Despesa despesa(const QString& id, const QString& data, const QString& origem = "caixa_13",
                           const QString& status = "aprovada", const QString& barco = "b1") {
        Despesa d;
        d.id = id;
        d.barcoId = barco;
        d.data = data;
        d.origem = origem;
        // The text goes through the status type's own fromJson, so empty and unknown texts can be
        // used as well as the known ones.
        d.status = decltype(d.status)::fromJson(status);
        return d;
    }

private Q_SLOTS:
    // Both ends of a period belong to it. February 2028 checks the leap day, and December checks
    // that the last day is found without slipping into the next year.
    void periodoDoMesELabel() {
        const PeriodoFinanceiro p = marco();
        QCOMPARE(p.inicio, QDate(2026, 3, 1));
        QCOMPARE(p.fim, QDate(2026, 3, 31));
        QCOMPARE(periodoLabel(p), QString("01/03/26 a 31/03/26"));
        QCOMPARE(periodoDoMes(QDate(2028, 2, 10)).fim, QDate(2028, 2, 29));
        QCOMPARE(periodoLabel(periodoDoMes(QDate(2026, 12, 1))), QString("01/12/26 a 31/12/26"));
    }

    // Text with an offset is first turned into an instant and then into a date; text without one
    // counts by the date as written. 2026-04-01T01:00:00+03:00 is 22:00 UTC on 31 March, so it is
    // inside, while 2026-03-31T22:00:00-03:00 is 01:00 UTC on 1 April, so it is outside. The
    // expected values agree with dates taken in UTC: three hours behind it, the "Z on the first
    // day" row would fall on 28 February and be refused.
    void inPeriodoRule_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("dentro");
        QTest::newRow("first day") << "2026-03-01" << true;
        QTest::newRow("last day") << "2026-03-31" << true;
        QTest::newRow("day after the end") << "2026-04-01" << false;
        QTest::newRow("day before the start") << "2026-02-28" << false;
        QTest::newRow("late on the last day, no zone") << "2026-03-31T23:59:59" << true;
        QTest::newRow("zone-less text is the date as written") << "2026-04-01T01:00:00" << false;
        QTest::newRow("offset moves the instant back into March") << "2026-04-01T01:00:00+03:00" << true;
        QTest::newRow("Z on the first day") << "2026-03-01T00:00:00Z" << true;
        QTest::newRow("offset moves the instant out of March") << "2026-03-31T22:00:00-03:00" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("malformed") << "31/03/2026" << false;
        // Rolling the extra days over would give 2 March, which lies inside the period. The row
        // thus proves that an impossible date is refused and not corrected.
        QTest::newRow("impossible day") << "2026-02-30" << false;
    }
    void inPeriodoRule() {
        QFETCH(QString, texto);
        QFETCH(bool, dentro);
        QCOMPARE(inPeriodo(texto, marco()), dentro);
    }

    // Only text that has the three parts of a date is rearranged. Anything shorter comes back as
    // it was, so the caller gets "2026-03" and not a half-built date.
    void fmtDataCurtaRows_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("iso date") << "2026-03-05"
                                  << "05/03/26";
        QTest::newRow("two parts unchanged") << "2026-03"
                                             << "2026-03";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fmtDataCurtaRows() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(fmtDataCurta(texto), esperado);
    }

    void origens() {
        QStringList valores;
        for (const OrigemAvulsa& o : origensAvulsas())
            valores << o.value;
        // The comparison covers the order as well as the values, and the label check by index
        // below depends on that order.
        QCOMPARE(valores, QStringList({"caixa_13", "caixa_ferias", "caixa_manutencao", "vale_tripulacao",
                                       "vale_usuario", "retirada_dono"}));
        QCOMPARE(origensAvulsas().at(1).label, QString("Caixa férias"));
        QCOMPARE(origemAvulsaLabel(QString("caixa_manutencao")), QString("Caixa manutenção"));
        // An origin outside the list and a missing origin share one general label, so a caller can
        // pass what the expense holds without checking it first.
        QCOMPARE(origemAvulsaLabel(QString("viagem_variavel")), QString("Despesa avulsa"));
        QCOMPARE(origemAvulsaLabel(std::nullopt), QString("Despesa avulsa"));
    }

    // The category and the supplier come from the origin alone. They are equal for the 13th and
    // holiday boxes but differ for the other four origins, so one cannot stand in for the other.
    // These texts are also separate from the labels in origens(): the label reads "Caixa férias",
    // the category "Caixa Férias".
    void autoTexts_data() {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("fornecedor");
        QTest::newRow("caixa_13") << "caixa_13"
                                  << "Caixa 13º"
                                  << "Caixa 13º";
        QTest::newRow("caixa_ferias") << "caixa_ferias"
                                      << "Caixa Férias"
                                      << "Caixa Férias";
        QTest::newRow("caixa_manutencao") << "caixa_manutencao"
                                          << "Manutenção"
                                          << "Caixa Manutenção";
        QTest::newRow("vale_tripulacao") << "vale_tripulacao"
                                         << "Vale"
                                         << "Tripulação";
        QTest::newRow("vale_usuario") << "vale_usuario"
                                      << "Vale do receptor"
                                      << "Receptor";
        QTest::newRow("retirada_dono") << "retirada_dono"
                                       << "Retirada do dono"
                                       << "Dono";
        QTest::newRow("unknown unchanged") << "outra"
                                           << "outra"
                                           << "outra";
    }
    void autoTexts() {
        QFETCH(QString, origem);
        QFETCH(QString, categoria);
        QFETCH(QString, fornecedor);
        QCOMPARE(categoriaAuto(origem), categoria);
        QCOMPARE(fornecedorAuto(origem), fornecedor);
    }

    // A comma makes the points thousands separators, so "1.234,56" reads as 1234.56. Without a
    // comma the point is the decimal mark, so "12.5" reads as 12.5, and "1.234" would have three
    // decimals and is refused instead of being taken for 1234.
    void parseValorRows_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("le");
        QTest::addColumn<double>("valor");
        QTest::newRow("masked") << "1.234,56" << true << 1234.56;
        QTest::newRow("with currency") << "R$ 10,50" << true << 10.5;
        QTest::newRow("point without comma is decimal") << "12.5" << true << 12.5;
        QTest::newRow("more than two decimals") << "1.234" << false << 0.0;
        QTest::newRow("minus") << "-5" << false << 0.0;
        // A general number parser would accept this text, so the row holds the function to plain
        // digits and separators.
        QTest::newRow("exponent") << "1e15" << false << 0.0;
        // Zero is readable as an amount. It is validarDespesaAvulsa that turns it down, as the
        // first row of validacao_data shows.
        QTest::newRow("zero reads") << "0,00" << true << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "dez" << false << 0.0;
    }
    void parseValorRows() {
        QFETCH(QString, texto);
        QFETCH(bool, le);
        QFETCH(double, valor);
        const auto v = parseValorAvulsa(texto);
        QCOMPARE(v.has_value(), le);
        // The optional may be read only when it holds a value. In the refused rows the 0.0 of the
        // last column is filler and is not compared.
        if (le)
            QCOMPARE(*v, valor);
    }

    // When creating, the chosen name wins over the typed text, and the maintenance box joins the
    // two: "Oficina Naval" and " hélice " give "Oficina Naval: hélice". When editing, the
    // maintenance row shows the typed text winning over the supplier. Crew advances and owner
    // withdrawals have a fixed word and ignore the text. Typed text is trimmed, and where neither
    // name nor text is left, the 13th box falls back to its own name.
    void descricao_data() {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<bool>("editando");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("nome"); // supplier, fisherman or receptor by origin; empty for none
        QTest::addColumn<QString>("esperado");
        QTest::newRow("crew advance") << "vale_tripulacao" << false << "x"
                                      << ""
                                      << "Tripulação";
        QTest::newRow("owner withdrawal") << "retirada_dono" << true << "x"
                                          << ""
                                          << "Dono";
        QTest::newRow("receptor chosen") << "vale_usuario" << false << "  velho  "
                                         << "maria"
                                         << "maria";
        QTest::newRow("receptor gone keeps the text") << "vale_usuario" << true << "  velho  "
                                                      << ""
                                                      << "velho";
        QTest::newRow("maintenance, supplier only") << "caixa_manutencao" << false << " "
                                                    << "Oficina Naval"
                                                    << "Oficina Naval";
        QTest::newRow("maintenance, supplier and service") << "caixa_manutencao" << false << " hélice "
                                                           << "Oficina Naval"
                                                           << "Oficina Naval: hélice";
        QTest::newRow("13th without fisherman") << "caixa_13" << false << ""
                                                << ""
                                                << "Caixa 13º";
        QTest::newRow("holiday fisherman") << "caixa_ferias" << false << ""
                                           << "José"
                                           << "José";
        QTest::newRow("editing, cleared text") << "caixa_13" << true << "  "
                                               << ""
                                               << "Caixa 13º";
        QTest::newRow("editing maintenance") << "caixa_manutencao" << true << "Pintura"
                                             << "Oficina"
                                             << "Pintura";
    }
    void descricao() {
        QFETCH(QString, origem);
        QFETCH(bool, editando);
        QFETCH(QString, texto);
        QFETCH(QString, nome);
        QFETCH(QString, esperado);
        DescricaoAvulsaEntrada e;
        e.origem = origem;
        e.editando = editando;
        e.descricao = texto;
        // The column holds a plain string, so an empty one stands for no choice. The lines below
        // put the name only in the field its origin uses and leave the others unset; the caixa_
        // prefix without the maintenance box leaves the 13th and holiday boxes for the fisherman.
        const auto opt = nome.isEmpty() ? std::nullopt : std::optional<QString>(nome);
        e.receptor = origem == "vale_usuario" ? opt : std::nullopt;
        e.fornecedorNome = origem == "caixa_manutencao" ? opt : std::nullopt;
        e.pescadorNome = origem.startsWith("caixa_") && origem != "caixa_manutencao" ? opt : std::nullopt;
        QCOMPARE(descricaoAvulsa(e), esperado);
    }

    // The amount is checked first; the beneficiary checks run only when creating, in the origin's order.
    void validacao_data() {
        // An empty esperado means the input is accepted, because the function returns the message
        // to show and has nothing to say about valid input.
        QTest::addColumn<QString>("origem");
        QTest::addColumn<bool>("editando");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("beneficiario");
        QTest::addColumn<QString>("esperado");
        // Both the amount and the supplier are wrong here, so the message tells which check ran
        // first.
        QTest::newRow("zero before the beneficiary")
            << "caixa_manutencao" << false << "0,00" << false << "Informe um valor válido.";
        QTest::newRow("empty amount")
            << "vale_tripulacao" << false << "" << false << "Informe um valor válido.";
        QTest::newRow("no supplier") << "caixa_manutencao" << false << "10,00" << false
                                     << "Selecione um fornecedor.";
        QTest::newRow("no fisherman")
            << "caixa_ferias" << false << "10,00" << false << "Selecione um pescador.";
        QTest::newRow("no receptor") << "vale_usuario" << false << "10,00" << false
                                     << "Selecione um receptor.";
        QTest::newRow("crew advance needs none") << "vale_tripulacao" << false << "10,00" << false << "";
        QTest::newRow("editing skips the beneficiary") << "caixa_13" << true << "10,00" << false << "";
        QTest::newRow("fisherman chosen") << "caixa_13" << false << "1.000,00" << true << "";
    }
    void validacao() {
        QFETCH(QString, origem);
        QFETCH(bool, editando);
        QFETCH(QString, valor);
        QFETCH(bool, beneficiario);
        QFETCH(QString, esperado);
        DescricaoAvulsaEntrada e;
        e.origem = origem;
        e.editando = editando;
        // One value serves as receptor and as both of the other beneficiaries, so a row need not
        // know which of them its origin reads. When it is missing, all three are missing, and the
        // message shows which one was asked for.
        const auto escolhido = beneficiario ? std::optional<QString>("x") : std::nullopt;
        e.receptor = escolhido;
        QCOMPARE(validarDespesaAvulsa(e, valor, escolhido, escolhido), esperado);
    }

    // Only the boat's own boat-level expenses of the period, refused ones left out, newest first.
    void filtroEOrdem() {
        // "a", "b" and "fim" must stay: they show that a pending expense, an empty status and the
        // last day of the period are all accepted. Each of the others breaks a single condition:
        // date, status, origin, boat or a missing date.
        QList<Despesa> todas{despesa("a", "2026-03-05"),
                             despesa("b", "2026-03-17", "vale_usuario", "pendente"),
                             despesa("fim", "2026-03-31", "retirada_dono", ""),
                             despesa("depois", "2026-04-01"),
                             despesa("recusada", "2026-03-10", "caixa_13", "recusada"),
                             despesa("fase", "2026-03-10", "viagem_variavel"),
                             despesa("outro-barco", "2026-03-10", "caixa_13", "aprovada", "b2"),
                             despesa("sem-data", "")};
        // Date, boat, origin and status would all pass, so only the trip can be what removes this
        // expense.
        Despesa deViagem = despesa("viagem", "2026-03-12");
        deViagem.viagemId = QString("v1");
        todas << deViagem;
        QStringList ids;
        for (const Despesa& d : despesasAvulsasDoBarco(todas, "b1", marco()))
            ids << d.id;
        // The kept expenses were added in the order a, b, fim, dated the 5th, 17th and 31st. The
        // reversed result therefore proves the sorting and not just the filter.
        QCOMPARE(ids, QStringList({"fim", "b", "a"}));
        // Only the pending status has a badge of its own here; empty and unknown texts both read
        // as approved. Refused expenses do not reach the list, since the filter drops them.
        QCOMPARE(badgeDespesaAvulsa(DespesaStatus::fromJson("pendente")), QString("Pendente"));
        QCOMPARE(badgeDespesaAvulsa(DespesaStatus::fromJson("")), QString("Aprovada"));
        QCOMPARE(badgeDespesaAvulsa(DespesaStatus::fromJson("qualquer")), QString("Aprovada"));
    }
};

// These functions need no widgets, so the test runs on a core application and needs no display.
// The .moc include below is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstDespesasAvulsasLogica)
#include "tst_despesas_avulsas_logica.moc"
