#include "shared/widgets/app_data_table.h"

#include "design/tokens/theme_context.h"
#include "shared/widgets/app_data_table_paint.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_scroll_area.h"

#include <QAbstractButton>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTableView>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

qsizetype AppCellPieces::size() const {
    qsizetype n = 0;
    for (int i = 0; i < count; ++i)
        n += pieces[size_t(i)].size();
    return n;
}

QString AppCellPieces::joined() const {
    QString out;
    out.reserve(size());
    for (int i = 0; i < count; ++i)
        out.append(pieces[size_t(i)]);
    return out;
}

bool AppCellPieces::sameText(const AppCellPieces& a, const AppCellPieces& b) {
    // Pieces split alike (two rows' cells of one column, mostly): compared piece by piece.
    if (a.count == b.count) {
        int i = 0;
        while (i < a.count && a.pieces[size_t(i)].size() == b.pieces[size_t(i)].size())
            ++i;
        if (i == a.count) {
            for (i = 0; i < a.count; ++i) {
                const QStringView x = a.pieces[size_t(i)];
                const QStringView y = b.pieces[size_t(i)];
                if (x.data() == y.data())
                    continue;
                // A few characters (a date's day, a month) compared in place: a call to compare them cost
                // more than the comparing.
                if (x.size() <= 4) {
                    for (qsizetype k = 0; k < x.size(); ++k)
                        if (x[k] != y[k])
                            return false;
                } else if (x != y) {
                    return false;
                }
            }
            return true;
        }
    }
    if (a.size() != b.size())
        return false;
    int pa = 0, pb = 0;
    qsizetype ia = 0, ib = 0;
    while (true) {
        while (pa < a.count && ia == a.pieces[size_t(pa)].size())
            ++pa, ia = 0;
        while (pb < b.count && ib == b.pieces[size_t(pb)].size())
            ++pb, ib = 0;
        if (pa == a.count || pb == b.count)
            return pa == a.count && pb == b.count;
        const QStringView x = a.pieces[size_t(pa)].sliced(ia);
        const QStringView y = b.pieces[size_t(pb)].sliced(ib);
        const qsizetype n = std::min(x.size(), y.size());
        if (x.first(n) != y.first(n))
            return false;
        ia += n;
        ib += n;
    }
}

QVariant AppDataTableModelBase::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return cellAt(index.row(), index.column()).text;
}

QVariant AppDataTableModelBase::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return labelOf(section);
}

namespace {

// The view is as tall as all its rows (the screen around it scrolls), so every pass over its geometry
// counts every row to fill the scroll bar it never shows; and the header and the style ask for that pass
// several times while a table shows. A pass is skipped when everything it reads and everything it sets
// are as the last pass left them: running it again would set each of them to the value it has. Rows are
// never sized one by one here, so the rows' heights are known from their count, the default height and
// their total.
class TableView final : public QTableView {
public:
    explicit TableView(AppDataTableBase* table) : QTableView(table), m_table(table) {}

    // The item view answers each change of a column's width with a zero-delay timer, and timers run after
    // the frame already queued: a table whose columns were measured as it was laid out painted its rows,
    // then painted them whole again with the same widths. A posted call runs before that frame instead (a
    // window paints after the other posted work), and several changes in a row cost one pass.
    void colunasMudaram() {
        if (m_colunasPedidas)
            return;
        m_colunasPedidas = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_colunasPedidas = false;
                updateGeometries();
                viewport()->update();
            },
            Qt::QueuedConnection);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QModelIndex atual = currentIndex();
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (atual.isValid() && !event->isAutoRepeat()) {
                m_table->activateRow(atual.row());
                event->accept();
                return;
            }
            break;
        case Qt::Key_Home:
        case Qt::Key_End:
            // The table is walked by rows: the first and the last row, not the row's first and last cell.
            if (model() && model()->rowCount() > 0) {
                m_table->setCurrentRow(event->key() == Qt::Key_Home ? 0 : model()->rowCount() - 1);
                event->accept();
                return;
            }
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // The view is as tall as its rows, so its own page is all of them: a page here is what the
            // window shows.
            if (!model() || model()->rowCount() == 0)
                break;
            const int pagina = std::max(1, window()->height() / AppDataTableBase::kRowHeight - 2);
            const int linha = atual.isValid() ? atual.row() : 0;
            const int destino = std::clamp(linha + (event->key() == Qt::Key_PageDown ? pagina : -pagina), 0,
                                           model()->rowCount() - 1);
            m_table->setCurrentRow(destino);
            event->accept();
            return;
        }
        default:
            break;
        }
        QTableView::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        QTableView::focusInEvent(event);
        // Tab into the table lands on a row: the one it was on, else the first.
        if (!currentIndex().isValid() && model() && model()->rowCount() > 0)
            m_table->setCurrentRow(0);
        m_table->placeRowRing();
    }

    void focusOutEvent(QFocusEvent* event) override {
        QTableView::focusOutEvent(event);
        m_table->placeRowRing();
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QTableView::currentChanged(current, previous);
        m_table->placeRowRing();
        // Only a row the keys moved to is brought into view: new rows leave the page where it is.
        if (current.isValid() && hasFocus())
            showInPage(viewport(), QRect(0, rowViewportPosition(current.row()), viewport()->width(),
                                         rowHeight(current.row())));
    }

    void updateGeometries() override {
        // Asked again from within the table's own pass (a margin or a header moved): that pass is not done.
        if (m_noPasse)
            return;
        const std::optional<Geometrias> antes = geometrias();
        if (antes && m_ultimas && *antes == *m_ultimas) {
            QAbstractItemView::updateGeometries();
            return;
        }
        if (antes && verticalScrollMode() == QAbstractItemView::ScrollPerPixel)
            passeDeLinhasIguais();
        else
            QTableView::updateGeometries();
        m_ultimas = geometrias();
    }

    // The table's own pass for rows all of the default height and shown, setting what the item view's pass
    // sets, to the same values. The item view's pass counts the rows from the bottom up until they fill the
    // viewport, only to derive the scroll bar's step; here the viewport holds every row, so it counted all
    // of them, twice per open of a long list. With rows of one height the count is a division.
    void passeDeLinhasIguais() {
        m_noPasse = true;
        const QSize vista = posicionarCabecalhos();
        ajustarBarras(vista);
        m_noPasse = false;
        QAbstractItemView::updateGeometries();
    }

    // The headers, the corner and the viewport's margins; gives the size the scroll bars are set for.
    QSize posicionarCabecalhos() {
        QHeaderView* h = horizontalHeader();
        QHeaderView* v = verticalHeader();
        int largura = 0;
        if (!v->isHidden())
            largura = std::min(std::max(v->minimumWidth(), v->sizeHint().width()), v->maximumWidth());
        int altura = 0;
        if (!h->isHidden())
            altura = std::min(std::max(h->minimumHeight(), h->sizeHint().height()), h->maximumHeight());
        const bool inverso = isRightToLeft();
        if (inverso)
            setViewportMargins(0, altura, largura, 0);
        else
            setViewportMargins(largura, altura, 0, 0);

        const QRect vg = viewport()->geometry();
        const int esquerdaLateral = inverso ? vg.right() + 1 : vg.left() - largura;
        v->setGeometry(esquerdaLateral, vg.top(), largura, vg.height());
        if (v->isHidden())
            QMetaObject::invokeMethod(v, "updateGeometries");
        const int topoCabecalho = vg.top() - altura;
        h->setGeometry(vg.left(), topoCabecalho, vg.width(), altura);
        if (h->isHidden())
            QMetaObject::invokeMethod(h, "updateGeometries");
        const QList<QAbstractButton*> cantos = findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
        if (QAbstractButton* canto = cantos.isEmpty() ? nullptr : cantos.first()) {
            if (h->isHidden() || v->isHidden()) {
                canto->setHidden(true);
            } else {
                canto->setHidden(false);
                canto->setGeometry(esquerdaLateral, topoCabecalho, largura, altura);
            }
        }
        const QSize maximo = maximumViewportSize();
        return maximo.width() >= h->length() && maximo.height() >= v->length() ? maximo : viewport()->size();
    }

    void ajustarBarras(QSize vista) {
        QHeaderView* h = horizontalHeader();
        QHeaderView* v = verticalHeader();
        // The columns: few, counted as the item view counts them.
        const int colunas = h->count();
        int colunasNaVista = 0;
        for (int soma = 0, c = colunas - 1; c >= 0; --c) {
            const int logica = h->logicalIndex(c);
            if (h->isSectionHidden(logica))
                continue;
            soma += h->sectionSize(logica);
            if (soma > vista.width())
                break;
            ++colunasNaVista;
        }
        colunasNaVista = std::max(colunasNaVista, 1);
        QScrollBar* barraH = horizontalScrollBar();
        if (horizontalScrollMode() == QAbstractItemView::ScrollPerItem) {
            const int visiveis = colunas - h->hiddenSectionCount();
            barraH->setRange(0, visiveis - colunasNaVista);
            barraH->setPageStep(colunasNaVista);
            if (colunasNaVista >= visiveis)
                h->setOffset(0);
            barraH->setSingleStep(1);
        } else {
            barraH->setPageStep(vista.width());
            barraH->setRange(0, h->length() - vista.width());
            barraH->setSingleStep(std::max(vista.width() / (colunasNaVista + 1), 2));
        }
        // The rows: all of one height, so as many fit as the height holds whole, all of them at most.
        const int alturaDaLinha = v->defaultSectionSize();
        const int linhas = v->count();
        const int linhasNaVista =
            std::max(alturaDaLinha > 0 ? std::min(linhas, vista.height() / alturaDaLinha) : linhas, 1);
        QScrollBar* barraV = verticalScrollBar();
        barraV->setPageStep(vista.height());
        barraV->setRange(0, v->length() - vista.height());
        barraV->setSingleStep(std::max(vista.height() / (linhasNaVista + 1), 2));
        v->setOffset(barraV->value());
    }

private:
    struct Barra {
        int minimo = 0;
        int maximo = 0;
        int pagina = 0;
        int passo = 0;
        int valor = 0;
        bool operator==(const Barra&) const = default;
    };
    struct Geometrias {
        QRect propria;
        QRect conteudo;
        QRect viewport;
        QSize maximo;
        QRect cabecalho;
        QRect lateral;
        QRect canto;
        bool cabecalhoOculto = false;
        bool lateralOculto = false;
        bool cantoOculto = false;
        bool direitaParaEsquerda = false;
        QSize dicaCabecalho;
        QSize limitesCabecalho;
        QSize dicaLateral;
        QSize limitesLateral;
        int deslocamentoCabecalho = 0;
        int deslocamentoLateral = 0;
        QList<int> colunas;
        int linhas = 0;
        int alturaDasLinhas = 0;
        int modoHorizontal = 0;
        int modoVertical = 0;
        Barra horizontal;
        Barra vertical;
        bool operator==(const Geometrias&) const = default;
    };

    static Barra barra(const QScrollBar* b) {
        return {b->minimum(), b->maximum(), b->pageStep(), b->singleStep(), b->value()};
    }

    // None when the rows are not all of the default height and shown (then every pass runs).
    std::optional<Geometrias> geometrias() const {
        const QHeaderView* h = horizontalHeader();
        const QHeaderView* v = verticalHeader();
        if (!h || !v || v->hiddenSectionCount() != 0 ||
            qint64(v->length()) != qint64(v->count()) * v->defaultSectionSize())
            return std::nullopt;
        Geometrias g;
        g.propria = geometry();
        g.conteudo = contentsRect();
        g.viewport = viewport()->geometry();
        g.maximo = maximumViewportSize();
        g.cabecalho = h->geometry();
        g.lateral = v->geometry();
        const QList<QAbstractButton*> cantos = findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
        g.canto = cantos.isEmpty() ? QRect() : cantos.first()->geometry();
        g.cantoOculto = cantos.isEmpty() || cantos.first()->isHidden();
        g.cabecalhoOculto = h->isHidden();
        g.lateralOculto = v->isHidden();
        g.direitaParaEsquerda = isRightToLeft();
        g.dicaCabecalho = h->isHidden() ? QSize() : h->sizeHint();
        g.limitesCabecalho = QSize(h->minimumHeight(), h->maximumHeight());
        g.dicaLateral = v->isHidden() ? QSize() : v->sizeHint();
        g.limitesLateral = QSize(v->minimumWidth(), v->maximumWidth());
        g.deslocamentoCabecalho = h->offset();
        g.deslocamentoLateral = v->offset();
        g.colunas.reserve(h->count() + 1);
        g.colunas.append(h->length());
        for (int i = 0; i < h->count(); ++i) {
            const int logica = h->logicalIndex(i);
            g.colunas.append(h->isSectionHidden(logica) ? -1 : h->sectionSize(logica));
        }
        g.linhas = v->count();
        g.alturaDasLinhas = v->defaultSectionSize();
        g.modoHorizontal = int(horizontalScrollMode());
        g.modoVertical = int(verticalScrollMode());
        g.horizontal = barra(horizontalScrollBar());
        g.vertical = barra(verticalScrollBar());
        return g;
    }

    AppDataTableBase* m_table;
    std::optional<Geometrias> m_ultimas;
    bool m_colunasPedidas = false;
    bool m_noPasse = false;
};

} // namespace

AppDataTableBase::AppDataTableBase(QIcon emptyIcon, QString emptyMessage, std::optional<int> initialColumn,
                                   bool initialAscending, QWidget* parent)
    : QWidget(parent), m_active(initialColumn), m_ascending(initialAscending), m_view(new TableView(this)),
      m_empty(new AppEmptyState(std::move(emptyIcon), std::move(emptyMessage), {}, this)),
      m_stack(new QStackedLayout(this)) {
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_empty);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setShowGrid(false);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the table; the arrows move within it.
    m_view->setTabKeyNavigation(false);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_view->viewport()->setMouseTracking(true);
    m_view->viewport()->installEventFilter(this);
    m_view->setAttribute(Qt::WA_TranslucentBackground);
    m_view->viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    new TokenContextWatcher(this, [this] {
        if (!m_view)
            return;
        m_view->viewport()->update();
        m_view->horizontalHeader()->viewport()->update();
    });
}

void AppDataTableBase::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (m_view->isVisible() && m_view->isEnabled())
        m_view->setFocus(event->reason());
}

void AppDataTableBase::attachModel(AppDataTableModelBase* model) {
    m_model = model;
    model->setParent(this);
    m_view->setModel(model);
    QHeaderView* header = app_data_table_detail::makeHeaderView(model, this);
    m_view->setHorizontalHeader(header);
    // The view's own answer to a column's new width (a timer, see TableView) is replaced; the table has no
    // spans, editors or sections the user drags, the rest of what that answer looks after.
    QObject::disconnect(header, SIGNAL(sectionResized(int, int, int)), m_view,
                        SLOT(columnResized(int, int, int)));
    connect(header, &QHeaderView::sectionResized, m_view,
            [view = static_cast<TableView*>(m_view)] { view->colunasMudaram(); });
    // One style sheet for the view and its header, set once both are in place: each style sheet set polishes
    // its widget and every child again.
    m_view->setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"
                                         "QHeaderView { background: transparent; border: none; }"));
    m_view->setItemDelegate(app_data_table_detail::makeCellDelegate(model, this));
    connect(header, &QHeaderView::sectionClicked, this, &AppDataTableBase::tapHeader);
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            activateRow(i.row());
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    m_keyRow = current.row();
            });
    applyColumnWidths();
}

void AppDataTableBase::detachModel() {
    delete m_ring;
    if (m_view) {
        m_view->removeEventFilter(this);
        m_view->viewport()->removeEventFilter(this);
        delete m_view;
        m_view = nullptr;
    }
    delete m_model;
    m_model = nullptr;
}

void AppDataTableBase::tapHeader(int column) {
    if (!m_model || column < 0 || column >= m_model->columnCount() || !m_model->isSortable(column))
        return;
    if (m_active == column) {
        m_ascending = !m_ascending;
    } else {
        m_active = column;
        m_ascending = true;
    }
    resort();
    m_view->horizontalHeader()->viewport()->update();
    Q_EMIT sortChanged(m_active, m_ascending);
}

void AppDataTableBase::afterRowsChanged(bool empty) {
    // Measured again, once, for the new rows: before the view shows, whose first show shares out the room.
    m_contentWidths.clear();
    m_onlyAtLeast.clear();
    m_hovered.reset();
    // The keys stay at the place they were: after a row's action reloads the list, the next row is there.
    if (m_keyRow && displayedRowCount() > 0)
        setCurrentRow(std::min(*m_keyRow, displayedRowCount() - 1));
    placeRowRing();
    m_stack->setCurrentWidget(empty ? static_cast<QWidget*>(m_empty) : m_view);
    // The table is as tall as all its rows: the screen around it scrolls.
    const int height =
        empty ? m_empty->sizeHint().height() : kHeaderHeight + displayedRowCount() * kRowHeight + 1;
    setFixedHeight(height);
    if (m_model && m_model->columnCount() > 0 && m_view->horizontalHeader()->count() > 0)
        applyColumnWidths();
}

bool AppDataTableBase::isShowingEmptyState() const {
    return m_stack->currentWidget() == m_empty;
}

int AppDataTableBase::displayedRowCount() const {
    return m_model ? m_model->rowCount() : 0;
}

QStringList AppDataTableBase::displayedTexts(int row) const {
    QStringList texts;
    for (int c = 0; c < m_model->columnCount(); ++c)
        texts << m_model->cellAt(row, c).text;
    return texts;
}

void AppDataTableBase::placeRowRing() {
    const QModelIndex atual = m_view ? m_view->currentIndex() : QModelIndex();
    QWidget* parent = parentWidget();
    if (!parent || !atual.isValid() || !m_view->hasFocus() || !isVisible()) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    if (!m_ring || m_ring->parentWidget() != parent) {
        delete m_ring;
        m_ring = app_data_table_detail::makeRowRing(parent, this);
    }
    const QWidget* vp = m_view->viewport();
    const QPoint topo = vp->mapTo(parent, QPoint(0, m_view->rowViewportPosition(atual.row())));
    const QRect linha(topo, QSize(vp->width(), m_view->rowHeight(atual.row())));
    m_ring->setGeometry(
        linha.adjusted(-app_data_table_detail::kRowRingOutset, 1, app_data_table_detail::kRowRingOutset, 0));
    m_ring->raise();
    m_ring->show();
    m_ring->update();
}

bool AppDataTableBase::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        placeRowRing();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

std::optional<int> AppDataTableBase::currentRow() const {
    const QModelIndex i = m_view ? m_view->currentIndex() : QModelIndex();
    return i.isValid() ? std::optional<int>(i.row()) : std::nullopt;
}

void AppDataTableBase::setCurrentRow(int row) {
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex atual = m_view->currentIndex();
    m_view->setCurrentIndex(m_model->index(row, atual.isValid() ? atual.column() : 0));
}

void AppDataTableBase::activateRow(int row) {
    if (row < 0 || row >= displayedRowCount())
        return;
    Q_EMIT rowActivated(row);
}

QPoint AppDataTableBase::menuAnchor(int row) const {
    const QWidget* vp = m_view->viewport();
    const QRect linha(0, m_view->rowViewportPosition(row), vp->width(), kRowHeight);
    const QPoint ponteiro = QCursor::pos();
    if (linha.contains(vp->mapFromGlobal(ponteiro)))
        return ponteiro;
    const int ultima = m_model ? m_model->columnCount() - 1 : -1;
    const int x = ultima >= 0 ? m_view->columnViewportPosition(ultima) : 0;
    return vp->mapToGlobal(QPoint(x, linha.bottom()));
}

void AppDataTableBase::setHovered(std::optional<int> row) {
    if (row == m_hovered)
        return;
    const auto old = m_hovered;
    m_hovered = row;
    const int width = m_view->viewport()->width();
    for (auto r : {old, row}) {
        if (r)
            m_view->viewport()->update(QRect(0, m_view->rowViewportPosition(*r), width, kRowHeight));
    }
}

bool AppDataTableBase::eventFilter(QObject* watched, QEvent* event) {
    if (m_view && watched == m_view->viewport()) {
        // The room a fixed column can give depends on the width the table has now; a table filled while
        // hidden shares it out when it shows.
        if ((event->type() == QEvent::Resize || (event->type() == QEvent::Show && m_widthsPending)) &&
            m_model && m_model->columnCount() > 0 && m_view->horizontalHeader()->count() > 0)
            applyColumnWidths();
        if (event->type() == QEvent::MouseMove) {
            const int row = m_view->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
            setHovered(row >= 0 ? std::optional<int>(row) : std::nullopt);
        } else if (event->type() == QEvent::Leave) {
            setHovered(std::nullopt);
        }
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_app_data_table.cpp"
