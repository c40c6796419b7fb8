/*
 * Holds the selected boat's id in app state and in the preferences, and matches it to the boat
 * list. The notifier stores ids unchecked; the free functions below find the boat to show and
 * write the choice back when it differs.
 */
#include "features/barcos/data/selected_barco.h"

#include "core/storage/preferences.h"

std::optional<QString> SelectedBarcoNotifier::build(Ref ref) {
    // The preferences store answers at once, so no later select or clear can be overtaken by this load.
    return ref.read(preferencesProvider)->getString(kSelectedBarcoKey);
}

QCoro::Task<> SelectedBarcoNotifier::select(QString id) {
    setState(id);
    ref().read(preferencesProvider)->setString(kSelectedBarcoKey, id);
    co_return;
}

QCoro::Task<> SelectedBarcoNotifier::clear() {
    setState(std::nullopt);
    ref().read(preferencesProvider)->remove(kSelectedBarcoKey);
    co_return;
}

std::optional<Barco> resolverBarcoSelecionado(const QList<Barco>& barcos,
                                              const std::optional<QString>& selecionado) {
    if (barcos.isEmpty())
        return std::nullopt;
    // With boats "a" and "b", a selection of "b" gives "b"; a selection of "x", or none, gives
    // "a".
    if (selecionado) {
        for (const Barco& b : barcos) {
            if (b.id == *selecionado)
                return b;
        }
    }
    return barcos.first();
}

QCoro::Task<std::optional<Barco>> sincronizarBarcoSelecionado(ProviderContainer& container,
                                                              QList<Barco> barcos) {
    const std::optional<QString> selecionado = container.read(selectedBarcoProvider);
    const std::optional<Barco> mostrado = resolverBarcoSelecionado(barcos, selecionado);
    // An absent selection differs from any id, so the first run with a non-empty list stores the
    // first boat. The container is held by reference and must outlive the await.
    if (mostrado && mostrado->id != selecionado)
        co_await container.notifier(selectedBarcoProvider).select(mostrado->id);
    co_return mostrado;
}

const NotifierProvider<SelectedBarcoNotifier> selectedBarcoProvider{"selectedBarcoProvider"};

template class NotifierProvider<SelectedBarcoNotifier>;
