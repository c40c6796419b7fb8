#pragma once

#include <QDate>
#include <QList>
#include <algorithm>
#include <optional>
#include <vector>

// The order of a finance list: the records a filter keeps, newest first by their date, undated ones last,
// equal dates in the order the service gave. One pass over the records, each date read once, and no record
// copied: the answer is their positions in the list.
template <class T, class Data, class Mantem>
std::vector<int> ordemMaisRecentes(const QList<T>& registros, Data dataDe, Mantem mantem) {
    std::vector<std::optional<QDate>> datas(size_t(registros.size()));
    std::vector<int> ordem;
    ordem.reserve(size_t(registros.size()));
    for (int i = 0; i < int(registros.size()); ++i) {
        const T& r = registros.at(i);
        std::optional<QDate> d = dataDe(r);
        if (!mantem(r, d))
            continue;
        datas[size_t(i)] = std::move(d);
        ordem.push_back(i);
    }
    std::stable_sort(ordem.begin(), ordem.end(), [&datas](int a, int b) {
        const std::optional<QDate>& da = datas[size_t(a)];
        const std::optional<QDate>& db = datas[size_t(b)];
        if (da && db)
            return *da > *db;
        return da.has_value() && !db.has_value();
    });
    return ordem;
}
