#pragma once

#include <QString>
#include <optional>

// A typed money or decimal text as the number a request body carries: "R$" and spaces dropped; with a comma,
// points are thousands separators; without one, a point is the decimal mark ("R$ 1.500" is 1.5). Text that
// does not read as a number gives 0.
double decimalFromText(const QString& text);

// A typed money text as a number, or none when it is empty or not a number.
std::optional<double> lerMoedaAjuste(const QString& text);

// The display form of a money text (R$ 1.500,00); a text that does not read as a number is kept as it is.
QString formatarMoedaAjuste(const QString& text);
// The same inside a line that may wrap (a row's title or subtitle): "R$" held to its figure by a
// non-breaking space. A field keeps the typed form above.
QString exibirMoedaAjuste(const QString& text);
