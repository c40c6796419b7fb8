/*
 * Defines the providers behind the version check: the answer, two flags that start false, and the
 * two platform services, timer and launcher. None of them reads another provider.
 */
#include "features/app_version/data/version_check_providers.h"

// A coroutine that returns without waiting for anything, so the answer needs no network.
const FutureProvider<VersionCheckResponse> versionCheckProvider{
    "versionCheckProvider",
    [](Ref) -> QCoro::Task<VersionCheckResponse> { co_return VersionCheckResponse::allowAll(); },
    KeepAlive::Yes, Lifetime::wholeRun()};

const StateProvider<bool> forceUpdateRequiredProvider{
    "forceUpdateRequiredProvider", [](Ref) { return false; }, KeepAlive::Yes, Lifetime::wholeRun()};

const StateProvider<bool> recommendedUpdateDismissedProvider{
    "recommendedUpdateDismissedProvider", [](Ref) { return false; }, KeepAlive::Yes, Lifetime::wholeRun()};

// Typed as the interface, so another timer source can stand in for the Qt one.
const Provider<std::shared_ptr<RecheckTimerSource>> recheckTimerSourceProvider{
    "recheckTimerSourceProvider",
    [](Ref) -> std::shared_ptr<RecheckTimerSource> { return std::make_shared<QtRecheckTimerSource>(); },
    KeepAlive::Yes, Lifetime::wholeRun()};

const Provider<UrlLauncher> urlLauncherProvider{"urlLauncherProvider",
                                                [](Ref) { return UrlLauncher(&openUrlWithDesktop); },
                                                KeepAlive::Yes, Lifetime::wholeRun()};

// The header declares these instantiations extern, so other files that include it rely on the ones
// made here.
template class FutureProvider<VersionCheckResponse>;
template class Provider<std::shared_ptr<RecheckTimerSource>>;
template class Provider<UrlLauncher>;
