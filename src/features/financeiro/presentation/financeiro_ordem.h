#pragma once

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

// A date written exactly "yyyy-MM-dd" in ASCII digits, read without the general ISO reader: the date
// QDate::fromString(texto, Qt::ISODate) gives for such a text when it is valid. None for any other text (or
// a date that does not exist), which the caller reads as before.
inline std::optional<QDate> dataIsoSimples(QStringView texto) {
    if (texto.size() != 10 || texto[4] != QLatin1Char('-') || texto[7] != QLatin1Char('-'))
        return std::nullopt;
    // Each character read once, straight through (a character below '0' wraps past 9).
    const QChar* t = texto.data();
    const auto digito = [t](int k) { return unsigned(t[k].unicode()) - unsigned(u'0'); };
    const unsigned d[8] = {digito(0), digito(1), digito(2), digito(3),
                           digito(5), digito(6), digito(8), digito(9)};
    if (d[0] > 9 || d[1] > 9 || d[2] > 9 || d[3] > 9 || d[4] > 9 || d[5] > 9 || d[6] > 9 || d[7] > 9)
        return std::nullopt;
    // Checked and counted here rather than by QDate's constructor, which costs several times the reading
    // itself on every record of a large list: the same dates (the Gregorian calendar's, no year 0), the
    // same day numbers.
    const int ano = int(d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3]);
    const int mes = int(d[4] * 10 + d[5]);
    const int dia = int(d[6] * 10 + d[7]);
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    static constexpr int kDiasDoMes[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (ano < 1 || mes < 1 || mes > 12 || dia < 1 || dia > kDiasDoMes[mes - 1] + (mes == 2 && bissexto))
        return std::nullopt;
    // Days from 1 March of year 0, counted in 400-year eras, then the day number of that day.
    const int a = mes <= 2 ? ano - 1 : ano;
    const int era = a / 400;
    const int anoDaEra = a - era * 400;
    const int diaDoAno = (153 * (mes > 2 ? mes - 3 : mes + 9) + 2) / 5 + dia - 1;
    const int diaDaEra = anoDaEra * 365 + anoDaEra / 4 - anoDaEra / 100 + diaDoAno;
    return QDate::fromJulianDay(qint64(era) * 146097 + diaDaEra + 1721120);
}
