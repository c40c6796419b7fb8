/*
 * Turns clicks and plain Enter or Space into one signal, `chosen`, and lets another widget pass
 * its arrow keys in through an event filter. That filter only moves focus and the current row; the
 * choosing is then done by the list's own key handler.
 */
#include "shared/widgets/app_choice_list.h"

#include <QKeyEvent>
#include <QLineEdit>

AppChoiceList::AppChoiceList(QWidget* parent) : QListWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // The current choice shows as the one Enter takes.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(this, &QListWidget::itemClicked, this, &AppChoiceList::chosen);
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // The item is null when no row is current any more, as after the list is cleared.
        if (item && !item->isSelected())
            setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    });
}

// Finds only the line edits that exist at the time of the call, so call it once `field` is built.
void AppChoiceList::takeArrowsFrom(QWidget* field) {
    field->installEventFilter(this);
    // An editor inside a field takes the keys itself.
    for (QLineEdit* line : field->findChildren<QLineEdit*>())
        line->installEventFilter(this);
}

void AppChoiceList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Tests these four modifiers rather than for none, since the keypad's Enter carries a
        // keypad modifier of its own.
        if (QListWidgetItem* item = currentItem();
            item && !(event->modifiers() &
                      (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            event->accept();
            Q_EMIT chosen(item);
            return;
        }
        break;
    default:
        break;
    }
    QListWidget::keyPressEvent(event);
}

bool AppChoiceList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // With the list empty or hidden, the field keeps its arrows.
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && key->modifiers() == Qt::NoModifier &&
            count() > 0 && isVisible()) {
            // The key that enters doesn't also step: with row 2 current, Down lands on row 2, not
            // 3.
            if (!currentItem())
                setCurrentRow(0);
            setFocus(Qt::TabFocusReason);
            scrollToItem(currentItem());
            return true;
        }
    }
    return QListWidget::eventFilter(watched, event);
}
