#pragma once

#include "core/state/lifetime.h"

#include <QList>
#include <optional>
#include <utility>

// A dashboard figure over one of the long lists its holders keep (every payable, receivable, trip) was
// worked out again on every build of the page, though the list seldom changes between two opens. The
// figure keeps the last list it went over as a shared copy (a list changed since has detached from it, so a
// match is that very list unchanged, never another one at the same address), its other inputs, and what it
// gave. The interface thread's alone; emptied with the other record caches when the user changes.
template <class Item, class Chave, class Valor> class UltimaFigura {
public:
    template <class Calcular> Valor de(const QList<Item>& lista, const Chave& chave, Calcular&& calcular) {
        if (!m_valor || lista.isEmpty() || !lista.isSharedWith(m_lista) || !(chave == m_chave)) {
            Valor valor = std::forward<Calcular>(calcular)();
            m_lista = lista;
            m_chave = chave;
            m_valor = std::move(valor);
        }
        return *m_valor;
    }

    // What it gave for that very list, unchanged, and `chave`; none otherwise.
    std::optional<Valor> dada(const QList<Item>& lista, const Chave& chave) const {
        if (!m_valor || lista.isEmpty() || !lista.isSharedWith(m_lista) || !(chave == m_chave))
            return std::nullopt;
        return m_valor;
    }
    // Keeps `valor` as what `lista` and `chave` give.
    void guardar(const QList<Item>& lista, const Chave& chave, Valor valor) {
        m_lista = lista;
        m_chave = chave;
        m_valor = std::move(valor);
    }

    void esquecer() { *this = UltimaFigura(); }

private:
    QList<Item> m_lista;
    Chave m_chave{};
    std::optional<Valor> m_valor;
};

// One figure's memory, `Marca` telling figures of the same types apart.
template <class Marca, class Item, class Chave, class Valor>
UltimaFigura<Item, Chave, Valor>& ultimaFigura() {
    static UltimaFigura<Item, Chave, Valor> ultima = [] {
        recordCaches::registerForget([] { ultimaFigura<Marca, Item, Chave, Valor>().esquecer(); });
        return UltimaFigura<Item, Chave, Valor>();
    }();
    return ultima;
}
