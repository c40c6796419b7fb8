#include "app/wrapper_chain.h"

#include "app/app_routes.h"
#include "app/navigation_guard.h"
#include "app/quillmar_app.h"
#include "app/shell/app_shell.h"
#include "core/auth/session_expired_listener.h"
#include "core/connectivity/offline_banner.h"
#include "core/push/push_notification_listener.h"
#include "features/app_version/data/version_check_lifecycle.h"
#include "features/auth/data/organization_context_lifecycle.h"
#include "shared/widgets/app_snackbar.h"

#include <QPointer>

void installWrapperChain(QuillmarApp& app, ProviderContainer& container) {
    // The guard runs before every navigation, the first one included.
    installNavigationGuard(app.router(), container);

    // From outside to inside: version check, organization context, push listener,
    // session-expired listener; then the offline banner above the page.
    app.addLifecycleObject(new VersionCheckLifecycle(container));
    // Organization context: refreshed on every return to the foreground, cached lists dropped at most
    // every 30 s: the holders that declare LifetimeEvent::Resume.
    app.addLifecycleObject(new OrganizationContextLifecycle(container));
    app.addLifecycleObject(new PushNotificationListener(container, container.read(appRouterProvider)));
    QPointer<QuillmarApp> window(&app);
    app.addLifecycleObject(new SessionExpiredListener(
        container,
        [window](QString location) {
            if (window)
                window->router().go(location);
        },
        [window](QString message) {
            if (window)
                AppSnackbar::show(window, message, SnackbarOptions{std::chrono::milliseconds(4000), true});
        }));
    app.addTopBanner(new OfflineBanner(container));
    app.setShellFactory(
        [](QWidget* page, const RouteContext& context) -> QWidget* { return new AppShell(page, context); });
}
