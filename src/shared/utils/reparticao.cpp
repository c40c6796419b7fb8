#include "shared/utils/reparticao.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// Remainders closer than this are a tie: percentages typed in decimals reach the same share through
// different roundings of their binary values.
constexpr long double kEmpate = 1e9L;

} // namespace

QList<Dinheiro> repartirEmProporcao(Dinheiro total, const QList<double>& pesosDados) {
    const double valor = total.aoCentavo().valor();
    const bool negativo = valor < 0;
    // Up to 12 integer digits and the cents: well inside the 64 bits of a long double's mantissa, so the
    // shares below are exact to far below a cent.
    const std::int64_t centavos = std::llround(std::fabs(valor) * 100.0);

    std::vector<long double> pesos;
    pesos.reserve(std::size_t(pesosDados.size()));
    long double base = 0;
    for (double p : pesosDados) {
        const long double peso = std::isfinite(p) && p > 0 ? (long double)p : 0.0L;
        pesos.push_back(peso);
        base += peso;
    }
    QList<Dinheiro> out(pesosDados.size());
    if (!(base > 0))
        return out;

    std::vector<std::int64_t> partes(pesos.size());
    std::vector<std::int64_t> restos(pesos.size());
    std::int64_t distribuido = 0;
    for (std::size_t i = 0; i < pesos.size(); ++i) {
        const long double exata = (long double)centavos * pesos[i] / base;
        const long double piso = std::floor(exata);
        partes[i] = std::clamp<std::int64_t>(std::int64_t(piso), 0, centavos);
        restos[i] = std::llround((exata - piso) * kEmpate);
        distribuido += partes[i];
    }

    std::vector<std::size_t> ordem(pesos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](std::size_t a, std::size_t b) { return restos[a] > restos[b]; });
    std::int64_t sobra = centavos - distribuido;
    // The floors leave fewer cents than parts; taking back only guards against a share computed a hair high.
    for (std::size_t k = 0; sobra > 0; k = (k + 1) % ordem.size()) {
        if (pesos[ordem[k]] > 0) {
            ++partes[ordem[k]];
            --sobra;
        }
    }
    for (std::size_t n = 0; sobra < 0; ++n) {
        const std::size_t i = ordem[ordem.size() - 1 - n % ordem.size()];
        if (partes[i] > 0) {
            --partes[i];
            ++sobra;
        }
    }

    auto dinheiro = [negativo](std::int64_t c) {
        const double v = double(c) / 100.0;
        return Dinheiro(negativo && c != 0 ? -v : v);
    };
    for (std::size_t i = 0; i < partes.size(); ++i)
        out[qsizetype(i)] = dinheiro(partes[i]);
    return out;
}

Reparticao repartirPorPercentuais(Dinheiro total, const QList<double>& percentuais) {
    QList<double> pesos;
    double soma = 0;
    for (double p : percentuais) {
        const double peso = std::isfinite(p) && p > 0 ? p : 0.0;
        pesos << peso;
        soma += peso;
    }
    // The rest goes last, so that ties give its cent to the named parts first.
    pesos << std::max(100.0 - soma, 0.0);
    Reparticao r;
    r.partes = repartirEmProporcao(total, pesos);
    r.resto = r.partes.takeLast();
    return r;
}
