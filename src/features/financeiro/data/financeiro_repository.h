#pragma once

#include "features/financeiro/data/financeiro_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

class HttpClient;
class HttpFailure;

// The service's codes for an approval of a record changed since it was shown: the screen reads it again.
inline constexpr const char* kCodigoDespesaAlterada = "despesa_alterada";
inline constexpr const char* kCodigoContaAlterada = "conta_alterada";

// Every money call of the service. A failure of the transport becomes AppException with the operation's
// own text (a refusal always reads as the missing permission); an answer of the wrong shape or a record that
// cannot be read passes through unchanged (JsonReadError, PagedListError). Nothing is retried: a write that
// carries an Idempotency-Key takes it from the caller, who repeats the same intent with the same key.
class FinanceiroRepository {
public:
    virtual ~FinanceiroRepository() = default;

    virtual QCoro::Task<QVariantMap> getConsolidadoFinanceiro() = 0;

    virtual QCoro::Task<QList<MovimentoCaixa>> listMovimentos(
        std::optional<QString> barcoId = std::nullopt, std::optional<QString> origem = std::nullopt,
        std::optional<QString> fornecedorId = std::nullopt, std::optional<QString> dataInicio = std::nullopt,
        std::optional<QString> dataFim = std::nullopt) = 0;
    virtual QCoro::Task<> registrarAcertoCaixa(QString barcoId, QString tipo, double valor,
                                               QString justificativa, QString idempotencyKey) = 0;
    virtual QCoro::Task<> transferirEntreCaixas(QString barcoOrigemId, QString barcoDestinoId, double valor,
                                                QString justificativa, QString idempotencyKey) = 0;
    virtual QCoro::Task<> registrarEmprestimoCaixa(QString barcoId, std::optional<QString> fornecedorId,
                                                   double valor, QString vencimento, QString descricao,
                                                   QString idempotencyKey) = 0;

    virtual QCoro::Task<QList<CaixaCheque>> listCaixaCheques(std::optional<QString> barcoId) = 0;
    virtual QCoro::Task<> compensarCheque(QString id, QString idempotencyKey) = 0;

    virtual QCoro::Task<QList<ContaPagar>> listContasPagar(std::optional<QString> barcoId) = 0;
    virtual QCoro::Task<> atualizarContasVencidas() = 0;
    // Without valor the payable's pending cheque bundle is paid.
    virtual QCoro::Task<> pagarConta(QString id, QString dataPagamento, QString idempotencyKey,
                                     std::optional<double> valor = std::nullopt) = 0;
    virtual QCoro::Task<> solicitarAutorizacao(QString id, QString idempotencyKey) = 0;
    // Authorises the payable as it was shown: `versao` is the version listed with it (ContaPagar::versao);
    // a payable changed since is refused by the service (409, code kCodigoContaAlterada).
    virtual QCoro::Task<> autorizarPagamento(QString id, std::optional<qint64> versao,
                                             QString idempotencyKey) = 0;
    virtual QCoro::Task<> recusarAutorizacao(QString id) = 0;
    // Reopening and deleting take the key of the user's intent, as every write does.
    virtual QCoro::Task<> reabrirContaPagar(QString id, QString idempotencyKey) = 0;
    virtual QCoro::Task<> deleteContaPagar(QString id, QString idempotencyKey) = 0;
    virtual QCoro::Task<> montarPacoteCheque(QString contaPagarId, QStringList chequeIds,
                                             QStringList creditoIds, Dinheiro complementoDinheiro,
                                             QString idempotencyKey) = 0;

    virtual QCoro::Task<QList<ContaReceber>> listContasReceber(std::optional<QString> barcoId) = 0;
    // With parts only "pagamentos" is sent; without, only "forma_pagamento".
    virtual QCoro::Task<> receberConta(QString id, QString formaPagamento, QString idempotencyKey,
                                       QList<RecebimentoPagamento> pagamentos) = 0;
    virtual QCoro::Task<> reabrirContaReceber(QString id, QString idempotencyKey) = 0;
    virtual QCoro::Task<> deleteContaReceber(QString id, QString idempotencyKey) = 0;

    virtual QCoro::Task<QList<Despesa>> listDespesas(std::optional<QString> status = std::nullopt,
                                                     std::optional<QString> barcoId = std::nullopt,
                                                     std::optional<QString> viagemId = std::nullopt) = 0;
    struct NovaDespesa {
        QString barcoId;
        QString categoria;
        QString data;
        QString descricao;
        std::optional<QString> fornecedorId;
        QString origem;
        Dinheiro valor;
        std::optional<QString> viagemId;
        std::optional<QString> formaPagamentoId;
        std::optional<QString> competenciaMes;
    };
    virtual QCoro::Task<Despesa> createDespesa(NovaDespesa despesa, QString idempotencyKey) = 0;
    // Sends "viagem_id" always, null for an expense without a trip, so an update can detach it.
    virtual QCoro::Task<Despesa> updateDespesa(QString id, NovaDespesa despesa) = 0;
    virtual QCoro::Task<Despesa> updateDespesaAvulsa(QString id, QString barcoId, QString categoria,
                                                     QString descricao, double valor, QString data,
                                                     QString origem) = 0;
    virtual QCoro::Task<> deleteDespesa(QString id, QString idempotencyKey) = 0;
    virtual QCoro::Task<> deleteDespesaAvulsa(QString id, QString idempotencyKey) = 0;
    // Approves the expense as it was shown: `versao` is the version listed with it (Despesa::versao); an
    // expense changed since is refused by the service (409, code kCodigoDespesaAlterada).
    virtual QCoro::Task<> aprovarDespesa(QString id, std::optional<qint64> versao,
                                         std::optional<QString> idempotencyKey = std::nullopt) = 0;
    virtual QCoro::Task<> recusarDespesa(QString id,
                                         std::optional<QString> idempotencyKey = std::nullopt) = 0;
};

class HttpFinanceiroRepository : public FinanceiroRepository {
public:
    explicit HttpFinanceiroRepository(std::shared_ptr<HttpClient> http) : m_http(std::move(http)) {}

    QCoro::Task<QVariantMap> getConsolidadoFinanceiro() override;
    QCoro::Task<QList<MovimentoCaixa>> listMovimentos(std::optional<QString> barcoId,
                                                      std::optional<QString> origem,
                                                      std::optional<QString> fornecedorId,
                                                      std::optional<QString> dataInicio,
                                                      std::optional<QString> dataFim) override;
    QCoro::Task<> registrarAcertoCaixa(QString barcoId, QString tipo, double valor, QString justificativa,
                                       QString idempotencyKey) override;
    QCoro::Task<> transferirEntreCaixas(QString barcoOrigemId, QString barcoDestinoId, double valor,
                                        QString justificativa, QString idempotencyKey) override;
    QCoro::Task<> registrarEmprestimoCaixa(QString barcoId, std::optional<QString> fornecedorId, double valor,
                                           QString vencimento, QString descricao,
                                           QString idempotencyKey) override;
    QCoro::Task<QList<CaixaCheque>> listCaixaCheques(std::optional<QString> barcoId) override;
    QCoro::Task<> compensarCheque(QString id, QString idempotencyKey) override;
    QCoro::Task<QList<ContaPagar>> listContasPagar(std::optional<QString> barcoId) override;
    QCoro::Task<> atualizarContasVencidas() override;
    QCoro::Task<> pagarConta(QString id, QString dataPagamento, QString idempotencyKey,
                             std::optional<double> valor) override;
    QCoro::Task<> solicitarAutorizacao(QString id, QString idempotencyKey) override;
    QCoro::Task<> autorizarPagamento(QString id, std::optional<qint64> versao,
                                     QString idempotencyKey) override;
    QCoro::Task<> recusarAutorizacao(QString id) override;
    QCoro::Task<> reabrirContaPagar(QString id, QString idempotencyKey) override;
    QCoro::Task<> deleteContaPagar(QString id, QString idempotencyKey) override;
    QCoro::Task<> montarPacoteCheque(QString contaPagarId, QStringList chequeIds, QStringList creditoIds,
                                     Dinheiro complementoDinheiro, QString idempotencyKey) override;
    QCoro::Task<QList<ContaReceber>> listContasReceber(std::optional<QString> barcoId) override;
    QCoro::Task<> receberConta(QString id, QString formaPagamento, QString idempotencyKey,
                               QList<RecebimentoPagamento> pagamentos) override;
    QCoro::Task<> reabrirContaReceber(QString id, QString idempotencyKey) override;
    QCoro::Task<> deleteContaReceber(QString id, QString idempotencyKey) override;
    QCoro::Task<QList<Despesa>> listDespesas(std::optional<QString> status, std::optional<QString> barcoId,
                                             std::optional<QString> viagemId) override;
    QCoro::Task<Despesa> createDespesa(NovaDespesa despesa, QString idempotencyKey) override;
    QCoro::Task<Despesa> updateDespesa(QString id, NovaDespesa despesa) override;
    QCoro::Task<Despesa> updateDespesaAvulsa(QString id, QString barcoId, QString categoria,
                                             QString descricao, double valor, QString data,
                                             QString origem) override;
    QCoro::Task<> deleteDespesa(QString id, QString idempotencyKey) override;
    QCoro::Task<> deleteDespesaAvulsa(QString id, QString idempotencyKey) override;
    QCoro::Task<> aprovarDespesa(QString id, std::optional<qint64> versao,
                                 std::optional<QString> idempotencyKey) override;
    QCoro::Task<> recusarDespesa(QString id, std::optional<QString> idempotencyKey) override;

    static constexpr int kPageSize = 200;

    // The user text of a failed finance call: a refusal is always the missing permission.
    static QString errorText(const HttpFailure& failure, const QString& fallback);

private:
    std::shared_ptr<HttpClient> m_http;
};

// The boat's closed maintenance years (read for the settlements' repository until it has its own): a null
// answer is an empty list; elements that are not objects are dropped. A transport failure reads as the
// shared texts with "Erro ao listar fechamentos de manutenção"; any other failure, a closing that cannot be
// read included, as "Erro ao processar fechamentos de manutenção: " and its text.
QCoro::Task<QList<ManutencaoFechamentoPersistido>> listFechamentosManutencao(std::shared_ptr<HttpClient> http,
                                                                             QString barcoId);
