#pragma once

#include "core/numeros/dinheiro.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The records of a trip's production and landing conference, as the trip repository reads and sends them.
// Reading is lenient the way the service's answers need: a value of another kind is read through its text
// form, and only a wrong outer type (a list that is not one) throws ViagemReadError.

// One fish line of a haul: the species as named and the count of units, none when missing or unreadable.
struct LargadaPeixe {
    QString peixe;
    std::optional<double> qtd;
};

// One haul. The fish travel under "tripulacao" both ways.
struct Largada {
    std::optional<QString> id;
    std::optional<QString> data; // as the service holds it; the client only ever sends yyyy-MM-dd
    std::optional<QString> observacoes;
    QList<LargadaPeixe> tripulacao;

    // "id", "data", "observacoes" in text form (missing: none); "tripulacao" a list or missing (empty), its
    // non-map elements skipped; each quantity from "qtd", else "quantidade", else "qtd_lancada".
    static Largada fromJson(const QJsonObject& json);
    // The haul body: "data", "tripulacao" ({"peixe", "qtd"} per line), "observacoes"; a none is left out.
    QJsonObject toJson() const;
};

// The forecast of one species: average weight of a unit in kilograms and price per kilogram.
struct PrevisaoPeixe {
    QString peixe;
    double pesoMedioKg = 0;
    Dinheiro precoKg;
};

// The trip's production forecast: "itens" (absent or not a list: none), map elements only; each number read
// as is, or from its text with "," taken as ".", 0 when that fails.
struct ProducaoPrevisao {
    QList<PrevisaoPeixe> itens;
    static ProducaoPrevisao fromJson(const QJsonObject& json);
};

// One fish of a landing conference.
struct ConferenciaItem {
    QString peixe;
    double qtdLancada = 0;              // produced
    std::optional<double> qtdConferida; // counted; none reads as the produced quantity
    QString justificativa;              // trimmed; empty when none
    bool adicionado = false;            // added during the conference, never produced
};

// A landing conference as stored on the service, and the body that confirms one.
struct Conferencia {
    QString id;   // text form; empty in a body
    QString data; // text form, exactly as received
    QList<ConferenciaItem> itens;

    // "itens" absent gives none; map elements only. Produced from "qtd_lancada", else "quantidade_lancada";
    // each quantity a number as is or its text parsed, produced 0 and counted none when that fails.
    static Conferencia fromJson(const QJsonObject& json);
    // The confirm body: "data" and "itens", each with "peixe", "qtd_lancada", "qtd_conferida" (the produced
    // quantity when none), "justificativa" only when not empty and "adicionado" only when true.
    QJsonObject toJson() const;
};
