/*
 * Keeps one process-wide set of bar builders, replaced whole on each install.
 */
#include "shared/widgets/app_page_bars.h"

namespace {

AppPageBars& installed() {
    static AppPageBars bars;
    return bars;
}

} // namespace

void installAppPageBars(AppPageBars bars) {
    installed() = std::move(bars);
}

// A reference kept from here sees later installs.
const AppPageBars& appPageBars() {
    return installed();
}
