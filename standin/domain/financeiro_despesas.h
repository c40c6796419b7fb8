#pragma once

#include <QJsonObject>
#include <QString>

namespace standin {
class Store;
namespace financeiro_despesas {
// A trip's income statement as GET "/viagens/{id}/dre" answers it: the one kept for the trip (table
// `viagens_dre`), else its sales against its expenses.
QJsonObject dreDaViagem(Store& store, const QString& contaId, const QString& viagemId);
} // namespace financeiro_despesas
} // namespace standin
