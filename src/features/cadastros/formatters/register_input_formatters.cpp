/*
 * Formats the register fields while the user types. Each formatter takes the field's proposed
 * value and returns the one to show: a rewritten text, or the old value when the edit is refused.
 * Masked fields are rebuilt from their bare digits on each edit, so separators already in the text
 * do no harm, and the cursor goes to the end. The percentage and decimal fields only drop
 * characters and keep the selection they are given.
 */
#include "features/cadastros/formatters/register_input_formatters.h"

#include "core/json/json_numero.h"
#include "core/numeros/numero_texto.h"

#include <cmath>

namespace {

// Compares with "0" to "9" because QChar::isDigit also accepts the digits of other scripts.
QString digitsOf(const QString& s) {
    QString out;
    for (QChar c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

QString keepDigitsAndSeparators(const QString& s) {
    QString out;
    for (QChar c : s) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') ||
            c == QLatin1Char('.'))
            out += c;
    }
    return out;
}

// "." before every group of three digits counted from the right.
QString groupThousands(const QString& digits) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // For "1234567" the points go before indexes 1 and 4, giving "1.234.567"; i > 0 prevents a
        // leading point in "123456".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits.at(i);
    }
    return out;
}

// "R$ " + grouped whole part + "," + two cent digits, from a non-negative count of cents written as digits.
QString moneyFromCentDigits(QString cents) {
    // Zeros shown by the previous edit are dropped before padding to three digits. Typing 1 after
    // "R$ 0,05" brings "0051", which becomes "51", then "051", and shows "R$ 0,51".
    while (cents.size() > 1 && cents.startsWith(QLatin1Char('0')))
        cents.remove(0, 1);
    while (cents.size() < 3)
        cents.prepend(QLatin1Char('0'));
    return QStringLiteral("R$ ") + groupThousands(cents.left(cents.size() - 2)) + QLatin1Char(',') +
           cents.right(2);
}

// "1.234" style grouping of CPF and RGP digits: 1-3 "." 4-6 "." 7-9, each separator only once the next digit
// exists.
QString groupNineDigits(const QString& d) {
    QString out = d.size() > 3 ? d.left(3) + QLatin1Char('.') + d.mid(3, 3) : d;
    if (d.size() > 6)
        out += QLatin1Char('.') + d.mid(6, 3);
    return out;
}

TextEditingValue withText(const TextEditingValue& v, const QString& text) {
    return {text, v.selectionStart, v.selectionEnd};
}

// The formatters that rewrite the text put the cursor at its end.
TextEditingValue collapsedAtEnd(const QString& text) {
    return TextEditingValue::collapsed(text, int(text.size()));
}

} // namespace

TextEditingValue CnpjInputFormatter::formatEditUpdate(const TextEditingValue&,
                                                      const TextEditingValue& newValue) const {
    const QString d = digitsOf(newValue.text).left(14);
    QString out;
    // The twelfth digit switches the mask: "12345678901" shows as "123.456.789-01", and
    // "123456780001" as "12.345.678/0001".
    if (d.size() > 11) {
        out = d.left(2) + QLatin1Char('.') + d.mid(2, 3) + QLatin1Char('.') + d.mid(5, 3) + QLatin1Char('/') +
              d.mid(8, 4);
        if (d.size() > 12)
            out += QLatin1Char('-') + d.mid(12);
    } else {
        out = groupNineDigits(d);
        if (d.size() > 9)
            out += QLatin1Char('-') + d.mid(9);
    }
    return collapsedAtEnd(out);
}

TextEditingValue TelInputFormatter::formatEditUpdate(const TextEditingValue&,
                                                     const TextEditingValue& newValue) const {
    const QString d = digitsOf(newValue.text).left(11);
    QString out;
    // A separator is added only together with the digit after it, so erasing that digit removes
    // both. A trailing separator would come back after every backspace. "11987654321" gives "(11)
    // 98765-4321".
    for (int i = 0; i < d.size(); ++i) {
        if (i == 0)
            out += QLatin1Char('(');
        else if (i == 2)
            out += QStringLiteral(") ");
        else if (i == 7)
            out += QLatin1Char('-');
        out += d.at(i);
    }
    return collapsedAtEnd(out);
}

TextEditingValue RealInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                      const TextEditingValue& newValue) const {
    const QString d = digitsOf(newValue.text);
    // A cleared field stays empty instead of showing "R$ 0,00".
    if (d.isEmpty())
        return TextEditingValue{};
    if (d.size() > 12)
        return oldValue;
    return collapsedAtEnd(moneyFromCentDigits(d));
}

QString RealInputFormatter::format(const QString& text) {
    if (text.isEmpty())
        return text;
    const std::optional<double> lido = jsonnum::lerTexto(text);
    if (!lido)
        return text;
    const double n = *lido;
    // std::round rounds halves away from zero; 1.005 * 100 is stored just below 100.5 and gives 100.
    const double cents = std::round(n * 100.0);
    // The sign is taken after rounding, so -0.001 gives "R$ 0,00" without a minus.
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const QString money = moneyFromCentDigits(QString::number(std::fabs(cents), 'f', 0));
    // mid(3) drops the "R$ " so that the minus can follow it: -12.5 becomes "R$ -12,50".
    return sign.isEmpty() ? money : QStringLiteral("R$ -") + money.mid(3);
}

TextEditingValue PctInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                     const TextEditingValue& newValue) const {
    const QString cleaned = keepDigitsAndSeparators(newValue.text);
    const std::optional<double> v = numtexto::lerC(numtexto::virgulaComoPonto(cleaned));
    // Only a readable number above 100 is refused; text that does not parse is kept, so that
    // typing can go on.
    if (v && *v > 100.0)
        return oldValue;
    return withText(newValue, cleaned);
}

TextEditingValue DiaVencInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                         const TextEditingValue& newValue) const {
    const QString d = digitsOf(newValue.text);
    if (d.isEmpty())
        return TextEditingValue{};
    QString significant = d;
    // The zeros are dropped only for the check, and the text returned keeps them: "05" stays "05".
    // A lone "0" passes because it may be the start of "05"; diaVencimentoValido refuses it later.
    while (significant.size() > 1 && significant.startsWith(QLatin1Char('0')))
        significant.remove(0, 1);
    // The length is tested first because toInt gives 0 for a number too large for an int, which
    // would pass as a day.
    if (significant.size() > 2 || significant.toInt() > 31)
        return oldValue;
    return collapsedAtEnd(d);
}

TextEditingValue DecimalInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                         const TextEditingValue& newValue) const {
    const QString cleaned = keepDigitsAndSeparators(newValue.text);
    // Commas and points count together, so "1.234,5" is refused and the old value stays.
    const auto separators = cleaned.count(QLatin1Char(',')) + cleaned.count(QLatin1Char('.'));
    if (separators >= 2)
        return oldValue;
    return withText(newValue, cleaned);
}

TextEditingValue RgpInputFormatter::formatEditUpdate(const TextEditingValue&,
                                                     const TextEditingValue& newValue) const {
    // Upper-cased before the filter, so that typed small letters are kept as capitals.
    const QString upper = newValue.text.toUpper();
    QString letters;
    for (QChar c : upper) {
        if (letters.size() < 3 && c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            letters += c;
    }
    const QString d = digitsOf(upper).left(10);
    // Without digits there is no dash and no default prefix, so the field can be emptied.
    if (d.isEmpty())
        return collapsedAtEnd(letters);
    // Digits typed alone get the prefix: "1234" becomes "RGP-123.4", and "1234567890" becomes
    // "RGP-123.456.789-0".
    QString out =
        (letters.isEmpty() ? QStringLiteral("RGP") : letters) + QLatin1Char('-') + groupNineDigits(d);
    if (d.size() > 9)
        out += QLatin1Char('-') + d.mid(9, 1);
    return collapsedAtEnd(out);
}
