/*
 * Sends the sign-in request and turns its outcome into a LoginResponse or an exception. An HTTP
 * failure becomes an AuthApiException whose text comes from loginOwnText() when that recognises
 * the answer, and otherwise from the general failure mapping. A successful answer is parsed
 * outside that translation, so a malformed body surfaces as a JSON error instead.
 */
#include "features/auth/data/auth_repository.h"

#include "core/http/failure_mapping.h"
#include "core/http/http_client.h"
#include "core/http/http_messages.h"
#include "core/json/json_read.h"

#include <QJsonArray>

namespace {
// Absent, null, non-text and empty values all give nullopt, so the caller moves on to its next
// candidate. Text made only of spaces still counts.
std::optional<QString> nonEmptyText(const QJsonValue& v) {
    if (v.isString() && !v.toString().isEmpty())
        return v.toString();
    return std::nullopt;
}

// The login's own reading of a refusal: its conflict codes and the service's validation messages.
std::optional<QString> loginOwnText(const HttpFailure& failure) {
    // A failure without a status reads as 0, which would pass the "< 500" test below;
    // hasResponse() is what keeps such failures out.
    const int status = failure.status().value_or(0);
    // A conflict always ends in this block, so a "message" in the body of a 409 is never shown.
    if (failure.hasResponse() && status == 409) {
        const auto code = httpErrorCode(failure);
        if (code == QLatin1String("cpf_em_uso"))
            return QStringLiteral("Esse CPF ja esta cadastrado");
        if (code == QLatin1String("cnpj_em_uso"))
            return QStringLiteral("Esse CNPJ ja esta cadastrado");
        return QStringLiteral("Esse usuario ja esta em uso");
    }
    // The order is the priority: a top-level "message" wins over "detail". A list whose first
    // entry has msg "invalid" and ctx.reason "PIN curto" gives "PIN curto". A "detail" that is
    // plain text matches neither branch and falls through to nullopt.
    if (failure.hasResponse() && status < 500 && failure.body().isObject()) {
        const QJsonObject body = failure.body().toObject();
        if (auto m = nonEmptyText(body.value(QLatin1String("message"))))
            return *m;
        const QJsonValue detail = body.value(QLatin1String("detail"));
        if (detail.isObject()) {
            const QJsonObject d = detail.toObject();
            if (auto m = nonEmptyText(d.value(QLatin1String("message"))))
                return *m;
            if (auto m = nonEmptyText(d.value(QLatin1String("msg"))))
                return *m;
        } else if (detail.isArray() && !detail.toArray().isEmpty() && detail.toArray().first().isObject()) {
            // Validation errors: the first field's reason, else its message.
            const QJsonObject first = detail.toArray().first().toObject();
            const QJsonValue ctx = first.value(QLatin1String("ctx"));
            if (ctx.isObject()) {
                if (auto reason = nonEmptyText(ctx.toObject().value(QLatin1String("reason"))))
                    return *reason;
            }
            if (auto m = nonEmptyText(first.value(QLatin1String("msg"))))
                return *m;
        }
    }
    return std::nullopt;
}
} // namespace

QString extractLoginApiError(const HttpFailure& failure) {
    FailurePolicy policy;
    policy.ownText = loginOwnText;
    return failureText(failure, QStringLiteral("Erro ao fazer login"), policy);
}

QCoro::Task<LoginResponse> HttpAuthRepository::login(LoginRequest request) {
    // The coroutine's own copy keeps the client alive across the co_await, even if the repository
    // is released meanwhile.
    auto client = m_client;
    HttpResponse response;
    try {
        // An authentication path: the client attaches no token and renews nothing on a 401.
        // A key like every POST, new per attempt: a sign-in creates nothing a repeat could double.
        response = co_await client->post(QStringLiteral("/auth/login"), HttpBody(request.toJson()),
                                         IdempotencyKey::generate());
    } catch (const HttpFailure& failure) {
        // The code travels beside the text because LoginController picks a different message for
        // some codes.
        throw AuthApiException(extractLoginApiError(failure), httpErrorCode(failure));
    }
    if (!response.data.isObject())
        throw JsonReadError(QStringLiteral("resposta de /auth/login não é um mapa"));
    co_return LoginResponse::fromJson(response.data.toObject());
}
