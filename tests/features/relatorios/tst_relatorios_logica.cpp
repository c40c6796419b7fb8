/*
 * Checks the report logic that needs neither a window nor a network: period bounds, year choices,
 * reading JSON summaries, query building, totals, ordering, short texts and the test for PDF
 * bytes. Expected results are literals, and the year and dates are passed in, so the outcome does
 * not depend on the day of the run. Table-driven checks come as a pair of slots: the one ending in
 * _data fills named columns, and its partner runs once per row. The two helpers at the top build a
 * summary directly or parse a JSON literal, so the totals can be tested apart from the reader.
 */
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "shared/pdf/pdf_exporter.h"
#include "shared/utils/formatters.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QTest>

using Query = QList<std::pair<QString, QString>>;

namespace {

// The result comes before the revenue and expense figures because it is the one amount the
// ordering checks need; the others default to zero. Nothing is derived here, so despesas may
// differ from var plus fix, which the aggregation check relies on. The boat id keeps its default.
RelatorioDreViagemResumo resumo(int numero, std::optional<QString> data, double resultado,
                                double receitas = 0, double var = 0, double fix = 0, double despesas = 0) {
    RelatorioDreViagemResumo r;
    r.viagemId = QString::number(numero);
    r.numero = numero;
    r.dataReferencia = std::move(data);
    r.resultado = Dinheiro(resultado);
    r.totalReceitas = Dinheiro(receitas);
    r.totalDespesasVariaveis = Dinheiro(var);
    r.totalDespesasFixas = Dinheiro(fix);
    r.totalDespesas = Dinheiro(despesas);
    return r;
}

// Text that fails to parse, or whose top level is not an object, gives an empty object instead of
// an error. A typo in a literal would therefore look like a summary with all its fields missing.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs each with its _data slot by
// name, so renaming one of a pair means renaming the other. QFETCH looks a column up by its text
// and needs the exact type it was added with.
class TstRelatoriosLogica : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void periodRule_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QString>("dataInicio");
        QTest::addColumn<QString>("dataFim");
        // The months are ignored for a year, and the year for a custom period.
        QTest::newRow("year") << "ano" << 2024 << QDate(2019, 5, 1) << QDate(2019, 7, 1) << "2024-01-01"
                              << "2024-12-31";
        // The year 2030 disagrees with the dates on purpose, to show that a custom period ignores
        // it. The end is the last day of the chosen month, 29 in February 2024 and 28 in the 2025
        // row below.
        QTest::newRow("leap february")
            << "personalizado" << 2030 << QDate(2024, 2, 1) << QDate(2024, 2, 1) << "2024-02-01"
            << "2024-02-29";
        QTest::newRow("common february")
            << "personalizado" << 2024 << QDate(2025, 2, 1) << QDate(2025, 2, 1) << "2025-02-01"
            << "2025-02-28";
        QTest::newRow("across a year")
            << "personalizado" << 2024 << QDate(2024, 11, 1) << QDate(2025, 2, 1) << "2024-11-01"
            << "2025-02-28";
        QTest::newRow("december") << "personalizado" << 2024 << QDate(2024, 12, 1) << QDate(2024, 12, 1)
                                  << "2024-12-01"
                                  << "2024-12-31";
        // Each bound is worked out alone and the two are not swapped: March gives a start of
        // 2025-03-01 and January an end of 2025-01-31, which is earlier.
        QTest::newRow("reversed is sent as chosen")
            << "personalizado" << 2024 << QDate(2025, 3, 1) << QDate(2025, 1, 1) << "2025-03-01"
            << "2025-01-31";
        // The year is written without padding to four digits. The null dates show that a year
        // period does not need valid months.
        QTest::newRow("small year keeps its digits") << "ano" << 987 << QDate() << QDate() << "987-01-01"
                                                     << "987-12-31";
    }
    void periodRule() {
        QFETCH(QString, tipo);
        QFETCH(int, ano);
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(QString, dataInicio);
        QFETCH(QString, dataFim);
        QCOMPARE(calcDataInicio(tipo, ano, inicio), dataInicio);
        QCOMPARE(calcDataFim(tipo, ano, fim), dataFim);
    }

    // The value is matched against known types, and an unknown one such as "data" falls back to
    // the year instead of failing.
    void periodTypeOtherThanTheTwoIsAYear() {
        QCOMPARE(relTipoEfetivo("personalizado"), QString("personalizado"));
        QCOMPARE(relTipoEfetivo("ano"), QString("ano"));
        QCOMPARE(relTipoEfetivo("data"), QString("ano"));
        QCOMPARE(relTipoEfetivo(""), QString("ano"));
    }

    void yearChoices_data() {
        QTest::addColumn<QList<int>>("escolhas");
        QTest::addColumn<int>("anoDaData");
        QTest::addColumn<QList<int>>("anos");
        const QList<int> recentes = anosRecentes(2025);
        QTest::newRow("six newest first")
            << recentes << 2025 << QList<int>{2025, 2024, 2023, 2022, 2021, 2020};
        // The stored year is added on its own: 2018 follows 2020 and the missing 2019 is not
        // filled in.
        QTest::newRow("an older stored year is offered")
            << recentes << 2018 << QList<int>{2025, 2024, 2023, 2022, 2021, 2020, 2018};
        QTest::newRow("a later stored year goes first")
            << recentes << 2027 << QList<int>{2027, 2025, 2024, 2023, 2022, 2021, 2020};
        // The choices are sorted and reduced as well as extended: 2020, 2022, 2020 with 2022 added
        // becomes 2022, 2020.
        QTest::newRow("no repeats in unsorted choices")
            << QList<int>{2020, 2022, 2020} << 2022 << QList<int>{2022, 2020};
    }
    void yearChoices() {
        QFETCH(QList<int>, escolhas);
        QFETCH(int, anoDaData);
        QFETCH(QList<int>, anos);
        QCOMPARE(anosDoMesAno(escolhas, anoDaData), anos);
    }

    void summaryReader_data() {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("viagemId");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("data"); // "<none>" for no date
        QTest::addColumn<double>("receitas");
        QTest::addColumn<double>("despesas");
        QTest::addColumn<double>("resultado");
        // A numeric id becomes the text "12" and the text "7" becomes a number. A null result and
        // a missing expense total both read as zero.
        QTest::newRow("numbers as text, nulls and missing")
            << QByteArray(
                   R"({"viagem_id": 12, "numero": "7", "total_receitas": "1500.50", "resultado": null})")
            << "12" << 7 << "<none>" << 1500.5 << 0.0 << 0.0;
        // The whole amount becomes 0, not 1.234 from the part before the comma.
        QTest::newRow("comma decimals are not read")
            << QByteArray(
                   R"({"viagem_id": "v", "total_despesas": "1.234,56", "data_referencia": "2024-03-01"})")
            << "v" << 0 << "2024-03-01" << 0.0 << 0.0 << 0.0;
        // Truncation turns -12.9 into -12, where rounding or flooring would give -13.
        QTest::newRow("fractional number truncated toward zero")
            << QByteArray(R"({"numero": -12.9, "resultado": -50.25, "total_despesas": 10})") << "" << -12
            << "<none>" << 0.0 << 10.0 << -50.25;
        // Text must be a whole integer to count, so "4.2" gives 0, although a JSON number with a
        // fraction is cut to its integer part.
        QTest::newRow("number that is not whole text")
            << QByteArray(R"({"numero": "4.2", "data_referencia": null, "barco_id": null})") << "" << 0
            << "<none>" << 0.0 << 0.0 << 0.0;
    }
    void summaryReader() {
        QFETCH(QByteArray, element);
        QFETCH(QString, viagemId);
        QFETCH(int, numero);
        QFETCH(QString, data);
        QFETCH(double, receitas);
        QFETCH(double, despesas);
        QFETCH(double, resultado);
        const RelatorioDreViagemResumo r = RelatorioDreViagemResumo::fromJson(json(element.constData()));
        QCOMPARE(r.viagemId, viagemId);
        // No row supplies a usable barco_id, so this covers the missing and the null case. QString
        // equality treats null and empty as equal, so either passes.
        QCOMPARE(r.barcoId, QString());
        QCOMPARE(r.numero, numero);
        // The marker keeps an absent date distinct from one that is present but empty.
        QCOMPARE(r.dataReferencia.value_or("<none>"), data);
        QCOMPARE(r.totalReceitas.valor(), receitas);
        QCOMPARE(r.totalDespesas.valor(), despesas);
        QCOMPARE(r.resultado.valor(), resultado);
    }

    // Array elements that are not objects are skipped, so two of the six remain. A null or
    // undefined body counts as an empty list, but any other shape tested here throws, even an
    // object that wraps an array.
    void answerBodies() {
        const QJsonArray lista =
            QJsonDocument::fromJson(R"([{"numero": 1}, 5, "x", null, [], {"numero": 2}])").array();
        const QList<RelatorioDreViagemResumo> out = resumosFromJson(lista);
        QCOMPARE(out.size(), 2);
        QCOMPARE(out[0].numero, 1); // the service's order is kept
        QCOMPARE(out[1].numero, 2);
        QVERIFY(resumosFromJson(QJsonValue()).isEmpty());
        QVERIFY(resumosFromJson(QJsonValue(QJsonValue::Undefined)).isEmpty());
        QVERIFY_THROWS_EXCEPTION(std::exception, resumosFromJson(QJsonObject{{"items", QJsonArray()}}));
        QVERIFY_THROWS_EXCEPTION(std::exception, resumosFromJson(QJsonValue(3)));
    }

    // The key lists the end before the start, while the query sends the start first. Swapping the
    // two strings in a row would still compile.
    void queryOfAKey_data() {
        QTest::addColumn<std::optional<QString>>("barco");
        QTest::addColumn<std::optional<QString>>("fim");
        QTest::addColumn<std::optional<QString>>("inicio");
        QTest::addColumn<Query>("query");
        using O = std::optional<QString>;
        QTest::newRow("nothing") << O() << O() << O() << Query{};
        QTest::newRow("all boats and a year")
            << O("todos") << O("2024-12-31") << O("2024-01-01")
            << Query{{"data_inicio", "2024-01-01"}, {"data_fim", "2024-12-31"}};
        QTest::newRow("a boat first")
            << O("b-1") << O("2024-12-31") << O("2024-01-01")
            << Query{{"barco_id", "b-1"}, {"data_inicio", "2024-01-01"}, {"data_fim", "2024-12-31"}};
        QTest::newRow("a boat only") << O("b-1") << O() << O() << Query{{"barco_id", "b-1"}};
    }
    void queryOfAKey() {
        QFETCH(std::optional<QString>, barco);
        QFETCH(std::optional<QString>, fim);
        QFETCH(std::optional<QString>, inicio);
        QFETCH(Query, query);
        QCOMPARE(relatorioDreQuery(RelatorioDreKey{barco, fim, inicio}), query);
        // Equal keys are one member.
        QCOMPARE(qHash(RelatorioDreKey{barco, fim, inicio}), qHash(RelatorioDreKey{barco, fim, inicio}));
    }

    // Extra pairs go between the dates and the closing formato. The lists compare element by
    // element, so a change of order fails.
    void exportQueryKeepsItsOrder() {
        QCOMPARE(relExportQuery(QString("todos"), "2024-01-01", "2024-12-31"),
                 (Query{{"data_inicio", "2024-01-01"}, {"data_fim", "2024-12-31"}, {"formato", "a4"}}));
        QCOMPARE(relExportQuery(QString("b-9"), "2024-11-01", "2025-02-28", {{"situacao", "todas"}}),
                 (Query{{"barco_id", "b-9"},
                        {"data_inicio", "2024-11-01"},
                        {"data_fim", "2025-02-28"},
                        {"situacao", "todas"},
                        {"formato", "a4"}}));
    }

    // The service's totals are summed as they come: "despesas" is not recomputed from its two parts, nor
    // "resultado" from revenue and expenses.
    void aggregation() {
        // An empty list still yields all five keys at zero. QMap returns its keys in ascending
        // order, which is why the expected names are alphabetical.
        const QMap<QString, Dinheiro> vazio = agregarDreResumos({});
        QCOMPARE(vazio.keys(),
                 (QStringList{"despesas", "despesas_fix", "despesas_var", "receitas", "resultado"}));
        for (Dinheiro v : vazio)
            QCOMPARE(v.valor(), 0.0);
        // The figures are inconsistent on purpose. Expenses sum to 900 + 160 = 1060, while the
        // parts give 700 + 250 = 950; the result is 100 - 50.5 = 49.5, while revenue less expenses
        // would give 140.
        const QMap<QString, Dinheiro> t = agregarDreResumos(
            {resumo(1, {}, 100, 1000, 600, 200, 900), resumo(2, {}, -50.5, 200, 100, 50, 160)});
        QCOMPARE(t.value("receitas").valor(), 1200.0);
        QCOMPARE(t.value("despesas_var").valor(), 700.0);
        QCOMPARE(t.value("despesas_fix").valor(), 250.0);
        QCOMPARE(t.value("despesas").valor(), 1060.0);
        QCOMPARE(t.value("resultado").valor(), 49.5);
    }

    void periodOrderCountAndTotal() {
        const QList<RelatorioDreViagemResumo> lista{resumo(1, QString("2024-03-01"), 100),
                                                    resumo(2, QString("2024-05-10"), -50), resumo(3, {}, 0)};
        // Newest comes first and a trip without a date goes last.
        const QList<RelatorioDreViagemResumo> ordem = ordenarPorDataDesc(lista);
        QCOMPARE(ordem[0].dataReferencia, std::optional<QString>("2024-05-10"));
        QCOMPARE(ordem[1].dataReferencia, std::optional<QString>("2024-03-01"));
        QVERIFY(!ordem[2].dataReferencia);
        QCOMPARE(relViagensChip(int(lista.size())), QString("3 viagens"));
        QCOMPARE(relViagensChip(1), QString("1 viagem"));
        QCOMPARE(relViagensChip(0), QString("0 viagens"));
        // 100 - 50 + 0 leaves 50, and a positive amount is shown without a plus sign.
        QCOMPARE(fmtBrlSigned(agregarDreResumos(lista).value("resultado")), QString("R$ 50,00"));
    }

    // A download is written only when it is a PDF.
    void downloadsThatArePdfs_data() {
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("pdf") << QByteArray("application/pdf") << QByteArray("%PDF-1.4 x") << true;
        QTest::newRow("type with parameters, any case")
            << QByteArray("Application/PDF; charset=binary") << QByteArray("%PDF-1.7") << true;
        // A missing or generic type leaves the decision to the opening bytes.
        QTest::newRow("no type given") << QByteArray() << QByteArray("%PDF-1.4") << true;
        QTest::newRow("bytes of unknown type")
            << QByteArray("application/octet-stream") << QByteArray("%PDF-1.4") << true;
        QTest::newRow("an error page")
            << QByteArray("text/html") << QByteArray("<html>%PDF-</html>") << false;
        QTest::newRow("pdf type, other bytes")
            << QByteArray("application/pdf") << QByteArray("{\"ok\":1}") << false;
        // The declared type can reject a body whose bytes would pass, so both conditions have to
        // hold.
        QTest::newRow("html type, pdf bytes") << QByteArray("text/html") << QByteArray("%PDF-1.4") << false;
        // The hyphen is part of the mark, so "%PDF1.4" is refused.
        QTest::newRow("almost the mark") << QByteArray("application/pdf") << QByteArray("%PDF1.4") << false;
    }
    void downloadsThatArePdfs() {
        QFETCH(QByteArray, tipo);
        QFETCH(QByteArray, corpo);
        QFETCH(bool, pdf);
        QCOMPARE(pareceSerPdf(tipo, corpo), pdf);
    }

    // Text that does not hold a real date comes back unchanged. February 30 is one such case: it
    // does not roll over to March 1.
    void shortDates_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("curto");
        QTest::newRow("date") << "2024-03-05"
                              << "05 Mar/24";
        QTest::newRow("with a time") << "2024-12-31T18:00:00Z"
                                     << "31 Dez/24";
        QTest::newRow("not a date") << "ontem"
                                    << "ontem";
        QTest::newRow("impossible day") << "2024-02-30"
                                        << "2024-02-30";
        QTest::newRow("empty") << ""
                               << "";
    }
    void shortDates() {
        QFETCH(QString, texto);
        QFETCH(QString, curto);
        QCOMPARE(relFmtDateShort(texto), curto);
    }
};

// Supplies main and runs the slots. The include after it is needed because a Q_OBJECT class
// defined in a .cpp file has its generated meta-object code compiled here.
QTEST_MAIN(TstRelatoriosLogica)
#include "tst_relatorios_logica.moc"
