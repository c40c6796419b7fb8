// Every route of the route table, opened by each demo user against the stand-in: a screen the user may open
// reads nothing the service refuses. A read whose route the service's table of readers forgot shows here as
// a 403 on the screen that makes it (and as that screen's error state). Nor does any part of a screen show
// as a window of its own on the way.
//
// Run as "tst_route_reads [-users a,b,...] [QtTest options]": CTest runs the demo users in a few groups side
// by side, each program well inside a minute. With QUILLMAR_DUMP_READS set, each screen opens in an
// application of its own and prints every call it makes: the list a new screen's rows of the service's table
// of readers are taken from.
#include "app/quillmar_app.h"
#include "support/app_over_standin.h"
#include "support/route_walk.h"
#include "support/standin_fixture.h"
#include "support/stray_windows.h"
#include "support/wait.h"

#include <QApplication>
#include <QJsonObject>
#include <QTest>
#include <mutex>

namespace {

QStringList g_users;

QtMessageHandler testLogHandler = nullptr;

// The offscreen platform notes every change of the window's minimum size; the rest goes to QtTest.
void quietSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("does not support propagateSizeHints")) && testLogHandler)
        testLogHandler(type, context, message);
}

// The service's request log as it comes, kept for the test to read between screens.
class RequestLog {
public:
    void add(const std::string& line) {
        std::lock_guard lock(m_mutex);
        m_lines.append(QString::fromStdString(line));
    }
    QStringList take() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    QStringList m_lines;
};

} // namespace

class TstRouteReads : public QObject {
    Q_OBJECT

    std::unique_ptr<StandinFixture> m_standin;
    std::shared_ptr<RequestLog> m_log = std::make_shared<RequestLog>();
    QString m_tripId;

    static void settle(ProviderContainer& container) {
        if (!routewalk::settleReads(container))
            qWarning("the screen kept reading");
    }

private Q_SLOTS:
    void initTestCase() {
        testLogHandler = qInstallMessageHandler(quietSizeHints);
        QApplication::setCursorFlashTime(0);
        StandinFixture::Config config;
        config.recordRequests = false;
        config.logTo = [log = m_log](const std::string& line) { log->add(line); };
        m_standin = std::make_unique<StandinFixture>(config);
        m_tripId = routewalk::closedTripId(
            *m_standin, m_standin->signIn(QStringLiteral("dono")).value("access_token").toString());
        QVERIFY2(!m_tripId.isEmpty(), "the demo organisation has no trip");
    }

    void cleanupTestCase() { m_standin.reset(); }

    void openScreensReadNothingRefused_data() {
        QTest::addColumn<QString>("usuario");
        for (const QString& u : g_users)
            QTest::newRow(qPrintable(u)) << u;
    }

    void openScreensReadNothingRefused() {
        QFETCH(QString, usuario);
        const QJsonObject o = m_standin->signIn(
            usuario, StandinFixture::demoPassword(),
            usuario == QLatin1String("novato") ? QString::fromLatin1(StandinFixture::kDemoPin) : QString());
        QVERIFY2(!o.value("access_token").toString().isEmpty(), qPrintable(usuario));

        const bool dump = qEnvironmentVariableIsSet("QUILLMAR_DUMP_READS");
        testsupport::StrayWindows strays;
        // Each application's window is named before it shows: the walk opens new ones while it watches.
        const auto openApp = [&] {
            AppStart how;
            how.session = o;
            how.size = QSize(400, 860);
            how.shown = false;
            auto opened = std::make_unique<AppOverStandin>(*m_standin, std::move(how));
            strays.allow(opened->window.get());
            opened->start();
            return opened;
        };
        std::unique_ptr<AppOverStandin> app = openApp();
        QVERIFY(QTest::qWaitForWindowExposed(app->window.get()));

        QStringList refused;
        int opened = 0;
        for (const QString& location : routewalk::locations(m_tripId)) {
            if (dump) {
                app.reset();
                app = openApp();
                QVERIFY(QTest::qWaitForWindowExposed(app->window.get()));
            }
            ProviderContainer& container = *app->container;
            QuillmarApp* window = app->window.get();
            Router& router = window->router();
            // From a bare page, so nothing of the last screen is still reading.
            testsupport::await(router.go(QStringLiteral("/sem-permissao")));
            settle(container);
            m_log->take();
            window->resize(400, 860);
            testsupport::await(router.go(location));
            if (router.currentLocation() != location)
                continue; // the guard sent the user elsewhere: not a screen of theirs
            ++opened;
            settle(container);
            // The wide face has cards and panels of its own.
            window->resize(1280, 800);
            QCoreApplication::processEvents();
            settle(container);
            const QStringList lines = m_log->take();
            if (dump)
                for (const QString& line : lines)
                    qInfo().noquote() << "READ" << location << line;
            // Reads only: the payables list also marks overdue payables, a write the client makes and
            // ignores.
            for (const QString& line : lines)
                if (line.startsWith(QLatin1String("GET ")) && line.endsWith(QLatin1String(" 403")))
                    refused << QStringLiteral("%1: %2").arg(location, line);
        }
        app.reset();
        // A part shown before it was placed opens as a window of its own for a moment.
        QVERIFY2(strays.seen().isEmpty(), qPrintable(QStringLiteral("shown as windows of their own:\n  ") +
                                                     strays.seen().join(QStringLiteral("\n  "))));
        QVERIFY2(opened > 0, qPrintable(usuario + QStringLiteral(" opened no screen")));
        QVERIFY2(refused.isEmpty(),
                 qPrintable(usuario + QStringLiteral(" was refused reads on screens of theirs:\n  ") +
                            refused.join(QStringLiteral("\n  "))));
    }
};

int main(int argc, char** argv) {
    // "-users a,b" is ours; everything else goes to QtTest.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-users" && i + 1 < argc) {
            g_users = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts);
            continue;
        }
        args.push_back(argv[i]);
    }
    if (g_users.isEmpty())
        g_users = {"dono",      "admin",       "socio",     "financeiro", "mestre",   "operador",
                   "operador2", "financeiro2", "operador3", "tripulante", "sempapel", "novato"};
    int count = int(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());

    TstRouteReads test;
    return QTest::qExec(&test, count, args.data());
}

#include "tst_route_reads.moc"
