#pragma once

#include <QDate>
#include <QList>
#include <QStringView>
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

// The first three "-" pieces of a yyyy-MM-dd text (as a split on "-" gives them), read in place; `valida`
// false when there are fewer than three.
struct PedacosData {
    bool valida = false;
    QStringView ano;
    QStringView mes;
    QStringView dia;
};
inline PedacosData pedacosData(QStringView texto) {
    const qsizetype a = texto.indexOf(QLatin1Char('-'));
    const qsizetype b = a < 0 ? -1 : texto.indexOf(QLatin1Char('-'), a + 1);
    if (b < 0)
        return {};
    qsizetype c = texto.indexOf(QLatin1Char('-'), b + 1);
    if (c < 0)
        c = texto.size();
    return {true, texto.first(a), texto.sliced(a + 1, b - a - 1), texto.sliced(b + 1, c - b - 1)};
}
