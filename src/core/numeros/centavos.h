#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Rounding an amount to whole cents, once for the whole client: the texts round this way and so does
// every comparison to the cent, so two amounts equal to the cent are the ones that print the same.

// The amount as the fixed two-decimal text a double prints to ("1234.50", "-0.13"): the exact binary value
// is rounded and an exact tie goes away from zero (0.125 -> "0.13", 1.005 -> "1.00" because it is stored
// just below). Non-finite values give "NaN", "Infinity" or "-Infinity".
QString fixedTwoDecimals(double value);

// The value of fixedTwoDecimals read back as a number.
double roundMoney(double value);

// The amount in thousandths when it lies exactly on a tie at the third decimal (x.xx5 exactly): the
// standard conversion rounds those to even, money rounds them away from zero.
std::optional<std::int64_t> exactTieThousandths(double value);
