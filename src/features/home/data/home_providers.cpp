#include "features/home/data/home_providers.h"

#include "features/financeiro/data/financeiro_providers.h"
#include "features/viagens/data/viagem_providers.h"

namespace {

template <class P> QCoro::Task<typename P::DataType> aguardar(Ref ref, P provider) {
    ref.watch(provider);
    co_return co_await ref.container().future(provider);
}

QCoro::Task<HomeSummary> resumir(Ref ref) {
    // Named first: a braced temporary inside co_await is destroyed twice by g++ 12.
    const std::optional<QString> todos;
    co_await aguardar(ref, contasPagarProvider(todos));
    co_await aguardar(ref, contasReceberProvider(todos));
    const QList<Viagem> viagens = co_await aguardar(ref, viagensProvider);
    HomeSummary resumo;
    for (const Viagem& v : viagens)
        if (viagemAbertaOuEmFluxo(v.status))
            resumo.viagensEmFluxo.append(v);
    co_return resumo;
}

} // namespace

const FutureProvider<HomeSummary> homeSummaryProvider{"homeSummaryProvider", &resumir, KeepAlive::Yes};
