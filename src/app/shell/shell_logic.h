#pragma once

#include "core/permissions/app_permission.h"
#include "features/barcos/data/barco.h"
#include "features/cadastros/data/cadastro_items.h"
#include "features/cadastros/data/pescador_item.h"
#include "features/financeiro/data/financeiro_models.h"
#include "features/viagens/data/models/viagem.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class ProviderContainer;

// The deciding rules of the frame's narrow and wide chrome, kept apart from the painting.

// "MS" for "maria da silva"; "?" for an empty or blank name.
QString shellInitials(const QString& nome);
// The identity bar's role label, compared exactly (letter case included).
QString shellPapelLabel(const std::optional<QString>& papel);

// ---- quick add (bottom navigation)

enum class QuickAddIcon { Receipt, MealPlate, PointOfSale, Sailboat };

struct QuickAddAction {
    QuickAddIcon icon;
    QString label;
    QString description;
    QString route;
};

// The actions offered at `path` (the location without its query): those of the trip in the path first, then
// the general ones, each only when `permitted` grants its target.
QList<QuickAddAction> quickAddActions(const QString& path,
                                      const std::function<bool(const AppPermissionTarget&)>& permitted);

// ---- bottom navigation entries

struct BottomNavEntry {
    QString id;
    QString label;
    QString route;
    AppPermissionTarget target;
};
const QList<BottomNavEntry>& bottomNavEntries();

// ---- global search

enum class SearchIcon { Sailboat, Compass, Receipt, Quote, Store, People, Person };

struct ShellSearchResult {
    QString title;
    std::optional<QString> subtitle;
    QString category;
    SearchIcon icon;
    QString route;                  // where choosing it goes
    std::optional<QString> barcoId; // a boat: it becomes the selected boat first
};

// What the holders hold at the moment of a search; a holder without a value yet counts as empty.
struct ShellSearchSources {
    QList<Barco> barcos;
    QList<Viagem> viagens;
    QList<ContaPagar> contasPagar;
    QList<ContaReceber> contasReceber;
    QList<FornecedorApiItem> fornecedores;
    QList<CompradorApiItem> compradores;
    std::optional<QList<PescadorItem>> pescadores; // none without a selected boat: not searched
};

inline constexpr int kSearchMaxPerCategory = 3;

// Case-insensitive substring match (no accent folding), sources in their fixed order, at most three matches
// of each. An empty query finds nothing.
QList<ShellSearchResult> shellSearch(const QString& query, const ShellSearchSources& sources);

// Reads the current value of every source holder once, without watching (a first read starts the load).
ShellSearchSources readShellSearchSources(ProviderContainer& container);

// ---- "Atualizar dados"

// Drops the financial data of the selected boat (or the payables and receivables under every key when none
// is selected), then the trips and the boats.
void shellRefreshData(ProviderContainer& container);

// ---- boat choosers (sidebar selector, top bar chip)

struct BarcoChoice {
    QString label;       // "..." without a list, "Sem barcos" for an empty one, else the name
    bool active = false; // a tap opens the menu or sheet
    QString markedId;    // marked in the menu: the selected id, else the first boat's id
    std::optional<QString>
        repairId; // select this right after the build: the selection follows the shown boat
};
BarcoChoice resolveBarcoChoice(const std::optional<QList<Barco>>& barcos,
                               const std::optional<QString>& selected);

// Sign-out: ends the session, leaves the screen through `leave` (to "/login") and drops what was cached
// about the user. None when it did; otherwise the text that tells the user why it failed (they stay where
// they are when it failed before `leave`).
QCoro::Task<std::optional<QString>> shellPerformLogout(ProviderContainer& container,
                                                       std::function<QCoro::Task<>()> leave);
