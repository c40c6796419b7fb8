/*
 * Turns a boat's configured texts into numbers a settlement can use and splits amounts with them.
 * The functions taking a boat name look up its configuration and pass it to their DeConfig
 * counterparts, where the parsing happens. The resulting percentages then feed the two splitting
 * functions, which leave the cent arithmetic to the shared repartition helpers.
 */
#include "features/acertos/data/acerto_regra.h"

#include "features/acertos/data/acerto_numeros.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

AcertoRegraCalculada regraAcertoDeConfig(const AcertoConfig& config) {
    AcertoRegraCalculada r;
    static const QRegularExpression inteiro(QStringLiteral(R"(^[+-]?[0-9]+$)"));
    const QString viagens = config.viagens.trimmed();
    bool ok = false;
    const int n = inteiro.match(viagens).hasMatch() ? viagens.toInt(&ok) : 0;
    // ok stays false when the text is not a whole number, so an empty text, "abc", "0", "-2" and a
    // number too large for int all give 3 trips, while "4" gives 4.
    r.viagensPorAcerto = ok && n >= 1 ? n : 3;

    // The owner's percentage wins when it reads, and the crew's is then ignored. Otherwise a crew
    // share of 30 gives the owner 70, and with neither readable the split is 50/50.
    double dono = 50;
    if (const auto d = parsePercentualAcerto(config.pctDono))
        dono = *d;
    else if (const auto t = parsePercentualAcerto(config.pctTrip))
        dono = 100 - *t;
    r.pctDono = std::clamp(dono, 0.0, 100.0);
    // Derived from the already limited owner share, so the pair adds to 100: an owner share of 120
    // becomes 100 and leaves the crew 0.
    r.pctTripulacao = std::clamp(100 - r.pctDono, 0.0, 100.0);
    r.descontarVales = config.descontarVales;
    r.descontarValesIndividual = config.descontarValesIndividual;
    // This sum also counts receivers that receptoresAcertoDeConfig drops, and it does not round,
    // so it can differ from the total of the percentages actually paid.
    double soma = 0;
    for (const AcertoReceptor& rec : config.receptores)
        soma += parsePercentualAcerto(rec.pct).value_or(0);
    r.pctReceptores = soma;
    return r;
}

AcertoRegraCalculada regraAcertoCalculada(const AcertoConfigMap& configs, const QString& barcoNome) {
    return regraAcertoDeConfig(acertoConfigDoBarco(configs, barcoNome));
}

QList<AcertoReceptorCalculado> receptoresAcertoDeConfig(const AcertoConfig& config) {
    QList<AcertoReceptorCalculado> out;
    for (const AcertoReceptor& rec : config.receptores) {
        // std::round rounds halves away from zero.
        const int pct = int(std::round(parsePercentualAcerto(rec.pct).value_or(0)));
        // Tested after rounding: 0.5 has become 1 and stays, 0.4 has become 0 and is dropped. A
        // name of blanks counts as no name.
        if (rec.usuario.trimmed().isEmpty() || pct <= 0)
            continue;
        out.append({rec.usuario, QStringLiteral("Receptor"), pct});
    }
    return out;
}

QList<AcertoReceptorCalculado> receptoresAcertoCalculados(const AcertoConfigMap& configs,
                                                          const QString& barcoNome) {
    return receptoresAcertoDeConfig(acertoConfigDoBarco(configs, barcoNome));
}

DivisaoAcerto dividirResultadoAcerto(Dinheiro resultado, double pctDono, double pctTripulacao) {
    // The parts are read back by position, so the order of the two weights decides which side gets
    // which amount.
    const QList<Dinheiro> partes = repartirEmProporcao(resultado, {pctDono, pctTripulacao});
    return {partes.at(0), partes.at(1)};
}

Reparticao repartirEntreReceptores(Dinheiro valor, const QList<AcertoReceptorCalculado>& receptores) {
    QList<double> pcts;
    for (const AcertoReceptorCalculado& r : receptores)
        pcts << double(r.pct);
    return repartirPorPercentuais(valor, pcts);
}
