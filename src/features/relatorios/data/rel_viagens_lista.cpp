/*
 * Fetches one boat's trips through the trip repository and passes them through relViagensFechadas,
 * which drops the unwanted statuses and sorts the rest.
 */
#include "features/relatorios/data/rel_viagens_lista.h"

#include "features/viagens/data/viagem_providers.h"

#include <algorithm>

QList<Viagem> relViagensFechadas(QList<Viagem> viagens) {
    viagens.removeIf([](const Viagem& v) {
        return v.status != QLatin1String("fechada") && v.status != QLatin1String("acertada");
    });
    // The comparison looks at the number alone; the stable sort leaves trips that share a number
    // in the order they were fetched.
    std::stable_sort(viagens.begin(), viagens.end(),
                     [](const Viagem& a, const Viagem& b) { return a.numero > b.numero; });
    return viagens;
}

namespace {

QCoro::Task<QList<Viagem>> lerFechadas(std::shared_ptr<ViagemRepository> repo, QString barcoId) {
    QList<Viagem> todas = co_await fetchAllViagens(std::move(repo), std::optional<QString>(barcoId));
    co_return relViagensFechadas(std::move(todas));
}

} // namespace

const FutureProviderFamily<QList<Viagem>, QString> relViagemListProvider{
    "relViagemListProvider",
    [](Ref ref, QString barcoId) { return lerFechadas(ref.watch(viagemRepositoryProvider), std::move(barcoId)); },
    KeepAlive::Yes, Lifetime::perUser()};
