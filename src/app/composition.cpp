#include "app/composition.h"

#include "app/first_frame.h"
#include "app/quillmar_app.h"
#include "app/wrapper_chain.h"
#include "design/fonts/fonts.h"
#include "features/auth/presentation/login_screen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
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

void useBundledFonts() {
    const auto family = registerBundledFonts();
    if (!family.isEmpty()) {
        QFont font(family);
        font.setPointSize(10);
        QApplication::setFont(font);
    }
}

std::vector<Override> applicationOverrides(const AppSettings& settings) {
    return {appSettingsProvider.overrideWithValue(settings)};
}

std::unique_ptr<QuillmarApp> composeApplication(ProviderContainer& container) {
    auto window = std::make_unique<QuillmarApp>(container);
    // The first frame needs only the guard and the start page. The services (the network-status source
    // behind the offline banner among them) start once it is out, and so do the bundled typefaces (reading
    // the system's font setup comes with them): the splash draws no text, and login shows long after.
    installFirstFrameWrappers(*window, container);
    installFirstFrameProbe(*window);
    QuillmarApp* shown = window.get();
    afterFirstFrame(*window, [shown, &container] {
        useBundledFonts();
        installServiceWrappers(*shown, container);
        // While the splash waits out its minimum, not in the login's first frame.
        QTimer::singleShot(0, shown, [] { LoginScreen::prepareFonts(); });
    });
    return window;
}
