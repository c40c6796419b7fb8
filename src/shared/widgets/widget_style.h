#pragma once

#include <QColor>

class QLayout;
class QWidget;

// Sets the colour a label or editor draws its text with (no style sheet: those re-polish on every change).
void setTextColor(QWidget* widget, const QColor& color);
// Fills a widget's background with one colour.
void setBackgroundColor(QWidget* widget, const QColor& color);
// Shows or hides a part. Showing a widget runs its layout at once, at whatever size it has then: inside a
// page that is not shown yet that size is made up and the pass is thrown away (the page lays everything out
// again when it shows), so there the layout waits for it.
void setVisibleLaidOutLater(QWidget* part, bool visible);
// Deletes every item of a layout, the widgets and layouts in it too (a part built again from new data).
void deleteLayoutItems(QLayout* layout);
