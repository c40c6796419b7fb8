#pragma once

#include <QDate>
#include <functional>

class QDialog;
class QToolButton;
class QWidget;

// The calendar button that sits at the end of a trip date field.
QToolButton* botaoCalendario();

// Opens a calendar over `parent` limited to [primeiro, ultimo], on `inicial` (or the nearest end of the
// range); the date the user activates goes to `escolhida` and closes the calendar. Returns the calendar
// dialog, which deletes itself when closed.
QDialog* abrirCalendario(QWidget* parent, QDate inicial, QDate primeiro, QDate ultimo,
                         std::function<void(QDate)> escolhida);
