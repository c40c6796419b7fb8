#pragma once

#include <QCalendarWidget>
#include <QDate>

// The month grid of the date picker: pt-BR month and weekday names, weeks from Sunday, no week numbers,
// days painted from the theme (the chosen day filled with the primary colour, today ringed with it, days
// outside the range dimmed and refused). Its own navigation row replaces the toolkit's.
class AppCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit AppCalendar(QWidget* parent = nullptr);

    // The month shown, as its title reads: "março de 2025".
    QString monthTitle() const;
    // The weekday initials of the header row, Sunday first.
    QStringList weekdayNames() const;

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    void restyle();
};
