/*
 * Defines the session state the rest of the program watches: the latest session-end notice, and
 * the role, owner flag and account name. Role and owner flag are read from secure storage, while
 * the other two start empty and are set from outside.
 */
#include "core/auth/session_providers.h"

const StateProvider<std::optional<SessionExpiredEvent>> sessionExpiredProvider{
    "sessionExpiredProvider", [](Ref) { return std::optional<SessionExpiredEvent>{}; }, KeepAlive::Yes,
    Lifetime::wholeRun()};

const FutureProvider<std::optional<QString>> currentPapelProvider{
    "currentPapelProvider",
    [](Ref ref) -> QCoro::Task<std::optional<QString>> {
        // Watching ties the role to the storage provider, not to the stored value: a role written
        // later shows only after this provider is invalidated.
        const auto storage = ref.watch(secureStorageProvider);
        co_return storage->readPapel();
    },
    KeepAlive::Yes};

const FutureProvider<bool> currentIsAccountOwnerProvider{"currentIsAccountOwnerProvider",
                                                         [](Ref ref) -> QCoro::Task<bool> {
                                                             const auto storage =
                                                                 ref.watch(secureStorageProvider);
                                                             co_return storage->readIsAccountOwner();
                                                         },
                                                         KeepAlive::Yes, Lifetime::wholeRun()};

const StateProvider<std::optional<QString>> currentContaNomeProvider{
    "currentContaNomeProvider", [](Ref) { return std::optional<QString>{}; }};

// Pairs with the extern template declaration in the header; without this line the other units
// would have no instantiation to link against.
template class Provider<std::optional<SessionExpiredEvent>>;
