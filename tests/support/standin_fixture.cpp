#include "support/standin_fixture.h"

#include "standin/standin_client.h"

#include <QJsonDocument>
#include <httplib.h>
#include <iostream>
#include <limits>

StandinFixture::StandinFixture() : StandinFixture(Config{}) {}

StandinFixture::StandinFixture(const Config& config) {
    standin::Options options;
    // Port 0 lets the system pick a free port, so fixtures running side by side do not compete for
    // one; the number to use comes from port().
    options.port = 0;
    options.seedDemo = config.seedDemo;
    options.seedDocument = config.seedDocument;
    options.demoPassword = demoPassword();
    options.accessTtlSeconds = config.accessTtlSeconds;
    options.fastHashing = true;
    options.extraRoutes = config.extraRoutes;
    options.recordRequests = config.recordRequests;
    options.fixedClock = config.clock;
    // The callback copies the flag and the sink because it outlives `config`, which is a temporary
    // when the default constructor is used. With neither asked for, no callback is set.
    if (config.log || config.logTo)
        options.log = [toStderr = config.log, sink = config.logTo](const std::string& line) {
            if (toStderr)
                std::cerr << "standin: " << line << std::endl;
            if (sink)
                sink(line);
        };
    m_server = std::make_unique<standin::Server>(options);
    m_server->start();
}

StandinFixture::~StandinFixture() {
    m_server->stop();
}

void StandinFixture::goOffline() {
    m_server->stop();
}

void StandinFixture::comeBack() {
    m_server->start();
}

QString StandinFixture::baseUrl() const {
    return m_server->baseUrl();
}
int StandinFixture::port() const {
    return m_server->port();
}

void StandinFixture::delay(const QString& method, const QString& path, int ms) {
    standin::Fault f;
    f.delayMs = ms;
    m_server->setFault(method, path, f);
}

void StandinFixture::hold(const QString& method, const QString& path, int times) {
    standin::Fault f;
    // The largest int in milliseconds is over 24 days, so in a test the wait ends by release() or
    // clearFaults() and not by time.
    f.delayMs = std::numeric_limits<int>::max();
    f.times = times;
    m_server->setFault(method, path, f);
}

void StandinFixture::hang(const QString& method, const QString& path) {
    standin::Fault f;
    f.hang = true;
    m_server->setFault(method, path, f);
}

void StandinFixture::failWith(const QString& method, const QString& path, int status, const QJsonObject& body,
                              int times) {
    failWithRaw(method, path, status, QJsonDocument(body).toJson(QJsonDocument::Compact), times);
}

void StandinFixture::failWithRaw(const QString& method, const QString& path, int status,
                                 const QByteArray& body, int times) {
    standin::Fault f;
    f.status = status;
    f.body = body;
    f.times = times;
    m_server->setFault(method, path, f);
}

void StandinFixture::malformed(const QString& method, const QString& path) {
    standin::Fault f;
    f.malformed = true;
    m_server->setFault(method, path, f);
}

void StandinFixture::setFault(const QString& method, const QString& path, const standin::Fault& fault) {
    m_server->setFault(method, path, fault);
}

// Faults and counts go together, so a test that needs a count must read it before clearing.
void StandinFixture::clearFaults() {
    m_server->clearFaults();
    m_server->resetCounts();
}

void StandinFixture::release() {
    m_server->releaseHeld();
}

int StandinFixture::requestCount(const QString& method, const QString& path) const {
    return m_server->requestCount(method, path);
}

void StandinFixture::expireAccessTokens() {
    m_server->expireAccessTokens();
}
void StandinFixture::expireAllTokens() {
    m_server->expireAllTokens();
}
void StandinFixture::closeOrganization() {
    m_server->setOrganizationsClosed(true);
}
void StandinFixture::advanceClock(std::chrono::seconds by) {
    m_server->advanceClock(by);
}

std::vector<standin::RecordedRequest> StandinFixture::requests() const {
    return m_server->recordedRequests();
}

std::vector<standin::RecordedRequest> StandinFixture::requests(const QString& method,
                                                               const QString& path) const {
    // Paths are brought to the full form before comparing: "/caixa" becomes "/v1/caixa", while
    // "/v1/caixa" stays as it is. The path must then match exactly, but the method may be in
    // either case.
    QString full = path;
    if (!full.startsWith(QLatin1String("/v1/")) && full != QLatin1String("/v1"))
        full = QStringLiteral("/v1") + full;
    std::vector<standin::RecordedRequest> out;
    for (const auto& r : m_server->recordedRequests())
        if (r.method.compare(method, Qt::CaseInsensitive) == 0 && r.path == full)
            out.push_back(r);
    return out;
}

QJsonObject StandinFixture::signIn(const QString& usuario, const QString& senha, const QString& pin) const {
    // An empty PIN is sent as null, not as an empty string; the key is present either way.
    const QJsonObject body{
        {QStringLiteral("usuario"), usuario},
        {QStringLiteral("senha"), senha},
        {QStringLiteral("pin"), pin.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(pin)}};
    httplib::Client cli("127.0.0.1", port());
    // httplib's fixed 5 s gave up on a busy machine, and the bench went on signed in as nobody: every read
    // of the screen under test then failed as a sign-in that had ended.
    setScaledTimeouts(cli, 5000);
    const auto res =
        cli.Post("/v1/auth/login", QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(),
                 "application/json");
    // No answer, a timeout and a status other than 200 all end in the same empty object, so a
    // caller cannot tell a refusal from a service that is down.
    if (!res || res->status != 200)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
}
