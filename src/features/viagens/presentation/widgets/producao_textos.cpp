#include "features/viagens/presentation/widgets/producao_textos.h"

#include "features/viagens/data/producao_previsao.h"
#include "shared/utils/formatters.h"

namespace {
const QString kSeparadorFiguras = QStringLiteral(" · ");
} // namespace

QString textoPeso(double kg) {
    return kg > 0 ? fmtPeso(kg) : QStringLiteral("— kg");
}

QString textoPrecoKg(double preco) {
    return preco > 0 ? QStringLiteral("R$\u00A0") + fmtDec(preco) + QStringLiteral("/kg")
                     : QStringLiteral("— R$/kg");
}

QString textoValor(double valor) {
    return valor > 0 ? fmtBrlPrefixed(valor) : QStringLiteral("— R$");
}

QString linhaFiguras(double un, double kg, double rs, bool verFinanceiro) {
    QString s = fmtUnidades(un) + kSeparadorFiguras + textoPeso(kg);
    if (verFinanceiro)
        s += kSeparadorFiguras + textoValor(rs);
    return s;
}

QString resumoLargada(double un, double kg, double rs, bool verFinanceiro) {
    QString s = fmtUnidades(un) + kSeparadorFiguras + textoPeso(kg);
    if (verFinanceiro && rs > 0)
        s += kSeparadorFiguras + fmtBrlPrefixed(rs);
    return s;
}
