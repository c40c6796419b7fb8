#pragma once

#include "core/json/json_status.h"

// A settlement's statuses. A stored settlement in any other text is closed.
enum class EstadoAcerto {
    Aberto,
    Fechado,
};
std::span<const ChaveStatus<EstadoAcerto>> chavesStatus(EstadoAcerto);
using AcertoStatus = StatusDoServico<EstadoAcerto>;
