/*
 * Describes the cash report to the shared report screen: relCaixasCompletar adds the period
 * choices, a function that builds the body and one that fills it. The two meet through string
 * keys, so "saldoAtual", "creditos", "debitos" and "variacao" must be spelled alike in montar and
 * in preencher. The statement widget is built here but reads its own data from the container, so
 * preencher never touches it.
 */
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/data/rel_caixas_providers.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_caixas_extrato.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/relatorios/presentation/rel_resumo_card.h"

namespace {

// The held scope as the subtitle names it.
QString escopoLabel(const std::optional<QString>& escopo, const AsyncValue<QList<Barco>>& barcos) {
    // The dash stands both for no scope and for a held boat id that can't be named, because the
    // boats have no value yet or the id isn't among them.
    if (!escopo)
        return QStringLiteral("—");
    if (*escopo == QLatin1String("todos"))
        return QStringLiteral("Consolidado");
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            if (b.id == *escopo)
                return b.nome;
    return QStringLiteral("—");
}

void preencher(RelPreenchimento& p) {
    const CaixasFiltros f = caixasFiltros(p.f);
    // The scope is chosen among the boats: boats that could not be read are a failure to say, never a
    // scope still to choose.
    const auto& barcos = p.s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    // The subtitle is set before the ready() test, so the period is shown even while the boats
    // load or after they fail.
    p.subtitulo(escopoLabel(f.escopo, barcos) + QStringLiteral(" · ") + caixasPeriodoTexto(f));
    if (!p.s.ready())
        return;
    if (!f.escopo) {
        p.dica(AppGlyph::Wallet, QStringLiteral("Selecione o escopo"),
               QStringLiteral("Escolha um barco ou Consolidado para ver os saldos."));
        return;
    }
    const auto& resumo = p.s.watch(relatorioCaixasProvider(f), QStringLiteral("Erro ao carregar caixas"));
    if (!p.s.ready())
        return;
    const CaixasResumo r = resumo.hasValue() ? resumo.value() : CaixasResumo{};
    // The test is on the number of lines, not on the totals: credits of 100 against debits of 100
    // give a variation of zero, yet the card is still shown.
    if (r.linhas == 0) {
        p.dica(AppGlyph::Wallet, QStringLiteral("Sem saldo ou movimentação"),
               QStringLiteral("Nenhum movimento no caixa principal para os filtros selecionados."));
        return;
    }
    const QColor verde = QColor::fromRgba(relnavy::kPositive);
    const QColor rosa = QColor::fromRgba(relnavy::kNegativeSoft);
    const CaixasTotais& t = r.totais;
    RelResumoCard* card = p.corpo.resumo();
    // Zero counts as positive here and for the variation, so both are green at exactly 0.
    card->set(QStringLiteral("saldoAtual"), relDinheiroSinal(t.saldoAtual),
              t.saldoAtual >= Dinheiro() ? verde : rosa);
    card->set(QStringLiteral("creditos"), relDinheiro(t.entradas), verde);
    card->set(QStringLiteral("debitos"), relDinheiro(t.saidas), rosa);
    card->set(QStringLiteral("variacao"), caixasVariacaoTexto(t.variacao),
              t.variacao >= Dinheiro() ? verde : rosa);
    // The export query uses the same f as the balance above, so the PDF follows the filters on
    // screen. It is set only after every early return has been passed.
    p.corpo.exportBar()->setQuery(caixasQuery(f, {{QStringLiteral("origem"), QStringLiteral("principal")},
                                                  {QStringLiteral("formato"), QStringLiteral("a4")}}));
}

} // namespace

void relCaixasCompletar(RelDescricao& d) {
    d.filtros.periodos = {{QStringLiteral("ano"), QStringLiteral("Por Ano")},
                          {QStringLiteral("personalizado"), QStringLiteral("Por Mês")},
                          {QStringLiteral("data"), QStringLiteral("Por Data")}};
    // Nothing is reset: a scope no longer listed shows the hint while it is kept.
    d.montar = [](RelCorpo& corpo) {
        // The first key of each pair, and the second argument of manchete, name the slots
        // preencher writes to with card->set.
        RelResumoCard* r = corpo.resumo(QStringLiteral("saldoNavy"));
        r->manchete(QStringLiteral("Saldo atual do Caixa Principal"), QStringLiteral("saldoAtual"));
        r->espaco(12);
        r->colunas({{QStringLiteral("creditos"), QStringLiteral("Créditos no período")},
                    {QStringLiteral("debitos"), QStringLiteral("Débitos no período")}});
        r->espaco(10);
        r->regua(0.12);
        r->espaco(10);
        r->linha(QStringLiteral("variacao"), QStringLiteral("Variação do período"), 13, QFont::Bold, 11.5);
        corpo.espaco(12);
        corpo.adicionar(corpo.peca(QStringLiteral("extrato"), new RelCaixasExtrato(corpo.container())));
        corpo.exportar();
    };
    d.preencher = preencher;
}
