#pragma once

#include "features/financeiro/presentation/despesas_avulsas_logica.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <optional>

class QWidget;

// Asks for a period of days: a start and an end, each from the date picker within [primeiro, ultimo], opened
// on `atual`. "OK" is offered while the start is not after the end. Answers the chosen period, or none when
// it was closed without one.
QCoro::Task<std::optional<PeriodoFinanceiro>>
escolherPeriodoFinanceiro(QWidget* context, PeriodoFinanceiro atual, QDate primeiro, QDate ultimo);
