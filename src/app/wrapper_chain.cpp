#include "app/wrapper_chain.h"

#include "app/quillmar_app.h"

void installWrapperChain(QuillmarApp& app, ProviderContainer& container) {
    Q_UNUSED(app);
    Q_UNUSED(container);
    // Version-check watcher, organization-context watcher, push listener, session-expired
    // listener and offline banner are added here as they are built.
}
