/*
 * Wires trip data into the provider system: one repository sits on the shared HTTP client, and the
 * list and per-trip providers fetch through it. The per-trip ones are families keyed by the trip
 * id, so the answers of two trips are held apart. A write reaches them through the domain events
 * named in their Lifetime, so a new kind of write must raise an event that the affected providers
 * list.
 */
#include "features/viagens/data/viagem_providers.h"

const Provider<std::shared_ptr<ViagemRepository>> viagemRepositoryProvider{
    "viagemRepositoryProvider", [](Ref ref) -> std::shared_ptr<ViagemRepository> {
        return std::make_shared<HttpViagemRepository>(ref.watch(httpClientProvider));
    }};

// Both filters start empty, and ViagensNotifier::build passes them on as no boat and no status.
const StateProvider<std::optional<QString>> viagemBarcoFiltroProvider{
    "viagemBarcoFiltroProvider", [](Ref) { return std::optional<QString>{}; }};

const StateProvider<std::optional<QString>> viagemStatusFiltroProvider{
    "viagemStatusFiltroProvider", [](Ref) { return std::optional<QString>{}; }};

const AsyncNotifierProvider<ViagensNotifier> viagensProvider{
    "viagensProvider", KeepAlive::Yes,
    Lifetime::perUser().on(LifetimeEvent::Resume).on(LifetimeEvent::Refresh).on(viagemAlterada)};

// Uses the default arguments of fetchAllViagens, so the two filters cannot narrow these trips. Its
// lifetime names the trip event but not Resume or Refresh.
const FutureProvider<QList<Viagem>> viagensAcertoProvider{
    "viagensAcertoProvider", [](Ref ref) { return fetchAllViagens(ref.watch(viagemRepositoryProvider)); },
    KeepAlive::Yes, Lifetime::perUser().on(viagemAlterada)};

const FutureProviderFamily<Viagem, QString> viagemDetalheProvider{
    "viagemDetalheProvider", [](Ref ref, QString id) { return ref.watch(viagemRepositoryProvider)->get(id); },
    KeepAlive::Yes, Lifetime::perUser().on(viagemAlterada, Scope::Subject)};

// Expenses feed this result as well as the trip, so both events are listed; without the second, an
// expense write would leave the old figures held.
const FutureProviderFamily<ViagemDre, QString> viagemDreProvider{
    "viagemDreProvider", [](Ref ref, QString id) { return ref.watch(viagemRepositoryProvider)->getDre(id); },
    KeepAlive::Yes,
    Lifetime::perUser().on(viagemAlterada, Scope::Subject).on(despesasViagemAlteradas, Scope::Subject)};

// Listens to vendasAlteradas and not to viagemAlterada, so invalidarViagens alone does not reload
// the sales.
const FutureProviderFamily<VendasViagem, QString> viagemVendasProvider{
    "viagemVendasProvider",
    [](Ref ref, QString id) { return ref.watch(viagemRepositoryProvider)->listVendas(id); }, KeepAlive::Yes,
    Lifetime::perUser().on(vendasAlteradas, Scope::Subject)};

const FutureProviderFamily<std::optional<Conferencia>, QString> viagemConferenciaProvider{
    "viagemConferenciaProvider",
    [](Ref ref, QString id) { return ref.watch(viagemRepositoryProvider)->getConferencia(id); },
    KeepAlive::Yes, Lifetime::perUser().on(viagemAlterada, Scope::Subject)};

const FutureProviderFamily<QList<Largada>, QString> viagemLargadasProvider{
    "viagemLargadasProvider",
    [](Ref ref, QString id) { return ref.watch(viagemRepositoryProvider)->listLargadas(id); },
    KeepAlive::Yes,
    Lifetime::perUser().on(viagemAlterada, Scope::Subject).on(largadasAlteradas, Scope::Subject)};

const FutureProviderFamily<ProducaoPrevisao, QString> viagemProducaoPrevisaoProvider{
    "viagemProducaoPrevisaoProvider",
    [](Ref ref, QString id) { return ref.watch(viagemRepositoryProvider)->getProducaoPrevisao(id); },
    KeepAlive::Yes, Lifetime::perUser().on(viagemAlterada, Scope::Subject)};

// These definitions answer the extern template lines of the header. A provider of a new type needs
// its line in both places, or its members are left undefined at link time.
template class Provider<std::shared_ptr<ViagemRepository>>;
template class AsyncNotifierProvider<ViagensNotifier>;
template class FutureProvider<QList<Viagem>>;
template class FutureProvider<Viagem>;
template class QUILLMAR_FUTURE_FAMILY_BASE(Viagem, QString);
template class FutureProvider<ViagemDre>;
template class QUILLMAR_FUTURE_FAMILY_BASE(ViagemDre, QString);
template class FutureProvider<VendasViagem>;
template class QUILLMAR_FUTURE_FAMILY_BASE(VendasViagem, QString);
template class FutureProvider<std::optional<Conferencia>>;
template class QUILLMAR_FUTURE_FAMILY_BASE(std::optional<Conferencia>, QString);
template class FutureProvider<QList<Largada>>;
template class QUILLMAR_FUTURE_FAMILY_BASE(QList<Largada>, QString);
template class FutureProvider<ProducaoPrevisao>;
template class QUILLMAR_FUTURE_FAMILY_BASE(ProducaoPrevisao, QString);
