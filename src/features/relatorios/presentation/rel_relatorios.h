#pragma once

#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/presentation/rel_relatorio.h"

#include <QColor>
#include <QList>
#include <QString>
#include <utility>

// The reports built on the shared report screen, each from its description, built once.
const RelDescricao& relDescricaoDe(RelRelatorio relatorio);
inline const RelDescricao& relClienteDescricao() {
    return relDescricaoDe(RelRelatorio::Cliente);
}
inline const RelDescricao& relFornecedorDescricao() {
    return relDescricaoDe(RelRelatorio::Fornecedor);
}
inline const RelDescricao& relValesRetiradasDescricao() {
    return relDescricaoDe(RelRelatorio::ValesRetiradas);
}
inline const RelDescricao& relProducaoDescricao() {
    return relDescricaoDe(RelRelatorio::Producao);
}
inline const RelDescricao& relPeriodoDescricao() {
    return relDescricaoDe(RelRelatorio::Periodo);
}
inline const RelDescricao& relPescadorDescricao() {
    return relDescricaoDe(RelRelatorio::Pescador);
}
inline const RelDescricao& relFiscalDescricao() {
    return relDescricaoDe(RelRelatorio::Fiscal);
}
inline const RelDescricao& relAnualDescricao() {
    return relDescricaoDe(RelRelatorio::Anual);
}
inline const RelDescricao& relCaixasDescricao() {
    return relDescricaoDe(RelRelatorio::Caixas);
}
inline const RelDescricao& relBarcoDescricao() {
    return relDescricaoDe(RelRelatorio::Barco);
}
inline const RelDescricao& relViagemDescricao() {
    return relDescricaoDe(RelRelatorio::Viagem);
}

// What each report adds to the names, filters key and PDF its row of the table gives: its filters, its body
// and how an answer fills it.
void relPeriodoCompletar(RelDescricao& d);
void relViagemCompletar(RelDescricao& d);
void relBarcoCompletar(RelDescricao& d);
void relCaixasCompletar(RelDescricao& d);
void relPescadorCompletar(RelDescricao& d);
void relClienteCompletar(RelDescricao& d);
void relFornecedorCompletar(RelDescricao& d);
void relValesRetiradasCompletar(RelDescricao& d);
void relProducaoCompletar(RelDescricao& d);
void relFiscalCompletar(RelDescricao& d);
void relAnualCompletar(RelDescricao& d);

// A fisherman's line of the Pescadores ranking: his figures and his share of the total.
struct RelPescadorPosicao {
    RelPescadorDado dado;
    QString participacao;
};

// ---- pieces two of them share

// The "Situação" drop-down: the options as value and label, and the one shown for the held value.
RelFiltroExtra relFiltroSituacao(QList<std::pair<QString, QString>> opcoes,
                                 std::function<QString(const QString&)> mostrada);

// A ranking report's body: the headline (its caption, the total, a count line) over boxes side by side and a
// footnote, 12 of room, the ranking's card, 12 of room and the PDF. The figures are named "legenda",
// "total", "contagem", each box's name and "rodape"; the ranking is "linhas".
void relMontarRankingComResumo(RelCorpo& corpo, const QList<std::pair<QString, QString>>& caixas,
                               const QString& tituloRanking);

// What fills that headline.
struct RelResumoRanking {
    QString legenda;
    QString total;
    QColor corTotal;
    QString contagem;
    QList<std::pair<QString, QColor>> caixas; // each box's figure, in the boxes' order
    QString rodape;                           // hidden when empty
    QColor corRodape;
};
void relPreencherRankingComResumo(RelCorpo& corpo, const QList<std::pair<QString, QString>>& caixas,
                                  const RelResumoRanking& resumo);
