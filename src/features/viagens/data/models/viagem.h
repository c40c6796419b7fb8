#pragma once

#include "features/viagens/data/models/viagem_status.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// A trip JSON whose required texts are missing or of the wrong type. It is a reading failure, not a user
// message: it reaches whoever asked for the record unchanged.
class ViagemReadError : public std::runtime_error {
public:
    explicit ViagemReadError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// One fishing trip of one boat, as the service keeps it. Immutable by convention: a change of a trip is
// always a new read from the service.
struct Viagem {
    QString id;
    QString barcoId;
    int numero = 0;
    ViagemStatus status;
    std::optional<QString> dataSaida;   // yyyy-mm-dd as the service sends it; never parsed here
    std::optional<QString> dataRetorno; // yyyy-mm-dd
    std::optional<QString> observacoes;
    QString criadoEm;
    QList<QJsonObject> tripulacaoSnapshot;
    bool importada = false;
    std::optional<QString> loteImportacao;

    // Throws ViagemReadError when a required text is absent/null/not a text, an optional text is not a
    // text, or "importada" is not a bool.
    static Viagem fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// One page of the trip list: its trips, read as records, and the total the service reports when it is an
// integer (a missing or non-integer "total" gives none).
struct ViagemPagina {
    QList<Viagem> items;
    std::optional<qint64> total;

    // Throws ViagemReadError when "items" is not a list or one of its trips cannot be read.
    static ViagemPagina fromJson(const QJsonObject& json);
};

namespace viagem_json {
// Lenient integer: a number gives its integer part cut toward zero; anything else is read from its text
// form, and a text that is not an integer gives 0.
int safeInt(const QJsonValue& value);
// A list's object elements in their order; anything that is not a list gives an empty list.
QList<QJsonObject> safeListMap(const QJsonValue& value);
} // namespace viagem_json

// False only for Fechada and Acertada; texts outside the order count as still in the flow.
bool viagemAbertaOuEmFluxo(const ViagemStatus& status);
// True exactly for Fechada and Acertada.
bool viagemFinanceiroFechadoOuAcertada(const ViagemStatus& status);
// The stage's name; a text outside the flow as it came.
QString viagemStatusLabel(const ViagemStatus& status);
QString viagemStatusInfo(const Viagem& viagem);
