/*
 * Forecasts the weight and value of a trip's catch from counted units, and formats such figures as
 * text. The service's answer is first indexed by normalised species name, and the resulting map is
 * passed to the calculations, which hold no state of their own. A line's weight is computed first
 * and its value builds on that weight; haul totals and the per-species summary then add up these
 * line results. Missing forecasts count as zero, so a total can cover only part of the catch.
 */
#include "features/viagens/data/producao_previsao.h"

#include "features/viagens/data/models/largada.h"

#include <cmath>

namespace {

// Halves away from zero, then written with a decimal comma and no thousands separator.
QString fixo(double valor, int casas) {
    const double escala = std::pow(10.0, casas);
    // Rounding happens on the scaled number: 1.25 with one place becomes 12.5, then 13, then
    // "1,3".
    double r = std::round(valor * escala) / escala;
    // Negative zero compares equal to 0, so this also catches -0.4 rounded to no places and
    // replaces it with a plain zero.
    if (r == 0)
        r = 0; // never "-0"
    return QString::number(r, 'f', casas).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

TotalEspecie Consolidado::geral() const {
    TotalEspecie t;
    for (const TotalEspecie& e : totais) {
        t.kg += e.kg;
        t.qtd += e.qtd;
        t.rs += e.rs;
    }
    return t;
}

QString previsaoKey(const QString& peixe) {
    // Inserting and looking up both go through this key; a change to only one side would make
    // forecasts unfindable.
    return peixe.trimmed().toLower();
}

bool isGalha(const QString& nome) {
    const QString n = nome.trimmed().toLower();
    return n == QLatin1String("galha") || n == QLatin1String("galhas");
}

PrevisaoMapa parsePrevisoes(const std::optional<ProducaoPrevisao>& resposta) {
    PrevisaoMapa mapa;
    if (!resposta)
        return mapa;
    for (const PrevisaoPeixe& item : resposta->itens) {
        if (item.peixe.trimmed().isEmpty() || isGalha(item.peixe))
            continue;
        mapa.insert(previsaoKey(item.peixe), PrevisaoProducao{item.pesoMedioKg, item.precoKg});
    }
    return mapa;
}

double pesoPrevisto(const QString& peixe, std::optional<double> qtd, const PrevisaoMapa& previsoes) {
    const auto it = previsoes.constFind(previsaoKey(peixe));
    // Zero stands for "no forecast" as well as "no units", so callers can add the result without a
    // test.
    if (it == previsoes.constEnd() || it->pesoMedioKg <= 0)
        return 0;
    return qtd.value_or(0) * it->pesoMedioKg;
}

Dinheiro precoPrevisto(const QString& peixe, const PrevisaoMapa& previsoes) {
    const auto it = previsoes.constFind(previsaoKey(peixe));
    return it == previsoes.constEnd() ? Dinheiro() : it->precoKg;
}

Dinheiro valorPrevisto(const QString& peixe, std::optional<double> qtd, const PrevisaoMapa& previsoes) {
    const double kg = pesoPrevisto(peixe, qtd, previsoes);
    const Dinheiro preco = precoPrevisto(peixe, previsoes);
    // With 10 units of 1.5 kg at 8.00 per kg, the weight is 15 kg and the value 120.00. Without a
    // positive weight and price the value is zero.
    return kg > 0 && preco > Dinheiro() ? kg * preco : Dinheiro();
}

double totalKg(const LargadaEntry& largada, const PrevisaoMapa& previsoes) {
    double total = 0;
    for (const PeixeEntry& p : largada.peixes)
        total += pesoPrevisto(p.peixe, p.qtd(), previsoes);
    return total;
}

Dinheiro totalRs(const LargadaEntry& largada, const PrevisaoMapa& previsoes) {
    Dinheiro total;
    for (const PeixeEntry& p : largada.peixes)
        total += valorPrevisto(p.peixe, p.qtd(), previsoes);
    return total;
}

Consolidado buildConsolidado(const QList<LargadaEntry>& largadas, const PrevisaoMapa& previsoes) {
    Consolidado c;
    for (const LargadaEntry& l : largadas) {
        for (const PeixeEntry& p : l.peixes) {
            const std::optional<double> qtd = p.qtd();
            if (p.peixe.isEmpty() || !qtd || *qtd == 0)
                continue;
            // This test must come before the [] access below, which inserts an entry for a new
            // name. Names are grouped exactly as written, so "Pargo" and "pargo" get separate
            // totals although they share one forecast.
            if (!c.totais.contains(p.peixe))
                c.ordem.append(p.peixe);
            TotalEspecie& t = c.totais[p.peixe];
            t.qtd += *qtd;
            t.kg += pesoPrevisto(p.peixe, qtd, previsoes);
            t.rs += valorPrevisto(p.peixe, qtd, previsoes);
        }
    }
    return c;
}

QStringList resolvePeixes(const std::optional<QList<PeixeItem>>& especies) {
    QStringList nomes;
    if (!especies)
        return nomes;
    for (const PeixeItem& e : *especies)
        if (e.ativo && !e.nome.isEmpty() && !isGalha(e.nome))
            nomes.append(e.nome);
    return nomes;
}

QString fmtDec(double valor) {
    return fixo(valor, 2);
}

QString fmtUnidades(double qtd) {
    return QString::number(qint64(std::trunc(qtd))) + QStringLiteral(" un");
}

QString fmtPeso(double kg) {
    // 1250 kg is divided to 1.25 and shown as "1,3 t".
    if (kg >= 1000)
        return fixo(kg / 1000, 1) + QStringLiteral(" t");
    return fixo(kg, 0) + QStringLiteral(" kg");
}
