#include "app/wrapper_chain.h"

#include "app/app_routes.h"
#include "app/navigation_guard.h"
#include "app/quillmar_app.h"
#include "app/shell/app_shell.h"
#include "app/shell/shell_widgets.h"
#include "core/auth/session_expired_listener.h"
#include "core/connectivity/offline_banner.h"
#include "core/push/push_notification_listener.h"
#include "features/app_version/data/version_check_lifecycle.h"
#include "features/auth/data/organization_context_lifecycle.h"
#include "shared/widgets/app_snackbar.h"

#include <QPointer>

void installWrapperChain(QuillmarApp& app, ProviderContainer& container) {
    installFirstFrameWrappers(app, container);
    installServiceWrappers(app, container);
}

void installFirstFrameWrappers(QuillmarApp& app, ProviderContainer& container) {
    // Pages take their narrow bars from the shell, so the kit stays free of the shell.
    installShellPageBars();
    // The guard runs before every navigation, the first one included.
    installNavigationGuard(app.router(), container);
    app.setShellFactory(
        [](QWidget* page, const RouteContext& context) -> QWidget* { return new AppShell(page, context); });
    // A closed account or an ended session may be told by the very first request, so its listener is in
    // place before anything is sent.
    QPointer<QuillmarApp> window(&app);
    app.addLifecycleObject(new SessionExpiredListener(
        container,
        [window](QString location) {
            // An ended session or a closed account leaves whatever the page holds: nothing can be saved.
            if (window)
                window->router().go(location, Router::Leaving::Now);
        },
        [window](QString message) {
            if (window)
                AppSnackbar::show(window, message, SnackbarOptions{std::chrono::milliseconds(4000), true});
        }));
}

void installServiceWrappers(QuillmarApp& app, ProviderContainer& container) {
    // From outside to inside: version check, organization context, push listener (the session-expired
    // listener is already in place); then the offline banner above the page.
    app.addLifecycleObject(new VersionCheckLifecycle(container));
    // Organization context: refreshed on every return to the foreground, cached lists dropped at most
    // every 30 s: the holders that declare LifetimeEvent::Resume.
    app.addLifecycleObject(new OrganizationContextLifecycle(container));
    app.addLifecycleObject(new PushNotificationListener(container, container.read(appRouterProvider)));
    app.addTopBanner(new OfflineBanner(container));
}
