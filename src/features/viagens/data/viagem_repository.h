#pragma once

#include "core/http/idempotency_key.h"
#include "features/viagens/data/models/viagem.h"
#include "features/viagens/data/models/viagem_producao.h"
#include "features/viagens/data/models/viagem_vendas.h"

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

    virtual QCoro::Task<ViagemPagina> list(std::optional<QString> barcoId, int page, int size,
                                           std::optional<QString> status) = 0;
    virtual QCoro::Task<Viagem> get(QString id) = 0;
    // Every POST takes the key of the user's intent, kept by the caller across that intent's retries.
    virtual QCoro::Task<Viagem> create(QString barcoId, IdempotencyKey key) = 0;
    // Only the given fields are sent, so an empty body is possible.
    virtual QCoro::Task<Viagem> updateAdmin(QString id, std::optional<int> numero,
                                            std::optional<QString> dataSaida,
                                            std::optional<QString> observacoes) = 0;
    // Deletes take the key of the user's intent too: a retry of a deletion whose answer was lost is answered
    // as done, not "not found".
    virtual QCoro::Task<> deleteAdmin(QString id, IdempotencyKey key) = 0;
    virtual QCoro::Task<Viagem> transicionar(QString id, QString acao, IdempotencyKey key) = 0;
    QCoro::Task<Viagem> iniciar(QString id, IdempotencyKey key) {
        return transicionar(std::move(id), QStringLiteral("iniciar"), std::move(key));
    }
    QCoro::Task<Viagem> encerrarProducao(QString id, IdempotencyKey key) {
        return transicionar(std::move(id), QStringLiteral("encerrar-producao"), std::move(key));
    }
    // dataRetorno is yyyy-mm-dd.
    virtual QCoro::Task<Viagem> fechar(QString id, QString dataRetorno, IdempotencyKey key) = 0;

    virtual QCoro::Task<ViagemDre> getDre(QString id) = 0;
    // None when the trip has no conference yet (empty body or JSON null).
    virtual QCoro::Task<std::optional<Conferencia>> getConferencia(QString id) = 0;
    virtual QCoro::Task<> registrarConferencia(QString id, Conferencia conferencia, IdempotencyKey key) = 0;
    virtual QCoro::Task<Conferencia> updateConferencia(QString id, QString conferenciaId,
                                                       Conferencia conferencia) = 0;
    virtual QCoro::Task<> deleteConferencia(QString id, QString conferenciaId, IdempotencyKey key) = 0;

    virtual QCoro::Task<QList<Largada>> listLargadas(QString id) = 0;
    // The saved haul as the service answers it.
    virtual QCoro::Task<Largada> registrarLargada(QString id, Largada largada, IdempotencyKey key) = 0;
    virtual QCoro::Task<Largada> updateLargada(QString id, QString largadaId, Largada largada) = 0;
    virtual QCoro::Task<> deleteLargada(QString id, QString largadaId, IdempotencyKey key) = 0;
    virtual QCoro::Task<ProducaoPrevisao> getProducaoPrevisao(QString id) = 0;

    virtual QCoro::Task<VendasViagem> listVendas(QString id) = 0;
    // The saved sale as the service answers it.
    virtual QCoro::Task<Venda> createVenda(QString id, VendaEnvio venda, IdempotencyKey key) = 0;
    virtual QCoro::Task<> updateVenda(QString id, QString vendaId, VendaEnvio venda) = 0;
    virtual QCoro::Task<> deleteVenda(QString id, QString vendaId, IdempotencyKey key) = 0;
    virtual QCoro::Task<Viagem> fecharVendas(QString id, FechamentoVendas fechamento, IdempotencyKey key) = 0;
};

// Every trip, page by page (size 200, page from 1), until a page is short or the reported total is
// reached; once the total is known the remaining pages are read together (see paged_list::readPages). A
// failure of any page is the result: nothing partial is returned.
QCoro::Task<QList<Viagem>> fetchAllViagens(std::shared_ptr<ViagemRepository> repo,
                                           std::optional<QString> barcoId = std::nullopt,
                                           std::optional<QString> status = std::nullopt);

// The service's own message for a failed trip request when it carries one worth showing: an answer below
// 500 whose JSON object body has "detail" (object with "message", or a non-empty text) or "message", with
// one line per "vendido_acima" divergence under it. None sends the caller to the shared transport texts.
std::optional<QString> viagemMensagemServico(std::optional<int> status, const QJsonValue& body);
