/*
 * Holds the cached reads behind the settings registers. A builder takes the shared repository
 * through repoOf, or the HTTP client directly for the light lists, awaits one call and hands the
 * parsed result to whoever watches. The async providers are kept alive with cadastrosLifetime(),
 * so a loaded list outlasts its last watcher; fishermen and reserve boxes are families keyed by
 * boat id. The client is watched as well, so replacing it rebuilds the repository and then the
 * reads that depend on it.
 */
#include "features/ajustes/data/ajustes_registros_providers.h"

#include "core/http/http_client_provider.h"
#include "features/ajustes/data/cadastros_event.h"
#include "features/financeiro/data/financeiro_event.h"

namespace {
// Watching, rather than reading once, ties the list to the repository, so a newly built repository
// makes the list load again. The pointer comes back by value, which gives the calling builder its
// own share.
std::shared_ptr<AjustesRegistrosRepository> repoOf(Ref ref) {
    return ref.watch(ajustesRegistrosRepositoryProvider);
}
} // namespace

const Provider<std::shared_ptr<AjustesRegistrosRepository>> ajustesRegistrosRepositoryProvider{
    "ajustesRegistrosRepositoryProvider",
    [](Ref ref) { return std::make_shared<AjustesRegistrosRepository>(ref.watch(httpClientProvider)); }};

// Each builder takes the repository before its first suspension and keeps it in its frame, so a renewal that
// replaces the holder mid-load cannot pull it away.
const FutureProvider<AcertoConfigMap> acertoConfigProvider{"acertoConfigProvider",
                                                           [](Ref ref) -> QCoro::Task<AcertoConfigMap> {
                                                               const auto repo = repoOf(ref);
                                                               co_return co_await repo->readAcertoConfig();
                                                           },
                                                           KeepAlive::Yes, cadastrosLifetime()};

// The keys are the names found in the response body, inserted in the order the body has them;
// barcosAdmFromBody does that.
const FutureProvider<BarcosAdmMap> barcosAdmProvider{"barcosAdmProvider",
                                                     [](Ref ref) -> QCoro::Task<BarcosAdmMap> {
                                                         const auto repo = repoOf(ref);
                                                         co_return co_await repo->readBarcosAdm();
                                                     },
                                                     KeepAlive::Yes, cadastrosLifetime()};

// The builder lambda captures nothing: captures of a coroutine lambda live in the closure object,
// not in the coroutine's frame, and may be gone after a suspension. What it needs comes in through
// `ref`.
const FutureProvider<QList<CompradorItem>> compradoresProvider{
    "compradoresProvider",
    [](Ref ref) -> QCoro::Task<QList<CompradorItem>> {
        const auto repo = repoOf(ref);
        co_return co_await repo->listRegister<CompradorItem>(registros::compradores);
    },
    KeepAlive::Yes, cadastrosLifetime()};

const FutureProvider<QList<PeixeItem>> peixesProvider{"peixesProvider",
                                                      [](Ref ref) -> QCoro::Task<QList<PeixeItem>> {
                                                          const auto repo = repoOf(ref);
                                                          co_return co_await repo->listRegister<PeixeItem>(
                                                              registros::peixes);
                                                      },
                                                      KeepAlive::Yes, cadastrosLifetime()};

const FutureProvider<QList<PagamentoItem>> pagamentosProvider{
    "pagamentosProvider",
    [](Ref ref) -> QCoro::Task<QList<PagamentoItem>> {
        const auto repo = repoOf(ref);
        co_return co_await repo->listRegister<PagamentoItem>(registros::pagamentos);
    },
    KeepAlive::Yes, cadastrosLifetime()};

// The repository awaits this request without mapFailure, so a failed load carries the HTTP
// client's own error and no text specific to categories.
const FutureProvider<QList<DespesaCategoriaItem>> despesaCategoriasProvider{
    "despesaCategoriasProvider",
    [](Ref ref) -> QCoro::Task<QList<DespesaCategoriaItem>> {
        const auto repo = repoOf(ref);
        co_return co_await repo->readDespesaCategorias();
    },
    KeepAlive::Yes, cadastrosLifetime()};

// Bypasses the repository: the watched client goes by value into readCompradoresApi, whose frame
// then holds it until the response is parsed.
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

// One cached list per boat id. The id is taken by value because the coroutine may still need it
// after the caller's string is gone.
const FutureProviderFamily<QList<PescadorItem>, QString> pescadoresPorBarcoProvider{
    "pescadoresPorBarcoProvider",
    [](Ref ref, QString barcoId) -> QCoro::Task<QList<PescadorItem>> {
        const auto repo = repoOf(ref);
        co_return co_await repo->listRegister<PescadorItem>(registros::pescadores, barcoId);
    },
    KeepAlive::Yes, cadastrosLifetime()};

const FutureProviderFamily<QList<CaixaReservaItem>, QString> caixaReservasPorBarcoProvider{
    "caixaReservasPorBarcoProvider",
    [](Ref ref, QString barcoId) -> QCoro::Task<QList<CaixaReservaItem>> {
        const auto repo = repoOf(ref);
        co_return co_await repo->listRegister<CaixaReservaItem>(registros::caixas, barcoId);
    },
    KeepAlive::Yes,
    // The register is also where a reserve box's initial balance lives: a money write of the boat reads it
    // again with the boxes' movements.
    cadastrosLifetime().on(financeiroBarcoAlterado, Scope::Subject).on(caixaReservaAlterada, Scope::Subject)};
