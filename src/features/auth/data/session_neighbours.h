#pragma once

#include "core/permissions/app_permission.h"
#include "core/state/provider.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <optional>

// The per-user holders of neighbouring features that the sign-in and the logout reset, in one place.
namespace session_neighbours {

// No boat selected and the stored choice removed.
QCoro::Task<void> clearSelectedBarco(ProviderContainer* container);
void invalidateBarcos(ProviderContainer& container);
void invalidateMinhasPermissoes(ProviderContainer& container);
// The signed-in user's permission map; none on any failure.
QCoro::Task<std::optional<PermissionMap>> readMinhasPermissoes(ProviderContainer* container);

// The version check's forced-update flag, waiting at most `limit`; after that, as if the check had
// allowed this version (false).
QCoro::Task<bool> awaitForceUpdateFlag(ProviderContainer* container, std::chrono::milliseconds limit);
void setForceUpdateRequired(ProviderContainer& container, bool required);

} // namespace session_neighbours
