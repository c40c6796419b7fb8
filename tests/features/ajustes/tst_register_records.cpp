/*
 * Checks how the registration records are read from JSON and turned back into request bodies.
 * Reading is tested for strictness, with a JsonReadError for a wrong kind of value, and for the
 * defaults and alternative keys that fill gaps. Writing is tested for the exact keys sent and for
 * the choice between null, empty text, number and leaving a key out. The last tests cover the
 * settlement configuration, whose map keeps the order it was received in and is rekeyed from boat
 * names to ids before sending. Each slot builds its own records, so none depends on another.
 */
#include "core/json/json_fields.h"
#include "features/barcos/data/barco.h"
#include "features/barcos/data/barco_repository.h"
#include "features/cadastros/data/acerto_config.h"
#include "features/cadastros/data/cadastro_items.h"
#include "features/cadastros/data/caixa_reserva_item.h"
#include "features/cadastros/data/pescador_item.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object here. Keep
// the literals valid, or a test ends up exercising missing keys instead of the values written in
// it.
QJsonObject obj(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Works for any record with a static `fromJson`; the type has to be named in the call because no
// argument reveals it. Only JsonReadError counts as a failed read, so another exception type
// escapes and fails the test.
template <typename R> bool readFails(const char* json) {
    try {
        R::fromJson(obj(json));
        return false;
    } catch (const JsonReadError&) {
        return true;
    }
}

} // namespace

class TstRegisterRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The text has to show the number as the body wrote it: 1500 and 1500.0 are equal as JSON
    // numbers but must give different texts. That is why these rows go through
    // jsonfields::parseBody and not QJsonDocument directly.
    void valueTextKeepsTheJsonNumberForm_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << R"({"v": 1500})"
                                 << "1500";
        QTest::newRow("integral double") << R"({"v": 1500.0})"
                                         << "1500.0";
        QTest::newRow("fraction") << R"({"v": 12.5})"
                                  << "12.5";
        QTest::newRow("fraction kept exactly") << R"({"v": 1500.5})"
                                               << "1500.5";
        QTest::newRow("string unchanged") << R"({"v": "1.234,56"})"
                                          << "1.234,56";
        // A missing key and an explicit null both read as empty text, so callers cannot tell them
        // apart.
        QTest::newRow("missing") << R"({})"
                                 << "";
        QTest::newRow("null") << R"({"v": null})"
                              << "";
        QTest::newRow("negative integer") << R"({"v": -3})"
                                          << "-3";
        // The exponent is not kept: 1e3 is written out, with ".0" marking it as a non-integer
        // form.
        QTest::newRow("exponent") << R"({"v": 1e3})"
                                  << "1000.0";
        // Number-like text inside a string must stay as it is, even after an escaped quote, where
        // a careless scan would take the string as finished and treat 2.5 as a number.
        QTest::newRow("digits inside a string untouched") << "{\"v\": \"a 1.0 \\\" 2.5\"}"
                                                          << "a 1.0 \" 2.5";
    }
    void valueTextKeepsTheJsonNumberForm() {
        QFETCH(QString, json);
        QFETCH(QString, text);
        QCOMPARE(jsonfields::valueText(jsonfields::parseBody(json.toUtf8()).toObject(), {"v"}), text);
    }

    // Keeping the number's written form must not make it pass as text. A numeric `nome` still
    // fails, a bare 2.5 is still no object, and booleans are still read normally.
    void markedNumbersKeepKindsStrict() {
        const QJsonArray arr = jsonfields::parseBody(R"([{"nome": 1.5}, 2.5, {"ativo": true}])").toArray();
        QVERIFY_THROWS_EXCEPTION(JsonReadError, CompradorItem::fromJson(arr.at(0).toObject()));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, jsonfields::requireObject(arr.at(1), "item"));
        QVERIFY(CompradorItem::fromJson(arr.at(2).toObject()).ativo);
        // A body that is no JSON throws instead of giving an empty value, which would otherwise be
        // read as a record full of defaults.
        QVERIFY_THROWS_EXCEPTION(JsonReadError, jsonfields::parseBody("não é json"));
    }

    void barcoIsStrict_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("fails");
        // The registration number, length and photo are left out here and the read still succeeds,
        // so those three are optional.
        QTest::newRow("complete") << R"({"id":"b1","conta_id":"c","nome":"Mar","ano":"2010","ativo":true})"
                                  << false;
        // A boat has no default for `ativo`; the catalogue items further down read a missing one
        // as true.
        QTest::newRow("ativo missing") << R"({"id":"b1","conta_id":"c","nome":"Mar"})" << true;
        // Year and length are text fields, and a JSON number is refused rather than converted.
        QTest::newRow("ano as number")
            << R"({"id":"b1","conta_id":"c","nome":"Mar","ano":2010,"ativo":true})" << true;
        QTest::newRow("comprimento as number")
            << R"({"id":"b1","conta_id":"c","nome":"Mar","comprimento_m":12.5,"ativo":true})" << true;
        QTest::newRow("ativo as text") << R"({"id":"b1","conta_id":"c","nome":"Mar","ativo":"true"})" << true;
        // For a required field null counts as a failure, just as a missing key does.
        QTest::newRow("nome null") << R"({"id":"b1","conta_id":"c","nome":null,"ativo":true})" << true;
        QTest::newRow("conta_id missing") << R"({"id":"b1","nome":"Mar","ativo":true})" << true;
    }
    void barcoIsStrict() {
        QFETCH(QString, json);
        QFETCH(bool, fails);
        bool failed = false;
        try {
            Barco::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
        } catch (const JsonReadError&) {
            failed = true;
        }
        QCOMPARE(failed, fails);
    }

    void barcoRoundTrips() {
        const Barco sem = Barco::fromJson(obj(R"({"id":"b1","conta_id":"c","nome":"Mar","ativo":false})"));
        const QJsonObject written = sem.toJson();
        // All eight keys are written even when four have no value.
        QCOMPARE(written.size(), 8);
        // `isNull()` is false for an absent key, which reads as undefined, so this also proves
        // that the keys are present and not just unset.
        for (const char* key : {"tie_registro", "ano", "comprimento_m", "foto_url"})
            QVERIFY2(written.value(key).isNull(), key);
        // Reading the written nulls must give the same boat as reading a body without those keys.
        QCOMPARE(Barco::fromJson(written), sem);

        const Barco com = Barco::fromJson(obj(
            R"({"id":"b2","conta_id":"c","nome":"Sol","tie_registro":"T-1","ano":"1998","comprimento_m":"14.5","foto_url":"f.jpg","ativo":true})"));
        QCOMPARE(com.comprimentoM, QString("14.5"));
        QCOMPARE(Barco::fromJson(com.toJson()), com);
    }

    void barcoBodies() {
        // With only the flag given, the update body carries nothing else, so unset fields are not
        // mentioned to the service.
        QCOMPARE(barcoUpdateBody(BarcoAlteracao{false}), (QJsonObject{{"ativo", false}}));
        // In an update an unset optional is left out, while an empty text is sent as "". Here the
        // second optional is unset and has no key, and the empty year is sent.
        QCOMPARE(barcoUpdateBody(BarcoAlteracao{true, QString("Sol"), std::nullopt, QString("")}),
                 (QJsonObject{{"nome", "Sol"}, {"ano", ""}, {"ativo", true}}));
        // Creation differs from the update: the unset year is sent as null instead of being
        // dropped, and the empty registration text still goes out as "".
        QCOMPARE(barcoCreateBody(BarcoNovo{"Mar", QString(""), std::nullopt, QString("12"), false}),
                 (QJsonObject{{"nome", "Mar"},
                              {"tie_registro", ""},
                              {"ano", QJsonValue()},
                              {"comprimento_m", "12"},
                              {"ativo", false}}));
    }

    void registerDefaultsAndKeyPrecedence() {
        const PeixeItem semUnidade = PeixeItem::fromJson(obj(R"({"id":"p1","nome":"Atum"})"));
        QCOMPARE(semUnidade.unidade, QString("kg"));
        QVERIFY(semUnidade.ativo);
        // When both spellings are present the camel-case key wins for the price, so "10" is taken
        // over "20".
        QCOMPARE(PeixeItem::fromJson(obj(R"({"precoPadrao":"10","preco_padrao":"20"})")).precoPadrao,
                 QString("10"));
        QCOMPARE(PeixeItem::fromJson(obj(R"({"preco_padrao":12.5})")).precoPadrao, QString("12.5"));
        // For the supplier's payment form the order is the reverse: the snake-case key wins and
        // camel case is the fallback.
        QCOMPARE(FornecedorItem::fromJson(obj(R"({"forma_pagamento":"PIX","formaPagamento":"Boleto"})"))
                     .formaPagamento,
                 QString("PIX"));
        QCOMPARE(FornecedorItem::fromJson(obj(R"({"formaPagamento":"Boleto"})")).formaPagamento,
                 QString("Boleto"));
        // The preferred key wins even when the other holds a number; a number found alone is
        // turned into text, as the 12.5 below shows.
        QCOMPARE(FuncaoItem::fromJson(obj(R"({"salarioBase":"1000","salario_base":2000})")).salarioBase,
                 QString("1000"));
        QCOMPARE(FuncaoItem::fromJson(obj(R"({"salario_base":12.5})")).salarioBase, QString("12.5"));
        const DespesaCategoriaItem cat = DespesaCategoriaItem::fromJson(obj(R"({"id":"d","nome":"Gelo"})"));
        // The two flags have opposite defaults: a category with neither key is active but not
        // monthly.
        QVERIFY(!cat.mensal);
        QVERIFY(cat.ativo);
        QCOMPARE(CaixaReservaItem::fromJson(obj(R"({"saldoInicial":1500})")).saldoInicial, QString("1500"));
    }

    void wrongKindFailsTheRead() {
        QVERIFY(readFails<CompradorItem>(R"({"nome": 12})"));
        QVERIFY(readFails<CompradorItem>(R"({"ativo": "sim"})"));
        // The Api variant insists on an id, whereas CompradorItem was read above from an object
        // holding nothing but `ativo`.
        QVERIFY(readFails<CompradorApiItem>(R"({"nome": "Sem id"})"));
        QVERIFY(readFails<FornecedorApiItem>(R"({"id": 7, "nome": "X"})"));
        QVERIFY(readFails<PescadorItem>(R"({"nome": 12})"));
        QVERIFY(readFails<BarcoAlocacao>(R"({"pescador_id": 3})"));
        // `partes` is read leniently, so an array there does not fail the read, while the text
        // fields of the same record stay strict.
        QVERIFY(!readFails<PescadorItem>(R"({"nome": "Zé", "partes": [1]})"));
        QVERIFY(readFails<AcertoConfig>(R"({"pctDono": 60})"));
        // The lists in the configuration must be arrays, and each entry must be an object, as the
        // next check shows.
        QVERIFY(readFails<AcertoConfig>(R"({"receptores": {}})"));
        QVERIFY(readFails<AcertoConfig>(R"({"bonusFaixas": [1]})"));
    }

    void requestBodies() {
        const QJsonObject comprador =
            compradorPayload(CompradorItem{std::nullopt, "Peixaria", "", "", "", "", true});
        // QJsonObject returns its keys sorted, so the expected list is alphabetical. It also shows
        // that the id stays out of the body.
        QCOMPARE(comprador.keys(), QStringList({"ativo", "cidade", "doc", "email", "nome", "tel"}));
        // Empty contact fields are sent as null, not as empty text.
        for (const char* key : {"doc", "tel", "email", "cidade"})
            QVERIFY2(comprador.value(key).isNull(), key);

        FornecedorItem f;
        f.nome = "Gelo Sul";
        f.formaPagamento = "PIX";
        const QJsonObject fornecedor = fornecedorPayload(f);
        QCOMPARE(fornecedor.value("forma_pagamento").toString(), QString("PIX"));
        QVERIFY(fornecedor.value("observacoes").isNull());
        // The request uses the snake-case key only, while `toJson` of the same record writes camel
        // case. The two outputs are not interchangeable.
        QVERIFY(!fornecedor.contains("formaPagamento"));
        QVERIFY(f.toJson().contains("formaPagamento"));

        PeixeItem semPreco;
        semPreco.nome = "Cação";
        QVERIFY(semPreco.toJson().value("preco_padrao").isNull());
        QVERIFY(semPreco.toJson().value("id").isNull());
        semPreco.precoPadrao = "12.5";
        // The price is sent as the text held in the record, unlike the salary below, which is
        // converted to a number.
        QCOMPARE(semPreco.toJson().value("preco_padrao"), QJsonValue("12.5"));

        FuncaoItem funcao;
        funcao.nome = "Mestre";
        const QJsonObject f0 = funcaoPayload(funcao);
        // An empty salary is sent as the number 0, and an empty description stays a string instead
        // of becoming null.
        QCOMPARE(f0.value("salario_base"), QJsonValue(0.0));
        QVERIFY(f0.value("descricao").isString());
        // Masked money is parsed on the way out: the dot is dropped, the comma marks the decimals,
        // and 1234.56 is sent.
        funcao.salarioBase = "R$ 1.234,56";
        QCOMPARE(funcaoPayload(funcao).value("salario_base").toDouble(), 1234.56);

        // The monthly flag can be set only on creation; the update body has no such key.
        QVERIFY(despesaCategoriaCreatePayload("Gelo", false, true).contains("mensal"));
        QVERIFY(!despesaCategoriaUpdatePayload("Gelo", true).contains("mensal"));
        QCOMPARE(pagamentoPayload(PagamentoItem{QString("x"), "PIX", false}).keys(),
                 QStringList({"ativo", "nome"}));

        CaixaReservaItem caixa;
        caixa.nome = "13º";
        caixa.saldoInicial = "R$ 2.000,00";
        const QJsonObject caixaBody = caixaReservaPayload(caixa);
        QCOMPARE(caixaBody.value("saldo_inicial").toDouble(), 2000.0);
        QVERIFY(caixaBody.value("barco_id").isNull());
        QCOMPARE(caixaBody.value("tipo").toString(), QString());
    }

    // Each row pairs a service answer with the complete body expected from it. Whole objects are
    // compared, so an extra or missing key fails as well as a wrong value.
    void pescadorPayload_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QJsonObject>("expected");
        // The id is read but not sent, and `partes` goes out as a number although the record holds
        // it as text.
        QTest::newRow("numbers from the service")
            << R"({"id":"p","nome":"Zé","partes":2,"salario_base":1500.5})"
            << QJsonObject{{"nome", "Zé"},
                           {"barco_id", QJsonValue()},
                           {"funcao_id", QJsonValue()},
                           {"documento", QJsonValue()},
                           {"telefone", QJsonValue()},
                           {"partes", 2.0},
                           {"salario_base", 1500.5},
                           {"ativo", true}};
        // An empty boat id becomes null, since "" would name no boat. `partes` was not given, so
        // its key is left out rather than sent as null, and `doc` is read but sent as `documento`.
        QTest::newRow("typed money and empty shares")
            << R"({"id":"p","nome":"Zé","barco_id":"","salario":"1.234,56","doc":"123","telefone":"(11) 9"})"
            << QJsonObject{{"nome", "Zé"},       {"barco_id", QJsonValue()}, {"funcao_id", QJsonValue()},
                           {"documento", "123"}, {"telefone", "(11) 9"},     {"salario_base", 1234.56},
                           {"ativo", true}};
        // An empty salary is none, 0, not "keep the salary stored before".
        QTest::newRow("empty salary") << R"({"id":"p","nome":"Zé","salario_base":null})"
                                      << QJsonObject{{"nome", "Zé"},
                                                     {"barco_id", QJsonValue()},
                                                     {"funcao_id", QJsonValue()},
                                                     {"documento", QJsonValue()},
                                                     {"telefone", QJsonValue()},
                                                     {"salario_base", 0.0},
                                                     {"ativo", true}};
        // Without a comma the point is the decimal mark, so "1234.56" gives the same amount as
        // "1.234,56" in the row above.
        QTest::newRow("point decimal salary")
            << R"({"nome":"Zé","barco_id":"b1","funcao_id":"f1","salario":"1234.56","ativo":false})"
            << QJsonObject{{"nome", "Zé"},
                           {"barco_id", "b1"},
                           {"funcao_id", "f1"},
                           {"documento", QJsonValue()},
                           {"telefone", QJsonValue()},
                           {"salario_base", 1234.56},
                           {"ativo", false}};
    }
    void pescadorPayload() {
        QFETCH(QString, answer);
        QFETCH(QJsonObject, expected);
        const PescadorItem p = PescadorItem::fromJson(QJsonDocument::fromJson(answer.toUtf8()).object());
        // The `::` selects the free function, because this slot has the same name and would hide
        // it.
        QCOMPARE(::pescadorPayload(p), expected);
    }

    void pescadorReadsValueTexts() {
        const PescadorItem p = PescadorItem::fromJson(obj(R"({"partes":2,"salario_base":1500.5})"));
        QCOMPARE(p.partes, QString("2"));
        QCOMPARE(p.salario, QString("1500.5"));
        // `salario` wins over `salario_base` when both are present.
        QCOMPARE(PescadorItem::fromJson(obj(R"({"salario":"900","salario_base":1000})")).salario,
                 QString("900"));
        QCOMPARE(PescadorItem::fromJson(obj(R"({"partes":1.5})")).partes, QString("1.5"));
    }

    void alocacaoBodiesCarryTheTypedShares() {
        BarcoAlocacao a;
        a.barcoId = "b1";
        a.pescadorId = "p1";
        // The comma is kept on purpose: allocation bodies send the shares as typed text, while the
        // fisherman's body sends a number.
        a.partes = "1,5";
        const QJsonObject create = alocacaoCreatePayload(a);
        QCOMPARE(
            create,
            (QJsonObject{
                {"barco_id", "b1"}, {"pescador_id", "p1"}, {"funcao_id", QJsonValue()}, {"partes", "1,5"}}));
        // The update does not name the boat, so an allocation cannot be moved to another one
        // through it.
        QVERIFY(!alocacaoUpdatePayload(a).contains("barco_id"));
        const BarcoAlocacao lida = BarcoAlocacao::fromJson(obj(R"({"id":"a1","partes":1})"));
        QCOMPARE(lida.partes, QString("1"));
        QCOMPARE(lida.pescador, QString());
    }

    void acertoConfigDefaults() {
        const AcertoConfig vazio = AcertoConfig::fromJson({});
        // An empty object and the built-in default must be equal, since a boat without a
        // configuration is given the default as well.
        QCOMPARE(vazio, AcertoConfig::padrao());
        QCOMPARE(vazio.base, QString("Receita líquida (lucro do barco)"));
        QCOMPARE(vazio.bonusMetrica, QString("valor"));
        QCOMPARE(vazio.decimoMes, QString("Dezembro"));
        const QJsonObject json = vazio.toJson();
        QCOMPARE(json.size(), 18);
        // Empty lists are written as empty arrays rather than null.
        QCOMPARE(json.value("receptores"), QJsonValue(QJsonArray()));
        QCOMPARE(json.value("bonusFaixas"), QJsonValue(QJsonArray()));
        QCOMPARE(AcertoConfig::fromJson(json), vazio);

        // A null list reads as empty, while an object in its place fails, as checked in
        // wrongKindFailsTheRead. The number under `receptores2` does not fail the read either.
        const AcertoConfig nulos = AcertoConfig::fromJson(obj(R"({"receptores":null,"receptores2":1})"));
        QVERIFY(nulos.receptores.isEmpty());
        const AcertoConfig semPct =
            AcertoConfig::fromJson(obj(R"({"receptores":[{"usuario":"Ana"}],"pctDono":"150"})"));
        // A receiver without a percentage gets empty text, not zero.
        QCOMPARE(semPct.receptores, QList<AcertoReceptor>({{"Ana", ""}}));
        // Reading does no range check: "150" is kept as it came.
        QCOMPARE(semPct.pctDono, QString("150"));
    }

    void acertoConfigCopyWith() {
        AcertoConfig c =
            AcertoConfig::fromJson(obj(R"({"base":"Outra base","pctDono":"60","pctTrip":"40"})"));
        // With no field set the copy equals the original, so an unset field means "keep", not
        // "clear".
        QCOMPARE(c.copyWith({}), c);
        // The designated initialisers must follow the declaration order of the fields; those not
        // named keep their values from `c`.
        const AcertoConfig mudado = c.copyWith({.pctDono = "70", .pctTrip = "30", .pagar14 = true});
        QCOMPARE(mudado.base, QString("Outra base"));
        QCOMPARE(mudado.pctDono, QString("70"));
        QCOMPARE(mudado.pctTrip, QString("30"));
        QVERIFY(mudado.pagar14);
        QCOMPARE(mudado.decimoMes, c.decimoMes);
    }

    void acertoConfigMapKeepsTheServiceOrder() {
        const QByteArray body = R"({"Zeta": {"pctDono":"60"}, "Alfa": {}, "Mar \u00c9": {"viagens":"3"}})";
        const AcertoConfigMap map = acertoConfigMapFromJson(body);
        // QJsonObject sorts its keys and would put "Alfa" first, so the order has to be kept by
        // the map reader itself.
        QCOMPARE(map.keys(), QStringList({"Zeta", "Alfa", "Mar É"}));
        QCOMPARE(map.value("Zeta").pctDono, QString("60"));
        // A boat that is not in the map gets the default configuration instead of an error.
        QCOMPARE(acertoConfigDoBarco(map, "Sem config"), AcertoConfig::padrao());
        QVERIFY(acertoConfigMapFromJson("{}").isEmpty());
        QVERIFY_THROWS_EXCEPTION(JsonReadError, acertoConfigMapFromJson("[]"));
        // One bad entry fails the whole map; the good ones are not returned on their own.
        QVERIFY_THROWS_EXCEPTION(JsonReadError, acertoConfigMapFromJson(R"({"A": {"pctDono": 60}})"));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, acertoConfigMapFromJson(R"({"A": 1})"));
    }

    void acertoConfigPayloadKeyedById() {
        auto barco = [](const char* id, const char* nome) {
            Barco b;
            b.id = id;
            b.nome = nome;
            return b;
        };
        // Two boats share the name "Mar". The lookup below returns the first in list order, b1,
        // and it is case-sensitive, so "mar" finds nothing.
        const QList<Barco> barcos{barco("b1", "Mar"), barco("b2", "Mar"), barco("b3", "Sol")};
        QCOMPARE(barcoIdPorNome(barcos, "Mar"), std::optional<QString>("b1"));
        QCOMPARE(barcoIdPorNome(barcos, "mar"), std::nullopt);

        // Three kinds of key go in: a known name, a name without a boat, and a text that is
        // already an id.
        AcertoConfigMap porNome;
        porNome.insert("Sol", AcertoConfig::padrao().copyWith({.viagens = "1"}));
        porNome.insert("Fantasma", AcertoConfig::padrao());
        porNome.insert("b3", AcertoConfig::padrao().copyWith({.viagens = "2"}));
        const AcertoConfigMap porId = acertoConfigPayloadPorBarcoId(porNome, barcos);
        // "Sol" is replaced by b3, while "Fantasma" matches no boat and keeps its own key. The
        // entry already keyed "b3" matches no name either and lands on the existing b3, so its "2"
        // replaces the "1" from "Sol" and the key keeps its first place.
        QCOMPARE(porId.keys(), QStringList({"b3", "Fantasma"}));
        QCOMPARE(porId.value("b3").viagens, QString("2"));
    }
};

// No display is needed for these tests. The moc include that follows supplies the generated code
// for the class defined above.
QTEST_GUILESS_MAIN(TstRegisterRecords)
#include "tst_register_records.moc"
