#include "shared/widgets/app_windowed_rows.h"

#include "shared/widgets/app_scroll_area.h"
#include "shared/widgets/app_tab_order.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <algorithm>

namespace {

// The height a column's layout would give the row at this width: its hint within its minimum and maximum
// (measured while the row may still be hidden, which a layout item would count as empty).
int alturaNaColuna(QWidget* row, int largura) {
    const int dica =
        row->hasHeightForWidth() ? row->heightForWidth(std::max(1, largura)) : row->sizeHint().height();
    return std::clamp(dica, row->minimumHeight(), std::max(row->minimumHeight(), row->maximumHeight()));
}

// A control Tab may stop at, as Qt's own walk along the chain takes one.
bool paradaDeTab(const QWidget* w) {
    return w->isVisibleTo(w->window()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
           !w->focusProxy();
}

// The first stop along the chain from `from` (not itself), forwards or backwards; none within a long walk.
QWidget* proximaParada(QWidget* from, bool next) {
    QWidget* w = from;
    for (int i = 0; i < 10000; ++i) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (paradaDeTab(w))
            return w;
    }
    return nullptr;
}

// The stop the keys take in `row` coming into it forwards (its first) or backwards (its last). A row's own
// controls follow it in the chain, in the order its layout gives them.
QWidget* paradaNaLinha(QWidget* row, bool next) {
    const auto naLinha = [row](const QWidget* w) { return w && (w == row || row->isAncestorOf(w)); };
    QWidget* primeira = paradaDeTab(row) ? row : proximaParada(row, true);
    if (!naLinha(primeira))
        return nullptr;
    QWidget* ultima = primeira;
    for (QWidget* w = proximaParada(primeira, true); !next && naLinha(w) && w != primeira;
         w = proximaParada(w, true))
        ultima = w;
    return next ? primeira : ultima;
}

} // namespace

AppWindowedRows::AppWindowedRows(Make make, Fill fill, QWidget* parent)
    : QWidget(parent), m_make(std::move(make)), m_fill(std::move(fill)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void AppWindowedRows::setCount(qsizetype count) {
    m_count = count;
    // Every shown row reads its item again where it still has one: the row with the keys stays on its item.
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it.key() < count) {
            m_fill(it.value(), it.key());
            ++it;
        } else {
            it.value()->hide();
            m_free.append(it.value());
            it = m_shown.erase(it);
        }
    }
    updateGeometry();
    place();
}

void AppWindowedRows::setSpacing(int spacing) {
    m_spacing = spacing;
    updateGeometry();
    place();
}

QList<QWidget*> AppWindowedRows::rows() const {
    QList<qsizetype> indices = m_shown.keys();
    std::sort(indices.begin(), indices.end());
    QList<QWidget*> out;
    for (qsizetype i : indices)
        out.append(m_shown.value(i));
    return out;
}

qsizetype AppWindowedRows::indexOf(const QWidget* row) const {
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it)
        if (it.value() == row)
            return it.key();
    return -1;
}

qsizetype AppWindowedRows::itemHolding(const QWidget* widget) const {
    if (!widget)
        return -1;
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it)
        if (it.value() == widget || it.value()->isAncestorOf(widget))
            return it.key();
    return -1;
}

void AppWindowedRows::learnFocus(QWidget* row) {
    if (m_rowsTakeFocus)
        return;
    bool toma = row->focusPolicy() & Qt::TabFocus;
    for (const QWidget* w : row->findChildren<QWidget*>())
        toma = toma || (w->focusPolicy() & Qt::TabFocus);
    m_rowsTakeFocus = toma;
}

int AppWindowedRows::rowHeight() {
    if (m_rowHeight >= 0)
        return m_rowHeight;
    if (!m_make)
        return 0;
    // Measured on a row made for the purpose, which then serves as the first shown one; with the first
    // item's texts, as a shown row is measured after a resize.
    QWidget* row = m_make();
    row->setParent(this);
    row->hide();
    learnFocus(row);
    if (m_count > 0)
        m_fill(row, 0);
    m_free.append(row);
    m_rowHeight = alturaNaColuna(row, width());
    return m_rowHeight;
}

QSize AppWindowedRows::sizeHint() const {
    auto* self = const_cast<AppWindowedRows*>(this);
    return {0, m_count > 0 ? int(m_count) * (self->rowHeight() + m_spacing) - m_spacing : 0};
}

void AppWindowedRows::watchAncestors() {
    for (const QPointer<QObject>& o : std::as_const(m_watched))
        if (o)
            o->removeEventFilter(this);
    m_watched.clear();
    m_area.clear();
    // Every widget up to the scrolled page's viewport: a move or a resize of any of them changes which part
    // of the list is in view.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            m_area = area;
            break;
        }
    }
}

bool AppWindowedRows::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        break;
    case QEvent::Show:
        // The page this list sits in is known for good once it shows.
        watchAncestors();
        [[fallthrough]];
    case QEvent::Resize:
    case QEvent::Move: {
        const bool r = QWidget::event(e);
        if (e->type() == QEvent::Resize && m_count > 0) {
            // Rows laid out at another width may take another height.
            m_rowHeight = -1;
            if (!m_free.isEmpty() || !m_shown.isEmpty()) {
                QWidget* any = m_shown.isEmpty() ? m_free.first() : *m_shown.begin();
                m_rowHeight = alturaNaColuna(any, width());
            }
            updateGeometry();
        }
        place();
        return r;
    }
    default:
        break;
    }
    return QWidget::event(e);
}

bool AppWindowedRows::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show)
        place();
    return QWidget::eventFilter(watched, e);
}

// Long on purpose: the part in view, the rows the keys need, then the rows freed, made and moved, in one
// pass that the Tab order hears of once.
void AppWindowedRows::place() {
    if (m_placing || !m_make)
        return;
    m_placing = true;
    const int h = rowHeight();
    const int passo = h + m_spacing;
    // The part of the list in view: within the scrolled page's viewport, or the whole of it outside one.
    QRect vista = rect();
    if (m_area && m_area->viewport()) {
        QWidget* vp = m_area->viewport();
        const QRect emVista(mapFrom(vp, QPoint(0, 0)), vp->size());
        vista = rect().intersected(emVista);
    }
    qsizetype de = 0;
    qsizetype ate = 0; // one past the last
    // The rows the keys need wherever the page is: the ends the keys come in by, the one they are on and
    // the one they are going to.
    QList<qsizetype> chaves;
    // Not shown yet, no rows: the show places the list, and rows made for a list the first screen does not
    // reach (the narrow dashboard's trips) were only hidden again before the first paint.
    if (h > 0 && m_count > 0 && isVisible()) {
        if (!vista.isEmpty()) {
            // A screen beyond each end, so a short scroll finds its rows made.
            const int margem = vista.height();
            de = std::max<qsizetype>(0, (vista.top() - margem) / passo);
            ate = std::min<qsizetype>(m_count, (vista.bottom() + margem) / passo + 1);
        }
        if (m_rowsTakeFocus.value_or(false))
            chaves << 0 << m_count - 1;
        if (const qsizetype comFoco = itemHolding(QApplication::focusWidget()); comFoco >= 0)
            chaves << comFoco;
        if (m_wanted >= 0 && m_wanted < m_count)
            chaves << m_wanted;
    }
    const auto querida = [&](qsizetype i) { return (i >= de && i < ate) || chaves.contains(i); };
    bool mudou = false;
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (!querida(it.key())) {
            it.value()->hide();
            m_free.append(it.value());
            it = m_shown.erase(it);
            mudou = true;
        } else {
            ++it;
        }
    }
    const auto fazer = [&](qsizetype i) {
        if (m_shown.contains(i))
            return;
        QWidget* row = m_free.isEmpty() ? m_make() : m_free.takeLast();
        if (row->parentWidget() != this)
            row->setParent(this);
        learnFocus(row);
        m_fill(row, i);
        row->setGeometry(0, int(i) * passo, width(), h);
        if (QLayout* l = row->layout())
            l->activate();
        row->show();
        m_shown.insert(i, row);
        mudou = true;
    };
    for (qsizetype i = de; i < ate; ++i)
        fazer(i);
    for (const qsizetype i : std::as_const(chaves))
        fazer(i);
    // Rows of a shown item keep their place after a resize.
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it)
        if (it.value()->geometry() != QRect(0, int(it.key()) * passo, width(), h))
            it.value()->setGeometry(0, int(it.key()) * passo, width(), h);
    m_placing = false;
    // Rows made, or given other items, sit in the window's Tab chain where they were made or last threaded.
    if (mudou && m_rowsTakeFocus.value_or(false))
        threadTabOrderSoon(this);
}

bool AppWindowedRows::focusNextPrevChild(bool next) {
    QWidget* foco = QApplication::focusWidget();
    const qsizetype item = itemHolding(foco);
    const qsizetype alvo = item + (next ? 1 : -1);
    // Within a row, and out of the list past either end, the chain as threaded.
    if (item < 0 || alvo < 0 || alvo >= m_count)
        return QWidget::focusNextPrevChild(next);
    QWidget* linha = m_shown.value(item);
    const QWidget* seguinte = proximaParada(foco, next);
    if (seguinte && (seguinte == linha || linha->isAncestorOf(seguinte)))
        return QWidget::focusNextPrevChild(next);
    // The next item's row, made now if the page had not made it, then in view.
    m_wanted = alvo;
    place();
    m_wanted = -1;
    QWidget* destino = m_shown.value(alvo);
    QWidget* parada = destino ? paradaNaLinha(destino, next) : nullptr;
    if (!parada)
        return QWidget::focusNextPrevChild(next);
    parada->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    showInPage(destino, destino->rect());
    return true;
}

#include "moc_app_windowed_rows.cpp"
