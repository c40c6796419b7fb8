#pragma once

#include "features/viagens/data/models/viagem_dre.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The records of a trip's sales and income statement, as the trip repository reads and sends them. Numbers
// are read as the service's other clients read them: a JSON number unchanged, anything else through its text
// form with "." as the decimal mark, 0 when that fails.

// One line of a saved sale.
struct VendaItem {
    QString tipoItem;                 // "peixe" or "subproduto"
    std::optional<QString> peixeId;   // text form
    QString peixeNome;                // text form; empty when absent
    QString produtoNome;              // text form; empty when absent
    std::optional<double> quantidade; // none when absent (a reader then takes the weight)
    double quantidadeKg = 0;
    Dinheiro precoKg;
};

// One saved sale of a trip, as the sales answer and a created sale carry it.
struct Venda {
    QString id; // text form; empty when absent
    std::optional<QString> compradorId;
    QString compradorNome;           // text form; empty when absent
    QString data;                    // ISO date as sent; empty when absent
    Dinheiro total;                  // the service's own total, never recomputed here
    QString status;                  // text form; empty when absent
    QList<QJsonObject> divergencias; // map entries only
    QList<VendaItem> itens;          // map entries only
    std::optional<QString> justificativaDivergencia;

    static Venda fromJson(const QJsonObject& json);
};

// A trip's sales answer: its "items", map entries only, in the answer's order (absent: none).
struct VendasViagem {
    QList<Venda> items;
    static VendasViagem fromJson(const QJsonObject& json);
};

// One line of a sale being created or changed: a species by id, or the by-product by name.
struct VendaItemEnvio {
    bool subproduto = false;
    QString peixeId;                  // species lines
    QString produtoNome;              // by-product lines ("Galha")
    std::optional<double> quantidade; // left out when none (the sale entry sends none for the by-product)
    double quantidadeKg = 0;
    Dinheiro precoKg;
};

// The body of a sale create or update: "data", "comprador_id" (null when none), "itens", and
// "justificativa_divergencia" only when given.
struct VendaEnvio {
    QString data;
    std::optional<QString> compradorId;
    QList<VendaItemEnvio> itens;
    std::optional<QString> justificativaDivergencia;

    QJsonObject toJson() const;
};

// The body that finishes a trip's sales: empty, or the justification when the sales diverge.
struct FechamentoVendas {
    std::optional<QString> justificativaDivergencia;
    QJsonObject toJson() const;
};

// A trip's income statement: the three figures the screens read; none when absent or unreadable (numbers,
// or texts with a decimal comma or point).
struct ViagemDre {
    std::optional<Dinheiro> totalReceitas;
    std::optional<Dinheiro> totalDespesas;
    std::optional<Dinheiro> resultado;
    // The statement's lines and totals as the statement screen shows them.
    dre::Valores valores;
    // The whole statement as the service sent it, for the settlement rules that read it their own way.
    QJsonObject json;

    static ViagemDre fromJson(const QJsonObject& json);
    bool operator==(const ViagemDre&) const = default;
};
