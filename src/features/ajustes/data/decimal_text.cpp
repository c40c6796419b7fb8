/*
 * Reads typed amounts, with or without "R$" and spaces, into doubles and writes them back as
 * currency text. Unreadable text becomes 0.0 in decimalFromText, no value in lerMoedaAjuste, and
 * comes back unchanged from formatarMoedaAjuste.
 */
#include "features/ajustes/data/decimal_text.h"

#include "features/ajustes/formatters/register_input_formatters.h"

#include <QRegularExpression>
#include <cmath>

namespace {

std::optional<double> parseDecimal(const QString& s) {
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString commaAsDecimalMark(QString s) {
    if (s.contains(QLatin1Char(','))) {
        // Dots go before the comma becomes one: "1.234,56" turns into "1234.56". Without a comma,
        // "12.5" stays 12.5.
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return s;
}

} // namespace

double decimalFromText(const QString& text) {
    QString s = text;
    s.remove(QStringLiteral("R$"));
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    s = commaAsDecimalMark(s.trimmed());
    return parseDecimal(s).value_or(0.0);
}

std::optional<double> lerMoedaAjuste(const QString& text) {
    QString s = text;
    s.remove(QStringLiteral("R$"));
    s = s.trimmed();
    s.remove(QRegularExpression(QStringLiteral("\\s+")));
    if (s.isEmpty())
        return std::nullopt;
    return parseDecimal(commaAsDecimalMark(s));
}

QString formatarMoedaAjuste(const QString& text) {
    const std::optional<double> v = lerMoedaAjuste(text);
    if (!v)
        return text;
    return RealInputFormatter::format(QString::number(*v, 'f', 2));
}
