#pragma once

#include "core/numeros/dinheiro.h"

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <optional>

// The one reader of a number the service may send as text. Every form reads a JSON number as it is and a
// text with "." as the decimal mark whatever the machine's locale (blanks around it, a sign and an exponent
// allowed: "1e3" is 1000). None of them ever reads infinity or not-a-number: the texts "inf" and "nan" are no
// number. Null, absence, a flag, a list and a map are no number either; whether "no number" then means 0, a
// fallback or a failed read is the caller's to say (`ouZero`, `value_or`, a throw), as its record prescribes.
namespace jsonnum {

// What is done to a text before it is read.
enum class Marcas {
    Ponto,            // as sent: "12.5" reads, "12,5" and "1.234,5" do not
    VirgulaComoPonto, // every "," read as ".": "12,5" is 12.5, "1.234,5" does not read
    PtBr,             // with a "," every "." groups thousands: "1.234,56" is 1234.56, "1.5" stays 1.5
    PtBrSemMoeda,     // "R$" and "%" taken out, then as PtBr (figures stored as they were shown)
};

std::optional<double> lerTexto(const QString& texto, Marcas marcas = Marcas::Ponto);
// A number (a marked one of jsonfields::parseBody included) as it is; a text through lerTexto.
std::optional<double> lerJson(const QJsonValue& valor, Marcas marcas = Marcas::Ponto);
// A numeric variant as it is; a text or a JSON value as above.
std::optional<double> lerVariante(const QVariant& valor, Marcas marcas = Marcas::Ponto);

// The lenient records' rule: what is no number reads as 0.
inline double ouZero(const QJsonValue& valor, Marcas marcas = Marcas::Ponto) {
    return lerJson(valor, marcas).value_or(0.0);
}
inline double ouZero(const QVariant& valor, Marcas marcas = Marcas::Ponto) {
    return lerVariante(valor, marcas).value_or(0.0);
}
inline Dinheiro dinheiro(const QJsonValue& valor, Marcas marcas = Marcas::Ponto) {
    return Dinheiro(ouZero(valor, marcas));
}
inline Dinheiro dinheiro(const QVariant& valor, Marcas marcas = Marcas::Ponto) {
    return Dinheiro(ouZero(valor, marcas));
}

} // namespace jsonnum
