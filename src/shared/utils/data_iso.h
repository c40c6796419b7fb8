#pragma once

#include <QDate>
#include <QStringView>
#include <optional>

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
