#pragma once

#include "core/state/provider.h"
#include "features/app_version/data/recheck_timer.h"
#include "features/app_version/data/store_launcher.h"
#include "features/app_version/data/version_check_response.h"

#include <memory>

// The current answer on whether this build may still be used. The client has no answer source of its own:
// it allows everything at once, without a request. Invalidating it asks again.
extern const FutureProvider<VersionCheckResponse> versionCheckProvider;

// While true the navigation guard sends every signed-in location to "/atualizacao-obrigatoria".
extern const StateProvider<bool> forceUpdateRequiredProvider;

// The user dismissed the recommended-update banner in this run.
extern const StateProvider<bool> recommendedUpdateDismissedProvider;

extern const Provider<std::shared_ptr<RecheckTimerSource>> recheckTimerSourceProvider;

// Opens addresses in an external application (the system browser or store).
extern const Provider<UrlLauncher> urlLauncherProvider;

// Made once, in version_check_providers.cpp (see provider.h).
extern template class FutureProvider<VersionCheckResponse>;
extern template class Provider<std::shared_ptr<RecheckTimerSource>>;
extern template class Provider<UrlLauncher>;
