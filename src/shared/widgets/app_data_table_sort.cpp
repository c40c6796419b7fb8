#include "shared/utils/data_iso.h"
#include "shared/utils/ordem_estavel.h"
#include "shared/widgets/app_data_table.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <variant>
#include <vector>

int AppSortKey::compare(const AppSortKey& a, const AppSortKey& b) {
    if (a.m_value.index() != b.m_value.index())
        return a.m_value.index() < b.m_value.index() ? -1 : 1;
    return std::visit(
        [&b](const auto& left) -> int {
            using V = std::decay_t<decltype(left)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return 0;
            } else if constexpr (std::is_same_v<V, QString>) {
                // Character codes, as the service's texts compare; no locale collation.
                return QString::compare(left, std::get<QString>(b.m_value), Qt::CaseSensitive);
            } else {
                const V& right = std::get<V>(b.m_value);
                return left < right ? -1 : (right < left ? 1 : 0);
            }
        },
        a.m_value);
}

namespace {

// The one order of every sort: rising by the key, rows with equal keys in the order the screen gives them
// (its service's order); falling is that order read backwards, so a second tap reverses the rows exactly
// and a statement the service lists oldest first, shown newest first, still reads as its running balance
// runs within a day. `ordenarEstavel` sorts `order` stably by `less` when it is out of order.
template <class Less, class Ordenar>
void ordenarCom(std::vector<int>& order, bool ascending, Less less, Ordenar ordenarEstavel) {
    // Rows the screen already gives in the column's order (a statement it sorted by date) stay as they are:
    // a stable sort would leave them there too.
    if (!std::is_sorted(order.begin(), order.end(), less))
        ordenarEstavel();
    if (!ascending)
        std::reverse(order.begin(), order.end());
}
template <class Less> void ordenar(std::vector<int>& order, bool ascending, Less less) {
    ordenarCom(order, ascending, less, [&] { std::stable_sort(order.begin(), order.end(), less); });
}

} // namespace

std::optional<qint32> AppSortKey::isoDateNumber(QStringView t) {
    unsigned d[8];
    if (!dataiso::digitos(t, d))
        return std::nullopt;
    return dataiso::numeroDosDigitos(d);
}

void AppSortKey::sort(std::vector<int>& order, const std::vector<AppSortKey>& keys, bool ascending) {
    // The keys are read in their own order (the records' in the list), not jumping across them in `order`'s.
    std::vector<int> lidas;
    lidas.reserve(order.size());
    for (const int k : indicesByPlace(order, qsizetype(keys.size())))
        lidas.push_back(order[size_t(k)]);
    const auto todasDoTipo = [&](auto tipo) {
        using V = decltype(tipo);
        return std::all_of(lidas.begin(), lidas.end(),
                           [&keys](int i) { return std::holds_alternative<V>(keys[size_t(i)].m_value); });
    };
    // compare() of two texts is QString::compare, of two numbers "<" both ways (NaN equal to all): the same
    // answers, without picking the kind of each key on every comparison.
    if (todasDoTipo(QString())) {
        // Dates written "yyyy-MM-dd" (the service's) compare as the number of their digits does: the same
        // answers, without comparing texts.
        std::vector<std::uint32_t> datas(keys.size(), 0);
        const bool soDatas = std::all_of(lidas.begin(), lidas.end(), [&](int i) {
            const std::optional<qint32> d = isoDateNumber(std::get<QString>(keys[size_t(i)].m_value));
            datas[size_t(i)] = std::uint32_t(d.value_or(0));
            return d.has_value();
        });
        if (soDatas) {
            // Counted, not compared: a time that grows with the rows alone.
            ordenarCom(
                order, ascending, [&datas](int a, int b) { return datas[size_t(a)] < datas[size_t(b)]; },
                [&] { ordenarPorChave(order, datas); });
            return;
        }
        std::vector<const QString*> textos(keys.size(), nullptr);
        for (const int i : lidas)
            textos[size_t(i)] = &std::get<QString>(keys[size_t(i)].m_value);
        // Rows the screen gives in the column's order (a statement newest first) are ranked in one pass.
        const std::vector<int> rangos = rangosSeEmOrdem(
            order, qsizetype(keys.size()), [&textos](int i) -> const QString& { return *textos[size_t(i)]; });
        if (!rangos.empty()) {
            ordenar(order, ascending,
                    [&rangos](int a, int b) { return rangos[size_t(a)] < rangos[size_t(b)]; });
            return;
        }
        ordenar(order, ascending, [&textos](int a, int b) {
            return QString::compare(*textos[size_t(a)], *textos[size_t(b)], Qt::CaseSensitive) < 0;
        });
        return;
    }
    if (todasDoTipo(double())) {
        std::vector<double> numeros(keys.size());
        for (const int i : lidas)
            numeros[size_t(i)] = std::get<double>(keys[size_t(i)].m_value);
        ordenar(order, ascending,
                [&numeros](int a, int b) { return numeros[size_t(a)] < numeros[size_t(b)]; });
        return;
    }
    // Two dates compare as their day numbers (an invalid date's is below every valid one's, as QDate has it).
    if (todasDoTipo(QDate())) {
        std::vector<qint64> dias(keys.size());
        for (const int i : lidas)
            dias[size_t(i)] = std::get<QDate>(keys[size_t(i)].m_value).toJulianDay();
        ordenar(order, ascending, [&dias](int a, int b) { return dias[size_t(a)] < dias[size_t(b)]; });
        return;
    }
    ordenar(order, ascending,
            [&keys](int a, int b) { return compare(keys[size_t(a)], keys[size_t(b)]) < 0; });
}

std::vector<int> indicesByPlace(const std::vector<int>& order, qsizetype places) {
    // One array of the places, kept from call to call: made afresh at each open of a large list, its pages
    // were faulted in each time.
    thread_local std::vector<int> indexOf;
    indexOf.assign(size_t(places), -1);
    for (size_t k = 0; k < order.size(); ++k)
        indexOf[size_t(order[k])] = int(k);
    std::vector<int> out;
    out.reserve(order.size());
    for (const int k : indexOf)
        if (k >= 0)
            out.push_back(k);
    return out;
}

const std::vector<int>& AppDataTableModelBase::rowsInListOrder() const {
    if (m_rowsInOrder.size() != static_cast<size_t>(rowCount())) {
        m_rowsInOrder.resize(static_cast<size_t>(rowCount()));
        std::iota(m_rowsInOrder.begin(), m_rowsInOrder.end(), 0);
    }
    return m_rowsInOrder;
}
