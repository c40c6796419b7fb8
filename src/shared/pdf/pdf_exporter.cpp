/*
 * Fetches a PDF over HTTP, checks that the answer really is one and opens it, or shares bytes the
 * caller already has. The work runs in coroutines that turn standard exceptions into a message
 * shown through the given services. The screen may be destroyed while a coroutine is suspended, so
 * it is watched through a QPointer and tested again after waiting.
 */
#include "shared/pdf/pdf_exporter.h"

#include "core/http/app_exception.h"
#include "core/http/failure_mapping.h"
#include "core/http/http_client.h"
#include "shared/pdf/file_share_io.h"
#include "shared/pdf/pdf_viewer_io.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

// Debug messages of this category are on by default; logging rules can still turn them off.
Q_LOGGING_CATEGORY(lcPdfExport, "quillmar.pdf", QtDebugMsg)

using namespace std::chrono_literals;

namespace {

constexpr auto kExportSendTimeout = 30s;
constexpr auto kExportReceiveTimeout = 60s;

// Uses the dynamic type of the exception, not the type it was caught as. Where the ABI header
// exists, a raw name such as "St13runtime_error" becomes "std::runtime_error"; if that conversion
// fails, the raw name is returned.
QString typeNameOf(const std::exception& error) {
    const char* raw = typeid(error).name();
#if __has_include(<cxxabi.h>)
    int status = 0;
    // The returned buffer comes from malloc, so it must be released with free and not delete.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(raw, nullptr, nullptr, &status), &std::free);
    if (status == 0 && readable)
        return QString::fromLatin1(readable.get());
#endif
    return QString::fromLatin1(raw);
}

// Log text only: the pairs a=1 and b=2 give "{a: 1, b: 2}", and an empty query gives "{}".
QString mapText(const QList<std::pair<QString, QString>>& query) {
    QStringList parts;
    for (const auto& [key, value] : query)
        parts << key + QStringLiteral(": ") + value;
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

// Header names ignore case in HTTP. The first match wins; a missing header gives an empty value,
// which pareceSerPdf accepts as no type given.
QByteArray headerOf(const HttpHeaders& headers, const QByteArray& name) {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

} // namespace

QCoro::Task<void> compartilharPdf(QByteArray bytes, QWidget* screen, QString fileName, QString subject,
                                  DocumentServices io) {
    // Becomes null if the widget is destroyed during the wait, and then the failure stays silent.
    const QPointer<QWidget> mounted(screen);
    bool failed = false;
    try {
        co_await shareOrDownloadBytes(std::move(bytes), fileName, QStringLiteral("application/pdf"), subject,
                                      io);
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed && mounted)
        io.showError(mounted, QStringLiteral("Erro ao compartilhar PDF."));
}

bool pareceSerPdf(const QByteArray& contentType, const QByteArray& body) {
    // Testing prefixes lets parameters through, as in "application/pdf; charset=binary". The
    // generic octet-stream type is accepted too, because the body's first bytes still decide.
    const QByteArray type = contentType.trimmed().toLower();
    if (!type.isEmpty() && !type.startsWith("application/pdf") &&
        !type.startsWith("application/octet-stream"))
        return false;
    return body.startsWith("%PDF-");
}

QCoro::Task<void> exportarPdf(QWidget* screen, std::shared_ptr<HttpClient> client, QString endpoint,
                              QString fileName, QVariantMap query, DocumentServices io) {
    QList<std::pair<QString, QString>> ordered;
    // A QVariantMap iterates by key, so b=2 and a=1 are sent as a=1, b=2; callers that need
    // another order use the list overload.
    for (auto it = query.constBegin(); it != query.constEnd(); ++it)
        ordered.append({it.key(), it.value().toString()});
    co_await exportarPdf(screen, std::move(client), std::move(endpoint), std::move(fileName),
                         std::move(ordered), std::move(io));
}

QCoro::Task<void> exportarPdf(QWidget* screen, std::shared_ptr<HttpClient> client, QString endpoint,
                              QString fileName, QList<std::pair<QString, QString>> query,
                              DocumentServices io) {
    const QPointer<QWidget> mounted(screen);
    QString message;
    try {
        HttpOptions options;
        // Copied, not moved: the handler below still logs the query.
        options.query = query;
        options.responseType = ResponseType::Bytes;
        options.sendTimeout = kExportSendTimeout;
        options.receiveTimeout = kExportReceiveTimeout;
        const HttpResponse response = co_await client->get(endpoint, options);
        if (!mounted)
            co_return;
        if (response.body.isEmpty())
            throw AppException(QStringLiteral("O serviço não enviou o PDF."));
        // Whatever else came back (an error page, a proxy's answer) is not written as a document.
        if (!pareceSerPdf(headerOf(response.headers, "Content-Type"), response.body)) {
            qCDebug(lcPdfExport).noquote() << "[PDF] endpoint: " + endpoint;
            qCDebug(lcPdfExport).noquote() << "[PDF] erro: resposta não é PDF";
            // No further screen check is needed here, as nothing has suspended since the last one.
            io.showError(mounted, QStringLiteral("Erro ao gerar PDF"));
            co_return;
        }
        co_await openPdfBytes(response.body, fileName, io, mounted);
    } catch (const HttpFailure& failure) {
        FailurePolicy policy;
        // Only status 403 gets its own wording; nullopt leaves the other failures to failureText.
        policy.ownText = [](const HttpFailure& f) -> std::optional<QString> {
            if (f.status() == 403)
                return QStringLiteral("Sem permissão para exportar este relatório.");
            return std::nullopt;
        };
        message = failureText(failure, QStringLiteral("Erro ao gerar PDF"), policy);
    } catch (const std::exception& error) {
        const AppException* app = dynamic_cast<const AppException*>(&error);
        const QString text =
            app ? app->message() : AppException::withoutPrefix(QString::fromUtf8(error.what()));
        qCDebug(lcPdfExport).noquote() << "[PDF] endpoint: " + endpoint;
        qCDebug(lcPdfExport).noquote() << "[PDF] params: " + mapText(query);
        qCDebug(lcPdfExport).noquote() << "[PDF] erro: " + text;
        // C++ exceptions carry no stack; the exception's type is the best trace there is.
        qCDebug(lcPdfExport).noquote() << "[PDF] stack: " + typeNameOf(error);
        message = QStringLiteral("Erro ao gerar PDF: ") + text;
    }
    // The message is empty after a success. The screen is tested again because the request or the
    // opening may have outlasted it.
    if (!message.isEmpty() && mounted)
        io.showError(mounted, message);
}
