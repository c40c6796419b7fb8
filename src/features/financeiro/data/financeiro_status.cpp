/*
 * Ties the statuses of payables, receivables and expenses to their text keys, in one constant
 * table per enum. The chavesStatus overloads ignore the value of their argument: its type alone
 * picks the table.
 */
#include "features/financeiro/data/financeiro_status.h"

#include <array>

namespace {

// A new status needs its entry here and a larger array size; an extra entry under the old size
// does not compile.
constexpr std::array<ChaveStatus<EstadoContaPagar>, 5> kPagar{{
    {EstadoContaPagar::Aberta, "aberta"},
    {EstadoContaPagar::Vencida, "vencida"},
    {EstadoContaPagar::AguardandoAutorizacao, "aguardando_autorizacao"},
    {EstadoContaPagar::Autorizada, "autorizada"},
    {EstadoContaPagar::Paga, "paga"},
}};

constexpr std::array<ChaveStatus<EstadoContaReceber>, 5> kReceber{{
    {EstadoContaReceber::Aberta, "aberta"},
    {EstadoContaReceber::Parcial, "parcial"},
    {EstadoContaReceber::Vencida, "vencida"},
    {EstadoContaReceber::Recebida, "recebida"},
    {EstadoContaReceber::Credito, "credito"},
}};

constexpr std::array<ChaveStatus<EstadoDespesa>, 3> kDespesa{{
    {EstadoDespesa::Pendente, "pendente"},
    {EstadoDespesa::Recusada, "recusada"},
    {EstadoDespesa::Aprovada, "aprovada"},
}};

} // namespace

std::span<const ChaveStatus<EstadoContaPagar>> chavesStatus(EstadoContaPagar) {
    // The span points at a table with static storage, so it stays valid after the call.
    return kPagar;
}
std::span<const ChaveStatus<EstadoContaReceber>> chavesStatus(EstadoContaReceber) {
    return kReceber;
}
std::span<const ChaveStatus<EstadoDespesa>> chavesStatus(EstadoDespesa) {
    return kDespesa;
}
