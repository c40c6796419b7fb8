/*
 * Turns a failed request into the text a user reads. Both entry points choose that text through
 * ownFailureText(): failureText() returns it, while mapFailure() awaits the request and throws it
 * inside an AppException.
 */
#include "core/http/failure_mapping.h"

#include "core/http/app_exception.h"
#include "core/http/http_messages.h"

#include <QJsonObject>

FailurePolicy FailurePolicy::serviceMessageOrFallback() {
    FailurePolicy policy;
    policy.ownText = [](const HttpFailure& failure) -> std::optional<QString> {
        if (!failure.body().isObject())
            return std::nullopt;
        const QJsonValue message = failure.body().toObject().value(QLatin1String("message"));
        // A missing key gives an undefined value, which isString() rejects, so it ends in the
        // fallback just as a number or "" does.
        if (message.isString() && !message.toString().isEmpty())
            return message.toString();
        return std::nullopt;
    };
    policy.sharedTexts = false;
    return policy;
}

namespace {
// The policy's text, then the shared texts; none where the fallback stands.
std::optional<QString> ownFailureText(const HttpFailure& failure, const FailurePolicy& policy) {
    if (policy.ownText) {
        if (std::optional<QString> own = policy.ownText(failure))
            return own;
    }
    return policy.sharedTexts ? friendlyHttpText(failure) : std::nullopt;
}
} // namespace

QString failureText(const HttpFailure& failure, const QString& fallback, const FailurePolicy& policy) {
    return ownFailureText(failure, policy).value_or(fallback);
}

QCoro::Task<HttpResponse> mapFailure(QCoro::Task<HttpResponse> request, QString fallback,
                                     FailurePolicy policy) {
    std::optional<AppException> mapped;
    try {
        // Awaited inside the try, so that the request's exception surfaces here and not in the
        // caller.
        co_return co_await std::move(request);
    } catch (const HttpFailure& failure) {
        const std::optional<QString> own = ownFailureText(failure, policy);
        // The flag comes from own, not from comparing texts: a service message may happen to equal
        // the fallback.
        mapped.emplace(own.value_or(fallback), failure, !own.has_value());
    }
    throw *mapped;
}
