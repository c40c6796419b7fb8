/*
 * Feeds small hand-built boats, trips, settings and summaries to the calculation rules behind the
 * report screens and compares the answers with figures worked out by hand. Trips, summaries and
 * boats are linked by id, while settlement settings and crew allocations are looked up by boat
 * name, so the builders below take both. Most rules are plain functions called directly; reading
 * the trip list is the exception and goes through a fake repository that records its calls. Rows
 * for a test come from the slot of the same name ending in _data. No state passes from one test to
 * another.
 */
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/viagens/fake_viagem_repository.h"
#include "shared/utils/formatters.h"
#include "support/wait.h"

#include <QDate>
#include <QHash>
#include <QJsonValue>
#include <QMap>
#include <QTest>

using testsupport::await;

namespace {

// The id and the name differ in the tests because they serve different lookups: trips and
// summaries point to the id "b1", while settings and allocations are stored under "Mar". A rule
// that mixed the two would find nothing.
Barco barco(const QString& id, const QString& nome) {
    Barco b;
    b.id = id;
    b.nome = nome;
    return b;
}

// The result is given separately and is not derived from revenue minus expenses, so a test can
// pass 0, 0, 1000 when it cares about the split alone. An absent date and a text that is no date
// are different inputs, and both are used.
RelatorioDreViagemResumo resumo(const QString& viagem, const QString& barcoId, std::optional<QString> data,
                                double receitas, double despesas, double resultado) {
    RelatorioDreViagemResumo r;
    r.viagemId = viagem;
    r.barcoId = barcoId;
    r.dataReferencia = std::move(data);
    r.totalReceitas = Dinheiro(receitas);
    r.totalDespesas = Dinheiro(despesas);
    r.resultado = Dinheiro(resultado);
    return r;
}

// Return comes before departure in the arguments, and the two differ in meaning when missing:
// nullopt is a trip without that date, an empty text is a date that is present but unreadable. The
// number is not set here, so tests that depend on it assign it afterwards.
Viagem viagem(const QString& id, const QString& barcoId, const QString& status,
              std::optional<QString> retorno, std::optional<QString> saida = std::nullopt,
              const QString& criado = QStringLiteral("2020-01-01")) {
    Viagem v;
    v.id = id;
    v.barcoId = barcoId;
    v.status = ViagemStatus::fromJson(status);
    v.dataRetorno = std::move(retorno);
    v.dataSaida = std::move(saida);
    v.criadoEm = criado;
    return v;
}

// Both percentages are text as a user types it, with the owner's first and the crew's second. The
// two share a type, so swapping them compiles and silently turns a 70% owner into a 70% crew.
AcertoConfig config(const QString& pctDono, const QString& pctTrip, QList<AcertoReceptor> receptores = {}) {
    AcertoConfig c;
    c.pctDono = pctDono;
    c.pctTrip = pctTrip;
    c.receptores = std::move(receptores);
    return c;
}

// Parts are text too and may carry a decimal comma, such as "1,5". They are weights, not
// percentages: what a person gets depends on the sum of the parts on the boat.
BarcoAlocacao alocacao(const QString& pescador, const QString& funcao, const QString& partes) {
    BarcoAlocacao a;
    a.pescador = pescador;
    a.funcao = funcao;
    a.partes = partes;
    return a;
}

} // namespace

// Qt Test runs the private slots one by one, and a slot with a _data partner runs once for every
// row of it. Each test builds its own values, so any of them can be run alone or moved.
class TstRelatoriosDreRegras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---------------------------------------------------------------- Por Viagem

    void viagemLabel_data() {
        // An empty text in these rows means no date, which the test turns into an absent value. A
        // return date without a departure adds nothing to the label, and a departure that cannot
        // be read as a date is shown as it was written.
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("both dates") << "2024-03-05"
                                    << "2024-03-20"
                                    << "Viagem 7  ·  05/03/24 – 20/03/24";
        QTest::newRow("departure only") << "2024-03-05"
                                        << ""
                                        << "Viagem 7  ·  05/03/24";
        QTest::newRow("return only") << ""
                                     << "2024-03-20"
                                     << "Viagem 7";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "Viagem 7";
        QTest::newRow("not a date") << "ontem"
                                    << ""
                                    << "Viagem 7  ·  ontem";
    }
    void viagemLabel() {
        QFETCH(QString, saida);
        QFETCH(QString, retorno);
        QFETCH(QString, esperado);
        // Converting empty texts to nullopt keeps this test on missing dates. A present but empty
        // date is a separate case, covered for the period check further down.
        Viagem v =
            viagem("v", "b", "fechada", retorno.isEmpty() ? std::nullopt : std::optional<QString>(retorno),
                   saida.isEmpty() ? std::nullopt : std::optional<QString>(saida));
        v.numero = 7;
        QCOMPARE(relViagemLabel(v), esperado);
    }

    // The month is read from the first two parts, so a trailing day is ignored: "2024-12-01" gives
    // "Dez/24". Whatever has no month from 1 to 12 comes back unchanged, so the reader sees the
    // raw text and not a blank or a wrong month.
    void fmtMes_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("march") << "2024-03"
                               << "Mar/24";
        QTest::newRow("november") << "2024-11"
                                  << "Nov/24";
        QTest::newRow("with a day") << "2024-12-01"
                                    << "Dez/24";
        QTest::newRow("one part") << "2024"
                                  << "2024";
        QTest::newRow("month 13") << "2024-13"
                                  << "2024-13";
        QTest::newRow("month 0") << "2024-00"
                                 << "2024-00";
        QTest::newRow("not a month") << "2024-xx"
                                     << "2024-xx";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fmtMes() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(relFmtMes(texto), esperado);
    }

    void closedTripsOnlyHighestNumberFirst() {
        QList<Viagem> vs;
        // Number 20 is the highest but still at sea, so a missing status filter would put it
        // first. The closed ones arrive as 9, 15, 14, which is neither ascending nor descending,
        // so the sort has to do real work to give 15, 14, 9.
        const std::pair<int, const char*> dados[] = {
            {9, "fechada"}, {15, "acertada"}, {3, "vendas_lancadas"}, {14, "fechada"}, {20, "em_viagem"}};
        for (const auto& [n, s] : dados) {
            Viagem v = viagem(QString::number(n), "b", QString::fromLatin1(s), std::nullopt);
            v.numero = n;
            vs.append(v);
        }
        QList<int> numeros;
        for (const Viagem& v : relViagensFechadas(vs))
            numeros << v.numero;
        QCOMPARE(numeros, (QList<int>{15, 14, 9}));
    }

    // A page of 200 with a total that is reached ends the reading; without a total an empty page does.
    void tripPagesStopRule_data() {
        QTest::addColumn<int>("viagens");
        QTest::addColumn<bool>("comTotal");
        QTest::addColumn<int>("paginas");
        // With pages of 200 the 450 trips come as 200, 200 and 50. After the third page the total
        // is reached, so no fourth call is made.
        QTest::newRow("450 with total") << 450 << true << 3;
        // Here the third page ends the reading because it holds 50 trips and not a full 200; no
        // extra empty page is asked for.
        QTest::newRow("450 without total") << 450 << false << 3;
        QTest::newRow("200 with total") << 200 << true << 1;
        // A full page without a total may have a successor, so a second call is needed to find
        // that nothing follows. With a total of 200 the first call is enough.
        QTest::newRow("200 without total") << 200 << false << 2;
        QTest::newRow("none") << 0 << true << 1;
    }
    void tripPagesStopRule() {
        QFETCH(int, viagens);
        QFETCH(bool, comTotal);
        QFETCH(int, paginas);
        auto repo = std::make_shared<FakeViagemRepository>();
        repo->fill(viagens);
        // An undefined JSON value stands for an answer that has no total, which is not the same as
        // a total of zero. It is set before the fetch so that the first page already lacks it.
        if (!comTotal)
            repo->totalFor = [](int) { return QJsonValue(QJsonValue::Undefined); };
        const QList<Viagem> lidas = await(fetchAllViagensRelatorio(repo, QStringLiteral("b1")));
        // The length shows that no page is lost or read twice, and the call count that the reading
        // stops in time. Either check alone would miss a fault the other finds.
        QCOMPARE(lidas.size(), qsizetype(viagens));
        QCOMPARE(int(repo->calls.size()), paginas);
        // The calls carry the boat but no status, so trips in every state are read and choosing
        // the closed ones is left to a later step such as relViagensFechadas.
        for (const auto& c : repo->calls) {
            QCOMPARE(c.barcoId, std::optional<QString>("b1"));
            QCOMPARE(c.status, std::optional<QString>());
        }
    }

    // ---------------------------------------------------------------- Por Barco

    void barcoRankingIsStable() {
        const QList<Barco> barcos{barco("a", "A"), barco("b", "B"), barco("c", "C"), barco("d", "D")};
        // A QHash has no fixed iteration order, so the order of boats with equal results has to
        // come from the boat list and not from this table. Here A and C tie at 100, between B at
        // 500 and D at -200.
        QHash<QString, QMap<QString, Dinheiro>> ag;
        ag["a"]["resultado"] = Dinheiro(100);
        ag["b"]["resultado"] = Dinheiro(500);
        ag["c"]["resultado"] = Dinheiro(100);
        ag["d"]["resultado"] = Dinheiro(-200);
        QStringList nomes;
        for (const Barco& b : relBarcoRanking(barcos, ag))
            nomes << b.nome;
        QCOMPARE(nomes, (QStringList{"B", "A", "C", "D"}));
        // The same ties in the other list order keep that order.
        nomes.clear();
        for (const Barco& b : relBarcoRanking({barcos[2], barcos[0]}, ag))
            nomes << b.nome;
        QCOMPARE(nomes, (QStringList{"C", "A"}));
    }

    void barcoWithoutTripsShowsNothing() {
        const QList<Barco> barcos{barco("a", "A"), barco("b", "B")};
        QHash<QString, QMap<QString, Dinheiro>> ag;
        // Both boats get an entry made from an empty list of summaries. Having an entry is
        // therefore no sign of figures; the values inside decide.
        ag["a"] = agregarDreResumos({});
        ag["b"] = agregarDreResumos({});
        QVERIFY(!relBarcoTemFiguras(barcos, ag));
        // Expenses alone do not count: no revenue and no result is no trip.
        ag["a"]["despesas"] = Dinheiro(300);
        QVERIFY(!relBarcoTemFiguras(barcos, ag));
        // One boat with revenue is enough for the whole list to count as having figures, even if
        // it is not the first one and the other boat has expenses alone.
        ag["b"]["receitas"] = Dinheiro(1);
        QVERIFY(relBarcoTemFiguras(barcos, ag));
    }

    void barcoChoices() {
        const QList<Barco> barcos{barco("a", "A"), barco("b", "B"), barco("c", "C")};
        // Switching a boat on appends its id, so the result keeps the order of the clicks: "b" and
        // then "a". Switching it off removes the id and leaves the others in place.
        QCOMPARE(relBarcoAlternar({"b"}, "a"), (QStringList{"b", "a"}));
        QCOMPARE(relBarcoAlternar({"b", "a"}, "b"), (QStringList{"a"}));
        // Choosing all replaces the earlier choice with the ids in boat list order, so "c" ends up
        // last. The same call on a full choice clears it, which is how one link serves both
        // directions.
        QCOMPARE(relBarcoSelecionarTodos({"c"}, barcos), (QStringList{"a", "b", "c"}));
        QCOMPARE(relBarcoSelecionarTodos({"a", "b", "c"}, barcos), QStringList{});
        // Counts decide: a removed boat's id with all but one listed boat counts as all of them.
        const QStringList quase{"x", "a", "b"};
        QVERIFY(relBarcoTodos(barcos, quase));
        QCOMPARE(relBarcoSelecionarTodos(quase, barcos), QStringList{});
        // The chosen boats are looked up in the list, so "x" drops out and "a" and "b" remain. The
        // choice counts as complete by its length although it yields two boats out of three.
        QCOMPARE(relBarcoEscolhidos(barcos, quase).size(), qsizetype(2));
        // Zero chosen out of zero boats would match by count, so the empty list needs its own
        // answer: nothing to choose is not everything chosen.
        QVERIFY(!relBarcoTodos({}, {}));
    }

    // ---------------------------------------------------------------- Anual Acumulado

    void anualWorkedExample() {
        const QList<Barco> escopo{barco("b1", "Mar")};
        AcertoConfigMap configs;
        // The owner has 60% and the crew field is empty, so the crew gets the remaining 40%. Of
        // the three receivers the one with a blank name and the one whose percentage cannot be
        // read are dropped, which leaves Ana with 10.
        configs.insert("Mar", config("60", "", {{"Ana", "10"}, {"  ", "5"}, {"Rui", "abc"}}));
        const QList<RelatorioDreViagemResumo> resumos{
            resumo("v1", "b1", "2024-05-01", 6000, 2000, 4000),
            resumo("v2", "b1", "2024-08-01", 4000, 4000, 0),
            resumo("v3", "b1", "2023-02-10", 5000, 6000, -1000),
            // Undated, unparsable and other boats' summaries make no year and add nothing.
            resumo("v4", "b1", std::nullopt, 999, 0, 999), resumo("v5", "b1", "maio", 999, 0, 999),
            resumo("v6", "b2", "2022-01-01", 999, 0, 999)};
        const QList<int> anos = relAnualAnos(resumos, escopo);
        // Years come newest first and once each, although 2024 has two summaries. The year 2022 is
        // missing because its only summary belongs to a boat outside the scope.
        QCOMPARE(anos, (QList<int>{2024, 2023}));
        const QList<AcertoReceptor> receptores = relAnualReceptores(escopo, configs, false);
        QCOMPARE(receptores.size(), qsizetype(1));
        QCOMPARE(receptores[0].usuario, QString("Ana"));
        // With the last argument true the same scope and settings give no receivers, although
        // there is a single boat with a valid one. The flag decides, not the number of boats.
        QVERIFY(relAnualReceptores(escopo, configs, true).isEmpty());

        const QList<RelLinhaAnual> linhas = relAnualLinhas(anos, escopo, receptores, configs, resumos);
        QCOMPARE(linhas.size(), qsizetype(2));
        // The expected values follow the order revenue, expenses, result, crew, owner, receiver. A
        // failed compare leaves the lambda, not the test, so the length check just before the last
        // line protects the index 0 that follows it.
        auto confere = [](const RelLinhaAnual& l, const QString& label, QList<double> v) {
            QCOMPARE(l.label, label);
            QCOMPARE(l.receitas.valor(), v[0]);
            QCOMPARE(l.despesas.valor(), v[1]);
            QCOMPARE(l.tt.valor(), v[2]);
            QCOMPARE(l.tripulacao.valor(), v[3]);
            QCOMPARE(l.ll.valor(), v[4]);
            QCOMPARE(l.receptores.size(), qsizetype(1));
            QCOMPARE(l.receptores[0].valor(), v[5]);
        };
        // Revenue is 6000 + 4000 and expenses 2000 + 4000, which leaves 4000. The crew's 40% is
        // 1600 and the owner's 60% is 2400; Ana's 10% is taken from the owner's 2400, not from the
        // whole result, and gives 240.
        confere(linhas[0], "2024", {10000, 6000, 4000, 1600, 2400, 240});
        // A loss is split like a profit and keeps its sign: -1000 becomes -400 for the crew, -600
        // for the owner and -60 for Ana. Cutting negative shares to zero would break the
        // accumulated line.
        confere(linhas[1], "2023", {5000, 6000, -1000, -400, -600, -60});
        // The accumulated line adds the yearly lines column by column, shares included: 1600 - 400
        // gives the crew 1200 and 240 - 60 gives Ana 180.
        const RelLinhaAnual acumulado = relAnualSomar(linhas);
        confere(acumulado, "Acumulado", {15000, 12000, 3000, 1200, 1800, 180});
        confere(relAnualDividir(acumulado, 2, "Média anual"), "Média anual",
                {7500, 6000, 1500, 600, 900, 90});
        // The monthly mean divides by twelve months for each of the two years, so 15000 / 24 gives
        // 625 and 180 / 24 gives 7.5.
        confere(relAnualDividir(acumulado, 24, "Média mensal"), "Média mensal", {625, 500, 125, 50, 75, 7.5});
        // A divisor of zero returns the amounts undivided, so a report without years causes no
        // division by zero.
        QCOMPARE(relAnualDividir(acumulado, 0, "x").tt.valor(), 3000.0);
    }

    void anualSplitsEachBoatByItsRule() {
        const QList<Barco> escopo{barco("a", "A"), barco("b", "B"), barco("c", "C")};
        AcertoConfigMap configs;
        // A states the owner's share, B the crew's, and C has no settings at all and falls back to
        // half and half. The three ways of finding the rule thus meet in a single year.
        configs.insert("A", config("70", ""));
        configs.insert("B", config("", "12,5")); // the crew's 12.5 leaves 87.5 to the owner
        const QList<RelatorioDreViagemResumo> resumos{resumo("1", "a", "2024-01-01", 0, 0, 1000),
                                                      resumo("2", "b", "2024-06-01", 0, 0, 1000),
                                                      resumo("3", "c", "2024-06-01", 0, 0, 1000)};
        const QList<RelLinhaAnual> l = relAnualLinhas({2024}, escopo, {}, configs, resumos);
        QCOMPARE(l[0].tt.valor(), 3000.0);
        // The split is made per boat and then added: 300, 125 and 500 for the crew. One rule
        // applied to the joint result of 3000 could not give these sums, so the boats must not be
        // merged before the split.
        QCOMPARE(l[0].tripulacao.valor(), 300.0 + 125.0 + 500.0);
        QCOMPARE(l[0].ll.valor(), 700.0 + 875.0 + 500.0);
        QVERIFY(l[0].receptores.isEmpty());
    }

    // Years come from the scope's boats only: another boat's year would be a line of zeros.
    void anualYearsOfTheScopeOnly() {
        // The third date is 23:30 three hours behind UTC, which is 02:30 on 1 January 2024 in UTC.
        // It joins the first summary's year, and so 2023 must not appear.
        const QList<RelatorioDreViagemResumo> resumos{resumo("1", "a", "2024-01-01", 1, 0, 1),
                                                      resumo("2", "fora", "2021-01-01", 1, 0, 1),
                                                      resumo("3", "a", "2023-12-31T23:30:00-03:00", 1, 0, 1)};
        // A time with an offset counts by its UTC day: 2024.
        QCOMPARE(relAnualAnos(resumos, {barco("a", "A")}), QList<int>{2024});
    }

    // ---------------------------------------------------------------- Por Pescador

    void pescadorWorkedExample() {
        const QList<Barco> escopo{barco("b1", "Mar")};
        AcertoConfigMap configs;
        configs.insert("Mar", config("", "40"));
        BarcosAdmMap aloc;
        // The parts add up to 2 + 1.5 + 1 = 4.5, and the person without a name stays in that sum.
        // Leaving that row out of the divisor would raise the pay of the other two.
        aloc.insert("Mar", {alocacao("A", "Mestre", "2"), alocacao("B", "Pescador", "1,5"),
                            alocacao("", "Aux", "1")});
        const QList<Viagem> vs{viagem("v1", "b1", "fechada", "2024-03-10"),
                               viagem("v2", "b1", "acertada", "2024-04-10"), // no summary
                               viagem("v3", "b1", "conferencia_fechada", "2024-04-10"),
                               viagem("v4", "b1", "fechada", "2024-05-10")}; // result 0
        // Summaries are found by trip id. The trip v3 has one although its status shuts it out,
        // which shows that the status excludes it and not a missing summary.
        QHash<QString, RelatorioDreViagemResumo> porViagem;
        porViagem.insert("v1", resumo("v1", "b1", "2024-03-10", 0, 0, 900));
        porViagem.insert("v3", resumo("v3", "b1", "2024-04-10", 0, 0, 900));
        porViagem.insert("v4", resumo("v4", "b1", "2024-05-10", 0, 0, 0));
        // The two months are given in reverse, December before January, and would match nothing if
        // they were read. With "ano" the year 2024 alone decides.
        const QList<RelPescadorDado> r = relCalcularRanking(
            vs, 2024, aloc, escopo, configs, QDate(2024, 12, 1), QDate(2024, 1, 1), porViagem, "ano");
        // The crew's 40% of 900 is 360, and 360 / 4.5 makes 80 a part: 160 for A and 120 for B.
        // The unnamed person's 80 is in no line, and the trip with a zero result does not raise
        // the trip count, which stays at 1.
        QCOMPARE(r, (QList<RelPescadorDado>{{"A", "Mestre", Dinheiro(160), 1},
                                            {"B", "Pescador", Dinheiro(120), 1}}));
        QCOMPARE(relPescadorParticipacao(Dinheiro(160), Dinheiro(280)), QString("57.1%"));
        // A total of zero gives 0.0% and not a division by zero. Above, 160 of 280 is 57.14 and is
        // cut to one decimal, with a point and not a comma.
        QCOMPARE(relPescadorParticipacao(Dinheiro(), Dinheiro()), QString("0.0%"));
        QCOMPARE(relPescadorSubtitulo(r[0]), QString("Mestre · 1 viagem"));
        QCOMPARE(relPescadorSubtitulo({"x", "Cozinheiro", Dinheiro(), 3}), QString("Cozinheiro · 3 viagens"));
    }

    void pescadorCrewPercentage_data() {
        QTest::addColumn<QString>("pctTrip");
        QTest::addColumn<QString>("pctDono");
        QTest::addColumn<double>("esperado");
        // The crew's own percentage wins over the owner's: 40, although the owner's 10 would leave
        // 90. The owner's field is used when the crew's is empty, and half is the last resort,
        // also when neither text can be read.
        QTest::newRow("crew field") << "40"
                                    << "10" << 40.0;
        QTest::newRow("owner's remainder") << ""
                                           << "70" << 30.0;
        QTest::newRow("neither") << ""
                                 << "" << 50.0;
        QTest::newRow("unreadable") << "x"
                                    << "y" << 50.0;
        // Percentages outside the range are drawn to its nearest end, 100 or 0, and not discarded.
        // A discarded "-5" would fall back to 50 and pay the crew money.
        QTest::newRow("above 100") << "120"
                                   << "" << 100.0;
        QTest::newRow("below 0") << "-5"
                                 << "" << 0.0;
        QTest::newRow("decimal comma") << "37,5"
                                       << "" << 37.5;
    }
    void pescadorCrewPercentage() {
        QFETCH(QString, pctTrip);
        QFETCH(QString, pctDono);
        QFETCH(double, esperado);
        // The rows list the crew's percentage first while config() takes the owner's first, so the
        // arguments cross here on purpose.
        QCOMPARE(relPescadorPctTripulacao(config(pctDono, pctTrip)), esperado);
    }

    // Equal cents tie and fall back to the lower-cased name, in character-code order; names are never
    // trimmed.
    void pescadorTiesByName() {
        // Both boats give the crew everything, so the shares can be read straight from the
        // results. On the first boat 300.004 over three equal parts is about 100.0013 each, which
        // rounds to 10000 cents; the single person on the second boat gets 100.
        const QList<Barco> escopo{barco("b1", "Mar"), barco("b2", "Sol")};
        AcertoConfigMap configs;
        configs.insert("Mar", config("", "100"));
        configs.insert("Sol", config("", "100"));
        BarcosAdmMap aloc;
        aloc.insert("Mar", {alocacao("Bruno", "Mestre", "1"), alocacao("ana", "Pescador", "1"),
                            alocacao(" ana", "Pescador", "1")});
        aloc.insert("Sol", {alocacao("ana", "Cozinheiro", "1")});
        const QList<Viagem> vs{viagem("v1", "b1", "fechada", "2024-03-10"),
                               viagem("v2", "b2", "fechada", "2024-03-10")};
        QHash<QString, RelatorioDreViagemResumo> porViagem;
        // 0.01/3 a share on Mar: every share rounds to the same cent.
        porViagem.insert("v1", resumo("v1", "b1", "", 0, 0, 300.004));
        porViagem.insert("v2", resumo("v2", "b2", "", 0, 0, 100));
        // The summaries carry an empty date and still count, so the trip's own date decides the
        // period. March to March is a range of one whole month and takes in 10 March.
        const QList<RelPescadorDado> r =
            relCalcularRanking(vs, 2024, aloc, escopo, configs, QDate(2024, 3, 1), QDate(2024, 3, 1),
                               porViagem, "personalizado");
        QCOMPARE(r.size(), qsizetype(3));
        // "ana" sums both boats and keeps the role first met.
        QCOMPARE(r[0].nome, QString("ana"));
        QCOMPARE(r[0].funcao, QString("Pescador"));
        QCOMPARE(r[0].viagens, 2);
        QCOMPARE(relCentavos(r[0].valor), qint64(20000));
        // " ana" and "Bruno" tie at 100,00: " ana" sorts first (a blank is below "b").
        QCOMPARE(r[1].nome, QString(" ana"));
        QCOMPARE(r[2].nome, QString("Bruno"));
        QCOMPARE(relCentavos(r[1].valor), relCentavos(r[2].valor));
    }

    void pescadorZeroPercentStillCountsTrips() {
        AcertoConfigMap configs;
        // A crew percentage of -5 is raised to 0, so there is nothing to pay, yet the result of
        // 500 is not zero and the trip is still one the crew made.
        configs.insert("Mar", config("", "-5"));
        BarcosAdmMap aloc;
        aloc.insert("Mar", {alocacao("A", "Mestre", "0"), alocacao("B", "Pescador", "2")});
        QHash<QString, RelatorioDreViagemResumo> porViagem;
        porViagem.insert("v1", resumo("v1", "b1", "", 0, 0, 500));
        const QList<RelPescadorDado> r = relCalcularRanking(
            {viagem("v1", "b1", "fechada", "2024-03-10")}, 2024, aloc, {barco("b1", "Mar")}, configs,
            QDate(2024, 1, 1), QDate(2024, 1, 1), porViagem, "ano");
        QCOMPARE(r,
                 (QList<RelPescadorDado>{{"A", "Mestre", Dinheiro(), 1}, {"B", "Pescador", Dinheiro(), 1}}));
        // A boat whose parts add up to nothing is skipped.
        aloc.insert("Mar", {alocacao("A", "Mestre", "0")});
        // With a single person at 0 parts the sum of parts, which is the divisor, is 0. The boat
        // is left out before the division and gives no line, not even one with zero.
        QVERIFY(relCalcularRanking({viagem("v1", "b1", "fechada", "2024-03-10")}, 2024, aloc,
                                   {barco("b1", "Mar")}, configs, QDate(2024, 1, 1), QDate(2024, 1, 1),
                                   porViagem, "ano")
                    .isEmpty());
    }

    void viagemNoPeriodo_data() {
        QTest::addColumn<QString>("status");
        // An absent return lets the departure date stand in, while a present but empty one does
        // not. The two need different marks in the rows, so "-" stands for absent and "" for
        // empty.
        QTest::addColumn<QString>("retorno"); // "-" for none
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QDate>("de");
        QTest::addColumn<QDate>("ate");
        QTest::addColumn<bool>("conta");
        // Months are passed as their first day. The range covers them whole, so with March as the
        // end 31 March is inside and 1 April is outside.
        const QDate jan(2024, 1, 1), mar(2024, 3, 1), fev(2024, 2, 1);
        // Start and end are both January here, yet the last day of December counts: under "ano"
        // the months are ignored and the year 2024, fixed in the test, is compared.
        QTest::newRow("year") << "fechada"
                              << "2024-12-31"
                              << "-"
                              << "ano" << jan << jan << true;
        QTest::newRow("other year") << "fechada"
                                    << "2025-01-01"
                                    << "-"
                                    << "ano" << jan << jan << false;
        QTest::newRow("settled counts") << "acertada"
                                        << "2024-06-01"
                                        << "-"
                                        << "ano" << jan << jan << true;
        QTest::newRow("not closed") << "conferencia_fechada"
                                    << "2024-06-01"
                                    << "-"
                                    << "ano" << jan << jan << false;
        QTest::newRow("departure when no return") << "fechada"
                                                  << "-"
                                                  << "2024-03-31"
                                                  << "personalizado" << jan << mar << true;
        QTest::newRow("empty return fails") << "fechada"
                                            << ""
                                            << "2024-03-31"
                                            << "personalizado" << jan << mar << false;
        QTest::newRow("after the end month") << "fechada"
                                             << "2024-04-01"
                                             << "-"
                                             << "personalizado" << jan << mar << false;
        // A start after the end is not swapped. March to February matches nothing, not even a trip
        // in February.
        QTest::newRow("reversed months") << "fechada"
                                         << "2024-02-15"
                                         << "-"
                                         << "personalizado" << mar << fev << false;
        // At 22:00 with an offset of -03:00 it is already 01:00 on 1 April in UTC, so the trip
        // falls out of the range. The next row has the same clock time without an offset and keeps
        // the written day.
        QTest::newRow("utc day of an offset") << "fechada"
                                              << "2024-03-31T22:00:00-03:00"
                                              << "-"
                                              << "personalizado" << jan << mar << false;
        QTest::newRow("time without zone") << "fechada"
                                           << "2024-03-31T22:00:00"
                                           << "-"
                                           << "personalizado" << jan << mar << true;
        // The year is compared for "ano" alone; a type the rule does not know is read as a range
        // of months.
        QTest::newRow("unknown type reads months") << "fechada"
                                                   << "2024-02-10"
                                                   << "-"
                                                   << "mes" << jan << mar << true;
    }
    void viagemNoPeriodo() {
        QFETCH(QString, status);
        QFETCH(QString, retorno);
        QFETCH(QString, saida);
        QFETCH(QString, tipo);
        QFETCH(QDate, de);
        QFETCH(QDate, ate);
        QFETCH(bool, conta);
        const Viagem v =
            viagem("v", "b", status, retorno == "-" ? std::nullopt : std::optional<QString>(retorno),
                   saida == "-" ? std::nullopt : std::optional<QString>(saida));
        QCOMPARE(relViagemNoPeriodo(v, tipo, 2024, de, ate), conta);
    }

    void centavos_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<qint64>("esperado");
        // An eighth is exact in binary, so 12.5 cents is a true half and the test does not depend
        // on how a decimal is stored. It goes to 13, and its negative to -13, so a loss and a
        // profit of the same size round alike.
        QTest::newRow("half up") << 0.125 << qint64(13);
        QTest::newRow("half away from zero") << -0.125 << qint64(-13);
        QTest::newRow("below half") << 10.004 << qint64(1000);
        QTest::newRow("zero") << 0.0 << qint64(0);
    }
    void centavos() {
        QFETCH(double, valor);
        QFETCH(qint64, esperado);
        QCOMPARE(relCentavos(Dinheiro(valor)), esperado);
    }

    void pescadorYears() {
        // Without trips the second argument is the one choice, so the year list is not empty.
        QCOMPARE(relPescadorAnos({}, 2026), QList<int>{2026});
        // A return that cannot be read gives no year and falls back neither to the departure nor
        // to the creation date, which is 2020 for these trips and would show up. The third trip
        // has no return, so its departure supplies 2025.
        const QList<Viagem> vs{viagem("1", "b", "aberta", "2023-01-01"), viagem("2", "b", "fechada", "x"),
                               viagem("3", "b", "fechada", std::nullopt, "2025-05-05"),
                               viagem("4", "b", "fechada", "2023-06-01")};
        // Once trips supply years, 2026 is no longer added.
        QCOMPARE(relPescadorAnos(vs, 2026), (QList<int>{2025, 2023}));
    }

    // ---------------------------------------------------------------- Fiscal/Contábil

    void fiscalPlurals_data() {
        QTest::addColumn<int>("anos");
        QTest::addColumn<int>("barcos");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("one and one") << 1 << 1 << "1 ano · 1 barco";
        QTest::newRow("two and two") << 2 << 2 << "2 anos · 2 barcos";
        QTest::newRow("one year, three boats") << 1 << 3 << "1 ano · 3 barcos";
        // Zero takes the plural in Portuguese labels here, as any count other than one does.
        QTest::newRow("none") << 0 << 0 << "0 anos · 0 barcos";
    }
    void fiscalPlurals() {
        QFETCH(int, anos);
        QFETCH(int, barcos);
        QFETCH(QString, esperado);
        QCOMPARE(relFiscalResumoLabel(anos, barcos), esperado);
    }

    void fiscalRevenuePerYearAndBoat() {
        const QList<Barco> escopo{barco("a", "A"), barco("b", "B")};
        // Three summaries of 999 must leave no trace: one without a date, one of a boat outside
        // the scope and one whose date is written day first. An amount that slipped through would
        // stand out in the sums.
        const QList<RelatorioDreViagemResumo> resumos{
            resumo("1", "a", "2024-02-01", 100, 0, 0), resumo("2", "a", "2023-02-01", 50, 0, 0),
            resumo("3", "b", "2023-05-01", 30, 0, 0),  resumo("4", "b", "2023-06-01", -40, 0, 0),
            resumo("5", "a", std::nullopt, 999, 0, 0), resumo("6", "fora", "2023-01-01", 999, 0, 0),
            resumo("7", "a", "31/12/2023", 999, 0, 0)};
        const QMap<int, QHash<QString, Dinheiro>> m = relFiscalDadosPorAno(resumos, escopo);
        // The map sorts its keys upwards, so the years come oldest first. Whoever shows the newest
        // first has to turn them round.
        QCOMPARE(m.keys(), (QList<int>{2023, 2024}));
        QCOMPARE(m[2024].value("a").valor(), 100.0);
        // A boat without revenue in a year has no entry, as opposed to an entry of zero, so
        // callers must look it up with a default or test for it first.
        QVERIFY(!m[2024].contains("b"));
        QCOMPARE(m[2023].value("a").valor(), 50.0);
        // Negative revenue is added like the rest, 30 - 40 = -10, and is not cut to zero.
        QCOMPARE(m[2023].value("b").valor(), -10.0);
        QCOMPARE(relBarcosDoEscopo(escopo, std::nullopt).size(), qsizetype(2));
        QCOMPARE(relBarcosDoEscopo(escopo, QString("todos")).size(), qsizetype(2));
        QCOMPARE(relBarcosDoEscopo(escopo, QString("b")).size(), qsizetype(1));
        QVERIFY(relBarcosDoEscopo(escopo, QString("sumiu")).isEmpty());
        QCOMPARE(relBarcoIdDoEscopo(QString("todos")), std::optional<QString>());
        QCOMPARE(relBarcoIdDoEscopo(QString("b")), std::optional<QString>("b"));
    }
};

// The test class is declared in this .cpp file, so the moc output is included after it; without
// that the Q_OBJECT parts would have no definition.
QTEST_MAIN(TstRelatoriosDreRegras)
#include "tst_relatorios_dre_regras.moc"
