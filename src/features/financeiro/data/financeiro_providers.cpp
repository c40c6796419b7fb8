/*
 * Keyed holders here turn repository calls into cached lists, and balance holders wait for those
 * lists and compute one amount from them. Each holder's lifetime names the events that drop it, so
 * a write refreshes the screens by raising an event or invalidating holders, never by editing a
 * loaded list. The functions near the end build those refreshes as lists of labelled steps, which
 * do nothing until runInvalidations applies them to a container.
 */
#include "features/financeiro/data/financeiro_providers.h"

#include "core/clock/clock_providers.h"
#include "core/http/http_client_provider.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/financeiro/data/financeiro_saldos.h"

#include <QDate>

const Provider<std::shared_ptr<FinanceiroRepository>> financeiroRepositoryProvider{
    "financeiroRepositoryProvider", [](Ref ref) -> std::shared_ptr<FinanceiroRepository> {
        return std::make_shared<HttpFinanceiroRepository>(ref.watch(httpClientProvider));
    }};

// Covers the same four fields as the defaulted equality, so equal filters hash alike and find the
// same family member.
std::size_t qHash(const MovimentosFiltro& k, std::size_t seed) {
    return qHashMulti(seed, k.barcoId, k.dataFim, k.dataInicio, k.fornecedorId);
}

// Both fields count: the boxes of one boat share barcoId and differ in origem alone.
std::size_t qHash(const CaixaReservaKey& k, std::size_t seed) {
    return qHashMulti(seed, k.barcoId, k.origem);
}

namespace {

// Depends on another asynchronous holder and waits for its settled value (its failure is this one's).
template <class P> QCoro::Task<typename P::DataType> await(Ref ref, P provider) {
    // The watch ties this holder to the other one, so a reload there reruns this one too; the
    // future alone only delivers a value. Both parameters are taken by value because callers pass
    // provider temporaries, and the coroutine's own copies survive its suspension.
    ref.watch(provider);
    co_return co_await ref.container().future(provider);
}

// Steps are appended, and runInvalidations applies them in that same order.
void add(Invalidations& steps, QString holder, std::function<void(ProviderContainer&)> apply) {
    steps.append({std::move(holder), std::move(apply)});
}

// Builds the label of a step: holder "caixaReservaAlterada" with key "b1" gives
// "caixaReservaAlterada(b1)". Both places are filled in one call, so a "%1" inside the key is not
// replaced again.
QString named(const char* holder, const QString& key) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(holder), key);
}

// Stands for all boats in step labels only; the events themselves carry kTodosOsBarcos.
const QString kTodos = QStringLiteral("todos");

// A boat's own money query: dropped by a money write of that boat.
Lifetime porBarco() {
    // Scope::Subject compares the boat named by the event with the family key, so the key must be
    // a boat id or convert to one, as CaixaReservaKey does.
    return Lifetime::perUser().on(financeiroBarcoAlterado, Scope::Subject);
}

// A boat's reserve boxes: dropped by a money write of the boat and by a movement of its reserve boxes.
Lifetime reservaDoBarco() {
    return porBarco().on(caixaReservaAlterada, Scope::Subject);
}

} // namespace

// ---------------------------------------------------------------- asynchronous holders

const FutureProviderFamily<QList<MovimentoCaixa>, QString> movimentosPorBarcoProvider{
    "movimentosPorBarcoProvider",
    [](Ref ref, QString barcoId) { return ref.watch(financeiroRepositoryProvider)->listMovimentos(barcoId); },
    KeepAlive::Yes, porBarco()};

// The events carry no subject scope here: the key is a whole filter with no conversion to a boat
// id, so a write of one boat drops the filtered lists of the others as well.
const FutureProviderFamily<QList<MovimentoCaixa>, MovimentosFiltro> movimentosCaixaFiltroProvider{
    "movimentosCaixaFiltroProvider",
    [](Ref ref, MovimentosFiltro f) {
        // The nullopt fills the origem position. The dates go start first, although the struct
        // declares dataFim before dataInicio; both have the same type, so a swap would still
        // compile.
        return ref.watch(financeiroRepositoryProvider)
            ->listMovimentos(f.barcoId, std::nullopt, f.fornecedorId, f.dataInicio, f.dataFim);
    },
    KeepAlive::Yes, Lifetime::perUser().on(financeiroBarcoAlterado).on(contasTodosAlteradas)};

// An event for a boat reaches all of its boxes, because the key converts to barcoId and leaves
// origem out of the match.
const FutureProviderFamily<QList<MovimentoCaixa>, CaixaReservaKey> movimentosCaixaReservaProvider{
    "movimentosCaixaReservaProvider",
    [](Ref ref, CaixaReservaKey k) {
        return ref.watch(financeiroRepositoryProvider)->listMovimentos(k.barcoId, k.origem);
    },
    KeepAlive::Yes, reservaDoBarco()};

const FutureProviderFamily<QList<MovimentoCaixa>, QString> movimentosCaixaManutencaoPorBarcoProvider{
    "movimentosCaixaManutencaoPorBarcoProvider",
    [](Ref ref, QString barcoId) {
        // Goes through the reserve-box holder instead of the repository, so both share one loaded
        // list.
        return await(ref, movimentosCaixaReservaProvider(CaixaReservaKey{barcoId, kCaixaManutencao}));
    },
    KeepAlive::Yes, reservaDoBarco()};

const FutureProviderFamily<QList<ManutencaoFechamentoPersistido>, QString>
    fechamentosManutencaoPorBarcoProvider{"fechamentosManutencaoPorBarcoProvider",
                                          [](Ref ref, QString barcoId) {
                                              // Takes the HTTP client directly, not the
                                              // repository, so the client is the dependency
                                              // watched here.
                                              return listFechamentosManutencao(ref.watch(httpClientProvider),
                                                                               barcoId);
                                          },
                                          KeepAlive::Yes, reservaDoBarco()};

const FutureProviderFamily<QList<Despesa>, QString> despesasBarcoProvider{
    "despesasBarcoProvider",
    [](Ref ref, QString barcoId) {
        return ref.watch(financeiroRepositoryProvider)->listDespesas(std::nullopt, barcoId);
    },
    KeepAlive::Yes, porBarco()};

const FutureProviderFamily<QList<Despesa>, std::optional<QString>> despesasPendentesBarcoProvider{
    "despesasPendentesBarcoProvider",
    [](Ref ref, std::optional<QString> barcoId) {
        // The filter text comes from DespesaStatus, which keeps the state's written form in one
        // place. Without a boat the request covers all boats, and SubjectAndAll lets a write of
        // one boat drop that member along with the boat's own.
        return ref.watch(financeiroRepositoryProvider)
            ->listDespesas(DespesaStatus(EstadoDespesa::Pendente).toJson(), barcoId);
    },
    KeepAlive::Yes, Lifetime::perUser().on(financeiroBarcoAlterado, Scope::SubjectAndAll)};

// Keyed by trip, so a boat's event could not match it; it listens to despesasViagemAlteradas
// instead.
const FutureProviderFamily<QList<Despesa>, QString> despesasViagemProvider{
    "despesasViagemProvider",
    [](Ref ref, QString viagemId) {
        return ref.watch(financeiroRepositoryProvider)->listDespesas(std::nullopt, std::nullopt, viagemId);
    },
    KeepAlive::Yes, Lifetime::perUser().on(despesasViagemAlteradas, Scope::Subject)};

// ---------------------------------------------------------------- balances

namespace {

QCoro::Task<Dinheiro> saldoPrincipal(Ref ref, QString barcoId) {
    const QList<MovimentoCaixa> movimentos = co_await await(ref, movimentosPorBarcoProvider(barcoId));
    co_return saldoMovimentos(movimentos);
}

QCoro::Task<Dinheiro> saldoReserva(Ref ref, CaixaReservaKey key) {
    // The reserve-box items supply the opening balance for key.origem, which the movements are
    // then added to. A failure of either list becomes the failure of the balance.
    const QList<CaixaReservaItem> items = co_await await(ref, caixaReservasPorBarcoProvider(key.barcoId));
    const QList<MovimentoCaixa> movimentos = co_await await(ref, movimentosCaixaReservaProvider(key));
    co_return saldoMovimentos(movimentos, saldoInicialCaixaReserva(items, key.origem));
}

// A year already closed answers with the balance stored in its closing, and the items and
// movements are then not awaited at all. Otherwise the open cycle is computed from the closings,
// items and movements together.
QCoro::Task<Dinheiro> saldoManutencaoCiclo(Ref ref, QString barcoId) {
    const QList<ManutencaoFechamentoPersistido> fechamentos =
        co_await await(ref, fechamentosManutencaoPorBarcoProvider(barcoId));
    // The override wins over the clock: with 2023 set and today in 2025, ano is 2023; with none
    // set it is 2025. The argument of value_or is evaluated either way, so todayProvider is
    // watched even under an override.
    const int ano = ref.watch(anoAtualOverrideProvider).value_or(ref.watch(todayProvider).year());
    if (const auto doAno = fechamentoDoAno(fechamentos, ano))
        co_return doAno->saldoAtual;
    const QList<CaixaReservaItem> items = co_await await(ref, caixaReservasPorBarcoProvider(barcoId));
    // Named first: g++ 12 destroys a braced temporary inside a co_await expression twice (here the key's
    // boat id, which corrupted the heap).
    const CaixaReservaKey manutencao{barcoId, kCaixaManutencao};
    const QList<MovimentoCaixa> movimentos = co_await await(ref, movimentosCaixaReservaProvider(manutencao));
    co_return saldoManutencaoCicloSemFechamento(fechamentos, items, movimentos, ano);
}

} // namespace

const FutureProviderFamily<Dinheiro, QString> saldoCaixaPrincipalProvider{
    "saldoCaixaPrincipalProvider", &saldoPrincipal, KeepAlive::Yes, porBarco()};

const FutureProviderFamily<Dinheiro, CaixaReservaKey> saldoCaixaReservaProvider{
    "saldoCaixaReservaProvider", &saldoReserva, KeepAlive::Yes, reservaDoBarco()};

const FutureProviderFamily<Dinheiro, QString> saldoCaixaManutencaoProvider{
    "saldoCaixaManutencaoProvider",
    [](Ref ref, QString barcoId) {
        // Delegates to the reserve balance of the same box, so the two figures cannot drift apart.
        // Closings play no part in it, unlike in the cycle balance below.
        return await(ref, saldoCaixaReservaProvider(CaixaReservaKey{barcoId, kCaixaManutencao}));
    },
    KeepAlive::Yes, reservaDoBarco()};

const FutureProviderFamily<Dinheiro, QString> saldoCaixaManutencaoCicloProvider{
    "saldoCaixaManutencaoCicloProvider", &saldoManutencaoCiclo, KeepAlive::Yes, reservaDoBarco()};

// ---------------------------------------------------------------- refresh fan-out

void runInvalidations(ProviderContainer& container, const Invalidations& steps) {
    for (const Invalidation& step : steps)
        step.apply(container);
}

void invalidateFinanceiroBarco(ProviderContainer& container, const QString& barcoId) {
    container.raise(financeiroBarcoAlterado, barcoId);
}

Invalidations contasInvalidations(const std::optional<QString>& barcoId) {
    if (barcoId) {
        // The closure keeps its own copy of the id, since the steps may run after the caller's
        // optional is gone.
        const QString b = *barcoId;
        Invalidations s;
        add(s, named("financeiroBarcoAlterado", b),
            [b](ProviderContainer& c) { invalidateFinanceiroBarco(c, b); });
        return s;
    }
    Invalidations s;
    add(s, named("contasTodosAlteradas", kTodos),
        [](ProviderContainer& c) { c.raise(contasTodosAlteradas, kTodosOsBarcos); });
    return s;
}

// Narrower than the full fan-out: financeiroBarcoAlterado is not raised, so despesasBarcoProvider,
// which listens to that event alone, keeps its list. A boat's wallet yields five steps, the wallet
// of all boats the first two.
Invalidations compensarChequeInvalidations(const std::optional<QString>& barcoId) {
    Invalidations s;
    add(s, QStringLiteral("movimentosCaixaProvider"),
        [](ProviderContainer& c) { c.invalidate(movimentosCaixaProvider); });
    // Invalidating the family without a key drops its members for every filter, hence the "(*)" in
    // the label.
    add(s, QStringLiteral("movimentosCaixaFiltroProvider(*)"),
        [](ProviderContainer& c) { c.invalidate(movimentosCaixaFiltroProvider); });
    if (barcoId) {
        const QString b = *barcoId;
        add(s, named("movimentosPorBarcoProvider", b),
            [b](ProviderContainer& c) { c.invalidate(movimentosPorBarcoProvider(b)); });
        add(s, named("saldoCaixaPrincipalProvider", b),
            [b](ProviderContainer& c) { c.invalidate(saldoCaixaPrincipalProvider(b)); });
        add(s, named("caixaReservaAlterada", b),
            [b](ProviderContainer& c) { c.raise(caixaReservaAlterada, b); });
    }
    return s;
}

Invalidations montarPacoteInvalidations(const std::optional<QString>& barcoId) {
    // Event subject and label use different words for all boats, so the fallback is chosen
    // separately for each.
    const QString alvo = barcoId.value_or(kTodosOsBarcos);
    Invalidations s;
    add(s, named("contasPagarAlteradas", barcoId.value_or(kTodos)),
        [alvo](ProviderContainer& c) { c.raise(contasPagarAlteradas, alvo); });
    return s;
}

// Having no key, it is dropped by a money write of whichever boat. It also loads again on Resume,
// and on a Refresh as narrowed by Scope::OnlyWithSubject.
const FutureProvider<QVariantMap> financeiroConsolidadoProvider{
    "financeiroConsolidadoProvider",
    [](Ref ref) { return ref.watch(financeiroRepositoryProvider)->getConsolidadoFinanceiro(); },
    KeepAlive::Yes,
    Lifetime::perUser()
        .on(LifetimeEvent::Resume)
        .on(LifetimeEvent::Refresh, Scope::OnlyWithSubject)
        .on(financeiroBarcoAlterado)
        .on(contasTodosAlteradas)};

// Starts empty, which lets the calendar year decide; putting a year reruns the cycle balances that
// watch it.
const StateProvider<std::optional<int>> anoAtualOverrideProvider{"anoAtualOverrideProvider",
                                                                 [](Ref) { return std::optional<int>{}; }};

// Each line pairs with an extern template declaration in the header, which stops other units from
// instantiating the class themselves. Removing a line here alone would leave them with unresolved
// symbols at link time.
template class Provider<std::shared_ptr<FinanceiroRepository>>;
template class FutureProvider<QVariantMap>;
template class FutureProvider<QList<MovimentoCaixa>>;
template class QUILLMAR_FUTURE_FAMILY_BASE(QList<MovimentoCaixa>, QString);
template class QUILLMAR_FUTURE_FAMILY_BASE(QList<MovimentoCaixa>, MovimentosFiltro);
template class QUILLMAR_FUTURE_FAMILY_BASE(QList<MovimentoCaixa>, CaixaReservaKey);
template class FutureProvider<QList<Despesa>>;
template class QUILLMAR_FUTURE_FAMILY_BASE(QList<Despesa>, QString);
template class QUILLMAR_FUTURE_FAMILY_BASE(QList<Despesa>, std::optional<QString>);
template class QUILLMAR_FUTURE_FAMILY_BASE(Dinheiro, CaixaReservaKey);
template class FutureProvider<QList<ManutencaoFechamentoPersistido>>;
template class QUILLMAR_FUTURE_FAMILY_BASE(QList<ManutencaoFechamentoPersistido>, QString);
