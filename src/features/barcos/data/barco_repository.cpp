/*
 * Carries the boat operations over HTTP: each one builds its request, awaits the client through
 * mapFailure, which is given the text for that operation, and parses the answer into boats. Body
 * building and list parsing are free functions that need no client. The coroutines take their
 * arguments by value, so these live in the coroutine's frame while it is suspended.
 */
#include "features/barcos/data/barco_repository.h"

#include "core/http/api_path.h"
#include "core/http/app_exception.h"
#include "core/http/failure_mapping.h"
#include "core/http/http_client.h"
#include "core/json/json_fields.h"
#include "features/barcos/data/barco_foto.h"

#include <QJsonObject>

namespace {

const QString kListaInvalida = QStringLiteral("Resposta inválida ao listar barcos");

QJsonValue nullable(const std::optional<QString>& s) {
    return s ? QJsonValue(*s) : QJsonValue(QJsonValue::Null);
}

// Create, update and photo upload all expect the answer to be the boat object itself; another
// shape fails the read.
Barco barcoFromAnswer(const HttpResponse& r) {
    return Barco::fromJson(jsonfields::requireObject(jsonfields::parseBody(r.body), QStringLiteral("Barco")));
}

} // namespace

QJsonObject barcoCreateBody(const BarcoNovo& barco) {
    return {{"nome", barco.nome},
            {"tie_registro", nullable(barco.tieRegistro)},
            {"ano", nullable(barco.ano)},
            {"comprimento_m", nullable(barco.comprimentoM)},
            {"ativo", barco.ativo}};
}

// None leaves the key out, while an empty text is sent as "". A change of the year alone gives
// {"ano": "2015", "ativo": true}.
QJsonObject barcoUpdateBody(const BarcoAlteracao& alteracao) {
    QJsonObject body;
    if (alteracao.nome)
        body.insert("nome", *alteracao.nome);
    if (alteracao.tieRegistro)
        body.insert("tie_registro", *alteracao.tieRegistro);
    if (alteracao.ano)
        body.insert("ano", *alteracao.ano);
    if (alteracao.comprimentoM)
        body.insert("comprimento_m", *alteracao.comprimentoM);
    // Sent in every update, so a caller that changes another field of an inactive boat must set
    // `ativo` to false, or the default true goes out.
    body.insert("ativo", alteracao.ativo);
    return body;
}

QList<Barco> barcosFromBody(const QByteArray& body) {
    QJsonValue parsed;
    // The parser's own error is replaced, so broken JSON and a wrong shape reach the caller with
    // the same text.
    try {
        parsed = jsonfields::parseBody(body);
    } catch (const JsonReadError&) {
        throw JsonReadError(kListaInvalida);
    }
    QJsonValue items = parsed;
    // A marked number can also be an object in the parsed tree, so it is not searched for "items".
    // An object without that key gives an undefined value, which the array check below refuses.
    if (parsed.isObject() && !jsonfields::isMarkedNumber(parsed))
        items = parsed.toObject().value("items");
    if (!items.isArray())
        throw JsonReadError(kListaInvalida);
    return readJsonList<Barco>(items, QStringLiteral("Barco"),
                               [](const QJsonObject& o) { return Barco::fromJson(o); });
}

QCoro::Task<QList<Barco>> HttpBarcoRepository::list() {
    // The local copy keeps the client alive until the answer arrives, even if the repository is
    // destroyed meanwhile; nothing after the await touches a member. The other operations do the
    // same.
    const std::shared_ptr<HttpClient> http = m_http;
    const HttpResponse r =
        co_await mapFailure(http->get(QStringLiteral("/barcos")), QStringLiteral("Erro ao listar barcos"));
    co_return barcosFromBody(r.body);
}

QCoro::Task<Barco> HttpBarcoRepository::create(BarcoNovo barco, IdempotencyKey key) {
    const std::shared_ptr<HttpClient> http = m_http;
    const QJsonObject body = barcoCreateBody(barco);
    const HttpResponse r = co_await mapFailure(http->post(QStringLiteral("/barcos"), body, key),
                                               QStringLiteral("Erro ao criar barco"));
    co_return barcoFromAnswer(r);
}

QCoro::Task<Barco> HttpBarcoRepository::update(QString id, BarcoAlteracao alteracao) {
    const std::shared_ptr<HttpClient> http = m_http;
    const QJsonObject body = barcoUpdateBody(alteracao);
    // Update and photo upload show the service's "message" or their own text, never the shared transport
    // texts, so a time-out also reads as the fallback.
    const HttpResponse r = co_await mapFailure(http->put(ApiPath("/barcos").id(id), body),
                                               QStringLiteral("Erro ao atualizar barco"),
                                               FailurePolicy::serviceMessageOrFallback());
    co_return barcoFromAnswer(r);
}

QCoro::Task<Barco> HttpBarcoRepository::uploadFoto(QString id, QString fotoPath, IdempotencyKey key) {
    const std::shared_ptr<HttpClient> http = m_http;
    QByteArray bytes;
    try {
        // Reading and re-encoding run before the first await, on the calling thread. A photo that
        // cannot be shrunk comes back unchanged and is still uploaded; a file that cannot be
        // opened throws.
        bytes = prepareFotoBytes(fotoPath);
    } catch (const std::exception&) {
        // A file that cannot be read or made small enough: nothing is sent.
        throw AppException::notSent(QStringLiteral("Erro ao enviar foto"));
    }
    MultipartForm form;
    form.addFile(QStringLiteral("foto"), bytes, QStringLiteral("barco.jpg"), "image/jpeg");
    const HttpResponse r =
        co_await mapFailure(http->post(ApiPath("/barcos").id(id).then("/foto"), form, key),
                            QStringLiteral("Erro ao enviar foto"), FailurePolicy::serviceMessageOrFallback());
    co_return barcoFromAnswer(r);
}
