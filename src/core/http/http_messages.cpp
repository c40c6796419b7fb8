/*
 * Turns a failed request into the text a screen shows and into facts it can branch on. Text is
 * chosen in layers: the fixed text of the failure's kind, then the service's own message from the
 * body, then the caller's fallback. userTextOf and failureInfoOf rethrow the stored exception to
 * learn its type, so both accept an exception of any type as well as a null pointer.
 */
#include "core/http/http_messages.h"

#include "core/http/app_exception.h"

#include <QJsonObject>

namespace {

std::optional<QString> nonEmptyText(const QJsonValue& value) {
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

} // namespace

QString friendlyHttpMessage(const HttpFailure& failure, const QString& fallback) {
    return friendlyHttpText(failure).value_or(fallback);
}

std::optional<QString> friendlyHttpText(const HttpFailure& failure) {
    switch (failure.kind()) {
    case HttpFailureKind::ConnectionTimeout:
    case HttpFailureKind::SendTimeout:
    case HttpFailureKind::ReceiveTimeout:
        return QStringLiteral("Tempo de conexao esgotado. Tente novamente.");
    case HttpFailureKind::BadCertificate:
        return QStringLiteral("Nao foi possivel estabelecer uma conexao segura. Tente novamente.");
    case HttpFailureKind::Cancel:
        return QStringLiteral("Operacao cancelada.");
    case HttpFailureKind::ConnectionError:
        return QStringLiteral("Sem conexao com a internet. Verifique sua conexao e tente novamente.");
    case HttpFailureKind::SignInEnded:
        return QStringLiteral("A sessão terminou antes do envio; nada foi enviado.");
    case HttpFailureKind::BadResponse:
    case HttpFailureKind::Unknown:
        // A missing status counts as 0, so it is not taken for a server error. A 503 gets the
        // fixed text even when its body carries a message; a 404 goes on to the service's message.
        if (failure.status().value_or(0) >= 500)
            return QStringLiteral("Servico indisponivel no momento. Tente novamente em instantes.");
        break;
    }
    return httpServerMessage(failure);
}

std::optional<QString> httpServerMessage(const HttpFailure& failure) {
    if (!failure.hasResponse() || !failure.body().isObject())
        return std::nullopt;
    const QJsonObject body = failure.body().toObject();
    if (auto message = nonEmptyText(body.value(QLatin1String("message"))))
        return message;
    const QJsonValue detail = body.value(QLatin1String("detail"));
    if (detail.isObject()) {
        const QJsonObject inner = detail.toObject();
        if (auto message = nonEmptyText(inner.value(QLatin1String("message"))))
            return message;
        if (auto msg = nonEmptyText(inner.value(QLatin1String("msg"))))
            return msg;
    }
    // Gives the text when detail is a string; a list, a missing field or an object without a
    // usable message gives none.
    return nonEmptyText(detail);
}

std::optional<QString> httpErrorCode(const HttpFailure& failure) {
    if (!failure.hasResponse() || !failure.body().isObject())
        return std::nullopt;
    const QJsonObject body = failure.body().toObject();
    if (auto code = nonEmptyText(body.value(QLatin1String("error"))))
        return code;
    const QJsonValue detail = body.value(QLatin1String("detail"));
    if (detail.isObject())
        return nonEmptyText(detail.toObject().value(QLatin1String("error")));
    return std::nullopt;
}

QString userTextOf(const std::exception_ptr& failure, const QString& fallback) {
    if (!failure)
        return fallback;
    try {
        std::rethrow_exception(failure);
    } catch (const AppException& e) {
        // Trimming only decides whether the message is blank; one with text is returned with its
        // spaces.
        return e.message().trimmed().isEmpty() ? fallback : e.message();
    } catch (const HttpFailure& e) {
        return friendlyHttpMessage(e, fallback);
    } catch (...) {
    }
    return fallback;
}

FailureInfo failureInfoOf(const std::exception_ptr& failure) {
    FailureInfo info;
    if (!failure)
        return info;
    try {
        std::rethrow_exception(failure);
    } catch (const AppException& e) {
        info.source = FailureInfo::Source::Service;
        info.kind = e.kind();
        info.status = e.status();
        info.code = e.code();
        info.fallbackText = e.fallbackText();
        info.notSent = e.notSent();
    } catch (const HttpFailure& e) {
        // notSent and fallbackText keep their false defaults here; a request held back because the
        // sign-in ended is recognised by its kind in outcomeUnknown().
        info.source = FailureInfo::Source::Transport;
        info.kind = e.kind();
        info.status = e.status();
        info.code = httpErrorCode(e);
    } catch (...) {
    }
    return info;
}

bool FailureInfo::outcomeUnknown() const {
    if (notSent)
        return false;
    // An answer outside 2xx settles the outcome, so a 422 gives false. A 200 whose body could not
    // be read goes on and, with kind Unknown, gives true.
    if (status && (*status < 200 || *status > 299))
        return false;
    // A failure with neither kind nor status, such as an exception of another type, counts as
    // unknown.
    if (!kind)
        return true;
    switch (*kind) {
    case HttpFailureKind::ConnectionTimeout:
    case HttpFailureKind::BadCertificate:
    case HttpFailureKind::ConnectionError:
    case HttpFailureKind::SignInEnded:
        return false;
    case HttpFailureKind::SendTimeout:
    case HttpFailureKind::ReceiveTimeout:
    case HttpFailureKind::BadResponse:
    case HttpFailureKind::Cancel:
    case HttpFailureKind::Unknown:
        break;
    }
    return true;
}

bool isServiceRefusal(const std::exception_ptr& failure) {
    const std::optional<int> status = failureInfoOf(failure).status;
    // An empty status equals neither number, so a failure without an answer gives false.
    return status == 409 || status == 422;
}
