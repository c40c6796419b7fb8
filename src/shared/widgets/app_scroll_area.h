#pragma once

#include <QScrollArea>

// The scrolling area of a page, a panel or a strip of chips: no frame, its content as wide as it, and no
// Tab stop of its own (Tab goes from control to control; a click on the area still gives it the keys that
// scroll it). Tab into a control below the fold scrolls the control into view. A focused control that is
// hidden (the wide face's heading or table, as the window narrows) hands the focus on without moving the
// page: a reader at the top of a page stays at its top whatever its width does.
class AppScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit AppScrollArea(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void showBarBeforeLayout();
};

// Scrolls the page around `widget` (its nearest enclosing scroll area whose content holds it) so that `rect`,
// in `widget`'s coordinates, is in view with `margin` above and below it; nothing when no area holds it.
void showInPage(QWidget* widget, const QRect& rect, int margin = 8);
