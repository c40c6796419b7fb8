/*
 * Works out the master's bonus of one settlement and turns it into the detail stored with it. The
 * profit of trips with closed finances, averaged per month, gives an indicator that decides which
 * configured bands count as reached. The winning band's shares are added to the crew's base
 * shares, so the bonus is paid out of the crew's amount by lowering the value of a share, not on
 * top of it. No state is kept between calls, and the snapshot is written from the finished
 * calculation.
 */
#include "features/acertos/data/acerto_bonus.h"

#include "features/acertos/data/acerto_numeros.h"
#include "features/acertos/data/acerto_regra.h"
#include "shared/utils/formatters.h"

#include <QJsonArray>
#include <cmath>

QString BonusMestreFaixaCalculada::_fmtPartesLabel(double partes) {
    QString n;
    if (partes == std::trunc(partes)) {
        n = QString::number(partes, 'f', 0);
    } else {
        // The text has a point and two decimals here, so the loop stops at the point at the
        // latest: 9.999 gives "10.00", then "10.", then "10", and the zero of the ten survives.
        n = QString::number(partes, 'f', 2);
        while (n.endsWith(QLatin1Char('0')))
            n.chop(1);
        if (n.endsWith(QLatin1Char('.')))
            n.chop(1);
        // QString::number writes a point whatever the locale, so the decimal comma is put in by
        // hand.
        n.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return partes == 1 ? QStringLiteral("1 parte") : n + QStringLiteral(" partes");
}

QString BonusMestreFaixaCalculada::label() const {
    // std::round rounds halves away from zero.
    const QString gatilhoTexto = isPercentual
                                     ? QString::number(std::round(valorGatilho), 'f', 0) + QLatin1Char('%')
                                     : fmtBrlPrefixed(Dinheiro(valorGatilho));
    return gatilhoTexto + QStringLiteral(" · ") + _fmtPartesLabel(partes);
}

BonusMestreCalculo bonusMestreDaRegra(const AcertoConfig& config,
                                      const std::optional<QList<BarcoAlocacao>>& alocacoes,
                                      const QList<AcertoViagem>& viagens, int mesesAcerto) {
    const AcertoRegraCalculada regra = regraAcertoDeConfig(config);
    BonusMestreCalculo c;
    for (const AcertoViagem& v : viagens) {
        if (v.status.financeiroFechado())
            c.lucroAcerto += v.resultado;
    }
    // At least one month keeps the division below from being by zero; with 0 months given, the
    // whole profit counts as one month's.
    c.mesesAcerto = std::max(mesesAcerto, 1);
    c.lucroMensal = c.lucroAcerto / c.mesesAcerto;

    const double meta = parseNumeroAcerto(config.bonusMeta);
    const bool isPercentual = config.bonusMetrica == QLatin1String("meta");
    // The goal is a divisor only when above zero. A monthly profit of 40000 against a goal of
    // 50000 gives 80, on the same scale as a trigger of "80".
    c.indicador = isPercentual && meta > 0 ? (c.lucroMensal / meta * 100).valor() : c.lucroMensal.valor();

    for (const AcertoFaixa& f : config.bonusFaixas) {
        BonusMestreFaixaCalculada b;
        b.gatilho = f.gatilho;
        b.bonus = f.bonus;
        b.valorGatilho = parseNumeroAcerto(f.gatilho);
        b.partes = parsePartesBonus(f.bonus);
        // Inclusive: an indicator equal to the trigger reaches the band.
        b.atingida = c.indicador >= b.valorGatilho;
        b.isPercentual = isPercentual;
        c.faixas.append(b);
    }
    // The reached band with the most shares wins, the earliest of equals; the trigger plays no part.
    double melhor = 0;
    for (int i = 0; i < c.faixas.size(); ++i) {
        const BonusMestreFaixaCalculada& b = c.faixas.at(i);
        // Because the best starts at 0, a reached band worth no shares is not chosen and the index
        // stays at -1.
        if (b.atingida && b.partes > melhor) {
            melhor = b.partes;
            c.indiceFaixaAtingida = i;
        }
    }
    if (c.indiceFaixaAtingida >= 0)
        c.faixaAtingida = c.faixas.at(c.indiceFaixaAtingida);

    if (alocacoes) {
        for (const BarcoAlocacao& a : *alocacoes)
            c.partesBase += parsePartesBonus(a.partes);
    }
    c.partesBonus = c.faixaAtingida ? c.faixaAtingida->partes : 0.0;
    // The percentage is on a 0 to 100 scale. With a profit of 100000 and 50 percent the crew gets
    // 50000; 8 base shares plus 2 of bonus make each share worth 5000 and the bonus 10000.
    c.valorTripulacao = regra.pctTripulacao * c.lucroAcerto / 100;
    c.partesTotal = c.partesBase + c.partesBonus;
    // With no shares at all the value of a share stays at its default, which avoids dividing by
    // zero.
    c.valorParte = c.partesTotal > 0 ? c.valorTripulacao / c.partesTotal : Dinheiro();
    c.valorBonus = c.partesBonus * c.valorParte;
    return c;
}

BonusMestreCalculo bonusMestreCalculado(const AcertoLeitor& leitor, const Acerto& acerto,
                                        const QString& barcoNome) {
    // The settlement's trips go in unfiltered, since the calculation itself leaves out those whose
    // finances are not closed.
    return bonusMestreDaRegra(acertoConfigDoBarco(leitor.configuracoes(), barcoNome),
                              leitor.alocacoes(barcoNome), acerto.viagens, acerto.mesesAcerto);
}

QJsonObject bonusMestreSnapshot(const BonusMestreCalculo& c) {
    QJsonArray faixas;
    for (const BonusMestreFaixaCalculada& f : c.faixas) {
        // Several bands can carry "atingida" as true at once: it marks a trigger that was met, not
        // the winner, which "faixa_label" and "faixa_gatilho" identify.
        faixas.append(QJsonObject{{QStringLiteral("label"), f.label()},
                                  {QStringLiteral("gatilho"), f.gatilho},
                                  {QStringLiteral("bonus"), f.bonus},
                                  {QStringLiteral("partes"), f.partes},
                                  {QStringLiteral("atingida"), f.atingida}});
    }
    // lerBonusMestreSnapshot looks most of these keys up by the same names, so a renamed key would
    // read back as none. Without a reached band, the label and trigger are still stored, as empty
    // texts.
    return QJsonObject{
        {QStringLiteral("faixa_label"), c.faixaAtingida ? c.faixaAtingida->label() : QString()},
        {QStringLiteral("faixa_gatilho"), c.faixaAtingida ? c.faixaAtingida->gatilho : QString()},
        {QStringLiteral("lucro_acerto"), c.lucroAcerto.valor()},
        {QStringLiteral("meses_acerto"), c.mesesAcerto},
        {QStringLiteral("lucro_mensal"), c.lucroMensal.valor()},
        {QStringLiteral("valor_trip"), c.valorTripulacao.valor()},
        {QStringLiteral("total_partes_base"), c.partesBase},
        {QStringLiteral("partes_bonus"), c.partesBonus},
        {QStringLiteral("total_partes_com_bonus"), c.partesTotal},
        {QStringLiteral("valor_por_parte"), c.valorParte.valor()},
        {QStringLiteral("valor_bonus"), c.valorBonus.valor()},
        {QStringLiteral("faixas"), faixas}};
}
