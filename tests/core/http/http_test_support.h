#pragma once

#include "core/http/http_client.h"
#include "support/wait.h"

#include <optional>
#include <qcoro/qcorotask.h>

// What a caller finally got from one request: an answer or a failure.
struct Outcome {
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;
    std::exception_ptr error;

    bool ok() const { return response.has_value(); }
    int status() const {
        return response ? response->status : failure && failure->status() ? *failure->status() : 0;
    }
};

// The failure is caught inside a coroutine, so the outcome carries it as data.
inline QCoro::Task<Outcome> captureOutcome(QCoro::Task<HttpResponse> task) {
    Outcome outcome;
    try {
        outcome.response = co_await std::move(task);
    } catch (const HttpFailure& failure) {
        outcome.failure = failure;
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

inline Outcome outcomeOf(QCoro::Task<HttpResponse> task) {
    Outcome outcome = testsupport::await(captureOutcome(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return outcome;
}
