#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// Sorts `ordem` (positions into `chave`) rising by each position's key, equal keys keeping their places in
// `ordem`: the order std::stable_sort gives comparing `chave[a] < chave[b]`. Each pass counts one 11-bit
// digit of the keys' spread, so the time grows with the number of positions alone (dates span two or three
// digits); a handful of positions is left to std::stable_sort.
inline void ordenarPorChave(std::vector<int>& ordem, const std::vector<std::uint32_t>& chave) {
    if (ordem.size() < 2)
        return;
    if (ordem.size() < 256) {
        std::stable_sort(ordem.begin(), ordem.end(),
                         [&chave](int a, int b) { return chave[size_t(a)] < chave[size_t(b)]; });
        return;
    }
    std::uint32_t menor = UINT32_MAX;
    std::uint32_t maior = 0;
    for (const int i : ordem) {
        menor = std::min(menor, chave[size_t(i)]);
        maior = std::max(maior, chave[size_t(i)]);
    }
    constexpr int kBits = 11;
    constexpr std::uint32_t kMascara = (1u << kBits) - 1;
    std::vector<int> auxiliar(ordem.size());
    for (int desloc = 0; desloc < 32 && ((maior - menor) >> desloc) != 0; desloc += kBits) {
        std::array<size_t, size_t(1) << kBits> inicio{};
        for (const int i : ordem)
            ++inicio[((chave[size_t(i)] - menor) >> desloc) & kMascara];
        size_t soma = 0;
        for (size_t& n : inicio)
            soma += std::exchange(n, soma);
        for (const int i : ordem)
            auxiliar[inicio[((chave[size_t(i)] - menor) >> desloc) & kMascara]++] = i;
        ordem.swap(auxiliar);
    }
}
