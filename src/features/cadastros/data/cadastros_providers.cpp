/*
 * Declares the holders that load the registers and keep them for the screens. Each load starts by
 * watching either the repository or the HTTP client, which ties the loaded data to that client,
 * and then awaits one read. Registers with a plain list share the lista templates, while the
 * settlement configuration, the allocations and the expense categories call repository methods of
 * their own. The asynchronous holders all use KeepAlive::Yes and cadastrosLifetime, so a write
 * announced as cadastrosAlterados makes them read again.
 */
#include "features/cadastros/data/cadastros_providers.h"

#include "core/http/http_client_provider.h"
#include "core/state/domain_events.h"

namespace {
// Watching, rather than reading once, makes the calling holder depend on the repository, so a
// rebuilt repository leads to a new load.
std::shared_ptr<CadastrosRepository> repoOf(Ref ref) {
    return ref.watch(cadastrosRepositoryProvider);
}

// A register's whole list, or one boat's.
template <class R, const CadastroRegister& reg> QCoro::Task<QList<R>> lista(Ref ref) {
    // The register is a template argument, not a captured value, so each instantiation is an
    // ordinary function whose address can be given to a provider as its builder.
    const auto repo = repoOf(ref);
    co_return co_await repo->listRegister<R>(reg);
}
// The boat id is taken by value because a coroutine keeps its parameters in its frame; a reference
// could dangle once the load suspends.
template <class R, const CadastroRegister& reg> QCoro::Task<QList<R>> listaDoBarco(Ref ref, QString barcoId) {
    const auto repo = repoOf(ref);
    co_return co_await repo->listRegister<R>(reg, barcoId);
}
} // namespace

const Provider<std::shared_ptr<CadastrosRepository>> cadastrosRepositoryProvider{
    "cadastrosRepositoryProvider",
    [](Ref ref) { return std::make_shared<CadastrosRepository>(ref.watch(httpClientProvider)); }};

// Each builder takes the repository before its first suspension and keeps it in its frame, so a renewal that
// replaces the holder mid-load cannot pull it away.
const FutureProvider<AcertoConfigMap> acertoConfigProvider{"acertoConfigProvider",
                                                           [](Ref ref) -> QCoro::Task<AcertoConfigMap> {
                                                               const auto repo = repoOf(ref);
                                                               co_return co_await repo->readAcertoConfig();
                                                           },
                                                           KeepAlive::Yes, cadastrosLifetime()};

// The allocations come as a map from boat name to list, so they cannot go through lista, which
// yields one flat list.
const FutureProvider<BarcosAdmMap> barcosAdmProvider{"barcosAdmProvider",
                                                     [](Ref ref) -> QCoro::Task<BarcosAdmMap> {
                                                         const auto repo = repoOf(ref);
                                                         co_return co_await repo->readBarcosAdm();
                                                     },
                                                     KeepAlive::Yes, cadastrosLifetime()};

const FutureProvider<QList<CompradorItem>> compradoresProvider{"compradoresProvider",
                                                               &lista<CompradorItem, registros::compradores>,
                                                               KeepAlive::Yes, cadastrosLifetime()};

const FutureProvider<QList<PeixeItem>> peixesProvider{"peixesProvider", &lista<PeixeItem, registros::peixes>,
                                                      KeepAlive::Yes, cadastrosLifetime()};

const FutureProvider<QList<PagamentoItem>> pagamentosProvider{
    "pagamentosProvider", &lista<PagamentoItem, registros::pagamentos>, KeepAlive::Yes, cadastrosLifetime()};

// The category methods call the client without mapFailure, so this holder needs its own builder
// instead of the register read.
const FutureProvider<QList<DespesaCategoriaItem>> despesaCategoriasProvider{
    "despesaCategoriasProvider",
    [](Ref ref) -> QCoro::Task<QList<DespesaCategoriaItem>> {
        const auto repo = repoOf(ref);
        co_return co_await repo->readDespesaCategorias();
    },
    KeepAlive::Yes, cadastrosLifetime()};

// This asks the same address as the buyer register but keeps just id and name. The client pointer
// is copied into the reader's frame and so stays alive until the answer arrives.
const FutureProvider<QList<CompradorApiItem>> compradoresApiProvider{
    "compradoresApiProvider",
    [](Ref ref) -> QCoro::Task<QList<CompradorApiItem>> {
        co_return co_await readCompradoresApi(ref.watch(httpClientProvider));
    },
    KeepAlive::Yes, cadastrosLifetime()};

const FutureProvider<QList<FornecedorApiItem>> fornecedoresApiProvider{
    "fornecedoresApiProvider",
    [](Ref ref) -> QCoro::Task<QList<FornecedorApiItem>> {
        co_return co_await readFornecedoresApi(ref.watch(httpClientProvider));
    },
    KeepAlive::Yes, cadastrosLifetime()};

const FutureProviderFamily<QList<PescadorItem>, QString> pescadoresPorBarcoProvider{
    "pescadoresPorBarcoProvider", &listaDoBarco<PescadorItem, registros::pescadores>, KeepAlive::Yes,
    cadastrosLifetime()};

// Three events renew a boat's boxes: a register write, and the two money events, which are
// subscribed with Scope::Subject.
const FutureProviderFamily<QList<CaixaReservaItem>, QString> caixaReservasPorBarcoProvider{
    "caixaReservasPorBarcoProvider", &listaDoBarco<CaixaReservaItem, registros::caixas>, KeepAlive::Yes,
    // The register is also where a reserve box's initial balance lives: a money write of the boat reads it
    // again with the boxes' movements.
    cadastrosLifetime().on(financeiroBarcoAlterado, Scope::Subject).on(caixaReservaAlterada, Scope::Subject)};
