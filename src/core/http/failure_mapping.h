#pragma once

#include "core/http/http_client.h"
#include "core/http/http_failure.h"

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

// How one repository reads a failed request, on top of the shared texts.
// A constructor, so that it is no aggregate: awaited calls take it by default, and g++ 12 destroys twice an
// aggregate built inside a co_await expression (tests/app/CheckAwaitTemporaries.cmake holds the rule).
struct FailurePolicy {
    FailurePolicy() = default;

    // The feature's own reading of the answer (its error codes, its detail lines), tried first; none goes on.
    std::function<std::optional<QString>(const HttpFailure&)> ownText;
    // Whether the shared transport texts (friendlyHttpMessage) come next; when false the fallback does.
    bool sharedTexts = true;

    // The service's top-level "message" when it is a non-empty text, else the fallback: never the shared
    // transport texts, so a time-out also reads as the fallback.
    static FailurePolicy serviceMessageOrFallback();
};
static_assert(!std::is_aggregate_v<FailurePolicy>);

// The one way a repository turns a failed request into the user's text: the policy's own text, then the
// shared texts (time-outs, no connection, 5xx, the service's message), then the operation's fallback.
QString failureText(const HttpFailure& failure, const QString& fallback, const FailurePolicy& policy = {});

// Awaits one request of a repository operation: a failure of the HTTP client becomes an AppException with
// failureText; anything else (a programming error, a malformed answer read later) passes unchanged.
QCoro::Task<HttpResponse> mapFailure(QCoro::Task<HttpResponse> request, QString fallback,
                                     FailurePolicy policy = {});
