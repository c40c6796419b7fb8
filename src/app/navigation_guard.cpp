/*
 * Answers each navigation through a chain of checks in which the first that applies decides. The
 * route's name comes first, then the stored token, the forced-update flag, the route's permission
 * target and the stored role. Only the last step, the permission map, suspends the coroutine, so a
 * navigation settled earlier never waits for it.
 */
#include "app/navigation_guard.h"

#include "core/permissions/app_permission.h"
#include "core/permissions/blocked_location.h"
#include "core/router/router.h"
#include "core/storage/storage_providers.h"
#include "features/app_version/data/version_check_providers.h"
#include "features/cadastros/data/permissoes_repository.h"

namespace {
const QString kAtualizacao = QStringLiteral("/atualizacao-obrigatoria");

// Any failure, from reaching the repository to reading the answer, means no map.
QCoro::Task<std::optional<PermissionMap>> fetchMap(ProviderContainer* container) {
    // The await sits inside the try, so a failure raised while the read is suspended is caught
    // here too; returning the repository's task unawaited would let it escape.
    try {
        const std::shared_ptr<PermissoesRepository> repository =
            container->read(permissoesRepositoryProvider);
        co_return co_await repository->readMinhasPermissoes();
    } catch (...) {
        co_return std::nullopt;
    }
}
} // namespace

QCoro::Task<std::optional<QString>> navigationGuard(ProviderContainer* container, Router* router,
                                                    QString location) {
    // The route as the router itself will build it: one parse of the location for the guard and the page.
    const RouteState state = router->match(location);
    const QString name = state.name;

    // These pass before the token is read. Without that, a user with no token would be sent from
    // /login to /login again.
    if (name == u"splash" || name == u"login" || name == u"conta-encerrada")
        co_return std::nullopt;

    const std::shared_ptr<SecureStorageService> storage = container->read(secureStorageProvider);
    const std::optional<QString> token = storage->readToken();
    if (!token || token->isEmpty())
        co_return QStringLiteral("/login");

    // The flag works both ways: while it is set, /home leads to the update page, which must itself
    // pass or it would redirect to itself; once cleared, the update page leads to /home.
    const bool forced = container->read(forceUpdateRequiredProvider);
    if (forced && name != u"atualizacao-obrigatoria")
        co_return kAtualizacao;
    if (!forced && name == u"atualizacao-obrigatoria")
        co_return QStringLiteral("/home");

    if (name == u"sem-permissao")
        co_return std::nullopt;

    const RouteDefinition* route = router->definitionFor(state);
    const std::optional<AppPermissionTarget> target = route ? route->permissionFor(state) : std::nullopt;
    // A location with no route definition, or a route with no target, needs nothing beyond the
    // session.
    if (!target)
        co_return std::nullopt;

    const QString papel = storage->readPapel().value_or(QString());
    const bool isOwner = storage->readIsAccountOwner();
    if (isOwner || isAdminPapel(papel))
        co_return std::nullopt;
    if (target->adminOnly)
        co_return blockedLocation(state.location);

    // Fetched at every navigation that gets here: a changed profile takes effect on the next screen.
    const std::optional<PermissionMap> map = co_await fetchMap(container);
    // A failed fetch arrives as an empty optional, so hasAppPermission decides what a missing map
    // allows. isOwner is false by now, since owners returned above.
    if (hasAppPermission(map, *target, papel, isOwner))
        co_return std::nullopt;
    co_return blockedLocation(state.location);
}

void installNavigationGuard(Router& router, ProviderContainer& container) {
    ProviderContainer* c = &container;
    Router* r = &router;
    router.setRedirect([c, r](QString location) { return navigationGuard(c, r, std::move(location)); });
}
