#include "features/financeiro/data/financeiro_providers.h"

#include "core/http/http_client_provider.h"

const Provider<std::shared_ptr<FinanceiroRepository>> financeiroRepositoryProvider{
    "financeiroRepositoryProvider", [](Ref ref) -> std::shared_ptr<FinanceiroRepository> {
        return std::make_shared<HttpFinanceiroRepository>(ref.watch(httpClientProvider));
    }};

namespace {

// Its outcome is ignored and never reported: the list is what the user waits for.
QCoro::Task<> marcarVencidas(std::shared_ptr<FinanceiroRepository> repo) {
    try {
        co_await repo->atualizarContasVencidas();
    } catch (...) {
    }
}

} // namespace

QCoro::Task<QList<MovimentoCaixa>> MovimentosCaixaNotifier::build(Ref ref) {
    const std::shared_ptr<FinanceiroRepository> repo = ref.watch(financeiroRepositoryProvider);
    co_return co_await repo->listMovimentos();
}

QCoro::Task<QList<ContaPagar>> ContasPagarNotifier::build(Ref ref) {
    const std::shared_ptr<FinanceiroRepository> repo = ref.watch(financeiroRepositoryProvider);
    const std::optional<QString> barcoId = barcoId_;
    marcarVencidas(repo); // started, not awaited
    co_return co_await repo->listContasPagar(barcoId);
}

QCoro::Task<QList<ContaReceber>> ContasReceberNotifier::build(Ref ref) {
    const std::shared_ptr<FinanceiroRepository> repo = ref.watch(financeiroRepositoryProvider);
    const std::optional<QString> barcoId = barcoId_;
    co_return co_await repo->listContasReceber(barcoId);
}

void invalidateFinanceiroBarco(ProviderContainer& container, const QString& barcoId) {
    container.raise(financeiroBarcoAlterado, barcoId);
}
