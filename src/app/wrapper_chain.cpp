#include "app/wrapper_chain.h"

#include "app/quillmar_app.h"
#include "core/connectivity/offline_banner.h"
#include "core/permissions/navigation_guard.h"
#include "features/app_version/data/version_check_lifecycle.h"

void installWrapperChain(QuillmarApp& app, ProviderContainer& container) {
    // The guard runs before every navigation, the first one included.
    installNavigationGuard(app.router(), container);
    app.addLifecycleObject(new VersionCheckLifecycle(container));
    // Organization-context watcher, push listener and session-expired listener are added here as they
    // are built.
    app.addTopBanner(new OfflineBanner(container));
}
