#pragma once

#include "design/tokens/app_colors.h"
#include "shared/widgets/app_status_badge.h"

class AppEmptyState;

#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <concepts>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// What one row of an AppRowList shows: a bold title with an optional small muted tag beside it ("Histórico"),
// a subtitle under it in the secondary colour that wraps, and at the right a trailing text, drawn as a pill
// or as plain semi-bold text. Colours are tokens, read when painted.
struct AppListRow {
    QString title;
    QString tag;
    QString subtitle;
    QString trailing;
    bool trailingPill = true;
    AppBadgeTones trailingTones; // a pill's colours; plain text takes `trailingTones.text`
    // A small pill under a plain trailing text (a status under an amount); none when empty.
    QString trailingBadge;
    AppBadgeTones trailingBadgeTones;
    bool activatable = false;
    bool fadedWhenInert = false; // drawn at 45 % when it cannot be activated
};

// Rows built on demand from the model's records: only what is painted or measured is built.
class AppRowListModelBase : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    virtual AppListRow rowAt(int row) const = 0;
    // What names a shown row's record across new records (empty: nothing does), and the shown row of the
    // record so named (-1: none): the list's current row follows its record.
    virtual QString keyAt(int row) const {
        Q_UNUSED(row);
        return {};
    }
    virtual int rowOfKey(const QString& key) const {
        Q_UNUSED(key);
        return -1;
    }
    // Every record, shown or not (a limit shows the first ones): the list measures the hidden ones while
    // idle, so showing them all later costs no measuring.
    virtual int recordCount() const = 0;
    QVariant data(const QModelIndex& index, int role) const override;

    // After new records: for each one, the record before them whose row reads the same (its height still
    // holds), or -1. Empty when nothing was carried over.
    const std::vector<int>& carriedRows() const { return m_carried; }

protected:
    std::vector<int> m_carried;
};

// The records of a list and how each becomes a row. Shows the first `limit` records (all without one).
template <typename T> class AppRowListModel final : public AppRowListModelBase {
public:
    explicit AppRowListModel(std::function<AppListRow(const T&)> build, QObject* parent = nullptr)
        : AppRowListModelBase(parent), m_build(std::move(build)) {
        // A record with an id is named by it.
        if constexpr (requires(const T& t) {
                          { t.id } -> std::convertible_to<QString>;
                      })
            m_key = [](const T& t) { return QString(t.id); };
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid())
            return 0;
        return m_limit ? std::min<int>(*m_limit, int(m_records.size())) : int(m_records.size());
    }
    AppListRow rowAt(int row) const override { return m_build(m_records.at(row)); }
    int recordCount() const override { return int(m_records.size()); }

    const QList<T>& records() const { return m_records; }
    const T& record(int row) const { return m_records.at(row); }

    // Tells when two records give the same row (the builder's view unchanged), so that a reload keeps the
    // heights of the rows it did not change.
    void setSameRow(std::function<bool(const T&, const T&)> same) { m_same = std::move(same); }
    // What names a record across reloads, where the record has no text `id` (see keyAt).
    void setRecordKey(std::function<QString(const T&)> key) { m_key = std::move(key); }
    QString keyAt(int row) const override {
        return m_key && row >= 0 && row < rowCount() ? m_key(m_records.at(row)) : QString();
    }
    int rowOfKey(const QString& key) const override {
        if (!m_key || key.isEmpty())
            return -1;
        for (int i = 0, n = rowCount(); i < n; ++i)
            if (m_key(m_records.at(i)) == key)
                return i;
        return -1;
    }

    // New records: the rows are laid out again. `sameView` says the builder reads records as it did
    // before; then the rows of records equal to earlier ones keep their heights, and when every row reads as
    // before at its place (a reload of an unchanged list) the view keeps its rows and their layout as they
    // are: only the records behind them change. Returns the records replaced, for a caller that lets them
    // go elsewhere.
    QList<T> setRecords(QList<T> records, bool sameView = false) {
        m_carried.clear();
        if (sameView && m_same && !m_records.isEmpty())
            carry(records);
        QList<T> before;
        if (everyRowInPlace()) {
            before = std::exchange(m_records, std::move(records));
            m_carried.clear();
            return before;
        }
        beginResetModel();
        before = std::exchange(m_records, std::move(records));
        endResetModel();
        m_carried.clear();
        return before;
    }
    // Shows more or fewer of the same records; the rows already shown stay as they are.
    void setLimit(std::optional<int> limit) {
        const int before = rowCount();
        m_limit = limit;
        const int after = rowCount();
        if (after > before) {
            beginInsertRows({}, before, after - 1);
            endInsertRows();
        } else if (after < before) {
            beginRemoveRows({}, after, before - 1);
            endRemoveRows();
        }
    }
    std::optional<int> limit() const { return m_limit; }
    // The rows' look changed without their records (a flag the builder reads).
    void rowsRestyled() {
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    }

private:
    bool everyRowInPlace() const {
        if (m_carried.empty() || m_carried.size() != size_t(m_records.size()))
            return false;
        for (size_t i = 0; i < m_carried.size(); ++i)
            if (m_carried[i] != int(i))
                return false;
        return true;
    }
    // A record is matched with the one at its place, or at its place shifted by the change in count (records
    // added or removed at the top); cheap, and enough for a reload of the same list.
    void carry(const QList<T>& next) {
        const int n = int(next.size()), before = int(m_records.size());
        const int shift = before - n;
        m_carried.assign(size_t(n), -1);
        for (int i = 0; i < n; ++i) {
            for (int j : {i, i + shift}) {
                if (j >= 0 && j < before && m_same(next.at(i), m_records.at(j))) {
                    m_carried[size_t(i)] = j;
                    break;
                }
            }
        }
    }

    std::function<AppListRow(const T&)> m_build;
    std::function<bool(const T&, const T&)> m_same;
    std::function<QString(const T&)> m_key;
    QList<T> m_records;
    std::optional<int> m_limit;
};

// Sets a list view up for rows its delegate paints inside a page that scrolls: no frame, no scroll bars, no
// selection or editing, rows of any height laid out to the pixel and again on a resize; it takes the width
// it is given and as much height as it sets.
void setUpPaintedList(QListView* list);

// The rows of a card, thin dividers between them, as tall as all its rows (the screen around it scrolls). A
// row that can be activated shows a light hover and the pointing hand and is activated by a click, Enter,
// Return or Space; arrows move between rows and keep the current one in view of the enclosing scroll area;
// Tab enters and leaves the list. Rows are painted from the model, never one widget per row, so thousands
// of rows lay out in a few milliseconds and a theme switch is a repaint. New records keep the current row
// on its record (its key), or at its place when the record has gone: after a write reloads the list, the
// keys are where the user left them, never back on the first row. With an empty state, a list without rows
// shows it in their place and takes no focus.
class AppRowList : public QListView {
    Q_OBJECT
public:
    static constexpr int kPaddingX = 4;
    static constexpr int kPaddingY = 10;
    static constexpr qreal kInertOpacity = 0.45;

    explicit AppRowList(QWidget* parent = nullptr);
    void setRowModel(AppRowListModelBase* model);
    AppRowListModelBase* rowModel() const { return m_model; }

    int rowCount() const;
    AppListRow row(int row) const { return m_model->rowAt(row); }
    // Where a row is drawn, in this widget's coordinates.
    QRect rowRect(int row) const;
    std::optional<int> hoveredRow() const { return m_hovered; }
    // Activates a row when it allows it; returns whether it did.
    bool activate(int row);
    // Where a row's menu opens, in global coordinates: at the pointer when it is on the row (a click), else
    // under the row (the keys).
    QPoint menuAnchor(int row) const;

    // Measuring, shared with the delegate: the height of a row at a given width.
    int rowHeightAt(int row, int width) const;

    // What shows in place of the rows while there are none.
    void setEmptyState(const QIcon& icon, const QString& message);
    AppEmptyState* emptyState() const { return m_empty; }
    bool isShowingEmptyState() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void rowActivated(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

public:
    // A hidden list (its section loading) is laid out when it shows.
    void doItemsLayout() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool viewportEvent(QEvent* event) override;

private:
    void relayout();
    // Around a reset of the model: the current row's key and place, then the row they name now.
    void keepCurrent();
    void giveCurrentBack();
    void setHovered(std::optional<int> row);
    void ensureRowVisible(int row);
    // Heights of the shown rows, measured where not known yet.
    const std::vector<int>& heights() const;
    void invalidateHeights();
    // New records: the heights of rows the model carried over are kept, the others measured again.
    void carryHeights();
    void measureWhileIdle();

    AppRowListModelBase* m_model = nullptr;
    std::optional<int> m_hovered;
    // Heights of every record at m_heightsWidth (-1: not measured yet), kept until the records or the width
    // change; the first rowCount() are the shown rows.
    mutable std::vector<int> m_heights;
    mutable std::vector<int> m_shown;
    mutable int m_heightsWidth = -1;
    bool m_idleScheduled = false;
    int m_total = 0;
    int m_layoutWidth = -1; // the width m_total was measured at
    struct KeptCurrent {
        QString key;
        int row;
    };
    std::optional<KeptCurrent> m_keptCurrent;
    bool m_givingCurrentBack = false;
    AppEmptyState* m_empty = nullptr;
};
