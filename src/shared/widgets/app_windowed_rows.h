#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractScrollArea;

// A long list of rows of one height inside a scrolled page: it takes the whole list's height, but row
// widgets exist only where the page shows them (and a screen beyond), so a thousand items cost a screen of
// rows. Rows are made once and given another item as the page scrolls; a new count refills the shown ones,
// each on its item. Each row is laid out where a column of the same rows would put it, so the page looks the
// same. Rows that take the keys take them in the order of their items, as a column's would: the first and
// the last item's rows exist wherever the page is (Tab from the control before the list comes to the first,
// Shift+Tab from the one after it to the last), Tab and Shift+Tab from a row make the next or previous
// item's row and bring it into view, and the row with the focus stays made as the page scrolls.
class AppWindowedRows : public QWidget {
    Q_OBJECT
public:
    using Make = std::function<QWidget*()>;
    using Fill = std::function<void(QWidget* row, qsizetype index)>;
    AppWindowedRows(Make make, Fill fill, QWidget* parent = nullptr);

    void setCount(qsizetype count);
    // The gap between two rows, as a column's spacing puts it.
    void setSpacing(int spacing);
    qsizetype count() const { return m_count; }
    // The rows that exist now, in the order of their items.
    QList<QWidget*> rows() const;
    // The item a row shows; -1 for a row not in use.
    qsizetype indexOf(const QWidget* row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Puts rows on the items the page shows now, and on those the keys need.
    void place();
    int rowHeight();
    void watchAncestors();
    // The item whose row holds `widget`, or -1.
    qsizetype itemHolding(const QWidget* widget) const;
    // Whether a made row takes the keys (the first one made tells).
    void learnFocus(QWidget* row);

    Make m_make;
    Fill m_fill;
    qsizetype m_count = 0;
    int m_rowHeight = -1;
    int m_spacing = 0;
    QList<QWidget*> m_free;
    QHash<qsizetype, QWidget*> m_shown;
    QList<QPointer<QObject>> m_watched;
    QPointer<QAbstractScrollArea> m_area;
    bool m_placing = false;
    std::optional<bool> m_rowsTakeFocus;
    qsizetype m_wanted = -1; // an item whose row the keys are going to
};
