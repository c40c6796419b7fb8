#include "shared/widgets/app_data_table.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/utils/data_iso.h"
#include "shared/utils/ordem_estavel.h"
#include "shared/widgets/app_data_table_widths.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_scroll_area.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/focus_ring.h"

#include <QAbstractButton>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

int AppSortKey::compare(const AppSortKey& a, const AppSortKey& b) {
    if (a.m_value.index() != b.m_value.index())
        return a.m_value.index() < b.m_value.index() ? -1 : 1;
    return std::visit(
        [&b](const auto& left) -> int {
            using V = std::decay_t<decltype(left)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return 0;
            } else if constexpr (std::is_same_v<V, QString>) {
                // Character codes, as the service's texts compare; no locale collation.
                return QString::compare(left, std::get<QString>(b.m_value), Qt::CaseSensitive);
            } else {
                const V& right = std::get<V>(b.m_value);
                return left < right ? -1 : (right < left ? 1 : 0);
            }
        },
        a.m_value);
}

namespace {

// The one order of every sort: rising by the key, rows with equal keys in the order the screen gives them
// (its service's order); falling is that order read backwards, so a second tap reverses the rows exactly
// and a statement the service lists oldest first, shown newest first, still reads as its running balance
// runs within a day. `ordenarEstavel` sorts `order` stably by `less` when it is out of order.
template <class Less, class Ordenar>
void ordenarCom(std::vector<int>& order, bool ascending, Less less, Ordenar ordenarEstavel) {
    // Rows the screen already gives in the column's order (a statement it sorted by date) stay as they are:
    // a stable sort would leave them there too.
    if (!std::is_sorted(order.begin(), order.end(), less))
        ordenarEstavel();
    if (!ascending)
        std::reverse(order.begin(), order.end());
}
template <class Less> void ordenar(std::vector<int>& order, bool ascending, Less less) {
    ordenarCom(order, ascending, less, [&] { std::stable_sort(order.begin(), order.end(), less); });
}

} // namespace

std::optional<qint32> AppSortKey::isoDateNumber(QStringView t) {
    unsigned d[8];
    if (!dataiso::digitos(t, d))
        return std::nullopt;
    return dataiso::numeroDosDigitos(d);
}

void AppSortKey::sort(std::vector<int>& order, const std::vector<AppSortKey>& keys, bool ascending) {
    // The keys are read in their own order (the records' in the list), not jumping across them in `order`'s.
    std::vector<int> lidas;
    lidas.reserve(order.size());
    for (const int k : indicesByPlace(order, qsizetype(keys.size())))
        lidas.push_back(order[size_t(k)]);
    const auto todasDoTipo = [&](auto tipo) {
        using V = decltype(tipo);
        return std::all_of(lidas.begin(), lidas.end(),
                           [&keys](int i) { return std::holds_alternative<V>(keys[size_t(i)].m_value); });
    };
    // compare() of two texts is QString::compare, of two numbers "<" both ways (NaN equal to all): the same
    // answers, without picking the kind of each key on every comparison.
    if (todasDoTipo(QString())) {
        // Dates written "yyyy-MM-dd" (the service's) compare as the number of their digits does: the same
        // answers, without comparing texts.
        std::vector<std::uint32_t> datas(keys.size(), 0);
        const bool soDatas = std::all_of(lidas.begin(), lidas.end(), [&](int i) {
            const std::optional<qint32> d = isoDateNumber(std::get<QString>(keys[size_t(i)].m_value));
            datas[size_t(i)] = std::uint32_t(d.value_or(0));
            return d.has_value();
        });
        if (soDatas) {
            // Counted, not compared: a time that grows with the rows alone.
            ordenarCom(
                order, ascending, [&datas](int a, int b) { return datas[size_t(a)] < datas[size_t(b)]; },
                [&] { ordenarPorChave(order, datas); });
            return;
        }
        std::vector<const QString*> textos(keys.size(), nullptr);
        for (const int i : lidas)
            textos[size_t(i)] = &std::get<QString>(keys[size_t(i)].m_value);
        // Rows the screen gives in the column's order (a statement newest first) are ranked in one pass.
        const std::vector<int> rangos = rangosSeEmOrdem(
            order, qsizetype(keys.size()), [&textos](int i) -> const QString& { return *textos[size_t(i)]; });
        if (!rangos.empty()) {
            ordenar(order, ascending,
                    [&rangos](int a, int b) { return rangos[size_t(a)] < rangos[size_t(b)]; });
            return;
        }
        ordenar(order, ascending, [&textos](int a, int b) {
            return QString::compare(*textos[size_t(a)], *textos[size_t(b)], Qt::CaseSensitive) < 0;
        });
        return;
    }
    if (todasDoTipo(double())) {
        std::vector<double> numeros(keys.size());
        for (const int i : lidas)
            numeros[size_t(i)] = std::get<double>(keys[size_t(i)].m_value);
        ordenar(order, ascending,
                [&numeros](int a, int b) { return numeros[size_t(a)] < numeros[size_t(b)]; });
        return;
    }
    // Two dates compare as their day numbers (an invalid date's is below every valid one's, as QDate has it).
    if (todasDoTipo(QDate())) {
        std::vector<qint64> dias(keys.size());
        for (const int i : lidas)
            dias[size_t(i)] = std::get<QDate>(keys[size_t(i)].m_value).toJulianDay();
        ordenar(order, ascending, [&dias](int a, int b) { return dias[size_t(a)] < dias[size_t(b)]; });
        return;
    }
    ordenar(order, ascending,
            [&keys](int a, int b) { return compare(keys[size_t(a)], keys[size_t(b)]) < 0; });
}

std::vector<int> indicesByPlace(const std::vector<int>& order, qsizetype places) {
    // One array of the places, kept from call to call: made afresh at each open of a large list, its pages
    // were faulted in each time.
    thread_local std::vector<int> indexOf;
    indexOf.assign(size_t(places), -1);
    for (size_t k = 0; k < order.size(); ++k)
        indexOf[size_t(order[k])] = int(k);
    std::vector<int> out;
    out.reserve(order.size());
    for (const int k : indexOf)
        if (k >= 0)
            out.push_back(k);
    return out;
}

const std::vector<int>& AppDataTableModelBase::rowsInListOrder() const {
    if (m_rowsInOrder.size() != static_cast<size_t>(rowCount())) {
        m_rowsInOrder.resize(static_cast<size_t>(rowCount()));
        std::iota(m_rowsInOrder.begin(), m_rowsInOrder.end(), 0);
    }
    return m_rowsInOrder;
}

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

using app_data_table_detail::cellFont;
using app_data_table_detail::contentWidthsOf;
using app_data_table_detail::headerFont;
using app_data_table_detail::LarguraAproximada;
using app_data_table_detail::larguraDoTitulo;
using app_data_table_detail::margemDaSoma;

// The rectangle of a cell's content: fixed columns keep 8 on their left, flexible ones 8 on their right.
QRect contentRect(const QRect& section, bool fixed) {
    using B = AppDataTableBase;
    return fixed ? section.adjusted(B::kCellPadding, 0, 0, 0) : section.adjusted(0, 0, -B::kCellPadding, 0);
}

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

// The ring of the table's current row, laid over the table from the table's parent so that it stands a few
// pixels outside the row: the row's text starts at its very edge, and a ring inside would cover the first
// letters.
class RowRing final : public QWidget {
public:
    static constexpr int kOutset = 6;
    static constexpr qreal kRadius = 8;

    RowRing(QWidget* parent, const QWidget* face) : QWidget(parent), m_face(face) {
        setObjectName(QStringLiteral("appTableRowRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintFocusRing(p, m_face, QRectF(rect()), kRadius);
    }

private:
    const QWidget* m_face;
};

class HeaderView final : public QHeaderView {
public:
    HeaderView(AppDataTableModelBase* model, AppDataTableBase* table)
        : QHeaderView(Qt::Horizontal), m_model(model), m_table(table) {
        setSectionsClickable(true);
        setHighlightSections(false);
        setMouseTracking(true);
        setFixedHeight(AppDataTableBase::kHeaderHeight);
        // The header sits on the card's surface: no background or section frames of the style (the table
        // view's style sheet says so once it holds the header).
        viewport()->setAutoFillBackground(false);
    }

    // The view asks for the header's height whenever its rows change, and the height is fixed: measuring
    // every title through the style sheet for it would be thrown away.
    QSize sizeHint() const override { return {0, AppDataTableBase::kHeaderHeight}; }

protected:
    void paintSection(QPainter* p, const QRect& rect, int section) const override {
        const AppColorsOf c = AppColorsCtx::col(m_table);
        p->save();
        const bool active = m_table->activeColumn() == section;
        const bool fixed = m_model->fixedWidthOf(section).has_value();
        const QRect area = contentRect(rect, fixed);
        const QString label = m_model->labelOf(section).toUpper();
        p->setFont(headerFont());
        const QFontMetrics fm(p->font());
        const bool arrow = active && m_model->isSortable(section);
        const int arrowSize = 12;
        const int room = area.width() - (arrow ? arrowSize + 4 : 0);
        const QString shown = fm.elidedText(label, Qt::ElideRight, std::max(0, room));
        const int textWidth = fm.horizontalAdvance(shown);
        const bool numeric = m_model->isNumeric(section);
        const int total = textWidth + (arrow ? arrowSize + 4 : 0);
        const int x = numeric ? area.right() + 1 - total : area.left();
        p->setPen(active ? c.textPrimary() : c.textSecondary());
        p->drawText(QRect(x, area.top(), textWidth, area.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
        if (arrow) {
            const QRect arrowRect(x + textWidth + 4, area.center().y() - arrowSize / 2 + 1, arrowSize,
                                  arrowSize);
            const QIcon icon = appIcon(m_table->ascending() ? AppGlyph::ArrowUp : AppGlyph::ArrowDown);
            p->drawPixmap(arrowRect,
                          tintedPixmap(icon, arrowSize, c.textPrimary(), p->device()->devicePixelRatioF()));
        }
        p->restore();
    }

    void paintEvent(QPaintEvent* event) override {
        QHeaderView::paintEvent(event);
        QPainter p(viewport());
        p.setPen(AppColorsCtx::col(m_table).border());
        p.drawLine(0, height() - 1, viewport()->width(), height() - 1);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const int section = logicalIndexAt(event->position().toPoint());
        viewport()->setCursor(section >= 0 && m_model->isSortable(section) ? Qt::PointingHandCursor
                                                                           : Qt::ArrowCursor);
        QHeaderView::mouseMoveEvent(event);
    }

private:
    AppDataTableModelBase* m_model;
    AppDataTableBase* m_table;
};

class CellDelegate final : public QStyledItemDelegate {
public:
    CellDelegate(AppDataTableModelBase* model, AppDataTableBase* table)
        : QStyledItemDelegate(table), m_model(model), m_table(table) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const AppColorsOf c = AppColorsCtx::col(m_table);
        const QRect r = option.rect;
        if (m_table->hoveredRow() == index.row()) {
            QColor tint = c.textPrimary();
            tint.setAlphaF(0.08f);
            p->fillRect(r, tint);
        }
        if (index.row() > 0) {
            p->setPen(c.border());
            p->drawLine(r.left(), r.top(), r.right(), r.top());
        }
        const AppDataCell cell = m_model->cellAt(index.row(), index.column());
        const bool fixed = m_model->fixedWidthOf(index.column()).has_value();
        const QRect area = contentRect(r, fixed);
        const bool numeric = m_model->isNumeric(index.column());
        if (cell.badge) {
            const QSize size = AppStatusBadge::badgeSize(cell.text);
            const int w = std::min(size.width(), area.width());
            const int x = numeric ? area.right() + 1 - w : area.left();
            AppStatusBadge::paintBadge(*p, QRect(x, area.center().y() - size.height() / 2, w, size.height()),
                                       cell.text, *cell.badge, cell.badgeOutlined, c);
            return;
        }
        QColor color =
            cell.fixedColor.isValid() ? cell.fixedColor : (cell.color ? (c.*cell.color)() : c.textPrimary());
        p->setPen(color);
        p->setFont(cellFont(cell.bold));
        const QFontMetrics fm(p->font());
        const Qt::Alignment align = (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        if (m_model->wrapsText(index.column())) {
            p->drawText(area, align, wrapped(cell.text, p->font(), area));
            return;
        }
        // Each line is cut on its own: eliding the text whole would drop every line after a long first one.
        // A line whose characters' widths add up well short of the room is drawn whole without shaping it
        // to find out (eliding would give it back unchanged).
        std::optional<LarguraAproximada>& aproximada = m_aproximadas[cell.bold ? 1 : 0];
        if (!aproximada)
            aproximada.emplace(p->font());
        QStringList lines = cell.text.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            const std::optional<qreal> soma = aproximada->de(line);
            if (!soma || *soma + margemDaSoma(*soma) >= area.width())
                line = cortada(line, *p, fm, area.width());
        }
        p->drawText(area, align, lines.join(QLatin1Char('\n')));
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {0, AppDataTableBase::kRowHeight};
    }

private:
    // The text broken between words into the lines `area` holds, the last one elided with what is left.
    static QString wrapped(const QString& text, const QFont& font, const QRect& area) {
        const QFontMetrics fm(font);
        const int lines = std::max(1, area.height() / std::max(1, fm.lineSpacing()));
        QTextLayout layout(text, font);
        layout.beginLayout();
        QStringList out;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            if (out.size() == lines - 1) {
                out << fm.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, area.width());
                break;
            }
            out << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return out.join(QLatin1Char('\n'));
    }

    // `line` elided to `largura` in the painter's font. The cells in view are painted again and again (a
    // reload of the list, the hover moving, a scroll back) and each cut shapes its line: the cuts are kept,
    // by what they are made from.
    QString cortada(const QString& line, const QPainter& p, const QFontMetrics& fm, int largura) const {
        const Corte chave{line, p.font(), p.device()->logicalDpiX(), p.device()->logicalDpiY(), largura};
        if (const auto it = m_cortadas.constFind(chave); it != m_cortadas.cend())
            return *it;
        if (m_cortadas.size() >= kCortadas)
            m_cortadas.clear();
        return *m_cortadas.insert(chave, fm.elidedText(line, Qt::ElideRight, largura));
    }

    struct Corte {
        QString line;
        QFont font;
        int dpiX = 0;
        int dpiY = 0;
        int largura = 0;
        bool operator==(const Corte&) const = default;
        friend size_t qHash(const Corte& c, size_t seed = 0) {
            return qHashMulti(seed, c.line, c.font, c.dpiX, c.dpiY, c.largura);
        }
    };
    static constexpr qsizetype kCortadas = 1024;

    AppDataTableModelBase* m_model;
    AppDataTableBase* m_table;
    // The cells' two fonts (regular, bold); the table's fonts never change.
    mutable std::optional<LarguraAproximada> m_aproximadas[2];
    mutable QHash<Corte, QString> m_cortadas;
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
    setFocusProxy(m_view);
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

void AppDataTableBase::attachModel(AppDataTableModelBase* model) {
    m_model = model;
    model->setParent(this);
    m_view->setModel(model);
    auto* header = new HeaderView(model, this);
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
    m_view->setItemDelegate(new CellDelegate(model, this));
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

int AppDataTableBase::contentWidth(int column, std::optional<int> bastante) {
    if (size_t(column) >= m_contentWidths.size()) {
        m_contentWidths.resize(size_t(column) + 1);
        m_onlyAtLeast.resize(size_t(column) + 1);
    }
    std::optional<int>& kept = m_contentWidths[size_t(column)];
    if (!kept || m_onlyAtLeast[size_t(column)]) {
        kept = measureColumns({{column, bastante}}).front();
        m_onlyAtLeast[size_t(column)] = false;
    }
    return *kept;
}

std::vector<int> AppDataTableBase::measureColumns(const std::vector<ColunaAMedir>& colunas) {
    return contentWidthsOf(*m_model, colunas);
}

QString AppDataTableBase::measureContext() {
    const QScreen* tela = QGuiApplication::primaryScreen();
    return headerFont().key() + QLatin1Char('|') + cellFont(false).key() + QLatin1Char('|') +
           cellFont(true).key() + QLatin1Char('|') + QString::number(tela ? tela->logicalDotsPerInch() : 0.0);
}

int AppDataTableBase::gutterAfterOf(const QList<int>& widths, int i) {
    return i + 1 < widths.size() && widths[i + 1] < 0 ? kCellPadding : 0;
}

void AppDataTableBase::measureMissing(const QList<int>& widths, int sobra, bool fixas) {
    const int columns = int(widths.size());
    const auto medida = [this](int i) -> const std::optional<int>& { return m_contentWidths[size_t(i)]; };
    // The flexible text's width past which the fixed columns give up all they can: with each fixed column
    // down to its content, or to its title while its content is not measured (no content is narrower).
    const auto bastaAoTexto = [&] {
        int folga = 0;
        for (int i = 0; i < columns; ++i) {
            if (widths[i] < 0)
                continue;
            const int gutter = gutterAfterOf(widths, i);
            const int conteudo =
                medida(i) ? *medida(i)
                          : std::min(widths[i] - gutter, larguraDoTitulo(*m_model, i) + kCellPadding + 1);
            folga += widths[i] - std::min(widths[i], conteudo + gutter);
        }
        // Never under an empty column's width, so that flexible columns added up stay at least this.
        return std::max(sobra + folga, kCellPadding + 1);
    };
    const int basta = fixas ? 0 : bastaAoTexto();
    std::vector<ColunaAMedir> aMedir;
    for (int i = 0; i < columns; ++i) {
        if ((widths[i] >= 0) != fixas)
            continue;
        if (medida(i) && (fixas || !m_onlyAtLeast[size_t(i)] || *medida(i) >= basta))
            continue;
        aMedir.push_back({i, fixas ? widths[i] - gutterAfterOf(widths, i) : basta});
    }
    if (aMedir.empty())
        return;
    const std::vector<int> medidas = measureColumns(aMedir);
    for (size_t k = 0; k < aMedir.size(); ++k) {
        m_contentWidths[size_t(aMedir[k].column)] = medidas[k];
        m_onlyAtLeast[size_t(aMedir[k].column)] = !fixas && medidas[k] >= basta;
    }
}

void AppDataTableBase::applyColumnWidths() {
    QHeaderView* header = m_view->horizontalHeader();
    header->setMinimumSectionSize(0);
    const int columns = m_model->columnCount();
    // A hidden table has no width of its own yet (a screen builds and fills it before it is laid out): it
    // takes the widths the columns ask for, and shares out the room when it shows.
    m_widthsPending = !m_view->isVisible();
    if (m_widthsPending) {
        for (int i = 0; i < columns; ++i) {
            if (const auto width = m_model->fixedWidthOf(i)) {
                header->setSectionResizeMode(i, QHeaderView::Fixed);
                header->resizeSection(i, *width + kCellPadding);
            } else {
                header->setSectionResizeMode(i, QHeaderView::Stretch);
            }
        }
        return;
    }
    // A fixed column is as wide as the screen asked; but where the flexible text would be cut, a fixed
    // column gives up the room its own content leaves empty, down to that content and no further.
    QList<int> widths(columns, -1);
    int fixedTotal = 0;
    bool anyFlexible = false;
    for (int i = 0; i < columns; ++i) {
        if (const auto width = m_model->fixedWidthOf(i)) {
            widths[i] = *width + kCellPadding;
            fixedTotal += widths[i];
        } else {
            anyFlexible = true;
        }
    }
    const auto gutterAfter = [&widths](int i) { return gutterAfterOf(widths, i); };
    // The widths the sharing below reads, each set measured in one pass over the rows (measured column by
    // column, a large list's records were read once per column, and waiting on memory took most of the
    // time): the flexible columns' content, and where the flexible text would be cut, how much of its own
    // width each fixed column's content fills. A flexible text that fits leaves the fixed columns as wide
    // as the screen asked, whatever their content, so their rows are not read for it. A flexible text too
    // wide for the room even with every fixed column down to its content takes all the room they can give,
    // whatever its exact width: its rows are read only until one proves it that wide.
    const int available = m_view->viewport()->width();
    m_contentWidths.resize(std::max(m_contentWidths.size(), size_t(columns)));
    m_onlyAtLeast.resize(m_contentWidths.size());
    const auto medirAsQueFaltam = [&](bool fixas) { measureMissing(widths, available - fixedTotal, fixas); };
    // Which first: where the flexible text of the first rows is already cut, the fixed columns are read
    // anyway, and their content read first makes the width that proves the text too wide exact.
    if (anyFlexible && available > 0 && textoCortadoNasPrimeiras(widths, available - fixedTotal))
        medirAsQueFaltam(true);
    medirAsQueFaltam(false);
    int flexibleNeeded = 0;
    for (int i = 0; i < columns; ++i)
        if (widths[i] < 0)
            flexibleNeeded += *m_contentWidths[size_t(i)];
    int missing = anyFlexible && available > 0 ? fixedTotal + flexibleNeeded - available : 0;
    if (missing > 0)
        medirAsQueFaltam(true);
    for (int i = 0; i < columns && missing > 0; ++i) {
        if (widths[i] < 0)
            continue;
        const int gutter = gutterAfter(i);
        const int spare = widths[i] - std::min(widths[i], contentWidth(i, widths[i] - gutter) + gutter);
        const int given = std::min(spare, missing);
        widths[i] -= given;
        missing -= given;
    }
    for (int i = 0; i < columns; ++i) {
        if (widths[i] >= 0) {
            header->setSectionResizeMode(i, QHeaderView::Fixed);
            header->resizeSection(i, widths[i]);
        } else {
            header->setSectionResizeMode(i, QHeaderView::Stretch);
        }
    }
}

bool AppDataTableBase::textoCortadoNasPrimeiras(const QList<int>& widths, int sobra) const {
    // A glance only: which columns are read first changes what is read, never the widths.
    constexpr qsizetype kPrimeiras = 64;
    std::vector<ColunaAMedir> flexiveis;
    for (int i = 0; i < int(widths.size()); ++i)
        if (widths[i] < 0 && !(size_t(i) < m_contentWidths.size() && m_contentWidths[size_t(i)]))
            flexiveis.push_back({i, std::nullopt});
    if (flexiveis.empty() || m_model->rowCount() <= kPrimeiras)
        return false;
    int soma = 0;
    for (const int w : contentWidthsOf(*m_model, flexiveis, kPrimeiras))
        soma += w;
    return soma > sobra;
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
        m_ring = new RowRing(parent, this);
    }
    const QWidget* vp = m_view->viewport();
    const QPoint topo = vp->mapTo(parent, QPoint(0, m_view->rowViewportPosition(atual.row())));
    const QRect linha(topo, QSize(vp->width(), m_view->rowHeight(atual.row())));
    m_ring->setGeometry(linha.adjusted(-RowRing::kOutset, 1, RowRing::kOutset, 0));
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
