#pragma once

#include <QObject>

class QString;
class QVBoxLayout;
class QWidget;

// The panel of the shell's bottom sheets: handle, title and a column for the rows (returned in rowsOut);
// its fill and corner radius are properties that SheetBackground paints.
QWidget* sheetPanel(QWidget* tokensFrom, const QString& title, QVBoxLayout** rowsOut, int radius);

// Paints a sheet's rounded top on its own background.
class SheetBackground : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override;
};
