/*
 * Gives the status reader the service's text for each state; the unnamed argument only selects the
 * overload.
 */
#include "features/acertos/data/acerto_status.h"

#include <array>

namespace {

constexpr std::array<ChaveStatus<EstadoAcerto>, 2> kAcerto{{
    {EstadoAcerto::Aberto, "aberto"},
    {EstadoAcerto::Fechado, "fechado"},
}};

} // namespace

std::span<const ChaveStatus<EstadoAcerto>> chavesStatus(EstadoAcerto) {
    return kAcerto;
}
