/*
 * Drives the text formatters and money converters of the registration fields through single edits
 * and checks what each one shows or returns. Most tests come in pairs: a `_data` slot fills a
 * table of named rows, and the slot with the same base name runs once per row and fetches the
 * columns. The two helpers at the top turn plain strings into editing values, so a row only has to
 * give the text before and after an edit. No state is kept in the test class, so rows and slots
 * can be added or reordered freely.
 */
#include "features/cadastros/data/decimal_text.h"
#include "features/cadastros/formatters/register_input_formatters.h"

#include <QTest>
#include <memory>

// Lets the pointer type travel through a QTest data column. The macro has to stand outside any
// namespace, and since `F` below is only an alias of the same type, this one declaration covers
// it.
Q_DECLARE_METATYPE(std::shared_ptr<TextInputFormatter>)

namespace {

// Builds the value a field holds right after typing: nothing selected and the cursor behind the
// last character. The position counts UTF-16 units, as QString does.
TextEditingValue atEnd(const QString& t) {
    return TextEditingValue::collapsed(t, int(t.size()));
}

using F = std::shared_ptr<TextInputFormatter>;

// Applies a formatter to one edit that turns `from` into `typed` with the cursor at the end.
QString edit(const TextInputFormatter& f, const QString& from, const QString& typed) {
    // Only the text is handed back and the resulting selection is dropped, so cursor behaviour
    // needs its own checks in cursorJumpsToEndOrStaysAsProposed.
    return f.formatEditUpdate(atEnd(from), atEnd(typed)).text;
}

// Types the characters one by one, as a user would, and returns what each keystroke shows.
QStringList typeChars(const TextInputFormatter& f, const QString& chars) {
    // Each formatted result becomes the starting text of the next keystroke, so the formatter has
    // to cope with its own output. For money, "1" shows "R$ 0,01"; typing "2" then proposes "R$
    // 0,012", whose digits read as 12 cents and show "R$ 0,12".
    QStringList shown;
    QString current;
    for (QChar c : chars) {
        current = edit(f, current, current + c);
        shown << current;
    }
    return shown;
}

} // namespace

class TstRegisterFormatters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One table serves all seven formatters. The rows share the formatter instances through the
    // shared pointers, which keep them alive after this function returns, until the table itself
    // is gone.
    void formatEdit_data() {
        // The values streamed into a row must follow the order and exact types of these columns;
        // `before` is also the text expected back when an edit is refused.
        QTest::addColumn<F>("formatter");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("shown");
        const F cnpj = std::make_shared<CnpjInputFormatter>();
        const F tel = std::make_shared<TelInputFormatter>();
        const F real = std::make_shared<RealInputFormatter>();
        const F pct = std::make_shared<PctInputFormatter>();
        const F dia = std::make_shared<DiaVencInputFormatter>();
        const F dec = std::make_shared<DecimalInputFormatter>();
        const F rgp = std::make_shared<RgpInputFormatter>();

        // A separator appears only once a digit follows it, so three digits stay bare and the
        // fourth brings the dot.
        QTest::newRow("cpf 3 digits no separator") << cnpj << ""
                                                   << "123"
                                                   << "123";
        QTest::newRow("cpf 4 digits") << cnpj << "123"
                                      << "1234"
                                      << "123.4";
        QTest::newRow("cpf 7 digits") << cnpj << ""
                                      << "1234567"
                                      << "123.456.7";
        QTest::newRow("cpf 11 digits") << cnpj << ""
                                       << "12345678901"
                                       << "123.456.789-01";
        // The digit count picks the mask: up to 11 digits are grouped 3.3.3-2, and the twelfth
        // regroups the whole text as 2.3.3/4-2.
        QTest::newRow("cnpj 12 digits") << cnpj << ""
                                        << "123456789012"
                                        << "12.345.678/9012";
        QTest::newRow("cnpj 14 digits") << cnpj << ""
                                        << "12345678901234"
                                        << "12.345.678/9012-34";
        // Surplus digits are cut from the end here instead of the edit being refused, so a long
        // paste still fills the field.
        QTest::newRow("cnpj 15 pasted keeps 14") << cnpj << ""
                                                 << "123456789012345"
                                                 << "12.345.678/9012-34";
        // Removing only the dot leaves the digits 1234, and formatting them puts the dot back. The
        // shown text therefore does not change.
        QTest::newRow("cpf deleting the dot") << cnpj << "123.4"
                                              << "1234"
                                              << "123.4";
        QTest::newRow("cpf empty") << cnpj << "1"
                                   << ""
                                   << "";

        QTest::newRow("tel 11 digits") << tel << ""
                                       << "11987654321"
                                       << "(11) 98765-4321";
        // Ten digits use the same mask as eleven: the hyphen comes after the fifth digit behind
        // the area code, which leaves three digits at the end.
        QTest::newRow("tel 10 digits fixed mask") << tel << ""
                                                  << "1133334444"
                                                  << "(11) 33334-444";
        QTest::newRow("tel 12 digits keeps 11") << tel << ""
                                                << "119876543210"
                                                << "(11) 98765-4321";
        QTest::newRow("tel empty") << tel << "(1"
                                   << ""
                                   << "";

        // The digits are read as a count of cents: 123456 becomes 1234,56, and the thousands dot
        // is added afterwards.
        QTest::newRow("real digits are cents") << real << ""
                                               << "123456"
                                               << "R$ 1.234,56";
        QTest::newRow("real single zero") << real << ""
                                          << "0"
                                          << "R$ 0,00";
        // Deleting the last character drops one digit, so 123456 becomes 12345 cents and the whole
        // amount shifts right to 123,45.
        QTest::newRow("real delete last char") << real << "R$ 1.234,56"
                                               << "R$ 1.234,5"
                                               << "R$ 123,45";
        // Losing the "$" changes no digit, so the full prefix is rebuilt.
        QTest::newRow("real delete in prefix") << real << "R$ 1.234,56"
                                               << "R 1.234,56"
                                               << "R$ 1.234,56";
        QTest::newRow("real paste formatted") << real << ""
                                              << "R$ 1.234,56"
                                              << "R$ 1.234,56";
        QTest::newRow("real 12 digits") << real << ""
                                        << "123456789012"
                                        << "R$ 1.234.567.890,12";
        // Twelve digits are the limit. A thirteenth brings back the previous text, unlike the
        // document and phone masks, which cut the surplus.
        QTest::newRow("real 13 digits refused") << real << "R$ 1.234.567.890,12"
                                                << "R$ 1.234.567.890,123"
                                                << "R$ 1.234.567.890,12";
        // Without a digit the field becomes empty rather than "R$ 0,00"; otherwise the user could
        // never clear it.
        QTest::newRow("real no digits") << real << "R$ 0,01"
                                        << "R$ ,"
                                        << "";

        QTest::newRow("pct comma") << pct << "12"
                                   << "12,5"
                                   << "12,5";
        QTest::newRow("pct 100") << pct << "10"
                                 << "100"
                                 << "100";
        // The upper limit is 100 inclusive. "100," still passes because its value is 100, but
        // adding the 5 makes it 100,5 and the earlier text returns.
        QTest::newRow("pct 100,5 refused") << pct << "100,"
                                           << "100,5"
                                           << "100,";
        QTest::newRow("pct 150 refused") << pct << "15"
                                         << "150"
                                         << "15";
        // The limit applies only to text that reads as a number. "1,2,3" does not, so it is let
        // through unchanged.
        QTest::newRow("pct unparsable accepted") << pct << "1,2,"
                                                 << "1,2,3"
                                                 << "1,2,3";
        QTest::newRow("pct percent sign dropped") << pct << "10"
                                                  << "10%"
                                                  << "10";
        QTest::newRow("pct empty") << pct << "1"
                                   << ""
                                   << "";

        QTest::newRow("dia 32 refused") << dia << "3"
                                        << "32"
                                        << "3";
        QTest::newRow("dia 31") << dia << "3"
                                << "31"
                                << "31";
        // The limit looks at the value, not the length: "00031" is 31 and keeps its zeros.
        QTest::newRow("dia leading zeros kept") << dia << "0003"
                                                << "00031"
                                                << "00031";
        QTest::newRow("dia 05") << dia << "0"
                                << "05"
                                << "05";
        // Zero is accepted while typing, since it may be the start of an entry such as "05".
        QTest::newRow("dia 0") << dia << ""
                               << "0"
                               << "0";
        QTest::newRow("dia letters dropped") << dia << ""
                                             << "1a"
                                             << "1";
        // A number too large for an integer type must be refused like any other day above 31, not
        // wrapped or let through.
        QTest::newRow("dia long number refused") << dia << "1"
                                                 << "10000000000000000000000"
                                                 << "1";

        QTest::newRow("decimal comma") << dec << "1"
                                       << "1,5"
                                       << "1,5";
        // Comma and point are both accepted and neither is converted into the other.
        QTest::newRow("decimal point") << dec << "1"
                                       << "1.5"
                                       << "1.5";
        QTest::newRow("decimal second comma refused") << dec << "1,5"
                                                      << "1,5,"
                                                      << "1,5";
        // One separator is allowed in total, so a point after a comma is refused just like a
        // second comma.
        QTest::newRow("decimal second point refused") << dec << "1,5"
                                                      << "1,5."
                                                      << "1,5";
        QTest::newRow("decimal letters dropped") << dec << "1"
                                                 << "1a"
                                                 << "1";

        // Digits without letters get the prefix "RGP"; letters typed by the user take its place,
        // as "sp123" shows below.
        QTest::newRow("rgp one digit") << rgp << ""
                                       << "1"
                                       << "RGP-1";
        QTest::newRow("rgp ten digits") << rgp << ""
                                        << "1234567890"
                                        << "RGP-123.456.789-0";
        QTest::newRow("rgp own letters") << rgp << ""
                                         << "sp123"
                                         << "SP-123";
        // At most three letters form the prefix. From "abcd12" the "d" is dropped, the rest is
        // upper-cased, and the digits follow the hyphen.
        QTest::newRow("rgp three letters") << rgp << ""
                                           << "abcd12"
                                           << "ABC-12";
        // With no digits left the hyphen goes too, so the next backspace reaches the letters
        // instead of removing a hyphen that would return.
        QTest::newRow("rgp delete last digit") << rgp << "RGP-1"
                                               << "RGP-"
                                               << "RGP";
        QTest::newRow("rgp fourth letter ignored") << rgp << "RGP-12"
                                                   << "RGP-12x"
                                                   << "RGP-12";
        QTest::newRow("rgp letters only") << rgp << ""
                                          << "xyz"
                                          << "XYZ";
        QTest::newRow("rgp empty") << rgp << "R"
                                   << ""
                                   << "";
    }
    void formatEdit() {
        QFETCH(F, formatter);
        QFETCH(QString, before);
        QFETCH(QString, proposed);
        QFETCH(QString, shown);
        // `edit` takes a reference, so the shared pointer fetched from the row is dereferenced;
        // the row keeps the object alive during the call.
        QCOMPARE(edit(*formatter, before, proposed), shown);
    }

    void typingShowsEachStep() {
        QCOMPARE(typeChars(RealInputFormatter(), "123456"),
                 QStringList({"R$ 0,01", "R$ 0,12", "R$ 1,23", "R$ 12,34", "R$ 123,45", "R$ 1.234,56"}));
        QCOMPARE(typeChars(TelInputFormatter(), "119"), QStringList({"(1", "(11", "(11) 9"}));
    }

    void cursorJumpsToEndOrStaysAsProposed() {
        // The cursor sits in the middle, after "12", to tell a formatter that moves it from one
        // that leaves it.
        const TextEditingValue proposed{"1234", 2, 2};
        const TextEditingValue cnpj = CnpjInputFormatter().formatEditUpdate({}, proposed);
        // Position 5 is the length of "123.4": masks insert characters, so the cursor goes to the
        // end. The outer parentheses keep the commas in the braces from splitting the macro
        // arguments.
        QCOMPARE(cnpj, (TextEditingValue{"123.4", 5, 5}));
        // Percentage and decimal keep the proposed selection: the user may be editing in the middle.
        const TextEditingValue pct = PctInputFormatter().formatEditUpdate({}, TextEditingValue{"12,5", 1, 1});
        QCOMPARE(pct, (TextEditingValue{"12,5", 1, 1}));
        QCOMPARE(RealInputFormatter().formatEditUpdate(atEnd("R$ 0,01"), {}), TextEditingValue{});
    }

    void realFormat_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("integer") << "1500"
                                 << "R$ 1.500,00";
        QTest::newRow("one decimal") << "1234.5"
                                     << "R$ 1.234,50";
        // 0.125 is exact in binary, a true half, and rounds up to 0,13. The next row's 1.005 is
        // stored slightly below the half and so rounds down to 1,00.
        QTest::newRow("half rounds up") << "0.125"
                                        << "R$ 0,13";
        QTest::newRow("binary just below half") << "1.005"
                                                << "R$ 1,00";
        QTest::newRow("million") << "1000000"
                                 << "R$ 1.000.000,00";
        QTest::newRow("empty") << ""
                               << "";
        // Text that is no number comes back as it is, so a stored remark is not lost on display.
        QTest::newRow("not a number") << "abc"
                                      << "abc";
        QTest::newRow("already formatted") << "R$ 1.500,00"
                                           << "R$ 1.500,00";
        QTest::newRow("spaces trimmed") << " 12 "
                                        << "R$ 12,00";
    }
    void realFormat() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(RealInputFormatter::format(stored), shown);
    }

    void decimalFromText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("sent");
        // A comma marks the decimals, so the dots before it are thousands separators and are
        // dropped.
        QTest::newRow("money with comma") << "R$ 1.234,56" << 1234.56;
        QTest::newRow("comma decimal") << "12,5" << 12.5;
        QTest::newRow("integer") << "1500" << 1500.0;
        // Without a comma the dot counts as the decimal point even behind "R$", so "1.500" is 1.5
        // and not 1500.
        QTest::newRow("dots without comma read as decimal point") << "R$ 1.500" << 1.5;
        QTest::newRow("point decimal") << "1234.56" << 1234.56;
        QTest::newRow("empty") << "" << 0.0;
        // Unreadable text gives 0, the same as an empty field. A caller that must tell the two
        // from a real zero needs an optional result, as lerMoedaAjuste returns.
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("spaces inside") << "R$ 2 000,00" << 2000.0;
        // QString's own number parsing accepts "inf", so infinity has to be turned away
        // separately.
        QTest::newRow("infinity is not a number") << "inf" << 0.0;
    }
    void decimalFromText() {
        QFETCH(QString, typed);
        QFETCH(double, sent);
        // The leading `::` reaches the free function; without it the name would find this slot of
        // the same name.
        QCOMPARE(::decimalFromText(typed), sent);
    }

    void lerMoedaAjuste_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<double>("value");
        QTest::newRow("money") << "R$ 1.234,56" << true << 1234.56;
        QTest::newRow("comma") << "12,5" << true << 12.5;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("spaces only") << "   " << false << 0.0;
        QTest::newRow("not a number") << "abc" << false << 0.0;
    }
    void lerMoedaAjuste() {
        QFETCH(QString, typed);
        QFETCH(bool, hasValue);
        QFETCH(double, value);
        const std::optional<double> v = ::lerMoedaAjuste(typed);
        QCOMPARE(v.has_value(), hasValue);
        // An empty optional must not be dereferenced, so the value is compared only where the row
        // expects one.
        if (hasValue)
            QCOMPARE(*v, value);
    }

    void formatarMoedaAjuste_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("integer") << "1500"
                                 << "R$ 1.500,00";
        QTest::newRow("fraction") << "1500.5"
                                  << "R$ 1.500,50";
        // A stored zero is a real amount and is shown, unlike an empty text.
        QTest::newRow("zero") << "0"
                              << "R$ 0,00";
        // Text that already carries the mask must survive another pass, or reopening a saved value
        // would change it.
        QTest::newRow("typed money round trip") << "R$ 2.000,00"
                                                << "R$ 2.000,00";
        QTest::newRow("not a number kept") << "a combinar"
                                           << "a combinar";
    }
    void formatarMoedaAjuste() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(::formatarMoedaAjuste(stored), shown);
    }
};

// Runs the slots with a core application only, so no display is needed. The moc file is included
// below because a Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_GUILESS_MAIN(TstRegisterFormatters)
#include "tst_register_formatters.moc"
