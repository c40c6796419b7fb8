/*
 * Checks the plain functions behind the settings pages: grouping names by initial, searching the
 * menu, choosing column counts, linking expenses to boats and suppliers, finding the record an
 * answer belongs to, and the text rules of the settlement form. Each slot passes literal values
 * and compares the result, so no window or service takes part. A slot ending in _data fills a
 * table, and Qt Test runs the slot of the same name once per row. The slots share no state and
 * need no order among themselves.
 */
#include "features/ajustes/presentation/ajustes_logica.h"
#include "features/ajustes/presentation/ajustes_menu.h"
#include "features/ajustes/presentation/sections/acerto_regras.h"

#include <QTest>

using namespace ajustes_logica;

namespace {
// The grouped list as text: "C", "  carla", "A", "Ana", ...
QStringList desenho(const QStringList& nomes) {
    QStringList out;
    // A group row holds only an index into the list that was passed in, so the name must be looked
    // up in that same list. The brackets keep a header "[A]" apart from a record named "A".
    for (const LinhaAgrupada& l : agruparPorInicial(nomes))
        out.append(l.isHeader() ? "[" + l.letra + "]" : nomes.at(l.index));
    return out;
}
// The account id is the same for every boat because the expectations below depend on the boat's id
// and name alone.
Barco barco(const QString& id, const QString& nome) {
    Barco b;
    b.id = id;
    b.contaId = "c";
    b.nome = nome;
    return b;
}
} // namespace

class TstAjustesLogica : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groupsByInitialWithHashLast_data() {
        QTest::addColumn<QStringList>("nomes");
        QTest::addColumn<QStringList>("esperado");
        // The header letter comes from the trimmed name, but the order comes from the text as it
        // stands: "  carla" starts with a space, so its group C is drawn before A. Only plain
        // letters get a group; "Érico" joins "7 Mares" under #, which is last.
        QTest::newRow("spaces, accents and digits")
            << QStringList{"bruno", "Ana", "  carla", "Érico", "7 Mares"}
            << QStringList{"[C]", "  carla", "[A]", "Ana", "[B]", "bruno", "[#]", "7 Mares", "Érico"};
        // Names equal but for case keep the order they came in: "ana" stays before "Ana", although
        // a plain comparison would put the capital first.
        QTest::newRow("same letter any case")
            << QStringList{"ana", "Ana"} << QStringList{"[A]", "ana", "Ana"};
        // An empty name has no initial, so it falls under # and goes after Z instead of sorting to
        // the top.
        QTest::newRow("empty name is #") << QStringList{"", "Zeca"} << QStringList{"[Z]", "Zeca", "[#]", ""};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }
    void groupsByInitialWithHashLast() {
        QFETCH(QStringList, nomes);
        QFETCH(QStringList, esperado);
        QCOMPARE(desenho(nomes), esperado);
    }

    void rowsKeepTheirPositionInTheHeldList() {
        // The third buyer of the held list is index 2, wherever it is drawn.
        const QList<LinhaAgrupada> g = agruparPorInicial({"Zé", "Bia", "Ana"});
        // The drawn rows are [A], Ana, [B], Bia, [Z], Zé, so the records sit at 1, 3 and 5 and
        // point back to 2, 1 and 0 in the input.
        QCOMPARE(g.at(1).index, 2);
        QCOMPARE(g.at(3).index, 1);
        QCOMPARE(g.at(5).index, 0);
    }

    void menuSearchMatchesTitlesOnly_data() {
        QTest::addColumn<QString>("busca");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QStringList>("chaves");
        QTest::newRow("a description word") << "regras" << true << QStringList{};
        QTest::newRow("title, trimmed, any case") << "  COMPRA " << true << QStringList{"compradores"};
        QTest::newRow("despesas") << "despesas" << true << QStringList{"despesasFixas", "despesasVariaveis"};
        // The same search gives one item for an administrator and none for others, so the role
        // filter holds even when the title matches.
        QTest::newRow("import for admin") << "integ" << true << QStringList{"integracao"};
        QTest::newRow("no import for others") << "integ" << false << QStringList{};
    }
    void menuSearchMatchesTitlesOnly() {
        QFETCH(QString, busca);
        QFETCH(bool, admin);
        QFETCH(QStringList, chaves);
        QStringList got;
        for (const AjusteMenuItem& i : ajustes_menu::visiveis(busca, admin))
            got.append(i.key);
        QCOMPARE(got, chaves);
    }

    void menuHasSeventeenItemsAndAdminOnlyImport() {
        QCOMPARE(ajustes_menu::itens().size(), 17);
        QCOMPARE(ajustes_menu::visiveis("", false).size(), 16);
        // The role is compared without its surrounding spaces and without regard to case; an empty
        // role is refused like any other role that is not admin.
        QVERIFY(ajustes_menu::podeVerIntegracao(" Admin "));
        QVERIFY(!ajustes_menu::podeVerIntegracao("financeiro"));
        QVERIFY(!ajustes_menu::podeVerIntegracao(""));
    }

    void gridColumnSplits_data() {
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("estreitas");
        QTest::addColumn<int>("largas");
        // The widths sit on both sides of each limit, and the limit itself belongs to the larger
        // layout: 340 already gives two narrow columns and 1400 three wide ones.
        QTest::newRow("339") << 339 << 1 << 2;
        QTest::newRow("340") << 340 << 2 << 2;
        QTest::newRow("1399") << 1399 << 2 << 2;
        QTest::newRow("1400") << 1400 << 2 << 3;
    }
    void gridColumnSplits() {
        QFETCH(int, largura);
        QFETCH(int, estreitas);
        QFETCH(int, largas);
        QCOMPARE(ajustes_menu::colunasEstreitas(largura), estreitas);
        QCOMPARE(ajustes_menu::colunasLargas(largura), largas);
    }

    void effectiveBoat() {
        QCOMPARE(effectiveBarco({"Mar", "Sol"}, "Sol"), QString("Sol"));
        // A chosen name that is no longer in the list falls back to the first boat, and an empty
        // list gives an empty name.
        QCOMPARE(effectiveBarco({"Mar", "Sol"}, "Renomeado"), QString("Mar"));
        QCOMPARE(effectiveBarco({}, "Mar"), QString());
    }

    void fixedExpensesGroupByBoatNameAndFillTheSupplier() {
        FornecedorItem gelo;
        gelo.id = "f1";
        gelo.nome = "Gelo Sul";
        DespesaFixaItem a, b, c, d;
        a.barcoId = "b1";
        a.nome = "Seguro";
        a.fornecedorId = "f1";
        b.barcoId = "b-x"; // no such boat: left out
        b.nome = "Fantasma";
        c.barcoId = "b2";
        c.nome = "Píer";
        c.fornecedorId = "f-x"; // unknown supplier: empty name
        d.barcoId = "b1";
        d.nome = "Rastreador";
        d.fornecedor = "Próprio";
        d.fornecedorId = "f1";
        const FixasPorBarco m =
            despesasFixasPorBarco({a, b, c, d}, {barco("b1", "Mar"), barco("b2", "Sol")}, {gelo});
        QCOMPARE(m.keys(), (QStringList{"Mar", "Sol"}));
        QCOMPARE(m.value("Mar").size(), 2);
        QCOMPARE(m.value("Mar").at(0).fornecedor, QString("Gelo Sul"));
        // A supplier name already on the expense wins over the one its id leads to: d also points
        // at f1, yet keeps "Próprio". Only an empty name is filled in.
        QCOMPARE(m.value("Mar").at(1).fornecedor, QString("Próprio"));
        QCOMPARE(m.value("Sol").at(0).fornecedor, QString());
    }

    void variableCategoriesDropMonthlyAndSort() {
        // A is the only one with the third field set, and it is the one left out. The rest sort
        // without regard to case, or "C" would come before "a".
        DespesaCategoriaItem b{"1", "b"}, A{"2", "A", true}, a{"3", "a"}, C{"4", "C"};
        QStringList nomes;
        for (const auto& c : despesasVariaveis({b, A, a, C}))
            nomes.append(c.nome);
        QCOMPARE(nomes, (QStringList{"a", "b", "C"}));
    }

    void supplierSheetOffersActiveMethodsAndItsOwn() {
        const QList<PagamentoItem> pag{{"1", "PIX", true}, {"2", "Cartão", false}, {"3", "Boleto", true}};
        QCOMPARE(formasParaFornecedor(pag, ""), (QStringList{"PIX", "Boleto"}));
        // An inactive method is offered only to the supplier that already uses it, and at its
        // place in the list, between PIX and Boleto, not at the end.
        QCOMPARE(formasParaFornecedor(pag, "Cartão"), (QStringList{"PIX", "Cartão", "Boleto"}));
    }

    void answersLandOnTheirRecord() {
        QList<PagamentoItem> l{{"1", "PIX", true}, {"2", "Boleto", true}};
        QCOMPARE(posicaoDe(l, std::optional<QString>("2"), 0, l.at(0)), 1); // moved: found by id
        l.removeAt(1);
        QCOMPARE(posicaoDe(l, std::optional<QString>("2"), 1, PagamentoItem{}), -1); // gone: nowhere
        // Without an id the position is tried, and it counts only if the record there still equals
        // the one the write was made from; "Outro" differs from "Novo", so the answer lands
        // nowhere.
        QList<PagamentoItem> semId{{std::nullopt, "Novo", true}};
        QCOMPARE(posicaoDe(semId, std::nullopt, 0, semId.at(0)), 0);
        QCOMPARE(posicaoDe(semId, std::nullopt, 0, PagamentoItem{std::nullopt, "Outro", true}), -1);
    }

    void settlementTextForms_data() {
        // op names the function under test: pct limits a percentage, comp gives what is missing to
        // 100, and anything else goes to the decimal form.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("above 100 is limited") << "pct"
                                              << "150"
                                              << "100";
        QTest::newRow("negative is limited") << "pct"
                                             << "-5"
                                             << "0";
        QTest::newRow("comma kept") << "pct"
                                    << " 37,5 "
                                    << "37,5";
        QTest::newRow("two decimals") << "pct"
                                      << "33,333"
                                      << "33,33";
        QTest::newRow("tiny rounds to 0") << "pct"
                                          << "0.004"
                                          << "0";
        QTest::newRow("letters give empty") << "pct"
                                            << "abc"
                                            << "";
        // The input is limited to 100 before the subtraction, so the result is 0 and not -50.
        QTest::newRow("complement of 150") << "comp"
                                           << "150"
                                           << "0";
        QTest::newRow("complement of 37,5") << "comp"
                                            << "37,5"
                                            << "62,5";
        QTest::newRow("complement of letters") << "comp"
                                               << "x"
                                               << "";
        QTest::newRow("leading comma") << "dec"
                                       << ",5"
                                       << "0,5";
        // Only the first comma is the decimal sign; later ones are dropped and their digits kept.
        QTest::newRow("two commas") << "dec"
                                    << "1,2,3"
                                    << "1,23";
        QTest::newRow("trailing comma") << "dec"
                                        << "2,"
                                        << "2";
        QTest::newRow("point becomes comma") << "dec"
                                             << "1.5"
                                             << "1,5";
        QTest::newRow("no digits") << "dec"
                                   << "abc"
                                   << "";
    }
    void settlementTextForms() {
        QFETCH(QString, op);
        QFETCH(QString, entrada);
        QFETCH(QString, esperado);
        const QString r = op == "pct"    ? acerto_regras::normalizarPercentual(entrada)
                          : op == "comp" ? acerto_regras::percentualComplementar(entrada)
                                         : acerto_regras::normalizarDecimalPtBr(entrada);
        QCOMPARE(r, esperado);
    }

    void settlementBandTitlesAndSums() {
        using namespace acerto_regras;
        QCOMPARE(tituloFaixa("meta", {"80", "1.5"}), QString("80% da meta → 1,5"));
        QCOMPARE(tituloFaixa("valor", {"R$ 10.000,00", "1.5"}), QString("Acima de R$ 10.000,00 → 1,5"));
        // Three shares of 33,33 add up to 99,99, which is not accepted as 100: the missing
        // hundredth has to be given to someone.
        const double tres = somaReceptores({{"a", "33,33"}, {"b", "33,33"}, {"c", "33,33"}});
        QCOMPARE(formatarPercentual(tres), QString("99,99"));
        QVERIFY(!somaReceptoresCerta(tres));
        // A share that is not a number counts as zero, so 50 + 50 + "x" is still 100.
        QVERIFY(somaReceptoresCerta(somaReceptores({{"a", "50"}, {"b", "50"}, {"c", "x"}})));
        QVERIFY(somaParCerta(somaPar("30", "70")));
        // 99,5 is shown rounded as 100 but is not right.
        QCOMPARE(qRound(somaPar("30", "69,5")), 100);
        QVERIFY(!somaParCerta(somaPar("30", "69,5")));
    }

    void stripsOnlyTheFirstExceptionPrefix() {
        // The prefix is removed once and not in a loop, so a message that itself begins with
        // "Exception: " keeps that part.
        QCOMPARE(semPrefixo("Exception: Exception: x"), QString("Exception: x"));
        QCOMPARE(semPrefixo("sem prefixo"), QString("sem prefixo"));
    }
};

// The guiless main creates a QCoreApplication only, so no widget may be built in these slots.
QTEST_GUILESS_MAIN(TstAjustesLogica)
#include "tst_ajustes_logica.moc"
