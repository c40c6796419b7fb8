// The one reader of a number the service may send as text: what each policy makes of the values that differ
// between them, and what no policy ever reads.

#include "core/json/json_fields.h"
#include "core/json/json_numero.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <cmath>

namespace {

// The read value as text that keeps every bit, "-" for no number.
QString mostrar(std::optional<double> v) {
    // Seventeen significant digits are enough to tell any two doubles apart, so equal texts mean
    // the same value, and 1234.56 shows as 1234.5599999999999.
    return v ? QString::number(*v, 'g', 17) : QStringLiteral("-");
}

} // namespace

// The test's data columns are held in QVariant, which needs the policy type registered. The macro
// has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(jsonnum::Marcas)

class TstJsonNumero : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsUnderEachPolicy_data() {
        using M = jsonnum::Marcas;
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<M>("marcas");
        QTest::addColumn<QString>("lido");
        // What no policy reads as a number.
        for (const M m : {M::Ponto, M::VirgulaComoPonto, M::PtBr, M::PtBrSemMoeda}) {
            // The policy's integer goes into the row name, so a failure tells which policy broke.
            const QString n = QString::number(int(m));
            QTest::addRow("null %s", qPrintable(n)) << QJsonValue(QJsonValue::Null) << m << "-";
            // Undefined is what QJsonObject::value gives for a key that is not there.
            QTest::addRow("absent %s", qPrintable(n)) << QJsonValue(QJsonValue::Undefined) << m << "-";
            QTest::addRow("true %s", qPrintable(n)) << QJsonValue(true) << m << "-";
            QTest::addRow("false %s", qPrintable(n)) << QJsonValue(false) << m << "-";
            QTest::addRow("list %s", qPrintable(n)) << QJsonValue(QJsonArray{1}) << m << "-";
            QTest::addRow("map %s", qPrintable(n)) << QJsonValue(QJsonObject{{"v", 1}}) << m << "-";
            QTest::addRow("inf %s", qPrintable(n)) << QJsonValue("inf") << m << "-";
            // The outer blanks and the sign are there on purpose: the word has to be refused after
            // trimming too, not just in its bare form.
            QTest::addRow("Infinity %s", qPrintable(n)) << QJsonValue(" -Infinity ") << m << "-";
            QTest::addRow("nan %s", qPrintable(n)) << QJsonValue("nan") << m << "-";
            // The largest double is about 1.8e308, so this text is well formed but has no finite
            // value. It counts as no number instead of becoming infinity.
            QTest::addRow("overflow %s", qPrintable(n)) << QJsonValue("1e400") << m << "-";
            QTest::addRow("empty %s", qPrintable(n)) << QJsonValue("") << m << "-";
            QTest::addRow("hex %s", qPrintable(n)) << QJsonValue("0x10") << m << "-";
            QTest::addRow("number %s", qPrintable(n)) << QJsonValue(12.5) << m << "12.5";
            // Outer blanks are dropped and the exponent is read under each policy.
            QTest::addRow("exponent %s", qPrintable(n)) << QJsonValue(" 1e3 ") << m << "1000";
        }
        QTest::newRow("point") << QJsonValue("12.5") << M::Ponto << "12.5";
        QTest::newRow("point refuses comma") << QJsonValue("12,5") << M::Ponto << "-";
        QTest::newRow("point refuses grouping") << QJsonValue("1.234,5") << M::Ponto << "-";
        QTest::newRow("comma as point") << QJsonValue("12,5") << M::VirgulaComoPonto << "12.5";
        // With its comma taken as a point the text would be 1.234.5, which is no number.
        QTest::newRow("comma as point refuses grouping")
            << QJsonValue("1.234,5") << M::VirgulaComoPonto << "-";
        QTest::newRow("pt-BR grouping") << QJsonValue(" 1.234,56 ") << M::PtBr << "1234.5599999999999";
        // Without a comma the point is the decimal mark, so this is 1.5 and not 15.
        QTest::newRow("pt-BR point alone") << QJsonValue("1.5") << M::PtBr << "1.5";
        QTest::newRow("pt-BR keeps the currency") << QJsonValue("R$ 1,5") << M::PtBr << "-";
        QTest::newRow("stored figure")
            << QJsonValue("R$ 1.234,56") << M::PtBrSemMoeda << "1234.5599999999999";
        QTest::newRow("stored percentage") << QJsonValue("12,5%") << M::PtBrSemMoeda << "12.5";
        // Blanks are dropped at the ends, but one between digits is not taken as grouping.
        QTest::newRow("stored figure inner blank") << QJsonValue("1 234,56") << M::PtBrSemMoeda << "-";
    }
    void readsUnderEachPolicy() {
        QFETCH(QJsonValue, valor);
        QFETCH(jsonnum::Marcas, marcas);
        QFETCH(QString, lido);
        QCOMPARE(mostrar(jsonnum::lerJson(valor, marcas)), lido);
        // The lenient records' rule and the variant form say the same.
        QCOMPARE(jsonnum::ouZero(valor, marcas), jsonnum::lerJson(valor, marcas).value_or(0.0));
        // The variant wraps the QJsonValue itself, so lerVariante has to look inside it and apply
        // the same policy as lerJson.
        QCOMPARE(mostrar(jsonnum::lerVariante(QVariant::fromValue(valor), marcas)), lido);
    }

    // A fractional number of an answer read through jsonfields::parseBody is held marked; it is still a
    // number, exactly the one written.
    void readsMarkedNumbersOfParsedAnswers() {
        // The comparisons below are between optionals, which use the double's exact equality, so a
        // value off by its last bit would fail.
        const QJsonObject o = jsonfields::parseBody(R"({"a": 1500.0, "b": 0.1, "c": -2e-3})").toObject();
        QCOMPARE(jsonnum::lerJson(o.value("a")), std::optional<double>(1500.0));
        QCOMPARE(jsonnum::lerJson(o.value("b")), std::optional<double>(0.1));
        QCOMPARE(jsonnum::lerJson(o.value("c"), jsonnum::Marcas::PtBr), std::optional<double>(-0.002));
    }

    // Native numbers in a variant need no policy, while text still goes through one. A flag, an
    // empty variant and an infinity give no number.
    void readsVariantsOfEveryNumericKind() {
        QCOMPARE(jsonnum::lerVariante(QVariant(7)), std::optional<double>(7));
        QCOMPARE(jsonnum::lerVariante(QVariant(qulonglong(9))), std::optional<double>(9));
        // 2.5 is exact in a float, so widening it to double changes nothing. A value such as 0.1f
        // would not equal the double 0.1.
        QCOMPARE(jsonnum::lerVariante(QVariant(2.5f)), std::optional<double>(2.5));
        QCOMPARE(jsonnum::lerVariante(QVariant(QStringLiteral("1.234,5")), jsonnum::Marcas::PtBr),
                 std::optional<double>(1234.5));
        QCOMPARE(jsonnum::lerVariante(QVariant(true)), std::nullopt);
        QCOMPARE(jsonnum::lerVariante(QVariant()), std::nullopt);
        QCOMPARE(jsonnum::lerVariante(QVariant(std::numeric_limits<double>::infinity())), std::nullopt);
    }
};

QTEST_APPLESS_MAIN(TstJsonNumero)
#include "tst_json_numero.moc"
