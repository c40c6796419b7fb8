#include "server/server.h"

#include "domain/semente_arquivo.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/router.h"
#include "store/store.h"

#include <httplib.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>

namespace standin {
namespace {

constexpr const char* kHost = "127.0.0.1";
// Sized for many clients at once. httplib serves a connection on one worker for as long as it stays open,
// so there are more workers than the connections 20 clients keep alive (a desktop client opens up to 6);
// the listen backlog holds a burst of connects instead of dropping SYNs (a dropped SYN waits 1 s for its
// resend); and a connection serves many requests before it is closed, so clients do not reconnect every
// few requests (httplib's defaults: 5 workers per core, backlog 5, 5 requests per connection).
constexpr size_t kWorkerThreads = 64;
constexpr int kListenBacklog = 1024;
constexpr size_t kKeepAliveMaxRequests = 10000;
constexpr time_t kKeepAliveIdleSeconds = 5;
// Marks an injected answer so the error handler leaves its body as the test gave it.
constexpr const char* kFaultHeader = "X-Standin-Fault";

std::string normalisePath(std::string path) {
    const auto q = path.find('?');
    if (q != std::string::npos)
        path.erase(q);
    if (path != "/v1" && path.rfind("/v1/", 0) != 0)
        path = "/v1" + path;
    return path;
}

// The stage at which the call this worker thread serves is to die, from its fault (crashAt).
thread_local std::optional<WriteStage> tCrashAt;

std::string toUpper(std::string s) {
    for (auto& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// httplib hands out no sockets: a connection is found among the process's descriptors by its two ends.
// Calls `found(fd, localPort, peerPort)` for each connected IPv4 socket until it returns true.
template <class Found> void forEachConnection(Found found) {
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localLength = sizeof local;
        socklen_t peerLength = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
            local.sin_family != AF_INET ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
            continue;
        if (found(fd, int(ntohs(local.sin_port)), int(ntohs(peer.sin_port))))
            return;
    }
}

} // namespace

Server::Server(Options options) : options_(std::move(options)) {
    store_ = std::make_unique<Store>(options_.dbPath);
    if (options_.countedIds)
        store_->countIds();
    createAuthSchema(*store_);
    for (const auto& d : domains())
        if (d.schema)
            d.schema(*store_);
    const bool comArquivo = !options_.seedDocument.isEmpty();
    if (options_.seedDemo || comArquivo) {
        const SeedContext ctx{options_, nowSecs()};
        // Each domain seeds once per database: a file database keeps its demo data across runs and still
        // gets the seed of a domain added since. A seed document keeps only the demo users and roles.
        for (const auto& d : domains()) {
            if (!d.seed)
                continue;
            if (comArquivo && qstrcmp(d.name, "sessao") != 0 && qstrcmp(d.name, "permissoes") != 0)
                continue;
            store_->transaction([&] {
                if (store_->queryOne(QStringLiteral("SELECT 1 FROM semeaduras WHERE dominio = ?"),
                                     {QString::fromLatin1(d.name)}))
                    return;
                d.seed(*store_, ctx);
                store_->exec(QStringLiteral("INSERT INTO semeaduras (dominio) VALUES (?)"),
                             {QString::fromLatin1(d.name)});
            });
        }
        // A file database keeps what a seed document loaded; it is not loaded twice.
        if (comArquivo &&
            !store_->queryOne(QStringLiteral("SELECT 1 FROM semeaduras WHERE dominio = 'arquivo'")))
            store_->transaction([&] {
                carregarSementeArquivo(*store_, options_.seedDocument);
                store_->exec(QStringLiteral("INSERT INTO semeaduras (dominio) VALUES ('arquivo')"));
            });
    }

    http_ = std::make_unique<httplib::Server>();
    http_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // Without it keep-alive requests stall on Nagle's algorithm (~27 ms each).
    http_->set_tcp_nodelay(true);
    http_->set_payload_max_length(kMaxBodyBytes);
    http_->set_keep_alive_max_count(kKeepAliveMaxRequests);
    http_->set_keep_alive_timeout(kKeepAliveIdleSeconds);
    // httplib listens with a fixed backlog of 5; the socket is remembered so start() can widen it.
    // Not httplib's default options: SO_REUSEPORT lets a bind to port 0 pick a port another stand-in of the
    // same user already listens on, and the kernel then shares the connections between the two, so a
    // client would be answered from another's data. SO_REUSEADDR alone still allows a quick restart on a
    // port whose old connections linger.
    http_->set_socket_options([this](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        listenSocket_ = int(sock);
    });

    // httplib calls this for every status >= 400; only fill the body of an unmatched path.
    http_->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty() || res.has_header(kFaultHeader))
                return httplib::Server::HandlerResponse::Unhandled;
            writeReply(errorReply(res.status, statusMessage(res.status)), &res);
            return httplib::Server::HandlerResponse::Handled;
        }));
    if (options_.log) {
        auto log = options_.log;
        // The path only: query strings and bodies may carry secrets; headers (tokens) are never logged.
        http_->set_logger([log](const httplib::Request& req, const httplib::Response& res) {
            log(logLine(req.method, req.path, res.status));
        });
    }

    Router router(routes_, *this);
    for (const auto& d : domains())
        if (d.routes)
            d.routes(router);
    if (options_.extraRoutes) {
        Router probes(routes_, *this, ReadCheck::None);
        options_.extraRoutes(probes);
    }
    // Every path goes through the route table, which matches on the path as sent (see RouteTable).
    // Faults apply here, not in a pre-routing handler: httplib reads the body only after pre-routing, and an
    // answer given before that leaves the body in the stream to be parsed as the next keep-alive request.
    const auto dispatch = [this](const httplib::Request& req, httplib::Response& res) {
        // Answers stay uncompressed: on loopback, gzip costs far more than the bytes it saves (a page of
        // 200 trips took ~150 ms to compress against ~8 ms to send). httplib decides from the request's
        // Accept-Encoding after the handler, and the request object is the server's own, so dropping the
        // header here is sound.
        const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
        After after = After::Answer;
        tCrashAt.reset();
        if (applyFault(&req, &res, after))
            return;
        Reply reply;
        try {
            reply = routes_.dispatch(req, *this);
        } catch (const SimulatedCrash&) {
            // A service that died mid-call answers nothing: the caller sees the connection end.
            tCrashAt.reset();
            dropConnection(&req);
            return;
        }
        if (after == After::Drop)
            dropConnection(&req);
        else if (after == After::Garble)
            writeReply(bytesReply("{\"items\": [", "application/json", 200), &res);
        else
            writeReply(reply, &res);
    };
    http_->Get(".*", dispatch);
    // Writes read their own body: httplib caps a declared length, but would keep a chunked body of any size.
    const auto dispatchWrite = [dispatch](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& reader) {
        if (readBody(req, reader, res))
            dispatch(req, res);
    };
    http_->Post(".*", dispatchWrite);
    http_->Put(".*", dispatchWrite);
    http_->Patch(".*", dispatchWrite);
    http_->Delete(".*", dispatchWrite);
}

Server::~Server() {
    stop();
}

void Server::start() {
    if (thread_.joinable())
        return;
    {
        std::lock_guard lock(faultMutex_);
        stopping_ = false;
    }
    // Started again after a stop, it comes back where its clients left it.
    const int wanted = port_ > 0 ? port_ : options_.port;
    port_ = wanted == 0 ? http_->bind_to_any_port(kHost) : (http_->bind_to_port(kHost, wanted) ? wanted : -1);
    if (port_ <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(wanted));
    // A second listen() on a listening socket only changes its backlog.
    if (listenSocket_ >= 0)
        ::listen(listenSocket_, kListenBacklog);
    // The socket already listens: connections made before the thread runs wait in the backlog.
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // httplib's stop() does nothing until the accept loop runs: wait for it, or an early stop() would hang.
    while (!http_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Server::stop() {
    {
        std::lock_guard lock(faultMutex_);
        stopping_ = true;
    }
    faultCv_.notify_all();
    if (http_)
        http_->stop();
    // httplib's workers look at the stop only between calls: one waiting on an idle keep-alive connection
    // waited out its idle time (kKeepAliveIdleSeconds), and the join below with it. Every connection still
    // open is shut down, so an idle one ends at once and a call being served is answered into the void. None
    // comes after the stop above, and a worker that takes a queued one sees the stop before it waits. Only
    // while running: once stopped, the port may already serve another server of this process.
    if (!thread_.joinable())
        return;
    forEachConnection([this](int fd, int localPort, int) {
        if (localPort == port_)
            shutdown(fd, SHUT_RDWR);
        return false;
    });
    thread_.join();
}

void Server::wait() {
    if (thread_.joinable())
        thread_.join();
}

QString Server::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/v1").arg(port_);
}

QDateTime Server::now() const {
    const QDateTime base =
        options_.fixedClock ? options_.fixedClock->toUTC() : QDateTime::currentDateTimeUtc();
    return base.addMSecs(clockOffsetMs_.load());
}

qint64 Server::nowSecs() const {
    return now().toSecsSinceEpoch();
}

void Server::advanceClock(std::chrono::seconds by) {
    clockOffsetMs_ += qint64(by.count()) * 1000;
}

std::string Server::key(const std::string& method, const std::string& path) {
    return toUpper(method) + " " + normalisePath(path);
}

std::string Server::key(const QString& method, const QString& path) {
    return key(method.toStdString(), path.toStdString());
}

void Server::setFault(const QString& method, const QString& path, const Fault& fault) {
    std::lock_guard lock(faultMutex_);
    faults_[key(method, path)] = FaultSlot{fault, 0};
}

void Server::clearFaults() {
    {
        std::lock_guard lock(faultMutex_);
        faults_.clear();
    }
    releaseHeld();
}

void Server::releaseHeld() {
    {
        std::lock_guard lock(faultMutex_);
        ++releaseGeneration_;
    }
    faultCv_.notify_all();
}

int Server::requestCount(const QString& method, const QString& path) const {
    std::lock_guard lock(faultMutex_);
    const auto it = counts_.find(key(method, path));
    return it == counts_.end() ? 0 : it->second;
}

void Server::resetCounts() {
    std::lock_guard lock(faultMutex_);
    counts_.clear();
    recorded_.clear();
}

std::vector<RecordedRequest> Server::recordedRequests() const {
    std::lock_guard lock(faultMutex_);
    return recorded_;
}

QString RecordedRequest::header(const std::string& name) const {
    // Header names compare without case, as HTTP says.
    for (const auto& [k, v] : headers)
        if (k.size() == name.size() && std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) {
                return std::tolower(a) == std::tolower(b);
            }))
            return QString::fromStdString(v);
    return {};
}

void Server::waitInterruptibly(quint64 generation, std::chrono::milliseconds ms, bool untilReleased) {
    std::unique_lock lock(faultMutex_);
    const auto released = [&] { return stopping_ || releaseGeneration_ != generation; };
    // A delay ends at its time or when the faults are cleared: a test that clears them has stopped waiting
    // for the slow answer, which then comes at once.
    if (untilReleased)
        faultCv_.wait(lock, released);
    else
        faultCv_.wait_for(lock, ms, released);
}

void Server::dropConnection(const void* request) {
    const auto& req = *static_cast<const httplib::Request*>(request);
    // Shut down, not closed, so httplib still owns and closes the descriptor; its answer then goes nowhere
    // and the client sees the connection end with no answer at all. An abortive close (RST) at once, so the
    // client cannot read a half answer.
    forEachConnection([&](int fd, int localPort, int peerPort) {
        if (localPort != req.local_port || peerPort != req.remote_port)
            return false;
        const linger abortive{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        shutdown(fd, SHUT_RDWR);
        return true;
    });
}

bool Server::applyFault(const void* request, void* response, After& after) {
    const auto& req = *static_cast<const httplib::Request*>(request);
    Fault fault;
    // Taken with the count: a test that saw the call counted and then released the held calls has released
    // this one too, even if this thread had not started waiting yet.
    quint64 generation = 0;
    {
        std::lock_guard lock(faultMutex_);
        const std::string k = key(req.method, req.path);
        ++counts_[k];
        generation = releaseGeneration_;
        if (options_.recordRequests) {
            const auto q = req.target.find('?');
            recorded_.push_back(RecordedRequest{
                QString::fromStdString(req.method), QString::fromStdString(req.path),
                q == std::string::npos ? QString() : QString::fromStdString(req.target.substr(q + 1)),
                std::multimap<std::string, std::string>(req.headers.begin(), req.headers.end()),
                QByteArray::fromStdString(req.body)});
        }
        const auto it = faults_.find(k);
        if (it == faults_.end())
            return false;
        FaultSlot& slot = it->second;
        if (slot.fault.times >= 0 && slot.used >= slot.fault.times)
            return false;
        ++slot.used;
        fault = slot.fault;
    }
    if (fault.dropAfterHandling || fault.malformedAfterHandling) {
        after = fault.dropAfterHandling ? After::Drop : After::Garble;
        return false;
    }
    if (fault.crashAt) {
        tCrashAt = fault.crashAt;
        return false;
    }
    if (fault.hang) {
        waitInterruptibly(generation, {}, true);
        // The caller has long given up; whatever it still reads says the service failed.
        writeReply(errorReply(503, QStringLiteral("Serviço indisponível.")), response);
        return true;
    }
    if (fault.delayMs > 0)
        waitInterruptibly(generation, std::chrono::milliseconds(fault.delayMs), false);
    static_cast<httplib::Response*>(response)->set_header(kFaultHeader, "1");
    if (fault.malformed) {
        writeReply(bytesReply("{\"items\": [", "application/json", fault.status ? fault.status : 200),
                   response);
        return true;
    }
    if (fault.status != 0) {
        writeReply(bytesReply(fault.body, "application/json", fault.status), response);
        return true;
    }
    return false;
}

void Server::writeStage(WriteStage stage) {
    if (tCrashAt == stage) {
        tCrashAt.reset();
        throw SimulatedCrash{};
    }
}

void Server::expireAccessTokens() {
    expireTokens(*store_, nowSecs(), false);
}
void Server::expireAllTokens() {
    expireTokens(*store_, nowSecs(), true);
}
void Server::setOrganizationsClosed(bool closed) {
    setAllContasEncerradas(*store_, closed);
}

} // namespace standin
