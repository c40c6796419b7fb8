/*
 * Forwards the session code's resets and reads to the providers of the boats, permissions and
 * version features, so that code never names them. Most functions are a single container call;
 * awaitForceUpdateFlag() instead races the version check against a time limit through a shared
 * VersionWait.
 */
#include "features/auth/data/session_neighbours.h"

#include "core/state/signal_wake.h"
#include "features/app_version/data/version_check_providers.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/permissoes_repository.h"

#include <QObject>

namespace session_neighbours {

QCoro::Task<void> clearSelectedBarco(ProviderContainer* container) {
    co_await container->notifier(selectedBarcoProvider).clear();
}

void invalidateBarcos(ProviderContainer& container) {
    container.invalidate(barcosProvider);
}

void invalidateMinhasPermissoes(ProviderContainer& container) {
    container.invalidate(minhasPermissoesProvider);
}

QCoro::Task<std::optional<PermissionMap>> readMinhasPermissoes(ProviderContainer* container) {
    try {
        // Awaited inside the try: a failed load is thrown here, where the catch can turn it into
        // an empty result.
        co_return co_await container->future(minhasPermissoesProvider);
    } catch (...) {
        // The role's defaults decide without a map.
        co_return std::nullopt;
    }
}

namespace {

// The version answer racing the wait limit: whichever comes first decides.
class VersionWait : public QObject {
    Q_OBJECT
public:
    std::optional<bool> forceUpdate;
    // Tells "failed" from "not answered yet", since forceUpdate is empty in both cases.
    bool settled = false;
    void settle(std::optional<bool> flag) {
        forceUpdate = flag;
        settled = true;
        Q_EMIT done();
    }
Q_SIGNALS:
    void done();
};

QCoro::Task<void> readVersion(ProviderContainer* container, std::shared_ptr<VersionWait> wait) {
    std::optional<bool> flag;
    try {
        const VersionCheckResponse answer = co_await container->future(versionCheckProvider);
        flag = answer.forceUpdate;
    } catch (...) {
    }
    // Also runs after a failure, so the waiter goes on at once instead of sitting out the limit.
    wait->settle(flag);
}

} // namespace

QCoro::Task<bool> awaitForceUpdateFlag(ProviderContainer* container, std::chrono::milliseconds limit) {
    auto wait = std::make_shared<VersionWait>();
    // Not awaited: the coroutine starts at once and holds its own reference to `wait`, so an
    // answer later than the limit still has an object to write to.
    readVersion(container, wait);
    // An answer already at hand settles during the call above, before anyone listens for done();
    // waiting then would last the whole limit.
    if (!wait->settled) {
        auto done = awaitSignal(wait.get(), &VersionWait::done, limit);
        co_await done;
    }
    // Past the limit (or after a failed check) the start goes on as if this version were allowed.
    co_return wait->forceUpdate.value_or(VersionCheckResponse::allowAll().forceUpdate);
}

void setForceUpdateRequired(ProviderContainer& container, bool required) {
    container.set(forceUpdateRequiredProvider, required);
}

} // namespace session_neighbours

#include "session_neighbours.moc"
