/*
 * Pins down how money, dates and numbers are turned into Brazilian-style text and read back, by
 * comparing results with literal expected values. Most cases are table-driven: a slot ending in
 * _data declares typed columns and fills rows, and QtTest then runs the slot of the same name once
 * per row, where QFETCH pulls the cells out by column name. The mask formatters are exercised
 * twice, first as plain calls on an old and a new editing value, then installed on a real
 * QLineEdit that receives key events. No state is shared between tests, since values, formatters
 * and widgets are local to each run.
 */
#include "shared/utils/formatters.h"
#include "shared/utils/input_formatter_validator.h"
#include "shared/utils/num_parse.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QLineEdit>
#include <QTest>
#include <QTime>
#include <cmath>
#include <limits>

// Table cells are stored through Qt's meta-type system, so the enum is declared to it before
// addColumn<FormaCompacta> and QFETCH use it. The macro has to sit at namespace scope, outside the
// class.
Q_DECLARE_METATYPE(FormaCompacta)

class TstFormatters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest finds tests by reflection over private slots and links a table to its test purely by
    // the _data suffix. Renaming one of a pair without the other leaves the test with no rows to
    // fetch from.
    void moneyTexts_data();
    void moneyTexts();
    void compactMoney_data();
    void compactMoney();
    void fixedTwoDecimalsRoundsTiesAwayFromZero_data();
    void fixedTwoDecimalsRoundsTiesAwayFromZero();
    void fmtBrlPrefixedIsAFunctionValue();
    void fmtDateTexts_data();
    void fmtDateTexts();
    void fmtDateOfDateValues();
    void numFromApiReadsLeniently_data();
    void numFromApiReadsLeniently();
    void intFromApiTruncatesAndParses_data();
    void intFromApiTruncatesAndParses();
    void apiReadersOfVariants();
    void parseBrlAmount_data();
    void parseBrlAmount();
    void monthNames();
    void moneyInput_data();
    void moneyInput();
    void moneyInputTypingSequence();
    void dateMask_data();
    void dateMask();
    void moneyFieldTypingAndKeypadDecimal();
    void moneyFieldRefusesThirteenthDigitAndFormatsSetText();
    void dateFieldMasksTyping();
    void typedMoney_data();
    void typedMoney();
};

// One amount is paired with the output of three formatters, because they place and decide the
// minus differently: fmtBrl puts it against the digits, the other two put "- " ahead of the
// currency sign. The trailing underscore in "signed_" is there because signed is a C++ keyword and
// QFETCH turns the column name into a variable.
void TstFormatters::moneyTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("brl");
    QTest::addColumn<QString>("prefixed");
    QTest::addColumn<QString>("signed_");

    QTest::newRow("zero") << 0.0 << "0,00"
                          << "R$ 0,00"
                          << "R$ 0,00";
    QTest::newRow("five") << 5.0 << "5,00"
                          << "R$ 5,00"
                          << "R$ 5,00";
    QTest::newRow("thousands") << 1234.5 << "1.234,50"
                               << "R$ 1.234,50"
                               << "R$ 1.234,50";
    QTest::newRow("millions") << 1234567.891 << "1.234.567,89"
                              << "R$ 1.234.567,89"
                              << "R$ 1.234.567,89";
    QTest::newRow("negative") << -1234.5 << "-1.234,50"
                              << "- R$ 1.234,50"
                              << "- R$ 1.234,50";
    // The sign rule splits here. -0.004 rounds to 0.00, so fmtBrl and fmtBrlPrefixed drop the
    // minus, while fmtBrlSigned takes its sign from the unrounded value and keeps it. At -0.006
    // the amount rounds to a full cent and all three agree again.
    QTest::newRow("tiny negative rounds to zero") << -0.004 << "0,00"
                                                  << "R$ 0,00"
                                                  << "- R$ 0,00";
    QTest::newRow("tiny negative rounds to a cent") << -0.006 << "-0,01"
                                                    << "- R$ 0,01"
                                                    << "- R$ 0,01";
    // IEEE negative zero is not less than zero, so even fmtBrlSigned shows no minus, unlike for
    // -0.004.
    QTest::newRow("negative zero") << -0.0 << "0,00"
                                   << "R$ 0,00"
                                   << "R$ 0,00";
    // Rounding has to happen before the thousands are grouped: 999.999 becomes 1000.00 first and
    // only then gains its point. Grouping the unrounded integer part 999 would miss the separator.
    QTest::newRow("carries into thousands") << 999.999 << "1.000,00"
                                            << "R$ 1.000,00"
                                            << "R$ 1.000,00";
    QTest::newRow("below a thousand") << 999.0 << "999,00"
                                      << "R$ 999,00"
                                      << "R$ 999,00";
    QTest::newRow("one thousand") << 1000.0 << "1.000,00"
                                  << "R$ 1.000,00"
                                  << "R$ 1.000,00";
    QTest::newRow("hundred millions") << 100000000.0 << "100.000.000,00"
                                      << "R$ 100.000.000,00"
                                      << "R$ 100.000.000,00";
    // The cast matters because the cell type must match the declared double column; streaming a
    // plain int fails QtTest's type check.
    QTest::newRow("integer amount") << double(1500) << "1.500,00"
                                    << "R$ 1.500,00"
                                    << "R$ 1.500,00";
    // 0.125 is exactly representable in binary, so this is a true tie, and it goes away from zero
    // to 0,13. The negative row below mirrors it to -0,13.
    QTest::newRow("exact tie up") << 0.125 << "0,13"
                                  << "R$ 0,13"
                                  << "R$ 0,13";
    // The double nearest to 1.005 is slightly smaller, about 1.00499999999999989, so rounding down
    // to 1,00 is right and no tie exists.
    QTest::newRow("stored below the tie") << 1.005 << "1,00"
                                          << "R$ 1,00"
                                          << "R$ 1,00";
    QTest::newRow("negative exact tie") << -0.125 << "-0,13"
                                        << "- R$ 0,13"
                                        << "- R$ 0,13";
    QTest::newRow("negative millions") << -1234567.125 << "-1.234.567,13"
                                       << "- R$ 1.234.567,13"
                                       << "- R$ 1.234.567,13";
    QTest::newRow("negative tiny below half cent") << -0.0025 << "0,00"
                                                   << "R$ 0,00"
                                                   << "- R$ 0,00";
}

// The three formatters run on the same value in one row, so a change to shared rounding shows up
// in all of them. QCOMPARE leaves the function at the first mismatch, so a failure in fmtBrl hides
// the other two results.
void TstFormatters::moneyTexts() {
    QFETCH(double, value);
    QFETCH(QString, brl);
    QFETCH(QString, prefixed);
    QFETCH(QString, signed_);
    QCOMPARE(fmtBrl(value), brl);
    QCOMPARE(fmtBrlPrefixed(value), prefixed);
    QCOMPARE(fmtBrlSigned(value), signed_);
}

// Covers the shortened amounts, where the chosen FormaCompacta decides the divisor, the decimals
// and the suffix. Abbreviated texts use a point as decimal mark ("12.3k", "1.23 mi"), whereas
// amounts written out with cents use a comma ("12,50").
void TstFormatters::compactMoney_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<FormaCompacta>("forma");
    QTest::addColumn<QString>("texto");
    // Keeps the rows to one line each and fixes the cell types. The streaming order must follow
    // the addColumn order above: amount, form, text.
    const auto linha = [](const char* nome, double valor, FormaCompacta forma, const char* texto) {
        QTest::newRow(nome) << valor << forma << QString::fromUtf8(texto);
    };
    // The dashboard's tiles: every amount in thousands, one decimal, never a rounded text rounded again.
    linha("tile 12345", 12345.0, FormaCompacta::MilharesUmaCasa, "R$ 12.3k");
    linha("tile 500", 500.0, FormaCompacta::MilharesUmaCasa, "R$ 0.5k");
    linha("tile zero", 0.0, FormaCompacta::MilharesUmaCasa, "R$ 0.0k");
    linha("tile negative", -1234.5, FormaCompacta::MilharesUmaCasa, "- R$ 1.2k");
    // 999 / 1000 is 0.999, which rounds to 1.0 at one decimal, so an amount under a thousand can
    // still read as a full "1.0k".
    linha("tile 999 up", 999.0, FormaCompacta::MilharesUmaCasa, "R$ 1.0k");
    // Shows why the amount must be rounded once only: 0.949 gives 0.9 directly, but going through
    // two decimals first would give 0.95 and then 1.0.
    linha("tile 949 down", 949.0, FormaCompacta::MilharesUmaCasa, "R$ 0.9k");
    // This form has no million step, so the number in front of the k simply keeps growing, and it
    // gets no thousands separator.
    linha("tile no ceiling", 1000000.0, FormaCompacta::MilharesUmaCasa, "R$ 1000.0k");
    // The sales consolidation: whole thousands, even below a thousand.
    linha("sales 12345.67", 12345.67, FormaCompacta::MilharesInteiros, "R$ 12k");
    linha("sales none", 0.0, FormaCompacta::MilharesInteiros, "R$ 0k");
    // 2500 / 1000 is exactly 2.5, a tie that goes up to 3. Rounding ties to even would give 2.
    linha("sales half up", 2500.0, FormaCompacta::MilharesInteiros, "R$ 3k");
    linha("sales below half", 499.0, FormaCompacta::MilharesInteiros, "R$ 0k");
    // The consolidated totals (millions, thousands, else cents) and its boat rows (no million step).
    linha("totals millions", 1234567.89, FormaCompacta::MilhaoMilReais, "R$ 1.23 mi");
    // The same amount takes different steps by form: MilhaoMilReais divides by a million to 1.23,
    // while MilReais stays in thousands, 1234.56789, and rounds to 1235.
    linha("row millions", 1234567.89, FormaCompacta::MilReais, "R$ 1235k");
    linha("totals thousands", 15400.0, FormaCompacta::MilhaoMilReais, "R$ 15k");
    linha("row thousands", 15400.0, FormaCompacta::MilReais, "R$ 15k");
    // Steps and rounding work on the magnitude, with the sign put in front afterwards: 2.5 rounds
    // to 3, giving "- R$ 3k" and not -2.
    linha("totals negative half up", -2500.0, FormaCompacta::MilhaoMilReais, "- R$ 3k");
    linha("row negative half up", -2500.0, FormaCompacta::MilReais, "- R$ 3k");
    // The step is picked from the amount before rounding. 999999 is below a million, so it stays
    // in thousands even though 999.999 then rounds to 1000.
    linha("totals below a million", 999999.0, FormaCompacta::MilhaoMilReais, "R$ 1000k");
    linha("row below a million", 999999.0, FormaCompacta::MilReais, "R$ 1000k");
    // The same rule one step lower: 999.996 is under a thousand, so no k is used, and rounding to
    // cents yields 1000,00. Unlike fmtBrl, which writes 1.000,00, the compact text is not grouped.
    linha("totals round to 1000 below the k step", 999.996, FormaCompacta::MilhaoMilReais, "R$ 1000,00");
    linha("row round to 1000 below the k step", 999.996, FormaCompacta::MilReais, "R$ 1000");
    linha("totals small", 12.5, FormaCompacta::MilhaoMilReais, "R$ 12,50");
    // Below a thousand, MilReais shows whole reais, so the tie 12.5 goes up to 13 where
    // MilhaoMilReais keeps the cents.
    linha("row small", 12.5, FormaCompacta::MilReais, "R$ 13");
    linha("totals cents", 850.4, FormaCompacta::MilhaoMilReais, "R$ 850,40");
    linha("row without decimals", 850.4, FormaCompacta::MilReais, "R$ 850");
    linha("totals zero", 0.0, FormaCompacta::MilhaoMilReais, "R$ 0,00");
    linha("row zero", 0.0, FormaCompacta::MilReais, "R$ 0");
    linha("totals negative millions", -1234567.0, FormaCompacta::MilhaoMilReais, "- R$ 1.23 mi");
    linha("row negative millions", -1234567.0, FormaCompacta::MilReais, "- R$ 1235k");
    linha("totals two and a half million", 2500000.0, FormaCompacta::MilhaoMilReais, "R$ 2.50 mi");
    linha("row two and a half million", 2500000.0, FormaCompacta::MilReais, "R$ 2500k");
    linha("totals loss", -800.0, FormaCompacta::MilhaoMilReais, "- R$ 800,00");
    linha("row loss", -800.0, FormaCompacta::MilReais, "- R$ 800");
}

// The table holds a plain double because that is a type QtTest already knows; it is wrapped in
// Dinheiro only at the call.
void TstFormatters::compactMoney() {
    QFETCH(double, valor);
    QFETCH(FormaCompacta, forma);
    QFETCH(QString, texto);
    QCOMPARE(fmtBrlCompacto(Dinheiro(valor), forma), texto);
}

// Separates true ties from decimals that only look like ties. A decimal such as 1.005 has no exact
// double, so the direction depends on whether the stored value lies just below or just above the
// written one.
void TstFormatters::fixedTwoDecimalsRoundsTiesAwayFromZero_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Expected texts: the exact binary value rounded half away from zero (printf would round the exact
    // ties 0.125, 0.625 and 1234567.125 to even).
    QTest::newRow("0.125") << 0.125 << "0.13";
    QTest::newRow("0.375") << 0.375 << "0.38";
    QTest::newRow("0.625") << 0.625 << "0.63";
    QTest::newRow("0.875") << 0.875 << "0.88";
    QTest::newRow("-0.625") << -0.625 << "-0.63";
    QTest::newRow("1.005 stored below") << 1.005 << "1.00";
    // Scaling before rounding would break this row: 2.675 is stored as about 2.67499999999999982,
    // but 2.675 * 100 comes out as exactly 267.5 and would round to 2.68. The decision has to be
    // made on the stored value itself.
    QTest::newRow("2.675 stored below") << 2.675 << "2.67";
    QTest::newRow("1.115 stored below") << 1.115 << "1.11";
    QTest::newRow("0.005 stored above") << 0.005 << "0.01";
    // Stored just above the half, so the carry runs through all the digits and adds one to the
    // integer part's length.
    QTest::newRow("999.995 stored above") << 999.995 << "1000.00";
    QTest::newRow("quarter is exact") << 10.25 << "10.25";
    // Large amounts must stay in plain digits, with no switch to exponent notation.
    QTest::newRow("large whole") << 1e15 << "1000000000000000.00";
}

void TstFormatters::fixedTwoDecimalsRoundsTiesAwayFromZero() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(fixedTwoDecimals(value), text);
    QCOMPARE(roundMoney(value), text.toDouble());
}

// Taking the address compiles only while a QString(double) form exists, so callers may pass the
// formatter as a callback. The int 42 is converted to double by the pointer's signature.
void TstFormatters::fmtBrlPrefixedIsAFunctionValue() {
    QString (*format)(double) = &fmtBrlPrefixed;
    QCOMPARE(format(42), QStringLiteral("R$ 42,00"));
}

// The text is rearranged and not validated as a date: three pieces split by dashes are reversed
// and joined with slashes, and anything else passes through unchanged.
void TstFormatters::fmtDateTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("iso date") << "2024-01-15"
                              << "15/01/2024";
    // Only two pieces, so there is no day to put first and the text is returned as it came.
    QTest::newRow("year and month only") << "2024-01"
                                         << "2024-01";
    QTest::newRow("already shown form") << "05/03/2024"
                                        << "05/03/2024";
    QTest::newRow("empty") << ""
                           << "";
    // The pieces are moved as they are, so "3" and "5" gain no leading zero. Real QDate values,
    // tested further down, are padded.
    QTest::newRow("unpadded pieces kept") << "2024-3-5"
                                          << "5/3/2024";
    // Whatever follows the date, after a T or a blank, is dropped before the pieces are turned
    // round.
    QTest::newRow("date-time with T") << "2024-01-15T10:30:00"
                                      << "15/01/2024";
    QTest::newRow("date-time with zone") << "2024-01-15T10:30:00.000Z"
                                         << "15/01/2024";
    QTest::newRow("date-time with blank") << "2024-01-15 10:30"
                                          << "15/01/2024";
}

// The QVariant overload must give the same result as the QString one, including for the empty
// text.
void TstFormatters::fmtDateTexts() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(fmtDate(text), shown);
    QCOMPARE(fmtDate(QVariant(text)), shown);
}

// Unlike the text overload, these values have numeric fields, so day and month are padded to two
// digits: 5 March becomes 05/03.
void TstFormatters::fmtDateOfDateValues() {
    QCOMPARE(fmtDate(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    QCOMPARE(fmtDate(QDateTime(QDate(2024, 12, 31), QTime(23, 59))), QStringLiteral("31/12/2024"));
    // The value's own fields: a UTC late evening is not moved to the next day.
    QCOMPARE(fmtDate(QDateTime(QDate(2024, 12, 31), QTime(23, 59), Qt::UTC)), QStringLiteral("31/12/2024"));
    QCOMPARE(fmtDate(QVariant(QDate(2025, 3, 5))), QStringLiteral("05/03/2025"));
    // The year is not padded: 987 stays three digits long, while day and month still get their
    // zeros.
    QCOMPARE(fmtDate(QDate(987, 1, 2)), QStringLiteral("02/01/987"));
}

// Whatever cannot be read as a number becomes 0.0 instead of an error, so a caller cannot tell a
// bad value from a genuine zero.
void TstFormatters::numFromApiReadsLeniently_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<double>("number");
    QTest::newRow("integer") << QJsonValue(3) << 3.0;
    QTest::newRow("double") << QJsonValue(12.5) << 12.5;
    QTest::newRow("text decimal") << QJsonValue("12.5") << 12.5;
    QTest::newRow("text with blanks") << QJsonValue("  7.25 \n") << 7.25;
    QTest::newRow("text exponent") << QJsonValue("1e3") << 1000.0;
    QTest::newRow("text negative") << QJsonValue("-0.75") << -0.75;
    QTest::newRow("text plus sign") << QJsonValue("+2") << 2.0;
    QTest::newRow("text leading point") << QJsonValue(".5") << 0.5;
    QTest::newRow("empty text") << QJsonValue("") << 0.0;
    QTest::newRow("letters") << QJsonValue("abc") << 0.0;
    // Input here uses a decimal point only. A comma makes the whole text unreadable, giving 0 and
    // not 1; Brazilian notation is left to parseBrlAmount.
    QTest::newRow("decimal comma") << QJsonValue("1,5") << 0.0;
    QTest::newRow("brazilian thousands") << QJsonValue("1.234,5") << 0.0;
    // The text must be a number from end to end; a valid prefix such as 12 is not salvaged.
    QTest::newRow("trailing letters") << QJsonValue("12abc") << 0.0;
    // Texts naming NaN or infinity also give 0, which keeps non-finite values out of later sums,
    // where a single NaN would spread to the total.
    QTest::newRow("not a number text") << QJsonValue("NaN") << 0.0;
    QTest::newRow("infinity text") << QJsonValue("inf") << 0.0;
    QTest::newRow("null") << QJsonValue() << 0.0;
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 0.0;
    // A boolean is not counted as 1, even though C++ would convert it that way.
    QTest::newRow("flag") << QJsonValue(true) << 0.0;
    QTest::newRow("list") << QJsonValue(QJsonArray{1}) << 0.0;
}

void TstFormatters::numFromApiReadsLeniently() {
    QFETCH(QJsonValue, value);
    QFETCH(double, number);
    QCOMPARE(numFromApi(value), number);
}

// Numbers and texts follow different rules: a JSON number with a fraction is cut toward zero,
// while a text must already be a whole number.
void TstFormatters::intFromApiTruncatesAndParses_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<qint64>("number");
    QTest::newRow("text integer") << QJsonValue("42") << qint64(42);
    QTest::newRow("text with blanks") << QJsonValue(" -7 ") << qint64(-7);
    // Refused and not truncated: the text "4.2" gives 0, while the number 4.99 a few rows down
    // gives 4.
    QTest::newRow("text decimal refused") << QJsonValue("4.2") << qint64(0);
    QTest::newRow("text 12.5 refused") << QJsonValue("12.5") << qint64(0);
    QTest::newRow("number truncated") << QJsonValue(4.99) << qint64(4);
    QTest::newRow("number 12.9") << QJsonValue(12.9) << qint64(12);
    QTest::newRow("negative toward zero") << QJsonValue(-12.9) << qint64(-12);
    // This is 2^53 + 1, the first whole number a double cannot hold. Passing through double on the
    // way would return 9007199254740992.
    QTest::newRow("large integer exact") << QJsonValue(qint64(9007199254740993)) << qint64(9007199254740993);
    // Twenty digits exceed the qint64 range, and a text that does not fit counts as unreadable, so
    // it gives 0 and not the largest value.
    QTest::newRow("text overflow") << QJsonValue("99999999999999999999") << qint64(0);
    QTest::newRow("empty") << QJsonValue("") << qint64(0);
    QTest::newRow("null") << QJsonValue() << qint64(0);
    QTest::newRow("flag") << QJsonValue(false) << qint64(0);
}

void TstFormatters::intFromApiTruncatesAndParses() {
    QFETCH(QJsonValue, value);
    QFETCH(qint64, number);
    QCOMPARE(intFromApi(value), number);
}

// Repeats the key rules for QVariant, plain double and QString arguments, so that the overloads do
// not drift apart from the QJsonValue one.
void TstFormatters::apiReadersOfVariants() {
    QCOMPARE(numFromApi(QVariant(3)), 3.0);
    QCOMPARE(numFromApi(QVariant(QStringLiteral("2.5"))), 2.5);
    QCOMPARE(numFromApi(QVariant(true)), 0.0);
    QCOMPARE(numFromApi(QVariant()), 0.0);
    QCOMPARE(intFromApi(QVariant(-3.7)), qint64(-3));
    QCOMPARE(intFromApi(QVariant(QStringLiteral("15"))), qint64(15));
    QCOMPARE(intFromApi(QVariant(QVariantList{1})), qint64(0));
    // Casting NaN or an out-of-range double to an integer is undefined behaviour in C++, so both
    // need handling before the cast. NaN becomes 0, and 1e30 is held at the qint64 maximum, unlike
    // an overflowing text, which gives 0.
    QCOMPARE(intFromApi(std::numeric_limits<double>::quiet_NaN()), qint64(0));
    QCOMPARE(intFromApi(1e30), std::numeric_limits<qint64>::max());
    QCOMPARE(numFromApi(QStringLiteral(" 8 ")), 8.0);
}

void TstFormatters::parseBrlAmount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<double>("value");
    QTest::newRow("masked") << "1.234,56" << true << 1234.56;
    QTest::newRow("with prefix") << "R$ 1.500,00" << true << 1500.0;
    // The comma decides what a point means: in "1.234,56" the points separate thousands, but with
    // no comma present the point is the decimal mark.
    QTest::newRow("point as decimal without comma") << "1500.5" << true << 1500.5;
    QTest::newRow("negative") << "-50,00" << true << -50.0;
    QTest::newRow("comma only") << "12,5" << true << 12.5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    // Blanks are removed everywhere, not just at the ends, so a space used as thousands separator
    // is accepted.
    QTest::newRow("blank inside") << " 1 234,00 " << true << 1234.0;
}

void TstFormatters::parseBrlAmount() {
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(double, value);
    // The leading :: is required, because inside the class the plain name finds this test slot and
    // hides the free function.
    const auto parsed = ::parseBrlAmount(text);
    // This check also guards the dereference below: on a mismatch QCOMPARE returns from the test,
    // so an empty optional is not read.
    QCOMPARE(parsed.has_value(), readable);
    if (readable)
        QCOMPARE(*parsed, value);
}

// Months count from 1 as in QDate, not from 0 as list indexes do. The neighbours 0 and 13 give an
// empty string instead of reading outside the list.
void TstFormatters::monthNames() {
    QCOMPARE(nomesMeses().size(), 12);
    QCOMPARE(nomeMes(1), QStringLiteral("Janeiro"));
    QCOMPARE(nomeMes(3), QStringLiteral("Março"));
    QCOMPARE(nomeMes(12), QStringLiteral("Dezembro"));
    QCOMPARE(nomeMes(0), QString());
    QCOMPARE(nomeMes(13), QString());
}

// The mask ignores punctuation and takes the digits as a count of cents. The old text matters when
// an edit is refused, because it is then what stays on screen.
void TstFormatters::moneyInput_data() {
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("shown");
    QTest::newRow("pasted with prefix") << ""
                                        << "R$ 1.234,56"
                                        << "1.234,56";
    QTest::newRow("single zero") << ""
                                 << "0"
                                 << "0,00";
    // With no digit left the field becomes empty; it neither keeps the old 1,00 nor shows 0,00,
    // which is reserved for a typed zero.
    QTest::newRow("letters only") << "1,00"
                                  << "abc"
                                  << "";
    // Removing the last character leaves the digits 12345, that is 12345 cents, so the separators
    // move and the text becomes 123,45.
    QTest::newRow("delete last digit") << "1.234,56"
                                       << "1.234,5"
                                       << "123,45";
    QTest::newRow("twelve digits") << ""
                                   << "999999999999"
                                   << "9.999.999.999,99";
    // Twelve digits is the limit. One more refuses the whole edit and returns the old text,
    // instead of cutting the surplus as the date mask does.
    QTest::newRow("thirteen digits refused") << "1.234,56"
                                             << "1234567890123"
                                             << "1.234,56";
    QTest::newRow("leading zeros vanish") << ""
                                          << "000123"
                                          << "1,23";
    // A typed comma or point adds no digit, so the cents are unchanged and the extra mark
    // disappears.
    QTest::newRow("decimal key appended") << "1.234,56"
                                          << "1.234,56,"
                                          << "1.234,56";
    QTest::newRow("point key appended") << "12,34"
                                        << "12,34."
                                        << "12,34";
}

void TstFormatters::moneyInput() {
    QFETCH(QString, oldText);
    QFETCH(QString, newText);
    QFETCH(QString, shown);
    const MoneyInputFormatter formatter;
    const auto oldValue = TextEditingValue::collapsed(oldText, int(oldText.size()));
    const auto result =
        formatter.formatEditUpdate(oldValue, TextEditingValue::collapsed(newText, int(newText.size())));
    QCOMPARE(result.text, shown);
    // Reformatting shifts the separators, so the cursor is put at the end of the new text and any
    // selection is collapsed.
    QCOMPARE(result.cursor(), int(shown.size()));
    QCOMPARE(result.selectionStart, result.selectionEnd);
}

// Feeds each result back in as the next old value, as a live field does. Digits enter from the
// right: 1 is one cent, 12 is twelve, and the thousands point appears with the sixth digit.
void TstFormatters::moneyInputTypingSequence() {
    const MoneyInputFormatter formatter;
    TextEditingValue value;
    QStringList shown;
    for (QChar digit : QStringLiteral("123456")) {
        const QString typed = value.text + digit;
        value = formatter.formatEditUpdate(value, TextEditingValue::collapsed(typed, int(typed.size())));
        shown << value.text;
    }
    QCOMPARE(shown, QStringList({"0,01", "0,12", "1,23", "12,34", "123,45", "1.234,56"}));
}

// The mask keeps the digits, places slashes after the second and fourth, and cuts at eight digits.
void TstFormatters::dateMask_data() {
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one digit") << "1"
                               << "1";
    QTest::newRow("three digits") << "123"
                                  << "12/3";
    QTest::newRow("five digits") << "12345"
                                 << "12/34/5";
    QTest::newRow("nine digits cut") << "123456789"
                                     << "12/34/5678";
    QTest::newRow("slash deleted comes back") << "123"
                                              << "12/3";
    // Grouping is by position alone. The digits 20240115 become 20/24/0115, so a pasted ISO date
    // is not reordered and the result need not be a real date.
    QTest::newRow("pasted iso date") << "2024-01-15"
                                     << "20/24/0115";
    QTest::newRow("full date") << "15/01/2024"
                               << "15/01/2024";
}

void TstFormatters::dateMask() {
    QFETCH(QString, newText);
    QFETCH(QString, shown);
    const DateMaskInputFormatter formatter;
    // The cursor is deliberately passed in at 1 and not at the end, to show that the result moves
    // it to the end wherever it was.
    const auto result = formatter.formatEditUpdate({}, TextEditingValue::collapsed(newText, 1));
    QCOMPARE(result.text, shown);
    QCOMPARE(result.cursor(), int(shown.size()));

    // Without digits the text is cleared but the incoming selection, 1 to 3, is returned
    // untouched, so here the positions can lie beyond the text.
    const auto emptied = formatter.formatEditUpdate({}, TextEditingValue{QStringLiteral("ab/"), 1, 3});
    QCOMPARE(emptied, (TextEditingValue{QString(), 1, 3}));
}

// Runs the money mask through real key events, which also proves that the validator rewrites the
// field's text and cursor and does not merely accept or reject.
void TstFormatters::moneyFieldTypingAndKeypadDecimal() {
    QLineEdit field;
    InputFormatterValidator::install(&field, {std::make_shared<MoneyInputFormatter>()});
    QTest::keyClicks(&field, QStringLiteral("12345"));
    QCOMPARE(field.text(), QStringLiteral("123,45"));
    // The keypad's decimal key (a "." or "," by layout) adds no digit, so the amount stays.
    QTest::keyClick(&field, Qt::Key_Period, Qt::KeypadModifier, '.');
    QTest::keyClick(&field, Qt::Key_Comma, Qt::KeypadModifier, ',');
    QCOMPARE(field.text(), QStringLiteral("123,45"));
    QTest::keyClicks(&field, QStringLiteral("6"));
    QCOMPARE(field.text(), QStringLiteral("1.234,56"));
    QCOMPARE(field.cursorPosition(), int(field.text().size()));
    // Backspace removes the 6 and leaves "1.234,5", whose digits 12345 are regrouped as 123,45.
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), QStringLiteral("123,45"));
    // A digit typed in the middle is read in place, the cursor then goes to the end.
    field.setCursorPosition(0);
    // The 9 lands in front of "123,45", so the digits read 912345 and the amount becomes 9.123,45.
    QTest::keyClicks(&field, QStringLiteral("9"));
    QCOMPARE(field.text(), QStringLiteral("9.123,45"));
    QCOMPARE(field.cursorPosition(), int(field.text().size()));
}

void TstFormatters::moneyFieldRefusesThirteenthDigitAndFormatsSetText() {
    QLineEdit field;
    InputFormatterValidator::install(&field, {std::make_shared<MoneyInputFormatter>()});
    QTest::keyClicks(&field, QStringLiteral("999999999999"));
    QCOMPARE(field.text(), QStringLiteral("9.999.999.999,99"));
    QTest::keyClicks(&field, QStringLiteral("9"));
    QCOMPARE(field.text(), QStringLiteral("9.999.999.999,99"));

    // Text set from code passes through the same mask, so the digits are taken as cents: "150000"
    // means 1.500,00 and not 150 thousand. Callers should pass a text that already has its two
    // decimals.
    field.setText(QStringLiteral("150000"));
    QCOMPARE(field.text(), QStringLiteral("1.500,00"));
    // A refused setText leaves the previous amount standing, so code cannot assume that the field
    // holds what it has just set.
    field.setText(QStringLiteral("1234567890123"));
    QCOMPARE(field.text(), QStringLiteral("1.500,00"));
    // Deleting everything must give a truly empty field, so that "no amount" stays distinct from
    // 0,00.
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    QCOMPARE(field.text(), QString());
}

void TstFormatters::dateFieldMasksTyping() {
    QLineEdit field;
    InputFormatterValidator::install(&field, {std::make_shared<DateMaskInputFormatter>()});
    QTest::keyClicks(&field, QStringLiteral("15012024"));
    QCOMPARE(field.text(), QStringLiteral("15/01/2024"));
    // A ninth digit is cut off, leaving the complete date as it was.
    QTest::keyClicks(&field, QStringLiteral("7"));
    QCOMPARE(field.text(), QStringLiteral("15/01/2024"));
    field.clear();
    QTest::keyClicks(&field, QStringLiteral("123"));
    QCOMPARE(field.text(), QStringLiteral("12/3"));
    // Deleting the "/" leaves the same digits: the mask writes it again with the cursor at the end.
    field.setCursorPosition(3);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), QStringLiteral("12/3"));
    QCOMPARE(field.cursorPosition(), 4);
}

// Needed for the reason column of the table below, just as for FormaCompacta above. It names the
// nested type in full because the short alias R exists only inside the data function.
Q_DECLARE_METATYPE(ValorDigitado::Recusa)

// Every money field reads through one reader: what it gives is whole cents, and what the ledger could not
// book is refused with its reason.
void TstFormatters::typedMoney_data() {
    using R = ValorDigitado::Recusa;
    // The reason is compared in every row, the amount only where the reason is Nenhuma; in the
    // refused rows 0.0 merely fills the cell.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceitaNegativo");
    QTest::addColumn<double>("valor");
    QTest::addColumn<R>("recusa");
    QTest::newRow("pt-BR with thousands") << "1.234,56" << false << 1234.56 << R::Nenhuma;
    QTest::newRow("currency sign and blanks") << " R$ 2.119,67 " << false << 2119.67 << R::Nenhuma;
    QTest::newRow("point as decimal mark") << "12.5" << false << 12.5 << R::Nenhuma;
    QTest::newRow("one decimal") << "0,1" << false << 0.1 << R::Nenhuma;
    // Twelve digits before the comma is the largest accepted size. The limit counts significant
    // digits, so the next row's long run of zeros before 1 still passes.
    QTest::newRow("12 integer digits") << "999999999999,99" << false << 999999999999.99 << R::Nenhuma;
    QTest::newRow("leading zeros do not count") << "0000000000001,00" << false << 1.0 << R::Nenhuma;
    QTest::newRow("minus where allowed") << "-5" << true << -5.0 << R::Nenhuma;
    QTest::newRow("empty") << "  " << false << 0.0 << R::Vazio;
    // The minus gets its own reason, separate from Invalido, since the text is a readable number
    // that this field does not accept. The same "-5" passes two rows above with the flag set.
    QTest::newRow("minus") << "-5" << false << 0.0 << R::Negativo;
    // A general number parser would take 1e15 as a valid value, so exponent notation has to be
    // refused explicitly, in either letter case.
    QTest::newRow("exponent") << "1e15" << false << 0.0 << R::Invalido;
    QTest::newRow("exponent, capital") << "1E2" << false << 0.0 << R::Invalido;
    QTest::newRow("letters") << "dez" << false << 0.0 << R::Invalido;
    QTest::newRow("two decimal marks") << "1,2,3" << false << 0.0 << R::Invalido;
    QTest::newRow("three decimals") << "0,333" << false << 0.0 << R::Decimais;
    // With no comma the point is the decimal mark, so "12.345" has three decimals and is refused;
    // it is not read as twelve thousand. In the next row a comma is present, so the points count
    // as thousands separators.
    QTest::newRow("three decimals after a point") << "12.345" << false << 0.0 << R::Decimais;
    QTest::newRow("13 integer digits") << "1.000.000.000.000,00" << false << 0.0 << R::Grande;
}

void TstFormatters::typedMoney() {
    QFETCH(QString, texto);
    QFETCH(bool, aceitaNegativo);
    QFETCH(double, valor);
    QFETCH(ValorDigitado::Recusa, recusa);
    const ValorDigitado v = lerValorDigitado(texto, aceitaNegativo);
    // The reason is compared before the value, so a failing row reports why the text was refused
    // or accepted.
    QCOMPARE(v.recusa, recusa);
    // A value is present exactly when nothing was refused, so callers may test either member.
    QCOMPARE(v.valor.has_value(), recusa == ValorDigitado::Recusa::Nenhuma);
    if (v.valor)
        QCOMPARE(*v.valor, valor);
}

// Supplies main() with an application object, which must exist before any QLineEdit is created.
// The .moc include after it is needed because the Q_OBJECT class is defined in this .cpp and not
// in a header.
QTEST_MAIN(TstFormatters)
#include "tst_formatters.moc"
