#include "shared/utils/formatters.h"

#include "core/numeros/numero_texto.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Inserts "." between each group of three digits of the whole part, which ends at the decimal comma.
QString groupThousands(const QString& text, qsizetype wholeEnd) {
    qsizetype firstDigit = 0;
    while (firstDigit < wholeEnd && !text.at(firstDigit).isDigit())
        ++firstDigit;
    QString out;
    out.reserve(text.size() + (wholeEnd - firstDigit) / 3);
    out.append(QStringView(text).left(firstDigit));
    for (qsizetype i = firstDigit; i < wholeEnd; ++i) {
        out.append(text.at(i));
        const qsizetype remaining = wholeEnd - i - 1;
        if (remaining > 0 && remaining % 3 == 0)
            out.append(QLatin1Char('.'));
    }
    out.append(QStringView(text).mid(wholeEnd));
    return out;
}

bool isZeroText(const QString& fixed) {
    for (QChar c : fixed) {
        if (c.isDigit() && c != QLatin1Char('0'))
            return false;
    }
    return true;
}

} // namespace

namespace {

// "R$" and the figure are held together by a non-breaking space: a wrapping line never leaves "R$" at its
// end and the figure on the next.
const QString kReais = QStringLiteral("R$\u00A0");
const QString kMenosReais = QStringLiteral("- R$\u00A0");

// Below this magnitude a two-decimal text read back to the nearest double prints as the same text again
// (the doubles there are less than a thousandth apart), so rounding first and formatting the rounded value
// give the digits of the first rounding.
constexpr double kUmaVoltaExata = 1e13;

// fmtBrlPrefixed of an amount under kUmaVoltaExata, from one rounding written straight into the text: the
// lists format every amount of thousands of rows.
QString brlPrefixadoDireto(double value) {
    std::array<char, 40> buffer{};
    char* fim = nullptr;
    if (const auto tie = exactTieThousandths(value)) {
        const std::int64_t cents = (*tie + (*tie < 0 ? -5 : 5)) / 10;
        const std::uint64_t magnitude =
            cents < 0 ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
        char* p = buffer.data();
        if (cents < 0)
            *p++ = '-';
        p = std::to_chars(p, buffer.data() + buffer.size(), magnitude / 100).ptr;
        *p++ = '.';
        *p++ = char('0' + magnitude % 100 / 10);
        *p++ = char('0' + magnitude % 10);
        fim = p;
    } else {
        fim = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2)
                  .ptr;
    }
    const char* inicio = buffer.data();
    bool negativo = *inicio == '-';
    if (negativo)
        ++inicio;
    const char* ponto = std::find(inicio, static_cast<const char*>(fim), '.');
    bool zero = true;
    for (const char* p = inicio; p < fim; ++p)
        zero = zero && (*p == '0' || *p == '.');
    if (zero)
        negativo = false; // "-0.00" reads back as -0.0, which is not below zero
    QString out;
    out.reserve(8 + (fim - inicio) * 4 / 3);
    out.append(negativo ? kMenosReais : kReais);
    for (const char* p = inicio; p < ponto; ++p) {
        out.append(QLatin1Char(*p));
        const auto restantes = ponto - p - 1;
        if (restantes > 0 && restantes % 3 == 0)
            out.append(QLatin1Char('.'));
    }
    out.append(QLatin1Char(','));
    for (const char* p = ponto + 1; p < fim; ++p)
        out.append(QLatin1Char(*p));
    return out;
}

} // namespace

QString fmtBrl(double value) {
    QString text = fixedTwoDecimals(value);
    if (std::isfinite(value) && isZeroText(text))
        text = QStringLiteral("0.00");
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return text;
    text[point] = QLatin1Char(',');
    return groupThousands(text, point);
}

QString fmtBrlPrefixed(double value) {
    if (std::fabs(value) < kUmaVoltaExata) // false for NaN
        return brlPrefixadoDireto(value);
    const double rounded = roundMoney(value);
    if (rounded < 0)
        return kMenosReais + fmtBrl(std::fabs(rounded));
    return kReais + fmtBrl(std::fabs(rounded));
}

QString fmtBrlSigned(double value) {
    if (value < 0)
        return kMenosReais + fmtBrl(std::fabs(value));
    return kReais + fmtBrl(value);
}

QString fmtBrl(Dinheiro value) {
    return fmtBrl(value.valor());
}

QString fmtBrlPrefixed(Dinheiro value) {
    return fmtBrlPrefixed(value.valor());
}

QString fmtBrlSigned(Dinheiro value) {
    return fmtBrlSigned(value.valor());
}

QString fmtBrlCompacto(Dinheiro valor, FormaCompacta forma) {
    const double x = valor.valor();
    const double m = std::fabs(x);
    const QString& prefixo = x < 0 ? kMenosReais : kReais;
    // Halves up on the magnitude, so a negative amount rounds as its positive twin.
    const auto inteiro = [](double magnitude) { return QString::number(qint64(std::floor(magnitude + 0.5))); };
    switch (forma) {
    case FormaCompacta::MilharesUmaCasa:
        // One decimal of the exact thousands, never the rounding of an already rounded text.
        return prefixo + QString::number(m / 1000.0, 'f', 1) + QLatin1Char('k');
    case FormaCompacta::MilharesInteiros:
        return kReais + QString::number(qint64(std::llround(x / 1000))) + QLatin1Char('k');
    case FormaCompacta::MilhaoMilReais:
        if (m >= 1000000)
            return prefixo + QString::number(m / 1000000, 'f', 2) + QStringLiteral(" mi");
        if (m >= 1000)
            return prefixo + inteiro(m / 1000) + QLatin1Char('k');
        return prefixo + QString::number(m, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    case FormaCompacta::MilReais:
        if (m >= 1000)
            return prefixo + inteiro(m / 1000) + QLatin1Char('k');
        return prefixo + inteiro(m);
    }
    return {};
}

QString fmtDate(const QDate& date) {
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

QString fmtDate(const QDateTime& dateTime) {
    // The value's own fields, no time-zone conversion.
    return fmtDate(dateTime.date());
}

QString fmtDate(const QString& text) {
    const QStringList pieces = text.split(QLatin1Char('-'));
    if (pieces.size() < 3)
        return text;
    QString day = pieces.at(2);
    // A date-time text ("2024-01-15T10:30:00", "2024-01-15 10:30") keeps its date only; written as is it
    // would read "15T10:30:00/01/2024".
    if (day.size() > 2 && day.at(0).isDigit() && day.at(1).isDigit() &&
        (day.at(2) == QLatin1Char('T') || day.at(2) == QLatin1Char(' ')))
        day.truncate(2);
    return day + QLatin1Char('/') + pieces.at(1) + QLatin1Char('/') + pieces.at(0);
}

QString fmtDate(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return fmtDate(value.toDate());
    case QMetaType::QDateTime:
        return fmtDate(value.toDateTime());
    default:
        return fmtDate(value.toString());
    }
}

std::optional<double> parseBrlAmount(const QString& text) {
    using namespace numtexto;
    return finito(lerC(normalizarPtBr(semMoeda(text))));
}

const QStringList& nomesMeses() {
    static const QStringList names{
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return names;
}

QString nomeMes(int month) {
    return month >= 1 && month <= 12 ? nomesMeses().at(month - 1) : QString();
}

namespace {

QString digitsOf(const QString& text) {
    QString digits;
    digits.reserve(text.size());
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

} // namespace

TextEditingValue MoneyInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                       const TextEditingValue& newValue) const {
    const QString digits = digitsOf(newValue.text);
    if (digits.isEmpty())
        return TextEditingValue::collapsed(QString(), 0);
    if (digits.size() > kMaxDigits)
        return oldValue;
    const qint64 cents = digits.toLongLong();
    const QString whole = QString::number(cents / 100);
    const QString text = groupThousands(whole, whole.size()) + QLatin1Char(',') +
                         QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    return TextEditingValue::collapsed(text, int(text.size()));
}

TextEditingValue DateMaskInputFormatter::formatEditUpdate(const TextEditingValue&,
                                                          const TextEditingValue& newValue) const {
    const QString digits = digitsOf(newValue.text).left(8);
    if (digits.isEmpty())
        return {QString(), newValue.selectionStart, newValue.selectionEnd};
    QString text;
    text.reserve(10);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i == 2 || i == 4)
            text.append(QLatin1Char('/'));
        text.append(digits.at(i));
    }
    return TextEditingValue::collapsed(text, int(text.size()));
}
