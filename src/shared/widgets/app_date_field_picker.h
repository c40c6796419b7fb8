#pragma once

#include <QDate>
#include <functional>

class QDialog;
class QToolButton;
class QWidget;

// The calendar button that sits at the end of a trip date field (the kit's drawn calendar glyph).
QToolButton* botaoCalendario();

// Opens the kit's date picker over `parent` limited to [primeiro, ultimo], on `inicial` (or the nearest end
// of the range); the date picked goes to `escolhida` while `parent` still exists. Returns the picker, which
// deletes itself when it closes.
QDialog* abrirCalendario(QWidget* parent, QDate inicial, QDate primeiro, QDate ultimo,
                         std::function<void(QDate)> escolhida);
