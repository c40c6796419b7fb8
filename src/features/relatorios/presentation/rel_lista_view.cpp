/*
 * Shows a report's rows in a QListView that is as tall as all its rows together. medir asks the
 * painter for each row's height at the current width and caches it; the delegate then answers size
 * requests from that cache and passes painting on to the painter. Measuring runs at construction,
 * on a resize and after a model reset, while a theme change only repaints.
 */
#include "features/relatorios/presentation/rel_lista_view.h"

#include "design/tokens/theme_context.h"
#include "shared/widgets/app_row_list.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>

namespace {

class Delegado final : public QStyledItemDelegate {
public:
    explicit Delegado(RelListaView* lista) : QStyledItemDelegate(lista), m_lista(lista) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {m_lista->viewport()->width(), m_lista->alturaComLinha(index.row())};
    }

    // The border line takes the first pixel of each row but row 0, and the painter gets the rest,
    // which is the height it asked for. save and restore keep its pen, font and hints from leaking
    // into the next row.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const AppColorsOf c = AppColorsCtx::col(m_lista);
        QRect r = option.rect;
        p->save();
        if (index.row() > 0) {
            p->fillRect(QRect(r.left(), r.top(), r.width(), 1), c.border());
            r.setTop(r.top() + 1);
        }
        m_lista->pintor().pintar(*p, r, index.row(), c);
        p->restore();
    }

private:
    RelListaView* m_lista;
};

} // namespace

RelListaView::RelListaView(QAbstractItemModel* model, std::unique_ptr<RelPintorLinhas> pintor,
                           QWidget* parent)
    : QListView(parent), m_pintor(std::move(pintor)) {
    setUpPaintedList(this);
    setFocusPolicy(Qt::NoFocus);
    // The rows sit on their card's surface.
    viewport()->setAutoFillBackground(false);
    setItemDelegate(new Delegado(this));
    // The view owns the model from here on; the painter may keep a plain pointer to it.
    model->setParent(this);
    setModel(model);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // New rows can arrive at an unchanged width, so the stored width is cleared or medir would
        // return early.
        m_largura = -1;
        medir();
    });
    new TokenContextWatcher(this, [this] { viewport()->update(); });
    medir();
}

RelListaView::~RelListaView() = default;

int RelListaView::alturaComLinha(int linha) const {
    if (linha < 0 || linha >= int(m_alturas.size()))
        return 0;
    // Three rows of 65 measure 65, 66 and 66, which makes a total of 197.
    return m_alturas[size_t(linha)] + (linha > 0 ? 1 : 0);
}

void RelListaView::medir() {
    const int largura = viewport()->width();
    if (largura == m_largura)
        return;
    // Stored before setFixedHeight, so that a resize event it causes at the same width stops at
    // the check above instead of measuring again.
    m_largura = largura;
    const int n = model() ? model()->rowCount() : 0;
    m_alturas.assign(size_t(n), 0);
    int total = 0;
    for (int i = 0; i < n; ++i) {
        m_alturas[size_t(i)] = m_pintor->altura(i, largura);
        total += alturaComLinha(i);
    }
    m_total = total;
    setFixedHeight(total);
    scheduleDelayedItemsLayout();
    viewport()->update();
}

QSize RelListaView::sizeHint() const {
    return {320, m_total};
}

QSize RelListaView::minimumSizeHint() const {
    return {0, m_total};
}

void RelListaView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    medir();
}

#include "moc_rel_lista_view.cpp"
