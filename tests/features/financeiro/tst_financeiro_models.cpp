/*
 * Pins how the finance records are decoded from JSON and written back. The reading tests are
 * tables: each row names a record, a JSON text and a field, readField decodes the record and
 * returns that field as a QVariant, and the slot compares it with the expected value or expects a
 * JsonReadError. Other slots check the two number readers directly, the key order of written
 * bodies, the seldom used payable fields, and the sharing of repeated texts. One slot changes the
 * process-wide default locale and restores it before it compares anything.
 */
#include "core/json/json_fields.h"
#include "features/financeiro/data/financeiro_models.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QTest>

// The money records read exactly as the service's answers are written, and write their bodies in order.
namespace {

// Text that is not valid JSON, or whose top level is not an object, gives an empty object here
// instead of an error. A typo in a literal then shows up later, as missing fields.
QJsonObject obj(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A missing value becomes a marker text, so a row can tell it from a value that is present but
// empty.
QVariant opt(const std::optional<QString>& v) {
    return v ? QVariant(*v) : QVariant(QStringLiteral("<absent>"));
}

// Stands in the expected column for "decoding throws". It is compared by value, so no row may
// expect this text as a real field value.
const QVariant kFails = QStringLiteral("<fails>");

// Reads one record and gives back the field under test; an unknown pair fails the test loudly.
QVariant readField(const QString& record, const QJsonObject& o, const QString& field) {
    // The whole record is decoded before the field name is looked at. A row that expects a failure
    // can therefore name a field unrelated to the cause: the numeric id row asks for valor and
    // still fails on the id.
    if (record == QLatin1String("ContaPagar")) {
        const ContaPagar c = ContaPagar::fromJson(o);
        if (field == QLatin1String("valor"))
            return c.valor.valor();
        if (field == QLatin1String("valorPago"))
            return c.valorPago.valor();
        if (field == QLatin1String("vencimento"))
            return c.vencimento.texto();
        if (field == QLatin1String("pacotes"))
            return int(c.pacotes.size());
        // value(0) gives a default bundle when the list is empty, so the count is then 0 instead
        // of an access out of range.
        if (field == QLatin1String("cheques"))
            return int(c.pacotes.value(0).cheques.size());
    } else if (record == QLatin1String("ContaReceber")) {
        const ContaReceber c = ContaReceber::fromJson(o);
        if (field == QLatin1String("categoria"))
            return c.categoria;
        if (field == QLatin1String("vencimento"))
            return opt(c.vencimento);
        if (field == QLatin1String("creditoGerado"))
            return c.creditoGerado.valor();
    } else if (record == QLatin1String("MovimentoCaixa")) {
        const MovimentoCaixa m = MovimentoCaixa::fromJson(o);
        if (field == QLatin1String("valor"))
            return m.valor.valor();
        if (field == QLatin1String("origem"))
            return opt(m.origem);
    } else if (record == QLatin1String("Despesa")) {
        const Despesa d = Despesa::fromJson(o);
        if (field == QLatin1String("valor"))
            return d.valor.valor();
        // Returned as its JSON text, so a missing status can be compared with an empty string.
        if (field == QLatin1String("status"))
            return d.status.toJson();
    } else if (record == QLatin1String("CaixaCheque")) {
        const CaixaCheque c = CaixaCheque::fromJson(o);
        if (field == QLatin1String("valor"))
            return c.valor.valor();
        if (field == QLatin1String("tipo"))
            return c.tipo;
        if (field == QLatin1String("isCreditoFornecedor"))
            return c.isCreditoFornecedor();
    } else if (record == QLatin1String("Fechamento")) {
        const ManutencaoFechamentoPersistido f = ManutencaoFechamentoPersistido::fromJson(o);
        if (field == QLatin1String("ano"))
            return f.ano;
        if (field == QLatin1String("receptores"))
            return int(f.receptoresSnapshot.size());
        if (field == QLatin1String("saldoAtual"))
            return f.saldoAtual.valor();
    }
    // Ends the process, so a misspelt record or field in a row cannot pass as an empty QVariant.
    // It does not return, which is why no return statement follows.
    qFatal("no field %s of %s in the test", qPrintable(field), qPrintable(record));
}

} // namespace

class TstFinanceiroModels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row feeds one value to both readers. The lenient one turns whatever it cannot read into
    // 0; the strict one throws. Where strictFails is true, the last column is a filler that is not
    // compared.
    void numberReaders_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("lenient");
        QTest::addColumn<bool>("strictFails");
        QTest::addColumn<double>("strict");
        QTest::newRow("number") << QByteArray(R"({"v":150.5})") << 150.5 << false << 150.5;
        QTest::newRow("text with a point") << QByteArray(R"({"v":"150.5"})") << 150.5 << false << 150.5;
        // The text is refused as a whole: the lenient reader gives 0, not the 150 that stands
        // before the comma.
        QTest::newRow("text with a comma") << QByteArray(R"({"v":"150,50"})") << 0.0 << true << 0.0;
        // Blanks around the number are ignored, and the sign and exponent are honoured: -1.5e3 is
        // -1500.
        QTest::newRow("blanks, sign, exponent")
            << QByteArray(R"({"v":" -1.5e3 "})") << -1500.0 << false << -1500.0;
        QTest::newRow("integer text") << QByteArray(R"({"v":"200"})") << 200.0 << false << 200.0;
        QTest::newRow("missing") << QByteArray(R"({})") << 0.0 << true << 0.0;
        QTest::newRow("null") << QByteArray(R"({"v":null})") << 0.0 << true << 0.0;
        QTest::newRow("letters") << QByteArray(R"({"v":"abc"})") << 0.0 << true << 0.0;
        // Qt's own text-to-double conversion accepts "nan" and "inf", so a reader that merely
        // passed the text on would fail this row and the next. A single NaN amount would turn
        // every sum it enters into NaN.
        QTest::newRow("not a number word") << QByteArray(R"({"v":"nan"})") << 0.0 << true << 0.0;
        QTest::newRow("infinity word") << QByteArray(R"({"v":"inf"})") << 0.0 << true << 0.0;
        QTest::newRow("hexadecimal") << QByteArray(R"({"v":"0x10"})") << 0.0 << true << 0.0;
        // A boolean is not taken as 1 or 0: the lenient reader gives 0 for true, and the strict
        // one throws.
        QTest::newRow("boolean") << QByteArray(R"({"v":true})") << 0.0 << true << 0.0;
        QTest::newRow("empty text") << QByteArray(R"({"v":""})") << 0.0 << true << 0.0;
    }
    void numberReaders() {
        QFETCH(QByteArray, json);
        QFETCH(double, lenient);
        QFETCH(bool, strictFails);
        QFETCH(double, strict);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        // The lenient reader takes the value itself, which is undefined when the key is missing.
        // The strict one takes the object and the key.
        QCOMPARE(jsonfields::lenientNumber(o.value(QStringLiteral("v"))), lenient);
        if (strictFails)
            QVERIFY_THROWS_EXCEPTION(JsonReadError, jsonfields::strictNumber(o, QStringLiteral("v")));
        else
            QCOMPARE(jsonfields::strictNumber(o, QStringLiteral("v")), strict);
    }

    // The machine's locale never enters the reading: a comma-decimal locale reads "150.5" the same.
    void numbersIgnoreTheLocale() {
        // The default locale belongs to the whole process. It is put back before the comparisons
        // because a failed QCOMPARE leaves the function at once, and later slots would then run
        // under the Brazilian locale.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        const double v = jsonfields::lenientNumber(QJsonValue(QStringLiteral("150.5")));
        // Even under a locale where "150,5" is a proper number, the comma form is not accepted and
        // reads as 0.
        const double comma = jsonfields::lenientNumber(QJsonValue(QStringLiteral("150,5")));
        QLocale::setDefault(before);
        QCOMPARE(v, 150.5);
        QCOMPARE(comma, 0.0);
    }

    void readingRules_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected"); // kFails: the decoding fails

        // The closing brace is left off on purpose: each row appends its own keys and then closes
        // the object. A row that uses this prefix alone must still add "}".
        const QByteArray pagar =
            R"({"id":"p1","categoria":"Gelo","descricao":"Gelo","status":"aberta","vencimento":"2024-05-01")";
        QTest::newRow("payable valor as text with a point") << "ContaPagar" << pagar + R"(,"valor":"150.5"})"
                                                            << "valor" << QVariant(150.5);
        // Payable amounts are read leniently, so a decimal comma gives 0 and the record survives.
        // The same kind of text in a wallet record fails, as a later row shows.
        QTest::newRow("payable valor with a decimal comma") << "ContaPagar" << pagar + R"(,"valor":"150,50"})"
                                                            << "valor" << QVariant(0.0);
        QTest::newRow("payable without valor_pago") << "ContaPagar" << pagar + "}"
                                                    << "valorPago" << QVariant(0.0);
        QTest::newRow("payable without pacotes") << "ContaPagar" << pagar + "}"
                                                 << "pacotes" << QVariant(0);
        // A null list reads like a missing one, as no bundles. A value of another kind, such as
        // the object in the next row, fails.
        QTest::newRow("payable with null pacotes") << "ContaPagar" << pagar + R"(,"pacotes":null})"
                                                   << "pacotes" << QVariant(0);
        QTest::newRow("payable with pacotes not a list") << "ContaPagar" << pagar + R"(,"pacotes":{}})"
                                                         << "pacotes" << kFails;
        // Inside a bundle both lists are required, unlike the list of bundles itself. The error is
        // not held back at the bundle: it fails the payable that contains it.
        QTest::newRow("bundle without cheques fails the payable")
            << "ContaPagar" << pagar + R"(,"pacotes":[{"id":"k","conta_pagar_id":"p1","creditos":[]}]})"
            << "pacotes" << kFails;
        QTest::newRow("bundle without creditos fails the payable")
            << "ContaPagar" << pagar + R"(,"pacotes":[{"id":"k","conta_pagar_id":"p1","cheques":[]}]})"
            << "pacotes" << kFails;
        // The counterpart of the two failing rows above: with both lists there, even an empty
        // creditos, the bundle and its one cheque are read.
        QTest::newRow("bundle with a cheque")
            << "ContaPagar"
            << pagar +
                   R"(,"pacotes":[{"id":"k","conta_pagar_id":"p1","cheques":[{"id":"c","numero_cheque":"9",)"
                   R"("valor":"10","vencimento":"2024-06-01","descricao":"ch"}],"creditos":[]}]})"
            << "cheques" << QVariant(1);
        // An element that is not an object is an error here, not skipped, so a payable does not
        // silently lose a bundle.
        QTest::newRow("bundle element not an object fails") << "ContaPagar" << pagar + R"(,"pacotes":[1]})"
                                                            << "pacotes" << kFails;
        // Decided: no due date reads as none instead of failing the whole list.
        QTest::newRow("payable without vencimento has no due date")
            << "ContaPagar" << QByteArray(R"({"id":"p","categoria":"c","descricao":"d","status":"aberta"})")
            << "vencimento" << QVariant(QString());
        // Missing is accepted for the due date, but a value of the wrong kind is not.
        QTest::newRow("payable with vencimento a number fails")
            << "ContaPagar"
            << QByteArray(R"({"id":"p","categoria":"c","descricao":"d","status":"aberta","vencimento":5})")
            << "vencimento" << kFails;
        QTest::newRow("payable without categoria fails")
            << "ContaPagar" << QByteArray(R"({"id":"p","descricao":"d","status":"aberta","vencimento":"x"})")
            << "valor" << kFails;
        QTest::newRow("payable with a numeric id fails")
            << "ContaPagar"
            << QByteArray(R"({"id":7,"categoria":"c","descricao":"d","status":"aberta","vencimento":"x"})")
            << "valor" << kFails;
        // The boat is optional, since the prefix has none and still reads. Once the key is there,
        // its value has to be text.
        QTest::newRow("payable with barco_id a number fails") << "ContaPagar" << pagar + R"(,"barco_id":3})"
                                                              << "valor" << kFails;

        const QByteArray receber = R"({"id":"r1","descricao":"Venda","status":"aberta")";
        // A null category reads as empty text on a receivable, whereas a payable without one
        // fails.
        QTest::newRow("receivable with null categoria") << "ContaReceber" << receber + R"(,"categoria":null})"
                                                        << "categoria" << QVariant(QString());
        // The receivable keeps "no due date" as an absent value, while a payable reads it as empty
        // text. Code that handles both has to test each in its own way.
        QTest::newRow("receivable without vencimento")
            << "ContaReceber" << receber + "}"
            << "vencimento" << QVariant(QStringLiteral("<absent>"));
        QTest::newRow("receivable with categoria a number fails")
            << "ContaReceber" << receber + R"(,"categoria":1})"
            << "categoria" << kFails;
        QTest::newRow("receivable credito_gerado as text")
            << "ContaReceber" << receber + R"(,"credito_gerado":" 12.25 "})"
            << "creditoGerado" << QVariant(12.25);
        // The row asks for categoria, which may be missing; it is the required status that makes
        // the decoding throw.
        QTest::newRow("receivable without status fails")
            << "ContaReceber" << QByteArray(R"({"id":"r","descricao":"d"})") << "categoria" << kFails;

        // Another open prefix that the movement rows complete. It carries the id, type,
        // description and date but no amount.
        const QByteArray mov = R"({"id":"m","tipo":"entrada","descricao":"d","data":"2024-01-02")";
        QTest::newRow("movement valor as text") << "MovimentoCaixa" << mov + R"(,"valor":"99.9"})"
                                                << "valor" << QVariant(99.9);
        QTest::newRow("movement origem") << "MovimentoCaixa" << mov + R"(,"origem":"caixa_13"})"
                                         << "origem" << QVariant(QStringLiteral("caixa_13"));
        QTest::newRow("movement without data fails")
            << "MovimentoCaixa" << QByteArray(R"({"id":"m","tipo":"entrada","descricao":"d"})") << "valor"
            << kFails;

        // An expense needs just its id and boat. A missing status reads as empty text instead of
        // failing the record.
        QTest::newRow("expense with every text missing but id and boat")
            << "Despesa" << QByteArray(R"({"id":"d","barco_id":"b"})") << "status" << QVariant(QString());
        QTest::newRow("expense valor as text")
            << "Despesa" << QByteArray(R"({"id":"d","barco_id":"b","valor":"7.5"})") << "valor"
            << QVariant(7.5);
        QTest::newRow("expense without boat fails")
            << "Despesa" << QByteArray(R"({"id":"d"})") << "status" << kFails;

        const QByteArray cheque = R"({"id":"c","numero_cheque":"123","descricao":"Cheque")";
        QTest::newRow("wallet valor as text") << "CaixaCheque" << cheque + R"(,"valor":"200"})"
                                              << "valor" << QVariant(200.0);
        // A wallet amount is read strictly: "200,00" throws, where a payable would read 0. A
        // missing amount throws too, as the next row shows.
        QTest::newRow("wallet valor with a comma fails") << "CaixaCheque" << cheque + R"(,"valor":"200,00"})"
                                                         << "valor" << kFails;
        QTest::newRow("wallet without valor fails") << "CaixaCheque" << cheque + "}"
                                                    << "valor" << kFails;
        // Without a type the record counts as a cheque, so isCreditoFornecedor is false for it.
        QTest::newRow("wallet without tipo is a cheque") << "CaixaCheque" << cheque + R"(,"valor":1})"
                                                         << "tipo" << QVariant(QStringLiteral("cheque"));
        QTest::newRow("wallet without tipo is no supplier credit")
            << "CaixaCheque" << cheque + R"(,"valor":1})"
            << "isCreditoFornecedor" << QVariant(false);
        QTest::newRow("wallet supplier credit")
            << "CaixaCheque" << cheque + R"(,"valor":1,"tipo":"credito_fornecedor"})"
            << "isCreditoFornecedor" << QVariant(true);
        // The amount is fine here; the number under venda_id is what fails the record, although
        // that key may be left out.
        QTest::newRow("wallet with a validated key of the wrong kind fails")
            << "CaixaCheque" << cheque + R"(,"valor":1,"venda_id":5})"
            << "valor" << kFails;

        // The year may come as text, and it is still returned as an integer.
        QTest::newRow("closing ano as text")
            << "Fechamento" << QByteArray(R"({"ano":"2024"})") << "ano" << QVariant(2024);
        // Decided: an integral real is that year.
        QTest::newRow("closing ano as an integral real")
            << "Fechamento" << QByteArray(R"({"ano":2024.0})") << "ano" << QVariant(2024);
        // A year with a fraction is not cut down to 2024. It reads as 0, the same result as for a
        // missing year.
        QTest::newRow("closing ano as a fractional real")
            << "Fechamento" << QByteArray(R"({"ano":2024.5})") << "ano" << QVariant(0);
        QTest::newRow("closing without ano") << "Fechamento" << QByteArray(R"({})") << "ano" << QVariant(0);
        // Of the three elements just the object is kept, so the count is 1. This is looser than
        // the bundles of a payable, where such an element fails the record.
        QTest::newRow("closing snapshot keeps objects only")
            << "Fechamento" << QByteArray(R"({"receptores_snapshot":[{"usuario":"a"},1,"x"]})")
            << "receptores" << QVariant(1);
        // A snapshot of the wrong kind reads as empty, again unlike the bundles of a payable.
        QTest::newRow("closing snapshot not a list")
            << "Fechamento" << QByteArray(R"({"receptores_snapshot":{"a":1}})") << "receptores"
            << QVariant(0);
        // The closing accepts odd years and snapshots, but an id that is not text still fails it.
        QTest::newRow("closing with id a number fails")
            << "Fechamento" << QByteArray(R"({"id":1})") << "ano" << kFails;
        QTest::newRow("closing saldo as text")
            << "Fechamento" << QByteArray(R"({"saldo_atual":"900.5"})") << "saldoAtual" << QVariant(900.5);
    }
    void readingRules() {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        // Guards the table itself. A malformed literal parses to an empty object, and rows that
        // expect a failure would then pass for the wrong reason. The literal "{}" is let through
        // because it is meant to be empty.
        QVERIFY2(!o.isEmpty() || json == "{}", json.constData());
        // The failing rows end here with a return; going on would decode the record again and let
        // the exception escape from the comparison below.
        if (expected == kFails) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, readField(record, o, field));
            return;
        }
        QCOMPARE(readField(record, o, field), expected);
    }

    // QJsonObject sorts its keys, so the written order has to be checked on the body returned by
    // toJson(). The list comparisons below depend on order, so moving a field breaks them.
    void bodiesKeepTheirKeyOrder() {
        // The payable needs one bundle with one cheque and one credit, because the checks below
        // take element 0 of each list. Here valor comes after vencimento, so the expected order
        // cannot simply be that of the input.
        const ContaPagar c = ContaPagar::fromJson(obj(
            R"({"id":"p","categoria":"c","descricao":"d","status":"paga","vencimento":"2024-01-01","valor":10,)"
            R"("pacotes":[{"id":"k","conta_pagar_id":"p","cheques":[{"id":"c1","numero_cheque":"1","valor":5,)"
            R"("vencimento":"v","descricao":"d"}],"creditos":[{"id":"r1","valor":5,"descricao":"d"}]}]})"));
        // Keys that the input lacks, such as barco_id, are in the list too: the body has the same
        // keys whether a field is set or not.
        QCOMPARE(c.toJson().keys(), QStringList({"id",
                                                 "categoria",
                                                 "descricao",
                                                 "valor",
                                                 "valor_pago",
                                                 "saldo_pendente",
                                                 "vencimento",
                                                 "status",
                                                 "barco_id",
                                                 "fornecedor_id",
                                                 "despesa_id",
                                                 "origem",
                                                 "competencia_mes",
                                                 "despesa_fixa_mensal_id",
                                                 "solicitado_por",
                                                 "solicitado_em",
                                                 "autorizado_pagamento_em",
                                                 "autorizado_pagamento_por",
                                                 "pago_em",
                                                 "pacotes"}));
        QCOMPARE(c.pacotes[0].toJson().keys(),
                 QStringList({"id", "conta_pagar_id", "fornecedor_id", "barco_id", "complemento_dinheiro",
                              "total_cheques", "total_creditos", "total_pacote", "pago_em", "cheques",
                              "creditos"}));
        QCOMPARE(c.pacotes[0].cheques[0].toJson().keys(),
                 QStringList({"id", "numero_cheque", "valor", "vencimento", "descricao", "comprador_nome"}));
        QCOMPARE(c.pacotes[0].creditos[0].toJson().keys(),
                 QStringList(
                     {"id", "valor", "descricao", "fornecedor_id", "fornecedor_nome", "origem_pacote_id"}));
        // Absent fields are written as null, and the nested records in place, in their own order.
        const QByteArray text = c.toJson().toJson();
        // Pins the exact bytes of the start: no blanks, valor moved up to its own place, 10
        // written without decimals, and valor_pago, which the input lacks, written as 0.
        QVERIFY(text.startsWith(R"({"id":"p","categoria":"c","descricao":"d","valor":10,"valor_pago":0,)"));
        QVERIFY(text.contains(R"("barco_id":null)"));
        QVERIFY(text.contains(R"("cheques":[{"id":"c1","numero_cheque":"1","valor":5,)"));
        // Parsing the text again shows that it is valid JSON and that the bundles are a real list,
        // not text inside a string.
        QCOMPARE(QJsonDocument::fromJson(text).object().value("pacotes").toArray().size(), 1);

        // Built from its three required keys alone, and still written with its full set of keys.
        const ContaReceber r = ContaReceber::fromJson(obj(R"({"id":"r","descricao":"d","status":"aberta"})"));
        QCOMPARE(
            r.toJson().keys(),
            QStringList({"id", "categoria", "descricao", "valor", "valor_recebido", "saldo_pendente",
                         "credito_gerado", "vencimento", "status", "barco_id", "comprador_id",
                         "comprador_nome", "fornecedor_id", "fornecedor_nome", "venda_id", "recebido_em"}));
        const MovimentoCaixa m =
            MovimentoCaixa::fromJson(obj(R"({"id":"m","tipo":"saida","descricao":"d","data":"2024-01-01"})"));
        QCOMPARE(m.toJson().keys(), QStringList({"id", "tipo", "valor", "descricao", "data", "caixa_origem",
                                                 "origem", "referencia_tipo", "referencia_id"}));
    }

    // What a payable seldom carries is read, written back and compared like every other field, whether a
    // record has it or not.
    void seldomFieldsReadWriteAndCompare_data() {
        // The key is the only column: a single check runs for each of the seven fields.
        QTest::addColumn<QString>("chave");
        QTest::newRow("despesa") << "despesa_id";
        QTest::newRow("competência") << "competencia_mes";
        QTest::newRow("despesa fixa") << "despesa_fixa_mensal_id";
        QTest::newRow("solicitado por") << "solicitado_por";
        QTest::newRow("solicitado em") << "solicitado_em";
        QTest::newRow("autorizado em") << "autorizado_pagamento_em";
        QTest::newRow("autorizado por") << "autorizado_pagamento_por";
    }
    void seldomFieldsReadWriteAndCompare() {
        QFETCH(QString, chave);
        // The base record has none of the seven keys, so each row starts from a payable where its
        // field is absent.
        QJsonObject o = obj(R"({"id":"p","categoria":"c","descricao":"d","status":"aberta","valor":10})");
        const ContaPagar sem = ContaPagar::fromJson(o);
        // An absent field is written as null, not left out of the body.
        QCOMPARE(sem.toJson().value(chave), QJsonValue(QJsonValue::Null));
        // The text is deliberately not a date, not even for the month and timestamp keys: these
        // values are kept and written back as they came, with no check of their format.
        o.insert(chave, QStringLiteral("x-1"));
        const ContaPagar com = ContaPagar::fromJson(o);
        QCOMPARE(com.toJson().value(chave), QJsonValue(QStringLiteral("x-1")));
        // Read twice, the same record is equal; with the field changed, it is not.
        QVERIFY(ContaPagar::fromJson(o) == com);
        // Present and absent count as different. The check after it covers the other case, where
        // both records have the field but with different texts, "x-1" and "x-2".
        QVERIFY(!(com == sem));
        o.insert(chave, QStringLiteral("x-2"));
        QVERIFY(!(ContaPagar::fromJson(o) == com));
        // A copy carries it too.
        const ContaPagar copia = com;
        // Checks that copying a record does not drop a seldom used field.
        QCOMPARE(copia.toJson().value(chave), QJsonValue(QStringLiteral("x-1")));
    }

    // The texts records repeat (category, boat, due date, description) are held once across a list, and
    // every record still reads its own value, also past the number of texts kept.
    void repeatedTextsAreHeldOnce() {
        QList<ContaPagar> lidas;
        // Runs ten rounds past the number of texts kept, so the last records are read after that
        // limit has been passed.
        for (int i = 0; i < int(jsonfields::kSharedTextsKept) + 10; ++i) {
            QJsonObject o = obj(R"({"categoria":"Combustível","descricao":"Óleo diesel","status":"aberta",)"
                                R"("vencimento":"2025-03-10","barco_id":"b-1"})");
            o.insert(QStringLiteral("id"), QStringLiteral("p-%1").arg(i));
            // A new supplier id in every round makes more distinct texts than are kept, while the
            // category, description, due date and boat stay the same throughout.
            o.insert(QStringLiteral("fornecedor_id"), QStringLiteral("f-%1").arg(i));
            lidas.append(ContaPagar::fromJson(o));
        }
        // References into the list are fine from here on because nothing is appended any more;
        // growing the list could move its elements.
        const ContaPagar& a = lidas[1];
        const ContaPagar& b = lidas[2];
        // Compares the addresses of the character buffers, not the characters. Two strings that
        // are equal but stored separately would fail here, so this shows that both records hold
        // the same text in memory.
        QCOMPARE(a.categoria.constData(), b.categoria.constData());
        QCOMPARE(a.descricao.constData(), b.descricao.constData());
        QCOMPARE(a.vencimento.texto().constData(), b.vencimento.texto().constData());
        // The boat is optional, so it is dereferenced first; each record in the list was given
        // one.
        QCOMPARE(a.barcoId->constData(), b.barcoId->constData());
        // Checks values, not addresses, over the whole list: a text may be stored separately past
        // the limit, but a record must not end up with another one's text.
        for (int i = 0; i < lidas.size(); ++i) {
            QCOMPARE(lidas[i].id, QStringLiteral("p-%1").arg(i));
            QCOMPARE(*lidas[i].fornecedorId, QStringLiteral("f-%1").arg(i));
            QCOMPARE(lidas[i].categoria, QStringLiteral("Combustível"));
            QCOMPARE(lidas[i].vencimento.texto(), QStringLiteral("2025-03-10"));
        }
    }

    // Compares exact bytes, so key order, number format and the absence of blanks are fixed along
    // with the choice of keys.
    void receiptPartWritesChequeKeysOnlyWhenPresent() {
        // Without a cheque number and due date, both keys are left out. This differs from the
        // records above, which write an absent field as null.
        RecebimentoPagamento dinheiro{QStringLiteral("Dinheiro"), Dinheiro(50.0), std::nullopt, std::nullopt};
        QCOMPARE(dinheiro.toJson().toJson(), QByteArray(R"({"forma_pagamento":"Dinheiro","valor":50})"));
        // The cheque number is text, so its leading zeros survive: "000123" is not written as 123.
        RecebimentoPagamento cheque{QStringLiteral("CH"), Dinheiro(25.5), QStringLiteral("000123"),
                                    QStringLiteral("2024-07-01")};
        QCOMPARE(cheque.toJson().toJson(),
                 QByteArray(R"({"forma_pagamento":"CH","valor":25.5,"numero_cheque":"000123",)"
                            R"("vencimento_cheque":"2024-07-01"})"));
    }
};

// Creates the application object and runs the slots. The .moc include has to follow the class,
// because the class is declared in this .cpp file and not in a header.
QTEST_MAIN(TstFinanceiroModels)
#include "tst_financeiro_models.moc"
