/*
 * Drives widgets with simulated key presses and reads the outcome back from the application: the
 * focus widget, the current row or the active popup. The Tab helpers share that one focus, so each
 * call moves it and the next starts from where it was left. tabChainFault() joins the walk, the
 * stop names and the list of usable controls into one verdict. The row helpers open a menu that
 * chooseWithKeys() then works through, while the page helpers set the scroll bar directly.
 */
#include "support/keyboard.h"

#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_tap_target.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace testsupport {

// The first Tab leaves `from`, so `from` comes last in the list if it is a stop. The cap of 100
// ends a walk that never returns to its first stop, as when a later widget keeps Tab for itself.
QList<QWidget*> tabChain(QWidget* from) {
    QTest::keyClick(from, Qt::Key_Tab);
    QWidget* first = QApplication::focusWidget();
    QList<QWidget*> stops;
    for (QWidget* f = first; f && stops.size() < 100;) {
        stops << f;
        QTest::keyClick(f, Qt::Key_Tab);
        f = QApplication::focusWidget();
        if (f == first)
            break;
    }
    return stops;
}

QString describeStop(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("nothing");
    QString name = stopName(widget);
    if (name.isEmpty())
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            name = button->text().isEmpty() ? button->toolTip() : button->text();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), name);
}

// The focus chain is a ring through the window, so meeting the window again ends the search. A
// widget with a focus proxy is passed over because the proxy takes the focus in its place.
QWidget* firstStopOf(QWidget* window) {
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() && w->isEnabled() &&
            w->window() == window)
            return w;
    return nullptr;
}

// The focus is tested before each press, so a widget that already matches costs no key, and a
// limit of 2 means three tests and two presses.
QWidget* tabUntil(const std::function<bool(QWidget*)>& match, int limit, bool backwards) {
    for (int i = 0; i <= limit; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && match(focus))
            return focus;
        if (!focus || i == limit)
            return nullptr;
        QWidget* window = focus->window();
        QTest::keyClick(focus, backwards ? Qt::Key_Backtab : Qt::Key_Tab);
        QCoreApplication::processEvents();
        // The offscreen platform hands the activation back late, if at all, after a popup (a row's menu)
        // closed: the keys go to the window's own focus again, as on a desktop.
        if (!QApplication::activeWindow() && window->isVisible())
            QApplication::setActiveWindow(window);
    }
    return nullptr;
}

QWidget* tabTo(const QString& objectName, int limit, bool backwards) {
    return tabUntil(
        [&objectName](QWidget* w) {
            // The widget's own name is tried first; after that the nearest enclosing text field
            // alone decides, and names further out do not count.
            if (stopName(w) == objectName)
                return true;
            // A kit text field is named; its editor inside is what takes the keys.
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (p->inherits("AppTextField"))
                    return p->objectName() == objectName;
            return false;
        },
        limit, backwards);
}

QString stopName(const QWidget* widget) {
    if (widget->objectName().isEmpty() && qobject_cast<const AppDataTableBase*>(widget->parentWidget()))
        return widget->parentWidget()->objectName();
    return widget->objectName();
}

// Other stops may lie between the expected ones. For the chain c, a, x, b and expected a, b, c,
// the round starts at a and reads a, x, b, c, so all three are found; expected a, c, b finds two
// and fails.
bool inOrderRound(const QStringList& chain, const QStringList& expected) {
    if (expected.isEmpty())
        return true;
    const qsizetype start = chain.indexOf(expected.first());
    if (start < 0)
        return false;
    const QStringList round = chain.mid(start) + chain.mid(0, start);
    qsizetype found = 0;
    for (const QString& name : round)
        found += found < expected.size() && name == expected.at(found);
    return found == expected.size();
}

// A combo box counts once, as itself: its direct children, such as the line edit of an editable
// one, are skipped. A direct AppTapTarget child marks a painted control.
QList<QWidget*> actionableControls(QWidget* area) {
    QList<QWidget*> out;
    for (QWidget* w : area->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || qobject_cast<QHeaderView*>(w) ||
            qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QAbstractItemView*>(w) ||
            w->findChild<AppTapTarget*>(QString(), Qt::FindDirectChildrenOnly))
            out << w;
    }
    return out;
}

// Returns the first fault met, in the order stops, unreached controls, scroll areas. Controls are
// compared by pointer, so unnamed ones are checked as well.
QString tabChainFault(QWidget* window, QWidget* area, const QStringList& stops) {
    const QList<QWidget*> chain = tabChain(window->focusWidget() ? window->focusWidget() : window);
    QStringList names;
    for (QWidget* w : chain)
        names << stopName(w);
    if (!inOrderRound(names, stops))
        return QStringLiteral("stops not in order: ") + names.join(QStringLiteral(", "));
    for (QWidget* w : actionableControls(area))
        if (!chain.contains(w))
            return QStringLiteral("%1 %2 not reached; chain: %3")
                .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                     names.join(QStringLiteral(", ")));
    for (QWidget* w : chain)
        if (qobject_cast<QScrollArea*>(w))
            return QStringLiteral("a scroll area is a stop: ") + w->objectName();
    return {};
}

// No current row counts as -1, so Down leads to the first row. `row` must exist in the table,
// since the loops end on reaching it.
QMenu* openRowMenuWithKeys(AppDataTableBase* table, int row) {
    QWidget* view = table->view();
    while (table->currentRow().value_or(-1) < row)
        QTest::keyClick(view, Qt::Key_Down);
    while (table->currentRow().value_or(-1) > row)
        QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    QMenu* menu = nullptr;
    // The condition stores the popup as it tests it, so `menu` is set once it holds; a popup that
    // is not a QMenu does not satisfy it.
    const bool opened =
        waitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); });
    return opened ? menu : nullptr;
}

// Each direction gets at most one press more than there are rows, so an unreachable row ends the
// loop with another row current.
void moveToRowWithKeys(AppRowList* list, int row) {
    const auto atual = [list] { return list->currentIndex().isValid() ? list->currentIndex().row() : -1; };
    for (int i = 0; atual() < row && i <= list->rowCount(); ++i)
        QTest::keyClick(list, Qt::Key_Down);
    for (int i = 0; atual() > row && i <= list->rowCount(); ++i)
        QTest::keyClick(list, Qt::Key_Up);
}

QMenu* openRowMenuWithKeys(AppRowList* list, int row) {
    moveToRowWithKeys(list, row);
    QTest::keyClick(list, Qt::Key_Return);
    QMenu* menu = nullptr;
    const bool opened =
        waitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); });
    return opened ? menu : nullptr;
}

// The label must equal the action's text exactly, including any "&" for a mnemonic. Return is
// pressed only with that action active, so an absent label triggers nothing and leaves the menu
// open.
bool chooseWithKeys(QMenu* menu, const QString& label) {
    for (int i = 0;
         i <= menu->actions().size() && !(menu->activeAction() && menu->activeAction()->text() == label); ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    if (!menu->activeAction() || menu->activeAction()->text() != label)
        return false;
    QTest::keyClick(menu, Qt::Key_Return);
    return true;
}

QScrollBar* scrollPageToRow(AppDataTableBase* table, int row) {
    QScrollArea* area = nullptr;
    for (QWidget* w = table->parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    if (!area || !area->widget())
        return nullptr;
    QTableView* view = table->view();
    const int top = view->viewport()->mapTo(area->widget(), QPoint(0, view->rowViewportPosition(row))).y();
    QScrollBar* bar = area->verticalScrollBar();
    // Puts the row a third of the view below its top: a row at 900 in a view 600 high asks for
    // 700, or the maximum if lower. A row at 150 asks for -50, which the bar clamps to its
    // minimum.
    bar->setValue(std::min(bar->maximum(), top - area->viewport()->height() / 3));
    return bar->value() > 0 ? bar : nullptr;
}

QScrollBar* scrollPageToRow(AppRowList* list, int row) {
    QScrollArea* area = nullptr;
    for (QWidget* w = list->parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    if (!area || !area->widget())
        return nullptr;
    const int top = list->viewport()->mapTo(area->widget(), list->rowRect(row).topLeft()).y();
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(std::min(bar->maximum(), top - area->viewport()->height() / 3));
    return bar->value() > 0 ? bar : nullptr;
}

// If `stay` is destroyed the guarded pointer turns null, and from then on only focus inside a
// panel is excused. Names are stored as text at once, so the list outlives the widgets.
FocusStrays::FocusStrays(QWidget* stay) : m_stay(stay) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || now == m_stay || AppModalPanel::of(now) || (m_stay && now->isAncestorOf(m_stay)))
            return;
        m_seen << QStringLiteral("%1 \"%2\"")
                      .arg(QString::fromLatin1(now->metaObject()->className()), now->objectName());
    });
}

} // namespace testsupport
