#pragma once

#include "core/state/provider.h"
#include "features/barcos/data/barco.h"

#include <QList>
#include <QString>
#include <optional>

// The preference that remembers the chosen boat across runs; present only while a boat is selected.
inline const QString kSelectedBarcoKey = QStringLiteral("selected_barco_id");

// The app-wide selected boat id, or none. Built from the stored preference on first use; selecting does not
// validate: the choosers resolve the id against the current boat list (resolverBarcoSelecionado).
class SelectedBarcoNotifier : public Notifier<std::optional<QString>> {
public:
    std::optional<QString> build(Ref ref) override;

    // Sets the state at once, then stores it; a failing store fails the task with the state already changed.
    QCoro::Task<> select(QString id);
    QCoro::Task<> clear();
};

extern const NotifierProvider<SelectedBarcoNotifier> selectedBarcoProvider;

// The boat a chooser shows: the first with the selected id, else the first boat; none for an empty list.
std::optional<Barco> resolverBarcoSelecionado(const QList<Barco>& barcos,
                                              const std::optional<QString>& selecionado);

// Resolves the selected boat against the list and, when the stored choice names no listed boat, makes the
// shown boat the selected one, so the remembered choice follows what the user sees. An empty list changes
// nothing.
QCoro::Task<std::optional<Barco>> sincronizarBarcoSelecionado(ProviderContainer& container,
                                                              QList<Barco> barcos);

// Made once, in selected_barco.cpp (see provider.h).
extern template class NotifierProvider<SelectedBarcoNotifier>;
