#pragma once

#include "server/idempotency.h"
#include "server/router.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace standin {

class Router;
class Store;

struct Options {
    quint16 port = 0; // 0: any free port
    QString dbPath = QStringLiteral(":memory:");
    bool seedDemo = true;
    // An organisation to load instead of the demo's data (the --seed-file document, format in README.md):
    // when set, only the demo users and roles are seeded and the rest comes from it.
    QByteArray seedDocument;
    // Seed data, not a built-in secret: every demo user gets this password.
    QString demoPassword = QStringLiteral("quillmar");
    int accessTtlSeconds = 15 * 60;
    int refreshTtlSeconds = 30 * 24 * 3600;
    // Minimal Argon2 limits: for tests, where every fixture hashes the demo users' passwords again.
    bool fastHashing = false;
    // Request log (method, path, status); null logs nothing. Never given tokens or bodies.
    std::function<void(const std::string&)> log;
    // Keep every call (method, path, query, headers, body) in memory for tests to inspect. Off by default:
    // the record holds bearer tokens and passwords as sent.
    bool recordRequests = false;
    // Routes registered after every domain's (tests add probe routes here).
    std::function<void(Router&)> extraRoutes;
    // For recordings and tests that must give the same answers on any day: the clock stands at this instant
    // (moved only by advanceClock) instead of following the system's, so the demo's dates and every "today"
    // are those of one day; and new records get counted ids instead of random ones (Store::countIds).
    std::optional<QDateTime> fixedClock;
    bool countedIds = false;
};

// One call as received, for tests.
struct RecordedRequest {
    QString method;
    QString path;  // as decoded by httplib, without the query
    QString query; // the raw query string, without "?"
    std::multimap<std::string, std::string> headers;
    QByteArray body;

    QString header(const std::string& name) const;
};

// What the fault injector does to a call on one method and path, before routing.
struct Fault {
    int delayMs = 0;        // wait first (until released at most), then go on as below or normally
    bool hang = false;      // never answer until released or the server stops
    int status = 0;         // answer with this status and body instead of routing (0: route normally)
    QByteArray body;        // JSON text of that answer
    bool malformed = false; // answer 200 with a body that is not JSON
    int times = -1;         // how many calls it applies to (-1: every call)
    // Handle the call normally (its write is saved), then close the connection without answering: the
    // caller cannot tell whether it happened, and a network layer may resend the call by itself.
    bool dropAfterHandling = false;
    // Handle the call normally (its write is saved), then answer 200 with a body that is not JSON: the caller
    // cannot read what happened.
    bool malformedAfterHandling = false;
    // Make the service die inside the write at this stage (see WriteStage): before its transaction commits
    // (nothing of it is kept) or after (everything is), and in both cases with no answer to the caller.
    std::optional<WriteStage> crashAt;
};

// The stand-in service: cpp-httplib on 127.0.0.1, SQLite storage, every domain's routes under "/v1".
// Usable in-process: start() listens on its own thread; stop() (or the destructor) ends it.
class Server {
public:
    explicit Server(Options options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds 127.0.0.1 and starts serving on a thread; throws std::runtime_error when it cannot bind. Started
    // again after stop(), it binds the port it had, with its data as it was.
    void start();
    // Stops serving; a hung call is released first. Safe to call twice.
    void stop();
    // Blocks until the serving thread ends (the executable's main waits here).
    void wait();

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/v1"
    QString baseUrl() const;

    Store& store() { return *store_; }
    // Called by every write at each WriteStage; throws SimulatedCrash where the call's fault says to.
    void writeStage(WriteStage stage);
    IdempotencyGate& idempotency() { return idempotency_; }
    const Options& options() const { return options_; }

    // The service's clock: the system clock (or the fixed one) plus an offset tests can move forward.
    QDateTime now() const;
    qint64 nowSecs() const;
    void advanceClock(std::chrono::seconds by);

    // Fault injection and call counting, keyed by method and path. The path may be written with or
    // without the "/v1" root: "/auth/refresh" and "/v1/auth/refresh" are the same key.
    void setFault(const QString& method, const QString& path, const Fault& fault);
    void clearFaults(); // also releases hung and delayed calls
    void
    releaseHeld(); // hung and delayed calls go on now (a hung one fails); the faults stay for later calls
    int requestCount(const QString& method, const QString& path) const;
    void resetCounts(); // also forgets the recorded calls
    // The calls received since the start or the last resetCounts(), oldest first (see recordRequests).
    std::vector<RecordedRequest> recordedRequests() const;

    // Session controls for tests.
    void expireAccessTokens(); // every access token stops working; refresh tokens still work
    void expireAllTokens();    // access and refresh tokens alike
    void setOrganizationsClosed(bool closed);

private:
    struct FaultSlot {
        Fault fault;
        int used = 0;
    };
    static std::string key(const QString& method, const QString& path);
    static std::string key(const std::string& method, const std::string& path);
    // What a fault does after the call is routed.
    enum class After { Answer, Drop, Garble };
    // True when the fault answered the call; `after` says what becomes of the routed call's answer.
    bool applyFault(const void* request, void* response, After& after);
    // Closes, without an answer, the connection this call came on.
    static void dropConnection(const void* request);
    void waitInterruptibly(quint64 generation, std::chrono::milliseconds ms, bool untilReleased);

    Options options_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = 0;
    int listenSocket_ = -1;
    std::atomic<qint64> clockOffsetMs_{0};
    IdempotencyGate idempotency_;
    RouteTable routes_;

    mutable std::mutex faultMutex_;
    std::condition_variable faultCv_;
    std::map<std::string, FaultSlot> faults_;
    std::map<std::string, int> counts_;
    std::vector<RecordedRequest> recorded_;
    quint64 releaseGeneration_ = 0;
    bool stopping_ = false;
};

} // namespace standin
