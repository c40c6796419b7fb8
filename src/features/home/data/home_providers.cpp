#include "features/home/data/home_providers.h"

#include "core/clock/clock_providers.h"
#include "core/http/paged_list_reader.h"
#include "core/state/provider_container.h"
#include "features/financeiro/data/contas_abertas.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/data/home_ultima_figura.h"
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

// The figure of `lista` and `chave`: what it gave for that very list unchanged (a page built again over
// lists that did not change shows its figures in its first frame), else `calcular` run on the thread pool.
// `calcular` holds its own shared copy of the list: the records are only read there, and their texts are
// counted atomically.
template <class Marca, class Item, class Chave, class Valor>
QCoro::Task<Valor> figura(QList<Item> lista, Chave chave, std::function<Valor()> calcular) {
    if (std::optional<Valor> dada = ultimaFigura<Marca, Item, Chave, Valor>().dada(lista, chave))
        co_return *dada;
    QFuture<Valor> futuro = paged_list::onPool<Valor>(std::move(calcular));
    QFuture<void> pronto(futuro);
    co_await pronto;
    Valor valor = futuro.takeResult();
    ultimaFigura<Marca, Item, Chave, Valor>().guardar(lista, chave, valor);
    co_return valor;
}

using IdBarco = std::optional<QString>;
struct MarcaPagar {};
struct MarcaReceber {};
struct MarcaVencimentos {};

QCoro::Task<Dinheiro> totalPagar(Ref ref, IdBarco barcoId) {
    const QList<ContaPagar> contas = co_await aguardar(ref, contasPagarProvider(barcoId));
    // Named first: g++ 12 destroys twice a lambda's captures built inside a co_await expression.
    const std::function<Dinheiro()> calcular = [contas, barcoId] {
        return totalAPagarEmAberto(contas, barcoId);
    };
    co_return co_await figura<MarcaPagar, ContaPagar, IdBarco, Dinheiro>(contas, barcoId, calcular);
}

QCoro::Task<Dinheiro> totalReceber(Ref ref, IdBarco barcoId) {
    const QList<ContaReceber> contas = co_await aguardar(ref, contasReceberProvider(barcoId));
    const std::function<Dinheiro()> calcular = [contas, barcoId] {
        return totalAReceberEmAberto(contas, barcoId);
    };
    co_return co_await figura<MarcaReceber, ContaReceber, IdBarco, Dinheiro>(contas, barcoId, calcular);
}

QCoro::Task<QList<LinhaVencimento>> vencimentos(Ref ref, IdBarco barcoId) {
    // The rows depend on the clock only through its day.
    using Chave = std::pair<IdBarco, QDate>;
    ref.watch(todayProvider);
    const IdBarco todos;
    const QList<ContaPagar> contas = co_await aguardar(ref, contasPagarProvider(todos));
    // Days count from the company's day, whatever zone the machine is set to.
    const QDateTime agora = ref.container().read(clockProvider)().toTimeZone(companyTimeZone());
    const std::function<QList<LinhaVencimento>()> calcular = [contas, barcoId, agora] {
        return selecionarVencimentos(contas, barcoId, agora);
    };
    const Chave chave(barcoId, agora.date());
    co_return co_await figura<MarcaVencimentos, ContaPagar, Chave, QList<LinhaVencimento>>(contas, chave,
                                                                                           calcular);
}

} // namespace

const FutureProvider<HomeSummary> homeSummaryProvider{"homeSummaryProvider", &resumir, KeepAlive::Yes};

const FutureProviderFamily<Dinheiro, std::optional<QString>> homeTotalPagarProvider{"homeTotalPagarProvider",
                                                                                    &totalPagar};
const FutureProviderFamily<Dinheiro, std::optional<QString>> homeTotalReceberProvider{
    "homeTotalReceberProvider", &totalReceber};
const FutureProviderFamily<QList<LinhaVencimento>, std::optional<QString>> homeVencimentosProvider{
    "homeVencimentosProvider", &vencimentos};
