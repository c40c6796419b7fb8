/*
 * Draws a register as one list view: a model holds the lines, a delegate paints them, and the view
 * turns taps into actions. setLinhas replaces the model's lines and then fixes the view's height
 * to their sum. Painting and hit testing both take their rectangles from botoes, so what is drawn
 * is what can be tapped. A tap runs through mouseReleaseEvent to acionar, directly on a narrow
 * window or by way of a menu on a wide one. acionar then emits acao with the item's own index, for
 * a delete only after a confirmation.
 */
#include "features/ajustes/presentation/sections/registro_list.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_status_badge.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {

constexpr int kPad = 4;
constexpr int kGap = 6;

// The cast is unchecked: the index must belong to a RegistroListModel, which holds because
// RegistroList installs both that model and this delegate. The reference points into the model's
// list, so it must not be kept across a setLinhas.
const RegistroLinha& linhaDe(const QModelIndex& index) {
    return static_cast<const RegistroListModel*>(index.model())->linhas().at(index.row());
}

// The one source of line heights, used by the delegate for each row and by the list for its total.
// A header (30), a row without subtitle (50) and a row with one (62) make a list 142 high.
int alturaDe(const RegistroLinha& l) {
    if (l.isHeader())
        return RegistroList::kHeaderHeight;
    return l.subtitulo.isEmpty() ? RegistroList::kRowHeight : RegistroList::kRowHeightTwoLines;
}

// The order of appending here is the order of the buttons, the menu entries and acoesDe. A header
// offers nothing, whatever its flags say, and acionar refuses an action that is not in this list.
QList<AcaoRegistro> acoesOferecidas(const RegistroLinha& l) {
    QList<AcaoRegistro> out;
    if (l.isHeader())
        return out;
    if (l.pin)
        out.append(AcaoRegistro::Pin);
    if (l.editar)
        out.append(AcaoRegistro::Editar);
    if (l.alternar)
        out.append(AcaoRegistro::Alternar);
    if (l.excluir)
        out.append(AcaoRegistro::Excluir);
    return out;
}

QString rotuloDaAcao(AcaoRegistro a, const RegistroLinha& l) {
    switch (a) {
    case AcaoRegistro::Pin:
        return QStringLiteral("Gerar PIN");
    case AcaoRegistro::Editar:
        return QStringLiteral("Editar");
    case AcaoRegistro::Alternar:
        // A line without the flag counts as inactive here, so it offers "Ativar" although paint
        // gives it no "Inativo" badge.
        return l.ativo.value_or(false) ? QStringLiteral("Inativar") : QStringLiteral("Ativar");
    case AcaoRegistro::Excluir:
        return QStringLiteral("Excluir");
    }
    return {};
}

// The small glyph of a narrow action button.
void pintarGlifo(QPainter& p, AcaoRegistro a, const RegistroLinha& l, const QRect& r, const QColor& cor) {
    // Nine pixels off each side turn the 32 pixel button into a 14 pixel square, the size the
    // tinted icons are asked for.
    const QRect g = r.adjusted(9, 9, -9, -9);
    p.save();
    p.setPen(QPen(cor, 1.6));
    p.setBrush(Qt::NoBrush);
    switch (a) {
    case AcaoRegistro::Pin:
        p.drawEllipse(QRectF(g.left(), g.top() + 2, 7, 7));
        p.drawLine(QPointF(g.left() + 7, g.top() + 5.5), QPointF(g.right(), g.top() + 5.5));
        p.drawLine(QPointF(g.right() - 2, g.top() + 5.5), QPointF(g.right() - 2, g.top() + 9));
        break;
    case AcaoRegistro::Editar:
        p.drawPixmap(g,
                     tintedPixmap(appIcon(AppGlyph::Edit), g.width(), cor, p.device()->devicePixelRatioF()));
        break;
    case AcaoRegistro::Alternar:
        // The glyph shows what the tap will do, as the label does: two bars for an active item, a
        // filled triangle otherwise.
        if (l.ativo.value_or(false)) {
            p.drawLine(g.left() + 4, g.top() + 1, g.left() + 4, g.bottom() - 1);
            p.drawLine(g.right() - 4, g.top() + 1, g.right() - 4, g.bottom() - 1);
        } else {
            p.setBrush(cor);
            const QPolygonF tri{QPointF(g.left() + 3, g.top() + 1), QPointF(g.right() - 2, g.center().y()),
                                QPointF(g.left() + 3, g.bottom() - 1)};
            p.drawPolygon(tri);
        }
        break;
    case AcaoRegistro::Excluir:
        p.drawPixmap(
            g, tintedPixmap(appIcon(AppGlyph::Delete), g.width(), cor, p.device()->devicePixelRatioF()));
        break;
    }
    p.restore();
}

// Paints headers and rows straight from the model's lines. It keeps the list because the colours,
// the button rectangles and the wide or narrow choice come from there.
class RegistroDelegate final : public QStyledItemDelegate {
public:
    explicit RegistroDelegate(RegistroList* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {option.rect.width(), alturaDe(linhaDe(index))};
    }

    // Works from right to left: the buttons first, then the badge, then the text in what remains.
    // "direita" is the right limit still free, and each part drawn moves it left. Every way out
    // must restore the painter, which the header's early return does for itself.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const RegistroLinha& l = linhaDe(index);
        const AppColorsOf c = AppColorsCtx::col(m_list);
        const QRect r = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (l.isHeader()) {
            p->setFont(appFont(12, QFont::Bold));
            p->setPen(c.textSecondary());
            p->drawText(r.adjusted(kPad, 8, -kPad, 0), Qt::AlignLeft | Qt::AlignVCenter, l.letra);
            p->restore();
            return;
        }
        // A thin line above each row.
        p->setPen(QPen(c.divider(), 1));
        p->drawLine(r.topLeft() + QPoint(0, 0), r.topRight());

        const QList<QPair<AcaoRegistro, QRect>> botoes = m_list->botoes(index.row());
        int direita = r.right() - kPad;
        for (const auto& [acao, br] : botoes) {
            // The minimum makes the result independent of the button order. In a row 300 wide at x
            // 0, two narrow buttons start at 225 and 263, so the limit ends at 219 and the text
            // gets 215 pixels from x 4.
            direita = std::min(direita, br.left() - kGap);
            const bool perigo = acao == AcaoRegistro::Excluir;
            p->setPen(QPen(c.divider(), 1));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(QRectF(br).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
            // On a wide window botoes gives a single rectangle, drawn as three dots for the menu;
            // its action is not shown.
            if (m_list->isWide()) {
                p->setBrush(c.textSecondary());
                p->setPen(Qt::NoPen);
                for (int i = -1; i <= 1; ++i)
                    p->drawEllipse(QPointF(br.center().x() + 0.5, br.center().y() + 0.5 + i * 5), 1.8, 1.8);
            } else {
                pintarGlifo(*p, acao, l, br, perigo ? c.danger() : c.textSecondary());
            }
        }
        // Only a flag that is present and false draws the badge; a line without a flag is left
        // plain.
        if (l.ativo.has_value() && !*l.ativo) {
            const QSize bs = AppStatusBadge::badgeSize(QStringLiteral("Inativo"));
            const QRect badge(direita - bs.width(), r.center().y() - bs.height() / 2, bs.width(),
                              bs.height());
            AppBadgeTones tones;
            tones.fill = &AppColorsOf::surfaceMuted;
            tones.text = &AppColorsOf::textMuted;
            AppStatusBadge::paintBadge(*p, badge, QStringLiteral("Inativo"), tones, false, c);
            direita = badge.left() - kGap;
        }
        const QRect texto(r.left() + kPad, r.top(), direita - r.left() - kPad, r.height());
        p->setPen(c.textPrimary());
        p->setFont(appFont(14, QFont::DemiBold));
        // The metrics are taken after the font is set, since the elision must measure with the
        // font that draws. The subtitle needs its own for the same reason.
        const QFontMetrics fm(p->font());
        if (l.subtitulo.isEmpty()) {
            p->drawText(texto, Qt::AlignLeft | Qt::AlignVCenter,
                        fm.elidedText(l.titulo, Qt::ElideRight, texto.width()));
        } else {
            const QRect t1(texto.left(), r.top() + 10, texto.width(), fm.height());
            p->drawText(t1, Qt::AlignLeft | Qt::AlignVCenter,
                        fm.elidedText(l.titulo, Qt::ElideRight, texto.width()));
            p->setFont(appFont(11.5));
            p->setPen(c.textSecondary());
            const QFontMetrics fm2(p->font());
            const QRect t2(texto.left(), t1.bottom() + 4, texto.width(), fm2.height());
            p->drawText(t2, Qt::AlignLeft | Qt::AlignVCenter,
                        fm2.elidedText(l.subtitulo, Qt::ElideRight, texto.width()));
        }
        p->restore();
    }

private:
    RegistroList* m_list;
};

} // namespace

// Only the text roles are answered, giving the title or the header's letter; the delegate reads
// the lines themselves through linhas().
QVariant RegistroListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_linhas.size())
        return {};
    const RegistroLinha& l = m_linhas.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return l.isHeader() ? l.letra : l.titulo;
    return {};
}

void RegistroListModel::setLinhas(QList<RegistroLinha> linhas) {
    beginResetModel();
    m_linhas = std::move(linhas);
    endResetModel();
}

// The scroll bars are off and the vertical policy is fixed because the list is meant to stand at
// full height in its parent. Selection and focus are off too, since only the painted buttons
// react.
RegistroList::RegistroList(QWidget* parent) : QListView(parent), m_model(new RegistroListModel(this)) {
    setObjectName(QStringLiteral("registroList"));
    setModel(m_model);
    setItemDelegate(new RegistroDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Colours are looked up during each paint, so a token change needs no more than a repaint.
    new TokenContextWatcher(this, [this] { viewport()->update(); });
}

void RegistroList::setLinhas(QList<RegistroLinha> linhas) {
    m_model->setLinhas(std::move(linhas));
    ajustarAltura();
}

// Sums the same heights the delegate reports. If the two differed, the fixed height would cut off
// rows or leave a blank strip.
QSize RegistroList::sizeHint() const {
    int h = 0;
    for (const RegistroLinha& l : m_model->linhas())
        h += alturaDe(l);
    return {QListView::sizeHint().width(), h};
}

// A minimum width of 0 lets the list shrink with its parent, the texts being elided, while the
// height never goes below all the rows.
QSize RegistroList::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void RegistroList::ajustarAltura() {
    setFixedHeight(sizeHint().height());
    updateGeometry();
    viewport()->update();
}

void RegistroList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    viewport()->update();
}

bool RegistroList::isWide() const {
    return AppColorsCtx::isWide(this);
}

QStringList RegistroList::acoesDe(int linha) const {
    QStringList out;
    if (linha < 0 || linha >= m_model->linhas().size())
        return out;
    const RegistroLinha& l = m_model->linhas().at(linha);
    for (AcaoRegistro a : acoesOferecidas(l))
        out.append(rotuloDaAcao(a, l));
    return out;
}

// Rectangles are in viewport coordinates. A line out of range or without actions gives an empty
// list.
QList<QPair<AcaoRegistro, QRect>> RegistroList::botoes(int linha) const {
    QList<QPair<AcaoRegistro, QRect>> out;
    if (linha < 0 || linha >= m_model->linhas().size())
        return out;
    const QList<AcaoRegistro> acoes = acoesOferecidas(m_model->linhas().at(linha));
    if (acoes.isEmpty())
        return out;
    const QRect r = visualRect(m_model->index(linha));
    // The added 1 makes up for QRect::center rounding down: in a row 50 high at y 0 the centre is
    // 24, so the button starts at 9 and leaves 9 pixels above and below.
    const int y = r.center().y() - kButton / 2 + 1;
    if (isWide()) {
        // The pair needs some action, so the first one stands in; mouseReleaseEvent ignores it
        // when wide and opens the menu with all of them.
        out.append({acoes.first(), QRect(r.right() - kPad - kButton, y, kButton, kButton)});
        return out;
    }
    int x = r.right() - kPad - kButton;
    // Places from the right edge leftwards, last action first, and prepends so that the result
    // reads left to right. With the right edge at 299 the buttons start at 263, 225, 187, each
    // step being 32 plus the gap of 6.
    for (int i = int(acoes.size()) - 1; i >= 0; --i) {
        out.prepend({acoes.at(i), QRect(x, y, kButton, kButton)});
        x -= kButton + kGap;
    }
    return out;
}

// The event position, indexAt and botoes share the viewport's coordinates, so they compare without
// mapping. Anything but a left release on a button goes to the base class.
void RegistroList::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    if (idx.isValid() && event->button() == Qt::LeftButton) {
        for (const auto& [acao, r] : botoes(idx.row())) {
            if (!r.contains(pos))
                continue;
            if (isWide())
                abrirMenu(idx.row(), r.bottomLeft());
            else
                acionar(idx.row(), acao);
            event->accept();
            return;
        }
    }
    QListView::mouseReleaseEvent(event);
}

// popup returns at once, so the menu lives on the heap and deletes itself on closing. Its entries
// hold the row and action by value, and acionar checks both again when one is chosen.
void RegistroList::abrirMenu(int linha, const QPoint& onde) {
    const RegistroLinha l = m_model->linhas().at(linha);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("acoesMenu"));
    menu->setToolTip(QStringLiteral("Ações"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (AcaoRegistro a : acoesOferecidas(l)) {
        QAction* act = menu->addAction(rotuloDaAcao(a, l));
        connect(act, &QAction::triggered, this, [this, linha, a] { acionar(linha, a); });
    }
    menu->popup(viewport()->mapToGlobal(onde));
}

namespace {
// The parameters are taken by value because the coroutine outlives the call that started it. The
// QPointer turns null if the list is destroyed while the question is open, and then nothing is
// emitted.
QCoro::Task<> confirmarEExcluir(QPointer<RegistroList> list, QString nome, int index) {
    const bool ok = co_await confirmarExclusaoFinal(list, nome);
    if (ok && list)
        Q_EMIT list->acao(AcaoRegistro::Excluir, index);
}
} // namespace

void RegistroList::acionar(int linha, AcaoRegistro acao) {
    if (linha < 0 || linha >= m_model->linhas().size())
        return;
    // A copy, so the line stays valid even if a slot replaces the model's lines.
    const RegistroLinha l = m_model->linhas().at(linha);
    if (!acoesOferecidas(l).contains(acao))
        return;
    if (acao == AcaoRegistro::Excluir) {
        // The coroutine goes on by itself after the returned task is dropped, so acionar returns
        // before the user has answered.
        confirmarEExcluir(QPointer<RegistroList>(this), l.titulo, l.index);
        return;
    }
    // Reports the item's index, not the row: under a letter header, row 1 may hold item 0.
    // "this->" is needed because the parameter hides the signal's name.
    Q_EMIT this->acao(acao, l.index);
}

QCoro::Task<bool> confirmarExclusaoFinal(QWidget* context, QString nome) {
    AppConfirmOptions o;
    o.title = QStringLiteral("Finalizar exclusão?");
    o.text = QStringLiteral("Você está prestes a excluir \"") + nome +
             QStringLiteral("\". Esta ação não pode ser desfeita.");
    o.action = QStringLiteral("Finalizar exclusão");
    o.destructive = true;
    co_return co_await AppDialog::confirm(context, o);
}

#include "moc_registro_list.cpp"
