#pragma once

#include "features/financeiro/data/financeiro_models.h"

#include <QList>
#include <QString>
#include <optional>

// What is still open on a payable or a receivable, and the open totals of a list of them. The payables and
// receivables screens, the finance hub and the dashboard all read these, so one amount is never shown with
// two values.

// Open balance: 0 when paid; else saldoPendente when above 0; else valor − valorPago when above 0; else
// valor.
Dinheiro saldoPagar(const ContaPagar& c);
// Open amount: 0 when received; valor for a credit; saldoPendente when above 0; saldoPendente (zero or
// below) once something was received; else valor.
Dinheiro saldoReceber(const ContaReceber& c);

// Still to be received: Aberta, Vencida and Parcial (a credit is the buyer's, not money coming in).
bool receberEmAberto(const ContaReceber& c);

// The open amounts of the receivables still to be received, of one boat or (none) of every boat.
Dinheiro totalAReceberEmAberto(const QList<ContaReceber>& contas, const std::optional<QString>& barcoId);
// The open balances of every payable not yet paid, whatever its status, of one boat or of every boat.
Dinheiro totalAPagarEmAberto(const QList<ContaPagar>& contas, const std::optional<QString>& barcoId);
