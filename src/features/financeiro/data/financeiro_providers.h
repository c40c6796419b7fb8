#pragma once

#include "core/state/provider.h"
#include "features/financeiro/data/financeiro_repository.h"

#include <QVariantMap>
#include <memory>
#include <optional>

// The finance holders the rest of the client reads. Each lives for the run once first read and loads
// again only when invalidated; each watches the repository, so a new HTTP client rebuilds it.

extern const Provider<std::shared_ptr<FinanceiroRepository>> financeiroRepositoryProvider;

// A money write of one boat (its id is the subject): drops that boat's financial data and that of all boats.
// Raised by invalidateFinanceiroBarco; "Atualizar dados" with a boat selected drops the same holders.
inline constexpr LifetimeEvent financeiroBarcoAlterado = LifetimeEvent::write("financeiro-barco");

// The consolidated figures of all boats, as the service's string-keyed map.
inline const FutureProvider<QVariantMap> financeiroConsolidadoProvider{
    "financeiroConsolidadoProvider",
    [](Ref ref) { return ref.watch(financeiroRepositoryProvider)->getConsolidadoFinanceiro(); },
    KeepAlive::Yes,
    Lifetime::perUser()
        .on(LifetimeEvent::Resume)
        .on(LifetimeEvent::Refresh, Scope::OnlyWithSubject)
        .on(financeiroBarcoAlterado)};

// Every cash movement of the organisation.
class MovimentosCaixaNotifier : public AsyncNotifier<QList<MovimentoCaixa>> {
public:
    QCoro::Task<QList<MovimentoCaixa>> build(Ref ref) override;
};
inline const AsyncNotifierProvider<MovimentosCaixaNotifier> movimentosCaixaProvider{
    "movimentosCaixaProvider", KeepAlive::Yes,
    Lifetime::perUser()
        .on(LifetimeEvent::Resume)
        .on(LifetimeEvent::Refresh, Scope::OnlyWithSubject)
        .on(financeiroBarcoAlterado)};

// The payables of one boat, or of all boats under none. Building a member first sends, without waiting, the
// call that marks overdue payables; the list leaves right after it and reflects it on the next reload.
class ContasPagarNotifier : public AsyncNotifier<QList<ContaPagar>> {
public:
    explicit ContasPagarNotifier(std::optional<QString> barcoId) : barcoId_(std::move(barcoId)) {}
    QCoro::Task<QList<ContaPagar>> build(Ref ref) override;
    const std::optional<QString>& barcoId() const { return barcoId_; }

private:
    std::optional<QString> barcoId_;
};
inline const AsyncNotifierProviderFamily<ContasPagarNotifier, std::optional<QString>> contasPagarProvider{
    "contasPagarProvider", KeepAlive::Yes,
    Lifetime::perUser()
        .on(LifetimeEvent::Resume)
        .on(LifetimeEvent::Refresh, Scope::SubjectAndAll)
        .on(financeiroBarcoAlterado, Scope::SubjectAndAll)};

// The receivables of one boat, or of all boats under none.
class ContasReceberNotifier : public AsyncNotifier<QList<ContaReceber>> {
public:
    explicit ContasReceberNotifier(std::optional<QString> barcoId) : barcoId_(std::move(barcoId)) {}
    QCoro::Task<QList<ContaReceber>> build(Ref ref) override;

private:
    std::optional<QString> barcoId_;
};
inline const AsyncNotifierProviderFamily<ContasReceberNotifier, std::optional<QString>> contasReceberProvider{
    "contasReceberProvider", KeepAlive::Yes,
    Lifetime::perUser()
        .on(LifetimeEvent::Resume)
        .on(LifetimeEvent::Refresh, Scope::SubjectAndAll)
        .on(financeiroBarcoAlterado, Scope::SubjectAndAll)};

// Drops every cached money query of a boat: its payables and receivables and those of all boats, the
// organisation's cash movements and the consolidated figures. Holders of the expenses, cheques, per-boat
// movements and balances and reserve boxes join it by declaring financeiroBarcoAlterado in their lifetime.
void invalidateFinanceiroBarco(ProviderContainer& container, const QString& barcoId);
