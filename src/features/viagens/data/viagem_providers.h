#pragma once

#include "core/http/http_client_provider.h"
#include "core/state/provider.h"
#include "features/viagens/data/http_viagem_repository.h"
#include "features/financeiro/data/financeiro_event.h"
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
inline const Provider<std::shared_ptr<ViagemRepository>> viagemRepositoryProvider{
    "viagemRepositoryProvider", [](Ref ref) -> std::shared_ptr<ViagemRepository> {
        return std::make_shared<HttpViagemRepository>(ref.watch(httpClientProvider));
    }};

// Filters of viagensProvider; nothing in the client sets them, so the list holds every trip.
inline const StateProvider<std::optional<QString>> viagemBarcoFiltroProvider{
    "viagemBarcoFiltroProvider", [](Ref) { return std::optional<QString>{}; }};
inline const StateProvider<std::optional<QString>> viagemStatusFiltroProvider{
    "viagemStatusFiltroProvider", [](Ref) { return std::optional<QString>{}; }};

// A write that changes trips, naming the trip it changed (or none): drops the trip lists and that trip.
inline constexpr LifetimeEvent viagemAlterada = LifetimeEvent::write("viagem");
// A sale of a trip (the subject) saved, deleted or closed: the trip's sales.
inline constexpr LifetimeEvent vendasAlteradas = LifetimeEvent::write("vendas");
// A haul of a trip (the subject) recorded, changed or deleted: the trip's hauls.
inline constexpr LifetimeEvent largadasAlteradas = LifetimeEvent::write("largadas");

// Every trip of the organisation in the service's order, page after page; screens filter and sort it.
class ViagensNotifier : public AsyncNotifier<QList<Viagem>> {
public:
    QCoro::Task<QList<Viagem>> build(Ref ref) override {
        const std::optional<QString> barco = ref.watch(viagemBarcoFiltroProvider);
        const std::optional<QString> status = ref.watch(viagemStatusFiltroProvider);
        return fetchAllViagens(ref.watch(viagemRepositoryProvider), barco, status);
    }
};
inline const AsyncNotifierProvider<ViagensNotifier> viagensProvider{
    "viagensProvider", KeepAlive::Yes,
    Lifetime::perUser().on(LifetimeEvent::Resume).on(LifetimeEvent::Refresh).on(viagemAlterada)};

// The same trips for the settlement engine, the global search and the reports: a separate holder so
// the two sets of readers never depend on one another. Every write that changes trips drops both.
inline const FutureProvider<QList<Viagem>> viagensAcertoProvider{
    "viagensAcertoProvider", [](Ref ref) { return fetchAllViagens(ref.watch(viagemRepositoryProvider)); },
    KeepAlive::Yes, Lifetime::perUser().on(viagemAlterada)};

inline const FutureProviderFamily<Viagem, QString> viagemDetalheProvider{
    "viagemDetalheProvider", [](Ref ref, QString id) { return ref.watch(viagemRepositoryProvider)->get(id); },
    KeepAlive::Yes, Lifetime::perUser().on(viagemAlterada, Scope::Subject)};

inline const FutureProviderFamily<ViagemDre, QString> viagemDreProvider{
    "viagemDreProvider", [](Ref ref, QString id) { return ref.watch(viagemRepositoryProvider)->getDre(id); },
    KeepAlive::Yes,
    Lifetime::perUser().on(viagemAlterada, Scope::Subject).on(despesasViagemAlteradas, Scope::Subject)};

inline const FutureProviderFamily<VendasViagem, QString> viagemVendasProvider{
    "viagemVendasProvider",
    [](Ref ref, QString id) { return ref.watch(viagemRepositoryProvider)->listVendas(id); }, KeepAlive::Yes,
    Lifetime::perUser().on(vendasAlteradas, Scope::Subject)};

// None while the trip has no conference: data, not an error.
inline const FutureProviderFamily<std::optional<Conferencia>, QString> viagemConferenciaProvider{
    "viagemConferenciaProvider",
    [](Ref ref, QString id) { return ref.watch(viagemRepositoryProvider)->getConferencia(id); },
    KeepAlive::Yes, Lifetime::perUser().on(viagemAlterada, Scope::Subject)};

inline const FutureProviderFamily<QList<Largada>, QString> viagemLargadasProvider{
    "viagemLargadasProvider",
    [](Ref ref, QString id) { return ref.watch(viagemRepositoryProvider)->listLargadas(id); },
    KeepAlive::Yes,
    Lifetime::perUser().on(viagemAlterada, Scope::Subject).on(largadasAlteradas, Scope::Subject)};

inline const FutureProviderFamily<ProducaoPrevisao, QString> viagemProducaoPrevisaoProvider{
    "viagemProducaoPrevisaoProvider",
    [](Ref ref, QString id) { return ref.watch(viagemRepositoryProvider)->getProducaoPrevisao(id); },
    KeepAlive::Yes, Lifetime::perUser().on(viagemAlterada, Scope::Subject)};

// After a trip write: the trip lists read again, and the trip itself when one is named.
inline void invalidarViagens(ProviderContainer& container,
                             const std::optional<QString>& viagemId = std::nullopt) {
    container.raise(viagemAlterada, viagemId);
}
