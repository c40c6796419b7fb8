/*
 * Reads the dates of trips and derives from them the days whose advances count, the number of
 * months and the period label. Everything goes through dataViagemAcerto and lerMomentoAcerto,
 * which place each moment in the zone of the `agora` passed in, so one call must use the same
 * `agora` throughout. Trips without a readable date are skipped when looking for the earliest or
 * latest.
 */
#include "features/acertos/data/acerto_periodo.h"

#include <QTimeZone>
#include <algorithm>

std::optional<QDateTime> lerMomentoAcerto(const QString& texto, const QDateTime& agora) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QTimeZone zona = agora.timeZone();
    // Ten characters can only be a bare date such as "2025-03-10", which becomes midnight in our
    // zone with no conversion that could move it to another day.
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            return std::nullopt;
        return QDateTime(d, QTime(0, 0), zona);
    }
    QDateTime m = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!m.isValid())
        m = QDateTime::fromString(t, Qt::ISODate);
    if (!m.isValid())
        return std::nullopt;
    // A moment that names its offset is shown at ours; one that names none is already our wall time.
    if (m.timeSpec() == Qt::LocalTime)
        return QDateTime(m.date(), m.time(), zona);
    // Converting can change the day: "2025-03-10T01:00:00Z" with `agora` at -03:00 is 22:00 on 9
    // March, and the trip counts on the 9th.
    return m.toTimeZone(zona);
}

std::optional<QDateTime> dataViagemAcerto(const Viagem& v, const QDateTime& agora) {
    // The choice goes by which date is present, not by which can be read: an unreadable return
    // date leaves the trip undated even if its departure date is good.
    const QString texto = v.dataRetorno ? *v.dataRetorno : v.dataSaida ? *v.dataSaida : v.criadoEm;
    return lerMomentoAcerto(texto, agora);
}

// Padding with zeros gives every part a fixed width (9 March 2025 is "2025-03-09"), so for
// four-digit years comparing the texts also compares the days.
QString isoDiaAcerto(const QDateTime& momento) {
    const QDate d = momento.date();
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

namespace {
std::optional<QDateTime> maisRecente(const QList<Viagem>& viagens, const QDateTime& agora) {
    std::optional<QDateTime> out;
    for (const Viagem& v : viagens) {
        const auto d = dataViagemAcerto(v, agora);
        if (d && (!out || *d > *out))
            out = d;
    }
    return out;
}
} // namespace

JanelaVales janelaValesAcerto(bool fechado, const QList<Viagem>& anteriores, const QList<Viagem>& janela,
                              const QDateTime& agora) {
    return janelaValesAcerto(fechado, maisRecente(anteriores, agora), janela, agora);
}

JanelaVales janelaValesAcerto(bool fechado, const std::optional<QDateTime>& ultimaAnterior,
                              const QList<Viagem>& janela, const QDateTime& agora) {
    const std::optional<QDateTime> ultimaDaJanela = maisRecente(janela, agora);
    // JanelaVales lists the end before the start. Both are texts, so swapping them would compile
    // and turn the window round.
    if (!ultimaDaJanela)
        return {isoDiaAcerto(agora), QStringLiteral("1900-01-01")};
    // With the latest earlier trip on 10 March at 15:00, one day more gives a start of 11 March;
    // advances of the 10th stay with the earlier window.
    const QString inicio =
        ultimaAnterior ? isoDiaAcerto(ultimaAnterior->addSecs(24 * 3600)) : QStringLiteral("1900-01-01");
    const QString fim = fechado ? isoDiaAcerto(*ultimaDaJanela) : isoDiaAcerto(agora);
    return {fim, inicio};
}

// Counts calendar months touched, not elapsed time: 31 January to 1 February is 2, and November
// 2024 to February 2025 is 12 + 2 - 11 + 1 = 4.
int mesesDoAcerto(const QList<Viagem>& viagens, const QDateTime& agora) {
    std::optional<QDate> primeira, ultima;
    for (const Viagem& v : viagens) {
        const auto m = dataViagemAcerto(v, agora);
        if (!m)
            continue;
        const QDate d = m->date();
        if (!primeira || d < *primeira)
            primeira = d;
        if (!ultima || d > *ultima)
            ultima = d;
    }
    if (!primeira)
        return 1;
    const int meses = (ultima->year() - primeira->year()) * 12 + ultima->month() - primeira->month() + 1;
    return std::max(1, meses);
}

// A month outside 1 to 12 gives an empty text instead of reading past the table.
QString nomeMesAcerto(int mes) {
    static const char* const nomes[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                        "Maio",     "Junho",     "Julho",    "Agosto",
                                        "Setembro", "Outubro",   "Novembro", "Dezembro"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

// Takes the last trip in list order, not the latest by date, so the label depends on how the
// caller sorted the list.
QString periodoAcerto(const QList<Viagem>& viagens, const QDateTime& agora) {
    QDateTime momento = agora;
    if (!viagens.isEmpty()) {
        if (const auto d = dataViagemAcerto(viagens.last(), agora))
            momento = *d;
    }
    return nomeMesAcerto(momento.date().month()) + QLatin1Char('/') + QString::number(momento.date().year());
}
