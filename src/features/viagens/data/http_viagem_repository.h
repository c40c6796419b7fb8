#pragma once

#include "core/http/failure_mapping.h"
#include "features/viagens/data/viagem_repository.h"

#include <memory>

class HttpClient;
class HttpFailure;

// The trip family over the shared HTTP client: builds each request, reads the answer and turns every
// failure of the client into an AppException with the Portuguese user text. Keeps no state.
class HttpViagemRepository : public ViagemRepository {
public:
    explicit HttpViagemRepository(std::shared_ptr<HttpClient> client);

    QCoro::Task<ViagemPagina> list(std::optional<QString> barcoId, int page, int size,
                                   std::optional<QString> status) override;
    QCoro::Task<Viagem> get(QString id) override;
    QCoro::Task<Viagem> create(QString barcoId, IdempotencyKey key) override;
    QCoro::Task<Viagem> updateAdmin(QString id, std::optional<int> numero, std::optional<QString> dataSaida,
                                    std::optional<QString> observacoes) override;
    QCoro::Task<> deleteAdmin(QString id, IdempotencyKey key) override;
    QCoro::Task<Viagem> transicionar(QString id, QString acao, IdempotencyKey key) override;
    QCoro::Task<Viagem> fechar(QString id, QString dataRetorno, IdempotencyKey key) override;

    QCoro::Task<ViagemDre> getDre(QString id) override;
    QCoro::Task<std::optional<Conferencia>> getConferencia(QString id) override;
    QCoro::Task<> registrarConferencia(QString id, Conferencia conferencia, IdempotencyKey key) override;
    QCoro::Task<Conferencia> updateConferencia(QString id, QString conferenciaId,
                                               Conferencia conferencia) override;
    QCoro::Task<> deleteConferencia(QString id, QString conferenciaId, IdempotencyKey key) override;

    QCoro::Task<QList<Largada>> listLargadas(QString id) override;
    QCoro::Task<Largada> registrarLargada(QString id, Largada largada, IdempotencyKey key) override;
    QCoro::Task<Largada> updateLargada(QString id, QString largadaId, Largada largada) override;
    QCoro::Task<> deleteLargada(QString id, QString largadaId, IdempotencyKey key) override;
    QCoro::Task<ProducaoPrevisao> getProducaoPrevisao(QString id) override;

    QCoro::Task<VendasViagem> listVendas(QString id) override;
    QCoro::Task<Venda> createVenda(QString id, VendaEnvio venda, IdempotencyKey key) override;
    QCoro::Task<> updateVenda(QString id, QString vendaId, VendaEnvio venda) override;
    QCoro::Task<> deleteVenda(QString id, QString vendaId, IdempotencyKey key) override;
    QCoro::Task<Viagem> fecharVendas(QString id, FechamentoVendas fechamento, IdempotencyKey key) override;

    // The user text of a failed trip request: the service's own message (with its divergence lines) when
    // the answer carries one below 500, else the shared transport texts with the operation's fallback.
    static QString mensagemDeFalha(const HttpFailure& failure, const QString& fallback);
    // That reading as the shared failure mapping's policy.
    static FailurePolicy politicaDeFalha();

private:
    std::shared_ptr<HttpClient> m_client;
};
