#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractScrollArea;

// A long list of rows of one height inside a scrolled page: it takes the whole list's height, but row
// widgets exist only where the page shows them (and a screen beyond), so a thousand items cost a screen of
// rows. Rows are made once and given another item as the page scrolls; a new count refills the shown ones.
// Each row is laid out where a column of the same rows would put it, so the page looks the same.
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

private:
    // Puts rows on the items the page shows now.
    void place();
    int rowHeight();
    void watchAncestors();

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
};
