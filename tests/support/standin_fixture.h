#pragma once

#include "server/server.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The stand-in service in-process on a free loopback port, with a fresh in-memory database and the demo seed.
// Make one per test for a fresh database, or hold one in the test class and call clearFaults() in init().
//
// Demo users (password demoPassword()): "dono" (account owner, role admin), "admin", "socio", "financeiro",
// "mestre", "operador", plus the odd-map users and "novato" (pending activation PIN kDemoPin) listed in
// standin/domain/sessao.cpp. "litoral" owns a second organisation ("Pesqueira Litoral Sul Ltda", one boat,
// "Maré Alta", and its trips) for tests that change organisation.
class StandinFixture {
public:
    struct Config {
        int accessTtlSeconds = 15 * 60;
        bool seedDemo = true;
        bool log = false; // request log to stderr
        // Each request log line ("GET /v1/caixa 403"), from the service's worker threads; beside `log`.
        std::function<void(const std::string&)> logTo;
        bool recordRequests = true; // see requests()
        // Extra routes for a test (e.g. a probe that calls requirePermission).
        std::function<void(standin::Router&)> extraRoutes;
        QByteArray seedDocument; // an organisation to load instead of the demo's data (--seed-file)
        // The service's clock stands at this instant (moved only by advanceClock), as with --clock; the
        // system's clock when none.
        std::optional<QDateTime> clock;
    };

    StandinFixture();
    explicit StandinFixture(const Config& config);
    ~StandinFixture();

    static QString demoPassword() { return QStringLiteral("quillmar"); }
    static constexpr const char* kDemoPin = "4821";

    // "http://127.0.0.1:PORT/v1"
    QString baseUrl() const;
    int port() const;
    standin::Server& server() { return *m_server; }

    // Signs in directly (blocking, outside the app's client) and returns the session answer: "access_token",
    // "refresh_token", "papel", ... Empty when the service refused; for tests that start with a stored
    // session.
    QJsonObject signIn(const QString& usuario, const QString& senha = demoPassword(),
                       const QString& pin = {}) const;

    // Faults on one method and path ("/auth/refresh" or "/v1/auth/refresh"), cleared by clearFaults().
    void delay(const QString& method, const QString& path, int ms); // or until release() or clearFaults()
    void hang(const QString& method, const QString& path); // until release(), clearFaults() or the end
    // Holds the next `times` calls (-1: every one) until release() or clearFaults(), then answers them as
    // usual: a test looks at what happens while an answer is out, with no delay for a slow machine to outrun.
    void hold(const QString& method, const QString& path, int times = 1);
    void failWith(const QString& method, const QString& path, int status, const QJsonObject& body,
                  int times = -1);
    void failWithRaw(const QString& method, const QString& path, int status, const QByteArray& body,
                     int times = -1);
    void malformed(const QString& method, const QString& path);
    void setFault(const QString& method, const QString& path, const standin::Fault& fault);
    void clearFaults(); // faults and request counts
    // The calls held by delay() or hang() go on now (a hung one fails); the faults and counts stay. A test
    // holds an answer with a long delay() and lets it go once it has looked at what happens meanwhile.
    void release();

    // Calls received on one method and path since the start or the last clearFaults().
    int requestCount(const QString& method, const QString& path) const;
    // Every call received since the start or the last clearFaults(), oldest first, with headers and body as
    // sent; with a method and path, only those calls.
    std::vector<standin::RecordedRequest> requests() const;
    std::vector<standin::RecordedRequest> requests(const QString& method, const QString& path) const;

    // The service unreachable: the port refuses connections (as a service that is down) until comeBack(),
    // which serves the same data on the same port again.
    void goOffline();
    void comeBack();

    void expireAccessTokens(); // access tokens fail with 401; refresh still works
    void expireAllTokens();    // refresh fails too
    void closeOrganization();  // every call answers 403 {"error": "account_closed"}
    void advanceClock(std::chrono::seconds by);

private:
    std::unique_ptr<standin::Server> m_server;
};
