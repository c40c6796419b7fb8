/*
 * Checks the rules for a trip's hauls and their conference in memory, without a service: JSON is
 * read into models, models become editable entries, and entries become request bodies again. A
 * haul goes from Largada through largadaFromApi to LargadaEntry, back out through
 * buildLargadaPayload, and is valued against the forecast map. The conference starts from
 * buildAcumulado, which sums the hauls per fish; itensFromAcumulado makes lines of the sums,
 * aplicarRascunho lays a stored draft over them and conferenciaBody builds the request. Entries
 * hold their counts as text, so many cases turn on what a text parses to.
 */
#include "core/storage/preferences.h"
#include "features/viagens/data/models/conferencia_item.h"
#include "features/viagens/data/models/largada.h"
#include "features/viagens/data/models/viagem.h"
#include "features/viagens/data/producao_previsao.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

namespace {

// Text that is not a JSON object gives an empty object without any error, so a typo in a test's
// literal appears as missing fields, not as a parse failure.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

Largada largada(const char* json) {
    return Largada::fromJson(parse(json));
}

// Takes the same two steps as real data: the answer is read into ProducaoPrevisao, then reduced to
// a map keyed by normalised fish name.
PrevisaoMapa previsoes(const char* json) {
    return parsePrevisoes(ProducaoPrevisao::fromJson(parse(json)));
}

// Sets just the number and the fish lines. The rest keeps its defaults, so the entry is unsaved,
// has no id or date, and carries a key of its own.
LargadaEntry entrada(int numero, QList<PeixeEntry> peixes) {
    return LargadaEntry(numero, {.peixes = peixes});
}

// Keeps the order of the lines, so comparing the result checks sequence as well as content.
QStringList nomes(const QList<ItemConferencia>& itens) {
    QStringList out;
    for (const auto& i : itens)
        out << i.peixe;
    return out;
}

} // namespace

class TstProducaoDados : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A haul read from the service keeps only lines with a species and units above 0, shown as whole units;
    // nothing left gives one empty line. The entry is saved and collapsed.
    void haulReadKeepsSendableLines_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("linhas"); // "peixe=texto"
        // "=" stands for the one empty line: no name before the sign and no count after it.
        QTest::newRow("no tripulacao") << QByteArray(R"({"id":"l1"})") << QStringList{"="};
        QTest::newRow("only zero") << QByteArray(R"({"tripulacao":[{"peixe":"Pargo","qtd":0}]})")
                                   << QStringList{"="};
        QTest::newRow("text 12") << QByteArray(R"({"tripulacao":[{"peixe":"Pargo","qtd":"12"}]})")
                                 << QStringList{"Pargo=12"};
        QTest::newRow("text 12,5 dropped")
            << QByteArray(R"({"tripulacao":[{"peixe":"Pargo","qtd":"12,5"},{"peixe":"Cioba","qtd":3}]})")
            << QStringList{"Cioba=3"};
        // Rounded to the nearest unit, not cut: 12.6 gives 13. fmtUnidades, tested further down,
        // cuts instead and shows 12 for 12.9.
        QTest::newRow("12.6 shows 13")
            << QByteArray(R"({"tripulacao":[{"peixe":"Pargo","qtd":12.6}]})") << QStringList{"Pargo=13"};
        // A takes its count from "quantidade" and B from "qtd_lancada", given as text. The
        // nameless line and the bare 7, which is not an object, are skipped without failing the
        // read.
        QTest::newRow("fallback keys")
            << QByteArray(R"({"tripulacao":[{"peixe":"A","quantidade":4},{"peixe":"B","qtd_lancada":"2"},)"
                          R"({"peixe":"","qtd":5},7]})")
            << QStringList{"A=4", "B=2"};
    }
    void haulReadKeepsSendableLines() {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, linhas);
        // The first argument is the position in the list, counted from 0, so position 2 becomes
        // haul number 3.
        const LargadaEntry e = largadaFromApi(2, largada(json.constData()));
        QStringList got;
        for (const PeixeEntry& p : e.peixes)
            got << p.peixe + "=" + p.qtdTexto;
        QCOMPARE(got, linhas);
        QCOMPARE(e.numero, 3);
        QVERIFY(e.salva);
        QVERIFY(!e.expanded);
        QVERIFY(!e.idempotencyKey.isEmpty());
    }

    void haulReadKeepsIdDateNotes() {
        // The id arrives as the number 7 and is held as the text "7".
        const LargadaEntry e = largadaFromApi(
            0, largada(R"({"id":7,"data":"2025-03-02","observacoes":"Norte","tripulacao":[]})"));
        QCOMPARE(e.id, std::optional<QString>("7"));
        QCOMPARE(e.data, std::optional<QString>("2025-03-02"));
        QCOMPARE(e.observacoes, std::optional<QString>("Norte"));
    }

    // Only lines with a species and units above 0 travel, as floating-point units; missing date and notes
    // take today and "Largada N".
    void haulBodyAndValidity() {
        // One sendable line is enough for the haul to be valid. Of these four just Pargo with 12
        // is sendable: the others lack a name, have 0 units or have no count, and they are left
        // out of the body rather than blocking the save.
        LargadaEntry e = entrada(
            3, {PeixeEntry("Pargo", 12), PeixeEntry("", 5), PeixeEntry("Cioba", 0), PeixeEntry("Ariacó")});
        QVERIFY(largadaValida(e));
        const QJsonObject body = buildLargadaPayload(e, "2025-04-10").toJson();
        QCOMPARE(body.value("data").toString(), QString("2025-04-10"));
        QCOMPARE(body.value("observacoes").toString(), QString("Largada 3"));
        const QJsonArray trip = body.value("tripulacao").toArray();
        QCOMPARE(trip.size(), 1);
        QCOMPARE(trip[0].toObject().value("peixe").toString(), QString("Pargo"));
        QCOMPARE(trip[0].toObject().value("qtd").toDouble(), 12.0);

        e.data = "2025-01-01";
        // Empty is not the same as missing here: missing notes became "Largada 3" above, while
        // empty ones have to stay empty.
        e.observacoes = "";
        const Largada kept = buildLargadaPayload(e, "2025-04-10");
        QCOMPARE(kept.data, std::optional<QString>("2025-01-01"));
        QCOMPARE(kept.observacoes, std::optional<QString>("")); // the service's empty notes stay empty
    }

    void haulValidity_data() {
        QTest::addColumn<QString>("peixe");
        QTest::addColumn<QString>("qtd");
        QTest::addColumn<bool>("valida");
        QTest::newRow("species and units") << "Pargo"
                                           << "1" << true;
        QTest::newRow("quantity 0") << "Pargo"
                                    << "0" << false;
        QTest::newRow("no species") << ""
                                    << "4" << false;
        QTest::newRow("empty count") << "Pargo"
                                     << "" << false;
        QTest::newRow("not a number") << "Pargo"
                                      << "abc" << false;
        QTest::newRow("negative") << "Pargo"
                                  << "-2" << false;
    }
    void haulValidity() {
        QFETCH(QString, peixe);
        QFETCH(QString, qtd);
        QFETCH(bool, valida);
        PeixeEntry p(peixe);
        // The text is set directly, as typing would do, because the numeric constructor argument
        // could not hold values such as "abc" or an empty count.
        p.qtdTexto = qtd;
        QCOMPARE(largadaValida(entrada(1, {p})), valida);
    }

    // A save takes the answer's keys (the sent date when the answer has none), drops the lines that did not
    // travel, collapses the card and starts a new intent.
    void haulSaveUpdatesEntry() {
        // The answer below holds only an id, so each other field shows its own fallback. The date
        // comes from what was sent. The notes stay unset, although the body went out with the
        // default text, and the nameless line with 3 units is dropped because it was not sent.
        LargadaEntry e = entrada(2, {PeixeEntry("Pargo", 5), PeixeEntry("", 3)});
        const QString chave = e.idempotencyKey;
        const Largada enviada = buildLargadaPayload(e, "2025-04-10");
        Largada resposta;
        resposta.id = "l9";
        e.aplicarSalvamento(resposta, enviada);
        QCOMPARE(e.id, std::optional<QString>("l9"));
        QCOMPARE(e.data, std::optional<QString>("2025-04-10"));
        QCOMPARE(e.observacoes, std::optional<QString>()); // kept: the entry had none
        QCOMPARE(e.peixes.size(), 1);
        QVERIFY(e.salva);
        QVERIFY(!e.expanded);
        QVERIFY(e.idempotencyKey != chave);
    }

    void newHaulFollowsHighestNumber() {
        QCOMPARE(proximoNumeroLargada({}), 1);
        // Haul 2 of 3 deleted: the next is 4, not a second 3.
        QCOMPARE(proximoNumeroLargada({LargadaEntry(1), LargadaEntry(3)}), 4);
        // Two entries with the same number still get different keys, so the key cannot be derived
        // from the number.
        LargadaEntry a(1), b(1);
        QVERIFY(a.idempotencyKey != b.idempotencyKey);
        QCOMPARE(a.peixes.size(), 1);
        QVERIFY(a.expanded && !a.salva && !a.id);
    }

    void forecastMap() {
        const PrevisaoMapa m = previsoes(
            R"({"itens":[{"peixe":"Galha","peso_medio_kg":1,"preco_kg":1},)"
            R"({"peixe":"  GALHAS ","peso_medio_kg":1,"preco_kg":1},{"peixe":"  ","peso_medio_kg":1},)"
            R"({"peixe":"Pargo","peso_medio_kg":1,"preco_kg":10},{"peixe":" pargo ","peso_medio_kg":"1,5","preco_kg":"18,5"},)"
            R"({"peixe":"Cioba","preco_kg":9},"x"]})");
        // Names are trimmed and lower-cased to form the key, and a later line replaces an earlier
        // one: " pargo " with "1,5" and "18,5" wins over the first Pargo. Galha and GALHAS, the
        // blank name and the bare "x" are left out, which leaves pargo and cioba. Decimal commas
        // are accepted here, unlike in haul counts.
        QCOMPARE(m.size(), 2);
        QCOMPARE(m.value("pargo").pesoMedioKg, 1.5);
        QCOMPARE(m.value("pargo").precoKg.valor(), 18.5);
        // A forecast without a weight stays in the map with 0, so its price is kept.
        QCOMPARE(m.value("cioba").pesoMedioKg, 0.0);
        QVERIFY(parsePrevisoes(std::nullopt).isEmpty());
        // An "itens" that is not a list gives an empty map. A haul's "tripulacao" of the wrong
        // kind throws instead, as conferenceHaulNotAListFails shows.
        QVERIFY(previsoes(R"({"itens":{}})").isEmpty());
    }

    void lineForecast_data() {
        QTest::addColumn<QString>("peixe");
        QTest::addColumn<double>("qtd");
        QTest::addColumn<double>("kg");
        QTest::addColumn<double>("rs");
        // 10 units at 1.2 kg are 12 kg, and 12 kg at 20 per kg are 240.
        QTest::newRow("weight and price") << "Pargo" << 10.0 << 12.0 << 240.0;
        QTest::newRow("key ignores case and blanks") << " PARGO" << 10.0 << 12.0 << 240.0;
        QTest::newRow("no price") << "Cioba" << 10.0 << 12.0 << 0.0;
        // This fish has a price of 30 but no weight. The value is worked out from the weight, so
        // it is 0 as well.
        QTest::newRow("no weight") << "Ariacó" << 10.0 << 0.0 << 0.0;
        QTest::newRow("no forecast") << "Serra" << 10.0 << 0.0 << 0.0;
    }
    void lineForecast() {
        QFETCH(QString, peixe);
        QFETCH(double, qtd);
        QFETCH(double, kg);
        QFETCH(double, rs);
        const PrevisaoMapa m = previsoes(R"({"itens":[{"peixe":"Pargo","peso_medio_kg":1.2,"preco_kg":20},)"
                                         R"({"peixe":"Cioba","peso_medio_kg":"1,2"},)"
                                         R"({"peixe":"Ariacó","preco_kg":30}]})");
        QCOMPARE(pesoPrevisto(peixe, qtd, m), kg);
        QCOMPARE(valorPrevisto(peixe, qtd, m).valor(), rs);
        // Without a count the weight is 0, even for a fish that has a forecast.
        QCOMPARE(pesoPrevisto(peixe, std::nullopt, m), 0.0);
    }

    // Per haul every line counts (units of a line without species included); per trip the species are
    // summed by their exact name in first-seen order, lines without species or units left out.
    void haulTotalsAndConsolidated() {
        const PrevisaoMapa m =
            previsoes(R"({"itens":[{"peixe":"Pargo","peso_medio_kg":1.2,"preco_kg":20}]})");
        const LargadaEntry a =
            entrada(1, {PeixeEntry("Serra", 4), PeixeEntry("Pargo", 10), PeixeEntry("", 2)});
        const LargadaEntry b =
            entrada(2, {PeixeEntry("Pargo", 5), PeixeEntry("Serra", 0), PeixeEntry("pargo", 1)});
        // 4 + 10 + 2 = 16, the nameless line included. Only Pargo has a forecast, so the weight is
        // 10 × 1.2 = 12 kg and the value 12 × 20 = 240.
        QCOMPARE(a.totalUn(), 16.0);
        QCOMPARE(totalKg(a, m), 12.0);
        QCOMPARE(totalRs(a, m).valor(), 240.0);

        // Pargo adds up to 10 + 5 = 15 units, 18 kg and 360. "pargo" is a species of its own in
        // the sums, but the forecast lookup ignores case, so its one unit still adds 1.2 kg and
        // 24. That makes 4 + 15 + 1 = 20 units and 360 + 24 = 384 in all.
        const Consolidado c = buildConsolidado({a, b}, m);
        QCOMPARE(c.ordem, (QStringList{"Serra", "Pargo", "pargo"}));
        QCOMPARE(c.total("Pargo").qtd, 15.0);
        QCOMPARE(c.total("Pargo").kg, 18.0);
        QCOMPARE(c.total("Pargo").rs.valor(), 360.0);
        QCOMPARE(c.total("Serra").qtd, 4.0);
        QCOMPARE(c.total("Serra").kg, 0.0);
        QCOMPARE(c.geral().qtd, 20.0);
        QCOMPARE(c.geral().rs.valor(), 384.0);
    }

    void speciesOffered() {
        QCOMPARE(resolvePeixes(std::nullopt), QStringList{});
        QList<PeixeItem> lista(5);
        lista[0].nome = "Pargo";
        lista[1].nome = "Cioba";
        lista[1].ativo = false;
        lista[2].nome = "";
        lista[3].nome = " Galha";
        lista[4].nome = "Pargo";
        // Inactive fish, empty names and " Galha" are left out. The order is kept and the repeated
        // name stays twice, so a caller cannot count on unique names.
        QCOMPARE(resolvePeixes(lista), (QStringList{"Pargo", "Pargo"}));
    }

    void texts_data() {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        QTest::newRow("850.4 kg") << fmtPeso(850.4) << "850 kg";
        // The switch to tonnes is decided on the value before rounding: 999.6 is below 1000, so it
        // stays in kilograms and reads "1000 kg", while an exact 1000 reads "1,0 t".
        QTest::newRow("999.6 kg") << fmtPeso(999.6) << "1000 kg";
        QTest::newRow("1000 kg") << fmtPeso(1000) << "1,0 t";
        QTest::newRow("1234.5 kg") << fmtPeso(1234.5) << "1,2 t";
        // 12.25 t lies halfway between two tenths and goes up to 12,3. The 0.125 case of fmtDec
        // rounds the same way, to 0,13.
        QTest::newRow("12250 kg") << fmtPeso(12250) << "12,3 t";
        QTest::newRow("0 kg") << fmtPeso(0) << "0 kg";
        QTest::newRow("dec 12.5") << fmtDec(12.5) << "12,50";
        QTest::newRow("dec 1234.5") << fmtDec(1234.5) << "1234,50";
        QTest::newRow("dec 0.125") << fmtDec(0.125) << "0,13";
        QTest::newRow("units drop fraction") << fmtUnidades(12.9) << "12 un";
        QTest::newRow("qtd 12") << fmtQtd(12) << "12 un";
        // A fraction is shown when there is one, with a decimal comma, and whole values have no
        // decimals. As the last row shows, thousands are not grouped.
        QTest::newRow("qtd 12.5") << fmtQtd(12.5) << "12,5 un";
        QTest::newRow("qtd -3") << fmtQtd(-3) << "-3 un";
        QTest::newRow("qtd 0") << fmtQtd(0) << "0 un";
        QTest::newRow("qtd 12345") << fmtQtd(12345) << "12345 un";
    }
    void texts() {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }

    // Produced quantities: exact names, "qtd" then "quantidade" then "qtd_lancada" (a present 0 stops
    // there), comma texts, empty names and zero quantities left out.
    void conferenceSumsHauls() {
        // Pargo gets 10 from "qtd" and 5 from "quantidade", 15 in all. Ariacó's 0 in "qtd" hides
        // the 7 beside it, and Serra's "2,5" does not parse, so neither appears. The haul without
        // a "tripulacao" adds nothing and is no error.
        const Acumulado acc = buildAcumulado(
            {largada(R"({"tripulacao":[{"peixe":"Pargo","qtd":10},{"peixe":"Pargo","quantidade":"5"},)"
                     R"({"peixe":"Ariacó","qtd":0,"quantidade":7},{"peixe":"Serra","qtd":"2,5"}]})"),
             largada(R"({"tripulacao":[{"peixe":"Cioba","qtd_lancada":3},{"peixe":"","qtd":4},)"
                     R"({"peixe":"pargo","qtd":1}]})"),
             largada(R"({"id":"sem"})")});
        QCOMPARE(acc, (Acumulado{{"Pargo", 15.0}, {"Cioba", 3.0}, {"pargo", 1.0}}));
        const QList<ItemConferencia> itens = itensFromAcumulado(acc);
        // A new line starts with the produced amount as its count, so it shows no divergence, yet
        // it is not marked as checked.
        QCOMPARE(itens[0].qtdTexto, QString("15"));
        QVERIFY(!itens[0].conferido && !itens[0].adicionado && !itens[0].temDivergencia());
    }

    void conferenceHaulNotAListFails() {
        // The read itself throws, so a malformed haul cannot slip into the sums as an empty one.
        QVERIFY_THROWS_EXCEPTION(ViagemReadError, largada(R"({"tripulacao":{"peixe":"Pargo"}})"));
    }

    void countAndDivergence_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("conferida");
        QTest::addColumn<bool>("diverge");
        QTest::newRow("empty counts as produced") << "" << 10.0 << false;
        QTest::newRow("same") << "10" << 10.0 << false;
        QTest::newRow("fewer") << "8" << 8.0 << true;
        QTest::newRow("comma does not parse") << "8,5" << 10.0 << false;
    }
    void countAndDivergence() {
        QFETCH(QString, texto);
        QFETCH(double, conferida);
        QFETCH(bool, diverge);
        // The produced amount is 10. An empty text and "8,5" both fall back to it, which is why
        // neither counts as a divergence, while "8" parses and differs.
        ItemConferencia i("Pargo", 10, 10);
        i.qtdTexto = texto;
        QCOMPARE(i.qtdConferida(), conferida);
        QCOMPARE(i.temDivergencia(), diverge);
    }

    void storedConference() {
        const Conferencia c = Conferencia::fromJson(parse(
            R"({"id":5,"data":"2025-03-01T10:00:00","itens":[{"peixe":"Pargo","qtd_lancada":10},)"
            R"({"peixe":"Cioba","quantidade_lancada":"4","qtd_conferida":3,"justificativa":"  quebra "},)"
            R"({"peixe":"","qtd_lancada":1},{"peixe":"Serra","qtd_lancada":0,"qtd_conferida":2,"adicionado":true}]})"));
        const QList<ItemConferencia> itens = itensFromConferencia(c);
        QCOMPARE(nomes(itens), (QStringList{"Pargo", "Cioba", "Serra"}));
        QCOMPARE(itens[0].qtdTexto, QString("10"));
        QCOMPARE(itens[1].qtdLancada, 4.0);
        QCOMPARE(itens[1].justificativaTexto, QString("quebra"));
        QVERIFY(itens[2].adicionado && !itens[1].adicionado);
        QVERIFY(todoConferido(itens));
        // Produced: 10 + 4 + 0 = 14. Checked: Pargo has no stored count and takes its produced 10,
        // so 10 + 3 + 2 = 15. The difference is checked minus produced, +1 here.
        QCOMPARE(totalLancado(itens), 14.0);
        QCOMPARE(totalConferido(itens), 15.0);
        QCOMPARE(totalDiff(itens), 1.0);
        // An empty list does not count as fully checked, though no line in it is open.
        QVERIFY(!todoConferido({}));
    }

    void confirmBody() {
        QList<ItemConferencia> itens{
            ItemConferencia("Pargo", 10, 10),
            ItemConferencia("Serra", 2, 0, {.adicionado = true, .justificativa = " a "})};
        // The count is blanked on purpose: the body must still carry 10, the produced amount, and
        // not 0 or a missing field.
        itens[0].qtdTexto = "";
        QJsonObject body = conferenciaBody(itens, std::nullopt, "2025-04-10").toJson();
        QCOMPARE(body.value("data").toString(), QString("2025-04-10"));
        const QJsonArray lista = body.value("itens").toArray();
        const QJsonObject pargo = lista[0].toObject();
        QCOMPARE(pargo.value("qtd_conferida").toDouble(), 10.0);
        QVERIFY(!pargo.contains("justificativa") && !pargo.contains("adicionado"));
        QCOMPARE(lista[1].toObject().value("justificativa").toString(), QString("a"));
        QCOMPARE(lista[1].toObject().value("adicionado"), QJsonValue(true));
        // A date that is already there is passed on unchanged, time part included. Today's date is
        // used only when there is none.
        body = conferenciaBody(itens, QString("2025-03-01T10:00:00"), "2025-04-10").toJson();
        QCOMPARE(body.value("data").toString(), QString("2025-03-01T10:00:00"));
    }

    // What was checked, counted and justified comes back from the draft on return; an added fish is
    // appended, a produced fish no longer in the hauls is lost.
    void draftRoundTripAndMerge() {
        MemoryPreferences prefs;
        QList<ItemConferencia> antes = itensFromAcumulado({{"Pargo", 10}, {"Cioba", 3}, {"Ariacó", 2}});
        antes[0].conferido = true;
        antes[0].qtdTexto = "8";
        antes[0].justificativaTexto = "  quebrados ";
        // An added fish was not produced in any haul, so the draft is the only place it can come
        // back from. Its 2 has to return as the count text.
        antes.append(ItemConferencia("Serra", 2, 0, {.adicionado = true, .conferido = true}));
        salvarRascunho(prefs, "v1", antes, false);
        QVERIFY(prefs.getString("conferencia_draft_v1").has_value());
        // Compares the stored text itself, so key order and spacing are part of the check. The
        // count is written as the number 8 although the line holds "8"; aplicarRascunho refuses a
        // count stored as text, so writer and reader have to agree on this.
        QVERIFY(
            prefs.getString("conferencia_draft_v1")
                ->startsWith(
                    R"([{"peixe":"Pargo","qtd_lancada":10,"qtd_conferida":8,"conferido":true,"justificativa":"quebrados",)"));

        const auto rascunho = lerRascunho(prefs, "v1");
        QVERIFY(rascunho.has_value());
        // The hauls changed meanwhile: Ariacó is gone, Cioba is still there.
        QList<ItemConferencia> depois = itensFromAcumulado({{"Cioba", 3}, {"Pargo", 10}});
        aplicarRascunho(depois, *rascunho);
        // The present hauls decide which fish are listed and in what order, and the draft is
        // matched by name. Pargo moved from first to second and still gets its 8 back, and Serra
        // follows at the end.
        QCOMPARE(nomes(depois), (QStringList{"Cioba", "Pargo", "Serra"}));
        QCOMPARE(depois[1].qtdTexto, QString("8"));
        QCOMPARE(depois[1].justificativaTexto, QString("quebrados"));
        QVERIFY(depois[1].conferido && !depois[0].conferido);
        QVERIFY(depois[2].adicionado && depois[2].conferido);
        QCOMPARE(depois[2].qtdTexto, QString("2"));

        limparRascunho(prefs, "v1");
        QVERIFY(!lerRascunho(prefs, "v1"));
        salvarRascunho(prefs, "v1", antes, true); // confirmed: nothing written
        QVERIFY(!lerRascunho(prefs, "v1"));
    }

    void unreadableDraftIsNone_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("not json") << "{[";
        QTest::newRow("not a list") << R"({"peixe":"Pargo"})";
    }
    void unreadableDraftIsNone() {
        QFETCH(QString, texto);
        MemoryPreferences prefs;
        prefs.setString(draftKey("v1"), texto);
        QVERIFY(!lerRascunho(prefs, "v1"));
        // An empty trip id has no draft either.
        QVERIFY(!lerRascunho(prefs, ""));
    }

    // A draft count that is present but not a number fails the load instead of guessing a count.
    void draftCountNotANumberFails() {
        QList<ItemConferencia> itens = itensFromAcumulado({{"Pargo", 10}});
        QVERIFY_THROWS_EXCEPTION(ConferenciaReadError,
                                 aplicarRascunho(itens, {parse(R"({"peixe":"Pargo","qtd_conferida":"8"})")}));
        QList<ItemConferencia> semContagem = itensFromAcumulado({{"Pargo", 10}});
        // Two draft entries for the same fish: the later one replaces the earlier as a whole. Its
        // 7 is taken, and since it has no "conferido", the mark set by the first entry is gone. An
        // entry without a count, like the first, is no error.
        aplicarRascunho(semContagem, {parse(R"({"peixe":"Pargo","conferido":true})"),
                                      parse(R"({"peixe":"Pargo","qtd_conferida":7})")});
        QCOMPARE(semContagem[0].qtdTexto, QString("7")); // the later entry's values
        QVERIFY(!semContagem[0].conferido);
    }
};

// Nothing here needs a window or fonts, so the tests run on a core application and work without a
// display.
QTEST_GUILESS_MAIN(TstProducaoDados)
#include "tst_producao_dados.moc"
