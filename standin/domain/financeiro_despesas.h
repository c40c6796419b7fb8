#pragma once

#include <QJsonObject>
#include <QString>

namespace standin {
class Store;
namespace financeiro_despesas {
// A trip's income statement as "/viagens/{id}/dre" answers it: the one kept as it came, else its sales
// against its expenses. The caller holds the store's lock.
QJsonObject dreDaViagem(Store& store, const QString& contaId, const QString& viagemId);
} // namespace financeiro_despesas
} // namespace standin
