#pragma once

#include <QtGlobal>
#include <cmath>
#include <compare>

// A money amount: the double the service sends and the rules compute with, carried as its own type so an
// amount is never mixed up with a count or a percentage. Arithmetic is the double's, bit for bit (no rounding
// until a rule rounds or a figure is shown); comparison to the cent rounds as the money texts do
// (centavos.h), so two amounts equal to the cent are the ones that print the same. The texts are the
// formatters' (fmtBrl and its kin take a Dinheiro).
class Dinheiro {
public:
    constexpr Dinheiro() = default;
    constexpr explicit Dinheiro(double valor) : m_valor(valor) {}

    constexpr double valor() const { return m_valor; }

    constexpr Dinheiro operator+(Dinheiro o) const { return Dinheiro(m_valor + o.m_valor); }
    constexpr Dinheiro operator-(Dinheiro o) const { return Dinheiro(m_valor - o.m_valor); }
    constexpr Dinheiro operator-() const { return Dinheiro(-m_valor); }
    constexpr Dinheiro& operator+=(Dinheiro o) {
        m_valor += o.m_valor;
        return *this;
    }
    constexpr Dinheiro& operator-=(Dinheiro o) {
        m_valor -= o.m_valor;
        return *this;
    }
    // An amount times a factor (a share, a rate) is an amount; an amount over an amount is a plain ratio.
    constexpr Dinheiro operator*(double fator) const { return Dinheiro(m_valor * fator); }
    constexpr Dinheiro operator/(double divisor) const { return Dinheiro(m_valor / divisor); }
    constexpr double operator/(Dinheiro o) const { return m_valor / o.m_valor; }
    friend constexpr Dinheiro operator*(double fator, Dinheiro d) { return Dinheiro(fator * d.m_valor); }
    // The magnitude, as std::abs gives it (a negative zero becomes zero).
    Dinheiro absoluto() const { return Dinheiro(std::fabs(m_valor)); }

    // The exact double: what the rules compare when they compare amounts.
    friend constexpr bool operator==(Dinheiro a, Dinheiro b) { return a.m_valor == b.m_valor; }
    friend constexpr std::partial_ordering operator<=>(Dinheiro a, Dinheiro b) {
        return a.m_valor <=> b.m_valor;
    }

    // Rounded to whole cents the way the formatters round (the exact binary value, ties away from zero).
    Dinheiro aoCentavo() const;
    bool igualAoCentavo(Dinheiro o) const;
    // Negative, zero or positive as the two amounts compare once rounded to the cent.
    int compararAoCentavo(Dinheiro o) const;
    bool zeroAoCentavo() const { return igualAoCentavo(Dinheiro()); }

private:
    double m_valor = 0;
};

Q_DECLARE_TYPEINFO(Dinheiro, Q_PRIMITIVE_TYPE);
