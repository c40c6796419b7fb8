#include "shared/widgets/app_windowed_rows.h"

#include <QAbstractScrollArea>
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

} // namespace

AppWindowedRows::AppWindowedRows(Make make, Fill fill, QWidget* parent)
    : QWidget(parent), m_make(std::move(make)), m_fill(std::move(fill)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void AppWindowedRows::setCount(qsizetype count) {
    m_count = count;
    // Every shown row may read another item now.
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it)
        m_free.append(it.value());
    m_shown.clear();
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
    // Not shown yet, no rows: the show places the list, and rows made for a list the first screen does not
    // reach (the narrow dashboard's trips) were only hidden again before the first paint.
    if (h > 0 && m_count > 0 && isVisible() && !vista.isEmpty()) {
        // A screen beyond each end, so a short scroll finds its rows made.
        const int margem = vista.height();
        de = std::max<qsizetype>(0, (vista.top() - margem) / passo);
        ate = std::min<qsizetype>(m_count, (vista.bottom() + margem) / passo + 1);
    }
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it.key() < de || it.key() >= ate) {
            it.value()->hide();
            m_free.append(it.value());
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    for (qsizetype i = de; i < ate; ++i) {
        if (m_shown.contains(i))
            continue;
        QWidget* row = m_free.isEmpty() ? m_make() : m_free.takeLast();
        if (row->parentWidget() != this)
            row->setParent(this);
        m_fill(row, i);
        row->setGeometry(0, int(i) * passo, width(), h);
        if (QLayout* l = row->layout())
            l->activate();
        row->show();
        m_shown.insert(i, row);
    }
    // Rows of a shown item keep their place after a resize.
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it)
        if (it.value()->geometry() != QRect(0, int(it.key()) * passo, width(), h))
            it.value()->setGeometry(0, int(it.key()) * passo, width(), h);
    m_placing = false;
}

#include "moc_app_windowed_rows.cpp"
