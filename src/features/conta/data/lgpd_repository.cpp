#include "features/conta/data/lgpd_repository.h"

#include "core/http/failure_mapping.h"
#include "core/json/json_fields.h"
#include "core/json/json_read_error.h"

namespace {

const QString kExportFalhou = QStringLiteral("Nao foi possivel exportar seus dados.");

HttpOptions opcoesDeExportacao() {
    HttpOptions o;
    o.responseType = ResponseType::Text;
    o.receiveTimeout = LgpdRepository::kExportReceiveTimeout;
    return o;
}

} // namespace

LgpdExclusaoResponse LgpdExclusaoResponse::fromJson(const QJsonObject& o) {
    for (const char* key : {"status", "conta_id", "exclusao_solicitada_em"})
        (void)jsonfields::optText(o, QLatin1String(key)); // checks the kind only
    LgpdExclusaoResponse r;
    r.exclusaoEfetivaEm = jsonfields::text(o, QStringLiteral("exclusao_efetiva_em"));
    return r;
}

QCoro::Task<LgpdExclusaoResponse> LgpdRepository::solicitarExclusao(IdempotencyKey key) {
    auto pedido = m_client->post(QStringLiteral("/lgpd/exclusao"), HttpBody(), key);
    const HttpResponse r =
        co_await mapFailure(std::move(pedido), QStringLiteral("Nao foi possivel solicitar a exclusao."));
    if (!r.data.isObject())
        throw JsonReadError(QStringLiteral("Resposta inválida ao solicitar a exclusão."));
    co_return LgpdExclusaoResponse::fromJson(r.object());
}

QCoro::Task<void> LgpdRepository::cancelarExclusao(IdempotencyKey key) {
    HttpOptions o;
    o.responseType = ResponseType::Bytes; // the answer is not read
    auto pedido = m_client->del(QStringLiteral("/lgpd/exclusao"), key, HttpBody(), std::move(o));
    co_await mapFailure(std::move(pedido), QStringLiteral("Nao foi possivel cancelar o pedido."));
}

QCoro::Task<QString> LgpdRepository::exportarDados() {
    const HttpResponse r = co_await mapFailure(
        m_client->get(QStringLiteral("/lgpd/export"), opcoesDeExportacao()), kExportFalhou);
    co_return r.text();
}

QCoro::Task<QString> LgpdRepository::exportarDadosUsuario(IdempotencyKey key) {
    auto pedido =
        m_client->post(QStringLiteral("/lgpd/export-usuario"), HttpBody(), key, opcoesDeExportacao());
    const HttpResponse r = co_await mapFailure(std::move(pedido), kExportFalhou);
    co_return r.text();
}

const Provider<std::shared_ptr<LgpdRepository>> lgpdRepositoryProvider{
    "lgpdRepositoryProvider",
    [](Ref ref) { return std::make_shared<LgpdRepository>(ref.watch(httpClientProvider)); }};

template class Provider<std::shared_ptr<LgpdRepository>>;
