/*
 * Turns a sale into the summary shown for a closed sale, adding up fish count and weight over its
 * items, and formats its figures as text.
 */
#include "features/viagens/presentation/venda_fechada.h"

#include "features/viagens/data/venda_entry.h"
#include "shared/utils/formatters.h"

#include <QStringList>
#include <cmath>

namespace {

// Turns year-month-day into day/month/year; text with fewer than three parts comes back trimmed
// but otherwise unchanged.
QString isoParaBr(const QString& iso) {
    const QStringList p = iso.trimmed().split(QLatin1Char('-'));
    if (p.size() < 3)
        return iso.trimmed();
    return p[2] + QLatin1Char('/') + p[1] + QLatin1Char('/') + p[0];
}

// The product name is tested when the item has no fish name, so a by-product is recognised even
// without its type set.
bool itemSubproduto(const VendaItem& i) {
    const QString nome =
        i.tipoItem == QLatin1String("subproduto") || i.peixeNome.isEmpty() ? i.produtoNome : i.peixeNome;
    return i.tipoItem == QLatin1String("subproduto") || isGalha(nome);
}

} // namespace

VendaFechada VendaFechada::from(const Venda& v) {
    VendaFechada out;
    out.id = v.id;
    out.compradorId = v.compradorId;
    out.compradorNome =
        v.compradorNome.isEmpty() ? QStringLiteral("Comprador não informado") : v.compradorNome;
    out.data = v.data.isEmpty() ? QString() : isoParaBr(v.data);
    out.total = v.total;
    out.status = v.status;
    out.temDivergencia = !v.divergencias.isEmpty();
    out.justificativa = v.justificativaDivergencia.value_or(QString());
    out.itens = v.itens;
    // An item without a quantity counts its kilograms instead: 30 kg adds 30 to both totals.
    // By-products still add to the weight.
    for (const VendaItem& i : v.itens) {
        // The by-product is sold by weight: its kilograms are no count of fish (the sale entry leaves it out
        // too).
        if (!itemSubproduto(i))
            out.qtd += i.quantidade.value_or(i.quantidadeKg);
        out.kg += i.quantidadeKg;
    }
    return out;
}

QString fmtKgConsolidacao(double kg) {
    return fmtPesoVenda(kg);
}

QString fmtInputConsolidacao(double v) {
    // Whole numbers lose their decimals, so 12.0 becomes "12".
    if (v == std::floor(v))
        return QString::number(qint64(std::llround(v)));
    return fixedTwoDecimals(v);
}

QString detalheVendaFechada(const VendaFechada& v) {
    QString s = fmtQtdVenda(v.qtd) + QStringLiteral(" · ") + fmtKgConsolidacao(v.kg);
    // A justification made of spaces counts as missing.
    if (v.temDivergencia)
        s += v.justificativa.trimmed().isEmpty() ? QStringLiteral(" · divergência sem justificativa")
                                                 : QStringLiteral(" · com divergência justificada");
    return s;
}
