/*
 * Converts trip dates between the stored yyyy-mm-dd text, the day/month/year text people type and
 * QDate; both parsers of typed text share one strict helper that splits at the slashes.
 */
#include "features/viagens/data/viagem_datas.h"

#include <QStringList>

namespace {

std::optional<QDate> dataDeTresPartes(const QString& texto) {
    const QStringList partes = texto.split(QLatin1Char('/'));
    // Empty parts count, so 07/03/2025/ splits into four and is refused.
    if (partes.size() != 3)
        return std::nullopt;
    // Separate flags tell a failed conversion, which also yields 0, from a typed 0.
    bool okD = false, okM = false, okA = false;
    const int dia = partes[0].trimmed().toInt(&okD);
    const int mes = partes[1].trimmed().toInt(&okM);
    const int ano = partes[2].trimmed().toInt(&okA);
    if (!okD || !okM || !okA)
        return std::nullopt;
    // QDate refuses what the calendar does not hold instead of carrying days into the next month.
    const QDate data(ano, mes, dia);
    if (!data.isValid() || data.day() != dia || data.month() != mes || data.year() != ano)
        return std::nullopt;
    return data;
}

} // namespace

QString fmtDiaMes(const QString& data) {
    const QStringList partes = data.split(QLatin1Char('-'));
    if (partes.size() < 3)
        return data;
    return partes[2] + QLatin1Char('/') + partes[1];
}

QString dataIso(const QDate& data) {
    // The padding keeps the width fixed: 7 March of year 25 becomes 0025-03-07.
    return QStringLiteral("%1-%2-%3")
        .arg(data.year(), 4, 10, QLatin1Char('0'))
        .arg(data.month(), 2, 10, QLatin1Char('0'))
        .arg(data.day(), 2, 10, QLatin1Char('0'));
}

QString dataBr(const QDate& data) {
    return QStringLiteral("%1/%2/%3")
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(data.month(), 2, 10, QLatin1Char('0'))
        .arg(data.year());
}

std::optional<QString> brDateToIso(const QString& texto) {
    const auto data = dataDeTresPartes(texto.trimmed());
    if (!data)
        return std::nullopt;
    return dataIso(*data);
}

std::optional<QDate> dataBrCompleta(const QString& texto) {
    // Length is checked before any trimming, so 7/3/2025 (8 characters) is refused here, while
    // brDateToIso turns it into 2025-03-07.
    if (texto.size() != 10)
        return std::nullopt;
    return dataDeTresPartes(texto);
}
