#pragma once

#include "core/state/provider.h"
#include "features/cadastros/data/cadastros_repository.h"

#include <memory>

// The register operations on the current shared client. Every holder below watches it, so after a token
// renewal (which rebuilds the client holder) they read their registers again on the new client.
extern const Provider<std::shared_ptr<CadastrosRepository>> cadastrosRepositoryProvider;

// Register holders other screens read; all live for the whole run and reload when invalidated.
extern const FutureProvider<AcertoConfigMap> acertoConfigProvider;
extern const FutureProvider<BarcosAdmMap> barcosAdmProvider;
extern const FutureProvider<QList<CompradorItem>> compradoresProvider;
extern const FutureProvider<QList<PeixeItem>> peixesProvider;
extern const FutureProvider<QList<PagamentoItem>> pagamentosProvider;
// Monthly and non-monthly, active and inactive; readers filter. Its failure is the transport's own.
extern const FutureProvider<QList<DespesaCategoriaItem>> despesaCategoriasProvider;

// Light lists read straight on the shared client; their failures are the transport's own.
extern const FutureProvider<QList<CompradorApiItem>> compradoresApiProvider;
extern const FutureProvider<QList<FornecedorApiItem>> fornecedoresApiProvider;

// Keyed by boat id; an empty id reads every boat's records.
extern const FutureProviderFamily<QList<PescadorItem>, QString> pescadoresPorBarcoProvider;
extern const FutureProviderFamily<QList<CaixaReservaItem>, QString> caixaReservasPorBarcoProvider;
