#pragma once

#include "features/financeiro/data/financeiro_models.h"

#include <QDate>
#include <QList>
#include <QString>

// Money paid out ahead of a settlement, read from the paid payables: crew advances, advances of an
// owner-side receiver and the owner's withdrawals. Pure functions of the payables they are given.

struct AcertoVale {
    QString data;
    QString descricao;
    double valor = 0;
    bool operator==(const AcertoVale&) const = default;
};

// Paid ("paga" exactly) with a payment date.
bool contaPagarEntraNoAcerto(const ContaPagar& c);
// What a counted payable discounts: what was paid, at most its face value; 0 when it does not count, nothing
// was paid or its face value is negative.
double valorDescontoContaAcerto(const ContaPagar& c);
bool contaPagarEhValeTripulacao(const ContaPagar& c);
bool contaPagarEhValeReceptor(const ContaPagar& c);
bool contaPagarEhRetiradaDono(const ContaPagar& c);

// Whether a payment date text falls on a day from inicio to fim, both included. A text with a zone counts on
// its UTC day; one without on the day as written. Unreadable texts are outside.
bool dataDentroDoPeriodo(const QString& data, const QDate& inicio, const QDate& fim);

// The boat's payables of one kind paid in the period (yyyy-mm-dd texts), in the order given; empty when
// either end does not read.
QList<AcertoVale> valesTripulacaoDoPeriodo(const QList<ContaPagar>& contas, const QString& barcoId,
                                           const QString& inicio, const QString& fim);
// Only the advances whose description names the receiver (compared normalised); none for a blank name.
QList<AcertoVale> valesReceptorDoPeriodo(const QList<ContaPagar>& contas, const QString& barcoId,
                                         const QString& inicio, const QString& fim, const QString& usuario);
QList<AcertoVale> retiradasDonoDoPeriodo(const QList<ContaPagar>& contas, const QString& barcoId,
                                         const QString& inicio, const QString& fim);
