/*
 * Describes the eleven reports in one table and turns it, on first use, into the descriptions the
 * report screen runs on. A row gives the names, the permission and the PDF, and its function then
 * adds the filters, the body and the fill. The rest is shared by reports: a drop-down for the
 * situation, and a summary over a ranking, where one function builds the named figures and the
 * other fills them by the same names.
 */
#include "features/relatorios/presentation/rel_relatorios.h"

#include "core/permissions/app_permission.h"
#include "features/relatorios/presentation/rel_ranking_pintor.h"
#include "features/relatorios/presentation/rel_resumo_card.h"

#include <QLabel>
#include <array>

namespace {

// A report's names, the PDF it downloads, and what its own file adds.
struct RelLinhaTabela {
    RelRelatorio relatorio;
    const char* nomeObjeto;
    const char* titulo;
    const char* subtitulo; // none: the report sets its own, or has none
    const AppPermissionTarget& alvo;
    const char* caminho; // none: the report names the path from its choice
    const char* arquivo;
    // Called after the row's own values are in place, so it can read or replace them.
    void (*completar)(RelDescricao&);
};

QString textoDaTabela(const char* s) {
    // A missing text becomes an empty string. The literals hold accented letters, hence the
    // reading as UTF-8.
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

const RelDescricao& relDescricaoDe(RelRelatorio relatorio) {
    namespace P = AppPermissions;
    // Built at the first call and kept until the program ends, so the references handed out stay
    // valid for screens that hold them. A new report needs its row here and a larger count in both
    // arrays.
    static const std::array<RelDescricao, 11> todas = [] {
        const RelLinhaTabela tabela[] = {
            {RelRelatorio::Periodo, "RelPeriodoScreen", "Período", "Ano ou personalizado",
             P::relatoriosRelPeriodoExportar, "/relatorios/periodo/exportar", "periodo.pdf",
             relPeriodoCompletar},
            {RelRelatorio::Viagem, "RelViagemScreen", "Por Viagem", nullptr, P::relatoriosRelViagemExportar,
             nullptr, "dre_viagem.pdf", relViagemCompletar},
            {RelRelatorio::Barco, "RelBarcoScreen", "Por Barco", "Comparativo entre barcos",
             P::relatoriosRelBarcoExportar, "/relatorios/barco/exportar", "por_barco.pdf", relBarcoCompletar},
            {RelRelatorio::Caixas, "RelCaixasScreen", "Caixas", nullptr, P::relatoriosRelCaixasExportar,
             "/relatorios/caixas/exportar", "caixas.pdf", relCaixasCompletar},
            {RelRelatorio::Pescador, "RelPescadorScreen", "Pescadores", "Acertos por pescador",
             P::relatoriosRelPescadorExportar, "/relatorios/pescador/exportar", "por_pescador.pdf",
             relPescadorCompletar},
            {RelRelatorio::Cliente, "RelClienteScreen", "Por Cliente", "Compras por cliente no período",
             P::relatoriosRelClienteExportar, "/relatorios/cliente/exportar", "por_cliente.pdf",
             relClienteCompletar},
            {RelRelatorio::Fornecedor, "RelFornecedorScreen", "Por Fornecedor", "Despesas por fornecedor",
             P::relatoriosRelFornecedorExportar, "/relatorios/fornecedor/exportar", "por_fornecedor.pdf",
             relFornecedorCompletar},
            {RelRelatorio::ValesRetiradas, "RelValesRetiradasScreen", "Vales e Retiradas",
             "Movimentos internos por acerto", P::relatoriosRelValesRetiradasExportar,
             "/relatorios/vales-retiradas/exportar", "vales_retiradas.pdf", relValesRetiradasCompletar},
            {RelRelatorio::Producao, "RelProducaoScreen", "Produção", "Quantidade pescada por tipo",
             P::relatoriosRelProducaoExportar, "/relatorios/producao/exportar", "producao.pdf",
             relProducaoCompletar},
            {RelRelatorio::Fiscal, "RelFiscalScreen", "Fiscal/Contábil", "Comparativo anual por barco",
             P::relatoriosRelFiscalExportar, "/relatorios/fiscal/exportar", "fiscal.pdf", relFiscalCompletar},
            {RelRelatorio::Anual, "RelAnualScreen", "Anual Acumulado", "Receitas, TT, LL e divisão por ano",
             P::relatoriosRelAnualExportar, "/relatorios/anual/exportar", "anual_acumulado.pdf",
             relAnualCompletar},
        };
        std::array<RelDescricao, 11> d;
        for (const RelLinhaTabela& l : tabela) {
            // The place comes from the enumerator's value, not from the row's position, so rows
            // may stand in any order, but each value must be below 11. A report without a row
            // would be left with an empty montar, and calling that throws.
            RelDescricao& r = d[std::size_t(l.relatorio)];
            r.nomeObjeto = textoDaTabela(l.nomeObjeto);
            r.titulo = textoDaTabela(l.titulo);
            r.subtitulo = textoDaTabela(l.subtitulo);
            r.relatorio = l.relatorio;
            r.exportacao = {l.alvo, textoDaTabela(l.caminho), textoDaTabela(l.arquivo)};
            // This comes last because the function completes what the row left out, such as the
            // path for Viagem, which is null in the table.
            l.completar(r);
        }
        return d;
    }();
    return todas[std::size_t(relatorio)];
}

// ---- pieces two reports share

RelFiltroExtra relFiltroSituacao(QList<std::pair<QString, QString>> opcoes,
                                 std::function<QString(const QString&)> mostrada) {
    RelFiltroExtra e;
    e.rotulo = QStringLiteral("Situação");
    e.dica = QStringLiteral("Selecione a situação");
    e.nome = QStringLiteral("situacao");
    // The options and the function are captured by value, because the filter is used after this
    // call has returned.
    e.itens = [opcoes, mostrada](Consumer&, const RelFiltros& f) {
        QList<std::pair<QString, QVariant>> itens;
        // The pair turns round here: the options come as value and label, while the items are
        // label first and value second.
        for (const auto& [valor, rotulo] : opcoes)
            itens.append({rotulo, valor});
        // What is shown as chosen passes through mostrada, so a report can map a held value that
        // is not among its options, such as an empty one, to one that is.
        return std::make_pair(itens, QVariant(mostrada(f.situacao)));
    };
    e.escolher = [](RelFiltros& f, const QVariant& v) { f.situacao = v.toString(); };
    return e;
}

void relMontarRankingComResumo(RelCorpo& corpo, const QList<std::pair<QString, QString>>& caixas,
                               const QString& tituloRanking) {
    RelResumoCard* r = corpo.resumo(QStringLiteral("resumoNavy"));
    // The caption is empty and the colour 0, meaning none, because both arrive with each fill.
    r->manchete({}, QStringLiteral("total"), 0, QStringLiteral("legenda"));
    r->espaco(4);
    r->texto(QStringLiteral("contagem"), 11.5, QFont::Normal);
    r->espaco(12);
    // The boxes are registered under the names in this list, so the fill must be given the same
    // names.
    r->caixas(caixas);
    r->texto(QStringLiteral("rodape"), 11.5, QFont::Normal)->setContentsMargins(0, 10, 0, 0);
    corpo.espaco(12);
    corpo.ranking(QStringLiteral("linhas"), corpo.cartao(tituloRanking, QStringLiteral("ranking")));
    corpo.exportar();
}

void relPreencherRankingComResumo(RelCorpo& corpo, const QList<std::pair<QString, QString>>& caixas,
                                  const RelResumoRanking& resumo) {
    // The body must have been built by relMontarRankingComResumo before this. Only the summary is
    // filled here; the ranking's lines are left to the caller.
    RelResumoCard* r = corpo.resumo();
    r->set(QStringLiteral("legenda"), resumo.legenda);
    r->set(QStringLiteral("total"), resumo.total, resumo.corTotal);
    r->set(QStringLiteral("contagem"), resumo.contagem);
    // Names and figures are paired by position up to the shorter list: with three boxes and two
    // figures, the third box keeps the text it had.
    for (int i = 0; i < caixas.size() && i < resumo.caixas.size(); ++i)
        r->set(caixas[i].first, resumo.caixas[i].first, resumo.caixas[i].second);
    r->set(QStringLiteral("rodape"), resumo.rodape, resumo.corRodape);
    // Set at every fill, so a footnote hidden by one answer comes back when the next has text.
    r->mostrar(QStringLiteral("rodape"), !resumo.rodape.isEmpty());
}
