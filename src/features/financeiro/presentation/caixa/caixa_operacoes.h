#pragma once

#include "features/barcos/data/barco.h"

#include <QString>
#include <QWidget>
#include <optional>

class AppDialog;
class CaixaScreen;
class ProviderContainer;

// The three manual operations of the main cash box (adjustment, transfer between boats' boxes, loan).
// Each dialog stays open and busy until its write has a definite answer; a failure keeps what was typed,
// and confirming the same values again repeats the same Idempotency-Key. While a write runs the screen's
// action cards take no second operation.
void instalarOperacoesCaixa(CaixaScreen* screen, ProviderContainer& container);

// The boats a transfer may go to: every other boat, in list order.
QList<Barco> destinosTransferencia(const QList<Barco>& barcos, const QString& origemId);
