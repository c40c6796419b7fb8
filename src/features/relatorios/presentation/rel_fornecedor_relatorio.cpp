/*
 * Completes the description of the supplier report with its situation filter, a step that lays out
 * the body and a step that fills it. The filling step takes the chosen filters, watches the boats
 * and then the expenses, and returns early while either is not ready. With data it writes the
 * summary, turns each supplier into a ranking row and hands the export bar the same key that
 * fetched the list.
 */
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/data/rel_fornecedor_providers.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_ranking_pintor.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/relatorios/presentation/rel_resumo_card.h"
#include "shared/widgets/app_async_section.h"

namespace {

// Used both to lay out the boxes and to fill them. The order counts: r.caixas in preencher gives
// the paid amount first and the open one second.
const QList<std::pair<QString, QString>> kCaixas{{QStringLiteral("pago"), QStringLiteral("Pago")},
                                                 {QStringLiteral("aberto"), QStringLiteral("Em aberto")}};

QString situacaoMostrada(const QString& held) {
    const bool conhecida = held == QLatin1String("aberto") || held == QLatin1String("vencido");
    return conhecida ? held : QStringLiteral("todos");
}

// Builds one supplier's row. posicao counts from 1, and total is the whole report's amount,
// against which the share is taken.
RelRankingLinha linha(const GastosFornecedorItem& item, int posicao, const QString& situacao, Dinheiro total,
                      const AppColorsOf& c) {
    RelRankingLinha l;
    l.cabecalho = QString::number(posicao) + QStringLiteral(". ") + item.fornecedorNome;
    if (item.categoria && !item.categoria->isEmpty())
        l.linhas.append({*item.categoria, c.textSecondary()});
    // Each count keeps its amount on its line ("R$" already holds to its figure).
    QString contagens;
    if (item.qtdContasPagas > 0)
        contagens +=
            relSpan(relContagem(item.qtdContasPagas, QStringLiteral("paga"), QStringLiteral("pagas")) +
                        QStringLiteral(" ·\u00A0") + relDinheiro(item.valorPago),
                    c.success());
    // The separator is added only between two parts: 2 paid and 1 open get it, 2 paid and 0 open
    // do not. With neither, contagens stays empty and no line is added.
    if (item.qtdContasPagas > 0 && item.qtdContasAbertas > 0)
        contagens += relSpan(QStringLiteral("  ·  "), c.textMuted());
    if (item.qtdContasAbertas > 0)
        contagens += relSpan(QString::number(item.qtdContasAbertas) + QStringLiteral(" em aberto ·\u00A0") +
                                 relDinheiro(item.valorAberto),
                             c.danger());
    if (!contagens.isEmpty())
        l.linhas.append({contagens, c.textSecondary(), false, true});
    // The overdue line depends on the supplier's own count, not on the situation chosen.
    if (item.qtdContasVencidas > 0)
        l.linhas.append(
            {relContagem(item.qtdContasVencidas, QStringLiteral("vencida"), QStringLiteral("vencidas")) +
                 QStringLiteral(" · ") + relDinheiro(item.valorVencido),
             c.danger()});
    if (situacao != QLatin1String("todos"))
        for (const GastosFornecedorContaAberta& conta : item.contasAbertas)
            l.contas.append({conta.descricao + QStringLiteral(" · vence ") + relFmtDateBr(conta.vencimento),
                             relDinheiro(conta.valor), c.textSecondary(), c.danger()});
    // The amount is picked by the same situation that preencher used for the total, so the share
    // compares amounts of the same kind.
    const Dinheiro valor = fornecedorValorLinha(item, situacao);
    l.valor = relDinheiro(valor);
    l.corValor = c.danger();
    l.share = relPct1(relShare(valor, total));
    l.larguraShare = 42;
    return l;
}

void preencher(RelPreenchimento& p) {
    // The scope is chosen among the boats: boats that could not be read are a failure to say, never a
    // scope list that silently lacks them.
    p.s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    // Returning here means the expenses are not asked for until the boats are ready.
    if (!p.s.ready())
        return;
    const QString situacao = situacaoMostrada(p.f.situacao);
    const GastosFornecedorKey key =
        gastosFornecedorKey(p.f.tipo, p.f.ano, p.f.inicio, p.f.fim, p.f.escopo, situacao);
    const auto& v = p.s.watch(gastosFornecedorProvider(key), QStringLiteral("Erro ao carregar dados"));
    if (!p.s.ready())
        return;
    const QList<GastosFornecedorItem> itens = v.hasValue() ? v.value() : QList<GastosFornecedorItem>{};
    // A source without a value counts as an empty list and ends in the hint, so the totals below
    // always cover at least one supplier.
    if (itens.isEmpty()) {
        p.dica(AppGlyph::Truck, QStringLiteral("Nenhuma despesa no período"),
               QStringLiteral("Verifique os filtros e o período selecionado."));
        return;
    }
    const AppColorsOf& c = p.cores;
    const FornecedorTotais t = fornecedorTotais(itens, situacao);
    RelResumoRanking r;
    r.legenda = fornecedorLegenda(situacao);
    r.total = relDinheiro(t.total);
    r.corTotal = QColor::fromRgba(relnavy::kNegativeSoft);
    r.contagem = fornecedorContagem(itens.size());
    r.caixas = {{relDinheiro(t.pago), QColor::fromRgba(relnavy::kPositive)},
                {relDinheiro(t.aberto), QColor::fromRgba(relnavy::kNegativeSoft)}};
    r.rodape = fornecedorLinhaVencidas(t.contasVencidas, t.vencido);
    // The footer turns red only when the overdue amount is above zero; otherwise it keeps the
    // caption colour.
    r.corRodape = t.vencido > Dinheiro() ? QColor::fromRgba(relnavy::kNegativeSoft)
                                         : QColor::fromRgba(relnavy::kCaption);
    relPreencherRankingComResumo(p.corpo, kCaixas, r);

    QList<RelRankingLinha> linhas;
    // The rank is the place in the list as received, with no sorting here: index 0 becomes "1. ".
    for (int i = 0; i < itens.size(); ++i)
        linhas.append(linha(itens[i], i + 1, situacao, t.total, c));
    p.corpo.ranking(QStringLiteral("linhas"))->setLinhas(std::move(linhas));
    p.corpo.exportBar()->setQuery(fornecedorExportQuery(key));
}

} // namespace

// Writes the extras, both steps and the section options into d. The options start from a fresh
// value, so settings that d.secao held before are dropped.
void relFornecedorCompletar(RelDescricao& d) {
    d.filtros.extras = {relFiltroSituacao({{QStringLiteral("todos"), QStringLiteral("Todos")},
                                           {QStringLiteral("aberto"), QStringLiteral("Em aberto")},
                                           {QStringLiteral("vencido"), QStringLiteral("Vencidos")}},
                                          situacaoMostrada)};
    d.montar = [](RelCorpo& corpo) {
        relMontarRankingComResumo(corpo, kCaixas, QStringLiteral("Ranking por fornecedor"));
    };
    d.preencher = preencher;
    // This report words its failure itself (what failed is not shown), and shows loading on every reload.
    d.secao = AppAsyncSectionBase::Options{};
    d.secao.whileReloading = AppAsyncSectionBase::WhileReloading::ShowLoading;
    // Both arguments are ignored, so a failure of the boats and one of the expenses read the same.
    d.secao.errorText = [](const QString&, const FailureInfo&) {
        return QStringLiteral("Verifique sua conexão e tente novamente.");
    };
}
