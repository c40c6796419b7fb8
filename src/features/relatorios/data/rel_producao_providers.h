#pragma once

#include "core/numeros/dinheiro.h"
#include "core/state/provider.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The "Produção" report: kilograms and revenue per species for a year, a range of months or one trip.

// One species line.
struct ProducaoItem {
    QString peixe;
    double kg = 0;
    Dinheiro valor;
    Dinheiro precoMedio; // per kilogram
    // A "peixe" that is not a text refuses the answer.
    static ProducaoItem fromJson(const QJsonObject& json);
};
// The answer must be a list of objects.
QList<ProducaoItem> producaoFromJson(const QJsonValue& body);

struct ProducaoKey {
    int ano = 0;
    std::optional<QString> escopoId;
    QDate fim;
    QDate inicio;
    QString tipo;
    std::optional<QString> viagemId;
    bool operator==(const ProducaoKey&) const = default;
};
std::size_t qHash(const ProducaoKey& k, std::size_t seed = 0);

// data_inicio, data_fim (a trip covers 2000-01-01 to 2099-12-31), barco_id (not for none or "todos"),
// viagem_id (only for a chosen trip in the trip mode).
QList<std::pair<QString, QString>> producaoQuery(const ProducaoKey& key);
QList<std::pair<QString, QString>> producaoExportQuery(const ProducaoKey& key);

// Kept per key until sign-out.
extern const FutureProviderFamily<QList<ProducaoItem>, ProducaoKey> relProducaoDataProvider;

// A weight: from 1000 kg in tonnes with one decimal, below that in kilograms with one decimal only when it
// is more than 0,05 away from a whole number.
QString relFmtPeso(double kg);

struct ProducaoTotais {
    double kg = 0;
    Dinheiro valor;
    int especies = 0;
};
ProducaoTotais producaoTotais(const QList<ProducaoItem>& itens);
