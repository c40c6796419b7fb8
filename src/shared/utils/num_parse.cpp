/*
 * Turns loosely typed service values and typed amounts into numbers. The integer readers for JSON
 * and variants pick a path by the stored type and end in the double or the text form, which hold
 * the range and syntax rules, while the floating readers hand over to the shared JSON helpers. The
 * reader of typed amounts is strict instead: it stops at the first rule broken and returns the
 * reason.
 */
#include "shared/utils/num_parse.h"

#include "core/json/json_numero.h"
#include "core/numeros/numero_texto.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

QByteArray trimmedAscii(const QString& text) {
    const QString trimmed = text.trimmed();
    for (QChar c : trimmed) {
        if (c.unicode() > 0x7f)
            return {}; // nothing outside ASCII belongs in a number; an empty text reads as 0
    }
    return trimmed.toLatin1();
}

} // namespace

double numFromApi(double value) {
    return value;
}

double numFromApi(const QString& text) {
    return jsonnum::lerTexto(text).value_or(0.0);
}

double numFromApi(const QJsonValue& value) {
    return jsonnum::ouZero(value);
}

double numFromApi(const QVariant& value) {
    return jsonnum::ouZero(value);
}

qint64 intFromApi(double value) {
    // The cast at the end is undefined for NaN or a value outside the 64-bit range, so those are
    // settled first.
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a double but one above the largest qint64, hence ">=" at the top; -2^63 is
    // itself a valid qint64, hence plain "<" at the bottom.
    constexpr double kLimit = 0x1p63;
    if (value >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (value < -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(value));
}

qint64 intFromApi(const QString& text) {
    const QByteArray bytes = trimmedAscii(text);
    if (bytes.isEmpty())
        return 0;
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // from_chars takes a minus but no plus. One plus is skipped unless another sign follows: "+5"
    // gives 5, "+-5" gives 0.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-' && begin[1] != '+')
        ++begin;
    qint64 value = 0;
    const auto result = std::from_chars(begin, end, value, 10);
    // The whole text must be used up, so "12abc" gives 0; so does a number too large for 64 bits,
    // where the double form would stop at the limit.
    if (result.ec != std::errc() || result.ptr != end)
        return 0;
    return value;
}

qint64 intFromApi(const QJsonValue& value) {
    if (value.isDouble()) {
        // Whole numbers beyond 2^53 arrive exactly as integers; the double form would round them.
        const qint64 whole = value.toInteger(std::numeric_limits<qint64>::min());
        // The minimum doubles as the mark for "not a whole number". 12.9 therefore goes on to the
        // double form and gives 12, and a real minimum survives that route because -2^63 is exact
        // there.
        if (whole != std::numeric_limits<qint64>::min())
            return whole;
        return intFromApi(value.toDouble());
    }
    if (value.isString())
        return intFromApi(value.toString());
    return 0;
}

qint64 intFromApi(const QVariant& value) {
    const int type = value.metaType().id();
    switch (type) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort: {
        const qulonglong u = value.toULongLong();
        // Unsigned values above the signed range stop at its maximum rather than turn negative.
        return u > qulonglong(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                  : qint64(u);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return intFromApi(value.toDouble());
    case QMetaType::QString:
        return intFromApi(value.toString());
    case QMetaType::QJsonValue:
        return intFromApi(value.toJsonValue());
    default:
        return 0;
    }
}

ValorDigitado lerValorDigitado(const QString& text, bool aceitaNegativo) {
    using Recusa = ValorDigitado::Recusa;
    QString t = numtexto::semMoeda(text);
    if (t.isEmpty())
        return {std::nullopt, Recusa::Vazio};
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    // One sign is already gone, so a second one fails here. This runs before the minus is judged:
    // "-abc" is Invalido, not Negativo.
    for (const QChar c : t)
        if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return {std::nullopt, Recusa::Invalido};
    if (negativo && !aceitaNegativo)
        return {std::nullopt, Recusa::Negativo};
    t = numtexto::normalizarPtBr(t);
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    if (t.count(QLatin1Char('.')) > 1 || t == QLatin1String("."))
        return {std::nullopt, Recusa::Invalido};
    const qsizetype inteiros = ponto < 0 ? t.size() : ponto;
    if (ponto >= 0 && t.size() - ponto - 1 > 2)
        return {std::nullopt, Recusa::Decimais};
    // Leading zeros don't count towards the 12 digits, and one digit is kept so that "000" becomes
    // "0".
    QString semZeros = t.left(inteiros);
    while (semZeros.size() > 1 && semZeros.startsWith(QLatin1Char('0')))
        semZeros.remove(0, 1);
    if (semZeros.size() > 12)
        return {std::nullopt, Recusa::Grande};
    const std::optional<double> lido = numtexto::finito(numtexto::lerC(t));
    if (!lido)
        return {std::nullopt, Recusa::Invalido};
    double v = *lido;
    // The nearest double to the typed cents, so what is compared is what is sent.
    v = std::round(v * 100.0) / 100.0;
    return {negativo ? -v : v, Recusa::Nenhuma};
}
