#include "app/wrapper_chain.h"

#include <QPointer>

#include "app/quillmar_app.h"
#include "core/auth/session_expired_listener.h"
#include "shared/shell/app_shell.h"
#include "shared/widgets/app_snackbar.h"

void installWrapperChain(QuillmarApp& app, ProviderContainer& container) {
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
    app.setShellFactory(
        [](QWidget* page, const RouteContext& context) -> QWidget* { return new AppShell(page, context); });
    // Version-check watcher, organization-context watcher, push listener, session-expired
    // listener and offline banner are added here as they are built.
}
