#pragma once

#include "core/http/http_failure.h"

#include <QString>
#include <optional>

// The one place where a transport failure becomes user text. The fixed texts are written without accents on
// purpose: they are the texts the service's other clients show.
QString friendlyHttpMessage(const HttpFailure& failure, const QString& fallback);

// The service's own message in the failure's body: "message", else "detail" → "message", else
// "detail" → "msg", else "detail" when it is text.
std::optional<QString> httpServerMessage(const HttpFailure& failure);

// The service's machine-readable code: "error", else "detail" → "error".
std::optional<QString> httpErrorCode(const HttpFailure& failure);
