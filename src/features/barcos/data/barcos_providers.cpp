#include "features/barcos/data/barcos_providers.h"

#include "core/http/http_client_provider.h"

const Provider<std::shared_ptr<BarcoRepository>> barcoRepositoryProvider{
    "barcoRepositoryProvider", [](Ref ref) -> std::shared_ptr<BarcoRepository> {
        return std::make_shared<HttpBarcoRepository>(ref.watch(httpClientProvider));
    }};

QCoro::Task<QList<Barco>> BarcosNotifier::build(Ref ref) {
    // Watched before the first suspension; the repository stays alive in this frame for the whole load.
    const std::shared_ptr<BarcoRepository> repo = ref.watch(barcoRepositoryProvider);
    co_return co_await repo->list();
}

const AsyncNotifierProvider<BarcosNotifier> barcosProvider{
    "barcosProvider", KeepAlive::Yes,
    Lifetime::perUser().on(LifetimeEvent::Resume).on(LifetimeEvent::Refresh).on(cadastrosAlterados)};

template class AsyncNotifierProvider<BarcosNotifier>;
