#pragma once

#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/presentation/rel_relatorio.h"

#include <QColor>
#include <QList>
#include <QString>
#include <utility>

// The reports built on the shared report screen, each from its description.
const RelDescricao& relClienteDescricao();
const RelDescricao& relFornecedorDescricao();
const RelDescricao& relValesRetiradasDescricao();
const RelDescricao& relProducaoDescricao();
const RelDescricao& relPeriodoDescricao();
const RelDescricao& relPescadorDescricao();
const RelDescricao& relFiscalDescricao();
const RelDescricao& relAnualDescricao();
const RelDescricao& relCaixasDescricao();
const RelDescricao& relBarcoDescricao();
const RelDescricao& relViagemDescricao();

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
