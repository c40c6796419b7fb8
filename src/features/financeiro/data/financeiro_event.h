#pragma once

#include "core/state/lifetime.h"

// A money write of one boat (its id is the subject): every cached money query of the boat, the all-boats
// lists it also shows in, and the consolidated figures. "Atualizar dados" raises it for the selected boat.
inline constexpr LifetimeEvent financeiroBarcoAlterado = LifetimeEvent::write("financeiro-barco");

// A movement of a boat's reserve boxes alone (a cleared cheque): the reserve register, each box's movements
// and balance, the maintenance cycle and its closings.
inline constexpr LifetimeEvent caixaReservaAlterada = LifetimeEvent::write("caixa-reserva");
