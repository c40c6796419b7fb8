#pragma once

#include "features/cadastros/data/acerto_config.h"

#include <QString>
#include <optional>

// The text forms of the settlement rules: percentages kept as "12,5" (0 to 100, at most two decimals),
// shares with a decimal comma. Never read through the machine's locale.
namespace acerto_regras {

// Trimmed, "," read as ".", a C-locale number; anything else is none.
std::optional<double> lerPercentual(const QString& texto);
// Whole numbers without decimals, else two decimals less trailing zeros, with a comma.
QString formatarPercentual(double x);
// The percentage form: limited to 0–100; the empty text when the text is not a number.
QString normalizarPercentual(const QString& texto);
// 100 less the limited value, in the percentage form; the empty text when the text is not a number.
QString percentualComplementar(const QString& texto);
// A band's trigger as shown: a percentage for the metric "meta", money for any other.
QString formatarGatilhoBonus(const QString& metrica, const QString& gatilho);
// Digits and one decimal comma: ",5" → "0,5", "1,2,3" → "1,23", "2," → "2", "abc" → "".
QString normalizarDecimalPtBr(const QString& texto);
// A band's row title under the metric.
QString tituloFaixa(const QString& metrica, const AcertoFaixa& faixa);
// The receivers' total, a text that is no number counting 0, and whether it is 100 within 0.01.
double somaReceptores(const QList<AcertoReceptor>& receptores);
bool somaReceptoresCerta(double soma);
// Two maintenance values: their exact sum (no number counts 0) and whether it is 100 within 0.1.
double somaPar(const QString& a, const QString& b);
bool somaParCerta(double soma);

} // namespace acerto_regras
