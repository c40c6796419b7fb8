/*
 * Registers two factories that build the shell's top bar and bottom navigation for pages, so the
 * shared scaffold can create them through AppPageBars without knowing the shell's classes.
 */
#include "app/shell/shell_page_bars.h"

#include "app/shell/app_bottom_nav.h"
#include "app/shell/app_topbar.h"
#include "shared/widgets/app_page_bars.h"

void installShellPageBars() {
    AppPageBars bars;
    bars.topBar = [](ProviderContainer& container, Router& router, const AppPageTopBarOptions& page,
                     QWidget* parent) -> AppPageTopBar* {
        // The page's options are copied field by field, so an option added to AppPageTopBarOptions
        // reaches the bar only after it is copied here too.
        AppTopbarOptions options;
        options.title = page.title;
        options.subtitle = page.subtitle;
        options.onBack = page.onBack;
        options.chipText = page.chipText;
        options.onChipTap = page.onChipTap;
        options.onRefresh = page.onRefresh;
        options.showHomeIcon = page.showHomeIcon;
        return new AppTopbar(container, router, std::move(options), parent);
    };
    bars.bottomNav = [](ProviderContainer& container, Router& router, const QString& currentId,
                        QWidget* parent) -> AppPageBottomNav* {
        return new AppBottomNav(container, router, currentId, nullptr, parent);
    };
    installAppPageBars(std::move(bars));
}
