/*
 * Posts unexpected errors as JSON to a configured endpoint and logs them locally. The constructor
 * decides once whether the endpoint may be used, and capture() does nothing if it may not.
 * reportUnexpectedError() writes to the log first and then forwards to the reporter installed with
 * setGlobal(), if there is one.
 */
#include "core/reporting/error_reporter.h"

#include "core/http/idempotency_key.h"

#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

namespace {
// Not owned: whoever creates the reporter keeps it alive, and its destructor clears this pointer.
ErrorReporter* gReporter = nullptr;

// Reports can carry personal data: only over https (or to this machine, for tests).
bool acceptableEndpoint(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    const QHostAddress host(url.host());
    return url.scheme() == QLatin1String("http") &&
           (host.isLoopback() || url.host() == QLatin1String("localhost"));
}
} // namespace

ErrorReporter::ErrorReporter(QString endpoint) : m_endpoint(std::move(endpoint)) {
    m_enabled = !m_endpoint.isEmpty() && acceptableEndpoint(QUrl(m_endpoint));
    if (!m_endpoint.isEmpty() && !m_enabled)
        qDebug() << "[ErrorReporting] endpoint recusado (use https)";
}

ErrorReporter::~ErrorReporter() {
    // A reporter that was already replaced must not uninstall its successor.
    if (gReporter == this)
        gReporter = nullptr;
}

void ErrorReporter::capture(const QString& errorText, const QStringList& stack) {
    if (!m_enabled)
        return;
    // Counts reports attempted, whether or not the post succeeds.
    ++m_captured;
    // Created on the first report, so a disabled reporter never makes one.
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request{QUrl(m_endpoint)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Each report is its own intent: a resend by the network layer is not a second report.
    request.setRawHeader("Idempotency-Key", IdempotencyKey::generate().text().toUtf8());
    QJsonObject body{{QStringLiteral("message"), errorText},
                     {QStringLiteral("stack"), stack.join(QLatin1Char('\n'))},
                     {QStringLiteral("app"), QStringLiteral("quillmar-desktop")},
                     {QStringLiteral("version"), QStringLiteral(QUILLMAR_VERSION)}};
    // Queued, not awaited: the caller is an error path that must not wait on the network.
    auto* reply = m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // The reply's result is not read; without this, finished replies would pile up until the
    // manager is destroyed.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

ErrorReporter* ErrorReporter::global() { return gReporter; }
void ErrorReporter::setGlobal(ErrorReporter* reporter) { gReporter = reporter; }

// Logs the endpoint's length and scheme check, not the address itself.
void ErrorReporter::logSetup(const QString& endpoint) {
    qDebug().noquote() << QStringLiteral("[ErrorReporting] endpoint length: %1").arg(endpoint.size());
    qDebug().noquote() << QStringLiteral("[ErrorReporting] endpoint https: %1")
                              .arg(endpoint.startsWith(QLatin1String("https://")) ? QStringLiteral("true")
                                                                                   : QStringLiteral("false"));
    if (endpoint.isEmpty())
        qDebug().noquote() << QStringLiteral("[ErrorReporting] skipped: empty endpoint");
}

void reportUnexpectedError(const QString& hookName, const QString& errorText, const QStringList& stack) {
    qDebug().noquote() << QStringLiteral("══ %1 ══").arg(hookName);
    qDebug().noquote() << errorText;
    qDebug().noquote() << stack.join(QLatin1Char('\n'));
    // The hook name stays in the local log; the report carries the error text and stack.
    if (auto* r = ErrorReporter::global())
        r->capture(errorText, stack);
}
