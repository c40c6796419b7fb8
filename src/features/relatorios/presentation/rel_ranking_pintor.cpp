/*
 * Measures and paints one ranking line straight onto a painter, with no widget for each text.
 * altura gives the height a line needs at a width, and pintar draws the same line in a rectangle.
 * Both split the width with colunas and take the row heights from alturasEsquerda, so a change to
 * the measuring must be matched in the drawing or texts get cut. Nothing is kept between calls:
 * the line is read from the model by its index and measured anew each time.
 */
#include "features/relatorios/presentation/rel_ranking_pintor.h"

#include "design/tokens/app_typography.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QtMath>

// The line is laid out as a row of labels would be: a heading row and text lines stacked 3 apart in a left
// column that takes what the right column (amount over share, 2 apart) leaves, 12 between them, inset 14 by
// 11. Texts wrap at word boundaries and stand vertically centred in their box; the amount and the share are
// right-aligned at the top of theirs.

namespace {

constexpr int kMargemH = 14;
constexpr int kMargemV = 11;
constexpr int kEntreColunas = 12;
constexpr int kEntreLinhas = 3;
constexpr int kEntreDireita = 2;
constexpr int kEntrePill = 8;
constexpr int kEntreConta = 8;
constexpr QMargins kMargemPill(8, 2, 8, 2);

constexpr int kAlinhar = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs;
constexpr int kQuebrar = kAlinhar | Qt::TextWordWrap;
// Measured without the centring, which would only move the box.
constexpr int kMedir = Qt::AlignLeft | Qt::TextExpandTabs;

// The fonts come from functions because measuring and drawing must ask for the same one; a size
// changed in one place only would leave boxes that do not fit their text.
QFont fonteCabecalho() {
    return appFont(14, QFont::DemiBold);
}
QFont fonteLinha(bool negrito) {
    return appFont(11.5, negrito ? QFont::Bold : QFont::Normal);
}
QFont fonteConta() {
    return appFont(11);
}
QFont fonteContaValor() {
    return appFont(11, QFont::Bold);
}
QFont fonteValor(bool negrito) {
    return appFont(13, negrito ? QFont::Bold : QFont::DemiBold);
}
QFont fonteShare() {
    return appFont(11.5);
}
QFont fontePill() {
    return appFont(10.5, QFont::Bold);
}

// A one-line text's box.
QSize tamanho(const QFont& f, const QString& texto) {
    // There is no word wrap here, so the width is that of the whole text, and only a line break
    // inside the text makes it taller.
    return QFontMetrics(f).boundingRect(QRect(0, 0, 2000, 2000), kMedir, texto).size();
}

// A wrapped text's height at a width.
int alturaQuebrada(const QFont& f, const QString& texto, int largura) {
    return QFontMetrics(f)
        .boundingRect(QRect(0, 0, std::max(largura, 0), 2000), kMedir | Qt::TextWordWrap, texto)
        .height();
}

// Measuring and drawing both prepare rich text here, so they wrap alike. The frame's margin is
// cleared after setHtml, because loading content rebuilds the root frame with the default margin,
// which would add height the plain lines do not have. The width comes last, over the finished
// content.
void documento(QTextDocument& doc, const QFont& f, const QString& html, int largura) {
    doc.setUndoRedoEnabled(false);
    doc.setDefaultFont(f);
    doc.setHtml(html);
    QTextOption opcao = doc.defaultTextOption();
    opcao.setAlignment(Qt::Alignment(kQuebrar));
    opcao.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(opcao);
    QTextFrameFormat formato = doc.rootFrame()->frameFormat();
    formato.setMargin(0);
    doc.rootFrame()->setFrameFormat(formato);
    doc.setTextWidth(std::max(largura, 0));
}

int alturaRich(const QFont& f, const QString& html, int largura) {
    QTextDocument doc;
    documento(doc, f, html, largura);
    // The document's height may be fractional and is rounded up, 31.2 to 32, so that the last line
    // is not cut.
    return qCeil(doc.size().height());
}

int alturaTexto(const RelRankingLinha::Texto& t, int largura) {
    return t.rich ? alturaRich(fonteLinha(t.negrito), t.texto, largura)
                  : alturaQuebrada(fonteLinha(t.negrito), t.texto, largura);
}

// A listed bill's text keeps to two lines.
int alturaConta(const RelRankingLinha::Conta& conta, int largura) {
    // The amount takes its full width first and the text wraps in what is left: in a column of 300
    // with an amount 60 wide, the text gets 300 - 8 - 60 = 232. With a line spacing of 14, a text
    // that wraps to 42 counts as 28.
    const int texto =
        std::min(alturaQuebrada(fonteConta(), conta.texto,
                                largura - kEntreConta - tamanho(fonteContaValor(), conta.valor).width()),
                 2 * QFontMetrics(fonteConta()).lineSpacing());
    return std::max(texto, tamanho(fonteContaValor(), conta.valor).height());
}

QSize tamanhoPill(const QString& pill) {
    // The margins go around the text's box: a text of 40 by 13 gives a pill of 56 by 17.
    return tamanho(fontePill(), pill).grownBy(kMargemPill);
}

struct Colunas {
    int esquerda = 0;
    int direita = 0;
};

Colunas colunas(const RelRankingLinha& l, int largura) {
    QSize share = tamanho(fonteShare(), l.share);
    share.setWidth(std::max(share.width(), l.larguraShare));
    // The right column is as wide as the wider of amount and share, the share counting at least
    // larguraShare. For a width of 400, an amount of 80 and a share of 60, the right column is 80
    // and the left 400 - 28 - 12 - 80 = 280. In a very narrow line the left column stops at 0.
    const int direita = std::max(tamanho(fonteValor(l.valorNegrito), l.valor).width(), share.width());
    return {std::max(0, largura - 2 * kMargemH - kEntreColunas - direita), direita};
}

int alturaCabecalho(const RelRankingLinha& l, int esquerda) {
    // The pill and its gap are taken from the heading's width before wrapping, so a pill can push
    // the heading onto another line. The row is never lower than the pill.
    const int pill = l.pill.isEmpty() ? 0 : tamanhoPill(l.pill).width() + kEntrePill;
    const int texto = alturaQuebrada(fonteCabecalho(), l.cabecalho, esquerda - pill);
    return l.pill.isEmpty() ? texto : std::max(texto, tamanhoPill(l.pill).height());
}

// The heights of the left column's rows: the heading, each text, each bill.
QList<int> alturasEsquerda(const RelRankingLinha& l, int esquerda) {
    QList<int> out{alturaCabecalho(l, esquerda)};
    for (const auto& t : l.linhas)
        out.append(alturaTexto(t, esquerda));
    for (const auto& conta : l.contas)
        out.append(alturaConta(conta, esquerda));
    return out;
}

int alturaDireita(const RelRankingLinha& l) {
    return tamanho(fonteValor(l.valorNegrito), l.valor).height() + kEntreDireita +
           tamanho(fonteShare(), l.share).height();
}

int soma(const QList<int>& alturas) {
    int total = 0;
    for (int a : alturas)
        total += a;
    // Gaps stand only between rows: heights 20, 15 and 15 give 50 + 2 * 3 = 56.
    return total + kEntreLinhas * std::max<int>(0, int(alturas.size()) - 1);
}

// A left column shorter than the right one shares the extra height among its rows equally (the rest of the
// division going to the later rows first), as a box of rows does.
void esticar(QList<int>& alturas, int altura) {
    // Rows that already fill the height, or exceed it, stay as measured.
    const int extra = altura - soma(alturas);
    if (extra <= 0 || alturas.isEmpty())
        return;
    // The whole height without the gaps is divided, in 256ths of a pixel, so that the fractions
    // are not lost from row to row.
    const qint64 total = qint64(altura - kEntreLinhas * (alturas.size() - 1)) * 256;
    qint64 acumulado = 0;
    for (int& a : alturas) {
        acumulado += total / alturas.size();
        // Each row is rounded to the nearest pixel and the difference carried to the next. Three
        // rows of 15 in a height of 62 share 56, or 18.67 each, and become 19, 18 and 19, which
        // add up to 56 again.
        const int w = acumulado % 256 < 128 ? int(acumulado / 256) : int(acumulado / 256) + 1;
        a = std::max(a, w);
        acumulado -= qint64(w) * 256;
    }
}

void texto(QPainter& p, const QRect& r, int flags, const QFont& f, const QColor& cor, const QString& s) {
    p.save();
    // The clip cuts whatever passes the box, and it is intersected so that drawing also stays
    // within the clip the painter came with. save and restore keep it, the font and the pen from
    // reaching the next text.
    p.setClipRect(r, Qt::IntersectClip);
    p.setFont(f);
    p.setPen(cor);
    p.drawText(r, flags | Qt::TextForceLeftToRight, s);
    p.restore();
}

void textoRich(QPainter& p, const QRect& r, const QFont& f, const QColor& cor, const QString& html) {
    QTextDocument doc;
    documento(doc, f, html, r.width());
    // A document is laid out from its top, so the centring is done by hand: 20 of text in a box of
    // 30 starts 5 lower. Text taller than the box starts at the top.
    const qreal altura = doc.documentLayout()->documentSize().height();
    const QRect area =
        QRectF(r.x(), r.y() + std::max((r.height() - altura) / 2, qreal(0)), r.width(), r.height())
            .toAlignedRect();
    p.save();
    // The layout draws from the origin, so the painter is moved there first, and the clip that
    // follows is in the moved coordinates.
    p.translate(area.topLeft());
    p.setClipRect(QRect(QPoint(0, 0), area.size()), Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette = QApplication::palette();
    // This colour serves the pieces that name none; those built by relSpan carry their own.
    ctx.palette.setColor(QPalette::Text, cor);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
}

} // namespace

QStringList RelRankingLinha::textos() const {
    // Rich lines are turned into plain text, so no markup comes out. The heading, the pill and the
    // amounts, those of the bills included, are left out.
    QStringList out;
    for (const Texto& t : linhas)
        out << (t.rich ? QTextDocumentFragment::fromHtml(t.texto).toPlainText() : t.texto);
    for (const Conta& c : contas)
        out << c.texto;
    return out;
}

QString relSpan(const QString& texto, const QColor& cor, bool negrito) {
    // The three values go in with a single arg call, so a "%1" inside the text is kept as text and
    // not filled in. The colour is written without its alpha.
    return QStringLiteral("<span style=\"color:%1;%2\">%3</span>")
        .arg(cor.name(), negrito ? QStringLiteral("font-weight:700;") : QString(), texto.toHtmlEscaped());
}

// linha must be a valid index of the model's lines. The taller column decides: 56 at the left and
// 40 at the right give 56 + 22 = 78.
int RelRankingPintor::altura(int linha, int largura) const {
    const RelRankingLinha& l = m_model->linhas().at(linha);
    const Colunas c = colunas(l, largura);
    return std::max(soma(alturasEsquerda(l, c.esquerda)), alturaDireita(l)) + 2 * kMargemV;
}

void RelRankingPintor::pintar(QPainter& p, const QRect& rect, int linha, const AppColorsOf& c) const {
    const RelRankingLinha& l = m_model->linhas().at(linha);
    const Colunas col = colunas(l, rect.width());
    QList<int> alturas = alturasEsquerda(l, col.esquerda);
    // When the right column is the taller, or the rectangle is higher than altura asked for, the
    // left rows grow to fill it.
    esticar(alturas, rect.height() - 2 * kMargemV);
    const int x = rect.left() + kMargemH;
    int y = rect.top() + kMargemV;

    // The heading, with its pill at the right of the column's first row.
    const int alturaTopo = alturas[0];
    int larguraCabecalho = col.esquerda;
    if (!l.pill.isEmpty()) {
        const QSize pill = tamanhoPill(l.pill);
        larguraCabecalho -= pill.width() + kEntrePill;
        // The pill ends flush with the left column: in a column of 280 a pill of 56 leaves the
        // heading 216 and starts at 224.
        const QRect caixa(x + larguraCabecalho + kEntrePill, y, pill.width(), pill.height());
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The pill's colours are held as member functions and called on the colours given to this
        // paint, so they follow the theme.
        p.setBrush((c.*l.pillFundo)());
        p.drawRoundedRect(caixa, caixa.height() / 2.0, caixa.height() / 2.0);
        p.restore();
        texto(p, caixa.marginsRemoved(kMargemPill), kAlinhar, fontePill(), (c.*l.pillTexto)(), l.pill);
    }
    texto(p, QRect(x, y, larguraCabecalho, alturaTopo), kQuebrar, fonteCabecalho(), c.textPrimary(),
          l.cabecalho);
    y += alturaTopo;

    // Height 0 was the heading's. The index then runs on through the texts and the bills, in the
    // order alturasEsquerda added them, so both loops must keep that order.
    int i = 1;
    for (const auto& t : l.linhas) {
        y += kEntreLinhas;
        const QRect r(x, y, col.esquerda, alturas[i++]);
        if (t.rich)
            textoRich(p, r, fonteLinha(t.negrito), t.cor, t.texto);
        else
            texto(p, r, kQuebrar, fonteLinha(t.negrito), t.cor, t.texto);
        y += r.height();
    }
    for (const auto& conta : l.contas) {
        y += kEntreLinhas;
        const int altura = alturas[i++];
        const QSize valor = tamanho(fonteContaValor(), conta.valor);
        const int larguraTexto = col.esquerda - kEntreConta - valor.width();
        const int maximo = 2 * QFontMetrics(fonteConta()).lineSpacing();
        // A stretched row may be higher than two lines, but the text's box is not, so the text
        // stays near its amount at the top; y still moves on by the full row.
        texto(p, QRect(x, y, larguraTexto, std::min(altura, maximo)), kQuebrar, fonteConta(), conta.corTexto,
              conta.texto);
        texto(p, QRect(x + larguraTexto + kEntreConta, y, valor.width(), valor.height()), kAlinhar,
              fonteContaValor(), conta.corValor, conta.valor);
        y += altura;
    }

    // The amount over the share, right-aligned at the top of the right column.
    const int direita = rect.left() + kMargemH + col.esquerda + kEntreColunas + col.direita;
    const int topo = rect.top() + kMargemV;
    const QSize valor = tamanho(fonteValor(l.valorNegrito), l.valor);
    texto(p, QRect(direita - valor.width(), topo, valor.width(), valor.height()),
          Qt::AlignRight | Qt::TextExpandTabs, fonteValor(l.valorNegrito), l.corValor, l.valor);
    QSize share = tamanho(fonteShare(), l.share);
    share.setWidth(std::max(share.width(), l.larguraShare));
    texto(
        p,
        QRect(direita - share.width(), topo + valor.height() + kEntreDireita, share.width(), share.height()),
        Qt::AlignRight | Qt::TextExpandTabs, fonteShare(), c.textSecondary(), l.share);
}
