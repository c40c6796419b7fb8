#pragma once

#include "shared/utils/data_iso.h"
#include "shared/utils/ordem_estavel.h"

#include <QDate>
#include <QList>
#include <QStringView>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

// The order of a finance list: the records a filter keeps, newest first by their date, undated ones last,
// equal dates in the order the service gave. One pass over the records, each date read once, and no record
// copied: the answer is their positions in the list. `cadaMantido`, when given, sees each record kept, with
// its position, in that same pass (what else the caller reads of them costs no second pass).
template <class T, class Data, class Mantem>
std::vector<int> ordemMaisRecentes(const QList<T>& registros, Data dataDe, Mantem mantem,
                                   const std::function<void(int, const T&)>& cadaMantido = {}) {
    // Each kept record's day (QDate's Julian day; an invalid date's is the smallest), past every day for
    // none. Written for the kept records alone and read for them alone: a large list's first pass costs no
    // filling of memory it may not use.
    constexpr qint64 kSemData = std::numeric_limits<qint64>::max();
    const std::unique_ptr<qint64[]> dias(new qint64[size_t(registros.size())]);
    std::vector<int> ordem;
    ordem.reserve(size_t(registros.size()));
    std::optional<qint64> maisNovo;
    std::optional<qint64> maisVelho;
    for (int i = 0; i < int(registros.size()); ++i) {
        const T& r = registros.at(i);
        const std::optional<QDate> d = dataDe(r);
        if (!mantem(r, d))
            continue;
        const qint64 dia = d ? d->toJulianDay() : kSemData;
        dias[size_t(i)] = dia;
        if (d) {
            maisNovo = std::max(maisNovo.value_or(dia), dia);
            maisVelho = std::min(maisVelho.value_or(dia), dia);
        }
        ordem.push_back(i);
        if (cadaMantido)
            cadaMantido(i, r);
    }
    // Newest first, undated last: each date's distance from the newest, and past every one for none.
    if (!maisNovo)
        return ordem;
    // The spread, counted without overflow (an invalid date's day is the smallest there is).
    const quint64 espaco = quint64(*maisNovo) - quint64(*maisVelho);
    if (espaco >= quint64(UINT32_MAX)) { // an invalid date among them: compared as dates
        std::stable_sort(ordem.begin(), ordem.end(), [&dias](int a, int b) {
            const qint64 da = dias[size_t(a)];
            const qint64 db = dias[size_t(b)];
            if (da != kSemData && db != kSemData)
                return da > db;
            return da != kSemData && db == kSemData;
        });
        return ordem;
    }
    std::vector<std::uint32_t> chave(size_t(registros.size()), 0);
    const auto semData = std::uint32_t(espaco + 1);
    for (const int i : ordem) {
        const qint64 dia = dias[size_t(i)];
        chave[size_t(i)] = dia != kSemData ? std::uint32_t(*maisNovo - dia) : semData;
    }
    ordenarPorChave(ordem, chave);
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

// Whether a text has the shape "yyyy-MM-dd" as far as its "-" go: ten characters, a "-" at 4 and at 7 and
// nowhere else. pedacosData() then gives the four, two and two characters between them, so a caller may
// take those characters by position instead.
inline bool formaDataIso(QStringView texto) {
    if (texto.size() != 10)
        return false;
    for (qsizetype i = 0; i < 10; ++i)
        if ((texto[i] == QLatin1Char('-')) != (i == 4 || i == 7))
            return false;
    return true;
}
