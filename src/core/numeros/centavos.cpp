/*
 * Rounds a double to two decimals, with exact ties going away from zero. fixedTwoDecimals sends
 * ties through integer thousandths and leaves the other finite values to std::to_chars; roundMoney
 * parses that text back, so number and text agree.
 */
#include "core/numeros/centavos.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

QString ascii(const char* begin, const char* end) {
    return QString::fromLatin1(begin, static_cast<qsizetype>(end - begin));
}

QString centsText(std::int64_t cents) {
    const bool negative = cents < 0;
    // Negated as unsigned because the lowest int64 has no positive counterpart.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
    QString text = QString::number(magnitude / 100) + QLatin1Char('.') +
                   QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace

std::optional<std::int64_t> exactTieThousandths(double value) {
    // A binary fraction can end exactly in xx5 thousandths only at an odd number of eighths.
    // Multiplying by 8 is exact, and the 2^50 bound keeps the product by 125 within int64.
    const double eighths = value * 8.0;
    if (std::fabs(value) >= 0x1p50 || eighths != std::trunc(eighths))
        return std::nullopt;
    const auto n = static_cast<std::int64_t>(eighths);
    if (n % 2 == 0)
        return std::nullopt; // x.x0 or x.x50 exactly: no tie at the third decimal
    const std::int64_t thousandths = n * 125;
    if (thousandths % 10 != 5 && thousandths % 10 != -5)
        return std::nullopt;
    return thousandths;
}

QString fixedTwoDecimals(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    if (const auto tie = exactTieThousandths(value)) {
        // 0.125 gives 125, then 130 / 10 = 13 cents; -0.125 gives -13. Division truncates, hence
        // the signed 5.
        const std::int64_t cents = (*tie + (*tie < 0 ? -5 : 5)) / 10;
        return centsText(cents);
    }
    // Not a tie: the correctly rounded conversion of the exact binary value is the answer.
    std::array<char, 400> buffer{};
    // The largest double has 309 integer digits, so sign, point and decimals fit in 400.
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
    return ascii(buffer.data(), result.ptr);
}

double roundMoney(double value) {
    const QString text = fixedTwoDecimals(value);
    if (!std::isfinite(value))
        return value;
    double out = 0;
    const QByteArray bytes = text.toLatin1();
    std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), out);
    return out;
}
