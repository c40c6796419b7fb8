// Every route of the route table, opened by each demo user against the stand-in: a screen the user may open
// reads nothing the service refuses. A read whose route the service's table of readers forgot shows here as
// a 403 on the screen that makes it (and as that screen's error state).
//
// Run as "tst_route_reads [-users a,b,...] [QtTest options]": CTest runs the demo users in a few groups side
// by side, each program well inside a minute. With QUILLMAR_DUMP_READS set, each screen opens in an
// application of its own and prints every call it makes: the list a new screen's rows of the service's table
// of readers are taken from.
#include "app/app_routes.h"
#include "app/quillmar_app.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "support/app_over_standin.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <httplib.h>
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

// A trip that shows the most on the trip screens: a closed one, with sales, figures and documents.
QString closedTripId(const StandinFixture& standin, const QString& token) {
    httplib::Client cli("127.0.0.1", standin.port());
    const httplib::Headers headers{{"Authorization", "Bearer " + token.toStdString()}};
    const auto res = cli.Get("/v1/viagens?page=1&page_size=50", headers);
    if (!res || res->status != 200)
        return {};
    const QJsonArray items =
        QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value("items").toArray();
    for (const auto& v : items)
        if (v.toObject().value(QStringLiteral("status")).toString() == QLatin1String("fechada"))
            return v.toObject().value(QStringLiteral("id")).toString();
    return items.isEmpty() ? QString() : items.first().toObject().value(QStringLiteral("id")).toString();
}

} // namespace

class TstRouteReads : public QObject {
    Q_OBJECT

    std::unique_ptr<StandinFixture> standin_;
    std::shared_ptr<RequestLog> log_ = std::make_shared<RequestLog>();
    QString tripId_;

    // Still: no request out once the event loop has run everything it could, twice in a row. A holder that
    // loads after another starts its read while the loop runs the first one's answer, so it is out by then.
    static void settle(ProviderContainer& container) {
        const std::shared_ptr<HttpClient> client = container.read(httpClientProvider);
        int quiet = 0;
        const bool still = testsupport::waitFor(
            [&] {
                testsupport::settle();
                quiet = client->requestsInFlight() == 0 ? quiet + 1 : 0;
                return quiet >= 2;
            },
            8000);
        if (!still)
            qWarning("the screen kept reading");
    }

private Q_SLOTS:
    void initTestCase() {
        testLogHandler = qInstallMessageHandler(quietSizeHints);
        QApplication::setCursorFlashTime(0);
        StandinFixture::Config config;
        config.recordRequests = false;
        config.logTo = [log = log_](const std::string& line) { log->add(line); };
        standin_ = std::make_unique<StandinFixture>(config);
        tripId_ = closedTripId(*standin_,
                               standin_->signIn(QStringLiteral("dono")).value("access_token").toString());
        QVERIFY2(!tripId_.isEmpty(), "the demo organisation has no trip");
    }

    void cleanupTestCase() { standin_.reset(); }

    void openScreensReadNothingRefused_data() {
        QTest::addColumn<QString>("usuario");
        for (const QString& u : g_users)
            QTest::newRow(qPrintable(u)) << u;
    }

    void openScreensReadNothingRefused() {
        QFETCH(QString, usuario);
        const QJsonObject o = standin_->signIn(
            usuario, StandinFixture::demoPassword(),
            usuario == QLatin1String("novato") ? QString::fromLatin1(StandinFixture::kDemoPin) : QString());
        QVERIFY2(!o.value("access_token").toString().isEmpty(), qPrintable(usuario));

        const auto openApp = [&] { return std::make_unique<AppOverStandin>(*standin_, o, QSize(400, 860)); };
        const bool dump = qEnvironmentVariableIsSet("QUILLMAR_DUMP_READS");
        std::unique_ptr<AppOverStandin> app = openApp();
        QVERIFY(QTest::qWaitForWindowExposed(app->window.get()));

        QStringList refused;
        int opened = 0;
        for (const RouteDefinition& route : appRoutes()) {
            QString location = route.pattern;
            location.replace(QStringLiteral(":id"), tripId_);
            if (location == QLatin1String("/") || location == QLatin1String("/login"))
                continue; // the splash and the sign-in screen lead elsewhere or end the session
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
            log_->take();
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
            const QStringList lines = log_->take();
            if (dump)
                for (const QString& line : lines)
                    qInfo().noquote() << "READ" << route.pattern << line;
            // Reads only: the payables list also marks overdue payables, a write the client makes and
            // ignores.
            for (const QString& line : lines)
                if (line.startsWith(QLatin1String("GET ")) && line.endsWith(QLatin1String(" 403")))
                    refused << QStringLiteral("%1: %2").arg(location, line);
        }
        app.reset();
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
