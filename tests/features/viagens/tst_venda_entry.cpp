/*
 * Checks the sale entry from typed text to request body, and the consolidation screen's reading,
 * editing and summing up of sales. Small builders make species, buyers, lines, sales and
 * conferences; the tests pass them to free functions and compare texts, numbers or JSON. The
 * request builders return either a body or a refusal text, so those tests read the side they
 * expect. One rule runs through most of the groups: the by-product Galha is sold by weight and
 * price and has no count. No server is involved and the tests share no state.
 */
#include "features/viagens/data/venda_entry.h"
#include "features/viagens/presentation/vendas_consolidacao_screen.h"
#include "features/viagens/presentation/vendas_lancar_screen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Needed before these types can travel in the data tables: addColumn() and QFETCH work on
// QVariant, and QList<VendaEntry> is a metatype only if its element is one. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(VendaEntry)
Q_DECLARE_METATYPE(VendaItemEntry)

namespace {

PeixeItem peixe(const char* id, const char* nome, bool ativo = true) {
    PeixeItem p;
    p.id = QString::fromUtf8(id);
    p.nome = QString::fromUtf8(nome);
    p.ativo = ativo;
    return p;
}

// The name is kept exactly as given, trailing blanks included, which the buyer matching tests
// depend on.
CompradorItem comprador(const char* id, const char* nome) {
    CompradorItem c;
    c.id = QString::fromUtf8(id);
    c.nome = QString::fromUtf8(nome);
    return c;
}

// Takes the fields as the texts a user would type, in the order product, count, weight, price per
// kg. The numbers come later, from the entry's own readers.
VendaItemEntry linha(const char* produto, const char* qtd, const char* kg, const char* preco) {
    VendaItemEntry i;
    i.produto = QString::fromUtf8(produto);
    i.qtdTexto = QString::fromUtf8(qtd);
    i.kgTexto = QString::fromUtf8(kg);
    i.precoTexto = QString::fromUtf8(preco);
    return i;
}

// Types `keys` one at a time into a field ruled by `f`, as the field would hand them over.
QString digitar(const TextInputFormatter& f, const QString& inicial, const QString& keys) {
    // Each key is added to the text the formatter last returned, not to the raw keys. A refused
    // key therefore leaves no trace: after "1.2" a further point is dropped, and a following 3
    // gives "1.23".
    TextEditingValue v = TextEditingValue::collapsed(inicial, int(inicial.size()));
    for (const QChar k : keys) {
        const QString proposto = v.text + k;
        v = f.formatEditUpdate(v, TextEditingValue::collapsed(proposto, int(proposto.size())));
    }
    return v.text;
}

// Fills the produced amount and leaves the counted one unset, so conferidoPorPeixe() falls back to
// the produced amount unless a test sets qtdConferida itself.
Conferencia conferencia(QList<QPair<QString, double>> itens) {
    Conferencia c;
    for (const auto& [nome, qtd] : itens) {
        ConferenciaItem i;
        i.peixe = nome;
        i.qtdLancada = qtd;
        c.itens.append(i);
    }
    return c;
}

// Sets the buyer by name and leaves compradorId alone, so payloadVenda() has to find the buyer in
// the register by that name.
VendaEntry venda(QList<VendaItemEntry> itens, const char* cliente = "Peixaria Central") {
    VendaEntry v(std::nullopt, itens);
    v.cliente = QString::fromUtf8(cliente);
    return v;
}

} // namespace

class TstVendaEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void isGalhaRule_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("galha");
        QTest::newRow("exact") << "Galha" << true;
        QTest::newRow("plural with blanks") << "  galhas " << true;
        QTest::newRow("upper case") << "GALHA" << true;
        QTest::newRow("other word") << "Corvina" << false;
        QTest::newRow("followed by a word") << "galha fina" << false;
        QTest::newRow("empty") << "" << false;
    }
    // The whole name must be the word, singular or plural, once trimmed and without regard to
    // case. That is why "galha fina" counts as an ordinary species.
    void isGalhaRule() {
        QFETCH(QString, nome);
        QTEST(isGalha(nome), "galha");
    }

    // The sale entry's reader drops thousands points when a comma is present; the consolidation's keeps
    // them, so a text with both marks reads as 0 there.
    void numberReaders_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("venda");
        QTest::addColumn<double>("consolidacao");
        QTest::newRow("thousands and comma") << "1.234,56" << 1234.56 << 0.0;
        QTest::newRow("comma decimal") << "12,5" << 12.5 << 12.5;
        QTest::newRow("point decimal") << "12.5" << 12.5 << 12.5;
        // Without a comma the point is a decimal mark for both readers, so "1.234" is a little
        // over one and not a thousand.
        QTest::newRow("lone point") << "1.234" << 1.234 << 1.234;
        // The currency sign and the blank are skipped, after which the text reads like the first
        // row.
        QTest::newRow("money text") << "R$ 1.234,56" << 1234.56 << 0.0;
        QTest::newRow("negative") << "-3" << -3.0 << -3.0;
        // Text that does not form one number gives 0 and no error, so a caller cannot tell it from
        // a typed zero.
        QTest::newRow("two commas") << "1,2,3" << 0.0 << 0.0;
        QTest::newRow("letters") << "abc" << 0.0 << 0.0;
        QTest::newRow("empty") << "" << 0.0 << 0.0;
        QTest::newRow("minus inside") << "3-2" << 0.0 << 0.0;
        QTest::newRow("one comma both") << "1,5" << 1.5 << 1.5;
    }
    void numberReaders() {
        QFETCH(QString, texto);
        QFETCH(double, venda);
        QFETCH(double, consolidacao);
        QCOMPARE(parseNum(texto), venda);
        QCOMPARE(parseNumConsolidacao(texto), consolidacao);
    }

    void priceField_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // Digits fill the price from the cents upward: 1, 12, 125 and 1250 show as 0,01, 0,12,
        // 1,25 and 12,50.
        QTest::newRow("1") << "1"
                           << "0,01";
        QTest::newRow("12") << "12"
                            << "0,12";
        QTest::newRow("125") << "125"
                             << "1,25";
        QTest::newRow("1250") << "1250"
                              << "12,50";
        // The tenth digit is ignored and the first nine stay, so 123456789 cents show as
        // 1.234.567,89.
        QTest::newRow("ten digits keep nine") << "1234567890"
                                              << "1.234.567,89";
        QTest::newRow("letters ignored") << "1a2"
                                         << "0,12";
    }
    void priceField() {
        QFETCH(QString, keys);
        // The formatter sees its own output plus one key. After "0,12" the key 5 proposes "0,125",
        // whose digits 0125 must read as 125 cents, so leading zeros may not count as typed
        // digits.
        QTEST(digitar(PrecoVendaInputFormatter{}, QString(), keys), "shown");
    }

    void priceFieldDeleteAndEmpty() {
        const PrecoVendaInputFormatter f;
        const auto old = TextEditingValue::collapsed(QStringLiteral("12,50"), 5);
        // Deleting the last character of "12,50" leaves the digits 125, which are laid out again
        // as "1,25" with the cursor at the end. A cleared field stays empty and does not turn into
        // a zero price.
        const auto apagado = f.formatEditUpdate(old, TextEditingValue::collapsed(QStringLiteral("12,5"), 4));
        QCOMPARE(apagado.text, QStringLiteral("1,25"));
        QCOMPARE(apagado.cursor(), 4);
        QCOMPARE(f.formatEditUpdate(old, TextEditingValue::collapsed(QString(), 0)).text, QString());
    }

    void weightField_data() {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("comma becomes point") << ""
                                             << "12,5"
                                             << "12.5";
        QTest::newRow("second point refused") << "1.2"
                                              << "."
                                              << "1.2";
        QTest::newRow("1.2.3 refused") << ""
                                       << "1.2.3"
                                       << "1.23";
        // The first comma has already become a point, so the second one would make a second point
        // and is refused.
        QTest::newRow("1,2, refused") << ""
                                      << "1,2,"
                                      << "1.2";
        QTest::newRow("letter refused") << "12"
                                        << "a"
                                        << "12";
    }
    void weightField() {
        QFETCH(QString, inicial);
        QFETCH(QString, keys);
        QTEST(digitar(PesoVendaInputFormatter{}, inicial, keys), "shown");
    }

    void weightFieldRefusesAPastedText() {
        const PesoVendaInputFormatter f;
        const auto old = TextEditingValue::collapsed(QStringLiteral("4"), 1);
        // A paste is judged as a whole: "1.2.3" is refused outright and the old "4" stays, while
        // the same text typed key by key ends as "1.23". Empty text has to pass, or the field
        // could not be cleared.
        QCOMPARE(f.formatEditUpdate(old, TextEditingValue::collapsed(QStringLiteral("1.2.3"), 5)).text,
                 QStringLiteral("4"));
        QCOMPARE(f.formatEditUpdate(old, TextEditingValue::collapsed(QString(), 0)).text, QString());
    }

    void lineTextsFromNumbers() {
        // Each number gets its field's own form: the count is rounded to a whole number (2.5 gives
        // 3), the weight keeps one decimal with a point, and the price has two decimals with a
        // comma and no thousands point.
        const VendaItemEntry i(2.5, 12.34, 1234.5);
        QCOMPARE(i.qtdTexto, QStringLiteral("3"));
        QCOMPARE(i.kgTexto, QStringLiteral("12.3"));
        QCOMPARE(i.precoTexto, QStringLiteral("1234,50"));
        // Zero and negative numbers become empty texts, so the fields show as not filled in.
        const VendaItemEntry zero(0, -1, 0);
        QVERIFY(zero.qtdTexto.isEmpty() && zero.kgTexto.isEmpty() && zero.precoTexto.isEmpty());
    }

    void lineAndSaleFigures() {
        // The total is weight times price, 12 x 10,00 = 120. The count plays no part in it, so the
        // line without a count below has the same total though it is not complete.
        const VendaItemEntry peixeOk = linha("Corvina", "3", "12", "10,00");
        QCOMPARE(peixeOk.total(), 120.0);
        QVERIFY(peixeOk.completa());
        const VendaItemEntry semQtd = linha("Corvina", "", "12", "10,00");
        QVERIFY(!semQtd.completa());
        QCOMPARE(semQtd.total(), 120.0);
        // A count typed on a by-product line is ignored: qtd() gives 0 despite the 7, and the line
        // is complete on weight and price.
        const VendaItemEntry galha = linha("Galha", "7", "10", "5,00");
        QVERIFY(galha.completa());
        QCOMPARE(galha.qtd(), 0.0);
        QCOMPARE(galha.total(), 50.0);

        // A new sale starts with one blank line, which does not count as data. A buyer alone does,
        // though the sale is still incomplete.
        VendaEntry vazia;
        QVERIFY(!vazia.temDados());
        QCOMPARE(vazia.itens.size(), 1);
        vazia.cliente = QStringLiteral("Peixaria");
        QVERIFY(vazia.temDados());
        QVERIFY(!vazia.completa());
        // Each new entry draws its own key, so two sales with equal contents are not taken for
        // one.
        QVERIFY(VendaEntry().idempotencyKey != VendaEntry().idempotencyKey);
    }

    void totalLine_data() {
        QTest::addColumn<QList<VendaEntry>>("vendas");
        QTest::addColumn<QString>("texto");
        // The weight is rounded for display, 12.5 to 13 kg, while the money uses the exact weight:
        // 12.5 x 10,00 = 125,00.
        QTest::newRow("species") << QList<VendaEntry>{venda({linha("Corvina", "3", "12.5", "10,00")})}
                                 << "3 un · 13 kg · R$ 125,00";
        // From 1500 kg the text is in tonnes, and the count part is left out because a by-product
        // has none: 1500 x 2,00 = 3.000,00.
        QTest::newRow("by-product only")
            << QList<VendaEntry>{venda({linha("Galha", "", "1500", "2,00")})} << "1,5 t · R$ 3.000,00";
        // The line's count is blank, so here too the text starts at the weight.
        QTest::newRow("fractional count")
            << QList<VendaEntry>{venda({linha("Corvina", "", "1", "1,00")})} << "1 kg · R$ 1,00";
    }
    void totalLine() {
        QFETCH(QList<VendaEntry>, vendas);
        QTEST(resumoTotalVendas(vendas), "texto");
    }

    void countText() {
        // Whole counts show no decimals and others show two; weights below a tonne are rounded to
        // whole kilograms, so 950.4 reads 950 kg.
        QCOMPARE(fmtQtdVenda(3), QStringLiteral("3 un"));
        QCOMPARE(fmtQtdVenda(2.5), QStringLiteral("2,50 un"));
        QCOMPARE(fmtPesoVenda(950.4), QStringLiteral("950 kg"));
        QCOMPARE(fmtPesoVenda(1500), QStringLiteral("1,5 t"));
    }

    void validation_data() {
        QTest::addColumn<QList<VendaItemEntry>>("itens");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("erro");
        // A buyer made of blanks counts as no buyer, and the message comes although the line
        // itself is complete.
        QTest::newRow("no buyer") << QList<VendaItemEntry>{linha("Corvina", "1", "1", "1,00")} << " "
                                  << "Selecione o cliente da venda";
        QTest::newRow("one line, no weight")
            << QList<VendaItemEntry>{linha("Corvina", "1", "", "1,00")} << "P"
            << "Informe o peso real em kg";
        // The message names the line once the sale has more than one; the single-line row above
        // gets the same text without a number.
        QTest::newRow("second line, no weight")
            << QList<VendaItemEntry>{linha("Corvina", "1", "1", "1,00"), linha("Corvina", "1", "", "1,00")}
            << "P"
            << "Informe o peso real em kg do item 2";
        // The Galha line has no count either but is passed over, so the fault lands on item 2.
        QTest::newRow("second line, no count")
            << QList<VendaItemEntry>{linha("Galha", "", "1", "1,00"), linha("Corvina", "", "1", "1,00")}
            << "P"
            << "Informe a quantidade do item 2";
        QTest::newRow("no product") << QList<VendaItemEntry>{linha("", "1", "1", "1,00")} << "P"
                                    << "Selecione o peixe";
        QTest::newRow("no price") << QList<VendaItemEntry>{linha("Corvina", "1", "1", "")} << "P"
                                  << "Informe o preço/kg";
        QTest::newRow("by-product needs no count")
            << QList<VendaItemEntry>{linha("galhas", "", "1", "1,00")} << "P"
            << "";
    }
    void validation() {
        QFETCH(QList<VendaItemEntry>, itens);
        QFETCH(QString, cliente);
        QFETCH(QString, erro);
        VendaEntry v(std::nullopt, itens);
        v.cliente = cliente;
        // erroVenda() returns no value for a valid sale, which value_or() turns into the empty
        // text those rows hold.
        QCOMPARE(erroVenda(v).value_or(QString()), erro);
    }

    void bodyOfASale() {
        const QList<PeixeItem> peixes{peixe("p1", "Corvina"), peixe("p2", "Atum"), peixe("p3", "Corvina")};
        const QList<CompradorItem> compradores{comprador("c1", "Peixaria Central"),
                                               comprador("c2", "Porto ")};
        // The buyer's outer blanks are trimmed before the name is looked up, so this still finds
        // c1.
        VendaEntry v = venda({linha("Corvina", "3", "12.5", "10,00"), linha("Galha", "9", "20", "1,50")},
                             "  Peixaria Central ");
        const auto r = payloadVenda(v, peixes, compradores);
        // The result is a variant of body or refusal text. Checking it first gives a plain test
        // failure where std::get would throw.
        QVERIFY(std::holds_alternative<VendaEnvio>(r));
        const QJsonObject body = std::get<VendaEnvio>(r).toJson();
        QCOMPARE(body.value("comprador_id").toString(), QStringLiteral("c1"));
        QCOMPARE(body.value("data").toString(), todayIso());
        const QJsonArray itens = body.value("itens").toArray();
        QCOMPARE(itens.size(), 2);
        // Later duplicate wins.
        QCOMPARE(itens[0].toObject().value("peixe_id").toString(), QStringLiteral("p3"));
        QCOMPARE(itens[0].toObject().value("quantidade").toDouble(), 3.0);
        QCOMPARE(itens[0].toObject().value("quantidade_kg").toDouble(), 12.5);
        const QJsonObject galha = itens[1].toObject();
        // A by-product is identified by type and name. Its typed count of 9 must not reach the
        // body, hence the check that the key is absent.
        QCOMPARE(galha.value("tipo_item").toString(), QStringLiteral("subproduto"));
        QCOMPARE(galha.value("produto_nome").toString(), QStringLiteral("Galha"));
        QVERIFY(!galha.contains("quantidade"));
        QCOMPARE(galha.value("preco_kg").toDouble(), 1.5);
    }

    void bodyRefusals() {
        const QList<PeixeItem> peixes{peixe("p1", "Corvina")};
        const QList<CompradorItem> compradores{comprador("c2", "Porto ")};
        // Unknown species refused; a by-product never is.
        auto r = payloadVenda(venda({linha("Sardinha", "1", "1", "1,00")}, "Porto "), peixes, compradores);
        QCOMPARE(std::get<QString>(r), kCadastreEspecies);
        // A register name ending in a blank matches no trimmed buyer: refused, never sent without a buyer.
        r = payloadVenda(venda({linha("Galha", "", "1", "1,00")}, "Porto "), peixes, compradores);
        QCOMPARE(std::get<QString>(r), kClienteNaoCadastrado);
        // A buyer picked by id goes with that id.
        VendaEntry v = venda({linha("Corvina", "1", "1", "1,00")}, "Porto");
        // By name "Porto" would not match the register's "Porto ", so the sale goes through on the
        // id alone.
        v.compradorId = QStringLiteral("c2");
        r = payloadVenda(v, peixes, compradores);
        QCOMPARE(*std::get<VendaEnvio>(r).compradorId, QStringLiteral("c2"));
    }

    void readingAStoredSale() {
        const QJsonObject json = QJsonDocument::fromJson(R"({"id": 7, "comprador_nome": "Porto",
            "comprador_id": "c2", "itens": [
            {"tipo_item": "subproduto", "produto_nome": "galhas", "quantidade_kg": 20, "preco_kg": 3},
            {"tipo_item": "peixe", "peixe_nome": "Corvina", "peixe_id": "p1", "quantidade": "7",
             "quantidade_kg": "7,5", "preco_kg": 2}]})")
                                     .object();
        // A stored sale is turned back into field texts: the numeric id becomes "7", "galhas"
        // becomes the one spelling "Galha", and weight and price get the same forms as a line
        // built from numbers.
        const VendaEntry v = vendaFromApi(Venda::fromJson(json));
        QCOMPARE(*v.id, QStringLiteral("7"));
        QVERIFY(v.salva);
        QCOMPARE(v.cliente, QStringLiteral("Porto"));
        QCOMPARE(v.itens[0].produto, QStringLiteral("Galha"));
        QCOMPARE(v.itens[0].kgTexto, QStringLiteral("20.0"));
        QCOMPARE(v.itens[0].precoTexto, QStringLiteral("3,00"));
        QCOMPARE(v.itens[1].qtdTexto, QStringLiteral("7"));
        // The count sent as the text "7" is read, but the weight sent as "7,5" with a comma is
        // not, and leaves the field empty.
        QCOMPARE(v.itens[1].kgTexto, QString());
        // A sale stored without lines still gets one blank line, like a new entry, so there is a
        // line to fill in.
        const VendaEntry vazia = vendaFromApi(Venda::fromJson(QJsonObject{{"itens", QJsonArray{}}}));
        QCOMPARE(vazia.itens.size(), 1);
        QVERIFY(!vazia.itens[0].temDados());
    }

    void productOptions() {
        const QList<PeixeItem> peixes{
            peixe("1", "sardinha"), peixe("2", " Corvina"), peixe("3", "CORVINA"), peixe("4", "Atum", false),
            peixe("5", "GALHAS"),   peixe("6", "atum"),     peixe("7", "  ")};
        // Names are trimmed and sorted without regard to case. The inactive Atum and the blank
        // name drop out, and " Corvina" wins over the later "CORVINA". The registered GALHAS is
        // left out because a fixed "Galha" closes the list.
        QCOMPARE(produtosVendaFromPeixes(peixes), (QStringList{"atum", "Corvina", "sardinha", "Galha"}));
    }

    // A100/B50 against A100/B40: B still to sell; a not-conferred and an excess line come first.
    void balance() {
        // The conference has three lines but two counts: Galha is left out, since it has no count
        // to balance.
        const MapaQtd conf = conferidoPorPeixe(conferencia({{"A", 100}, {"B", 50}, {"Galha", 30}}));
        QCOMPARE(conf.size(), 2);
        // Sold counts are added up over all the sales. A sold 100 of 100 leaves nothing, B sold 40
        // of 50 leaves 10, and the Galha line shows up in no result.
        const MapaQtd vend =
            vendidoDas({venda({linha("A", "100", "1", "1,00"), linha(" galha ", "", "9", "1,00")}),
                        venda({linha("B", "40", "1", "1,00")})});
        QCOMPARE(pendentesVenda(conf, vend), (MapaQtd{{"B", 10}}));
        QVERIFY(excessosVenda(conf, vend).isEmpty());
        QCOMPARE(linhasDivergencia(conf, vend), QStringList{"B: falta vender 10 un"});

        const MapaQtd conf2 = conferidoPorPeixe(conferencia({{"Corvina", 100}, {"Cavala", 50}}));
        const MapaQtd vend2 =
            vendidoDas({venda({linha("Corvina", "80", "1", "1,00"), linha("Cavala", "60", "1", "1,00"),
                               linha("Sardinha", "5", "1", "1,00")})});
        // Sardinha is not in the conference, Cavala sold 60 against 50, and Corvina sold 80 of
        // 100. The lines come in that order of kind, not in the order of the sales.
        QCOMPARE(linhasDivergencia(conf2, vend2),
                 (QStringList{"Sardinha: produto não conferido vendido 5 un",
                              "Cavala: vendido acima do conferido em 10 un", "Corvina: falta vender 20 un"}));
    }

    void conferredCounts() {
        Conferencia c = conferencia({{"A", 10}, {"A", 5}, {"B", 0}});
        c.itens[0].qtdConferida = 8; // counted wins over produced
        // Lines of the same species are added up, each with its counted amount if it has one: 8
        // counted plus 5 produced gives 13. B, with 0, gets no entry at all.
        QCOMPARE(conferidoPorPeixe(c), (MapaQtd{{"A", 13}}));
        QVERIFY(conferidoPorPeixe(std::nullopt).isEmpty());
    }

    // The consolidation's edit: pt-BR amounts, a by-product with weight and price only, a real date sent as
    // yyyy-mm-dd, and a refusal naming the faulty line.
    void consolidationEditBody_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QList<QStringList>>("linhas");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QString>("dataEnviada");
        // Each inner list holds product, count, weight and price, in the order LinhaEdicao takes
        // them.
        const QList<QStringList> ok{{"Corvina", "3", "1.234,5", "10"}, {"galhas", "", "20", "1,5"}};
        QTest::newRow("pt-BR amounts, by-product without count") << "5/3/2024" << ok << ""
                                                                 << "2024-03-05";
        QTest::newRow("padded date") << "05/03/2024" << ok << ""
                                     << "2024-03-05";
        // The shape is right but the day does not exist, so the date must be checked against the
        // calendar and not just by its pattern.
        QTest::newRow("impossible date") << "31/02/2024" << ok << "Informe a data da venda em DD/MM/AAAA"
                                         << "";
        QTest::newRow("no slashes") << "2024-03-05" << ok << "Informe a data da venda em DD/MM/AAAA"
                                    << "";
        QTest::newRow("second line without weight")
            << "05/03/2024" << QList<QStringList>{{"Corvina", "3", "10", "10"}, {"Galha", "", "", "1,5"}}
            << "Informe o peso real em kg do item 2"
            << "";
        // The register passed in below holds only Corvina, so Pargo has no id to be sent with.
        QTest::newRow("species no longer registered")
            << "05/03/2024" << QList<QStringList>{{"Pargo", "3", "10", "10"}} << kCadastreEspecies << "";
    }
    void consolidationEditBody() {
        QFETCH(QString, data);
        QFETCH(QList<QStringList>, linhas);
        QFETCH(QString, erro);
        QFETCH(QString, dataEnviada);
        QList<LinhaEdicao> l;
        for (const QStringList& x : linhas)
            l.append({x[0], x[1], x[2], x[3]});
        // The fourth argument is a justification of blanks. It must be left out of the body and
        // not sent as blank text, which is checked below.
        const auto r = corpoEdicaoVenda(QString("c1"), data, l, "  ", {peixe("p1", "Corvina")});
        if (!erro.isEmpty()) {
            QCOMPARE(std::get<QString>(r), erro);
            return;
        }
        const QJsonObject body = std::get<VendaEnvio>(r).toJson();
        QCOMPARE(body.value("data").toString(), dataEnviada);
        QVERIFY(!body.contains("justificativa_divergencia"));
        const QJsonArray itens = body.value("itens").toArray();
        // A text with both marks reads as 1234.5 here, where parseNumConsolidacao() gives 0, so
        // the edit must not read its amounts through that function.
        QCOMPARE(itens[0].toObject().value("quantidade_kg").toDouble(), 1234.5);
        QCOMPARE(itens[1].toObject().value("produto_nome").toString(), QString("Galha"));
        QCOMPARE(itens[1].toObject().value("preco_kg").toDouble(), 1.5);
        QVERIFY(!itens[1].toObject().contains("quantidade"));
    }

    // The picker's search: trimmed, lower-cased contains, no accent folding, the given order kept.
    void pickerSearch_data() {
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QStringList>("mostradas");
        QTest::newRow("empty") << "  " << QStringList{"Corvina", "Cavala", "Sardinha", "São Pedro"};
        QTest::newRow("IN with blanks") << " IN " << QStringList{"Corvina", "Sardinha"};
        QTest::newRow("no accent folding") << "sao" << QStringList{};
        QTest::newRow("accent typed") << "são" << QStringList{"São Pedro"};
    }
    void pickerSearch() {
        QFETCH(QString, busca);
        const QList<OpcaoPicker> opcoes{{"Corvina", {}}, {"Cavala", {}}, {"Sardinha", {}}, {"São Pedro", {}}};
        QStringList mostradas;
        // The texts are gathered in the order returned and compared as a list, so a changed order
        // fails as surely as a wrong match.
        for (const OpcaoPicker& o : filtrarOpcoes(opcoes, busca))
            mostradas << o.texto;
        QTEST(mostradas, "mostradas");
    }

    void consolidationDetailLine() {
        VendaFechada v;
        v.qtd = 12.5;
        v.kg = 1500;
        QCOMPARE(detalheVendaFechada(v), QString("12,50 un · 1,5 t"));
        // The divergence flag adds the suffix, and the justification then decides which wording it
        // gets. The count and weight part stays the same.
        v.temDivergencia = true;
        QCOMPARE(detalheVendaFechada(v), QString("12,50 un · 1,5 t · divergência sem justificativa"));
        v.justificativa = "Perda";
        QCOMPARE(detalheVendaFechada(v), QString("12,50 un · 1,5 t · com divergência justificada"));
        // A line without a count counts its weight.
        const Venda lida = Venda::fromJson(QJsonDocument::fromJson(R"({"itens": [{"quantidade_kg": 4},
            {"quantidade": 2, "quantidade_kg": 10}]})")
                                               .object());
        // The first line has no count, so its 4 kg are added as if they were units: 4 + 2 = 6.
        // Without a buyer name in the JSON a fixed text takes its place.
        const VendaFechada f = VendaFechada::from(lida);
        QCOMPARE(f.qtd, 6.0);
        QCOMPARE(f.compradorNome, QString("Comprador não informado"));
    }
};

// No GUI application is started; the tests call the screens' functions and formatters directly and
// open no window.
QTEST_GUILESS_MAIN(TstVendaEntry)
#include "tst_venda_entry.moc"
