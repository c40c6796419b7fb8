#include "app/composition.h"

#include "app/quillmar_app.h"
#include "app/wrapper_chain.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtTranslations() {
    // Parented to the application, so it lives exactly as long as the texts it translates.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const bool loaded =
        translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

std::vector<Override> applicationOverrides(const AppSettings& settings) {
    return {appSettingsProvider.overrideWithValue(settings)};
}

std::unique_ptr<QuillmarApp> composeApplication(ProviderContainer& container) {
    auto window = std::make_unique<QuillmarApp>(container);
    installWrapperChain(*window, container);
    return window;
}
