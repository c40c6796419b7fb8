#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>

namespace dataiso {

// The eight digits of a text written "dddd-dd-dd" in ASCII digits, each character read once, straight
// through (a character below '0' wraps past 9); false for a text of any other shape.
inline bool digitos(QStringView texto, unsigned (&d)[8]) {
    if (texto.size() != 10 || texto[4] != QLatin1Char('-') || texto[7] != QLatin1Char('-'))
        return false;
    const QChar* t = texto.data();
    static constexpr int kLugares[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    bool todos = true;
    for (int k = 0; k < 8; ++k) {
        d[k] = unsigned(t[kLugares[k]].unicode()) - unsigned(u'0');
        todos = todos && d[k] <= 9;
    }
    return todos;
}

// The number those digits write (yyyyMMdd), the day unchecked.
inline qint32 numeroDosDigitos(const unsigned (&d)[8]) {
    qint32 n = 0;
    for (const unsigned digito : d)
        n = n * 10 + qint32(digito);
    return n;
}

// The date of those digits, when it exists. Checked and counted here rather than by QDate's constructor,
// which costs several times the reading itself on every record of a large list: the same dates (the
// Gregorian calendar's, no year 0), the same day numbers.
inline std::optional<QDate> dataDosDigitos(const unsigned (&d)[8]) {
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

} // namespace dataiso

// A date written exactly "yyyy-MM-dd" in ASCII digits, read without the general ISO reader: the date
// QDate::fromString(texto, Qt::ISODate) gives for such a text when it is valid. None for any other text (or
// a date that does not exist), which the caller reads as before.
inline std::optional<QDate> dataIsoSimples(QStringView texto) {
    unsigned d[8];
    if (!dataiso::digitos(texto, d))
        return std::nullopt;
    return dataiso::dataDosDigitos(d);
}

// A date as the service writes it, with what a large list reads of it worked out once, where the record is
// read (off the interface thread): ordering or filtering the list then reads two numbers lying in the record
// instead of each record's text, a jump to memory of its own. Both come from the text alone and are set only
// with it, so they cannot tell another date than the text does.
class DataDoServico {
public:
    DataDoServico() = default;
    DataDoServico(QString texto) : m_texto(std::move(texto)) { // NOLINT: any text is a date as it came
        unsigned d[8];
        if (!dataiso::digitos(m_texto, d))
            return;
        m_numero = dataiso::numeroDosDigitos(d);
        if (const std::optional<QDate> data = dataiso::dataDosDigitos(d))
            m_dia = qint32(data->toJulianDay());
    }

    // The text as it came, written back unchanged.
    const QString& texto() const { return m_texto; }
    operator const QString&() const { return m_texto; } // NOLINT: reads as its text wherever a text is read
    bool isEmpty() const { return m_texto.isEmpty(); }

    // The number of the text's digits (yyyyMMdd) when it is written "dddd-dd-dd" in ASCII digits, the day
    // unchecked, as AppSortKey::isoDateNumber reads it; none for a text of another shape.
    std::optional<qint32> numero() const { return m_numero >= 0 ? std::optional(m_numero) : std::nullopt; }
    // What dataIsoSimples() gives the text: its date when it is a plain "yyyy-MM-dd" of a day that exists;
    // none otherwise (no date, a date and time, spaces, a day that does not exist), which the caller reads
    // from the text as it would any other.
    std::optional<QDate> dataSimples() const {
        return m_dia ? std::optional(QDate::fromJulianDay(m_dia)) : std::nullopt;
    }

    friend bool operator==(const DataDoServico& a, const DataDoServico& b) { return a.m_texto == b.m_texto; }
    friend bool operator==(const DataDoServico& a, const QString& b) { return a.m_texto == b; }

private:
    QString m_texto;
    qint32 m_numero = -1; // numero(); -1 for none
    qint32 m_dia = 0;     // the Julian day of dataSimples(); 0 for none (a day before year 1)
};
