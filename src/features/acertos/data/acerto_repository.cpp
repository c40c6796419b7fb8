/*
 * Talks to the service about settlements: three lists read per boat, and two closes sent as
 * ready-made JSON bodies. The lists share one coroutine template that takes the path and messages
 * from an Operacao and builds records with the type's fromJson; each close posts its body with an
 * idempotency key and reads one object back. The providers at the end build the repository over
 * the shared HTTP client and cache each list by boat id. Neither close method raises
 * acertosAlterados itself, so refreshing the cached lists is left to whoever does.
 */
#include "features/acertos/data/acerto_repository.h"

#include "core/http/app_exception.h"
#include "core/http/failure_mapping.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/http/idempotency_key.h"
#include "features/acertos/data/acerto_fechar.h"
#include "core/state/domain_events.h"

#include <QJsonArray>

namespace {

// What differs between the three lists: the path, the message for a failed request or wrong-shaped
// body, and the prefix put before an error met while reading records. The pointers refer to string
// literals, so copies of this struct stay valid across a suspension.
struct Operacao {
    const char* caminho;
    const char* fallback;
    const char* prefixoLeitura;
};

const Operacao kAcertos{"/acertos/", "Erro ao listar acertos", "Erro ao processar lista de acertos: "};
const Operacao kTripulacao{"/acertos/tripulacao/", "Erro ao listar acertos da tripulação",
                           "Erro ao processar lista de acertos da tripulação: "};
const Operacao kDono{"/acertos/dono/", "Erro ao listar acertos do dono",
                     "Erro ao processar lista de acertos do dono: "};

// A bare list of records; an empty body is an empty list and elements that are not objects are skipped.
// A body of another shape is a refused answer, told with the operation's own text.
template <class R>
QCoro::Task<QList<R>> listar(std::shared_ptr<HttpClient> http, Operacao op,
                             QList<std::pair<QString, QString>> query) {
    HttpOptions options;
    options.query = std::move(query);
    // The path is plain ASCII, but the messages hold accented letters such as those in
    // "tripulação", so they must be decoded as UTF-8 and not as Latin-1.
    const HttpResponse r =
        co_await mapFailure(http->get(QLatin1String(op.caminho), options), QString::fromUtf8(op.fallback));
    QList<R> out;
    // Comes before the array test, which would otherwise refuse an empty body as a wrong shape.
    if (r.data.isNull() || r.data.isUndefined())
        co_return out;
    if (!r.data.isArray())
        throw AppException(QString::fromUtf8(op.fallback));
    // An exception while building any record abandons the whole list, so the caller never gets a
    // partial one. The shape check stays outside this block so that its message does not get the
    // reading prefix.
    try {
        const QJsonArray arr = r.data.toArray();
        out.reserve(arr.size());
        for (const QJsonValue& v : arr) {
            if (v.isObject())
                out.append(R::fromJson(v.toObject()));
        }
    } catch (const std::exception& e) {
        throw AppException(QString::fromUtf8(op.prefixoLeitura) + QString::fromUtf8(e.what()));
    }
    co_return out;
}

QList<std::pair<QString, QString>> porBarco(const QString& barcoId) {
    return {{QStringLiteral("barco_id"), barcoId}};
}

} // namespace

QCoro::Task<QList<AcertoPersistido>> HttpAcertosRepository::listAcertos(QString barcoId) {
    auto query = porBarco(barcoId);
    // Only this list sends include_abertos; the crew and owner lists filter by barco_id alone.
    query.append({QStringLiteral("include_abertos"), QStringLiteral("true")});
    co_return co_await listar<AcertoPersistido>(m_http, kAcertos, std::move(query));
}

QCoro::Task<QList<AcertoTripulacaoPersistido>> HttpAcertosRepository::listAcertosTripulacao(QString barcoId) {
    co_return co_await listar<AcertoTripulacaoPersistido>(m_http, kTripulacao, porBarco(barcoId));
}

QCoro::Task<QList<AcertoDonoPersistido>> HttpAcertosRepository::listAcertosDono(QString barcoId) {
    co_return co_await listar<AcertoDonoPersistido>(m_http, kDono, porBarco(barcoId));
}

QCoro::Task<AcertoPersistido> HttpAcertosRepository::fecharAcerto(JsonOrdenado payload,
                                                                  IdempotencyKey chave) {
    // A local copy of the pointer keeps the client alive until the coroutine ends, even if the
    // repository is replaced and destroyed while the request is pending.
    const std::shared_ptr<HttpClient> http = m_http;
    HttpBody corpo = HttpBody::bytes(payload.toJson(), QByteArrayLiteral("application/json"));
    // One key per close the user asked for: a retry after a lost answer gets the stored close back instead
    // of the service's refusal of a second close of the same trips.
    const HttpResponse r =
        co_await mapFailure(http->post(QStringLiteral("/acertos/fechar"), std::move(corpo), std::move(chave)),
                            QStringLiteral("Erro ao fechar acerto"));
    // Without this check a body of another shape would become an empty object, and fromJson would
    // return a record of zeros that looks like a successful close.
    if (!r.data.isObject())
        throw AppException(
            QStringLiteral("Erro ao processar resposta do acerto: a resposta não é um objeto JSON"));
    co_return AcertoPersistido::fromJson(r.data.toObject());
}

// Unlike fecharAcerto, this takes a body that is already serialised and sends it without parsing
// or checking it. The key is moved into the request, so a caller that wants to retry must have
// kept its own copy of the same key.
QCoro::Task<ManutencaoFechamentoPersistido> HttpAcertosRepository::fecharManutencao(QByteArray corpo,
                                                                                    IdempotencyKey chave) {
    const std::shared_ptr<HttpClient> http = m_http;
    HttpBody body = HttpBody::bytes(std::move(corpo), QByteArrayLiteral("application/json"));
    const HttpResponse r = co_await mapFailure(
        http->post(QStringLiteral("/acertos/manutencao/fechar"), std::move(body), std::move(chave)),
        QStringLiteral("Erro ao fechar manutenção anual"));
    // As in fecharAcerto, an answer that is not an object is reported and not read as a blank
    // record.
    if (!r.data.isObject())
        throw AppException(QStringLiteral("Erro ao processar fechamento de manutenção: a resposta não é um "
                                          "objeto JSON"));
    co_return ManutencaoFechamentoPersistido::fromJson(r.data.toObject());
}

const Provider<std::shared_ptr<AcertosRepository>> acertosRepositoryProvider{
    "acertosRepositoryProvider", [](Ref ref) -> std::shared_ptr<AcertosRepository> {
        return std::make_shared<HttpAcertosRepository>(ref.watch(httpClientProvider));
    }};

// The lambda is a coroutine and captures nothing: captures would live in the lambda object and not
// in the coroutine frame, so what it needs after a suspension comes in as by-value parameters.
const FutureProviderFamily<QList<AcertoPersistido>, QString> acertosPorBarcoProvider{
    "acertosPorBarcoProvider",
    [](Ref ref, QString barcoId) -> QCoro::Task<QList<AcertoPersistido>> {
        // Watching the repository ties the cached list to it, and the local variable holds it for
        // as long as the request runs.
        auto repo = ref.watch(acertosRepositoryProvider);
        co_return co_await repo->listAcertos(barcoId);
    },
    KeepAlive::Yes, Lifetime::perUser().on(acertosAlterados, Scope::Subject)};

// Bound to the same event and scope as the list above. The three must stay alike, or a close would
// refresh one view of the boat and leave another stale.
const FutureProviderFamily<QList<AcertoTripulacaoPersistido>, QString> acertosTripulacaoPorBarcoProvider{
    "acertosTripulacaoPorBarcoProvider",
    [](Ref ref, QString barcoId) -> QCoro::Task<QList<AcertoTripulacaoPersistido>> {
        auto repo = ref.watch(acertosRepositoryProvider);
        co_return co_await repo->listAcertosTripulacao(barcoId);
    },
    KeepAlive::Yes, Lifetime::perUser().on(acertosAlterados, Scope::Subject)};

const FutureProviderFamily<QList<AcertoDonoPersistido>, QString> acertosDonoPorBarcoProvider{
    "acertosDonoPorBarcoProvider",
    [](Ref ref, QString barcoId) -> QCoro::Task<QList<AcertoDonoPersistido>> {
        auto repo = ref.watch(acertosRepositoryProvider);
        co_return co_await repo->listAcertosDono(barcoId);
    },
    KeepAlive::Yes, Lifetime::perUser().on(acertosAlterados, Scope::Subject)};
