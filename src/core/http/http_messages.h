#pragma once

#include "core/http/http_failure.h"

#include <QString>
#include <exception>
#include <optional>

// The one place where a transport failure becomes user text. The fixed texts are written without accents on
// purpose: they are the texts the service's other clients show.
QString friendlyHttpMessage(const HttpFailure& failure, const QString& fallback);

// The service's own message in the failure's body: "message", else "detail" → "message", else
// "detail" → "msg", else "detail" when it is text.
std::optional<QString> httpServerMessage(const HttpFailure& failure);

// The service's machine-readable code: "error", else "detail" → "error".
std::optional<QString> httpErrorCode(const HttpFailure& failure);

// The text a screen shows for a failed operation: an AppException's message (already the user's text), a
// transport failure through friendlyHttpMessage, anything else (a malformed answer, a programming error) the
// fallback. Never a raw transport, parser or English text.
QString userTextOf(const std::exception_ptr& failure, const QString& fallback);

// Whether the service refused the request for what it carries (409 conflict, 422 invalid): its own message
// then tells the user what to change, where any other failure shows the operation's fixed text.
bool isServiceRefusal(const std::exception_ptr& failure);
