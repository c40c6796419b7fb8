// The stand-in as the app's own HTTP stack sees it: QNetworkAccessManager over keep-alive connections.
#include "support/standin_fixture.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

namespace {

struct QtAnswer {
    int status = 0;
    QJsonObject body;
};

QtAnswer send(QNetworkAccessManager& nam, const QString& method, const QUrl& url, const QByteArray& body = {},
              const QString& token = {}) {
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!token.isEmpty())
        req.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply* reply = nam.sendCustomRequest(req, method.toUtf8(), body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(5000))
        return {};
    QtAnswer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return a;
}

} // namespace

class TstStandinQtClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { fixture_ = std::make_unique<StandinFixture>(); }
    void cleanupTestCase() { fixture_.reset(); }

    void signInAndReadContext() {
        QNetworkAccessManager nam;
        const QString base = fixture_->baseUrl();
        const QByteArray body = R"({"usuario": "financeiro", "senha": "quillmar", "pin": null})";
        const QtAnswer login = send(nam, "POST", QUrl(base + "/auth/login"), body);
        QCOMPARE(login.status, 200);
        const QString token = login.body.value("access_token").toString();
        QVERIFY(!token.isEmpty());
        const QtAnswer ctx = send(nam, "GET", QUrl(base + "/me/context"), {}, token);
        QCOMPARE(ctx.status, 200);
        QCOMPARE(ctx.body.value("usuario").toObject().value("papel").toString(),
                 QStringLiteral("financeiro"));
        const QtAnswer noToken = send(nam, "GET", QUrl(base + "/me/context"));
        QCOMPARE(noToken.status, 401);
        QVERIFY(!noToken.body.value("message").toString().isEmpty());
    }

    // Without TCP_NODELAY every keep-alive answer waits for a delayed ACK: ~1.4 s here for these 50, ~0.1 s
    // with it.
    void keepAliveRequestsDoNotStall() {
        QNetworkAccessManager nam;
        const QUrl url(fixture_->baseUrl() + "/nada");
        send(nam, "GET", url); // opens the connection
        constexpr int kRequests = 50;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kRequests; ++i)
            QCOMPARE(send(nam, "GET", url).status, 404);
        QVERIFY2(t.elapsed() < 700, qPrintable(QString::number(t.elapsed()) + " ms"));
    }

private:
    std::unique_ptr<StandinFixture> fixture_;
};

QTEST_MAIN(TstStandinQtClient)
#include "tst_standin_qt_client.moc"
