/*
 * Checks, row by row, how settlement text and JSON values become numbers and how names are folded
 * to plain lower case. Qt Test runs a slot such as numero once per row of the table its _data
 * partner fills, so a new case needs a row and no new code. The JSON tables carry raw literals,
 * which js turns into values before a reader sees them. Unreadable input is expected to give 0,
 * except for percentages, where an empty optional reports it.
 */
#include "features/acertos/data/acerto_numeros.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QTest>

namespace {
// A JSON value from its literal, so a row can hold a number, a text, true or null alike.
QJsonValue js(const char* literal) {
    // The literal is wrapped as an object member, {"v":true} for example, and read back by key,
    // because a JSON document's root is an object or an array. A malformed literal raises no
    // error: the document is null, its object is empty and the result is an undefined value.
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray("{\"v\":") + literal + "}");
    return d.object().value(QStringLiteral("v"));
}
} // namespace

// Each reader reads one source's way of writing numbers; a row that passes one reader and fails another
// is the point of keeping them apart.
class TstAcertoNumeros : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A comma-decimal default locale must not leak into any of the readers.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void numero_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("esperado");
        QTest::newRow("reais com milhar e virgula") << "R$ 1.500,00" << 1500.0;
        QTest::newRow("milhar sem virgula") << "1.500" << 1500.0;
        QTest::newRow("dois grupos de milhar") << "1.234.567" << 1234567.0;
        // The digits after a lone dot decide its meaning: three, as in "1.500", make it a
        // thousands mark, while two or four, as here and in "1.2345", make it a decimal point.
        QTest::newRow("ponto decimal com dois digitos") << "1.50" << 1.5;
        QTest::newRow("ponto decimal com quatro digitos") << "1.2345" << 1.2345;
        QTest::newRow("virgula decimal") << "1.234,56" << 1234.56;
        QTest::newRow("percentual com espaco") << "10 %" << 10.0;
        QTest::newRow("espacos internos") << " 1 500 " << 1500.0;
        QTest::newRow("vazio") << "" << 0.0;
        QTest::newRow("letras") << "abc" << 0.0;
        // Several commas fit no number, so the whole text gives 0 and not the leading 1.
        QTest::newRow("varias virgulas") << "1,2,3" << 0.0;
        QTest::newRow("negativo") << "-2,5" << -2.5;
        QTest::newRow("expoente") << "1e3" << 1000.0;
        QTest::newRow("infinito nao e numero") << "inf" << 0.0;
    }
    void numero() {
        QFETCH(QString, texto);
        QFETCH(double, esperado);
        QCOMPARE(parseNumeroAcerto(texto), esperado);
    }

    void percentual_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("temValor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("virgula com espacos") << " 12,5 " << true << 12.5;
        // Out-of-range input still counts as a value and is clamped to 0..100. That keeps "-3",
        // which gives a present 0, apart from empty text, which gives no value at all.
        QTest::newRow("negativo limitado a 0") << "-3" << true << 0.0;
        QTest::newRow("acima de 100 limitado") << "250" << true << 100.0;
        QTest::newRow("ponto nao e milhar") << "1.000" << true << 1.0;
        QTest::newRow("sinal de percentual") << "12%" << false << 0.0;
        QTest::newRow("vazio") << "" << false << 0.0;
        QTest::newRow("letras") << "trinta" << false << 0.0;
    }
    void percentual() {
        QFETCH(QString, texto);
        QFETCH(bool, temValor);
        QFETCH(double, esperado);
        const std::optional<double> v = parsePercentualAcerto(texto);
        // A mismatch here returns from the slot, so the dereference below is reached only when v
        // holds a value.
        QCOMPARE(v.has_value(), temValor);
        if (temValor)
            QCOMPARE(*v, esperado);
    }

    void partes_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("esperado");
        QTest::newRow("inteiro") << "2" << 2.0;
        QTest::newRow("so decimal") << ",5" << 0.5;
        QTest::newRow("sinal ignorado") << "+0,5" << 0.5;
        QTest::newRow("menos ignorado") << "-1" << 1.0;
        QTest::newRow("texto em volta") << "1,5 partes" << 1.5;
        QTest::newRow("so o primeiro numero") << "2 e depois 3" << 2.0;
        // The dot is no thousands mark for this reader: the result is 1.0, not 1000.5, and the
        // trailing ",5" adds nothing.
        QTest::newRow("milhar nao reconhecido") << "1.000,5" << 1.0;
        QTest::newRow("letras") << "meia" << 0.0;
        QTest::newRow("vazio") << "" << 0.0;
    }
    void partes() {
        QFETCH(QString, texto);
        QFETCH(double, esperado);
        QCOMPARE(parsePartesBonus(texto), esperado);
    }

    void snapshotNum_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("esperado");
        QTest::newRow("reais brasileiros") << QByteArray(R"("R$ 1.234,56")") << 1234.56;
        QTest::newRow("percentual") << QByteArray(R"("12%")") << 12.0;
        // With no comma the dot is decimal even before three digits, unlike in parseNumeroAcerto,
        // which takes "1.500" as 1500.
        QTest::newRow("ponto sem virgula e decimal") << QByteArray(R"("1.234")") << 1.234;
        QTest::newRow("texto em branco") << QByteArray(R"("   ")") << 0.0;
        QTest::newRow("booleano") << QByteArray("true") << 0.0;
        QTest::newRow("inteiro") << QByteArray("5") << 5.0;
        QTest::newRow("fracionario") << QByteArray("2.75") << 2.75;
        QTest::newRow("nulo") << QByteArray("null") << 0.0;
        QTest::newRow("letras") << QByteArray(R"("muito")") << 0.0;
    }
    void snapshotNum() {
        QFETCH(QByteArray, json);
        QFETCH(double, esperado);
        QCOMPARE(acertoSnapshotNum(js(json.constData())), esperado);
    }

    void dreNum_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("esperado");
        QTest::newRow("virgula decimal") << QByteArray(R"("1234,5")") << 1234.5;
        QTest::newRow("milhar com virgula") << QByteArray(R"("1.234,5")") << 1234.5;
        QTest::newRow("ponto sem virgula") << QByteArray(R"("1234.5")") << 1234.5;
        QTest::newRow("booleano") << QByteArray("true") << 0.0;
        QTest::newRow("numero") << QByteArray("-812.4") << -812.4;
        // The currency prefix is where the two JSON readers part: this one gives 0, while
        // acertoSnapshotNum reads "R$ 1.234,56" as 1234.56. The comparison of both readers in
        // dreNum therefore skips rows containing "R$".
        QTest::newRow("reais nao removido") << QByteArray(R"("R$ 10")") << 0.0;
        QTest::newRow("nulo") << QByteArray("null") << 0.0;
        QTest::newRow("objeto") << QByteArray(R"({"a":1})") << 0.0;
    }
    void dreNum() {
        QFETCH(QByteArray, json);
        QFETCH(double, esperado);
        QCOMPARE(dreNumToDouble(js(json.constData())), esperado);
        // A statement figure in a closed settlement's snapshot reads as the open settlement reads it.
        if (!json.contains("R$"))
            QCOMPARE(acertoSnapshotNum(js(json.constData())), esperado);
    }

    void missingKeyReadsZero() {
        // Looking up an absent key yields an undefined value, which is not the same as the JSON
        // null covered by the tables.
        const QJsonObject vazio;
        QCOMPARE(acertoSnapshotNum(vazio.value(QStringLiteral("x"))), 0.0);
        QCOMPARE(dreNumToDouble(vazio.value(QStringLiteral("x"))), 0.0);
    }

    void nome_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("maiusculas acentuadas") << QStringLiteral("ÁGUA Viva") << QStringLiteral("agua viva");
        QTest::newRow("espacos em volta")
            << QStringLiteral("  Vale do Receptor ") << QStringLiteral("vale do receptor");
        QTest::newRow("cedilha e til") << QStringLiteral("Tripulação") << QStringLiteral("tripulacao");
        QTest::newRow("c cedilha maiusculo") << QStringLiteral("AÇÃO") << QStringLiteral("acao");
        QTest::newRow("todas as vogais")
            << QStringLiteral("áàâãäéèêëíìîïóòôõöúùûü") << QStringLiteral("aaaaaeeeeiiiiooooouuuu");
        // Folding covers the Portuguese accents and cedilla, not diacritics in general, so "ñ"
        // must survive. Stripping marks after a Unicode decomposition would break this row.
        QTest::newRow("enhe fica") << QStringLiteral("Niño") << QStringLiteral("niño");
        QTest::newRow("pontuacao fica")
            << QStringLiteral("vale_tripulacao") << QStringLiteral("vale_tripulacao");
    }
    void nome() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(normalizarNomeAcerto(texto), esperado);
    }
};

QTEST_MAIN(TstAcertoNumeros)
#include "tst_acerto_numeros.moc"
