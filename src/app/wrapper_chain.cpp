#include "app/wrapper_chain.h"

#include "app/quillmar_app.h"
#include "shared/shell/app_shell.h"

void installWrapperChain(QuillmarApp& app, ProviderContainer& container) {
    Q_UNUSED(container);
    app.setShellFactory(
        [](QWidget* page, const RouteContext& context) -> QWidget* { return new AppShell(page, context); });
    // Version-check watcher, organization-context watcher, push listener, session-expired
    // listener and offline banner are added here as they are built.
}
