/*
 * Completes the description of the advances and withdrawals report with two extra filters, a
 * function that builds the body and one that fills it. Building gives the parts names, and filling
 * looks them up by those same names, so the two must agree. The filters write f.origem and
 * f.acerto; preencher turns these and the shared filters into the provider key, then derives the
 * summary, the three lists and the export query from the answer.
 */
#include "core/state/consumer.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/data/rel_vales_providers.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_linha_pintor.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/relatorios/presentation/rel_resumo_card.h"
#include "shared/widgets/app_async_section.h"

#include <QLabel>

namespace {

std::optional<QString> semTodos(const std::optional<QString>& v) {
    return v && *v != QLatin1String("todos") ? v : std::nullopt;
}

// A total in the danger colour, handed over as a pointer to the colour's accessor and not as a
// resolved colour. Totals carry true and 13, single movements false and 12.5.
RelTexto saida(Dinheiro valor) {
    return {valesFmtSaida(valor), &AppColorsOf::danger, true, 13};
}

RelFiltroExtra filtroTipo() {
    RelFiltroExtra e;
    e.rotulo = QStringLiteral("Tipo");
    e.dica = QStringLiteral("Todos");
    e.nome = QStringLiteral("tipo");
    e.itens = [](Consumer&, const RelFiltros& f) {
        QList<std::pair<QString, QVariant>> tipos;
        bool conhecida = false;
        for (const RelValesOrigem& o : relValesOrigens()) {
            tipos.append({o.rotulo, o.valor});
            conhecida = conhecida || o.valor == f.origem;
        }
        return std::make_pair(tipos, QVariant(conhecida ? f.origem : QStringLiteral("todos")));
    };
    e.escolher = [](RelFiltros& f, const QVariant& v) { f.origem = v.toString(); };
    return e;
}

// The settlements of the scope; none while they load or after a failure.
RelFiltroExtra filtroAcerto() {
    RelFiltroExtra e;
    e.rotulo = QStringLiteral("Acerto");
    e.dica = QStringLiteral("Todos os acertos");
    e.nome = QStringLiteral("acerto");
    e.itens = [](Consumer& consumer, const RelFiltros& f) {
        const auto& acertos = consumer.watch(relValesAcertosProvider(RelValesAcertosKey{semTodos(f.escopo)}));
        QList<std::pair<QString, QVariant>> itens{
            {QStringLiteral("Todos os acertos"), QStringLiteral("todos")}};
        bool listado = false;
        if (const auto* lista = AppAsyncSectionBase::shownValue(acertos))
            for (const RelValesAcertoFiltro& a : *lista) {
                itens.append({a.barco + QStringLiteral(" · ") + a.periodoLabel, a.id});
                listado = listado || (f.acerto && a.id == *f.acerto);
            }
        return std::make_pair(itens, listado ? QVariant(*f.acerto) : QVariant(QStringLiteral("todos")));
    };
    e.escolher = [](RelFiltros& f, const QVariant& v) { f.acerto = v.toString(); };
    return e;
}

void preencher(RelPreenchimento& p) {
    // The scope is chosen among the boats: boats that could not be read are a failure to say, never a
    // scope list that silently lacks them.
    p.s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    // The movements are not requested until the boats are ready.
    if (!p.s.ready())
        return;
    const RelFiltros& f = p.f;
    const auto [dataInicio, dataFim] = valesDatasFiltro(f.tipo, f.ano, f.inicio, f.fim);
    // The key takes the end date before the start date, the reverse of the pair above.
    const ValesRetiradasKey key{semTodos(f.acerto), semTodos(f.escopo), dataFim, dataInicio, f.origem};
    const auto& v = p.s.watch(valesRetiradasProvider(key), QStringLiteral("Erro ao carregar dados"));
    if (!p.s.ready())
        return;
    const QList<ValeRetiradaItem> itens = v.hasValue() ? v.value() : QList<ValeRetiradaItem>{};
    // An empty answer shows the hint and returns before the summary, the lists and the export
    // query are touched.
    if (itens.isEmpty()) {
        p.dica(AppGlyph::Banknote, QStringLiteral("Nenhum movimento encontrado"),
               QStringLiteral("Verifique período, tipo e acerto selecionado."));
        return;
    }
    RelResumoCard* r = p.corpo.resumo();
    r->set(QStringLiteral("mancheteTexto"), relValesManchete(f.origem));
    r->set(QStringLiteral("total"), valesFmtSaida(valesTotal(itens)),
           QColor::fromRgba(relnavy::kNegativeSoft));
    QString contagem = valesMovimentos(itens.size());
    if (const auto unico = valesPeriodoUnicoAcerto(itens))
        contagem += QStringLiteral(" · Acerto ") + *unico;
    r->set(QStringLiteral("contagem"), contagem);

    QList<RelLinha> porTipo;
    for (const auto& [rotulo, total] : valesPorTipo(itens))
        porTipo.append({rotulo, QStringLiteral("Movimentos internos"), {saida(total)}});
    p.corpo.linhas(QStringLiteral("porTipo"))->setLinhas(porTipo);
    const QList<ValesGrupo> grupos = valesAgruparPorPessoa(itens);
    QList<RelLinha> porPessoa;
    // Each person's movements under their total, the groups one after the other.
    QList<RelLinha> movimentos;
    // The person's total line serves twice: alone in porPessoa, and as the heading of that
    // person's block in movimentos. Two people with 2 and 1 movements give 2 lines in the first
    // list and 5 in the second.
    for (const ValesGrupo& g : grupos) {
        const RelLinha total{g.pessoa, valesMovimentos(g.itens.size()), {saida(g.total)}};
        porPessoa.append(total);
        movimentos.append(total);
        for (const ValeRetiradaItem& m : g.itens) {
            RelLinha l{m.descricao.isEmpty() ? m.origemLabel : m.descricao,
                       valesMovimentoSubtitle(m),
                       {{valesFmtSaida(m.valor), &AppColorsOf::danger, false, 12.5}}};
            l.tituloForte = false;
            movimentos.append(l);
        }
    }
    p.corpo.linhas(QStringLiteral("porPessoa"))->setLinhas(porPessoa);
    p.corpo.linhas(QStringLiteral("grupos"))->setLinhas(movimentos);
    p.corpo.exportBar()->setQuery(
        valesExportQuery(f.tipo, f.ano, f.inicio, f.fim, f.escopo, f.origem, f.acerto));
}

} // namespace

void relValesRetiradasCompletar(RelDescricao& d) {
    d.filtros.extras = {filtroTipo(), filtroAcerto()};
    d.montar = [](RelCorpo& corpo) {
        RelResumoCard* r = corpo.resumo(QStringLiteral("manchete"));
        // The caption is named and has no fixed text because its wording depends on the chosen
        // origin; colour 0 leaves the headline's colour to the set() in preencher.
        r->manchete({}, QStringLiteral("total"), 0, QStringLiteral("mancheteTexto"));
        r->espaco(4);
        r->texto(QStringLiteral("contagem"), 11.5, QFont::Normal)->setWordWrap(true);
        const std::pair<const char*, const char*> listas[] = {{"Resumo por tipo", "porTipo"},
                                                              {"Resumo por pessoa", "porPessoa"},
                                                              {"Movimentos por pessoa", "grupos"}};
        for (const auto& [titulo, nome] : listas) {
            corpo.espaco(12);
            corpo.linhas(QLatin1String(nome), corpo.cartao(QString::fromUtf8(titulo)));
        }
        corpo.exportar();
    };
    d.preencher = preencher;
}
