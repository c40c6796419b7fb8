#pragma once

#include "core/state/lifetime.h"

#include <QString>

// A money write of one boat (its id is the subject): every cached money query of the boat, the all-boats
// lists it also shows in, and the consolidated figures. "Atualizar dados" raises it for the selected boat.
inline constexpr LifetimeEvent financeiroBarcoAlterado = LifetimeEvent::write("financeiro-barco");

// A movement of a boat's reserve boxes alone (a cleared cheque): the reserve register, each box's movements
// and balance, the maintenance cycle and its closings.
inline constexpr LifetimeEvent caixaReservaAlterada = LifetimeEvent::write("caixa-reserva");

// The subject that names the all-boats members alone (keyed by none): no boat has an empty id, so under
// Scope::SubjectAndAll it drops the member of all boats and no boat's own.
inline const QString kTodosOsBarcos;

// A payables or receivables write made through the lists of all boats, raised with kTodosOsBarcos: those
// two lists, every movement list and the consolidated figures. The lists keyed by a boat stay: the holder's
// own key names the refresh, not the boat of the record acted on.
inline constexpr LifetimeEvent contasTodosAlteradas = LifetimeEvent::write("contas-todos");

// The payables of a boat (the subject; kTodosOsBarcos: of all boats alone) changed with no money moved: a
// cheque bundle put together, a trip expense entered, edited or deleted. Its payables and those of all boats.
inline constexpr LifetimeEvent contasPagarAlteradas = LifetimeEvent::write("contas-pagar");

// The expenses of one trip (the subject) changed: the trip's expenses and its statement.
inline constexpr LifetimeEvent despesasViagemAlteradas = LifetimeEvent::write("despesas-viagem");

// A settlement of a boat (the subject) closed, or a trip of it closed its finances: the boat's settlement
// records (settlements, crew and owner shares).
inline constexpr LifetimeEvent acertosAlterados = LifetimeEvent::write("acertos");
