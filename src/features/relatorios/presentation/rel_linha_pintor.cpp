/*
 * Paints report rows with a title over an optional subtitle at the left and a right-aligned stack
 * of small texts, and builds the list view that shows them. relListaDeLinhas gives the same model
 * to the view and to the painter, so the rows the view measures are the rows pintar reads. Row
 * height comes from font metrics alone, which is why altura ignores both the row and the width.
 * pintar measures the right stack first, since the left texts get the width that remains.
 */
#include "features/relatorios/presentation/rel_linha_pintor.h"

#include "design/tokens/app_typography.h"

#include <QPainter>

namespace {

constexpr int kInsetH = 14;
constexpr int kInsetV = 10;

// A default-built QColor is invalid, so a text with no fixa falls back to its token, a pointer to
// an AppColorsOf getter called on c.
QColor corDe(const RelTexto& t, const AppColorsOf& c) {
    return t.fixa.isValid() ? t.fixa : (c.*t.cor)();
}

} // namespace

int RelLinhaPintor::alturaLinha() {
    // Three texts at the right set the height; the left holds two.
    const QFontMetrics fm(appFont(11.5));
    const QFontMetrics tm(appFont(14, QFont::DemiBold));
    return std::max(tm.height() + fm.height(), 3 * fm.height()) + 2 * kInsetV;
}

int RelLinhaPintor::altura(int, int) const {
    return alturaLinha();
}

// linha must be a valid row of the model, because at() does not accept an index out of range.
void RelLinhaPintor::pintar(QPainter& p, const QRect& rect, int linha, const AppColorsOf& c) const {
    const RelLinha& l = m_model->linhas().at(linha);
    p.setRenderHint(QPainter::Antialiasing);
    const int altura = rect.height();
    const int top = rect.top();
    const int largura = rect.width();
    const QFont subFont = appFont(11.5);
    const QFontMetrics sfm(subFont);
    const QFont tituloFont = l.tituloForte ? appFont(14, QFont::DemiBold) : appFont(13);
    const QFontMetrics tfm(tituloFont);
    int larguraDireita = 0;
    int alturaDireita = 0;
    for (const RelTexto& t : l.direita) {
        const QFontMetrics fm(appFont(t.tamanho, t.negrito ? QFont::Bold : QFont::Normal));
        larguraDireita = std::max(larguraDireita, fm.horizontalAdvance(t.texto));
        alturaDireita += fm.height();
    }
    int y = top + (altura - alturaDireita) / 2;
    for (const RelTexto& t : l.direita) {
        const QFont f = appFont(t.tamanho, t.negrito ? QFont::Bold : QFont::Normal);
        const QFontMetrics fm(f);
        p.setFont(f);
        p.setPen(corDe(t, c));
        p.drawText(QRect(rect.left() + largura - kInsetH - larguraDireita, y, larguraDireita, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, t.texto);
        y += fm.height();
    }
    const int x = rect.left() + kInsetH;
    // With a 400 px row and 80 px at the right, 400 - 28 - 80 - 12 leaves 280 px; the floor of 1
    // keeps the width positive in a very narrow row.
    const int w = std::max(1, largura - 2 * kInsetH - larguraDireita - 12);
    const int bloco = tfm.height() + (l.subtitulo.isEmpty() ? 0 : sfm.height());
    const int ty = top + (altura - bloco) / 2;
    p.setFont(tituloFont);
    p.setPen(c.textPrimary());
    p.drawText(QRect(x, ty, w, tfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tfm.elidedText(l.titulo, Qt::ElideRight, w));
    if (!l.subtitulo.isEmpty()) {
        p.setFont(subFont);
        p.setPen(c.textSecondary());
        p.drawText(QRect(x, ty + tfm.height(), w, sfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   sfm.elidedText(l.subtitulo, Qt::ElideRight, w));
    }
}

// The view becomes the model's parent, so the pointer written to *model is borrowed and lives as
// long as the view. Pass null when the model is not needed.
RelListaView* relListaDeLinhas(RelLinhasModel** model) {
    auto* m = new RelLinhasModel;
    if (model)
        *model = m;
    return new RelListaView(m, std::make_unique<RelLinhaPintor>(m));
}
