#pragma once

#include "features/financeiro/presentation/despesas/despesas_avulsas_logica.h"

#include <QWidget>

class QLabel;

// The period card of the finance screens that filter by period: a calendar icon, "Período" over the period
// ("01/03/26 a 31/03/26") and a chevron; the whole card is one target that asks for a new period (first day,
// then last day, from 1 January 2020 to 31 December five years on). It keeps the period, the current month
// at first; a cancelled choice changes nothing.
class PeriodoFiltroCard : public QWidget {
    Q_OBJECT
public:
    explicit PeriodoFiltroCard(QWidget* parent = nullptr);

    const PeriodoFinanceiro& periodo() const { return m_periodo; }
    // Sets the period (and tells it) when it differs.
    void setPeriodo(const PeriodoFinanceiro& periodo);
    QString label() const;
    // Opens the period choice (what a click does).
    void selecionar();
    // A choice is up (its steps still open or closing).
    bool escolhendo() const { return m_escolhendo; }

Q_SIGNALS:
    void periodoAlterado(const PeriodoFinanceiro& periodo);

private:
    void restyle();

    PeriodoFinanceiro m_periodo;
    QLabel* m_icon;
    QLabel* m_caption;
    QLabel* m_label;
    QLabel* m_chevron;
    bool m_escolhendo = false;
};
