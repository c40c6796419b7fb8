#include "features/viagens/data/models/viagem.h"
#include "features/viagens/data/models/viagem_producao.h"
#include "features/viagens/data/models/viagem_vendas.h"
#include "features/viagens/data/viagem_datas.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

namespace {

// Malformed text gives a null document and therefore an empty object, so a typo in a literal shows
// up as missing keys and not as a parse error.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The small trip that the cases start from, changing one key at a time so that a failure points to
// that key. The optional keys are left out on purpose: the tests of defaults and of toJson count
// on their absence, so adding one here changes what they prove.
QJsonObject base() {
    return QJsonObject{{"id", "v1"},
                       {"barco_id", "b1"},
                       {"numero", 3},
                       {"status", "aberta"},
                       {"criado_em", "2025-03-01T10:00:00Z"}};
}

// Goes through fromJson so that the remaining fields hold what a real read gives them, then sets
// the stage and the departure directly. statusInfo replaces the stage with the one of its row and
// keeps the departure.
Viagem emViagem(std::optional<QString> saida) {
    Viagem v = Viagem::fromJson(base());
    v.status = EtapaViagem::EmViagem;
    v.dataSaida = saida;
    return v;
}

} // namespace

// Holds no members: each slot builds its own input, so slots can run alone or in another order.
class TstViagemModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
private Q_SLOTS:
    // A haul's fish quantity: the first of "qtd", "quantidade", "qtd_lancada" that is present and not null
    // (a present 0 does not fall through), a number as is, a text parsed with "." as the decimal mark.
    void haulQuantityFallsThroughItsKeys_data() {
        // The fish travels as raw JSON so that a row can tell a null key from an absent one, and a
        // number from a text.
        QTest::addColumn<QByteArray>("fish");
        QTest::addColumn<QString>("peixe");
        QTest::addColumn<double>("qtd"); // -1: none
        QTest::newRow("qtd") << QByteArray(R"({"peixe":"Atum","qtd":12})") << "Atum" << 12.0;
        QTest::newRow("null falls through")
            << QByteArray(R"({"peixe":"Atum","qtd":null,"quantidade":7})") << "Atum" << 7.0;
        QTest::newRow("a present 0 stays")
            << QByteArray(R"({"peixe":"Atum","qtd":0,"quantidade":7})") << "Atum" << 0.0;
        QTest::newRow("last key") << QByteArray(R"({"peixe":"Atum","qtd_lancada":"3.5"})") << "Atum" << 3.5;
        // The text is refused as a whole: the result is neither 3 nor 35 but no quantity, which
        // the table writes as -1.
        QTest::newRow("comma is not a decimal mark")
            << QByteArray(R"({"peixe":"Atum","qtd":"3,5"})") << "Atum" << -1.0;
        // A number in place of the name becomes its text, 12 giving "12", and with none of the
        // three keys present the quantity stays empty instead of turning into 0.
        QTest::newRow("no quantity, numeric name") << QByteArray(R"({"peixe":12})") << "12" << -1.0;
    }
    void haulQuantityFallsThroughItsKeys() {
        QFETCH(QByteArray, fish);
        QFETCH(QString, peixe);
        QFETCH(double, qtd);
        // With a numeric id and no date, every row also checks that 7 is turned into the text "7"
        // and that a missing date stays empty.
        const QJsonObject haul{{"id", 7},
                               {"tripulacao", QJsonArray{QJsonDocument::fromJson(fish).object(), 5}}};
        const Largada largada = Largada::fromJson(haul);
        QCOMPARE(largada.id, std::optional<QString>("7"));
        QVERIFY(!largada.data);
        QCOMPARE(largada.tripulacao.size(), 1); // the element that is not a map is skipped
        QCOMPARE(largada.tripulacao[0].peixe, peixe);
        // Only a negative marker becomes an empty optional. For the row with a present 0, 0 < 0 is
        // false, so a real value of 0 is expected.
        QCOMPARE(largada.tripulacao[0].qtd, qtd < 0 ? std::nullopt : std::optional<double>(qtd));
    }

    // Lists keep their objects and drop the rest: items holds one object and "x" and ends with 1,
    // divergencias holds one object and the number 1 and ends with 1. The buyer's id stays empty
    // although the buyer's name is there.
    void salesAndStatementReadTheirAnswers() {
        const VendasViagem vendas = VendasViagem::fromJson(QJsonDocument::fromJson(R"({"items":[
            {"id":9,"comprador_nome":"Peixaria","total":"150.5","divergencias":[{"peixe":"Atum"},1],
             "itens":[{"tipo_item":"peixe","peixe_nome":"Atum","quantidade":"3","quantidade_kg":"7,5","preco_kg":20},
                      {"tipo_item":"subproduto","produto_nome":"Galha","quantidade_kg":4}]},
            "x"]})")
                                                               .object());
        // QCOMPARE leaves the slot when it fails, so the index on the next line is not reached
        // with an empty list.
        QCOMPARE(vendas.items.size(), 1);
        const Venda& v = vendas.items[0];
        QCOMPARE(v.id, QString("9"));
        QVERIFY(!v.compradorId);
        QCOMPARE(v.total.valor(), 150.5);
        QCOMPARE(v.divergencias.size(), 1);
        QCOMPARE(v.itens[0].quantidade, std::optional<double>(3));
        QCOMPARE(v.itens[0].quantidadeKg, 0.0); // a decimal comma is not read
        QVERIFY(!v.itens[1].quantidade);        // absent: the reader takes the weight
        // A missing price reads as zero money, while the missing quantity above stays empty, so
        // for a price the caller cannot tell absent from zero.
        QCOMPARE(v.itens[1].precoKg.valor(), 0.0);

        // Statement totals come as numbers or as texts in two notations: "1.234,56" gives 1234.56,
        // with the dot as thousands mark and the comma as decimal mark, and "12.5" further down
        // gives 12.5. An unreadable text such as "x" leaves the total empty, so it is not mistaken
        // for a result of zero.
        const ViagemDre dre = ViagemDre::fromJson(
            {{"total_receitas", "1.234,56"}, {"total_despesas", 200.25}, {"resultado", "x"}});
        QCOMPARE(dre.totalReceitas, std::optional<Dinheiro>(Dinheiro(1234.56)));
        QCOMPARE(dre.totalDespesas, std::optional<Dinheiro>(Dinheiro(200.25)));
        QVERIFY(!dre.resultado);
        QCOMPARE(ViagemDre::fromJson({{"resultado", "12.5"}}).resultado,
                 std::optional<Dinheiro>(Dinheiro(12.5)));
        // With nothing filled in, no key is written at all, unlike Viagem::toJson, which writes
        // null for absent texts.
        QCOMPARE(FechamentoVendas{}.toJson(), QJsonObject());
    }

    void producaoRecordsReadTheirAnswers() {
        // A missing crew list is an empty haul, but a list of the wrong type is an error, as the
        // next line checks.
        QVERIFY(Largada::fromJson({}).tripulacao.isEmpty());
        QVERIFY_THROWS_EXCEPTION(ViagemReadError, Largada::fromJson({{"tripulacao", "x"}}));

        const ProducaoPrevisao previsao = ProducaoPrevisao::fromJson(
            QJsonDocument::fromJson(
                R"({"itens":[{"peixe":"Atum","peso_medio_kg":"2,5","preco_kg":31.9},{"peixe":"Sardinha"},"x"]})")
                .object());
        QCOMPARE(previsao.itens.size(), 2);
        // The average weight accepts a decimal comma, "2,5" giving 2.5, whereas quantidade_kg in a
        // sale reads "7,5" as 0. Sharing one number reader between the two would break one of
        // these tests.
        QCOMPARE(previsao.itens[0].pesoMedioKg, 2.5);
        QCOMPARE(previsao.itens[0].precoKg.valor(), 31.9);
        QCOMPARE(previsao.itens[1].pesoMedioKg, 0.0);
        // The forecast treats a wrong type in place of its list as no items, where the haul above
        // throws.
        QVERIFY(ProducaoPrevisao::fromJson({{"itens", "x"}}).itens.isEmpty());

        const Conferencia conferencia =
            Conferencia::fromJson(QJsonDocument::fromJson(
                                      R"({"id":42,"data":"2025-03-12T10:00:00","itens":[
                {"peixe":"Atum","quantidade_lancada":"10","qtd_conferida":"x","justificativa":"  quebra "},
                {"peixe":"Galha","qtd_lancada":0,"qtd_conferida":4,"adicionado":true}]})")
                                      .object());
        QCOMPARE(conferencia.id, QString("42"));
        QCOMPARE(conferencia.data, QString("2025-03-12T10:00:00"));
        QCOMPARE(conferencia.itens.size(), 2);
        // The first item carries its produced quantity as the text "10" under quantidade_lancada,
        // and it is read as the number 10.
        QCOMPARE(conferencia.itens[0].qtdLancada, 10.0);
        QVERIFY(!conferencia.itens[0].qtdConferida); // unreadable: counts as produced
        // Blanks around the reason are trimmed, while the added flag of the same item, absent from
        // the JSON, reads as false.
        QCOMPARE(conferencia.itens[0].justificativa, QString("quebra"));
        QVERIFY(!conferencia.itens[0].adicionado);
        QVERIFY(conferencia.itens[1].adicionado);
        // Sent back, an unreadable count goes as the produced quantity.
        const QJsonObject body = conferencia.toJson();
        // The first item was read with "x" as its count, which left qtdConferida empty, so its
        // produced 10 is written in that place.
        QCOMPARE(body["itens"].toArray()[0].toObject()["qtd_conferida"].toDouble(), 10.0);
        // An item without a reason leaves the key out of the body instead of sending an empty text
        // or null.
        QVERIFY(!body["itens"].toArray()[1].toObject().contains("justificativa"));
    }

    // The trip number does not make the read fail in these cases, unlike the keys in
    // readFailsOnWrongTypes: what cannot be read as a number becomes 0.
    void numeroIsReadLeniently_data() {
        QTest::addColumn<QJsonValue>("numero");
        QTest::addColumn<int>("expected");
        QTest::newRow("integer") << QJsonValue(12) << 12;
        // Cut, not rounded: 12.9 gives 12, where rounding would give 13. In the next row -2.5
        // gives -2, where rounding down would give -3.
        QTest::newRow("real cut down") << QJsonValue(12.9) << 12;
        QTest::newRow("negative real cut toward zero") << QJsonValue(-2.5) << -2;
        QTest::newRow("text integer") << QJsonValue("15") << 15;
        // A text must be a whole integer, so "12.0" gives 0 although the number 12.0 would give
        // 12.
        QTest::newRow("text real") << QJsonValue("12.0") << 0;
        QTest::newRow("empty text") << QJsonValue("") << 0;
        QTest::newRow("abc") << QJsonValue("abc") << 0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 0;
        QTest::newRow("bool") << QJsonValue(true) << 0;
    }
    void numeroIsReadLeniently() {
        QFETCH(QJsonValue, numero);
        QFETCH(int, expected);
        QJsonObject json = base();
        json.remove("numero");
        // An Undefined value leaves the key removed by the line above. That keeps the "absent" row
        // apart from the "null" row, where the key is there and holds null.
        if (!numero.isUndefined())
            json.insert("numero", numero);
        QCOMPARE(Viagem::fromJson(json).numero, expected);
    }

    void crewSnapshotKeepsOnlyObjects() {
        QJsonObject json = base();
        json.insert("tripulacao_snapshot", QJsonObject{{"nome", "Zé"}});
        // A lone object in place of the list is not taken as a crew of one, and it does not throw
        // either: the snapshot is simply empty.
        QVERIFY(Viagem::fromJson(json).tripulacaoSnapshot.isEmpty());
        json.insert("tripulacao_snapshot", QJsonArray{7, QJsonObject{{"nome", "Zé"}}, "x"});
        const auto snap = Viagem::fromJson(json).tripulacaoSnapshot;
        QCOMPARE(snap.size(), 1);
        QCOMPARE(snap.first().value("nome").toString(), QString("Zé"));
    }

    // Each row breaks one key of a trip that otherwise reads well, so the error can only come from
    // that key.
    void readFailsOnWrongTypes_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // Undefined = remove the key
        QTest::newRow("no criado_em") << "criado_em" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null id") << "id" << QJsonValue(QJsonValue::Null);
        QTest::newRow("numeric barco_id") << "barco_id" << QJsonValue(5);
        QTest::newRow("numeric status") << "status" << QJsonValue(1);
        QTest::newRow("numeric data_saida") << "data_saida" << QJsonValue(20250101);
        QTest::newRow("bool observacoes") << "observacoes" << QJsonValue(false);
        QTest::newRow("numeric lote") << "lote_importacao" << QJsonValue(2);
        // The flag accepts no conversion from text or number, yet an absent or null flag reads as
        // false, as optionalTextsAndImportada checks.
        QTest::newRow("importada as text") << "importada" << QJsonValue("true");
        QTest::newRow("importada as number") << "importada" << QJsonValue(1);
    }
    void readFailsOnWrongTypes() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject json = base();
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        QVERIFY_THROWS_EXCEPTION(ViagemReadError, Viagem::fromJson(json));
    }

    void optionalTextsAndImportada() {
        const Viagem plain = Viagem::fromJson(base());
        QVERIFY(!plain.dataSaida && !plain.dataRetorno && !plain.observacoes && !plain.loteImportacao);
        QCOMPARE(plain.importada, false);

        const Viagem full = Viagem::fromJson(
            parse(R"({"id":"v2","barco_id":"b1","numero":"4","status":"fechada","criado_em":"c",
                     "data_saida":"2025-03-05","data_retorno":null,"observacoes":"casco",
                     "importada":true,"lote_importacao":"L1"})"));
        QCOMPARE(*full.dataSaida, QString("2025-03-05"));
        QVERIFY(!full.dataRetorno);
        QCOMPARE(*full.observacoes, QString("casco"));
        QCOMPARE(full.importada, true);
        QCOMPARE(*full.loteImportacao, QString("L1"));
        // The number is missing here as well, and the read still succeeds because numero falls
        // back to 0.
        QCOMPARE(Viagem::fromJson(parse(R"({"id":"v","barco_id":"b","status":"s","criado_em":"c",
                                            "importada":null})"))
                     .importada,
                 false);
    }

    void toJsonWritesEveryKey() {
        const QJsonObject out = Viagem::fromJson(base()).toJson();
        // Five keys went in and eleven come out, since absent texts are written as null, the flag
        // as false and the crew as an array. A new key in toJson changes this count.
        QCOMPARE(out.size(), 11);
        QCOMPARE(out.value("importada"), QJsonValue(false));
        QCOMPARE(out.value("numero"), QJsonValue(3));
        QVERIFY(out.value("data_saida").isNull());
        QVERIFY(out.value("lote_importacao").isNull());
        QVERIFY(out.value("tripulacao_snapshot").isArray());
        // A written trip reads back to the same values.
        const Viagem again = Viagem::fromJson(out);
        // Getting this far needs fromJson to accept the nulls that toJson wrote for the absent
        // texts. If it threw on them, a written trip could not be read back.
        QCOMPARE(again.id, QString("v1"));
        QCOMPARE(again.numero, 3);
    }

    void statusDesde_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<bool>("expected");
        QTest::newRow("fechada >= vendas_lancadas") << "fechada"
                                                    << "vendas_lancadas" << true;
        QTest::newRow("aberta >= aberta") << "aberta"
                                          << "aberta" << true;
        QTest::newRow("vendas_lancadas < fechada") << "vendas_lancadas"
                                                   << "fechada" << false;
        QTest::newRow("acertada >= aberta") << "acertada"
                                            << "aberta" << true;
        // A text outside the known order is at or past no stage, not even the reference "aberta".
        // "Fechada" with a capital falls in the same case, since the match is exact.
        QTest::newRow("unknown status") << "rascunho"
                                        << "aberta" << false;
        QTest::newRow("unknown reference") << "acertada"
                                           << "rascunho" << false;
        QTest::newRow("case counts") << "Fechada"
                                     << "aberta" << false;
    }
    void statusDesde() {
        QFETCH(QString, status);
        QFETCH(QString, referencia);
        QFETCH(bool, expected);
        // An unknown reference gives no stage, and the && below then yields false before *ref is
        // touched. Taking the value without that check would dereference an empty optional.
        const std::optional<EtapaViagem> ref = ViagemStatus::fromJson(referencia).etapa();
        QCOMPARE(ref && ViagemStatus::fromJson(status).desde(*ref), expected);
    }

    void statusLabelsAndFlags_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("emFluxo");
        QTest::addColumn<bool>("fechado");
        QTest::newRow("aberta") << "aberta"
                                << "Aberta" << true << false;
        QTest::newRow("em_viagem") << "em_viagem"
                                   << "Produção liberada" << true << false;
        QTest::newRow("descarregando") << "descarregando"
                                       << "Produção fechada" << true << false;
        QTest::newRow("conferencia_fechada") << "conferencia_fechada"
                                             << "Conferência fechada" << true << false;
        QTest::newRow("vendas_lancadas") << "vendas_lancadas"
                                         << "Vendas fechadas" << true << false;
        QTest::newRow("fechada") << "fechada"
                                 << "Financeiro fechado" << false << true;
        QTest::newRow("acertada") << "acertada"
                                  << "Acertada" << false << true;
        // An unknown status is its own label and counts as still in flow, so a new status from the
        // service is shown as it came and not treated as closed.
        QTest::newRow("outside the order") << "rascunho"
                                           << "rascunho" << true << false;
    }
    void statusLabelsAndFlags() {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(bool, emFluxo);
        QFETCH(bool, fechado);
        const ViagemStatus lido = ViagemStatus::fromJson(status);
        QCOMPARE(viagemStatusLabel(lido), label);
        QCOMPARE(viagemAbertaOuEmFluxo(lido), emFluxo);
        QCOMPARE(viagemFinanceiroFechadoOuAcertada(lido), fechado);
        // Written back as it was read, a text outside the order included.
        QCOMPARE(lido.toJson(), status);
    }

    void statusInfo_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("saida"); // "<none>" = no departure
        QTest::addColumn<QString>("expected");
        QTest::newRow("aberta") << "aberta"
                                << "<none>"
                                << "Aguardando despesas pré-saída";
        // An ISO departure is shortened to day and month, 2025-03-07 giving 07/03. The next row
        // holds no ISO date and is shown whole.
        QTest::newRow("em_viagem iso") << "em_viagem"
                                       << "2025-03-07"
                                       << "Saída 07/03 · em produção";
        QTest::newRow("em_viagem br text") << "em_viagem"
                                           << "07/03/2025"
                                           << "Saída 07/03/2025 · em produção";
        // An empty departure still counts as present, hence the two blanks after "Saída". Only a
        // missing one switches to the short "Em produção".
        QTest::newRow("em_viagem empty") << "em_viagem"
                                         << ""
                                         << "Saída  · em produção";
        QTest::newRow("em_viagem none") << "em_viagem"
                                        << "<none>"
                                        << "Em produção";
        QTest::newRow("descarregando") << "descarregando"
                                       << "<none>"
                                       << "Produção fechada · aguardando conferência";
        QTest::newRow("conferencia") << "conferencia_fechada"
                                     << "<none>"
                                     << "Conferência fechada · aguardando vendas";
        QTest::newRow("vendas") << "vendas_lancadas"
                                << "<none>"
                                << "Vendas fechadas · aguardando financeiro";
        // The departure given here does not appear in the expected text, which checks that it has
        // no effect at this stage.
        QTest::newRow("fechada") << "fechada"
                                 << "2025-01-01"
                                 << "Financeiro fechado · aguardando acerto";
        QTest::newRow("acertada") << "acertada"
                                  << "<none>"
                                  << "Acertada";
        QTest::newRow("outside") << "rascunho"
                                 << "2025-01-01"
                                 << "rascunho";
    }
    void statusInfo() {
        QFETCH(QString, status);
        QFETCH(QString, saida);
        QFETCH(QString, expected);
        // The marker is needed because an empty text is a case of its own in the table and cannot
        // also stand for no departure.
        Viagem v = emViagem(saida == "<none>" ? std::nullopt : std::optional<QString>(saida));
        v.status = ViagemStatus::fromJson(status);
        QCOMPARE(viagemStatusInfo(v), expected);
    }

    void typedDatesAreNeverRolledOver_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("iso"); // "" = refused
        QTest::newRow("plain") << "05/03/2025"
                               << "2025-03-05";
        QTest::newRow("single digits") << "5/3/2025"
                                       << "2025-03-05";
        QTest::newRow("blanks around") << "  31/12/2024 "
                                       << "2024-12-31";
        // No century is added: 25 is the year 25, padded to four digits in the ISO text.
        QTest::newRow("two-digit year stays") << "05/03/25"
                                              << "0025-03-05";
        QTest::newRow("leap day") << "29/02/2024"
                                  << "2024-02-29";
        // The day must exist in its month: 31 February is refused, not moved on to 3 March. The
        // leap day passes for 2024 and fails for 2025 by the same rule.
        QTest::newRow("31 february") << "31/02/2025"
                                     << "";
        QTest::newRow("29 february non-leap") << "29/02/2025"
                                              << "";
        QTest::newRow("day zero") << "00/05/2025"
                                  << "";
        QTest::newRow("month 13") << "10/13/2025"
                                  << "";
        QTest::newRow("two parts") << "10/2025"
                                   << "";
        QTest::newRow("letters") << "aa/bb/cccc"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void typedDatesAreNeverRolledOver() {
        QFETCH(QString, typed);
        QFETCH(QString, iso);
        const auto got = brDateToIso(typed);
        if (iso.isEmpty())
            QVERIFY2(!got, qPrintable(got.value_or(QString())));
        else
            QCOMPARE(got.value_or(QString("<none>")), iso);
    }

    void completeFieldDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected"); // invalid = refused
        QTest::newRow("complete") << "31/12/2024" << QDate(2024, 12, 31);
        // Stricter than brDateToIso, which takes "05/03/25" as the year 25: here a two-digit year
        // is an unfinished one, so a date still being typed is not accepted early.
        QTest::newRow("partial year") << "12/05/20" << QDate();
        QTest::newRow("partial month") << "12/0" << QDate();
        QTest::newRow("impossible") << "31/02/2025" << QDate();
        QTest::newRow("zeros") << "00/00/2025" << QDate();
    }
    void completeFieldDate() {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        // A refusal becomes an invalid QDate, and two invalid dates compare equal, which is how
        // the refused rows match.
        QCOMPARE(dataBrCompleta(typed).value_or(QDate()), expected);
    }

    void dateTexts() {
        QCOMPARE(fmtDiaMes("2025-03-07"), QString("07/03"));
        // A text without all three parts comes back unchanged instead of being cut.
        QCOMPARE(fmtDiaMes("2025-03"), QString("2025-03"));
        // The year 25 is padded to four digits, the same form that brDateToIso gives for a
        // two-digit year.
        QCOMPARE(dataIso(QDate(25, 3, 5)), QString("0025-03-05"));
        QCOMPARE(dataIso(QDate(2026, 1, 10)), QString("2026-01-10"));
        QCOMPARE(dataBr(QDate(2025, 3, 5)), QString("05/03/2025"));
    }
};

QTEST_MAIN(TstViagemModel)
#include "tst_viagem_model.moc"
