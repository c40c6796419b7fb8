#pragma once

#include "features/relatorios/presentation/rel_lista_view.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// One numbered line of a ranking: at the left a heading (with a pill beside it when it has one) over lines
// of text, then the listed bills each with its amount; at the right the amount over the share.
struct RelRankingLinha {
    struct Texto {
        QString texto;
        QColor cor;
        bool negrito = false;
        bool rich = false; // pieces in their own colours, built by relSpan
    };
    struct Conta {
        QString texto; // two lines at most
        QString valor;
        QColor corTexto;
        QColor corValor;
    };
    QString cabecalho;
    QString pill; // none when empty
    AppColorToken pillFundo = &AppColorsOf::dangerSoft;
    AppColorToken pillTexto = &AppColorsOf::danger;
    QList<Texto> linhas;
    QList<Conta> contas;
    QString valor;
    QColor corValor;
    bool valorNegrito = false;
    QString share;
    int larguraShare = 0; // the share's least width, so that shares line up

    // The lines and the bills as read, in order.
    QStringList textos() const;
};

using RelRankingModel = RelListaModel<RelRankingLinha>;

// Lays each ranking line out as the report's cards always showed it, wrapping its texts to the width.
class RelRankingPintor final : public RelPintorLinhas {
public:
    explicit RelRankingPintor(const RelRankingModel* model) : m_model(model) {}
    int altura(int linha, int largura) const override;
    void pintar(QPainter& p, const QRect& rect, int linha, const AppColorsOf& c) const override;

private:
    const RelRankingModel* m_model;
};

// A piece of rich text in a colour (the text escaped).
QString relSpan(const QString& texto, const QColor& cor, bool negrito = false);
