#pragma once

#include "core/numeros/dinheiro.h"

#include <QList>

// A whole amount split into parts that are stored, booked or carried: the parts add up to the whole to the
// cent, so no split ever loses or invents a cent. The client's projections, its documents and the service's
// checks all split through here, so the figures a user sees are the ones the service keeps.
//
// The rule: the whole is taken at the cent and every weight at the hundredth (a percentage with two
// decimals); each part is its exact share rounded down to the cent; the cents left over go one each to the
// largest remainders, ties to the first part. The arithmetic is on whole cents and hundredths, so the rule
// holds exactly at every size the ledger allows (12 integer digits). Each part so lies within a cent of its
// exact share. A weight that is negative, no number or below half a hundredth counts as 0. A negative whole
// is split as its magnitude, every figure negated.

// The whole in proportion to the weights; every part 0 when no weight is above 0.
QList<Dinheiro> repartirEmProporcao(Dinheiro total, const QList<double>& pesos);

struct Reparticao {
    QList<Dinheiro> partes; // one per percentage, in the order given
    Dinheiro resto;         // the whole less the parts: below nothing when the percentages pass 100
};

// The whole at the given percentages of it; the parts and the rest always add up to the whole.
// Up to 100 % in all, what the percentages leave over competes as a last part, the rest. Beyond 100 %, each
// part is still its own percentage of the whole: the parts' total is the sum of the percentages of the whole,
// rounded to the cent (halves away from zero), split among them in proportion to their percentages; the rest
// is the whole less that total (below nothing for a gain, above it for a loss).
Reparticao repartirPorPercentuais(Dinheiro total, const QList<double>& percentuais);
