#include "app/app_routes.h"
#include "app/composition.h"
#include "app/quillmar_app.h"
#include "app/quillmar_application.h"
#include "core/config/app_settings.h"
#include "core/http/http_client.h"
#include "core/reporting/error_reporter.h"
#include "design/fonts/fonts.h"
#include "design/tokens/app_colors.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/widget_style.h"

#include <QLocale>
#include <cstdio>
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

// Says why the app cannot start, before its window exists: a small window of its own carries the notice,
// and closing either ends the run.
int refuseToStart(const QString& message) {
    QWidget host;
    host.setWindowTitle(QStringLiteral("Quillmar"));
    host.resize(520, 280);
    setBackgroundColor(&host, AppColorsCtx::col(&host).bg());
    auto* dialog = new AppDialog(&host, QStringLiteral("Quillmar"), QStringLiteral("Fechar"));
    dialog->addText(message);
    dialog->cancelButton()->hide();
    dialog->setBarrierDismisses(false);
    QObject::connect(dialog, &QDialog::finished, &host, &QWidget::close);
    host.show();
    dialog->open();
    QApplication::exec();
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    // Answered before the application object exists, so it works without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (AppSettings::asksForHelp(arguments)) {
        std::fputs(AppSettings::helpText().toUtf8().constData(), stdout);
        return 0;
    }
    QuillmarApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmar"));
    QApplication::setOrganizationName(QStringLiteral("Quillmar"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLMAR_VERSION));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    installQtTranslations();

    const auto family = registerBundledFonts();
    if (!family.isEmpty()) {
        QFont font(family);
        font.setPointSize(10);
        QApplication::setFont(font);
    }

    const auto settings = AppSettings::fromArguments(QApplication::arguments());
    // Credentials must never travel in the clear: refuse an unsafe service address before anything
    // is sent to it.
    if (const auto refusal = checkApiBaseUrl(QUrl(settings.apiBaseUrl)); !refusal.isEmpty()) {
        qCritical().noquote() << "Endereço do serviço recusado:" << settings.apiBaseUrl << "-" << refusal;
        return refuseToStart(
            QStringLiteral("Endereço do serviço recusado (%1):\n%2").arg(settings.apiBaseUrl, refusal));
    }
    ErrorReporter::logSetup(settings.errorReportingEndpoint);
    ErrorReporter reporter(settings.errorReportingEndpoint);
    ErrorReporter::setGlobal(&reporter);
    std::set_terminate(onTerminate);

    ProviderContainer container(applicationOverrides(settings));
    const auto window = composeApplication(container);
    window->show();
    window->router().go(QStringLiteral("/"));
    const int code = QApplication::exec();
    ErrorReporter::setGlobal(nullptr);
    return code;
}
