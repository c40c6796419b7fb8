#pragma once

// Driving screens with the keys alone, as a user without a mouse does.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class AppDataTableBase;
class AppRowList;
class QMenu;
class QScrollBar;
class QWidget;

namespace testsupport {

// Tab from `from` round the chain until the focus comes back to the first stop: the stops, in order.
QList<QWidget*> tabChain(QWidget* from);

// A control as a failure's text names it: its class and its object name, or what it reads.
QString describeStop(const QWidget* widget);

// Where Tab starts in `window` when nothing there has the focus: its first control the keys reach.
QWidget* firstStopOf(QWidget* window);

// Presses Tab from the focus (Shift+Tab when `backwards`) until `match` holds for the focused widget, at most
// `limit` times: that widget, or null.
QWidget* tabUntil(const std::function<bool(QWidget*)>& match, int limit = 150, bool backwards = false);
// The same up to the shown control of that object name (a field's editor for a kit text field).
QWidget* tabTo(const QString& objectName, int limit = 150, bool backwards = false);

// What a Tab stop is called: its object name, or its kit table's for a table's view.
QString stopName(const QWidget* widget);

// Whether `expected` appear in this order round the cyclic `chain` of stop names.
bool inOrderRound(const QStringList& chain, const QStringList& expected);

// Tabs round the chain of `window` from its focus: empty when the named `stops` come in this order round it,
// every control a user can act on in `area` is a stop and no scroll area is one; else what is wrong.
QString tabChainFault(QWidget* window, QWidget* area, const QStringList& stops);

// What a user can act on inside `area` as it shows now: buttons, drop-downs, fields, lists and tables, and
// painted controls. The tables' column titles are left out: a click on them sorts, the keys do not.
QList<QWidget*> actionableControls(QWidget* area);

// With the keys on `table`, the arrows move its current row to `row` and Enter opens the row's menu: the
// menu, or null when none opened.
QMenu* openRowMenuWithKeys(AppDataTableBase* table, int row);
// The same on a list of rows.
QMenu* openRowMenuWithKeys(AppRowList* list, int row);
// The arrows move the list's current row to `row`.
void moveToRowWithKeys(AppRowList* list, int row);

// Down through `menu` to the action of that label, then Enter; false when the menu has none.
bool chooseWithKeys(QMenu* menu, const QString& label);

// Scrolls the page around `table` so that its row `row` stands some way below the top of the page's view,
// the page away from its top: a place a reload must give back. The page's scroll bar, or null when the page
// is too short to scroll there.
QScrollBar* scrollPageToRow(AppDataTableBase* table, int row);
QScrollBar* scrollPageToRow(AppRowList* list, int row);

// The widgets the application's focus went to while this watches, other than `stay`, the holders of the
// part it lies in (where the focus waits while that part reloads) and what lies inside a panel over the
// page: where the keys wandered off to (the side bar behind the page, whose next Enter opens another screen).
class FocusStrays : public QObject {
public:
    explicit FocusStrays(QWidget* stay);
    QStringList seen() const { return m_seen; }

private:
    QPointer<QWidget> m_stay;
    QStringList m_seen;
};

} // namespace testsupport
