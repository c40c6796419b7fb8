#include "app/first_frame.h"
#include "core/config/app_settings.h"
#include "design/fonts/fonts.h"
#include "app/quillmar_app.h"
#include "app/quillmar_application.h"
#include "app/wrapper_chain.h"
#include "core/reporting/error_reporter.h"
#include "core/http/http_client.h"
#include "app/app_routes.h"

#include <QMessageBox>

#include <QLocale>

#include <exception>

namespace {
// Errors that escape everything else (the platform hook): logged and captured; the process goes on
// where it can, and std::terminate's default is kept for what cannot go on.
void onTerminate() {
    QString text = QStringLiteral("término inesperado");
    if (auto e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            text = QString::fromUtf8(ex.what());
        } catch (...) {
        }
    }
    reportUnexpectedError(QStringLiteral("Erro da plataforma"), text);
    std::abort();
}
} // namespace

int main(int argc, char** argv) {
    QuillmarApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmar"));
    QApplication::setOrganizationName(QStringLiteral("Quillmar"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLMAR_VERSION));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    // The splash draws no text: the bundled typefaces (reading the system's font setup comes with them) are
    // registered once its first frame is out, long before the login screen shows.
    const auto useBundledFonts = [] {
        const auto family = registerBundledFonts();
        if (!family.isEmpty()) {
            QFont font(family);
            font.setPointSize(10);
            QApplication::setFont(font);
        }
    };

    const auto settings = AppSettings::fromArguments(QApplication::arguments());
    // Credentials must never travel in the clear: refuse an unsafe service address before anything
    // is sent to it.
    if (const auto refusal = checkApiBaseUrl(QUrl(settings.apiBaseUrl)); !refusal.isEmpty()) {
        qCritical().noquote() << "Endereço do serviço recusado:" << settings.apiBaseUrl << "-" << refusal;
        QMessageBox::critical(nullptr, QStringLiteral("Quillmar"),
                              QStringLiteral("Endereço do serviço recusado (%1):\n%2").arg(settings.apiBaseUrl, refusal));
        return 2;
    }
    ErrorReporter::logSetup(settings.errorReportingEndpoint);
    ErrorReporter reporter(settings.errorReportingEndpoint);
    ErrorReporter::setGlobal(&reporter);
    std::set_terminate(onTerminate);

    ProviderContainer container({appSettingsProvider.overrideWithValue(settings)});
    QuillmarApp window(container);
    // The first frame needs only the guard and the start page; the services (and the network-status
    // source behind the offline banner) start once it is out.
    installFirstFrameWrappers(window, container);
    installFirstFrameProbe(window);
    window.show();
    window.router().go(QStringLiteral("/"));
    afterFirstFrame(window, [&window, &container, useBundledFonts] {
        useBundledFonts();
        installServiceWrappers(window, container);
    });
    const int code = QApplication::exec();
    ErrorReporter::setGlobal(nullptr);
    return code;
}
