#include "shared/utils/reparticao.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// Integer arithmetic throughout: a whole of 12 integer digits in cents (below 2^47) times a weight in
// hundredths fits 128 bits with room to spare, so every share and every remainder is exact and ties are
// real ties, whatever the size of the whole. Binary fractions of 33,33 % drift by more than a cent's
// remainder past about 10^10.
using Largo = __int128;

// A weight in hundredths (a percentage with two decimals as a whole number); a weight that is negative, no
// number or below half a hundredth counts as 0.
std::int64_t centesimos(double peso) {
    if (!std::isfinite(peso) || !(peso > 0))
        return 0;
    // Far beyond any percentage; only keeps the conversion defined.
    constexpr double kMaximo = 1e15;
    return std::llround(std::min(peso, kMaximo) * 100.0);
}

// The magnitude of a whole, in cents, and its sign.
struct Inteiro {
    std::int64_t centavos = 0;
    bool negativo = false;
};
Inteiro emCentavos(Dinheiro total) {
    const double valor = total.aoCentavo().valor();
    return {std::llround(std::fabs(valor) * 100.0), valor < 0};
}

// Cents of the magnitude (below 0 for the rest of receivers above 100 %) with the whole's sign.
Dinheiro dinheiro(std::int64_t centavos, bool negativo) {
    const double v = double(centavos) / 100.0;
    return Dinheiro(negativo && centavos != 0 ? -v : v);
}

// `centavos` (not negative) in proportion to the integer weights: each part its share rounded down, the
// cents left over one each to the largest remainders, ties to the first part.
std::vector<std::int64_t> repartirCentavos(std::int64_t centavos, const std::vector<std::int64_t>& pesos) {
    std::vector<std::int64_t> partes(pesos.size(), 0);
    Largo base = 0;
    for (std::int64_t p : pesos)
        base += p;
    if (base <= 0)
        return partes;
    std::vector<Largo> restos(pesos.size());
    std::int64_t distribuido = 0;
    for (std::size_t i = 0; i < pesos.size(); ++i) {
        const Largo produto = Largo(centavos) * pesos[i];
        partes[i] = std::int64_t(produto / base);
        restos[i] = produto % base;
        distribuido += partes[i];
    }
    std::vector<std::size_t> ordem(pesos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](std::size_t a, std::size_t b) { return restos[a] > restos[b]; });
    // The floors leave fewer cents than there are weights above 0, and those come first in the order (a
    // weight of 0 has no remainder).
    for (std::size_t k = 0; distribuido < centavos; ++k, ++distribuido)
        ++partes[ordem[k]];
    return partes;
}

} // namespace

QList<Dinheiro> repartirEmProporcao(Dinheiro total, const QList<double>& pesosDados) {
    const Inteiro todo = emCentavos(total);
    std::vector<std::int64_t> pesos;
    pesos.reserve(std::size_t(pesosDados.size()));
    for (double p : pesosDados)
        pesos.push_back(centesimos(p));
    const std::vector<std::int64_t> partes = repartirCentavos(todo.centavos, pesos);
    QList<Dinheiro> out;
    out.reserve(pesosDados.size());
    for (std::int64_t c : partes)
        out.append(dinheiro(c, todo.negativo));
    return out;
}

Reparticao repartirPorPercentuais(Dinheiro total, const QList<double>& percentuais) {
    constexpr std::int64_t kCem = 10000; // 100 % in hundredths
    const Inteiro todo = emCentavos(total);
    std::vector<std::int64_t> pesos;
    pesos.reserve(std::size_t(percentuais.size()) + 1);
    std::int64_t soma = 0;
    for (double p : percentuais) {
        pesos.push_back(centesimos(p));
        soma += pesos.back();
    }
    Reparticao r;
    std::vector<std::int64_t> partes;
    std::int64_t resto = 0;
    if (soma <= kCem) {
        // The rest goes last, so that ties give its cent to the named parts first.
        pesos.push_back(kCem - soma);
        partes = repartirCentavos(todo.centavos, pesos);
        resto = partes.back();
        partes.pop_back();
    } else {
        // Each part is its own percentage of the whole: their total, rounded to the cent (halves up), is
        // split among them in proportion, and what is left of the whole is less than nothing.
        const Largo produto = Largo(todo.centavos) * soma;
        const std::int64_t soPartes = std::int64_t((produto + kCem / 2) / kCem);
        partes = repartirCentavos(soPartes, pesos);
        resto = todo.centavos - soPartes;
    }
    for (std::int64_t c : partes)
        r.partes.append(dinheiro(c, todo.negativo));
    r.resto = dinheiro(resto, todo.negativo);
    return r;
}
