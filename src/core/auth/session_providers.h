#pragma once

#include "core/auth/session_expired_event.h"
#include "core/state/provider.h"
#include "core/storage/storage_providers.h"

#include <optional>

// The latest session-end notice; none at start and never reset to none.
inline const StateProvider<std::optional<SessionExpiredEvent>> sessionExpiredProvider{
    "sessionExpiredProvider", [](Ref) { return std::optional<SessionExpiredEvent>{}; }, KeepAlive::Yes,
    Lifetime::wholeRun()};

// The signed-in user's role, as stored; kept until invalidated (at login and logout).
inline const FutureProvider<std::optional<QString>> currentPapelProvider{
    "currentPapelProvider",
    [](Ref ref) -> QCoro::Task<std::optional<QString>> {
        const auto storage = ref.watch(secureStorageProvider);
        co_return storage->readPapel();
    },
    KeepAlive::Yes};

// Whether the signed-in user owns the organization's account ("is_account_owner" == "true").
// It keeps its last value through a sign-out; the next sign-in invalidates it.
inline const FutureProvider<bool> currentIsAccountOwnerProvider{"currentIsAccountOwnerProvider",
                                                                [](Ref ref) -> QCoro::Task<bool> {
                                                                    const auto storage =
                                                                        ref.watch(secureStorageProvider);
                                                                    co_return storage->readIsAccountOwner();
                                                                },
                                                                KeepAlive::Yes, Lifetime::wholeRun()};

// The organization's name shown in the interface; set and dropped only through AuthSessionService.
inline const StateProvider<std::optional<QString>> currentContaNomeProvider{
    "currentContaNomeProvider", [](Ref) { return std::optional<QString>{}; }};
