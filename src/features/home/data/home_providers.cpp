#include "features/home/data/home_providers.h"

#include "core/clock/clock_providers.h"
#include "core/http/paged_list_reader.h"
#include "core/state/provider_container.h"
#include "features/financeiro/data/contas_abertas.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/viagens/data/viagem_providers.h"

#include <functional>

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

// `calcular` run on the thread pool. It holds its own shared copy of the list it reads: the list's records
// are only read there, and their texts are counted atomically.
template <class R> QCoro::Task<R> naPiscina(std::function<R()> calcular) {
    QFuture<R> futuro = paged_list::onPool<R>(std::move(calcular));
    QFuture<void> pronto(futuro);
    co_await pronto;
    co_return futuro.takeResult();
}

QCoro::Task<Dinheiro> totalPagar(Ref ref, std::optional<QString> barcoId) {
    const QList<ContaPagar> contas = co_await aguardar(ref, contasPagarProvider(barcoId));
    // Named first: g++ 12 destroys twice a lambda's captures built inside a co_await expression.
    const std::function<Dinheiro()> calcular = [contas, barcoId] {
        return totalAPagarEmAberto(contas, barcoId);
    };
    co_return co_await naPiscina(calcular);
}

QCoro::Task<Dinheiro> totalReceber(Ref ref, std::optional<QString> barcoId) {
    const QList<ContaReceber> contas = co_await aguardar(ref, contasReceberProvider(barcoId));
    const std::function<Dinheiro()> calcular = [contas, barcoId] {
        return totalAReceberEmAberto(contas, barcoId);
    };
    co_return co_await naPiscina(calcular);
}

QCoro::Task<QList<LinhaVencimento>> vencimentos(Ref ref, std::optional<QString> barcoId) {
    // The rows depend on the clock only through its day.
    ref.watch(todayProvider);
    const std::optional<QString> todos;
    const QList<ContaPagar> contas = co_await aguardar(ref, contasPagarProvider(todos));
    const QDateTime agora = ref.container().read(clockProvider)();
    const std::function<QList<LinhaVencimento>()> calcular = [contas, barcoId, agora] {
        return selecionarVencimentos(contas, barcoId, agora);
    };
    co_return co_await naPiscina(calcular);
}

} // namespace

const FutureProvider<HomeSummary> homeSummaryProvider{"homeSummaryProvider", &resumir, KeepAlive::Yes};

const FutureProviderFamily<Dinheiro, std::optional<QString>> homeTotalPagarProvider{"homeTotalPagarProvider",
                                                                                    &totalPagar};
const FutureProviderFamily<Dinheiro, std::optional<QString>> homeTotalReceberProvider{
    "homeTotalReceberProvider", &totalReceber};
const FutureProviderFamily<QList<LinhaVencimento>, std::optional<QString>> homeVencimentosProvider{
    "homeVencimentosProvider", &vencimentos};
