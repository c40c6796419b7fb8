#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens an address in an external application; answers whether the platform opened it.
using UrlLauncher = std::function<bool(const QUrl&)>;

bool openUrlWithDesktop(const QUrl& url);

// Only an https address with a host is handed to the platform: the address comes from the service, and any
// other scheme (file, a custom handler) would let an answer start a local program.
bool launchStoreUrl(const QString& storeUrl, const UrlLauncher& launcher);
