#include "features/financeiro/data/contas_abertas.h"

double saldoPagar(const ContaPagar& c) {
    if (c.status == EstadoContaPagar::Paga)
        return 0;
    if (c.saldoPendente > 0)
        return c.saldoPendente;
    if (c.valor - c.valorPago > 0)
        return c.valor - c.valorPago;
    return c.valor;
}

double saldoReceber(const ContaReceber& c) {
    if (c.status == EstadoContaReceber::Recebida)
        return 0;
    if (c.status == EstadoContaReceber::Credito)
        return c.valor;
    if (c.saldoPendente > 0)
        return c.saldoPendente;
    if (c.valorRecebido > 0)
        return c.saldoPendente;
    return c.valor;
}

bool receberEmAberto(const ContaReceber& c) {
    return c.status.umDe(
        {EstadoContaReceber::Aberta, EstadoContaReceber::Vencida, EstadoContaReceber::Parcial});
}

double totalAReceberEmAberto(const QList<ContaReceber>& contas, const std::optional<QString>& barcoId) {
    double total = 0;
    for (const ContaReceber& c : contas)
        if (receberEmAberto(c) && (!barcoId || c.barcoId == barcoId))
            total += saldoReceber(c);
    return total;
}

double totalAPagarEmAberto(const QList<ContaPagar>& contas, const std::optional<QString>& barcoId) {
    double total = 0;
    for (const ContaPagar& c : contas)
        if (c.status != EstadoContaPagar::Paga && (!barcoId || c.barcoId == barcoId))
            total += saldoPagar(c);
    return total;
}
