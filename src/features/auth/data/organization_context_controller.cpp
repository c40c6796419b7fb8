#include "features/auth/data/organization_context_controller.h"

#include "core/auth/auth_session_service.h"
#include "core/reporting/error_reporter.h"

QCoro::Task<std::optional<OrganizationContext>> OrganizationContextController::build(Ref) {
    co_return std::nullopt;
}

QCoro::Task<std::optional<OrganizationContext>> OrganizationContextController::refresh() {
    // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
    const std::weak_ptr<bool> alive = m_alive;
    const Ref handle = ref();
    return doRefresh(this, alive, handle);
}

QCoro::Task<std::optional<OrganizationContext>>
OrganizationContextController::doRefresh(OrganizationContextController* self, std::weak_ptr<bool> alive,
                                         Ref ref) {
    const std::optional<OrganizationContext> before = self->state().valueOr(std::nullopt);
    try {
        auto repository = ref.read(organizationContextRepositoryProvider);
        OrganizationContext context = co_await repository->readContext();
        // The holder (and this notifier) may be gone with its container by now.
        if (alive.expired())
            co_return context;
        // Another organization (or another user of it: a session that ended without a sign-out, then a
        // sign-in as someone else) must see nothing cached for the one before.
        const bool otherIdentity = before && (before->organizacao.id != context.organizacao.id ||
                                              before->usuario.id != context.usuario.id);
        self->setData(context);
        if (otherIdentity)
            ref.container().raise(LifetimeEvent::OrganizationChange);
        // An organization without a name clears the shown account name.
        AuthSessionService(ref.container()).hydrateFromResponse(context.organizacao.nome, false);
        co_return context;
    } catch (const std::exception& e) {
        reportUnexpectedError(QStringLiteral("OrganizationContext.refresh"), QString::fromUtf8(e.what()));
    } catch (...) {
        reportUnexpectedError(QStringLiteral("OrganizationContext.refresh"),
                              QStringLiteral("erro desconhecido"));
    }
    co_return before;
}

void OrganizationContextController::clear() {
    setData(std::nullopt);
}

const Provider<std::shared_ptr<OrganizationContextRepository>> organizationContextRepositoryProvider{
    "organizationContextRepositoryProvider",
    [](Ref ref) -> std::shared_ptr<OrganizationContextRepository> {
        return std::make_shared<HttpOrganizationContextRepository>(ref.watch(httpClientProvider));
    },
    KeepAlive::Yes, Lifetime::untilSignOut()};

const AsyncNotifierProvider<OrganizationContextController> organizationContextProvider{
    "organizationContextProvider", KeepAlive::Yes, Lifetime::untilSignOut()};

template class Provider<std::shared_ptr<OrganizationContextRepository>>;
template class AsyncNotifierProvider<OrganizationContextController>;
