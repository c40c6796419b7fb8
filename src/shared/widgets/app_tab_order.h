#pragma once

class QWidget;

// Threads the Tab chain of `root`'s controls in the order its layouts place them: a column top to bottom,
// a row left to right, a grid row by row, a scroll area's content in its place, and the children of a widget
// that places them itself (a list that makes only the rows in view) as it places them, top to bottom, then
// left to right. Qt appends every widget to the end of the window's chain when it is made, so rows and
// buttons a screen makes after the page (a list filled when its data arrives, a card's rows shown when it
// expands, the narrow bar's buttons) would come after everything else. Widgets outside layouts keep their
// place.
void threadTabOrder(QWidget* root);

// Keeps `page` threaded: again after changes of its layouts, coalesced while they come in a burst, and always
// before a key press is delivered.
void keepTabOrderThreaded(QWidget* page);

// The controls inside `widget` changed without a layout hearing of it (rows made, or given other items, by
// a widget that places them itself): the page kept threaded around it is threaded again before the next key
// press. Nothing where no page around it is kept threaded.
void threadTabOrderSoon(QWidget* widget);
