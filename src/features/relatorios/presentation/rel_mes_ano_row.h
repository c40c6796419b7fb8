#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

class AppDropdown;

// A month drop-down beside a year drop-down; either choice gives the first day of a month.
class RelMesAnoRow : public QWidget {
    Q_OBJECT
public:
    explicit RelMesAnoRow(QWidget* parent = nullptr);
    void setDate(const QDate& date, const QList<int>& anosEscolha);
    AppDropdown* mes() const { return m_mes; }
    AppDropdown* ano() const { return m_ano; }

Q_SIGNALS:
    void dateChosen(const QDate& date);

private:
    AppDropdown* m_mes;
    AppDropdown* m_ano;
    QDate m_date;
};
