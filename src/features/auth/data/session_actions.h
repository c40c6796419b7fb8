#pragma once

#include "core/state/provider.h"
#include "features/auth/data/login_models.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

// Ends the session and drops everything cached about the user and the organization, so the next
// user of the machine starts from nothing. Push failures are ignored; any later failure reaches the
// caller. `leave` (the caller's way to "/login") runs once the credentials are cleared and before
// anything cached is dropped; a failure before it leaves the user where they are.
QCoro::Task<void> performLogout(ProviderContainer* container, std::function<QCoro::Task<>()> leave = {});

// The steps after a successful sign-in: per-user caches reset, device history marked, context
// refreshed, then the first route the role and the permission map allow. None when `stillMounted`
// says the login screen went away meanwhile.
QCoro::Task<std::optional<QString>> completeLogin(ProviderContainer* container, LoginResponse response,
                                                  std::function<bool()> stillMounted);
