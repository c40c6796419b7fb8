#pragma once

#include "core/numeros/dinheiro.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The organisation's consolidated figures, read once from the service's answer: screens read fields.
namespace consolidado {

// A number as it is; anything else by its text with a decimal point; 0 when that does not read.
double num(const QVariant& value);

struct Barco {
    QString barco;
    Dinheiro receita;
    Dinheiro lucro;
    int viagens = 0;
    bool operator==(const Barco&) const = default;
};

struct Leitura {
    Dinheiro receitas;
    Dinheiro aReceber;
    Dinheiro aPagar;
    Dinheiro resultado;
    QList<Barco> porBarco; // in the service's order
    bool operator==(const Leitura&) const = default;
};
// Missing totals read 0; anything but a list of boats reads as no boats, and a boat that is not a map is
// skipped.
Leitura ler(const QVariantMap& map);

} // namespace consolidado

using ConsolidadoFinanceiro = consolidado::Leitura;
