#include "features/auth/data/session_actions.h"

#include "core/auth/session_providers.h"
#include "core/http/http_client_provider.h"
#include "core/permissions/app_permission.h"
#include "core/push/push_service.h"
#include "core/storage/storage_providers.h"
#include "features/auth/data/device_login_history_service.h"
#include "features/auth/data/organization_context_controller.h"
#include "features/auth/data/session_neighbours.h"
#include "shared/widgets/app_mutation.h"

QCoro::Task<void> performLogout(ProviderContainer* container, std::function<QCoro::Task<>()> leave) {
    std::shared_ptr<PushService> push;
    try {
        push = container->read(pushServiceProvider);
        co_await push->clearBadge();
    } catch (...) {
    }
    try {
        if (push)
            co_await push->unregister();
    } catch (...) {
    }
    container->read(sessionStorageProvider)->clear();
    // Off the screen before anything of the user changes or goes: a screen still shown would read its
    // holders again as they are dropped, with nobody signed in.
    if (leave)
        co_await leave();
    std::exception_ptr failure;
    try {
        // Removes the stored choice too, which dropping the holder would not.
        co_await session_neighbours::clearSelectedBarco(container);
    } catch (...) {
        failure = std::current_exception();
    }
    // Every per-user holder goes: the push service, the role, the organization context, the account
    // name, the boats, the permission map and whatever later features cache about the user. Also when the
    // boat's choice could not be forgotten: the credentials are gone and the user has left.
    container->raise(LifetimeEvent::SignOut);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<std::optional<QString>> completeLogin(ProviderContainer* container, LoginResponse response,
                                                  std::function<bool()> stillMounted) {
    // The new sign-in gets a client of its own: one that served an earlier sign-in (ended by an expired
    // session rather than by "Sair") refuses to send.
    container->invalidate(httpClientProvider);
    container->wakeAfterSignIn();
    // A write of the previous sign-in that ends from now on tells this user nothing.
    PendingWrites::instance().signedIn();
    // The same user signing in again also starts without a boat.
    co_await session_neighbours::clearSelectedBarco(container);
    container->invalidate(currentPapelProvider);
    session_neighbours::invalidateBarcos(*container);
    session_neighbours::invalidateMinhasPermissoes(*container);
    try {
        container->read(deviceLoginHistoryServiceProvider)->marcarLoginBemSucedido();
        container->invalidate(dispositivoJaTeveLoginProvider);
    } catch (...) {
    }
    co_await container->notifier(organizationContextProvider).refresh();
    if (!stillMounted())
        co_return std::nullopt;
    const std::optional<PermissionMap> permissoes =
        co_await session_neighbours::readMinhasPermissoes(container);
    co_return initialRouteForPermissions(permissoes, response.isAccountOwner, response.papel);
}
