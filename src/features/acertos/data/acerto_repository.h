#pragma once

#include "core/http/idempotency_key.h"
#include "core/state/provider.h"
#include "features/acertos/data/acerto_persistido.h"
#include "features/financeiro/data/financeiro_models.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <memory>

class HttpClient;
class JsonOrdenado;

// The stored settlements on the service. Lists come back in the service's order, which the client keeps.
// Every failure is an AppException whose message is the user text.
class AcertosRepository {
public:
    virtual ~AcertosRepository() = default;
    virtual QCoro::Task<QList<AcertoPersistido>> listAcertos(QString barcoId) = 0;
    virtual QCoro::Task<QList<AcertoTripulacaoPersistido>> listAcertosTripulacao(QString barcoId) = 0;
    virtual QCoro::Task<QList<AcertoDonoPersistido>> listAcertosDono(QString barcoId) = 0;
    // The body goes out as these bytes: its key order and "70.0"-style figures are part of what is sent.
    virtual QCoro::Task<AcertoPersistido> fecharAcerto(JsonOrdenado payload, IdempotencyKey chave) = 0;
    // Closes a boat's maintenance year; `corpo` is the JSON body as sent (its key order kept).
    virtual QCoro::Task<ManutencaoFechamentoPersistido> fecharManutencao(QByteArray corpo,
                                                                         IdempotencyKey chave) = 0;
};

class HttpAcertosRepository : public AcertosRepository {
public:
    explicit HttpAcertosRepository(std::shared_ptr<HttpClient> http) : m_http(std::move(http)) {}

    QCoro::Task<QList<AcertoPersistido>> listAcertos(QString barcoId) override;
    QCoro::Task<QList<AcertoTripulacaoPersistido>> listAcertosTripulacao(QString barcoId) override;
    QCoro::Task<QList<AcertoDonoPersistido>> listAcertosDono(QString barcoId) override;
    QCoro::Task<AcertoPersistido> fecharAcerto(JsonOrdenado payload, IdempotencyKey chave) override;
    QCoro::Task<ManutencaoFechamentoPersistido> fecharManutencao(QByteArray corpo, IdempotencyKey chave) override;

private:
    std::shared_ptr<HttpClient> m_http;
};

// Rebuilt over a new HTTP client whenever the shared one changes.
extern const Provider<std::shared_ptr<AcertosRepository>> acertosRepositoryProvider;

// The stored records of one boat id. Kept for the whole run once read, so every screen shares one request;
// closing a settlement invalidates the boat's three members.
extern const FutureProviderFamily<QList<AcertoPersistido>, QString> acertosPorBarcoProvider;
extern const FutureProviderFamily<QList<AcertoTripulacaoPersistido>, QString>
    acertosTripulacaoPorBarcoProvider;
extern const FutureProviderFamily<QList<AcertoDonoPersistido>, QString> acertosDonoPorBarcoProvider;
