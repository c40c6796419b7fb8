#pragma once

#include "core/http/http_client_provider.h"
#include "core/state/provider.h"
#include "features/auth/data/organization_context.h"
#include "features/auth/data/organization_context_repository.h"

#include <memory>
#include <optional>

extern const Provider<std::shared_ptr<OrganizationContextRepository>> organizationContextRepositoryProvider;

// The last good organization context, or none. Only ever data: a failed fetch keeps what was there
// and is invisible apart from the error report. A fetch that names another organization (or another
// user) than the context held raises LifetimeEvent::OrganizationChange.
class OrganizationContextController : public AsyncNotifier<std::optional<OrganizationContext>> {
public:
    QCoro::Task<std::optional<OrganizationContext>> build(Ref ref) override;

    // The fresh context, or after a failure the one held before the call (possibly none).
    QCoro::Task<std::optional<OrganizationContext>> refresh();
    void clear();

private:
    static QCoro::Task<std::optional<OrganizationContext>> doRefresh(OrganizationContextController* self,
                                                                     std::weak_ptr<bool> alive, Ref ref);
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// It is what tells that the organisation changed, so only a sign-out drops it.
extern const AsyncNotifierProvider<OrganizationContextController> organizationContextProvider;

// Made once, in organization_context_controller.cpp (see provider.h).
extern template class Provider<std::shared_ptr<OrganizationContextRepository>>;
extern template class AsyncNotifierProvider<OrganizationContextController>;
