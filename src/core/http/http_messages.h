#pragma once

#include "core/http/http_failure.h"

#include <QString>
#include <exception>
#include <optional>

// The one place where a transport failure becomes user text. The fixed texts are written without accents on
// purpose: they are the texts the service's other clients show.
QString friendlyHttpMessage(const HttpFailure& failure, const QString& fallback);
// The same text when the failure has one of its own (a transport text, the service's message); none where
// the operation's fallback would stand.
std::optional<QString> friendlyHttpText(const HttpFailure& failure);

// The service's own message in the failure's body: "message", else "detail" → "message", else
// "detail" → "msg", else "detail" when it is text.
std::optional<QString> httpServerMessage(const HttpFailure& failure);

// The service's machine-readable code: "error", else "detail" → "error".
std::optional<QString> httpErrorCode(const HttpFailure& failure);

// The text a screen shows for a failed operation: an AppException's message (already the user's text), a
// transport failure through friendlyHttpMessage, anything else (a malformed answer, a programming error) the
// fallback. Never a raw transport, parser or English text.
QString userTextOf(const std::exception_ptr& failure, const QString& fallback);

// What failed, for a screen to branch on instead of reading the text: a service failure (AppException), a
// transport failure the repository passed on (HttpFailure) or anything else; the transport's kind, the
// service's status and machine-readable code when there were any.
struct FailureInfo {
    enum class Source { Service, Transport, Other };
    Source source = Source::Other;
    std::optional<HttpFailureKind> kind;
    std::optional<int> status;
    std::optional<QString> code;
    // The text is the operation's own fixed text: neither the service nor the transport said anything.
    bool fallbackText = false;
    // The client refused the request before sending it (AppException::notSent).
    bool notSent = false;

    bool sessionExpired() const { return status == 401; }
    bool forbidden() const { return status == 403; }
    // A write that failed this way may still have been carried out: the request may have left and no
    // answer said otherwise (a cut or late answer, one that could not be read, anything unexplained). Only
    // a refusal the service answered, or a request that never left, is known not to have changed anything.
    bool outcomeUnknown() const;
};
FailureInfo failureInfoOf(const std::exception_ptr& failure);

// The service's code for a key sent again with another body: only changing the inputs back gets past it.
inline constexpr const char* kCodigoChaveReusada = "idempotency_key_reused";

// Whether the service refused the request for what it carries (409 conflict, 422 invalid): its own message
// then tells the user what to change, where any other failure shows the operation's fixed text.
bool isServiceRefusal(const std::exception_ptr& failure);
