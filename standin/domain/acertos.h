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

// The income statement the service holds for a trip, as stored; none when the trip has none (it then reads as
// a statement of zeros).
std::optional<QJsonObject> dreDaViagem(Store& store, const QString& contaId, const QString& viagemId);
void gravarDre(Store& store, const QString& contaId, const QString& viagemId, const QJsonObject& dre);
} // namespace acertos
} // namespace standin
