#pragma once

#include "core/numeros/dinheiro.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// A trip's income statement read once from the service's answer: its lines per section and its totals.
namespace dre {

struct Item {
    QString categoria;
    std::optional<QString> descricao;
    // The month an expense belongs to ("yyyy-MM"), when the service sent one as text.
    std::optional<QString> competenciaMes;
    Dinheiro valor;
    bool operator==(const Item&) const = default;
};

struct Valores {
    QList<Item> despesasFixas;
    QList<Item> despesasVariaveis;
    QList<Item> receitas;
    Dinheiro totalDespesas;
    Dinheiro totalReceitas;
    bool operator==(const Valores&) const = default;
};

// A number as it is; any other value (null included) by its text with a decimal point, 0 when that does not
// read ("1234.5" -> 1234.5, "1.234,50" -> 0).
double numero(const QJsonValue& value);
// The maps of a list, in order; anything else is skipped. A missing or null value is an empty list.
QList<Item> itensDe(const QJsonValue& value);
Valores valoresDe(const QJsonObject& map);

} // namespace dre
