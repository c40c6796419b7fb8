#pragma once

#include "features/financeiro/data/financeiro_models.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>
#include <memory>
#include <optional>

class HttpClient;

// The finance calls the client's lists need. Failures of the transport become AppException with the
// operation's own text; a body of the wrong shape passes through as FinanceiroReadError.
class FinanceiroRepository {
public:
    virtual ~FinanceiroRepository() = default;
    virtual QCoro::Task<QVariantMap> getConsolidadoFinanceiro() = 0;
    virtual QCoro::Task<QList<MovimentoCaixa>>
    listMovimentos(std::optional<QString> barcoId = std::nullopt,
                   std::optional<QString> origem = std::nullopt) = 0;
    virtual QCoro::Task<QList<ContaPagar>> listContasPagar(std::optional<QString> barcoId) = 0;
    virtual QCoro::Task<> atualizarContasVencidas() = 0;
    virtual QCoro::Task<QList<ContaReceber>> listContasReceber(std::optional<QString> barcoId) = 0;
};

class HttpFinanceiroRepository : public FinanceiroRepository {
public:
    explicit HttpFinanceiroRepository(std::shared_ptr<HttpClient> http) : m_http(std::move(http)) {}

    QCoro::Task<QVariantMap> getConsolidadoFinanceiro() override;
    QCoro::Task<QList<MovimentoCaixa>> listMovimentos(std::optional<QString> barcoId,
                                                      std::optional<QString> origem) override;
    QCoro::Task<QList<ContaPagar>> listContasPagar(std::optional<QString> barcoId) override;
    QCoro::Task<> atualizarContasVencidas() override;
    QCoro::Task<QList<ContaReceber>> listContasReceber(std::optional<QString> barcoId) override;

    static constexpr int kPageSize = 200;

private:
    std::shared_ptr<HttpClient> m_http;
};
