#pragma once

#include "core/json/json_status.h"

// A payable's statuses, in the order it moves through them.
enum class EstadoContaPagar {
    Aberta,
    Vencida,               // overdue: the service moves an open payable here at each load
    AguardandoAutorizacao, // payment authorisation requested
    Autorizada,            // payment authorised
    Paga,
};
std::span<const ChaveStatus<EstadoContaPagar>> chavesStatus(EstadoContaPagar);
using ContaPagarStatus = StatusDoServico<EstadoContaPagar>;

// A receivable's statuses.
enum class EstadoContaReceber {
    Aberta,
    Parcial, // partly received
    Vencida,
    Recebida,
    Credito, // a credit of the customer
};
std::span<const ChaveStatus<EstadoContaReceber>> chavesStatus(EstadoContaReceber);
using ContaReceberStatus = StatusDoServico<EstadoContaReceber>;

// An expense's statuses. Any other text, the empty one included, counts as approved.
enum class EstadoDespesa {
    Pendente, // awaits approval
    Recusada,
    Aprovada,
};
std::span<const ChaveStatus<EstadoDespesa>> chavesStatus(EstadoDespesa);
using DespesaStatus = StatusDoServico<EstadoDespesa>;
