#pragma once

#include <QString>

namespace standin {
class Store;
namespace viagens_vendas {

// The demo's sales of a worked trip whose statement it keeps: three sales paid at once ("Pago", no
// receivable), to the demo's three buyers, of the demo's species, adding up to the statement's revenue to the
// cent and dated on the trip's reference day, so the buyers' and production reports hold the revenue the
// statements report for the same trips and years. Replaces the trip's earlier demo sales. Call inside the
// caller's transaction; an organisation without the demo buyers gets none.
void venderReceitaDemo(Store& store, const QString& contaId, const QString& viagemId, double receita,
                       const QString& data);

} // namespace viagens_vendas
} // namespace standin
