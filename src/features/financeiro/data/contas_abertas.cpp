/*
 * Works out what is left to pay or receive on one record and adds it up over a list. The totals
 * first filter by status and boat, then take each amount from saldoPagar or saldoReceber.
 */
#include "features/financeiro/data/contas_abertas.h"

Dinheiro saldoPagar(const ContaPagar& c) {
    if (c.status == EstadoContaPagar::Paga)
        return Dinheiro();
    if (c.saldoPendente > Dinheiro())
        return c.saldoPendente;
    // With valor 1000, valorPago 400 and no saldoPendente, 600 is open.
    if (c.valor - c.valorPago > Dinheiro())
        return c.valor - c.valorPago;
    return c.valor;
}

Dinheiro saldoReceber(const ContaReceber& c) {
    if (c.status == EstadoContaReceber::Recebida)
        return Dinheiro();
    if (c.status == EstadoContaReceber::Credito)
        return c.valor;
    if (c.saldoPendente > Dinheiro())
        return c.saldoPendente;
    // With valor 300, 300 received and saldoPendente 0, this gives 0; the last line would give 300
    // again.
    if (c.valorRecebido > Dinheiro())
        return c.saldoPendente;
    return c.valor;
}

bool receberEmAberto(const ContaReceber& c) {
    return c.status.umDe(
        {EstadoContaReceber::Aberta, EstadoContaReceber::Vencida, EstadoContaReceber::Parcial});
}

Dinheiro totalAReceberEmAberto(const QList<ContaReceber>& contas, const std::optional<QString>& barcoId) {
    Dinheiro total;
    for (const ContaReceber& c : contas)
        if (receberEmAberto(c) && (!barcoId || c.barcoId == barcoId))
            total += saldoReceber(c);
    return total;
}

Dinheiro totalAPagarEmAberto(const QList<ContaPagar>& contas, const std::optional<QString>& barcoId) {
    Dinheiro total;
    for (const ContaPagar& c : contas)
        if (c.status != EstadoContaPagar::Paga && (!barcoId || c.barcoId == barcoId))
            total += saldoPagar(c);
    return total;
}
