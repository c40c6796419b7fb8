/*
 * Compares and rounds amounts by passing each one through roundMoney first, so 0.125 and 0.13
 * count as equal to the cent.
 */
#include "core/numeros/dinheiro.h"

#include "core/numeros/centavos.h"

Dinheiro Dinheiro::aoCentavo() const {
    return Dinheiro(roundMoney(m_valor));
}

bool Dinheiro::igualAoCentavo(Dinheiro o) const {
    return roundMoney(m_valor) == roundMoney(o.m_valor);
}

int Dinheiro::compararAoCentavo(Dinheiro o) const {
    const double a = roundMoney(m_valor);
    const double b = roundMoney(o.m_valor);
    return a < b ? -1 : (b < a ? 1 : 0);
}
