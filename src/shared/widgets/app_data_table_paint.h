#pragma once

// The table's painted parts: its header, its cells and the ring of its current row. Private to the table.

class AppDataTableBase;
class AppDataTableModelBase;
class QHeaderView;
class QStyledItemDelegate;
class QWidget;

namespace app_data_table_detail {

QHeaderView* makeHeaderView(AppDataTableModelBase* model, AppDataTableBase* table);
// Owned by the table.
QStyledItemDelegate* makeCellDelegate(AppDataTableModelBase* model, AppDataTableBase* table);
// The ring stands this far outside the row on each side: the row's text starts at its very edge, and a ring
// inside would cover the first letters.
inline constexpr int kRowRingOutset = 6;
// A sibling of the table in `parent`, drawn with the focus look of `face`.
QWidget* makeRowRing(QWidget* parent, const QWidget* face);

} // namespace app_data_table_detail
