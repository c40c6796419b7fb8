#pragma once

#include "shared/widgets/app_calendar.h"
#include "shared/widgets/app_dialog.h"

#include <QCalendarWidget>
#include <QDate>
#include <optional>

class QLabel;
class AppChoiceList;
class QStackedWidget;
class QToolButton;

// The date picker dialog: a header with the chosen date, the month with its navigation and a year list, and
// "Cancelar" and "OK". One click on a day picks it and closes the picker; "OK" (or Enter) confirms the day
// chosen with the keyboard or the day it opened on; "Cancelar", Escape and a click outside give none. Only
// days from `first` to `last` can be chosen; an initial day outside them opens on the nearest end.
class AppDatePickerDialog : public AppDialog {
    Q_OBJECT
public:
    AppDatePickerDialog(QWidget* context, QDate initial, QDate first, QDate last);

    // Opens the picker over the context and answers the picked day, or none.
    static QCoro::Task<std::optional<QDate>> pick(QWidget* context, QDate initial, QDate first, QDate last);

    // A period of days, both ends included.
    struct Range {
        QDate start;
        QDate end;
    };
    // Asks for a period in two steps over the context: its first day ("Início do período"), then its last
    // day ("Fim do período", from the first day chosen on). Cancelling either step answers none. Each step
    // opens on the matching end of `initial`, kept within the range.
    static QCoro::Task<std::optional<Range>> pickRange(QWidget* context, Range initial, QDate first,
                                                       QDate last);

    // The caption above the chosen date ("Selecionar data" unless set).
    void setCaption(const QString& caption);
    QString caption() const;

    QDate selectedDate() const;
    AppCalendar* calendar() const { return m_calendar; }
    // The header's date, as it reads: "qua., 5 de mar. de 2025".
    QString headerText() const;
    // The years the year list offers, oldest first.
    QList<int> years() const;
    bool isChoosingYear() const;
    // Shows the year list (true) or the month (false).
    void setChoosingYear(bool choosing);
    // Shows the given year in the month grid (what a click in the year list does).
    void chooseYear(int year);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildNavigation();
    void buildYears(QDate first, QDate last);
    void syncHeader();
    void restyleHeader();

    AppCalendar* m_calendar;
    QStackedWidget* m_pages;
    AppChoiceList* m_years;
    QWidget* m_headerBand;
    QLabel* m_headerCaption;
    QLabel* m_headerDate;
    QToolButton* m_monthButton;
    QToolButton* m_previous;
    QToolButton* m_next;
};

// The calendar button at the end of a date field ("calendario"): the kit's drawn calendar glyph, tinted with
// the secondary text colour.
QToolButton* appDateFieldButton(QWidget* parent = nullptr);
