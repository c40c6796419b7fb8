#include "features/viagens/data/http_viagem_repository.h"

#include "core/http/api_path.h"
#include "core/http/app_exception.h"
#include "core/http/http_client.h"
#include "core/http/http_messages.h"

#include <QJsonArray>

namespace {

ApiPath viagemPath(const QString& id) {
    ApiPath p(QStringLiteral("/viagens"));
    p.id(id);
    return p;
}

// A wrong outer type is not a user failure: it reaches the caller as a reading failure.
QJsonObject exigirObjeto(const HttpResponse& r, const char* operacao) {
    if (!r.data.isObject())
        throw ViagemReadError(QStringLiteral("%1: a resposta não é um objeto").arg(QLatin1String(operacao)));
    return r.data.toObject();
}

HttpOptions comChave(const QString& idempotencyKey) {
    HttpOptions o;
    o.headers.append({QByteArrayLiteral("Idempotency-Key"), idempotencyKey.toUtf8()});
    return o;
}

} // namespace

HttpViagemRepository::HttpViagemRepository(std::shared_ptr<HttpClient> client)
    : m_client(std::move(client)) {}

QString HttpViagemRepository::mensagemDeFalha(const HttpFailure& failure, const QString& fallback) {
    if (auto m = viagemMensagemServico(failure.status(), failure.body()))
        return *m;
    return friendlyHttpMessage(failure, fallback);
}

// Every operation below keeps `client` in its own frame: the repository may be dropped by its holder
// while a request is under way.
#define QM_FALHA(fallback)                                                                                   \
    catch (const HttpFailure& f) {                                                                           \
        throw AppException(mensagemDeFalha(f, QStringLiteral(fallback)));                                    \
    }

QCoro::Task<QJsonObject> HttpViagemRepository::list(std::optional<QString> barcoId, int page, int size,
                                                    std::optional<QString> status) {
    auto client = m_client;
    HttpOptions o;
    if (barcoId)
        o.query.append({QStringLiteral("barco_id"), *barcoId});
    if (status)
        o.query.append({QStringLiteral("status"), *status});
    o.query.append({QStringLiteral("page"), QString::number(page)});
    o.query.append({QStringLiteral("size"), QString::number(size)});
    HttpResponse r;
    try {
        r = co_await client->get(QStringLiteral("/viagens"), o);
    }
    QM_FALHA("Erro ao listar viagens")
    co_return exigirObjeto(r, "list");
}

QCoro::Task<Viagem> HttpViagemRepository::get(QString id) {
    auto client = m_client;
    HttpResponse r;
    try {
        r = co_await client->get(viagemPath(id));
    }
    QM_FALHA("Erro ao obter viagem")
    co_return Viagem::fromJson(exigirObjeto(r, "get"));
}

QCoro::Task<Viagem> HttpViagemRepository::create(QString barcoId) {
    auto client = m_client;
    const QJsonObject body{{QStringLiteral("barco_id"), barcoId}};
    HttpResponse r;
    try {
        r = co_await client->post(QStringLiteral("/viagens"), body);
    }
    QM_FALHA("Erro ao criar viagem")
    co_return Viagem::fromJson(exigirObjeto(r, "create"));
}

QCoro::Task<Viagem> HttpViagemRepository::updateAdmin(QString id, std::optional<int> numero,
                                                      std::optional<QString> dataSaida,
                                                      std::optional<QString> observacoes) {
    auto client = m_client;
    QJsonObject body;
    if (numero)
        body.insert(QStringLiteral("numero"), *numero);
    if (dataSaida)
        body.insert(QStringLiteral("data_saida"), *dataSaida);
    if (observacoes)
        body.insert(QStringLiteral("observacoes"), *observacoes);
    HttpResponse r;
    try {
        r = co_await client->patch(viagemPath(id), body);
    }
    QM_FALHA("Erro ao editar viagem")
    co_return Viagem::fromJson(exigirObjeto(r, "updateAdmin"));
}

QCoro::Task<> HttpViagemRepository::deleteAdmin(QString id) {
    auto client = m_client;
    try {
        co_await client->del(viagemPath(id));
    }
    QM_FALHA("Erro ao excluir viagem")
}

QCoro::Task<Viagem> HttpViagemRepository::transicionar(QString id, QString acao) {
    auto client = m_client;
    HttpResponse r;
    try {
        r = co_await client->post(viagemPath(id).id(acao));
    }
    QM_FALHA("Erro ao transicionar viagem")
    co_return Viagem::fromJson(exigirObjeto(r, "transicionar"));
}

QCoro::Task<Viagem> HttpViagemRepository::fechar(QString id, QString dataRetorno, QString idempotencyKey) {
    auto client = m_client;
    HttpOptions o = comChave(idempotencyKey);
    o.query.append({QStringLiteral("data_retorno"), dataRetorno});
    HttpResponse r;
    try {
        r = co_await client->post(viagemPath(id).then(QStringLiteral("/fechar")), HttpBody{}, o);
    }
    QM_FALHA("Erro ao fechar viagem")
    co_return Viagem::fromJson(exigirObjeto(r, "fechar"));
}

QCoro::Task<QJsonObject> HttpViagemRepository::getDre(QString id) {
    auto client = m_client;
    HttpResponse r;
    try {
        r = co_await client->get(viagemPath(id).then(QStringLiteral("/dre")));
    }
    QM_FALHA("Erro ao obter DRE")
    co_return exigirObjeto(r, "getDre");
}

QCoro::Task<std::optional<QJsonObject>> HttpViagemRepository::getConferencia(QString id) {
    auto client = m_client;
    HttpResponse r;
    try {
        r = co_await client->get(viagemPath(id).then(QStringLiteral("/conferencia")));
    }
    QM_FALHA("Erro ao obter conferência")
    // No conference yet: an empty body or JSON null.
    if (r.data.isNull() || r.data.isUndefined())
        co_return std::nullopt;
    co_return exigirObjeto(r, "getConferencia");
}

QCoro::Task<> HttpViagemRepository::registrarConferencia(QString id, QJsonObject body) {
    auto client = m_client;
    try {
        co_await client->post(viagemPath(id).then(QStringLiteral("/conferencia")), body);
    }
    QM_FALHA("Erro ao confirmar conferência")
}

QCoro::Task<QJsonObject> HttpViagemRepository::updateConferencia(QString id, QString conferenciaId,
                                                                 QJsonObject body) {
    auto client = m_client;
    HttpResponse r;
    try {
        r = co_await client->put(viagemPath(id).then(QStringLiteral("/conferencia")).id(conferenciaId), body);
    }
    QM_FALHA("Erro ao atualizar conferência")
    co_return exigirObjeto(r, "updateConferencia");
}

QCoro::Task<> HttpViagemRepository::deleteConferencia(QString id, QString conferenciaId) {
    auto client = m_client;
    try {
        co_await client->del(viagemPath(id).then(QStringLiteral("/conferencia")).id(conferenciaId));
    }
    QM_FALHA("Erro ao reabrir conferência")
}

QCoro::Task<QList<QJsonObject>> HttpViagemRepository::listLargadas(QString id) {
    auto client = m_client;
    HttpResponse r;
    try {
        r = co_await client->get(viagemPath(id).then(QStringLiteral("/largadas")));
    }
    QM_FALHA("Erro ao listar largadas")
    if (!r.data.isArray())
        throw ViagemReadError(QStringLiteral("listLargadas: a resposta não é uma lista"));
    QList<QJsonObject> out;
    for (const QJsonValue& v : r.data.toArray()) {
        if (!v.isObject())
            throw ViagemReadError(QStringLiteral("listLargadas: item que não é objeto"));
        out.append(v.toObject());
    }
    co_return out;
}

QCoro::Task<QJsonObject> HttpViagemRepository::registrarLargada(QString id, QJsonObject body,
                                                                QString idempotencyKey) {
    auto client = m_client;
    HttpResponse r;
    try {
        // The service names this one in the singular.
        r = co_await client->post(viagemPath(id).then(QStringLiteral("/largada")), body,
                                  comChave(idempotencyKey));
    }
    QM_FALHA("Erro ao salvar largada")
    co_return exigirObjeto(r, "registrarLargada");
}

QCoro::Task<QJsonObject> HttpViagemRepository::updateLargada(QString id, QString largadaId,
                                                             QJsonObject body) {
    auto client = m_client;
    HttpResponse r;
    try {
        r = co_await client->put(viagemPath(id).then(QStringLiteral("/largadas")).id(largadaId), body);
    }
    QM_FALHA("Erro ao atualizar largada")
    co_return exigirObjeto(r, "updateLargada");
}

QCoro::Task<> HttpViagemRepository::deleteLargada(QString id, QString largadaId) {
    auto client = m_client;
    try {
        co_await client->del(viagemPath(id).then(QStringLiteral("/largadas")).id(largadaId));
    }
    QM_FALHA("Erro ao excluir largada")
}

QCoro::Task<QJsonObject> HttpViagemRepository::getProducaoPrevisao(QString id) {
    auto client = m_client;
    HttpResponse r;
    try {
        r = co_await client->get(viagemPath(id).then(QStringLiteral("/producao/previsao")));
    }
    QM_FALHA("Erro ao carregar previsão de produção")
    co_return exigirObjeto(r, "getProducaoPrevisao");
}

QCoro::Task<QJsonObject> HttpViagemRepository::listVendas(QString id) {
    auto client = m_client;
    HttpResponse r;
    try {
        r = co_await client->get(viagemPath(id).then(QStringLiteral("/vendas")));
    }
    QM_FALHA("Erro ao listar vendas")
    co_return exigirObjeto(r, "listVendas");
}

QCoro::Task<QJsonObject> HttpViagemRepository::createVenda(QString id, QJsonObject body,
                                                           QString idempotencyKey) {
    auto client = m_client;
    HttpResponse r;
    try {
        r = co_await client->post(viagemPath(id).then(QStringLiteral("/vendas")), body,
                                  comChave(idempotencyKey));
    }
    QM_FALHA("Erro ao salvar venda")
    co_return exigirObjeto(r, "createVenda");
}

QCoro::Task<Viagem> HttpViagemRepository::updateVenda(QString id, QString vendaId, QJsonObject body) {
    auto client = m_client;
    HttpResponse r;
    try {
        r = co_await client->put(viagemPath(id).then(QStringLiteral("/vendas")).id(vendaId), body);
    }
    QM_FALHA("Erro ao atualizar venda")
    co_return Viagem::fromJson(exigirObjeto(r, "updateVenda"));
}

QCoro::Task<> HttpViagemRepository::deleteVenda(QString id, QString vendaId) {
    auto client = m_client;
    try {
        co_await client->del(viagemPath(id).then(QStringLiteral("/vendas")).id(vendaId));
    }
    QM_FALHA("Erro ao excluir venda")
}

QCoro::Task<Viagem> HttpViagemRepository::fecharVendas(QString id, QJsonObject body) {
    auto client = m_client;
    HttpResponse r;
    try {
        r = co_await client->post(viagemPath(id).then(QStringLiteral("/vendas/fechar")), body);
    }
    QM_FALHA("Erro ao fechar vendas")
    co_return Viagem::fromJson(exigirObjeto(r, "fecharVendas"));
}
