#pragma once

#include <QString>
#include <functional>
#include <optional>

class ProviderContainer;
class QWidget;
class Router;

// The narrow bars of a page (the top bar and the bottom navigation) know the boats, the role and the
// routes, which the kit does not. The application supplies them once, when it is put together; a screen
// asks its page scaffold for them and talks to them only through these interfaces.

// What a screen says about its top bar when it asks for one.
struct AppPageTopBarOptions {
    QString title;
    std::optional<QString> subtitle;
    // A back arrow that runs this, in place of the home icon.
    std::function<void()> onBack;
    // The small text under the bar's buttons (a mode, a status, a section), shown while the boat chip is
    // off; a tap runs `onChipTap`, or does nothing without one.
    std::optional<QString> chipText;
    std::function<void()> onChipTap;
    // A refresh button ("Atualizar dados") that runs this.
    std::function<void()> onRefresh;
    // The start-page icon left of the title; screens reached from the start page by a back arrow leave it out.
    bool showHomeIcon = true;
};

class AppPageTopBar {
public:
    virtual ~AppPageTopBar() = default;
    virtual QWidget* widget() = 0;
    // A screen whose heading follows its data (loading, error, the record) updates it in place.
    virtual void setTitle(const QString& title) = 0;
    virtual void setSubtitle(const std::optional<QString>& subtitle) = 0;
    // The boat chip of a screen that shows it only once its boats are known.
    virtual void setShowBarcoChip(bool show) = 0;
    // A chip that follows the screen's data (a mode, a status); none hides it.
    virtual void setChipText(const std::optional<QString>& text) = 0;
};

class AppPageBottomNav {
public:
    virtual ~AppPageBottomNav() = default;
    virtual QWidget* widget() = 0;
    // What the add button does on this screen; none gives it the application's quick actions.
    virtual void setAddAction(std::function<void()> addAction) = 0;
    virtual bool hasAddAction() const = 0;
};

// Builders of the bars, each returning a widget parented to `parent`. `currentId` is the navigation entry
// the page belongs to.
struct AppPageBars {
    std::function<AppPageTopBar*(ProviderContainer&, Router&, const AppPageTopBarOptions&, QWidget* parent)>
        topBar;
    std::function<AppPageBottomNav*(ProviderContainer&, Router&, const QString& currentId, QWidget* parent)>
        bottomNav;
};

// Installed by the application before any page is built; until then pages have no narrow bars.
void installAppPageBars(AppPageBars bars);
const AppPageBars& appPageBars();
