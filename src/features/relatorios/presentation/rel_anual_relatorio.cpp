/*
 * Describes the annual report in terms of the shared report screen: relAnualCompletar() sets the
 * filters, the function that lays out the pieces and the one that fills them. On a fill,
 * preencher() takes the chosen scope, watches the trip summaries, the boats and the settlement
 * settings, and reduces them to one line per year plus three summary lines. The results go to the
 * export bar, the summary card and the RelAnualQuadro. Layout and fill meet only through the
 * pieces' string names, which must match on both sides.
 */
#include "design/tokens/app_fixed_colors.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_anual_quadro.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/relatorios/presentation/rel_resumo_card.h"

namespace {

void preencher(RelPreenchimento& p) {
    // The split needs each boat's rule: figures computed before the settings arrive would show 50/50 and
    // then change.
    const RelatorioDreKey key{relBarcoIdDoEscopo(p.f.escopo), std::nullopt, std::nullopt};
    // The key has no dates, so the summaries cover all years of the scope. All three sources are
    // watched before ready() is asked, so each is followed from the first pass on.
    const auto& dre = p.s.watch(relatorioDreViagensProvider(key), QStringLiteral("Erro ao carregar DRE"));
    const auto& barcos = p.s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    const auto& configs =
        p.s.watch(acertoConfigProvider, QStringLiteral("Erro ao carregar configuração de acerto"));
    if (!p.s.ready())
        return;
    // Consolidated means the scope yields no boat id.
    const bool consolidado = !relBarcoIdDoEscopo(p.f.escopo).has_value();
    const QList<Barco> escopoBarcos = relBarcosDoEscopo(barcos.valueOr({}), p.f.escopo);
    if (escopoBarcos.isEmpty()) {
        p.dica(AppGlyph::TrendingUp, QStringLiteral("Nenhum barco encontrado"),
               QStringLiteral("Selecione um barco ou o consolidado."));
        return;
    }
    const QList<RelatorioDreViagemResumo> resumos = dre.valueOr({});
    const QList<int> anos = relAnualAnos(resumos, escopoBarcos);
    if (anos.isEmpty()) {
        p.dica(AppGlyph::TrendingUp, QStringLiteral("Nenhum dado disponível"),
               QStringLiteral("Não há viagens fechadas para gerar o relatório."));
        return;
    }
    const AcertoConfigMap mapa = configs.valueOr({});
    const QList<AcertoReceptor> receptores = relAnualReceptores(escopoBarcos, mapa, consolidado);
    // The lines are computed with the same receiver list that goes to the table, which pairs
    // shares and receivers by position.
    const QList<RelLinhaAnual> linhasAno = relAnualLinhas(anos, escopoBarcos, receptores, mapa, resumos);
    const RelLinhaAnual acumulado = relAnualSomar(linhasAno);
    const int n = int(linhasAno.size());
    // The table reads these by position, so the order is fixed. With three years the divisors are
    // 3 and 36: a year counts as twelve months even if it is not over.
    const QList<RelLinhaAnual> resumo{acumulado, relAnualDividir(acumulado, n, QStringLiteral("Média anual")),
                                      relAnualDividir(acumulado, n * 12, QStringLiteral("Média mensal"))};

    // A consolidated export carries only the paper format, with no boat and no dates.
    QList<std::pair<QString, QString>> query;
    if (const auto id = relBarcoIdDoEscopo(p.f.escopo))
        query.append({QStringLiteral("barco_id"), *id});
    query.append({QStringLiteral("formato"), QStringLiteral("a4")});
    p.corpo.exportBar()->setQuery(query);

    RelResumoCard* r = p.corpo.resumo();
    // These names are the ones declared for the headline and the columns in relAnualCompletar().
    r->set(QStringLiteral("receitaAcumulada"), relDinheiro(acumulado.receitas));
    r->set(QStringLiteral("tt"), relDinheiro(acumulado.tt), appFixed(AppFixed::kWhite));
    r->set(QStringLiteral("ll"), relDinheiro(acumulado.ll), appFixed(AppFixed::kWhite));
    r->set(QStringLiteral("anos"), QString::number(linhasAno.size()), appFixed(AppFixed::kWhite));
    p.corpo.peca<RelAnualQuadro>(QStringLiteral("quadro"))->setLinhas(linhasAno, resumo, receptores);
}

} // namespace

void relAnualCompletar(RelDescricao& d) {
    // The report spans every year found, so it offers no period to choose.
    d.filtros.periodos.clear();
    d.filtros.textoTodos = QStringLiteral("Consolidado (todos os barcos)");
    d.montar = [](RelCorpo& corpo) {
        RelResumoCard* r = corpo.resumo(QStringLiteral("resumoNavy"));
        r->manchete(QStringLiteral("Acumulado"), QStringLiteral("receitaAcumulada"), relnavy::kPositive);
        r->espaco(12);
        r->colunas({{QStringLiteral("tt"), QStringLiteral("TT Acumulado")},
                    {QStringLiteral("ll"), QStringLiteral("LL Acumulado")},
                    {QStringLiteral("anos"), QStringLiteral("Anos")}});
        corpo.espaco(12);
        // The name "quadro" is what preencher() uses to get this widget back.
        corpo.adicionar(corpo.peca(QStringLiteral("quadro"), new RelAnualQuadro));
        corpo.exportar();
    };
    d.preencher = preencher;
}
