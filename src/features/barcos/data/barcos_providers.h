#pragma once

#include "core/state/provider.h"
#include "core/state/domain_events.h"
#include "features/barcos/data/barco_repository.h"

#include <memory>

// The boat repository on the current shared client; rebuilt with the client after a token renewal.
extern const Provider<std::shared_ptr<BarcoRepository>> barcoRepositoryProvider;

// The organization's boats in the service's order, active and inactive alike. It keeps the last list readable
// while it reloads and after a failed reload.
class BarcosNotifier : public AsyncNotifier<QList<Barco>> {
public:
    QCoro::Task<QList<Barco>> build(Ref ref) override;
};

extern const AsyncNotifierProvider<BarcosNotifier> barcosProvider;

// Made once, in barcos_providers.cpp (see provider.h).
extern template class AsyncNotifierProvider<BarcosNotifier>;
