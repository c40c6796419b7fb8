#pragma once

#include <QColor>

class QLayout;
class QWidget;

// Sets the colour a label or editor draws its text with (no style sheet: those re-polish on every change).
void setTextColor(QWidget* widget, const QColor& color);
// Fills a widget's background with one colour.
void setBackgroundColor(QWidget* widget, const QColor& color);
// Deletes every item of a layout, the widgets and layouts in it too (a part built again from new data).
void deleteLayoutItems(QLayout* layout);
