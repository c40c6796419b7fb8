#pragma once

#include "features/relatorios/presentation/rel_lista_view.h"

#include <QColor>
#include <QList>
#include <QString>

// A text in a token colour (or a fixed colour when given).
struct RelTexto {
    QString texto;
    AppColorToken cor = &AppColorsOf::textSecondary;
    bool negrito = false;
    qreal tamanho = 11.5;
    QColor fixa;
};

// One line: a title over a subtitle at the left, up to three texts stacked at the right.
struct RelLinha {
    QString titulo;
    QString subtitulo;
    QList<RelTexto> direita;
    bool tituloForte = true; // a heading line; the lines under it take a lighter title
};

using RelLinhasModel = RelListaModel<RelLinha>;

// Every line at one height, made for three texts at the right or a title over a subtitle.
class RelLinhaPintor final : public RelPintorLinhas {
public:
    explicit RelLinhaPintor(const RelLinhasModel* model) : m_model(model) {}
    static int alturaLinha();
    int altura(int linha, int largura) const override;
    void pintar(QPainter& p, const QRect& rect, int linha, const AppColorsOf& c) const override;

private:
    const RelLinhasModel* m_model;
};

// A list of such lines.
RelListaView* relListaDeLinhas(RelLinhasModel** model);
