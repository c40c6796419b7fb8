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

// Whether a register's amount may be zero (an opening balance) or must be above it (a salary, a price, a
// fixed cost).
enum class RegraValorAjuste { Positivo, NaoNegativo };
// What the service would refuse in a typed register amount, `rotulo` leading the text ("O salário base
// deve ser maior que zero."); empty when it may be sent. An empty text is left to the caller. The rule is
// the ledger's: a number, at most 12 integer digits, whole cents, of the rule's sign.
QString problemaDoValorAjuste(const QString& texto, const QString& rotulo, RegraValorAjuste regra);

// What the service would refuse in a crew member's typed shares; empty when they may be sent. Shares are
// above zero, at most 999, with at most two decimals ("1,5" and "0,25", not "-1,5", "1e308" or "0,001").
QString problemaDasPartes(const QString& texto);
