#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/presentation/rel_barco_comparativo.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_relatorios.h"

namespace {

void preencher(RelPreenchimento& p) {
    const RelFiltros& f = p.f;
    const QStringList sel = f.barcos;
    // The boats are what is chosen from: boats that could not be read are a failure to say, never an empty
    // fleet nor boats that went missing.
    const auto& barcosV = p.s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    if (!p.s.ready())
        return;
    if (sel.isEmpty()) {
        p.dica(AppGlyph::Boat, QStringLiteral("Selecione os barcos"),
               QStringLiteral("Marque um ou mais barcos acima para ver a comparação."));
        return;
    }
    // The period rule of every period report: "ano" is the whole year, anything else the chosen months.
    const QString dataInicio = calcDataInicio(f.tipo, f.ano, f.inicio);
    const QString dataFim = calcDataFim(f.tipo, f.ano, f.fim);
    const QList<Barco> barcos = barcosV.value();
    const QList<Barco> escolhidos = relBarcoEscolhidos(barcos, sel);
    const QString erroDre = QStringLiteral("Erro ao carregar DRE");
    QHash<QString, QMap<QString, Dinheiro>> agregados;
    if (relBarcoTodos(barcos, sel)) {
        const auto& v = p.s.watch(
            relatorioDreViagensProvider(RelatorioDreKey{std::nullopt, dataFim, dataInicio}), erroDre);
        if (!p.s.ready())
            return;
        QHash<QString, QList<RelatorioDreViagemResumo>> grupos;
        for (const RelatorioDreViagemResumo& r : v.valueOr({}))
            grupos[r.barcoId].append(r);
        for (const Barco& b : escolhidos)
            agregados.insert(b.id, agregarDreResumos(grupos.value(b.id)));
    } else {
        // Every chosen boat's entry is watched in one pass, so their requests leave together; "Tentar
        // novamente" reads again only the boats whose figures failed.
        QHash<QString, QList<RelatorioDreViagemResumo>> porBarco;
        for (const QString& id : sel)
            porBarco.insert(
                id, p.s.watch(relatorioDreViagensProvider(RelatorioDreKey{id, dataFim, dataInicio}), erroDre)
                        .valueOr({}));
        if (!p.s.ready())
            return;
        for (const Barco& b : escolhidos)
            agregados.insert(b.id, agregarDreResumos(porBarco.value(b.id)));
    }
    if (escolhidos.isEmpty()) {
        p.dica(AppGlyph::Boat, QStringLiteral("Barcos não encontrados"),
               QStringLiteral("Recarregue a tela e tente novamente."));
        return;
    }
    if (!relBarcoTemFiguras(escolhidos, agregados)) {
        p.dica(AppGlyph::Sailboat, QStringLiteral("Nenhuma viagem no período"),
               QStringLiteral("Não há viagens fechadas para os barcos e período selecionados."));
        return;
    }
    RelExportBar* e = p.corpo.exportBar();
    e->setFileName(QStringLiteral("por_barco_") + dataInicio + QStringLiteral(".pdf"));
    e->setQuery({{QStringLiteral("data_inicio"), dataInicio},
                 {QStringLiteral("data_fim"), dataFim},
                 {QStringLiteral("barco_ids"), sel.join(QLatin1Char(','))},
                 {QStringLiteral("formato"), QStringLiteral("a4")}});
    p.corpo.peca<RelBarcoComparativo>(QStringLiteral("comparativo"))
        ->setBarcos(escolhidos, agregados, relBarcoRanking(escolhidos, agregados));
}

} // namespace

void relBarcoCompletar(RelDescricao& d) {
    d.filtros.escopo = false;
    d.filtros.barcos = true;
    d.montar = [](RelCorpo& corpo) {
        corpo.adicionar(corpo.peca(QStringLiteral("comparativo"), new RelBarcoComparativo));
        corpo.exportar();
        // The comparison leaves more room under it than the other reports.
        corpo.espaco(48);
    };
    d.preencher = preencher;
}
