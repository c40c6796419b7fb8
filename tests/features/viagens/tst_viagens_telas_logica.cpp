/*
 * Checks the functions that decide what the trip screens show: the areas a status opens, the tab
 * and boat chosen, the trips on a card and their order, and a row's text, colour and whether it
 * can be clicked. No service or screen takes part: trips are built in memory with viagem() and
 * handed straight to the function under test. Where there are many cases, a function ending in
 * _data supplies the rows and its namesake runs once for each.
 */
#include "features/viagens/presentation/viagem_areas.h"
#include "features/viagens/presentation/viagens_lista_logica.h"

#include <QHash>
#include <QTest>

namespace {

// The id comes from the number alone, so two trips with one number share an id until the caller
// changes it. The status is parsed from its text, which lets a test pass in one outside the known
// order.
Viagem viagem(int numero, const QString& status, const QString& barco = "b1") {
    Viagem v;
    v.id = QStringLiteral("v%1").arg(numero);
    v.barcoId = barco;
    v.numero = numero;
    v.status = ViagemStatus::fromJson(status);
    v.criadoEm = "c";
    return v;
}

// Flattens an area into state, colour and destination, as in "Abrir|azul|/viagens/T/producao",
// with "-" for no destination, so that a failed comparison can be read at a glance.
QString render(const AreaViagem& a) {
    // Indexed by the colour's numeric value, so the names must stand in the order of the enum and
    // there must be one for each value.
    static const char* cores[] = {"neutra", "laranja", "verde", "azul"};
    return a.estado + "|" + cores[int(a.cor)] + "|" + a.destino.value_or("-");
}

} // namespace

class TstViagensTelasLogica : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void areasFollowTheStatus_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("expected"); // Produção, Conferência, Despesas, Vendas, Financeiro
        const QString p = "/viagens/T/producao", c = "/viagens/T/conferencia", f = "/viagens/T/financeiro";
        // Before departure only the finance area is live, for the pre-departure expenses.
        // Production and checking keep their destinations even while blocked; the blocked expenses
        // and sales have none.
        QTest::newRow("aberta") << "aberta"
                                << QStringList{"Bloqueado|neutra|" + p, "Bloqueado|neutra|" + c,
                                               "Bloqueado|neutra|-", "Bloqueado|neutra|-",
                                               "Pré-saída|azul|" + f};
        // Once under way, production opens and the finance area is blocked again, losing its
        // destination.
        QTest::newRow("em_viagem") << "em_viagem"
                                   << QStringList{"Abrir|azul|" + p, "Bloqueado|neutra|" + c,
                                                  "Bloqueado|neutra|-", "Bloqueado|neutra|-",
                                                  "Bloqueado|neutra|-"};
        QTest::newRow("descarregando")
            << "descarregando"
            << QStringList{"Fechada|verde|" + p, "Conferir|laranja|" + c, "Bloqueado|neutra|-",
                           "Bloqueado|neutra|-", "Bloqueado|neutra|-"};
        // Closing the check opens expenses and sales together. Expenses have no page of their own
        // and lead to the finance one.
        QTest::newRow("conferencia_fechada")
            << "conferencia_fechada"
            << QStringList{"Fechada|verde|" + p, "Fechada|verde|" + c, "Lançar|laranja|" + f,
                           "Lançar|laranja|/viagens/T/vendas", "Bloqueado|neutra|-"};
        // With the sales entered, their area leads to the consolidation page instead of the entry
        // page, and finance offers the closing.
        QTest::newRow("vendas_lancadas")
            << "vendas_lancadas"
            << QStringList{"Fechada|verde|" + p, "Fechada|verde|" + c, "Fechada|verde|" + f,
                           "Fechada|verde|/viagens/T/vendas-consolidacao", "Fechar|azul|" + f};
        // Both statuses must give the same five areas: settling a closed trip changes nothing
        // here.
        for (const char* s : {"fechada", "acertada"})
            QTest::newRow(s) << s
                             << QStringList{"Fechada|verde|" + p, "Fechada|verde|" + c, "Fechada|verde|" + f,
                                            "Fechada|verde|/viagens/T/vendas-consolidacao",
                                            "Financeiro fechado|azul|" + f};
        // An unknown status blocks everything. It must not pass for aberta, which would leave the
        // finance area open.
        QTest::newRow("outside the order")
            << "rascunho"
            << QStringList{"Bloqueado|neutra|" + p, "Bloqueado|neutra|" + c, "Bloqueado|neutra|-",
                           "Bloqueado|neutra|-", "Bloqueado|neutra|-"};
    }
    void areasFollowTheStatus() {
        QFETCH(QString, status);
        QFETCH(QStringList, expected);
        const auto areas = areasDaViagem(ViagemStatus::fromJson(status), "T");
        QStringList got;
        for (const auto& a : areas)
            got.append(render(a));
        // Each expected list has five entries, so passing this also guarantees that the indexes 0
        // and 4 used below are in range.
        QCOMPARE(got, expected);
        QCOMPARE(areas[0].titulo, QString("Produção"));
        QCOMPARE(areas[4].subtitulo, QString("Despesas e fechamento"));
    }

    void tabIsKeptWithinRange_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("expected");
        // A number out of range goes to the nearest tab, not to the default one: 7 becomes 2, the
        // last, and -1 becomes 0.
        QTest::newRow("7") << 7 << 2;
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("1") << 1 << 1;
    }
    void tabIsKeptWithinRange() {
        QFETCH(int, tab);
        QFETCH(int, expected);
        QCOMPARE(int(viagensTabDe(tab)), expected);
    }

    void chosenBoatFallsBackToTheFirst() {
        const QList<BarcoRef> barcos{{"b1", "Estrela"}, {"b2", "Netuno"}};
        QCOMPARE(barcoEscolhido(barcos, QString("b2"))->nome, QString("Netuno"));
        // A remembered id that is no longer in the list is treated like no choice at all, and the
        // first boat is taken.
        QCOMPARE(barcoEscolhido(barcos, QString("gone"))->id, QString("b1"));
        QCOMPARE(barcoEscolhido(barcos, std::nullopt)->id, QString("b1"));
        // With no boats there is nothing to fall back on, so the result is empty and must be
        // tested before it is dereferenced.
        QVERIFY(!barcoEscolhido({}, QString("b1")));
    }

    void cardKeepsTheBoatsTripsNewestFirstPerTab() {
        // The numbers are out of order on purpose; trip 9 belongs to the other boat, and trip 5
        // has a status outside the known order.
        const QList<Viagem> todas{viagem(1, "acertada"),  viagem(3, "fechada"),
                                  viagem(2, "em_viagem"), viagem(9, "aberta", "b2"),
                                  viagem(5, "rascunho"),  viagem(4, "vendas_lancadas")};
        const BarcoRef b1{"b1", "Estrela"};
        auto numeros = [](const QList<Viagem>& l) {
            QList<int> n;
            for (const auto& v : l)
                n.append(v.numero);
            return n;
        };
        QCOMPARE(numeros(viagensDoCard(todas, b1, ViagensTab::Todas)), QList<int>({5, 4, 3, 2, 1}));
        // Trip 5 is in neither this tab nor the closed one, so the two need not add up to the full
        // list: here they hold two trips each out of five.
        QCOMPARE(numeros(viagensDoCard(todas, b1, ViagensTab::Abertas)), QList<int>({4, 2}));
        QCOMPARE(numeros(viagensDoCard(todas, b1, ViagensTab::Fechadas)), QList<int>({3, 1}));
        // Without a boat the card is empty; it does not fall back to the trips of all boats.
        QVERIFY(viagensDoCard(todas, std::nullopt, ViagensTab::Todas).isEmpty());
    }

    // The order the list arrives in must not change what the card shows: newest first, trips of one number
    // in the order read.
    void cardOrderDoesNotDependOnTheOrderRead_data() {
        QTest::addColumn<QList<int>>("lidos");
        QTest::addColumn<QStringList>("esperado"); // ids in the card
        QTest::newRow("oldest first") << QList<int>{1, 2, 3, 4} << QStringList{"v4", "v3", "v2", "v1"};
        QTest::newRow("newest first") << QList<int>{4, 3, 2, 1} << QStringList{"v4", "v3", "v2", "v1"};
        // Simply reversing the list would put v2#2 before v2#1; trips with equal numbers must keep
        // the order in which they were read.
        QTest::newRow("oldest first with a repeated number")
            << QList<int>{1, 2, 2, 3} << QStringList{"v3", "v2#1", "v2#2", "v1"};
        // The first and last numbers suggest a sorted list, but reversing it would give 4, 2, 3,
        // 1, so the middle has to be looked at as well.
        QTest::newRow("oldest first but one")
            << QList<int>{1, 3, 2, 4} << QStringList{"v4", "v3", "v2", "v1"};
        // With a single trip, the other boat's trip inserted at position 1 lands at the end of the
        // list.
        QTest::newRow("one") << QList<int>{7} << QStringList{"v7"};
    }
    void cardOrderDoesNotDependOnTheOrderRead() {
        QFETCH(QList<int>, lidos);
        QFETCH(QStringList, esperado);
        QList<Viagem> todas;
        QHash<int, int> vistos;
        for (int n : lidos) {
            Viagem v = viagem(n, "aberta");
            // Only repeated numbers get a suffix, counted in reading order: 1, 2, 2, 3 become v1,
            // v2#1, v2#2 and v3.
            if (lidos.count(n) > 1)
                v.id += QStringLiteral("#%1").arg(++vistos[n]);
            todas.append(v);
        }
        // A trip of another boat among them leaves the order alone.
        todas.insert(1, viagem(99, "aberta", "b2"));
        // All trips here are aberta, which belongs in both tabs, so one expected list serves for
        // the two.
        for (ViagensTab tab : {ViagensTab::Todas, ViagensTab::Abertas}) {
            QStringList ids;
            for (const auto& v : viagensDoCard(todas, BarcoRef{"b1", "Estrela"}, tab))
                ids.append(v.id);
            QCOMPARE(ids, esperado);
        }
    }

    void rowSubtitle_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("saida");   // "~" = none
        QTest::addColumn<QString>("retorno"); // "~" = none
        QTest::addColumn<QString>("notas");   // "~" = none
        QTest::addColumn<QString>("expected");
        // The status text already carries the departure while the trip is under way, and the date
        // is still repeated as a part of its own. Dates are cut to day and month, and the notes
        // lose their outer spaces.
        QTest::newRow("departure shown twice") << "em_viagem"
                                               << "2025-03-07"
                                               << "~"
                                               << " casco "
                                               << "Saída 07/03 · em produção - Saída 07/03 - casco";
        QTest::newRow("no parts") << "aberta"
                                  << "~"
                                  << "~"
                                  << "~"
                                  << "Aguardando despesas pré-saída";
        // Blank or empty text must read like a missing value, or the row would end in stray
        // separators.
        QTest::newRow("blank texts are left out") << "aberta"
                                                  << "  "
                                                  << ""
                                                  << "  "
                                                  << "Aguardando despesas pré-saída";
        // The parts come in a fixed order: status, departure, return, notes. The status text has
        // no date here, so the departure appears once.
        QTest::newRow("return and notes")
            << "fechada"
            << "2025-03-01"
            << "2025-03-12"
            << "ok"
            << "Financeiro fechado · aguardando acerto - Saída 01/03 - Retorno 12/03 - ok";
    }
    void rowSubtitle() {
        QFETCH(QString, status);
        QFETCH(QString, saida);
        QFETCH(QString, retorno);
        QFETCH(QString, notas);
        QFETCH(QString, expected);
        // Only "~" becomes a missing value; an empty string is passed on as a value that is
        // present, which keeps the blank case distinct from the absent one.
        auto opt = [](const QString& s) { return s == "~" ? std::nullopt : std::optional<QString>(s); };
        Viagem v = viagem(1, status);
        v.dataSaida = opt(saida);
        v.dataRetorno = opt(retorno);
        v.observacoes = opt(notas);
        QCOMPARE(viagemDetalheInfo(v), expected);
    }

    void settledTripsOpenOnlyForAdminsOrWhenImported() {
        Viagem v = viagem(1, "acertada");
        // The second argument says whether the user is an admin; a settled trip that was not
        // imported stays shut for the others.
        QVERIFY(!viagemRowClicavel(v, false));
        QVERIFY(viagemRowClicavel(v, true));
        v.importada = true;
        QVERIFY(viagemRowClicavel(v, false));
        // The restriction is tied to the settled status: a trip that is merely closed opens for a
        // user who is not an admin.
        QVERIFY(viagemRowClicavel(viagem(2, "fechada"), false));
    }

    void statusColourClasses() {
        QCOMPARE(corDoStatus(ViagemStatus::fromJson("em_viagem")), StatusCor::Teal);
        QCOMPARE(corDoStatus(ViagemStatus::fromJson("conferencia_fechada")), StatusCor::Laranja);
        QCOMPARE(corDoStatus(ViagemStatus::fromJson("fechada")), StatusCor::Verde);
        QCOMPARE(corDoStatus(ViagemStatus::fromJson("acertada")), StatusCor::Neutra);
        // An unknown status gets the neutral colour, the same as a settled trip, so the colour
        // alone does not tell the two apart.
        QCOMPARE(corDoStatus(ViagemStatus::fromJson("x")), StatusCor::Neutra);
        // The amber palette is asked for separately from the colour class, and a trip drops out of
        // it once it is closed.
        QVERIFY(statusPaletaAmbar(ViagemStatus::fromJson("vendas_lancadas")));
        QVERIFY(!statusPaletaAmbar(ViagemStatus::fromJson("fechada")));
    }
};

QTEST_MAIN(TstViagensTelasLogica)
#include "tst_viagens_telas_logica.moc"
