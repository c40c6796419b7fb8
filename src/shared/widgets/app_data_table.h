#pragma once

#include "core/numeros/dinheiro.h"
#include "core/state/lifetime.h"
#include "design/tokens/app_colors.h"
#include "shared/widgets/app_status_badge.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

class QHeaderView;
class QStackedLayout;
class QTableView;
class AppEmptyState;

// What a table cell shows: a text in a token colour (textPrimary unless given), or a status badge.
struct AppDataCell {
    QString text;
    AppColorToken color = nullptr;
    QColor fixedColor; // wins over `color` when valid
    bool bold = false;
    std::optional<AppBadgeVariant> badge;
    bool badgeOutlined = false;

    AppDataCell() = default;
    AppDataCell(QString t) : text(std::move(t)) {} // NOLINT: a plain text is the common cell
    AppDataCell(const char* t) : text(QString::fromUtf8(t)) {}
    AppDataCell(QString t, AppColorToken tone, bool isBold = false)
        : text(std::move(t)), color(tone), bold(isBold) {}
    static AppDataCell badgeCell(QString label, AppBadgeVariant variant, bool outlined = false) {
        AppDataCell cell(std::move(label));
        cell.badge = variant;
        cell.badgeOutlined = outlined;
        return cell;
    }
};

// Where the texts of `order`'s positions (`texto(i)`) are already in order, rising or falling, ranks that
// compare as the texts do (QString::compare, case-sensitive): sorting by them gets the same answers to the
// same comparisons, so the same order, equal texts included, without comparing texts again. Empty when
// the texts are not in order. Indexed by position, as large as `tamanho`.
template <class Texto>
std::vector<int> rangosSeEmOrdem(const std::vector<int>& order, qsizetype tamanho, Texto texto) {
    int subidas = 0;
    int descidas = 0;
    for (size_t k = 1; k < order.size(); ++k) {
        const int c = QString::compare(texto(order[k - 1]), texto(order[k]), Qt::CaseSensitive);
        subidas += c < 0;
        descidas += c > 0;
        if (subidas && descidas)
            return {};
    }
    // Equal texts of a sequence in order stand together: each run of them takes one rank.
    std::vector<int> rangos(size_t(tamanho), 0);
    int rango = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && QString::compare(texto(order[k - 1]), texto(order[k]), Qt::CaseSensitive) != 0)
            rango += descidas ? -1 : 1;
        rangos[size_t(order[k])] = rango;
    }
    return rangos;
}

// The indices of `order` (places in a list of `places` records, each at most once), ordered by the places
// they hold: one pass over the places. Reading records through them walks the list from its start, where
// `order` (sorted by some column) jumps across it.
std::vector<int> indicesByPlace(const std::vector<int>& order, qsizetype places);

// A value rows are sorted by, in its own natural order: numbers by value, texts by character codes,
// dates by time. An absent key sorts first.
class AppSortKey {
public:
    AppSortKey() = default;
    template <typename N>
    requires std::is_arithmetic_v<N> AppSortKey(N v) : m_value(double(v)) {}
    AppSortKey(Dinheiro v) : m_value(v.valor()) {}
    AppSortKey(QString v) : m_value(std::move(v)) {}
    AppSortKey(const char* v) : m_value(QString::fromUtf8(v)) {}
    AppSortKey(QDate v) : m_value(v) {}
    AppSortKey(QDateTime v) : m_value(std::move(v)) {}
    template <typename T> AppSortKey(std::optional<T> v) {
        if (v)
            *this = AppSortKey(*v);
    }

    // Negative, zero or positive.
    static int compare(const AppSortKey& a, const AppSortKey& b);
    // Sorts `order` (positions into `keys`) by the keys, stably: rising, equal keys keep their places in
    // `order`; falling is the rising order reversed, equal keys included. Where every key sorted is a text,
    // or every one a number, they are compared as such, with compare()'s answers.
    static void sort(std::vector<int>& order, const std::vector<AppSortKey>& keys, bool ascending);
    // yyyyMMdd of a text "dddd-dd-dd" in ASCII digits (the service's dates); none for any other text. Two
    // such texts compare as their numbers do.
    static std::optional<qint32> isoDateNumber(QStringView text);

private:
    std::variant<std::monostate, double, QString, QDate, QDateTime> m_value;
};

// A cell's text as pieces that, joined, are that text (views into the record, or into texts that outlive
// the table), its weight, and whether it is a badge's label: enough to measure the cell without building it.
// A row whose text cannot be given so says `buildCell`, and its cell is built to measure it.
struct AppCellPieces {
    static constexpr int kMaximo = 6;
    std::array<QStringView, kMaximo> pieces{};
    int count = 0;
    bool bold = false;
    bool badge = false;
    bool buildCell = false;

    AppCellPieces& operator<<(QStringView piece) {
        Q_ASSERT(count < kMaximo);
        pieces[size_t(count++)] = piece;
        return *this;
    }
    qsizetype size() const;
    QString joined() const;
    // Whether both join to the same text, wherever their pieces split.
    static bool sameText(const AppCellPieces& a, const AppCellPieces& b);
};

template <typename T> struct AppDataColumn {
    QString label;
    std::function<AppDataCell(const T&)> cell;
    int flex = 1;
    std::optional<int> width; // fixed width; none: the column shares the free width
    Qt::Alignment alignment = Qt::AlignLeft;
    std::function<AppSortKey(const T&)> sortKey; // none: the column cannot be sorted
    bool numeric = false;                        // right-aligned, title and cells
    // The cell and the sort key are made from the record alone (no state of the screen, no clock): the
    // width measured over a list and the order sorted by this column are then kept, and a table over the
    // same list (the screen opened again, the data unchanged) neither builds every cell again to measure it
    // nor sorts the rows again.
    bool cellFromRecordOnly = false;
    // The cell's text in pieces (a badge's label, or a plain text in its weight), for every row: the column
    // is then measured by summing each row's characters from the pieces, and only the few rows that could be
    // the widest have their cell built. Must join to the cell's text.
    std::function<AppCellPieces(const T&)> textPieces;
    // The text wraps between words onto the lines the row has room for, the last one elided: for a long
    // text in a narrow column, where one elided line would keep a few words of it.
    bool wraps = false;
    // The cell is the same for every row (a menu mark): the column is measured from one row.
    bool sameCellEveryRow = false;
};

// Keys of one column's texts, one per place in the list the rows are read from: rows whose keys are equal
// and not 0 show the very same pieces in that column (weight and badge alike), so the column's width is
// measured from one of them and the others' records are not read for it. 0: the row is read as any other.
// For a screen that already holds such numbers, made in a pass over its records of its own; a column of
// a few thousand different texts at most (a date, a status).
struct AppTextKeys {
    int column = -1;
    std::vector<std::uint16_t> byPlace;
};

// One column's AppTextKeys read by display row: the key of the record a row shows, 0 where none was given.
class AppRowTextKeys {
public:
    AppRowTextKeys() = default;
    // `placeOfRow`: where each row's record lies in the list.
    AppRowTextKeys(const std::uint16_t* byPlace, const int* placeOfRow)
        : m_byPlace(byPlace), m_placeOfRow(placeOfRow) {}
    std::uint16_t operator()(int row) const { return m_byPlace ? m_byPlace[m_placeOfRow[row]] : 0; }
    explicit operator bool() const { return m_byPlace != nullptr; }

private:
    const std::uint16_t* m_byPlace = nullptr;
    const int* m_placeOfRow = nullptr;
};

// The model/view part shared by every row type.
class AppDataTableModelBase : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    virtual AppDataCell cellAt(int row, int column) const = 0;
    virtual QString labelOf(int column) const = 0;
    virtual bool isNumeric(int column) const = 0;
    virtual bool isSortable(int column) const = 0;
    virtual std::optional<int> fixedWidthOf(int column) const = 0;
    virtual bool hasTextPieces(int column) const = 0;
    virtual bool wrapsText(int column) const = 0;
    virtual AppCellPieces textPiecesAt(int row, int column) const = 0;
    virtual bool sameCellEveryRow(int column) const = 0;
    // The rows' keys of the column's texts (AppTextKeys), valid until the rows change; 0 for every row
    // where none were given. Read at each row, they are taken once per column, not asked for per row.
    virtual AppRowTextKeys textKeysOf(int column) const {
        Q_UNUSED(column);
        return {};
    }
    // Every row, ordered by where its record lies in the list the rows are read from; valid until the rows
    // change.
    virtual const std::vector<int>& rowsInListOrder() const;

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    mutable std::vector<int> m_rowsInOrder; // rowsInListOrder() of a model whose rows lie in the list's order
};

// The sortable table of the desktop screens: a header of column titles, a rule, then one row per record;
// the whole height of its rows (the screen around it scrolls). A click on a sortable title sorts by it, a
// second click reverses; another column starts ascending. The screen's list is never reordered: the table
// keeps its own display order. Tab reaches the table, which takes the focus by row: the arrows (and Home,
// End, Page Up, Page Down) move the current row, ringed with the kit's focus ring and kept in view of the
// page; Enter, Return or Space activate it as a click does. The current row stays at its place when the
// rows change.
class AppDataTableBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 36;
    static constexpr int kCellPadding = 8;

    std::optional<int> activeColumn() const { return m_active; }
    bool ascending() const { return m_ascending; }
    // The header tap: ignored without a sort key; the active column flips; another becomes active, ascending.
    void tapHeader(int column);

    QTableView* view() const { return m_view; }
    AppEmptyState* emptyState() const { return m_empty; }
    bool isShowingEmptyState() const;
    int displayedRowCount() const;
    std::optional<int> hoveredRow() const { return m_hovered; }
    // Display texts of a row as the cells show them.
    QStringList displayedTexts(int row) const;
    // The width column `column`'s content takes over the displayed rows: its title and its widest line,
    // padding included.
    int columnContentWidth(int column) { return contentWidth(column); }
    // A column whose content is to be measured, and for a fixed column the width that is enough (see
    // contentWidth).
    struct ColunaAMedir {
        int column;
        std::optional<int> bastante;
    };

    // The row the keys are on; none before the table first had one.
    std::optional<int> currentRow() const;
    void setCurrentRow(int row);
    // Activates a row as a click on it does (rowActivated); ignored outside the rows.
    void activateRow(int row);
    // Where a row's menu opens, in global coordinates: at the pointer when it is on the row (a click), else
    // under the row at its last column (the keys).
    QPoint menuAnchor(int row) const;
    // Lays the focus ring over the current row while the table has the keys (hides it otherwise).
    void placeRowRing();
    // The table's height is fixed by its rows, or by its empty state's hint: asked for a height at each
    // width, its stack would lay out the hidden empty state's wrapped message whenever a layout above runs.
    bool hasHeightForWidth() const override { return false; }

Q_SIGNALS:
    void sortChanged(std::optional<int> column, bool ascending);
    // A row was clicked, or activated from the keyboard.
    void rowActivated(int row);

protected:
    AppDataTableBase(QIcon emptyIcon, QString emptyMessage, std::optional<int> initialColumn,
                     bool initialAscending, QWidget* parent);
    // Called once by the typed table when its rows and columns exist (the view asks the model at once).
    void attachModel(AppDataTableModelBase* model);
    // Called by the typed table's destructor: the view and the model go while the rows and columns
    // they read still exist (the base's child clean-up would come after them).
    void detachModel();
    // The widths the columns' content takes over the displayed rows, header included, in one pass over the
    // rows; a typed table may keep what it measured.
    virtual std::vector<int> measureColumns(const std::vector<ColunaAMedir>& colunas);
    // What a measured width is made from besides the rows and the column: the fonts and the resolution.
    static QString measureContext();
    // Recomputes the display order and refreshes the view.
    virtual void resort() = 0;
    void afterRowsChanged(bool empty);
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    // The keys given to the table go to its view. Not a focus proxy: Qt takes a widget with one for a Tab
    // stop of its own where it sits in the chain, far from its view, and Tab then circles between the two and
    // what lies between them (the cash box's movements kept the keys among them and their buttons).
    void focusInEvent(QFocusEvent* event) override;

    std::optional<int> m_active;
    bool m_ascending;

private:
    void setHovered(std::optional<int> row);
    void applyColumnWidths();
    // The width column `column`'s content takes, measured once per change of the rows: a change of the
    // table's width only shares out the same widths again. With `bastante` (a fixed column's own width,
    // always the same for a column), `bastante` stands for any content at least that wide.
    int contentWidth(int column, std::optional<int> bastante = std::nullopt);
    // A fixed column's content ends at its right edge and a flexible column's starts at its left: before
    // a flexible column, the padding between them stays (`widths`: a fixed column's width, -1 for a
    // flexible one).
    static int gutterAfterOf(const QList<int>& widths, int i);
    // Measures the fixed columns, or the flexible ones, not measured yet for the sharing of the room
    // (`sobra`: the room the fixed columns leave at their full width). A flexible column is measured only
    // until it proves wider than the width past which every fixed column gives up all it can.
    void measureMissing(const QList<int>& widths, int sobra, bool fixas);
    // Whether the flexible columns' text over the first rows already takes more than `sobra` (`widths`: a
    // fixed column's width, -1 for a flexible one).
    bool textoCortadoNasPrimeiras(const QList<int>& widths, int sobra) const;

    AppDataTableModelBase* m_model = nullptr;
    std::vector<std::optional<int>> m_contentWidths;
    // A flexible column's content measured only until it proved at least as wide as its width there: every
    // fixed column then gives up all the room it can, whatever the text's exact width.
    std::vector<bool> m_onlyAtLeast;
    bool m_widthsPending = false; // filled while hidden: the room is shared out when the table shows
    QTableView* m_view;
    AppEmptyState* m_empty;
    QStackedLayout* m_stack;
    std::optional<int> m_hovered;
    std::optional<int> m_keyRow; // the last current row, put back after the rows change
    QPointer<QWidget> m_ring;    // a sibling of the table, in its parent
};

template <typename T> class AppDataTable final : public AppDataTableBase {
public:
    AppDataTable(QList<AppDataColumn<T>> columns, QList<T> rows, QIcon emptyIcon, QString emptyMessage,
                 std::optional<int> initialSortColumn = std::nullopt, bool initialAscending = true,
                 QWidget* parent = nullptr)
        : AppDataTableBase(std::move(emptyIcon), std::move(emptyMessage), initialSortColumn, initialAscending,
                           parent),
          m_columns(std::move(columns)), m_rows(std::move(rows)), m_model(new Model(this)) {
        attachModel(m_model);
        resort();
    }
    ~AppDataTable() override { detachModel(); }

    // New rows from the screen: sorted again with the current column and direction. The same list back
    // (shared data) is not sorted again.
    void setRows(QList<T> rows) {
        if (rows.isSharedWith(m_rows) && rows.size() == m_rows.size() && !m_positions)
            return;
        m_rows = std::move(rows);
        m_positions.reset();
        m_sortedBy.reset();
        m_textKeys.clear();
        resort();
    }
    // The records at `positions` of the screen's list, in that order, sorted again with the current column
    // and direction: the table shares the list and copies no record.
    void setRows(QList<T> rows, std::vector<int> positions) {
        setRows(std::move(rows), std::move(positions), {});
    }
    // The same, where the screen gives `positions` already in the rising order of column `sortedBy`'s key
    // (equal keys in the order they are to keep), as a sort by it would leave them: while that column is the
    // one sorted by, the rows are shown in that order, or in reverse, and not sorted again.
    // With `keys`, for a column or a few, one per place in `rows`: the rows' texts in that column (see
    // AppTextKeys).
    void setRows(QList<T> rows, std::vector<int> positions, std::optional<int> sortedBy,
                 std::vector<AppTextKeys> keys = {}) {
        m_rows = std::move(rows);
        m_positions = std::move(positions);
        m_sortedBy = sortedBy;
        m_textKeys = std::move(keys);
        std::erase_if(m_textKeys,
                      [this](const AppTextKeys& k) { return k.byPlace.size() != size_t(m_rows.size()); });
        resort();
    }

    // `now` is a new list of records each equal to `before`'s in its place (the same records read again):
    // what tables of this row type kept from `before` (measured widths, sorted orders) holds for `now`, and
    // is kept for it instead. The caller answers for the equality.
    static void keptNowFor(const QList<T>& before, const QList<T>& now) {
        if (before.isEmpty() || before.size() != now.size())
            return;
        for (KeptWidth& k : keptWidths())
            if (k.rows.isSharedWith(before) && k.rows.size() == before.size())
                k.rows = now;
        if (std::optional<KeptOrder>& k = keptOrder();
            k && k->rows.isSharedWith(before) && k->rows.size() == before.size())
            k->rows = now;
    }

    // The list the rows are read from (with positions, the screen's whole list).
    const QList<T>& rows() const { return m_rows; }
    const QList<AppDataColumn<T>>& columns() const { return m_columns; }
    const T& displayedRow(int i) const { return m_rows.at(m_order.at(size_t(i))); }
    QList<T> displayedRows() const {
        QList<T> out;
        out.reserve(m_rows.size());
        for (int i : m_order)
            out.append(m_rows.at(i));
        return out;
    }

protected:
    // The columns whose width was kept from a table over this very list take it; the others are measured
    // together, in one pass.
    std::vector<int> measureColumns(const std::vector<ColunaAMedir>& colunas) override {
        std::vector<int> widths(colunas.size(), 0);
        std::vector<ColunaAMedir> faltam;
        std::vector<size_t> onde;
        const QString contexto = measureContext();
        std::vector<KeptWidth>& kept = keptWidths();
        for (size_t i = 0; i < colunas.size(); ++i) {
            if (const std::optional<int> guardada = keptWidthOf(colunas[i], contexto)) {
                widths[i] = *guardada;
            } else {
                faltam.push_back(colunas[i]);
                onde.push_back(i);
            }
        }
        if (faltam.empty())
            return widths;
        const std::vector<int> medidas = AppDataTableBase::measureColumns(faltam);
        for (size_t j = 0; j < faltam.size(); ++j) {
            widths[onde[j]] = medidas[j];
            const AppDataColumn<T>& c = m_columns.at(faltam[j].column);
            if (!c.cellFromRecordOnly || !c.cell)
                continue;
            if (kept.size() >= kKeptWidths)
                kept.erase(kept.begin());
            kept.push_back({m_rows, ordemPartilhada(), faltam[j].column, faltam[j].bastante,
                            c.cell.target_type(), funcaoDe(c.cell), c.label, bool(c.sortKey), contexto,
                            medidas[j]});
        }
        return widths;
    }

    void resort() override {
        m_model->beginReset();
        m_listOrder.reset();
        m_orderShared.reset();
        if (m_positions) {
            m_order = *m_positions;
        } else {
            m_order.resize(size_t(m_rows.size()));
            std::iota(m_order.begin(), m_order.end(), 0);
        }
        if (m_active && m_active == m_sortedBy) {
            if (!m_ascending)
                std::reverse(m_order.begin(), m_order.end());
        } else if (m_active && *m_active >= 0 && *m_active < m_columns.size() &&
                   m_columns.at(*m_active).sortKey && !keptOrderOf(m_columns.at(*m_active))) {
            // Keys are read once per row, not per comparison: same order, far fewer calls on 10,000 rows.
            const auto& key = m_columns.at(*m_active).sortKey;
            // In the list's order: each record read after the one before it.
            std::vector<AppSortKey> keys(size_t(m_rows.size()));
            for (const int k : indicesByPlace(m_order, m_rows.size())) {
                const int i = m_order[size_t(k)];
                keys[size_t(i)] = key(std::as_const(m_rows).at(i)); // no detach: the screen shares the rows
            }
            AppSortKey::sort(m_order, keys, m_ascending);
            keepOrder(m_columns.at(*m_active));
        }
        m_model->endReset();
        // Empty when no row shows: the list may hold records the screen's filters left out.
        afterRowsChanged(m_order.empty());
    }

private:
    class Model final : public AppDataTableModelBase {
    public:
        explicit Model(AppDataTable* table) : AppDataTableModelBase(nullptr), m_table(table) {}
        int rowCount(const QModelIndex& parent = {}) const override {
            return parent.isValid() ? 0 : int(m_table->m_order.size());
        }
        int columnCount(const QModelIndex& parent = {}) const override {
            return parent.isValid() ? 0 : int(m_table->m_columns.size());
        }
        AppDataCell cellAt(int row, int column) const override {
            const auto& builder = m_table->m_columns.at(column).cell;
            return builder ? builder(m_table->displayedRow(row)) : AppDataCell();
        }
        QString labelOf(int column) const override { return m_table->m_columns.at(column).label; }
        bool isNumeric(int column) const override { return m_table->m_columns.at(column).numeric; }
        bool isSortable(int column) const override { return bool(m_table->m_columns.at(column).sortKey); }
        std::optional<int> fixedWidthOf(int column) const override {
            return m_table->m_columns.at(column).width;
        }
        bool hasTextPieces(int column) const override {
            return bool(m_table->m_columns.at(column).textPieces);
        }
        bool wrapsText(int column) const override { return m_table->m_columns.at(column).wraps; }
        AppCellPieces textPiecesAt(int row, int column) const override {
            return m_table->m_columns.at(column).textPieces(m_table->displayedRow(row));
        }
        bool sameCellEveryRow(int column) const override {
            return m_table->m_columns.at(column).sameCellEveryRow;
        }
        AppRowTextKeys textKeysOf(int column) const override {
            for (const AppTextKeys& keys : m_table->m_textKeys)
                if (keys.column == column)
                    return {keys.byPlace.data(), m_table->m_order.data()};
            return {};
        }
        // The display rows by their records' places, found in one pass over the list's places. Kept until
        // the order changes: one open asks for them several times (a glance at the first rows, then each
        // column's measure), and on a large list each pass is two fresh arrays of its size.
        const std::vector<int>& rowsInListOrder() const override {
            if (!m_table->m_listOrder)
                m_table->m_listOrder = indicesByPlace(m_table->m_order, m_table->m_rows.size());
            return *m_table->m_listOrder;
        }
        void beginReset() { beginResetModel(); }
        void endReset() { endResetModel(); }

    private:
        AppDataTable* m_table;
    };

    // A width measured over a list, in a display order: the list is held (shared, never copied), so that a
    // list it is compared with is the same one, not another at the same address. The order is the one copy
    // its table shares with every width it kept (ordemPartilhada).
    struct KeptWidth {
        QList<T> rows;
        std::shared_ptr<const std::vector<int>> order;
        int column;
        std::optional<int> bastante;
        std::type_index cell;
        AppDataCell (*function)(
            const T&); // when the cell is a plain function, which one (its type says none)
        QString label;
        bool sortable;
        QString context;
        int width;
    };
    // The last order sorted by a column of this row type, with what it was sorted from: the list (held,
    // as a kept width holds it), the screen's positions, the key and the direction.
    struct KeptOrder {
        QList<T> rows;
        std::optional<std::vector<int>> positions;
        std::type_index key;
        AppSortKey (*function)(const T&);
        bool ascending;
        std::shared_ptr<const std::vector<int>> order;
    };
    static std::optional<KeptOrder>& keptOrder() {
        static std::optional<KeptOrder> kept = [] {
            recordCaches::registerForget([] { keptOrder().reset(); });
            return std::optional<KeptOrder>();
        }();
        return kept;
    }
    static AppSortKey (*chaveDe(const std::function<AppSortKey(const T&)>& key))(const T&) {
        const auto* funcao = key.template target<AppSortKey (*)(const T&)>();
        return funcao ? *funcao : nullptr;
    }
    // Takes the kept order when it was sorted from this very list, positions, key and direction.
    bool keptOrderOf(const AppDataColumn<T>& c) {
        const std::optional<KeptOrder>& k = keptOrder();
        if (!c.cellFromRecordOnly || !k || m_rows.isEmpty() || !k->rows.isSharedWith(m_rows) ||
            k->rows.size() != m_rows.size() || k->positions != m_positions ||
            k->key != c.sortKey.target_type() || k->function != chaveDe(c.sortKey) ||
            k->ascending != m_ascending)
            return false;
        m_order = *k->order;
        m_orderShared = k->order;
        return true;
    }
    void keepOrder(const AppDataColumn<T>& c) {
        if (c.cellFromRecordOnly && !m_rows.isEmpty())
            keptOrder() =
                KeptOrder{m_rows,      m_positions,      c.sortKey.target_type(), chaveDe(c.sortKey),
                          m_ascending, ordemPartilhada()};
    }
    // The display order as the kept widths and order hold it: one copy per order, made when something is
    // first kept from it, or taken from what was kept of an equal one (a table over the same list opened
    // again), never one per column.
    const std::shared_ptr<const std::vector<int>>& ordemPartilhada() const {
        if (!m_orderShared)
            m_orderShared = std::make_shared<const std::vector<int>>(m_order);
        return m_orderShared;
    }
    bool mesmaOrdem(const std::shared_ptr<const std::vector<int>>& ordem) const {
        if (ordem == m_orderShared)
            return true;
        if (*ordem != m_order)
            return false;
        m_orderShared = ordem;
        return true;
    }
    // The width a table of this row type measured for the column over this very list and order, with the
    // same cell, title, sort arrow and fonts; none where the cells read more than their records.
    std::optional<int> keptWidthOf(const ColunaAMedir& coluna, const QString& contexto) const {
        const AppDataColumn<T>& c = m_columns.at(coluna.column);
        if (!c.cellFromRecordOnly || !c.cell)
            return std::nullopt;
        for (const KeptWidth& k : keptWidths())
            if (k.rows.isSharedWith(m_rows) && k.rows.size() == m_rows.size() && k.column == coluna.column &&
                k.bastante == coluna.bastante && k.cell == c.cell.target_type() &&
                k.function == funcaoDe(c.cell) && k.label == c.label && k.sortable == bool(c.sortKey) &&
                k.context == contexto && mesmaOrdem(k.order))
                return k.width;
        return std::nullopt;
    }
    static AppDataCell (*funcaoDe(const std::function<AppDataCell(const T&)>& cell))(const T&) {
        const auto* funcao = cell.template target<AppDataCell (*)(const T&)>();
        return funcao ? *funcao : nullptr;
    }
    // The last widths measured by tables of this row type: a few screens' columns.
    static std::vector<KeptWidth>& keptWidths() {
        static std::vector<KeptWidth> kept = [] {
            recordCaches::registerForget([] { keptWidths().clear(); });
            return std::vector<KeptWidth>();
        }();
        return kept;
    }
    static constexpr size_t kKeptWidths = 16;

    QList<AppDataColumn<T>> m_columns;
    QList<T> m_rows;
    std::optional<std::vector<int>> m_positions; // the rows shown, when not the whole list
    std::optional<int> m_sortedBy;               // the column m_positions rise by, as the screen gave them
    std::vector<AppTextKeys> m_textKeys;         // per place in m_rows
    std::vector<int> m_order;
    mutable std::optional<std::vector<int>> m_listOrder;           // rowsInListOrder() of m_order, once asked
    mutable std::shared_ptr<const std::vector<int>> m_orderShared; // ordemPartilhada() of m_order, once asked
    Model* m_model;
};
