#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace standin {
class Store;
namespace acertos {
// Stores one settlement record of one kind ("acerto", "tripulacao" or "dono") exactly as given; it is
// listed before every earlier record of its boat and kind.
void inserirRegistro(Store& store, const QString& contaId, const QString& tipo, const QJsonObject& registro);

// Keeps a trip's income statement as given: "/viagens/{id}/dre" answers it instead of the one worked out from
// the trip's sales and expenses.
void gravarDre(Store& store, const QString& contaId, const QString& viagemId, const QJsonObject& dre);

// The settlement tables and their index; records stored before the index are indexed on the first call.
void schema(Store& store);
} // namespace acertos
} // namespace standin
