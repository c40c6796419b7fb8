/*
 * Checks a store address and hands it to a launcher, turning refusals and standard exceptions into
 * false.
 */
#include "features/app_version/data/store_launcher.h"

#include <QDebug>
#include <QDesktopServices>

bool openUrlWithDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool launchStoreUrl(const QString& storeUrl, const UrlLauncher& launcher) {
    const QUrl url(storeUrl.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) {
        qDebug() << "[VersionCheck] endereço da loja recusado";
        return false;
    }
    try {
        // An empty launcher gives false here; calling it would throw std::bad_function_call.
        return launcher && launcher(url);
    } catch (const std::exception& e) {
        qDebug() << "[VersionCheck] erro ao abrir a loja:" << e.what();
        return false;
    }
}
