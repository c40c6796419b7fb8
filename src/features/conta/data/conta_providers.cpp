#include "features/conta/data/conta_providers.h"

#include "core/state/domain_events.h"
#include "features/cadastros/data/cadastros_providers.h"

const FutureProvider<ContaInfo> contaInfoProvider{
    "contaInfoProvider",
    [](Ref ref) -> QCoro::Task<ContaInfo> {
        const auto repo = ref.watch(cadastrosRepositoryProvider);
        co_return co_await repo->readContaInfo();
    },
    KeepAlive::Yes, cadastrosLifetime().on(contaExclusaoAlterada)};
