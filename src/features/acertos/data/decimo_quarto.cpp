/*
 * Measures a boat's owner profit for the current year against the yearly goal and lists what its
 * fishermen receive as a 14th salary. decimoQuartoCalculado reads the date, settings, settlements
 * and trips through the AcertoLeitor, decides whether the goal is being met and passes that answer
 * to pescadoresDecimoQuarto, which builds the rows. Stored settlements have to be summed before
 * the trips, because they tell which trips are already counted.
 */
#include "features/acertos/data/decimo_quarto.h"

#include "core/clock/clock_providers.h"
#include "features/acertos/data/acerto_numeros.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// The year of a date text (with or without a time), from its own fields; none when it does not read.
std::optional<int> anoDe(const QString& text) {
    // Takes the digits as written and applies no zone: "2024-12-31T23:30:00-03:00" is 2024,
    // although it is already 2025 in UTC.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:$|[T ])"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern lets through days that do not exist, such as 2024-02-30; QDate turns them down.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d.year();
}

bool trabalhada(const ViagemStatus& status) {
    return status.financeiroFechado();
}

} // namespace

QList<DecimoQuartoPescadorCalculo> pescadoresDecimoQuarto(const AcertoLeitor& leitor,
                                                          const QList<PescadorItem>& pescadores,
                                                          const QString& barcoNome, bool dentroDaMeta) {
    // Looked up by exact trimmed name, so case and accents matter. If two active fishermen share a
    // name, the later one's salary is used.
    QHash<QString, Dinheiro> salarios;
    for (const PescadorItem& p : pescadores) {
        const QString nome = p.nome.trimmed();
        if (p.ativo && !nome.isEmpty())
            salarios.insert(nome, Dinheiro(parseNumeroAcerto(p.salario)));
    }
    QList<DecimoQuartoPescadorCalculo> out;
    const std::optional<QList<BarcoAlocacao>> alocacoes = leitor.alocacoes(barcoNome);
    // Unavailable and empty allocations both lead to the list of fishermen below. Allocations that
    // exist but name nobody do not: they give an empty result.
    if (alocacoes && !alocacoes->isEmpty()) {
        for (const BarcoAlocacao& a : *alocacoes) {
            if (a.pescador.trimmed().isEmpty())
                continue;
            const Dinheiro salario = salarios.value(a.pescador.trimmed(), Dinheiro());
            out.append({a.pescador, a.funcao, salario, dentroDaMeta ? salario : Dinheiro()});
        }
        return out;
    }
    for (const PescadorItem& p : pescadores) {
        if (!p.ativo || p.nome.trimmed().isEmpty())
            continue;
        const Dinheiro salario(parseNumeroAcerto(p.salario));
        out.append({p.nome, p.funcao, salario, dentroDaMeta ? salario : Dinheiro()});
    }
    return out;
}

DecimoQuartoCalculo decimoQuartoCalculado(const AcertoLeitor& leitor, const QList<PescadorItem>& pescadores,
                                          const QString& barcoId, const QString& barcoNome) {
    DecimoQuartoCalculo r;
    r.nomeBarco = barcoNome;
    const QDate hoje = companyDate(leitor.agora());
    r.ano = hoje.year();
    // An invalid date has month 0, which the clamp turns into 1.
    r.mesesPassados = std::clamp(hoje.month(), 1, 12);

    const AcertoConfigMap configs = leitor.configuracoes();
    const AcertoConfig config =
        configs.contains(barcoNome) ? configs.value(barcoNome) : AcertoConfig::padrao();
    r.metaAnual = Dinheiro(parseNumeroAcerto(config.decimoMeta));
    r.ativo = config.pagar14 && r.metaAnual > Dinheiro();
    r.pctDono = regraAcertoCalculada(configs, barcoNome).pctDono;

    QSet<int> acertadas;
    Dinheiro acumulado;
    for (const AcertoDonoPersistido& d : leitor.acertosDono(barcoId)) {
        // An end date that does not read has no year, which differs from every number, so that
        // settlement is skipped.
        if (anoDe(d.dataFim) != r.ano)
            continue;
        acumulado += d.valorDonoBruto;
        for (int n : d.numViagensSet())
            acertadas.insert(n);
    }
    int diretas = 0;
    for (const Viagem& v : leitor.viagens()) {
        // Trips covered by a settlement summed above are left out, or their profit would count
        // twice.
        if (v.barcoId != barcoId || !trabalhada(v.status) || acertadas.contains(v.numero))
            continue;
        const QString data = v.dataRetorno ? *v.dataRetorno : v.dataSaida ? *v.dataSaida : v.criadoEm;
        if (anoDe(data) != r.ano)
            continue;
        ++diretas;
        acumulado += dreResultadoAcerto(leitor.dre(v.id)) * r.pctDono / 100.0;
    }
    r.acumulado = acumulado;
    // The current month counts in full. With a goal of 120000 in March, 30000 is due by now; 36000
    // reached is within the goal, with a difference of 6000.
    r.metaProporcional = r.ativo ? r.metaAnual / 12.0 * r.mesesPassados : Dinheiro();
    r.dentroDaMeta = r.ativo && r.acumulado >= r.metaProporcional;
    // Measured against the whole year's goal, unlike the difference below: 36000 of 120000 is 30%.
    // The check avoids dividing by a zero goal.
    r.percentual = r.metaAnual > Dinheiro() ? r.acumulado / r.metaAnual * 100.0 : 0.0;
    r.diferenca = r.acumulado - r.metaProporcional;
    r.pescadores = pescadoresDecimoQuarto(leitor, pescadores, barcoNome, r.dentroDaMeta);
    if (r.dentroDaMeta)
        for (const DecimoQuartoPescadorCalculo& p : r.pescadores)
            r.totalAPagar += p.salario;
    r.viagensConsideradas = int(acertadas.size()) + diretas;
    return r;
}
