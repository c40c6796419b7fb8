#pragma once

#include "core/state/provider.h"
#include "features/app_version/data/recheck_timer.h"
#include "features/app_version/data/store_launcher.h"
#include "features/app_version/data/version_check_response.h"

#include <memory>

// The current answer on whether this build may still be used. The client has no answer source of its own:
// it allows everything at once, without a request. Invalidating it asks again.
inline const FutureProvider<VersionCheckResponse> versionCheckProvider{
    "versionCheckProvider",
    [](Ref) -> QCoro::Task<VersionCheckResponse> { co_return VersionCheckResponse::allowAll(); },
    KeepAlive::Yes, Lifetime::wholeRun()};

// While true the navigation guard sends every signed-in location to "/atualizacao-obrigatoria".
inline const StateProvider<bool> forceUpdateRequiredProvider{
    "forceUpdateRequiredProvider", [](Ref) { return false; }, KeepAlive::Yes, Lifetime::wholeRun()};

// The user dismissed the recommended-update banner in this run.
inline const StateProvider<bool> recommendedUpdateDismissedProvider{
    "recommendedUpdateDismissedProvider", [](Ref) { return false; }, KeepAlive::Yes, Lifetime::wholeRun()};

inline const Provider<std::shared_ptr<RecheckTimerSource>> recheckTimerSourceProvider{
    "recheckTimerSourceProvider",
    [](Ref) -> std::shared_ptr<RecheckTimerSource> { return std::make_shared<QtRecheckTimerSource>(); },
    KeepAlive::Yes, Lifetime::wholeRun()};

// Opens addresses in an external application (the system browser or store).
inline const Provider<UrlLauncher> urlLauncherProvider{"urlLauncherProvider",
                                                       [](Ref) { return UrlLauncher(&openUrlWithDesktop); },
                                                       KeepAlive::Yes, Lifetime::wholeRun()};
