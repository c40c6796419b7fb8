#pragma once

#include "core/numeros/dinheiro.h"
#include "features/financeiro/data/financeiro_models.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

// Money paid out ahead of a settlement, read from the paid payables: crew advances, advances of an
// owner-side receiver and the owner's withdrawals. Pure functions of the payables they are given.

struct AcertoVale {
    QString data;
    QString descricao;
    Dinheiro valor;
    // The payable it was read from; empty for a stored item that names none. A closed settlement keeps it in
    // its stored lists, so what that close settled is known by payable and never settled again.
    QString contaPagarId;
    bool operator==(const AcertoVale&) const = default;
};

// Paid (exactly, not in part) with a payment date.
bool contaPagarEntraNoAcerto(const ContaPagar& c);
// What a counted payable discounts: what was paid, at most its face value; 0 when it does not count, nothing
// was paid or its face value is negative.
Dinheiro valorDescontoContaAcerto(const ContaPagar& c);
bool contaPagarEhValeTripulacao(const ContaPagar& c);
bool contaPagarEhValeReceptor(const ContaPagar& c);
bool contaPagarEhRetiradaDono(const ContaPagar& c);

// Whether a payment date text falls on a day from inicio to fim, both included. A text with a zone counts on
// its UTC day; one without on the day as written. Unreadable texts are outside.
bool dataDentroDoPeriodo(const QString& data, const QDate& inicio, const QDate& fim);

// The payment day a payable counts on: a text with a zone on its UTC day, one without on the day as written;
// invalid when the text does not read.
QDate diaDoPagamentoAcerto(const QString& data);

// One boat's counted payables of one kind with their payment day read once, in the order given: for callers
// that cut many periods from the same payables in one evaluation. Nothing of it outlives that evaluation.
struct ValesIndexados {
    struct Item {
        QDate dia;
        AcertoVale vale;
    };
    QList<Item> itens;
};
ValesIndexados indexarValesAcerto(const QList<ContaPagar>& contas, const QString& barcoId,
                                  bool (*doTipo)(const ContaPagar&));
// Exactly what the *DoPeriodo readers give for the same payables, kind and period.
QList<AcertoVale> valesIndexadosDoPeriodo(const ValesIndexados& vales, const QString& inicio,
                                          const QString& fim);

// The boat's payables of one kind paid in the period (yyyy-mm-dd texts), in the order given; empty when
// either end does not read.
QList<AcertoVale> valesTripulacaoDoPeriodo(const QList<ContaPagar>& contas, const QString& barcoId,
                                           const QString& inicio, const QString& fim);
// Only the advances whose description names the receiver (compared normalised); none for a blank name.
QList<AcertoVale> valesReceptorDoPeriodo(const QList<ContaPagar>& contas, const QString& barcoId,
                                         const QString& inicio, const QString& fim, const QString& usuario);
QList<AcertoVale> retiradasDonoDoPeriodo(const QList<ContaPagar>& contas, const QString& barcoId,
                                         const QString& inicio, const QString& fim);

// The payables, or the items read from them, that an earlier closed settlement has not already settled: a
// window's period starts the day after the last window's last trip, while that window's close took what was
// paid up to the day it was closed.
QList<ContaPagar> contasNaoAcertadas(const QList<ContaPagar>& contas, const QSet<QString>& acertadas);
QList<AcertoVale> valesNaoAcertados(const QList<AcertoVale>& vales, const QSet<QString>& acertadas);
