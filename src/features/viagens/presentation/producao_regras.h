#pragma once

#include "features/viagens/data/models/largada.h"
#include "features/viagens/data/models/viagem_status.h"

#include <QString>
#include <optional>

// Who may change production and the landing conference, by the trip's status, the role and the owner flag.
// `status` is none while the trip has not been read.

// Production counts as closed once this screen closed it, or, with a trip known, at any status but at sea.
bool producaoEncerrada(bool encerradaAqui, const std::optional<ViagemStatus>& status);

// Closed production stays editable for an administrator while the catch is unloaded, and for the account's
// owner once the trip is closed.
bool podeManterProducaoEncerrada(const std::optional<ViagemStatus>& status, const QString& papel, bool dono);

// A haul card offers no change when the screen is read-only, or when the haul is saved as the service holds
// it and the user may not edit saved hauls.
bool largadaBloqueada(bool readOnly, const LargadaEntry& largada, bool podeEditar);

struct EstadoConferencia {
    bool confirmada = false;            // read-only
    bool podeManterConferencia = false; // the edit/reopen row may be offered
};

// The conference is read-only when confirmed here, or when the trip is known and is neither unloading nor
// at a closed conference; its maintenance needs a stored conference at a closed conference (the owner's
// closed trip is no exception: the service refuses both edit and reopen there).
EstadoConferencia resolveEstadoConferencia(bool confirmada, bool temConferencia, bool dono,
                                           const std::optional<ViagemStatus>& status);
