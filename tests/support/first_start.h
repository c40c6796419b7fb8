#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace testsupport {

// The environment of the app's first start, as the start-up benchmark and its test start it: nothing stored
// under `home` (so the splash goes to the login), the offscreen platform unless another is asked for, and a
// service address where nothing listens, so a request made after the first frame fails at once instead of
// waiting.
inline QProcessEnvironment firstStartEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QUILLMAR_API_BASE_URL"), QStringLiteral("http://127.0.0.1:9/v1"));
    return env;
}

} // namespace testsupport
