#pragma once

#include "core/numeros/dinheiro.h"

#include <QList>

// A whole amount split into parts that are stored, booked or carried: the parts add up to the whole to the
// cent, so no split ever loses or invents a cent. The client's projections, its documents and the service's
// checks all split through here, so the figures a user sees are the ones the service keeps.
//
// The rule: the whole is taken at the cent; each part is its exact share rounded down to the cent; the cents
// left over go one each to the largest remainders, ties to the first part. Each part so lies within a cent
// of its exact share. A weight that is negative or no number counts as 0. A negative whole is split as its
// magnitude, every figure negated.

// The whole in proportion to the weights; every part 0 when no weight is above 0.
QList<Dinheiro> repartirEmProporcao(Dinheiro total, const QList<double>& pesos);

struct Reparticao {
    QList<Dinheiro> partes; // one per percentage, in the order given
    Dinheiro resto;         // what the percentages leave of the whole when they add to less than 100
};

// The whole at the given percentages of it, what they leave over competing as a last part (so the parts and
// the rest add up to the whole). Percentages adding to more than 100 share the whole in proportion (rest 0).
Reparticao repartirPorPercentuais(Dinheiro total, const QList<double>& percentuais);
