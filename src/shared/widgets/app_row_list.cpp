#include "shared/widgets/app_row_list.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_scroll_area.h"
#include "shared/widgets/focus_ring.h"

#include <QCursor>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTimer>
#include <climits>

QVariant AppRowListModelBase::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return rowAt(index.row()).title;
    if (role == Qt::AccessibleTextRole) {
        const AppListRow r = rowAt(index.row());
        QStringList parts{r.title};
        for (const QString& p : {r.tag, r.subtitle, r.trailing, r.trailingBadge})
            if (!p.isEmpty())
                parts << p;
        return parts.join(QStringLiteral(", "));
    }
    return {};
}

namespace {

constexpr int kGap = 12;    // between the left column and the trailing text
constexpr int kTagGap = 8;  // between the title and its tag
constexpr int kLineGap = 2; // between the title and the subtitle
constexpr int kFocusRadius = 8;

QFont titleFont() {
    return appFont(14, QFont::DemiBold);
}
QFont subtitleFont() {
    return appFont(13);
}
QFont trailingFont() {
    return appFont(13, QFont::DemiBold);
}

int trailingTextWidth(const AppListRow& row);

// The trailing column: its text and, under a plain one, its pill.
int trailingWidth(const AppListRow& row) {
    const int w = trailingTextWidth(row);
    if (row.trailingBadge.isEmpty() || row.trailingPill)
        return w;
    return std::max(w, AppStatusBadge::badgeSize(row.trailingBadge).width());
}

// The few distinct trailing texts (statuses, states) are measured once each.
int trailingTextWidth(const AppListRow& row) {
    if (row.trailing.isEmpty())
        return 0;
    static QHash<QString, int> pills, plain;
    auto& cache = row.trailingPill ? pills : plain;
    auto it = cache.constFind(row.trailing);
    if (it != cache.constEnd())
        return *it;
    const int w = row.trailingPill ? AppStatusBadge::badgeSize(row.trailing).width()
                                   : QFontMetrics(trailingFont()).horizontalAdvance(row.trailing);
    cache.insert(row.trailing, w);
    return w;
}

struct Metrics {
    QFontMetrics title{titleFont()};
    QFontMetrics subtitle{subtitleFont()};
    int tagHeight = AppStatusBadge::badgeSize(QStringLiteral("X")).height();
};

const Metrics& metrics() {
    static const Metrics m;
    return m;
}

// What a text laid out in a room gives, kept by text and room: the answer found before, or `make`'s, kept
// for next time. At most 4,096 kept, then started afresh.
template <typename V, typename Make>
V keptFor(QHash<std::pair<QString, int>, V>& kept, const std::pair<QString, int>& key, Make make) {
    auto it = kept.constFind(key);
    if (it != kept.constEnd())
        return *it;
    if (kept.size() >= 4096)
        kept.clear();
    return *kept.insert(key, make());
}

// A title as drawn in the room it has: its elided text and that text's width, each found by laying the text
// out. Kept for rows painted again (a reload's frame, a theme switch, the pointer passing over them); the
// title font is one for every list, as the metrics above.
std::pair<QString, int> fittedTitle(const QString& title, int room) {
    static QHash<std::pair<QString, int>, std::pair<QString, int>> kept;
    return keptFor(kept, {title, room}, [&] {
        const QString elided = metrics().title.elidedText(title, Qt::ElideRight, room);
        return std::pair<QString, int>{elided, metrics().title.horizontalAdvance(elided)};
    });
}

int leftWidth(const AppListRow& row, int width) {
    const int tw = trailingWidth(row);
    return std::max(0, width - 2 * AppRowList::kPaddingX - (tw > 0 ? tw + kGap : 0));
}

int titleLineHeight(const AppListRow& row) {
    const Metrics& m = metrics();
    return row.tag.isEmpty() ? m.title.height() : std::max(m.title.height(), m.tagHeight);
}

// The subtitle's width as the sum of its characters' advances, each measured once: shaping every text
// of thousands of rows costs tens of microseconds a row, while this sum costs well under one. Kerning
// makes the true width differ by a few pixels at most; texts near the limit are measured exactly.
qreal estimatedWidth(const QString& text) {
    static QHash<char16_t, qreal> advances;
    static const QFontMetricsF fm(subtitleFont());
    qreal w = 0;
    for (const QChar ch : text) {
        auto it = advances.constFind(ch.unicode());
        if (it == advances.constEnd())
            it = advances.insert(ch.unicode(), fm.horizontalAdvance(ch));
        w += *it;
    }
    return w;
}

int subtitleHeight(const AppListRow& row, int left) {
    if (row.subtitle.isEmpty())
        return 0;
    const Metrics& m = metrics();
    // Most subtitles fit on one line; only the others pay for a wrapped layout.
    const qreal estimate = estimatedWidth(row.subtitle);
    if (estimate * 1.04 + 4 <= left)
        return m.subtitle.height();
    // A wrapped layout shapes the whole text, tens of microseconds a row: a narrow window wraps the same
    // few subtitles (a category and a state) on row after row, so each is laid out once per width.
    static QHash<std::pair<QString, int>, int> kept;
    return keptFor(kept, {row.subtitle, left}, [&] {
        return m.subtitle.boundingRect(QRect(0, 0, std::max(1, left), INT_MAX), Qt::TextWordWrap, row.subtitle)
            .height();
    });
}

int measure(const AppListRow& row, int width) {
    const int left = leftWidth(row, width);
    const int sub = subtitleHeight(row, left);
    int h = titleLineHeight(row) + (sub > 0 ? kLineGap + sub : 0);
    if (!row.trailing.isEmpty()) {
        int th = row.trailingPill ? metrics().tagHeight : QFontMetrics(trailingFont()).height();
        if (!row.trailingPill && !row.trailingBadge.isEmpty())
            th += kLineGap + metrics().tagHeight;
        h = std::max(h, th);
    }
    return h + 2 * AppRowList::kPaddingY;
}

// The thin line over a row. Unscaled, the antialiased line across the row fills its top row of pixels as a
// plain fill does (at most one level apart at an edge where a partial repaint cuts the row), and the fill
// costs a small part of it: the line is blended pixel by pixel, about a third of a row's painting. Under a
// scale its edges are blended, so there it stays a line.
void paintDivider(QPainter& p, const QRect& r, const QColor& color) {
    if (p.deviceTransform().type() <= QTransform::TxTranslate) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
        return;
    }
    p.setPen(color);
    p.drawLine(QPointF(r.left(), r.top() + 0.5), QPointF(r.right() + 1, r.top() + 0.5));
}

class RowDelegate final : public QStyledItemDelegate {
public:
    explicit RowDelegate(AppRowList* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int w = m_list->viewport()->width();
        return {w, m_list->rowHeightAt(index.row(), w)};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const AppColorsOf c = AppColorsCtx::col(m_list);
        const AppListRow row = m_list->row(index.row());
        const QRect r = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (index.row() > 0)
            paintDivider(*p, r, c.divider());
        if (!row.activatable && row.fadedWhenInert)
            p->setOpacity(AppRowList::kInertOpacity);
        if (row.activatable && m_list->hoveredRow() == index.row()) {
            QColor tint = c.primary();
            tint.setAlphaF(0.06f);
            p->fillRect(r.adjusted(0, 1, 0, 0), tint);
        }
        if (m_list->hasFocus() && m_list->currentIndex() == index)
            paintFocusRing(*p, m_list, QRectF(r).adjusted(0.5, 1.5, -0.5, -0.5), kFocusRadius);

        const Metrics& m = metrics();
        const int x = r.left() + AppRowList::kPaddingX;
        const int left = leftWidth(row, r.width());
        int y = r.top() + AppRowList::kPaddingY;

        // Trailing text, centred on the row's height.
        if (!row.trailing.isEmpty()) {
            const int tw = trailingWidth(row);
            const int tx = r.right() + 1 - AppRowList::kPaddingX - tw;
            if (row.trailingPill) {
                const QRect pill(tx, r.center().y() - m.tagHeight / 2, tw, m.tagHeight);
                AppStatusBadge::paintBadge(*p, pill, row.trailing, row.trailingTones,
                                           row.trailingTones.border != nullptr, c);
            } else if (!row.trailingBadge.isEmpty()) {
                // The text over its pill, both right-aligned, the pair centred on the row's height.
                const int textH = QFontMetrics(trailingFont()).height();
                const int top = r.center().y() - (textH + kLineGap + m.tagHeight) / 2;
                p->setFont(trailingFont());
                p->setPen((c.*row.trailingTones.text)());
                p->drawText(QRect(tx, top, tw, textH), Qt::AlignVCenter | Qt::AlignRight, row.trailing);
                const int bw = AppStatusBadge::badgeSize(row.trailingBadge).width();
                const QRect pill(tx + tw - bw, top + textH + kLineGap, bw, m.tagHeight);
                AppStatusBadge::paintBadge(*p, pill, row.trailingBadge, row.trailingBadgeTones,
                                           row.trailingBadgeTones.border != nullptr, c);
            } else {
                p->setFont(trailingFont());
                p->setPen((c.*row.trailingTones.text)());
                p->drawText(QRect(tx, r.top(), tw, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                            row.trailing);
            }
        }

        // Title, with its tag.
        const int lineH = titleLineHeight(row);
        p->setFont(titleFont());
        p->setPen(c.textPrimary());
        const int tagW = row.tag.isEmpty() ? 0 : AppStatusBadge::badgeSize(row.tag).width() + kTagGap;
        const auto [title, titleW] = fittedTitle(row.title, std::max(0, left - tagW));
        p->drawText(QRect(x, y, titleW + 1, lineH), Qt::AlignVCenter | Qt::AlignLeft, title);
        if (!row.tag.isEmpty()) {
            const QRect tag(x + titleW + kTagGap, y + (lineH - m.tagHeight) / 2, tagW - kTagGap, m.tagHeight);
            AppStatusBadge::paintBadge(*p, tag, row.tag, AppBadgeTones{}, true, c);
        }
        y += lineH;

        if (!row.subtitle.isEmpty()) {
            y += kLineGap;
            p->setFont(subtitleFont());
            p->setPen(c.textSecondary());
            p->drawText(QRect(x, y, left, r.bottom() - y), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                        row.subtitle);
        }
        p->restore();
    }

private:
    AppRowList* m_list;
};

} // namespace

void setUpPaintedList(QListView* list) {
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setUniformItemSizes(false);
    list->setResizeMode(QListView::Adjust);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

AppRowList::AppRowList(QWidget* parent) : QListView(parent) {
    setUpPaintedList(this);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The list sits on its card's surface.
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    setItemDelegate(new RowDelegate(this));
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { activate(i.row()); });
    new TokenContextWatcher(this, [this] { viewport()->update(); });
}

void AppRowList::setRowModel(AppRowListModelBase* model) {
    m_model = model;
    setModel(model);
    // New records or a new look: measured again. More or fewer of the same records: the known heights stay.
    const auto changed = [this] {
        invalidateHeights();
        relayout();
    };
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        carryHeights();
        relayout();
    });
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { relayout(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { relayout(); });
    relayout();
}

int AppRowList::rowCount() const {
    return m_model ? m_model->rowCount() : 0;
}

const std::vector<int>& AppRowList::heights() const {
    const int w = viewport()->width();
    const int records = m_model ? m_model->recordCount() : 0;
    if (m_heightsWidth != w || int(m_heights.size()) != records) {
        m_heights.assign(size_t(records), -1);
        m_heightsWidth = w;
    }
    const int n = rowCount();
    m_shown.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        int& h = m_heights[size_t(i)];
        if (h < 0)
            h = measure(m_model->rowAt(i), w);
        m_shown[size_t(i)] = h;
    }
    return m_shown;
}

void AppRowList::invalidateHeights() {
    m_heights.clear();
    m_heightsWidth = -1;
}

void AppRowList::carryHeights() {
    const std::vector<int>& carried = m_model->carriedRows();
    if (carried.empty() || m_heightsWidth < 0) {
        invalidateHeights();
        return;
    }
    std::vector<int> heights(carried.size(), -1);
    for (size_t i = 0; i < carried.size(); ++i) {
        const int from = carried[i];
        if (from >= 0 && from < int(m_heights.size()))
            heights[i] = m_heights[size_t(from)];
    }
    m_heights = std::move(heights); // still at m_heightsWidth; another width measures all again
}

// Measures the records a limit hides, a slice per event-loop turn, so that showing them all is a layout
// of known heights.
void AppRowList::measureWhileIdle() {
    m_idleScheduled = false;
    if (!m_model || !isVisible() || m_heightsWidth != viewport()->width())
        return;
    constexpr int kSlice = 400;
    int done = 0;
    for (int i = rowCount(); i < int(m_heights.size()) && done < kSlice; ++i) {
        if (m_heights[size_t(i)] >= 0)
            continue;
        m_heights[size_t(i)] = measure(m_model->rowAt(i), m_heightsWidth);
        ++done;
    }
    if (done == kSlice) {
        m_idleScheduled = true;
        QTimer::singleShot(0, this, &AppRowList::measureWhileIdle);
    }
}

int AppRowList::rowHeightAt(int row, int width) const {
    const bool known = width == m_heightsWidth && row >= 0 && row < int(m_heights.size());
    if (known && m_heights[size_t(row)] >= 0)
        return m_heights[size_t(row)];
    if (width == viewport()->width() && row >= 0 && row < rowCount()) {
        heights();
        return m_heights[size_t(row)];
    }
    return measure(m_model->rowAt(row), width);
}

QRect AppRowList::rowRect(int row) const {
    const auto& h = heights();
    int y = 0;
    for (int i = 0; i < row && i < int(h.size()); ++i)
        y += h[size_t(i)];
    const int height = row >= 0 && row < int(h.size()) ? h[size_t(row)] : 0;
    return {0, y, viewport()->width(), height};
}

void AppRowList::relayout() {
    m_hovered.reset();
    // Measured hidden too (a section fills its list before it shows it), at the width the list has then, and
    // again when it shows at another. A list that took its height only once on screen grew after the page's
    // first layout pass, and every layout above it ran again, one posted request at a time: on a busy machine
    // the page could keep the height of before, its cards cut short around their rows.
    int total = 0;
    for (int h : heights())
        total += h;
    m_total = total;
    m_layoutWidth = m_heightsWidth;
    setFixedHeight(total);
    scheduleDelayedItemsLayout();
    viewport()->update();
    if (!m_idleScheduled && m_model->recordCount() > rowCount()) {
        m_idleScheduled = true;
        QTimer::singleShot(0, this, &AppRowList::measureWhileIdle);
    }
}

QSize AppRowList::sizeHint() const {
    return {QListView::sizeHint().width(), m_total};
}

QSize AppRowList::minimumSizeHint() const {
    return {0, m_total};
}

void AppRowList::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    if (m_model && m_layoutWidth != viewport()->width())
        relayout();
}

void AppRowList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    if (m_model && m_layoutWidth != viewport()->width())
        relayout();
}

bool AppRowList::activate(int row) {
    if (!m_model || row < 0 || row >= rowCount() || !m_model->rowAt(row).activatable)
        return false;
    Q_EMIT rowActivated(row);
    return true;
}

QPoint AppRowList::menuAnchor(int row) const {
    const QRect linha = rowRect(row);
    const QPoint ponteiro = QCursor::pos();
    if (linha.contains(viewport()->mapFromGlobal(ponteiro)))
        return ponteiro;
    return viewport()->mapToGlobal(QPoint(linha.left() + kPaddingX, linha.bottom()));
}

void AppRowList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (currentIndex().isValid()) {
            activate(currentIndex().row());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void AppRowList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    // Only a row the keys moved to is brought into view: a current row set while the list is not in use
    // (new rows, a face shown again) leaves the page where it is.
    if (current.isValid() && hasFocus())
        ensureRowVisible(current.row());
    viewport()->update();
}

void AppRowList::ensureRowVisible(int row) {
    // The list shows all its rows; the page scrolls, so the page is asked to show the row.
    showInPage(viewport(), rowRect(row));
}

void AppRowList::setHovered(std::optional<int> row) {
    if (row == m_hovered)
        return;
    m_hovered = row;
    viewport()->update();
    const bool hand = row && m_model && m_model->rowAt(*row).activatable;
    viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool AppRowList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const QModelIndex i = indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        setHovered(i.isValid() ? std::optional<int>(i.row()) : std::nullopt);
    } else if (event->type() == QEvent::Leave) {
        setHovered(std::nullopt);
    }
    return QListView::viewportEvent(event);
}

void AppRowList::doItemsLayout() {
    if (!isVisible())
        return; // laid out when shown (relayout schedules it)
    QListView::doItemsLayout();
}

#include "moc_app_row_list.cpp"
