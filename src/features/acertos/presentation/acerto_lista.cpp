/*
 * Turns settlements into painted rows and keeps the list as tall as those rows. The model holds
 * the settlements and builds a row's view afresh through its callback whenever one is asked for;
 * the delegate draws that view and alturaDe gives its height. Drawing and measuring add up the
 * same paddings and fonts separately, so a change to one must be made in the other. Model signals
 * lead to ajustarAltura, which sets or eases the height, while clicks and the Enter keys go
 * through ativar, which emits ativada only for rows that open.
 */
#include "features/acertos/presentation/acerto_lista.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"

#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVariantAnimation>

AcertoListaModelo::AcertoListaModelo(Vista vista, QObject* parent)
    : QAbstractListModel(parent), m_vista(std::move(vista)) {}

int AcertoListaModelo::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    const int n = int(m_acertos.size());
    // The limit may exceed the list: a limit of 5 over 3 settlements gives 3 rows.
    return m_limite ? std::min(*m_limite, n) : n;
}

QVariant AcertoListaModelo::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return linha(index.row()).titulo;
    // The row is painted as one picture with no child widgets, so assistive tools get its whole
    // content from this text. Empty parts are left out to avoid stray separators.
    if (role == Qt::AccessibleTextRole) {
        const AcertoLinhaVista l = linha(index.row());
        QStringList partes{l.titulo};
        for (const QString& p : {l.resumo, l.badge})
            if (!p.isEmpty())
                partes << p;
        for (const auto& i : l.infos)
            partes << i.rotulo + QStringLiteral(": ") + i.valor;
        if (!l.saldoRotulo.isEmpty())
            partes << l.saldoRotulo + QStringLiteral(": ") + l.saldoValor;
        return partes.join(QStringLiteral(", "));
    }
    return {};
}

// The limit stays in force for the new list. The reset signal makes the view take its new height
// without easing.
void AcertoListaModelo::setAcertos(QList<Acerto> acertos) {
    beginResetModel();
    m_acertos = std::move(acertos);
    endResetModel();
}

// Compares the rows shown, not the limits. With 10 settlements, going from 3 to no limit announces
// rows 3 to 9 as inserted, and going back announces the same rows as removed. With 2 settlements,
// going from 3 to 5 announces nothing.
void AcertoListaModelo::setLimite(std::optional<int> limite) {
    const int antes = rowCount();
    m_limite = limite;
    const int depois = rowCount();
    if (depois > antes) {
        beginInsertRows({}, antes, depois - 1);
        endInsertRows();
    } else if (depois < antes) {
        beginRemoveRows({}, depois, antes - 1);
        endRemoveRows();
    }
}

namespace {

constexpr int kPadX = 4;
constexpr int kPadYAberto = 10;
constexpr int kPadYFechado = 8;
constexpr int kEspaco = 4; // between two lines of a row
constexpr int kInfoPad = 4; // above and below an info line

// The type sizes of the settlement screens: titles 11 pt, the summary 9 pt, info lines at 14 px, the
// balance 10 pt beside its 13 pt value.
QFont fonte(qreal pt, QFont::Weight peso) {
    QFont f = QApplication::font();
    f.setPointSizeF(pt);
    f.setWeight(peso);
    return f;
}
QFont fonteTitulo(bool negrito) {
    return fonte(11, negrito ? QFont::Bold : QFont::DemiBold);
}
QFont fonteResumo() {
    return fonte(9, QFont::Normal);
}
QFont fonteInfo(bool valor) {
    return appFont(14, valor ? QFont::DemiBold : QFont::Normal);
}
QFont fonteSaldoRotulo() {
    return fonte(10, QFont::Bold);
}
QFont fonteSaldoValor() {
    return fonte(13, QFont::Bold);
}

int altura(const QFont& f) {
    return QFontMetrics(f).height();
}

// Height of the closed row's first line, where title and badge sit side by side and the taller one
// counts. With a summary the badge adds nothing, as it is centred on the whole row instead.
int alturaTopo(const AcertoLinhaVista& l) {
    const int badge = l.badge.isEmpty() ? 0 : AppStatusBadge::badgeSize(l.badge).height();
    return std::max(altura(fonteTitulo(l.tituloNegrito)), l.resumo.isEmpty() ? badge : 0);
}

// Label and value differ in weight, so the taller of the two fonts sets the line.
int alturaInfo() {
    return std::max(altura(fonteInfo(false)), altura(fonteInfo(true))) + 2 * kInfoPad;
}

int alturaSaldo() {
    return std::max(altura(fonteSaldoRotulo()), altura(fonteSaldoValor()));
}

// Cuts the text to the width of the rectangle, so a width of 0 is a valid input for a label that
// has no room left.
void texto(QPainter& p, const QFont& f, QColor cor, const QRect& r, const QString& t, Qt::Alignment a) {
    p.setFont(f);
    p.setPen(cor);
    p.drawText(r, int(a | Qt::AlignVCenter), QFontMetrics(f).elidedText(t, Qt::ElideRight, r.width()));
}

class Delegado final : public QStyledItemDelegate {
public:
    explicit Delegado(AcertoLista* lista) : QStyledItemDelegate(lista), m_lista(lista) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // The same alturaDe sizes the whole widget, so the view's layout and the widget's fixed
        // height agree.
        return {m_lista->viewport()->width(), AcertoLista::alturaDe(m_lista->linha(index.row()))};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const AppColorsOf c = AppColorsCtx::col(m_lista);
        const AcertoLinhaVista l = m_lista->linha(index.row());
        const QRect r = option.rect;
        p->save();
        // The rule lies in the top pixel of the lower row, so it takes no height of its own and
        // the first row has none. The half pixel centres the line on that pixel.
        if (index.row() > 0) {
            p->setPen(c.divider());
            p->drawLine(QPointF(r.left(), r.top() + 0.5), QPointF(r.right() + 1, r.top() + 0.5));
        }
        // Starts one pixel down to leave the rule visible.
        if (l.clicavel && m_lista->sobPonteiro() == index.row())
            p->fillRect(r.adjusted(0, 1, 0, 0), c.surfaceMuted());
        // Keyboard focus ring. The 2 px pen reaches 1 px to each side of its path, so the insets
        // keep the stroke inside the row and below the rule.
        if (l.clicavel && m_lista->hasFocus() && m_lista->currentIndex() == index) {
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(QPen(c.primary(), 2));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(QRectF(r).adjusted(1.5, 2.5, -1.5, -1.5), 8, 8);
        }

        // The summary alone decides between the two layouts, by the same test as in alturaDe.
        const bool aberto = !l.resumo.isEmpty();
        const int x = r.left() + (aberto ? kPadX : 0);
        // QRect::right() is the last pixel inside, so 1 is added to get the outer edge.
        const int direita = r.right() + 1 - (aberto ? kPadX : 0);
        int y = r.top() + (aberto ? kPadYAberto : kPadYFechado);
        const QSize badge = l.badge.isEmpty() ? QSize() : AppStatusBadge::badgeSize(l.badge);
        // In an open row 300 wide with a badge of 60, x is 4 and direita 296, which leaves 296 - 4
        // - 72 = 220 for the text. The 12 is the gap before the badge.
        const int larguraTexto = std::max(0, direita - x - (badge.isValid() ? badge.width() + 12 : 0));

        if (aberto) {
            // Title over the summary at the left, the badge centred on the row's height at the right.
            const int ht = altura(fonteTitulo(l.tituloNegrito));
            texto(*p, fonteTitulo(l.tituloNegrito), c.textPrimary(), QRect(x, y, larguraTexto, ht), l.titulo,
                  Qt::AlignLeft);
            y += ht + kEspaco;
            texto(*p, fonteResumo(), c.textSecondary(), QRect(x, y, larguraTexto, altura(fonteResumo())),
                  l.resumo, Qt::AlignLeft);
            if (badge.isValid())
                AppStatusBadge::paintBadge(*p,
                                           QRectF(direita - badge.width(), r.center().y() - badge.height() / 2.0,
                                                  badge.width(), badge.height()),
                                           l.badge, l.variante, true, c);
            // This early exit needs its own restore to balance the save above.
            p->restore();
            return;
        }

        // The closed row: title and badge, the info lines, a rule, the balance.
        const int topo = alturaTopo(l);
        texto(*p, fonteTitulo(l.tituloNegrito), c.textPrimary(), QRect(x, y, larguraTexto, topo), l.titulo,
              Qt::AlignLeft);
        if (badge.isValid())
            AppStatusBadge::paintBadge(
                *p, QRectF(direita - badge.width(), y + (topo - badge.height()) / 2.0, badge.width(), badge.height()),
                l.badge, l.variante, true, c);
        y += topo + kEspaco;
        const int hi = alturaInfo();
        for (const auto& info : l.infos) {
            const QRect linha(x, y + kInfoPad, direita - x, hi - 2 * kInfoPad);
            const QFont fv = fonteInfo(true);
            // The value is served first and the label gets the rest less a gap of 8: on a line of
            // 200, a value of 70 leaves 122. A value as wide as the line leaves the label 0.
            const int lv = std::min(QFontMetrics(fv).horizontalAdvance(info.valor), linha.width());
            texto(*p, fv, info.cor ? (c.*info.cor)() : c.textPrimary(), linha, info.valor, Qt::AlignRight);
            texto(*p, fonteInfo(false), c.textSecondary(),
                  QRect(x, linha.top(), std::max(0, linha.width() - lv - 8), linha.height()), info.rotulo,
                  Qt::AlignLeft);
            y += hi + kEspaco;
        }
        // Without a balance label neither the rule nor the value is drawn, and alturaDe adds no
        // height for them.
        if (!l.saldoRotulo.isEmpty()) {
            p->setPen(c.divider());
            p->drawLine(QPointF(x, y + 0.5), QPointF(direita, y + 0.5));
            y += 1 + kEspaco;
            const int hs = alturaSaldo();
            const QRect linha(x, y, direita - x, hs);
            const QFont fv = fonteSaldoValor();
            const int lv = std::min(QFontMetrics(fv).horizontalAdvance(l.saldoValor), linha.width());
            texto(*p, fv, l.saldoCor ? (c.*l.saldoCor)() : c.textPrimary(), linha, l.saldoValor, Qt::AlignRight);
            texto(*p, fonteSaldoRotulo(), c.textPrimary(), QRect(x, y, std::max(0, linha.width() - lv - 8), hs),
                  l.saldoRotulo, Qt::AlignLeft);
        }
        p->restore();
    }

private:
    AcertoLista* m_lista;
};

} // namespace

// Must add up exactly what paint steps through. For a closed row with a top line of 20, two info
// lines of 25 and a balance of 21: 16 + 20 + 4 + 2 * 29 + 26 = 124.
int AcertoLista::alturaDe(const AcertoLinhaVista& l) {
    if (!l.resumo.isEmpty())
        return 2 * kPadYAberto + altura(fonteTitulo(l.tituloNegrito)) + kEspaco + altura(fonteResumo());
    int h = 2 * kPadYFechado + alturaTopo(l) + kEspaco + int(l.infos.size()) * (alturaInfo() + kEspaco);
    if (!l.saldoRotulo.isEmpty())
        h += 1 + kEspaco + alturaSaldo();
    return h;
}

AcertoLista::AcertoLista(AcertoListaModelo* modelo, QWidget* parent)
    : QListView(parent), m_modelo(modelo), m_animacao(new QVariantAnimation(this)) {
    // setModel does not take ownership, so the list becomes the model's parent and deletes it with
    // itself.
    modelo->setParent(this);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without tracking, moves arrive only while a button is held and the hover tint would not
    // follow the pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    setItemDelegate(new Delegado(this));
    setModel(modelo);
    m_animacao->setDuration(kAnimacaoMs);
    m_animacao->setEasingCurve(QEasingCurve::OutCubic);
    // Each step fixes the height anew, so the surrounding layout follows the easing.
    connect(m_animacao, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setFixedHeight(v.toInt()); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { ativar(i.row()); });
    // A new list jumps to its height; only rows shown or hidden by the limit ease.
    connect(modelo, &QAbstractItemModel::modelReset, this, [this] { ajustarAltura(false); });
    connect(modelo, &QAbstractItemModel::rowsInserted, this, [this] { ajustarAltura(true); });
    connect(modelo, &QAbstractItemModel::rowsRemoved, this, [this] { ajustarAltura(true); });
    // paint looks the colours up on every call, so a repaint is enough here.
    new TokenContextWatcher(this, [this] { viewport()->update(); });
    ajustarAltura(false);
}

int AcertoLista::alturaDasLinhas() const {
    int h = 0;
    for (int i = 0; i < linhas(); ++i)
        h += alturaDe(linha(i));
    return h;
}

// Adds up the heights before the row: with rows of 60, row 2 starts at 120. A row out of range
// gives a rectangle of zero height.
QRect AcertoLista::retangulo(int row) const {
    int y = 0;
    for (int i = 0; i < row && i < linhas(); ++i)
        y += alturaDe(linha(i));
    return {0, y, viewport()->width(), row >= 0 && row < linhas() ? alturaDe(linha(row)) : 0};
}

void AcertoLista::ajustarAltura(bool animar) {
    // Row numbers may now mean other settlements or none, so the hovered row is forgotten until
    // the pointer moves again.
    m_sob.reset();
    m_alvo = alturaDasLinhas();
    m_animacao->stop();
    if (animar && isVisible() && height() != m_alvo) {
        // Starts from the present height, so a change during an easing carries on from where it
        // stood. A hidden list, or one already at its target, skips the easing.
        m_animacao->setStartValue(height());
        m_animacao->setEndValue(m_alvo);
        m_animacao->start();
    } else {
        setFixedHeight(m_alvo);
    }
    updateGeometry();
    viewport()->update();
}

QSize AcertoLista::sizeHint() const {
    // Reports the target height, while minimumSizeHint reports the one reached so far.
    return {QListView::sizeHint().width(), m_alvo};
}

QSize AcertoLista::minimumSizeHint() const {
    return {0, height()};
}

// Shared by mouse and keyboard. Returns false and emits nothing for a row out of range or one that
// does not open.
bool AcertoLista::ativar(int row) {
    if (row < 0 || row >= linhas() || !linha(row).clicavel)
        return false;
    Q_EMIT ativada(row);
    return true;
}

void AcertoLista::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        ativar(currentIndex().row());
        // The key is consumed even when the current row does not open.
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

bool AcertoLista::viewportEvent(QEvent* event) {
    // Events other than a move or a leave keep the present row, so they cause no cursor change or
    // repaint.
    std::optional<int> sob = m_sob;
    if (event->type() == QEvent::MouseMove) {
        const QModelIndex i = indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        sob = i.isValid() ? std::optional<int>(i.row()) : std::nullopt;
    } else if (event->type() == QEvent::Leave) {
        sob.reset();
    }
    if (sob != m_sob) {
        m_sob = sob;
        viewport()->setCursor(sob && linha(*sob).clicavel ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
    return QListView::viewportEvent(event);
}

#include "moc_acerto_lista.cpp"
