/*
 * Turns the production screen's numbers into short texts: one function per figure, and two that
 * join units, weight and, when the caller may see money, the amount with the same separator. The
 * figures are formatted by the shared helpers, and only a value above 0 reaches the weight, price
 * and amount ones.
 */
#include "features/viagens/presentation/widgets/producao_textos.h"

#include "features/viagens/data/producao_previsao.h"
#include "shared/utils/formatters.h"

namespace {
const QString kSeparadorFiguras = QStringLiteral(" · ");
} // namespace

QString textoPeso(double kg) {
    // A NaN weight fails the comparison too and gets the dash.
    return kg > 0 ? fmtPeso(kg) : QStringLiteral("— kg");
}

QString textoPrecoKg(Dinheiro preco) {
    // A price per kilogram keeps every decimal the service stored; only its text is cut to two.
    return preco > Dinheiro() ? QStringLiteral("R$\u00A0") + fmtDec(preco.valor()) + QStringLiteral("/kg")
                              : QStringLiteral("— R$/kg");
}

QString textoValor(Dinheiro valor) {
    return valor > Dinheiro() ? fmtBrlPrefixed(valor) : QStringLiteral("— R$");
}

QString linhaFiguras(double un, double kg, Dinheiro rs, bool verFinanceiro) {
    QString s = fmtUnidades(un) + kSeparadorFiguras + textoPeso(kg);
    if (verFinanceiro)
        s += kSeparadorFiguras + textoValor(rs);
    return s;
}

QString resumoLargada(double un, double kg, Dinheiro rs, bool verFinanceiro) {
    QString s = fmtUnidades(un) + kSeparadorFiguras + textoPeso(kg);
    if (verFinanceiro && rs > Dinheiro())
        s += kSeparadorFiguras + fmtBrlPrefixed(rs);
    return s;
}
