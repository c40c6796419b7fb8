#pragma once

#include "core/permissions/app_permission.h"
#include "core/state/provider.h"

#include <QList>
#include <QObject>
#include <QString>

class QTimer;

// The desktop frame's navigation: the five sidebar entries, the paths that also make an entry
// active, and the side-panel groups. Pure data and rules, kept apart from the painting.

enum class ShellIcon {
    House,
    Gear,
    Sailboat,
    Wallet,
    BarChart,
    Dot,
    Search,
    Refresh,
    Logout,
    Person,
    People,
    Plus,
    Compass,
    Receipt,
    Quote,
    Store,
    Sun,
    Moon,
    Back,
    Chevron,
    Check
};

struct ShellNavEntry {
    QString id;
    QString label;
    ShellIcon icon;
    QString route;
    AppPermissionTarget target;
};

struct ShellPanelItem {
    QString label;
    QString description;
    QString route; // may carry a query
};

const QList<ShellNavEntry>& shellNavEntries();
QStringList shellExtraActiveRoutes(const QString& entryId);
// The panel of an entry ("home", "financeiro"); empty for entries without one.
QList<ShellPanelItem> shellPanelItems(const QString& group);
bool shellHasPanel(const QString& entryId);
QString shellEntryLabel(const QString& entryId);

// `path` is the router's matched location without its query.
bool shellEntryIsActive(const QString& path, const QString& route, const QString& entryId);
// An item whose route carries a query is never shown active.
bool shellPanelItemIsActive(const QString& path, const QString& itemRoute);

inline constexpr int kSidebarExpandedWidth = 240;
inline constexpr int kSidebarCollapsedWidth = 72;
inline constexpr int kSidePanelWidth = 280;
inline constexpr int kIdentityBarHeight = 64;
inline constexpr int kPanelOpenDelayMs = 200;
inline constexpr int kPanelCloseDelayMs = 300;
inline constexpr int kPanelSlideMs = 250;

// Shell state shared by every shell instance for the whole run (never stored).
extern const StateProvider<std::optional<QString>> sidePanelGroupProvider;
// The collapsed sidebar is a choice about the window, not about the user: it outlives a sign-out.
extern const StateProvider<bool> sidebarCollapsedProvider;
extern const StateProvider<bool> panelHoveredProvider;

// The hover timing of panel entries and of the panel: resting 200 ms on an entry opens its panel;
// leaving entry and panel for 300 ms closes it unless the pointer came back meanwhile.
class SidePanelHoverTimers : public QObject {
    Q_OBJECT
public:
    SidePanelHoverTimers(ProviderContainer& container, QObject* parent = nullptr,
                         int openDelayMs = kPanelOpenDelayMs, int closeDelayMs = kPanelCloseDelayMs);

    void entryEntered(const QString& group);
    void entryLeft();
    void panelEntered();
    void panelLeft();
    void cancel();

private:
    void scheduleClose();
    ProviderContainer& m_container;
    QTimer* m_open;
    QTimer* m_close;
    QString m_pendingGroup;
};
