/*
 * Describes the production report as data for a shared report screen instead of building a widget
 * of its own. relProducaoCompletar adds a period choice, a function that lays out the body and the
 * function that fills it. Layout and filling meet through text ids such as "peso" and "especies",
 * so an id must be changed on both sides together. Filling goes from the filters to a key, from
 * the key to the items, and from those to totals, rows and the export query.
 */
#include "design/tokens/app_fixed_colors.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/data/rel_producao_providers.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_linha_pintor.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/relatorios/presentation/rel_resumo_card.h"

namespace {

void preencher(RelPreenchimento& p) {
    // The scope is chosen among the boats: boats that could not be read are a failure to say, never a
    // scope list that silently lacks them.
    p.s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    // Returning here means the production data is not requested until the boats are ready.
    if (!p.s.ready())
        return;
    ProducaoKey key;
    key.tipo = p.f.tipo;
    key.ano = p.f.ano;
    key.inicio = p.f.inicio;
    key.fim = p.f.fim;
    key.escopoId = p.f.escopo;
    key.viagemId = p.f.viagemId;
    const auto& v = p.s.watch(relProducaoDataProvider(key), QStringLiteral("Erro ao carregar dados"));
    if (!p.s.ready())
        return;
    // Being ready without a value is treated like an empty period and leads to the hint.
    const QList<ProducaoItem> itens = v.hasValue() ? v.value() : QList<ProducaoItem>{};
    if (itens.isEmpty()) {
        p.dica(AppGlyph::Fish, QStringLiteral("Nenhuma produção no período"),
               QStringLiteral("Verifique os filtros e o período."));
        return;
    }
    const ProducaoTotais t = producaoTotais(itens);
    RelResumoCard* r = p.corpo.resumo();
    r->set(QStringLiteral("peso"), relFmtPeso(t.kg));
    r->set(QStringLiteral("faturamento"), relDinheiro(t.valor), appFixed(AppFixed::kWhite));
    r->set(QStringLiteral("tipos"), QString::number(t.especies), appFixed(AppFixed::kWhite));
    QList<RelLinha> linhas;
    for (int i = 0; i < itens.size(); ++i) {
        const ProducaoItem& it = itens[i];
        // Numbering follows the order of the items. The percentage is a share of the total weight,
        // not of the revenue.
        linhas.append({QString::number(i + 1) + QStringLiteral(". ") + it.peixe,
                       relDinheiro(it.precoMedio) + QStringLiteral("/kg · ") + relDinheiro(it.valor),
                       {{relFmtPeso(it.kg), &AppColorsOf::textPrimary, true, 13},
                        {relPct1(relShare(it.kg, t.kg)), &AppColorsOf::textSecondary, false, 11.5}}});
    }
    p.corpo.linhas(QStringLiteral("especies"))->setLinhas(linhas);
    // Built from the key that loaded the rows, so the export uses the filters seen on screen.
    p.corpo.exportBar()->setQuery(producaoExportQuery(key));
}

} // namespace

// The period is appended, so choices already in the description stay. The layout lambda captures
// nothing and can run after this function has returned.
void relProducaoCompletar(RelDescricao& d) {
    d.filtros.periodos.append({QStringLiteral("viagem"), QStringLiteral("Por Viagem")});
    d.filtros.anosAnteriores = 4;
    d.montar = [](RelCorpo& corpo) {
        RelResumoCard* r = corpo.resumo(QStringLiteral("resumoNavy"));
        r->manchete(QStringLiteral("Total pescado"), QStringLiteral("peso"), relnavy::kPositive);
        r->espaco(12);
        r->colunas({{QStringLiteral("faturamento"), QStringLiteral("Faturamento")},
                    {QStringLiteral("tipos"), QStringLiteral("Tipos de peixe")}});
        corpo.espaco(12);
        corpo.linhas(QStringLiteral("especies"), corpo.cartao(QStringLiteral("Produção por tipo")));
        corpo.exportar();
    };
    d.preencher = preencher;
}
