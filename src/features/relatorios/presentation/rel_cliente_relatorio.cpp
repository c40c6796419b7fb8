/*
 * Supplies the by-client sales report as a description that shared report code can run:
 * relClienteCompletar sets the filter options and two callbacks, one building the body and one
 * filling it. Each fill turns the filters into a ClienteKey, watches the boats and then the client
 * data, and writes the summary, the ranking rows and the export query. Filling addresses boxes and
 * ranking by key, so the body has to be built first.
 */
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/data/rel_cliente_providers.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_lista_card.h"
#include "features/relatorios/presentation/rel_ranking_pintor.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/relatorios/presentation/rel_resumo_card.h"
#include "shared/widgets/app_async_section.h"

#include <QLabel>

namespace {

// Building and filling both take this list, which keeps the box keys in step. Amounts are matched
// by position, so a reordering here needs the same reordering in r.caixas.
const QList<std::pair<QString, QString>> kCaixas{{QStringLiteral("recebido"), QStringLiteral("Recebido")},
                                                 {QStringLiteral("aberto"), QStringLiteral("Em aberto")}};

// The one place where filters become a key; data and export share the result, so the exported
// report covers the same selection as the rows.
ClienteKey chave(const RelFiltros& f) {
    ClienteKey key;
    key.tipo = f.tipo;
    key.ano = f.ano;
    key.inicio = f.inicio;
    key.fim = f.fim;
    key.escopoId = f.escopo;
    key.situacao = f.situacao;
    return key;
}

// Builds one ranking row. posicao starts at 1, and total must come from the same mode as
// modoAberto, or the share would compare open amounts with sold ones.
RelRankingLinha linha(const ClienteItem& item, int posicao, bool modoAberto, Dinheiro total,
                      const AppColorsOf& c) {
    RelRankingLinha l;
    l.cabecalho = QString::number(posicao) + QStringLiteral(". ") + item.comprador;
    const ClienteStatusChip chip = clienteStatusChip(item.status);
    l.pill = chip.rotulo;
    // Pill colours are stored as members of AppColorsOf, not as colours, so they are looked up in
    // a palette later; the text colours below are fixed now from c.
    switch (chip.tom) {
    case ClienteStatusChip::Tom::Sucesso:
        l.pillFundo = &AppColorsOf::successSoft;
        l.pillTexto = &AppColorsOf::successText;
        break;
    case ClienteStatusChip::Tom::Primario:
        l.pillFundo = &AppColorsOf::primarySoft;
        l.pillTexto = &AppColorsOf::primary;
        break;
    case ClienteStatusChip::Tom::Perigo:
        l.pillFundo = &AppColorsOf::dangerSoft;
        l.pillTexto = &AppColorsOf::danger;
        break;
    }
    l.linhas.append({clienteContagens(item), c.textSecondary()});
    if (item.qtdContasVencidas > 0)
        l.linhas.append(
            {relContagem(item.qtdContasVencidas, QStringLiteral("vencida"), QStringLiteral("vencidas")),
             c.danger(), true});
    // The line wraps between the two amounts, never between a label and its amount.
    QString valores =
        relSpan(QStringLiteral("recebido\u00A0") + relDinheiro(item.valorRecebido), c.success());
    // A client with nothing open gets the received amount only. The ordinary space before &nbsp;
    // is where the line may break.
    if (item.valorAberto > Dinheiro())
        valores += QStringLiteral(" &nbsp;") +
                   relSpan(QStringLiteral("aberto\u00A0") + relDinheiro(item.valorAberto), c.danger());
    l.linhas.append({valores, c.textSecondary(), false, true});
    if (modoAberto)
        for (const ClienteContaAberta& conta : item.contasAbertas)
            l.contas.append({conta.descricao + QStringLiteral(" · vence ") + relFmtDateBr(conta.vencimento),
                             relDinheiro(conta.valor), c.textSecondary(), c.danger()});
    // One amount feeds both the figure and its share, so the two cannot disagree about the mode.
    const Dinheiro valor = clienteValorLinha(item, modoAberto);
    l.valor = relDinheiro(valor);
    l.corValor = modoAberto ? c.danger() : c.success();
    l.valorNegrito = true;
    l.share = relPct1(relShare(valor, total));
    l.larguraShare = 44;
    return l;
}

void preencher(RelPreenchimento& p) {
    // The scope is chosen among the boats: boats that could not be read are a failure to say, never a
    // scope list that silently lacks them.
    p.s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    // Until the boats are ready the client data is not even watched in this run.
    if (!p.s.ready())
        return;
    const ClienteKey key = chave(p.f);
    // Any situation other than "aberto" is treated as the full view.
    const bool modoAberto = key.situacao == QLatin1String("aberto");
    const auto& v = p.s.watch(relClienteDataProvider(key), QStringLiteral("Erro ao carregar dados"));
    if (!p.s.ready())
        return;
    const QList<ClienteItem> itens = v.hasValue() ? v.value() : QList<ClienteItem>{};
    // Leaves before the summary, the rows and the export query are touched.
    if (itens.isEmpty()) {
        p.dica(AppGlyph::Storefront, QStringLiteral("Nenhuma venda no período"),
               QStringLiteral("Verifique os filtros e o período."));
        return;
    }
    const AppColorsOf& c = p.cores;
    const QColor verde = QColor::fromRgba(relnavy::kPositive);
    const ClienteTotais t = clienteTotais(itens, modoAberto);
    RelResumoRanking r;
    r.legenda = modoAberto ? QStringLiteral("Total em aberto") : QStringLiteral("Total vendido");
    r.total = relDinheiro(t.total);
    const QColor vermelho = QColor::fromRgba(relnavy::kNegativeSoft);
    r.corTotal = modoAberto ? vermelho : verde;
    r.contagem = relContagem(itens.size(), QStringLiteral("cliente"), QStringLiteral("clientes")) +
                 QStringLiteral(" · ") + QString::number(t.devedores) + QStringLiteral(" devendo");
    r.caixas = {{relDinheiro(t.recebido), verde}, {relDinheiro(t.aberto), vermelho}};
    // Outside the open mode the headline already is the total sold, so the footer would repeat it.
    if (modoAberto)
        r.rodape = QStringLiteral("Total vendido: ") + relDinheiro(t.vendido);
    relPreencherRankingComResumo(p.corpo, kCaixas, r);

    QList<RelRankingLinha> linhas;
    // Positions follow the order of the delivered list, index 0 becoming "1."; nothing is sorted
    // here.
    for (int i = 0; i < itens.size(); ++i)
        linhas.append(linha(itens[i], i + 1, modoAberto, t.total, c));
    p.corpo.ranking(QStringLiteral("linhas"))->setLinhas(std::move(linhas));
    p.corpo.exportBar()->setQuery(clienteExportQuery(key));
}

} // namespace

void relClienteCompletar(RelDescricao& d) {
    d.filtros.anosAnteriores = 4;
    d.filtros.extras = {relFiltroSituacao(
        {{QStringLiteral("todos"), QStringLiteral("Todos")},
         {QStringLiteral("aberto"), QStringLiteral("Em aberto")}},
        [](const QString& s) { return s == QLatin1String("aberto") ? s : QStringLiteral("todos"); })};
    d.montar = [](RelCorpo& corpo) {
        relMontarRankingComResumo(corpo, kCaixas, QStringLiteral("Ranking por cliente"));
    };
    d.preencher = preencher;
}
