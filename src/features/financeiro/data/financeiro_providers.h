#pragma once

#include "core/state/domain_events.h"
#include "core/state/provider.h"
#include "features/financeiro/data/consolidado_financeiro.h"
#include "features/financeiro/data/financeiro_repository.h"

#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

// The finance holders the rest of the client reads. Each lives for the run once first read and loads
// again only when dropped by an event its lifetime declares (core/state/domain_events.h); each watches the
// repository, so a new HTTP client rebuilds it. Writes go through the list holders' actions or straight to
// the repository, and then raise what they changed (invalidateFinanceiroBarco); nothing is patched locally.

extern const Provider<std::shared_ptr<FinanceiroRepository>> financeiroRepositoryProvider;

// The filters of the main cash box screen's list; absent ones are not sent.
struct MovimentosFiltro {
    QString barcoId;
    std::optional<QString> dataFim;
    std::optional<QString> dataInicio;
    std::optional<QString> fornecedorId;
    bool operator==(const MovimentosFiltro&) const = default;
};
std::size_t qHash(const MovimentosFiltro& k, std::size_t seed = 0);

// One reserve box of one boat; origem is "caixa_13", "caixa_ferias" or "caixa_manutencao".
struct CaixaReservaKey {
    QString barcoId;
    QString origem;
    bool operator==(const CaixaReservaKey&) const = default;
    // How an event that names a boat sees this key: the boat the box belongs to.
    operator QString() const { return barcoId; }
};
std::size_t qHash(const CaixaReservaKey& k, std::size_t seed = 0);

// The consolidated figures of all boats, as the service's string-keyed map.
extern const FutureProvider<QVariantMap> financeiroConsolidadoProvider;

// Every cash movement of the organisation.
class MovimentosCaixaNotifier : public AsyncNotifier<QList<MovimentoCaixa>> {
public:
    QCoro::Task<QList<MovimentoCaixa>> build(Ref ref) override;
};
extern const AsyncNotifierProvider<MovimentosCaixaNotifier> movimentosCaixaProvider;

// A list action's end: a write that took effect is reported as done even when reading the list again
// fails; that failure shows in the list's own error state. The money actions take the caller's
// Idempotency-Key, so a screen repeats one intent after an unknown outcome with the same key and the
// service applies it once.

// The payables of one boat, or of all boats under none. Building a member first sends, without waiting, the
// call that marks overdue payables; the list leaves right after it and reflects it on the next reload.
class ContasPagarNotifier : public AsyncNotifier<QList<ContaPagar>> {
public:
    explicit ContasPagarNotifier(std::optional<QString> barcoId) : m_barcoId(std::move(barcoId)) {}
    QCoro::Task<QList<ContaPagar>> build(Ref ref) override;
    const std::optional<QString>& barcoId() const { return m_barcoId; }

    QCoro::Task<> pagar(QString id, QString dataPagamento, QString idempotencyKey,
                        std::optional<double> valor = std::nullopt);
    QCoro::Task<> reabrir(QString id, QString idempotencyKey);
    QCoro::Task<> excluir(QString id, QString idempotencyKey);
    QCoro::Task<> solicitarAutorizacao(QString id, QString idempotencyKey);
    // `versao`: the payable's version as the screen showed it (ContaPagar::versao).
    QCoro::Task<> autorizarPagamento(QString id, std::optional<qint64> versao, QString idempotencyKey);

private:
    std::optional<QString> m_barcoId;
};
extern const AsyncNotifierProviderFamily<ContasPagarNotifier, std::optional<QString>> contasPagarProvider;

// The receivables of one boat, or of all boats under none.
class ContasReceberNotifier : public AsyncNotifier<QList<ContaReceber>> {
public:
    explicit ContasReceberNotifier(std::optional<QString> barcoId) : m_barcoId(std::move(barcoId)) {}
    QCoro::Task<QList<ContaReceber>> build(Ref ref) override;

    QCoro::Task<> receber(QString id, QString formaPagamento, QList<RecebimentoPagamento> pagamentos,
                          QString idempotencyKey);
    QCoro::Task<> reabrir(QString id, QString idempotencyKey);
    QCoro::Task<> excluir(QString id, QString idempotencyKey);

private:
    std::optional<QString> m_barcoId;
};
extern const AsyncNotifierProviderFamily<ContasReceberNotifier, std::optional<QString>> contasReceberProvider;

// The cheque wallet of one boat, or of all boats under none.
class CaixaChequesNotifier : public AsyncNotifier<QList<CaixaCheque>> {
public:
    explicit CaixaChequesNotifier(std::optional<QString> barcoId) : m_barcoId(std::move(barcoId)) {}
    QCoro::Task<QList<CaixaCheque>> build(Ref ref) override;

    QCoro::Task<> montarPacote(QStringList chequeIds, QString contaPagarId, QStringList creditoIds,
                               Dinheiro complementoDinheiro, QString idempotencyKey);
    QCoro::Task<> compensarCheque(QString id, QString idempotencyKey);

private:
    std::optional<QString> m_barcoId;
};
extern const AsyncNotifierProviderFamily<CaixaChequesNotifier, std::optional<QString>> caixaChequesProvider;

// The main cash box of a boat: its movements listed with the boat id alone.
extern const FutureProviderFamily<QList<MovimentoCaixa>, QString> movimentosPorBarcoProvider;
// The main cash box screen's filtered list.
extern const FutureProviderFamily<QList<MovimentoCaixa>, MovimentosFiltro> movimentosCaixaFiltroProvider;
// The movements of one reserve box.
extern const FutureProviderFamily<QList<MovimentoCaixa>, CaixaReservaKey> movimentosCaixaReservaProvider;
// The maintenance box's movements: the reserve-box list of "caixa_manutencao".
extern const FutureProviderFamily<QList<MovimentoCaixa>, QString> movimentosCaixaManutencaoPorBarcoProvider;

// The boat's closed maintenance years, in the service's order.
extern const FutureProviderFamily<QList<ManutencaoFechamentoPersistido>, QString>
    fechamentosManutencaoPorBarcoProvider;

// Every expense of a boat; its pending ones (none: of all boats); the expenses of one trip.
extern const FutureProviderFamily<QList<Despesa>, QString> despesasBarcoProvider;
extern const FutureProviderFamily<QList<Despesa>, std::optional<QString>> despesasPendentesBarcoProvider;
extern const FutureProviderFamily<QList<Despesa>, QString> despesasViagemProvider;

// Balances (reais) computed from the movements.
extern const FutureProviderFamily<Dinheiro, QString> saldoCaixaPrincipalProvider;
extern const FutureProviderFamily<Dinheiro, CaixaReservaKey> saldoCaixaReservaProvider;
extern const FutureProviderFamily<Dinheiro, QString> saldoCaixaManutencaoProvider;
extern const FutureProviderFamily<Dinheiro, QString> saldoCaixaManutencaoCicloProvider;

// The current year of the maintenance cycle; tests put a fixed one.
extern const StateProvider<std::optional<int>> anoAtualOverrideProvider;

// One step of a write's refresh: the holders it drops (as shown in logs and tests) and how.
struct Invalidation {
    QString holder;
    std::function<void(ProviderContainer&)> apply;
};
using Invalidations = QList<Invalidation>;
void runInvalidations(ProviderContainer& container, const Invalidations& steps);

// The one refresh fan-out after a money write of a boat: raises financeiroBarcoAlterado for it, which drops
// its expenses and pending expenses, the payables, receivables and cheque wallet of the boat and of all
// boats, all movements, the boat's movements, every filtered movement list, its main balance, the
// consolidated figures and its reserve boxes, maintenance cycle and closings. A trip's expenses are left to
// the trip screens.
void invalidateFinanceiroBarco(ProviderContainer& container, const QString& barcoId);

// What a payables or receivables action drops after its write: the boat's whole fan-out for a boat's
// holder (financeiroBarcoAlterado); for the holder of all boats, contasTodosAlteradas.
Invalidations contasInvalidations(const std::optional<QString>& barcoId);
// What clearing a wallet cheque drops; a boat's balances and reserve boxes only for a boat's wallet.
Invalidations compensarChequeInvalidations(const std::optional<QString>& barcoId);
// What assembling a bundle drops: contasPagarAlteradas for the wallet's key (the payables of that key and
// of all boats).
Invalidations montarPacoteInvalidations(const std::optional<QString>& barcoId);

// Made once, in financeiro_providers.cpp and (the list holders) financeiro_list_holders.cpp (see provider.h).
extern template class Provider<std::shared_ptr<FinanceiroRepository>>;
extern template class FutureProvider<QVariantMap>;
extern template class AsyncNotifierProvider<MovimentosCaixaNotifier>;
extern template class QUILLMAR_ASYNC_NOTIFIER_FAMILY_BASE(ContasPagarNotifier, std::optional<QString>);
extern template class AsyncNotifierProvider<ContasPagarNotifier>;
extern template class QUILLMAR_ASYNC_NOTIFIER_FAMILY_BASE(ContasReceberNotifier, std::optional<QString>);
extern template class AsyncNotifierProvider<ContasReceberNotifier>;
extern template class QUILLMAR_ASYNC_NOTIFIER_FAMILY_BASE(CaixaChequesNotifier, std::optional<QString>);
extern template class AsyncNotifierProvider<CaixaChequesNotifier>;
extern template class FutureProvider<QList<MovimentoCaixa>>;
extern template class QUILLMAR_FUTURE_FAMILY_BASE(QList<MovimentoCaixa>, QString);
extern template class QUILLMAR_FUTURE_FAMILY_BASE(QList<MovimentoCaixa>, MovimentosFiltro);
extern template class QUILLMAR_FUTURE_FAMILY_BASE(QList<MovimentoCaixa>, CaixaReservaKey);
extern template class FutureProvider<QList<Despesa>>;
extern template class QUILLMAR_FUTURE_FAMILY_BASE(QList<Despesa>, QString);
extern template class QUILLMAR_FUTURE_FAMILY_BASE(QList<Despesa>, std::optional<QString>);
extern template class QUILLMAR_FUTURE_FAMILY_BASE(Dinheiro, CaixaReservaKey);
extern template class FutureProvider<QList<ManutencaoFechamentoPersistido>>;
extern template class QUILLMAR_FUTURE_FAMILY_BASE(QList<ManutencaoFechamentoPersistido>, QString);
