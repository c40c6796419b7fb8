/*
 * Supplies a yearly comparison of gross revenue as two callbacks on a report description: one lays
 * out the parts, the other fills them. The two meet through the names "acumulado", "resumoLabel"
 * and "tabelaAnos", so a name changed in one has to change in the other. The fill groups the
 * trips' amounts by year and boat, then writes one table row a year and the sum of them all.
 */
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_fiscal_tabela.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/relatorios/presentation/rel_resumo_card.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The note to the accountant: primary text on the soft primary fill, in a border-coloured outline.
QWidget* notaFiscal() {
    auto* card = new AppSurfaceCard({.fill = &AppColorsOf::primarySoft,
                                     .border = &AppColorsOf::border,
                                     .radius = 8,
                                     .inset = QMargins(12, 10, 12, 10)});
    auto* texto = new QLabel(
        QStringLiteral("Relatório destinado à contabilidade. Exibe faturamento bruto (receitas) por ano."));
    texto->setWordWrap(true);
    texto->setFont(appFont(12));
    new TokenContextWatcher(texto, [texto] { setTextColor(texto, AppColorsCtx::col(texto).primary()); });
    setTextColor(texto, AppColorsCtx::col(texto).primary());
    card->column()->addWidget(texto);
    return card;
}

void preencher(RelPreenchimento& p) {
    // The boat is the one thing that narrows the key; the split into years happens below, in
    // relFiscalDadosPorAno.
    const RelatorioDreKey key{relBarcoIdDoEscopo(p.f.escopo), std::nullopt, std::nullopt};
    const auto& dre = p.s.watch(relatorioDreViagensProvider(key), QStringLiteral("Erro ao carregar DRE"));
    // Boats that could not be read are a failure to say, not an empty fleet.
    const auto& barcos = p.s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    const int anoAtual = p.s.consumer().watch(relatoriosHojeProvider).year();
    // Tested after the three watches, so trips and boats are both asked for on the first pass and
    // a change in either runs the fill again.
    if (!p.s.ready())
        return;
    const QList<Barco> escopoBarcos = relBarcosDoEscopo(barcos.valueOr({}), p.f.escopo);
    const QMap<int, QHash<QString, Dinheiro>> porAno = relFiscalDadosPorAno(dre.valueOr({}), escopoBarcos);
    if (escopoBarcos.isEmpty() || porAno.isEmpty()) {
        p.dica(AppGlyph::BarChart, QStringLiteral("Nenhum dado disponível"),
               QStringLiteral("Não há viagens fechadas para gerar o comparativo."));
        return;
    }
    QList<std::pair<QString, QString>> query;
    // Sent when the scope yields a boat id; otherwise the query is formato=a4 alone.
    if (const auto id = relBarcoIdDoEscopo(p.f.escopo))
        query.append({QStringLiteral("barco_id"), *id});
    query.append({QStringLiteral("formato"), QStringLiteral("a4")});
    p.corpo.exportBar()->setQuery(query);

    QList<RelFiscalTabela::Linha> linhas;
    Dinheiro acumulado;
    const QList<int> anos = porAno.keys();
    // QMap keys rise, so walking them backwards puts the newest year on top: 2022, 2023, 2024
    // becomes 2024, 2023, 2022.
    for (auto it = anos.crbegin(); it != anos.crend(); ++it) {
        const QHash<QString, Dinheiro>& m = porAno[*it];
        RelFiscalTabela::Linha l;
        l.ano = QString::number(*it);
        // The current year is still running, so its total is marked as partial.
        l.parcial = *it == anoAtual;
        Dinheiro total;
        for (Dinheiro v : m)
            total += v;
        acumulado += total;
        l.total = relDinheiro(total);
        // With a single boat the breakdown would just repeat the total.
        if (escopoBarcos.size() >= 2) {
            QStringList partes;
            // Follows the boats' order, as a QHash has none to rely on. value() gives zero for a
            // boat without an entry that year, which leaves it out.
            for (const Barco& b : escopoBarcos)
                if (m.value(b.id) > Dinheiro())
                    partes << b.nome + QLatin1Char(' ') + relDinheiro(m.value(b.id));
            l.barcos = partes.join(QStringLiteral(" · "));
        }
        linhas.append(l);
    }
    RelResumoCard* r = p.corpo.resumo();
    r->set(QStringLiteral("acumulado"), relDinheiro(acumulado));
    r->set(QStringLiteral("resumoLabel"), relFiscalResumoLabel(int(linhas.size()), int(escopoBarcos.size())));
    p.corpo.peca<RelFiscalTabela>(QStringLiteral("tabelaAnos"))->setLinhas(linhas);
}

} // namespace

void relFiscalCompletar(RelDescricao& d) {
    // The years are compared side by side, so there is no period to choose; the other filter
    // options stay as the description has them.
    d.filtros.periodos.clear();
    d.montar = [](RelCorpo& corpo) {
        RelResumoCard* r = corpo.resumo(QStringLiteral("resumoNavy"));
        r->manchete(QStringLiteral("Faturamento acumulado"), QStringLiteral("acumulado"), relnavy::kPositive);
        r->espaco(8);
        r->texto(QStringLiteral("resumoLabel"), 11.5, QFont::Normal);
        corpo.espaco(12);
        corpo.adicionar(notaFiscal());
        corpo.espaco(12);
        corpo.adicionar(corpo.peca(QStringLiteral("tabelaAnos"), new RelFiscalTabela));
        corpo.exportar();
    };
    d.preencher = preencher;
}
