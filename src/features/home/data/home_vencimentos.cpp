#include "features/home/data/home_vencimentos.h"

#include "shared/utils/data_iso.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr qint64 kMsPorDia = 24LL * 60 * 60 * 1000;
// Today and the seven days after it.
constexpr int kDiasDaJanela = 8;

bool dataSimples(const QString& t) {
    return t.size() == 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-');
}

} // namespace

namespace {

// The days diasAteVencimento() counts to a date lerVencimento() reads; none for one it does not. A plain
// date, as nearly every payable has, is read once for both, and never through its local midnight, which asks
// the system's time zone files on every call.
std::optional<int> diasSeLegivel(const QString& texto, const QDateTime& agora) {
    const QString t = texto.trimmed();
    if (dataSimples(t)) {
        const std::optional<QDate> simples = dataIsoSimples(t);
        const QDate d = simples ? *simples : QDate::fromString(t, Qt::ISODate);
        return d.isValid() ? std::optional<int>(int(agora.date().daysTo(d))) : std::nullopt;
    }
    return lerVencimento(t) ? std::optional<int>(diasAteVencimento(t, agora)) : std::nullopt;
}

} // namespace

std::optional<QDateTime> lerVencimento(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (dataSimples(t)) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            return std::nullopt;
        return d.startOfDay();
    }
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

int diasAteVencimento(const QString& texto, const QDateTime& agora) {
    const QDate hoje = agora.date();
    const QString t = texto.trimmed();
    if (dataSimples(t))
        return int(hoje.daysTo(QDate::fromString(t, Qt::ISODate)));
    const std::optional<QDateTime> data = lerVencimento(t);
    if (!data)
        return 0;
    // Truncated toward zero, as the elapsed time reads: C++ division does exactly that.
    return int(hoje.startOfDay().msecsTo(*data) / kMsPorDia);
}

QList<LinhaVencimento> selecionarVencimentos(const QList<ContaPagar>& contas,
                                             const std::optional<QString>& barcoId, const QDateTime& agora) {
    QList<LinhaVencimento> out;
    if (!barcoId)
        return out;
    // The places and counts first, then each chosen row made once: made as they were found, every row was
    // copied again each time the list grew, which took most of the dashboard's build.
    std::vector<std::pair<int, int>> escolhidas; // place in `contas`, days
    // Once: the day of a moment in a named zone is worked out from the zone's rules on every call.
    const QDate hoje = agora.date();
    for (int i = 0; i < int(contas.size()); ++i) {
        const ContaPagar& c = contas.at(i);
        if (!c.status.umDe({EstadoContaPagar::Aberta, EstadoContaPagar::Vencida}))
            continue;
        if (c.barcoId != barcoId)
            continue;
        // A plain date was read where the record was (off the interface thread); only another text is read
        // here.
        const std::optional<QDate> simples = c.vencimento.dataSimples();
        const std::optional<int> dias =
            simples ? std::optional<int>(int(hoje.daysTo(*simples))) : diasSeLegivel(c.vencimento, agora);
        if (dias && *dias < kDiasDaJanela)
            escolhidas.emplace_back(i, *dias);
    }
    std::stable_sort(
        escolhidas.begin(), escolhidas.end(),
        [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.second < b.second; });
    out.reserve(qsizetype(escolhidas.size()));
    for (const auto& [i, dias] : escolhidas) {
        const ContaPagar& c = contas.at(i);
        out.append({c.descricao, c.categoria, c.valor, dias});
    }
    return out;
}

QString labelDias(int dias) {
    if (dias < 0)
        return QStringLiteral("Atrasado %1d").arg(-dias);
    if (dias == 0)
        return QStringLiteral("Hoje");
    return QStringLiteral("%1d").arg(dias);
}

AppColorToken corDias(int dias) {
    if (dias < 0)
        return &AppColorsOf::danger;
    if (dias <= 2)
        return &AppColorsOf::warning;
    return &AppColorsOf::textSecondary;
}

QList<Viagem> viagensEmAndamento(const QList<Viagem>& emFluxo, const std::optional<QString>& barcoId) {
    QList<Viagem> out;
    if (!barcoId)
        return out;
    for (const Viagem& v : emFluxo)
        if (v.barcoId == *barcoId)
            out.append(v);
    return out;
}

QString legendaViagensAbertas(int quantidade) {
    return quantidade == 1 ? QStringLiteral("viagem aberta") : QStringLiteral("viagens abertas");
}
