#include "app/wrapper_chain.h"

#include "app/quillmar_app.h"
#include "core/connectivity/offline_banner.h"
#include "core/permissions/navigation_guard.h"
#include "core/push/push_notification_listener.h"
#include "core/router/app_routes.h"
#include "features/app_version/data/version_check_lifecycle.h"
#include "features/auth/data/organization_context_lifecycle.h"
#include "shared/widgets/app_snackbar.h"

void installWrapperChain(QuillmarApp& app, ProviderContainer& container) {
    // The messages of every screen (the login's toasts among them) need a host in the window.
    if (!app.findChild<AppSnackbarHost*>(QString(), Qt::FindDirectChildrenOnly))
        new AppSnackbarHost(&app);
    // The guard runs before every navigation, the first one included.
    installNavigationGuard(app.router(), container);
    app.addLifecycleObject(new VersionCheckLifecycle(container));
    // Organization context: refreshed on every return to the foreground, cached lists dropped at most
    // every 30 s. Features add what it drops through sessionHooksProvider (see session_hooks.h).
    app.addLifecycleObject(new OrganizationContextLifecycle(container));
    app.addLifecycleObject(new PushNotificationListener(container, container.read(appRouterProvider)));
    // The session-expired listener is added here as it is built.
    app.addTopBanner(new OfflineBanner(container));
}
