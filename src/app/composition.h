#pragma once

#include "core/config/app_settings.h"
#include "core/state/provider_container.h"

#include <memory>
#include <vector>

class QuillmarApp;

// How main puts the application together, in one place so a test can build exactly the same thing.

// Loads Qt's own pt-BR texts (context menus, file and message dialogs) into the running application.
// Answers false when the translation files are not installed; the texts then stay in English.
bool installQtTranslations();

// The container's overrides at start-up: the settings read from the options and the environment.
std::vector<Override> applicationOverrides(const AppSettings& settings);

// The window over `container`, with the wrapper chain installed: the navigation guard on the router, the
// lifecycle objects, the offline banner and the shell around shell routes. Not yet shown or navigated.
std::unique_ptr<QuillmarApp> composeApplication(ProviderContainer& container);
