#include "support/uncounted_writes.h"

#include "core/http/http_client.h"
#include "shared/widgets/app_mutation.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace testsupport {
namespace {

int g_watching = 0;
int g_direct = 0;
QStringList g_seen;
QStringList g_unreported;

bool isWrite(const QByteArray& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

bool notCountedByDesign(const QString& path) {
    const QString bare = path.section(QLatin1Char('?'), 0, 0);
    return bare == QLatin1String("/auth/login") || bare == QLatin1String("/auth/refresh");
}

void fail(const QString& what) {
    const QString message = QStringLiteral("a write outside the one write path: ") + what;
    // One failure per test is what QtTest reports; the rest are still named in the log.
    if (QTest::currentTestFunction() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    else if (QTest::currentTestFunction())
        qWarning("%s", qPrintable(message));
    else
        g_unreported << what;
}

bool aWindowIsShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); });
}

void watch(const HttpRequest& request) {
    if (!isWrite(request.method) || notCountedByDesign(request.path) || !aWindowIsShown())
        return;
    const QString what = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    g_seen << what;
    if (g_direct == 0 && PendingWrites::instance().count() == 0)
        fail(what);
}

} // namespace

UncountedWritesFail::UncountedWritesFail() {
    if (g_watching++ == 0)
        HttpClient::setRequestWatcher(watch);
}

UncountedWritesFail::~UncountedWritesFail() {
    if (--g_watching > 0)
        return;
    HttpClient::setRequestWatcher({});
    // Seen outside any test function (a bench torn down after the last one): told here.
    for (const QString& what : std::exchange(g_unreported, {}))
        qCritical("a write outside the one write path: %s", qPrintable(what));
}

QStringList UncountedWritesFail::writesSeen() {
    return g_seen;
}

DirectWrites::DirectWrites() {
    ++g_direct;
}

DirectWrites::~DirectWrites() {
    --g_direct;
}

} // namespace testsupport
