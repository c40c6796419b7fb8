/*
 * Holds the painted and composed widgets of the reports: a list drawn row by row, a card with a
 * title strip, small marks, the ranking row and the dark card's texts. Most painted pieces look
 * their colours up inside paintEvent, so a TokenContextWatcher only has to ask for a repaint,
 * while label colours are pushed into the labels and need a restyle. RelRankingRow starts with
 * empty labels and grows as addLinha and addConta append to its left column. The object names set
 * on labels and on the strip matter, because linhas() and the card's paintEvent find widgets by
 * them.
 */
#include "features/relatorios/presentation/rel_linhas.h"

#include "design/tokens/app_typography.h"
#include "features/relatorios/presentation/rel_frame.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/text_token.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace {

constexpr int kInsetH = 14;
constexpr int kInsetV = 10;

// The fixed colour wins when it is set; a default-built QColor is invalid and lets the token
// decide.
QColor corDe(const RelTexto& t, const AppColorsOf& c) {
    return t.fixa.isValid() ? t.fixa : (c.*t.cor)();
}

} // namespace

RelLinhasLista::RelLinhasLista(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    new TokenContextWatcher(this, [this] { update(); });
}

// If the small font were 15 px high and the title font 19, this would be max(34, 45) + 20 = 65.
// paintEvent and setLinhas both rely on the height being the same for each row.
int RelLinhasLista::alturaLinha() const {
    // Three texts at the right set the height; the left holds two.
    const QFontMetrics fm(appFont(11.5));
    const QFontMetrics tm(appFont(14, QFont::DemiBold));
    return std::max(tm.height() + fm.height(), 3 * fm.height()) + 2 * kInsetV;
}

void RelLinhasLista::setLinhas(QList<RelLinha> linhas) {
    m_linhas = std::move(linhas);
    const int n = int(m_linhas.size());
    // Each row but the first has a 1 px line above it: three rows of 65 need 195 + 2 = 197. The
    // max keeps an empty list at 0 instead of -1.
    setFixedHeight(n * alturaLinha() + std::max(0, n - 1));
    updateGeometry();
    update();
}

QSize RelLinhasLista::sizeHint() const {
    return {320, height()};
}

// Works out the rows touched by the exposed area, then draws each from its index alone. This is
// possible because the rows are evenly spaced, one step being the row height plus the 1 px line.
void RelLinhasLista::paintEvent(QPaintEvent* event) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int altura = alturaLinha();
    const int passo = altura + 1;
    const QRect area = event->rect();
    const int primeira = std::max(0, area.top() / passo);
    // With a step of 66, an area from y = 70 to 150 gives rows 1 to 2. For an empty list this is
    // -1, so the loop does not run.
    const int ultima = std::min(int(m_linhas.size()) - 1, area.bottom() / passo);
    const QFont subFont = appFont(11.5);
    const QFontMetrics sfm(subFont);
    for (int i = primeira; i <= ultima; ++i) {
        const RelLinha& l = m_linhas[i];
        const QFont tituloFont = l.tituloForte ? appFont(14, QFont::DemiBold) : appFont(13);
        const QFontMetrics tfm(tituloFont);
        const int top = i * passo;
        // The line takes the last pixel of the step before this row, so it does not eat into the
        // row's own height.
        if (i > 0)
            p.fillRect(QRect(0, top - 1, width(), 1), c.border());
        // First pass over the right texts: the widest one sets the column's width and the sum of
        // heights lets the stack be centred before anything is drawn.
        int larguraDireita = 0;
        int alturaDireita = 0;
        for (const RelTexto& t : l.direita) {
            const QFontMetrics fm(appFont(t.tamanho, t.negrito ? QFont::Bold : QFont::Normal));
            larguraDireita = std::max(larguraDireita, fm.horizontalAdvance(t.texto));
            alturaDireita += fm.height();
        }
        // Three texts of 15 px in a 65 px row start (65 - 45) / 2 = 10 px below its top.
        int y = top + (altura - alturaDireita) / 2;
        for (const RelTexto& t : l.direita) {
            const QFont f = appFont(t.tamanho, t.negrito ? QFont::Bold : QFont::Normal);
            const QFontMetrics fm(f);
            p.setFont(f);
            p.setPen(corDe(t, c));
            p.drawText(QRect(width() - kInsetH - larguraDireita, y, larguraDireita, fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter, t.texto);
            y += fm.height();
        }
        const int x = kInsetH;
        // The left texts get what the insets, the right column and a 12 px gap leave: 400 - 28 -
        // 80 - 12 = 280. Longer texts are elided to this width, and the floor of 1 keeps it
        // positive when the widget is very narrow.
        const int w = std::max(1, width() - 2 * kInsetH - larguraDireita - 12);
        // Without a subtitle the block is the title alone, so the title is centred in the row.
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
}

RelListaCard::RelListaCard(const QString& titulo, QWidget* parent) : QWidget(parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto* faixa = new QWidget;
    faixa->setObjectName(QStringLiteral("faixa"));
    auto* h = new QHBoxLayout(faixa);
    h->setContentsMargins(14, 10, 14, 10);
    m_titulo = new QLabel(titulo);
    m_titulo->setObjectName(QStringLiteral("tituloCard"));
    m_titulo->setFont(appFont(11.5, QFont::Bold));
    m_contagem = new QLabel;
    m_contagem->setObjectName(QStringLiteral("contagem"));
    m_contagem->setFont(appFont(11.5, QFont::DemiBold));
    m_contagem->hide();
    h->addWidget(m_titulo);
    h->addStretch();
    h->addWidget(m_contagem);
    m_column->addWidget(faixa);
    // The labels hold plain colours rather than tokens, so they must be set again when the watcher
    // fires. The direct call below gives them their first colours.
    auto restyle = [this] {
        const AppColorsOf c = AppColorsCtx::col(this);
        setTextColor(m_titulo, c.textSecondary());
        setTextColor(m_contagem, c.textSecondary());
        update();
    };
    new TokenContextWatcher(this, restyle);
    restyle();
}

// An empty text hides the count, so the strip shows the title alone.
void RelListaCard::setContagem(const QString& texto) {
    m_contagem->setText(texto);
    m_contagem->setVisible(!texto.isEmpty());
}

void RelListaCard::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the 1 px outline on pixel centres, which keeps it sharp under
    // antialiasing.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.divider(), 1));
    p.setBrush(c.surface());
    p.drawRoundedRect(box, 12, 12);
    // The title strip: the muted fill inside the rounded top.
    const QWidget* faixa = findChild<QWidget*>(QStringLiteral("faixa"));
    if (!faixa)
        return;
    QPainterPath clip;
    // One pixel inside the outline and with a radius one smaller, so the strip's fill follows the
    // rounded corners without covering the border.
    clip.addRoundedRect(box.adjusted(1, 1, -1, -1), 11, 11);
    p.setClipPath(clip);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a strip 35 px high at
    // the top has bottom 34 and needs a fill of 35.
    p.fillRect(QRect(0, 0, width(), faixa->geometry().bottom() + 1), c.surfaceMuted());
}

RelDivisor::RelDivisor() {
    setFixedHeight(1);
    new TokenContextWatcher(this, [this] { update(); });
}

void RelDivisor::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), AppColorsCtx::col(this).border());
}

RelPill::RelPill() {
    setFont(appFont(10.5, QFont::Bold));
    setContentsMargins(8, 2, 8, 2);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    new TokenContextWatcher(this, [this] { restyle(); });
}

void RelPill::setTons(AppColorToken fundo, AppColorToken texto) {
    m_fundo = fundo;
    m_texto = texto;
    restyle();
}

// The text colour is stored in the label, whereas the fill is read from m_fundo on painting;
// update() makes a change of fill show even when the text colour stays the same.
void RelPill::restyle() {
    setTextColor(this, (AppColorsCtx::col(this).*m_texto)());
    update();
}

// Draws the fill first and then lets QLabel draw the text over it. The inner block ends the
// painter before QLabel opens its own, since a widget can have only one active painter at a time.
void RelPill::paintEvent(QPaintEvent* e) {
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush((AppColorsCtx::col(this).*m_fundo)());
        // A radius of half the height makes the ends full half circles, for example 9 for a pill
        // 18 px high.
        p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    }
    QLabel::paintEvent(e);
}

// fromRgba keeps the alpha part of the colour; building a QColor straight from the QRgb would drop
// it.
QLabel* relNavyLabel(const QString& text, qreal size, QFont::Weight weight, QRgb color) {
    auto* l = new QLabel(text);
    l->setFont(appFont(size, weight));
    setTextColor(l, QColor::fromRgba(color));
    return l;
}

// The colour is always white at a set opacity, not a token, so no watcher is needed here.
RelNavyRule::RelNavyRule(qreal opacity) : m_opacity(opacity) {
    setFixedHeight(1);
}

void RelNavyRule::paintEvent(QPaintEvent*) {
    QColor c(Qt::white);
    c.setAlphaF(m_opacity);
    QPainter(this).fillRect(rect(), c);
}

// The text is escaped so that characters such as < and & show as typed. The three values go in
// through one arg() call, which fills the places in a single pass, so a "%1" inside the text is
// left alone. name() gives #rrggbb, so any alpha in cor is lost. The result is for a label in rich
// text format, as addLinha sets with rich true.
QString relSpan(const QString& texto, const QColor& cor, bool negrito) {
    return QStringLiteral("<span style=\"color:%1;%2\">%3</span>")
        .arg(cor.name(), negrito ? QStringLiteral("font-weight:700;") : QString(), texto.toHtmlEscaped());
}

// Only the left column has stretch, so it takes the spare width and its wrapped texts reflow
// there. The pill starts hidden; a caller that wants it shows it through pill().
RelRankingRow::RelRankingRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rankingRow"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(14, 11, 14, 11);
    h->setSpacing(12);
    m_esquerda = new QVBoxLayout;
    m_esquerda->setSpacing(3);
    auto* topo = new QHBoxLayout;
    topo->setSpacing(8);
    m_cabecalho = new QLabel;
    m_cabecalho->setObjectName(QStringLiteral("cabecalho"));
    m_cabecalho->setFont(appFont(14, QFont::DemiBold));
    m_cabecalho->setWordWrap(true);
    m_pill = new RelPill;
    m_pill->hide();
    topo->addWidget(m_cabecalho, 1);
    topo->addWidget(m_pill, 0, Qt::AlignTop);
    m_esquerda->addLayout(topo);
    h->addLayout(m_esquerda, 1);
    auto* direita = new QVBoxLayout;
    direita->setSpacing(2);
    m_valor = new QLabel;
    m_valor->setObjectName(QStringLiteral("valor"));
    m_valor->setAlignment(Qt::AlignRight);
    m_share = new QLabel;
    m_share->setObjectName(QStringLiteral("share"));
    m_share->setFont(appFont(11.5));
    m_share->setAlignment(Qt::AlignRight);
    direita->addWidget(m_valor, 0, Qt::AlignRight);
    direita->addWidget(m_share, 0, Qt::AlignRight);
    // Keeps the amount and share at the top when the left column grows taller.
    direita->addStretch();
    h->addLayout(direita);
    setTextToken(m_cabecalho, &AppColorsOf::textPrimary);
    setTextToken(m_share, &AppColorsOf::textSecondary);
}

void RelRankingRow::setCabecalho(const QString& texto) {
    m_cabecalho->setText(texto);
    setTextColor(m_cabecalho, AppColorsCtx::col(this).textPrimary());
}

// The format is set explicitly because QLabel would otherwise guess, and plain text that looks
// like markup would be rendered as such. The row owns the returned label.
QLabel* RelRankingRow::addLinha(const QString& texto, const QColor& cor, bool negrito, bool rich) {
    auto* l = new QLabel(texto);
    l->setObjectName(QStringLiteral("linha"));
    l->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
    l->setFont(appFont(11.5, negrito ? QFont::Bold : QFont::Normal));
    l->setWordWrap(true);
    setTextColor(l, cor);
    m_esquerda->addWidget(l);
    return l;
}

void RelRankingRow::addConta(const QString& texto, const QString& valor, const QColor& corTexto,
                             const QColor& corValor) {
    auto* linha = new QHBoxLayout;
    linha->setSpacing(8);
    auto* t = new QLabel;
    t->setObjectName(QStringLiteral("conta"));
    t->setFont(appFont(11));
    t->setWordWrap(true);
    // Caps the text at two lines; the tool tip carries the whole of it. The font must be set
    // before this, as the height is taken from the label's current font.
    t->setMaximumHeight(2 * QFontMetrics(t->font()).lineSpacing());
    t->setText(texto);
    t->setToolTip(texto);
    setTextColor(t, corTexto);
    auto* v = new QLabel(valor);
    v->setObjectName(QStringLiteral("contaValor"));
    v->setFont(appFont(11, QFont::Bold));
    setTextColor(v, corValor);
    linha->addWidget(t, 1);
    linha->addWidget(v, 0, Qt::AlignTop);
    m_esquerda->addLayout(linha);
}

// larguraShare is a minimum, so rows given the same value keep an equal share column, while a
// longer share can still widen its own row.
void RelRankingRow::setDireita(const QString& valor, const QColor& cor, bool negrito, const QString& share,
                               int larguraShare) {
    m_valor->setText(valor);
    m_valor->setFont(appFont(13, negrito ? QFont::Bold : QFont::DemiBold));
    setTextColor(m_valor, cor);
    m_share->setText(share);
    m_share->setMinimumWidth(larguraShare);
}

QString RelRankingRow::cabecalho() const {
    return m_cabecalho->text();
}
QString RelRankingRow::valor() const {
    return m_valor->text();
}
QString RelRankingRow::share() const {
    return m_share->text();
}
// Collects the left column's texts by object name, so the heading, the amounts and the share stay
// out. Rich lines come back without markup: a span holding "A &amp; B" yields "A & B".
QStringList RelRankingRow::linhas() const {
    QStringList out;
    for (QLabel* l : findChildren<QLabel*>())
        if (l->objectName() == QLatin1String("linha") || l->objectName() == QLatin1String("conta"))
            out << (l->textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                                                     : l->text());
    return out;
}

namespace {

// A box a little lighter than the dark card.
class MiniBox final : public QWidget {
public:
    MiniBox() {}

protected:
    // White at 6% opacity lets the card behind show through, so the box lightens whatever it lies
    // on.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor c(Qt::white);
        c.setAlphaF(0.06);
        p.setBrush(c);
        p.drawRoundedRect(rect(), 8, 8);
    }
};

} // namespace

// valor must not be null: the new label is written through it for the caller to fill. The box owns
// that label but has no parent itself, so the caller has to place it in a layout or otherwise own
// it.
QWidget* relResumoMini(const QString& legenda, QLabel** valor) {
    auto* box = new MiniBox;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(10, 8, 10, 8);
    v->setSpacing(2);
    v->addWidget(relNavyLabel(legenda, 10, QFont::Normal, relnavy::kCaption));
    *valor = new QLabel;
    (*valor)->setObjectName(QStringLiteral("valor"));
    (*valor)->setFont(appFont(13, QFont::Bold));
    v->addWidget(*valor);
    return box;
}


void relLimparLayout(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the layout it would still paint where it stood until deleted.
            w->hide();
            // Deletion waits for the event loop, so a widget can be cleared even while one of its
            // own signals is being handled.
            w->deleteLater();
        }
        // takeAt gives up ownership of the item, and a widget's item does not own the widget, so
        // both have to be deleted.
        delete item;
    }
}


#include "moc_rel_linhas.cpp"
