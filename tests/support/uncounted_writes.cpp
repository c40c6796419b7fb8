#include "support/uncounted_writes.h"

#include "core/http/http_client.h"
#include "shared/widgets/app_mutation.h"
#include "support/write_ways.h"

#include <QApplication>
#include <QFile>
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

// The sign-in and the token renewal: their rows of the write table say they are not counted.
bool notCountedByDesign(const std::string& route) {
    if (route.empty())
        return false;
    const std::vector<WritePath>& paths = writeWays().at(route).paths;
    return std::find(paths.begin(), paths.end(), WritePath::SignIn) != paths.end();
}

// `what` is the write and what is wrong with it, after "a write outside the one write path: " or "a write
// another way than its row: ".
void fail(const QString& what, bool outside = true) {
    const QString message = (outside ? QStringLiteral("a write outside the one write path: ")
                                     : QStringLiteral("a write another way than its row: ")) +
                            what;
    // One failure per test is what QtTest reports; the rest are still named in the log.
    if (QTest::currentTestFunction() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    else if (QTest::currentTestFunction())
        qWarning("%s", qPrintable(message));
    else
        g_unreported << message;
}

bool aWindowIsShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); });
}

WritePath pathOf(PendingWrites::Way way) {
    switch (way) {
    case PendingWrites::Way::Lane:
        return WritePath::Lane;
    case PendingWrites::Way::Mutation:
        return WritePath::Mutation;
    case PendingWrites::Way::Tracked:
        return WritePath::Tracked;
    case PendingWrites::Way::Counted:
    case PendingWrites::Way::None:
        break;
    }
    return WritePath::Counted;
}

// With QUILLMAR_WRITES_SEEN naming a file, each write judged is added to it as its route and way, a tab
// between: what the walk made, and how, for a look at which rows of the table it reached.
void note(const std::string& route, PendingWrites::Way way) {
    static const QString file = qEnvironmentVariable("QUILLMAR_WRITES_SEEN");
    if (file.isEmpty() || route.empty())
        return;
    const QString how =
        way == PendingWrites::Way::None ? QStringLiteral("no way told") : wayName(pathOf(way));
    QFile out(file);
    if (out.open(QIODevice::Append | QIODevice::Text))
        out.write((QString::fromStdString(route) + QLatin1Char('\t') + how + QLatin1Char('\n')).toUtf8());
}

// A write that leaves another way than its row of the table says.
QString otherWay(const std::string& route, PendingWrites::Way way) {
    if (route.empty() || way == PendingWrites::Way::None)
        return {};
    const WriteWay& row = writeWays().at(route);
    if (std::find(row.paths.begin(), row.paths.end(), pathOf(way)) != row.paths.end())
        return {};
    QStringList said;
    for (WritePath p : row.paths)
        said << wayName(p);
    return QStringLiteral("left through %1, where its row of the write table says %2")
        .arg(wayName(pathOf(way)), said.join(QStringLiteral(" or ")));
}

void watch(const HttpRequest& request) {
    if (!isWrite(request.method) || !aWindowIsShown())
        return;
    const std::string route = writeRouteOf(request.method, request.path);
    if (notCountedByDesign(route))
        return;
    const QString what = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    g_seen << what;
    if (g_direct > 0)
        return;
    if (PendingWrites::instance().count() == 0) {
        fail(what);
        return;
    }
    // A request that leaves while its path is not starting it (a repeat after a token renewal) was judged
    // as it first left.
    const PendingWrites::Way way = PendingWrites::sendingThrough();
    note(route, way);
    if (const QString why = otherWay(route, way); !why.isEmpty())
        fail(what + QStringLiteral(" ") + why, false);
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
        qCritical("%s", qPrintable(what));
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
