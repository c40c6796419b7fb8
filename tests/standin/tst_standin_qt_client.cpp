// The stand-in as the app's own HTTP stack sees it: QNetworkAccessManager over keep-alive connections.
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrl>
#include <QTest>

#ifdef Q_OS_LINUX
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace {

// The defaults double as the timeout result: a status of 0 matches no HTTP code, so a caller's
// comparison with 200, 401 or 404 fails without a separate error flag.
struct QtAnswer {
    int status = 0;
    QJsonObject body;
};

// Makes the asynchronous request look blocking: waiting on the spy runs the event loop, which the
// manager needs to make progress. An empty token leaves the Authorization header out, as the 401
// check requires.
QtAnswer send(QNetworkAccessManager& nam, const QString& method, const QUrl& url, const QByteArray& body = {},
              const QString& token = {}) {
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!token.isEmpty())
        req.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply* reply = nam.sendCustomRequest(req, method.toUtf8(), body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // Waiting for a signal that was already emitted would run to the timeout, so isFinished() is
    // asked first.
    if (!reply->isFinished() && !finished.wait(testsupport::scaledTimeout(testsupport::kWaitTimeoutMs)))
        return {};
    QtAnswer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A body that is not a JSON object becomes an empty object, so lookups in it give empty
    // strings instead of an error.
    a.body = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return a;
}

} // namespace

class TstStandinQtClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_fixture = std::make_unique<StandinFixture>(); }
    void cleanupTestCase() { m_fixture.reset(); }

    void signInAndReadContext() {
        QNetworkAccessManager nam;
        const QString base = m_fixture->baseUrl();
        const QByteArray body = R"({"usuario": "financeiro", "senha": "quillmar", "pin": null})";
        const QtAnswer login = send(nam, "POST", QUrl(base + "/auth/login"), body);
        QCOMPARE(login.status, 200);
        const QString token = login.body.value("access_token").toString();
        QVERIFY(!token.isEmpty());
        const QtAnswer ctx = send(nam, "GET", QUrl(base + "/me/context"), {}, token);
        QCOMPARE(ctx.status, 200);
        QCOMPARE(ctx.body.value("usuario").toObject().value("papel").toString(),
                 QStringLiteral("financeiro"));
        // The token travels with each request, so leaving it out must bring 401 even on a manager
        // that has just made an authorised call.
        const QtAnswer noToken = send(nam, "GET", QUrl(base + "/me/context"));
        QCOMPARE(noToken.status, 401);
        QVERIFY(!noToken.body.value("message").toString().isEmpty());
    }

    // Without TCP_NODELAY most keep-alive answers wait ~40 ms for a delayed ACK. Timing that is flaky on a
    // busy machine, so the option itself is read off the server's end of the connection, which lives in this
    // process.
    void keepAliveConnectionHasNoDelay() {
#ifdef Q_OS_LINUX
        QNetworkAccessManager nam;
        const QUrl url(m_fixture->baseUrl() + "/nada");
        // send() waits for one answer before the next request, which lets the manager reuse its
        // connection. nam must outlive the scan below, since destroying it would close the
        // client's end.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(send(nam, "GET", url).status, 404);
        int serverEnds = 0;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        // Sockets appear here as links to no real path, which QDir lists when given the System
        // filter.
        for (const QString& name : fds.entryList(QDir::Files | QDir::System)) {
            const int fd = name.toInt();
            sockaddr_in local{};
            sockaddr_in peer{};
            socklen_t len = sizeof local;
            // getsockname fails on a descriptor that is no socket, which drops plain files and
            // pipes.
            if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 ||
                local.sin_family != AF_INET)
                continue;
            // The socket calls write the length back through len, so it is set again before the
            // next one.
            len = sizeof peer;
            // The server's end: bound to the service port and connected to a peer (the listener has none).
            if (ntohs(local.sin_port) != m_fixture->port() ||
                getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0)
                continue;
            int noDelay = 0;
            len = sizeof noDelay;
            QCOMPARE(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &len), 0);
            QVERIFY(noDelay != 0);
            ++serverEnds;
        }
        // Without this, a scan that matched no socket would pass having checked nothing.
        QVERIFY(serverEnds >= 1);
#else
        QSKIP("reads the socket table of Linux");
#endif
    }

private:
    std::unique_ptr<StandinFixture> m_fixture;
};

QTEST_MAIN(TstStandinQtClient)
#include "tst_standin_qt_client.moc"
