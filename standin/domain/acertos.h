#pragma once

#include <QJsonObject>
#include <QString>

namespace standin {
class Store;
namespace acertos {
// Stores one settlement record of one kind ("acerto", "tripulacao" or "dono") exactly as given; it is
// listed before every earlier record of its boat and kind.
void inserirRegistro(Store& store, const QString& contaId, const QString& tipo, const QJsonObject& registro);
} // namespace acertos
} // namespace standin
