#pragma once

#include <QListWidget>

// A list of choices that chooses as a user expects by every means: a click on a choice, or Enter or Space
// on the current one (the arrows move it; the list's first choice is current when the keys come in). A
// field the choices are searched from can hand its Down and Up keys on to the list (takeArrowsFrom), so
// Down + Enter chooses from the search field as well.
class AppChoiceList : public QListWidget {
    Q_OBJECT
public:
    explicit AppChoiceList(QWidget* parent = nullptr);

    // Down or Up pressed in `field` (a search field above the list) move the keys into the list, on its
    // current choice (the first when none is).
    void takeArrowsFrom(QWidget* field);

Q_SIGNALS:
    void chosen(QListWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
