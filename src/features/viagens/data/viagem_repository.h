#pragma once

#include "features/viagens/data/models/viagem.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// Every request of the trip family. Operations throw AppException with the user text when the HTTP client
// fails; a wrong outer answer type or an unreadable trip (ViagemReadError) reaches the caller unchanged.
// Parameters are taken by value: a task that is not awaited at once must not hold references.
class ViagemRepository {
public:
    virtual ~ViagemRepository() = default;

    // The page size every caller uses.
    static constexpr int kPageSize = 200;

    // {"items": [trip objects], "total": integer}
    virtual QCoro::Task<QJsonObject> list(std::optional<QString> barcoId, int page, int size,
                                          std::optional<QString> status) = 0;
    virtual QCoro::Task<Viagem> get(QString id) = 0;
    virtual QCoro::Task<Viagem> create(QString barcoId) = 0;
    // Only the given fields are sent, so an empty body is possible.
    virtual QCoro::Task<Viagem> updateAdmin(QString id, std::optional<int> numero,
                                            std::optional<QString> dataSaida,
                                            std::optional<QString> observacoes) = 0;
    virtual QCoro::Task<> deleteAdmin(QString id) = 0;
    virtual QCoro::Task<Viagem> transicionar(QString id, QString acao) = 0;
    QCoro::Task<Viagem> iniciar(QString id) { return transicionar(std::move(id), QStringLiteral("iniciar")); }
    QCoro::Task<Viagem> encerrarProducao(QString id) {
        return transicionar(std::move(id), QStringLiteral("encerrar-producao"));
    }
    // dataRetorno is yyyy-mm-dd; the key is the caller's, kept across retries of one close.
    virtual QCoro::Task<Viagem> fechar(QString id, QString dataRetorno, QString idempotencyKey) = 0;

    virtual QCoro::Task<QJsonObject> getDre(QString id) = 0;
    // None when the trip has no conference yet (empty body or JSON null).
    virtual QCoro::Task<std::optional<QJsonObject>> getConferencia(QString id) = 0;
    virtual QCoro::Task<> registrarConferencia(QString id, QJsonObject body) = 0;
    virtual QCoro::Task<QJsonObject> updateConferencia(QString id, QString conferenciaId,
                                                       QJsonObject body) = 0;
    virtual QCoro::Task<> deleteConferencia(QString id, QString conferenciaId) = 0;

    virtual QCoro::Task<QList<QJsonObject>> listLargadas(QString id) = 0;
    virtual QCoro::Task<QJsonObject> registrarLargada(QString id, QJsonObject body,
                                                      QString idempotencyKey) = 0;
    virtual QCoro::Task<QJsonObject> updateLargada(QString id, QString largadaId, QJsonObject body) = 0;
    virtual QCoro::Task<> deleteLargada(QString id, QString largadaId) = 0;
    virtual QCoro::Task<QJsonObject> getProducaoPrevisao(QString id) = 0;

    virtual QCoro::Task<QJsonObject> listVendas(QString id) = 0;
    virtual QCoro::Task<QJsonObject> createVenda(QString id, QJsonObject body, QString idempotencyKey) = 0;
    virtual QCoro::Task<Viagem> updateVenda(QString id, QString vendaId, QJsonObject body) = 0;
    virtual QCoro::Task<> deleteVenda(QString id, QString vendaId) = 0;
    virtual QCoro::Task<Viagem> fecharVendas(QString id, QJsonObject body) = 0;
};

// Every trip, page by page (size 200, page from 1), until a page is short or the reported total is
// reached; once the total is known the remaining pages are read together (see paged_list::readAll). A
// failure of any page is the result: nothing partial is returned.
QCoro::Task<QList<Viagem>> fetchAllViagens(std::shared_ptr<ViagemRepository> repo,
                                           std::optional<QString> barcoId = std::nullopt,
                                           std::optional<QString> status = std::nullopt);

// The service's own message for a failed trip request when it carries one worth showing: an answer below
// 500 whose JSON object body has "detail" (object with "message", or a non-empty text) or "message", with
// one line per "vendido_acima" divergence under it. None sends the caller to the shared transport texts.
std::optional<QString> viagemMensagemServico(std::optional<int> status, const QJsonValue& body);
