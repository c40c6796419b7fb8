#pragma once

#include "core/http/http_client_provider.h"
#include "core/state/domain_events.h"
#include "core/state/provider.h"
#include "features/viagens/data/http_viagem_repository.h"
#include "features/viagens/data/viagem_repository.h"

#include <QJsonObject>
#include <QList>
#include <memory>
#include <optional>

// The trip holders. All of them stay alive once first read and load again only when invalidated; every
// one watches viagemRepositoryProvider, so a new HTTP client rebuilds them too. Builders return the
// repository's task directly (no coroutine frame of their own), so nothing they capture outlives them; a
// builder that throws before it has a task (the repository holder failing) still ends the holder in error.
// All are per user; the lists also go on a return to the window, "Atualizar dados" and any trip write.

// The one trip repository on the shared HTTP client, rebuilt with it (after a token renewal, say).
extern const Provider<std::shared_ptr<ViagemRepository>> viagemRepositoryProvider;

// Filters of viagensProvider; nothing in the client sets them, so the list holds every trip.
extern const StateProvider<std::optional<QString>> viagemBarcoFiltroProvider;
extern const StateProvider<std::optional<QString>> viagemStatusFiltroProvider;

// Every trip of the organisation in the service's order, page after page; screens filter and sort it.
class ViagensNotifier : public AsyncNotifier<QList<Viagem>> {
public:
    QCoro::Task<QList<Viagem>> build(Ref ref) override {
        const std::optional<QString> barco = ref.watch(viagemBarcoFiltroProvider);
        const std::optional<QString> status = ref.watch(viagemStatusFiltroProvider);
        return fetchAllViagens(ref.watch(viagemRepositoryProvider), barco, status);
    }
};
extern const AsyncNotifierProvider<ViagensNotifier> viagensProvider;

// The same trips for the settlement engine, the global search and the reports: a separate holder so
// the two sets of readers never depend on one another. Every write that changes trips drops both.
extern const FutureProvider<QList<Viagem>> viagensAcertoProvider;

extern const FutureProviderFamily<Viagem, QString> viagemDetalheProvider;

extern const FutureProviderFamily<ViagemDre, QString> viagemDreProvider;

extern const FutureProviderFamily<VendasViagem, QString> viagemVendasProvider;

// None while the trip has no conference: data, not an error.
extern const FutureProviderFamily<std::optional<Conferencia>, QString> viagemConferenciaProvider;

extern const FutureProviderFamily<QList<Largada>, QString> viagemLargadasProvider;

extern const FutureProviderFamily<ProducaoPrevisao, QString> viagemProducaoPrevisaoProvider;

// After a trip write: the trip lists read again, and the trip itself when one is named.
inline void invalidarViagens(ProviderContainer& container,
                             const std::optional<QString>& viagemId = std::nullopt) {
    container.raise(viagemAlterada, viagemId);
}

// Made once, in viagem_providers.cpp (see provider.h).
extern template class Provider<std::shared_ptr<ViagemRepository>>;
extern template class AsyncNotifierProvider<ViagensNotifier>;
extern template class FutureProvider<QList<Viagem>>;
extern template class FutureProvider<Viagem>;
extern template class QUILLMAR_FUTURE_FAMILY_BASE(Viagem, QString);
extern template class FutureProvider<ViagemDre>;
extern template class QUILLMAR_FUTURE_FAMILY_BASE(ViagemDre, QString);
extern template class FutureProvider<VendasViagem>;
extern template class QUILLMAR_FUTURE_FAMILY_BASE(VendasViagem, QString);
extern template class FutureProvider<std::optional<Conferencia>>;
extern template class QUILLMAR_FUTURE_FAMILY_BASE(std::optional<Conferencia>, QString);
extern template class FutureProvider<QList<Largada>>;
extern template class QUILLMAR_FUTURE_FAMILY_BASE(QList<Largada>, QString);
extern template class FutureProvider<ProducaoPrevisao>;
extern template class QUILLMAR_FUTURE_FAMILY_BASE(ProducaoPrevisao, QString);
