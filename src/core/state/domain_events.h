#pragma once

#include "core/state/lifetime.h"

#include <QString>

// The writes the features tell each other about. Each is raised by the feature that wrote and heard by the
// holders of any feature that show what it changed, so they live below every feature: a holder names the
// events it follows without reaching into the feature that raises them.

// Registers and settings
// A write on the settings screen: the registers other screens pick from, the boats, the crews, the
// settlement configuration and the permission maps are read again. Names the boat it touched, if any;
// the boat-keyed holders drop every member either way.
inline constexpr LifetimeEvent cadastrosAlterados = LifetimeEvent::write("cadastros");

inline Lifetime cadastrosLifetime() {
    return Lifetime::perUser().on(cadastrosAlterados);
}

// Money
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

// Trips
// A write that changes trips, naming the trip it changed (or none): drops the trip lists and that trip.
inline constexpr LifetimeEvent viagemAlterada = LifetimeEvent::write("viagem");
// A sale of a trip (the subject) saved, deleted or closed: the trip's sales.
inline constexpr LifetimeEvent vendasAlteradas = LifetimeEvent::write("vendas");
// A haul of a trip (the subject) recorded, changed or deleted: the trip's hauls.
inline constexpr LifetimeEvent largadasAlteradas = LifetimeEvent::write("largadas");

// Account
// A deletion of the organisation was asked for or cancelled: the account record is read again.
inline constexpr LifetimeEvent contaExclusaoAlterada = LifetimeEvent::write("conta-exclusao");
