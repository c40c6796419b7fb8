/*
 * Turns a JSON value, a variant or a text into a finite double, or into no value. lerVariante
 * hands JSON values to lerJson, and both hand texts to lerTexto, which rewrites the marks before
 * the C-locale reading. Numeric and text paths alike end in a finiteness check.
 */
#include "core/json/json_numero.h"

#include "core/json/json_fields.h"
#include "core/numeros/numero_texto.h"

#include <cmath>

namespace jsonnum {

namespace {

std::optional<double> finito(double v) {
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

std::optional<double> lerTexto(const QString& texto, Marcas marcas) {
    switch (marcas) {
    case Marcas::Ponto:
        return numtexto::finito(numtexto::lerC(texto));
    case Marcas::VirgulaComoPonto:
        return numtexto::finito(numtexto::lerC(numtexto::virgulaComoPonto(texto)));
    case Marcas::PtBr:
        return numtexto::finito(numtexto::lerC(numtexto::normalizarPtBr(texto.trimmed())));
    case Marcas::PtBrSemMoeda: {
        QString t = texto;
        t.remove(QStringLiteral("R$"));
        t.remove(QLatin1Char('%'));
        // Trimmed after the removals because they can bare a blank: "R$ 1.234,56" leaves "
        // 1.234,56", which becomes "1234.56".
        return numtexto::finito(numtexto::lerC(numtexto::normalizarPtBr(t.trimmed())));
    }
    }
    return std::nullopt;
}

std::optional<double> lerJson(const QJsonValue& valor, Marcas marcas) {
    if (valor.isDouble())
        return finito(valor.toDouble());
    // Tested before plain texts and read with Ponto whatever the caller asked for, so pt-BR rules
    // are not applied to a marked number.
    if (jsonfields::isMarkedNumber(valor))
        return lerTexto(jsonfields::valueText(valor), Marcas::Ponto);
    if (valor.isString())
        return lerTexto(valor.toString(), marcas);
    return std::nullopt;
}

std::optional<double> lerVariante(const QVariant& valor, Marcas marcas) {
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        // A 64-bit integer beyond 2^53 may be rounded here to a nearby double.
        return finito(valor.toDouble());
    case QMetaType::QString:
        return lerTexto(valor.toString(), marcas);
    case QMetaType::QJsonValue:
        return lerJson(valor.toJsonValue(), marcas);
    default:
        return std::nullopt;
    }
}

} // namespace jsonnum
