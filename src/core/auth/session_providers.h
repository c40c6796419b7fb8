#pragma once

#include "core/auth/session_expired_event.h"
#include "core/state/provider.h"
#include "core/storage/storage_providers.h"

#include <optional>

// The latest session-end notice; none at start and never reset to none.
extern const StateProvider<std::optional<SessionExpiredEvent>> sessionExpiredProvider;

// The signed-in user's role, as stored; kept until invalidated (at login and logout).
extern const FutureProvider<std::optional<QString>> currentPapelProvider;

// Whether the signed-in user owns the organization's account ("is_account_owner" == "true").
// It keeps its last value through a sign-out; the next sign-in invalidates it.
extern const FutureProvider<bool> currentIsAccountOwnerProvider;

// The organization's name shown in the interface; set and dropped only through AuthSessionService.
extern const StateProvider<std::optional<QString>> currentContaNomeProvider;

// Made once, in session_providers.cpp (see provider.h).
extern template class Provider<std::optional<SessionExpiredEvent>>;
