/*
 * Loads the cached lists of cash movements, payables, receivables and cheques, and carries out the
 * user's actions on them. An action sends its write through the repository, then runs the
 * invalidations of the other queries the write affects, where it has some, and last reads its own
 * list again through recarregar. A write that fails throws out of the action before any of that,
 * so the caller sees the error and the cached lists stay. The provider definitions further down
 * say which events drop each list, and the explicit instantiations close the file.
 */
#include "features/financeiro/data/financeiro_providers.h"
#include "shared/widgets/app_mutation.h"

// The list holders, apart from the asynchronous holders and balances in financeiro_providers.cpp: each file
// instantiates a share of the holder templates, which made one file the longest step of the build.

namespace {

// Its outcome is ignored and never reported: the list is what the user waits for. Still a write: a sign-out
// waits for it, so it never goes out after its sign-in.
QCoro::Task<> marcarVencidas(std::shared_ptr<FinanceiroRepository> repo) {
    try {
        // Named first: g++ 12 destroys twice what is built inside a co_await expression.
        const std::function<QCoro::Task<void>()> enviarEscrita = [&] {
            return repo->atualizarContasVencidas();
        };
        // The write is started inside count, which is what makes it one of the pending writes a
        // sign-out waits for.
        co_await PendingWrites::count<void>(enviarEscrita);
    } catch (...) {
    }
}

// The end of every list action: the holder reads its list again, and the action waits for it without
// failing on it (the write took effect; the list shows its own error).
template <class P> QCoro::Task<> recarregar(ProviderContainer* container, P provider) {
    // Invalidating comes first: otherwise the future awaited below could be the one already
    // answered with the old list.
    container->invalidate(provider);
    try {
        co_await container->future(provider);
    } catch (...) {
    }
}

// Read from the container and not watched as in the build methods: an action needs the repository
// once and must not make the holder depend on it.
std::shared_ptr<FinanceiroRepository> repoOf(const Ref& ref) {
    return ref.container().read(financeiroRepositoryProvider);
}

} // namespace

// ---------------------------------------------------------------- list holders

QCoro::Task<QList<MovimentoCaixa>> MovimentosCaixaNotifier::build(Ref ref) {
    // Watched, so a new repository makes the list build again; the local shared_ptr keeps this one
    // alive until the answer is in.
    const std::shared_ptr<FinanceiroRepository> repo = ref.watch(financeiroRepositoryProvider);
    co_return co_await repo->listMovimentos();
}

QCoro::Task<QList<ContaPagar>> ContasPagarNotifier::build(Ref ref) {
    const std::shared_ptr<FinanceiroRepository> repo = ref.watch(financeiroRepositoryProvider);
    const std::optional<QString> barcoId = m_barcoId;
    // The list can therefore be answered before the marking takes effect, and then still shows the
    // earlier statuses until its next read. The task holds its own shared_ptr to the repository,
    // and it catches its own errors, so nothing has to wait for it.
    marcarVencidas(repo); // started, not awaited
    co_return co_await repo->listContasPagar(barcoId);
}

// The arguments are taken by value because the coroutine goes on after the caller's expression has
// ended. The container and the key are copied to locals before the first wait, and nothing after
// it touches the holder, which may be gone by then; the other actions keep to the same rule. An
// absent valor is handed on as absent, for the repository to deal with.
QCoro::Task<> ContasPagarNotifier::pagar(QString id, QString dataPagamento, QString idempotencyKey,
                                         std::optional<double> valor) {
    ProviderContainer* container = &ref().container();
    const std::optional<QString> barcoId = m_barcoId;
    co_await repoOf(ref())->pagarConta(id, dataPagamento, idempotencyKey, valor);
    // Runs only after the write has returned: invalidated earlier, a query could read the old
    // state again and keep it.
    runInvalidations(*container, contasInvalidations(barcoId));
    co_await recarregar(container, contasPagarProvider(barcoId));
}

QCoro::Task<> ContasPagarNotifier::reabrir(QString id, QString idempotencyKey) {
    ProviderContainer* container = &ref().container();
    const std::optional<QString> barcoId = m_barcoId;
    co_await repoOf(ref())->reabrirContaPagar(id, idempotencyKey);
    runInvalidations(*container, contasInvalidations(barcoId));
    co_await recarregar(container, contasPagarProvider(barcoId));
}

QCoro::Task<> ContasPagarNotifier::excluir(QString id, QString idempotencyKey) {
    ProviderContainer* container = &ref().container();
    const std::optional<QString> barcoId = m_barcoId;
    co_await repoOf(ref())->deleteContaPagar(id, idempotencyKey);
    runInvalidations(*container, contasInvalidations(barcoId));
    co_await recarregar(container, contasPagarProvider(barcoId));
}

// Unlike paying, reopening or deleting, this runs no invalidations: only this holder's own list is
// read again. autorizarPagamento does the same.
QCoro::Task<> ContasPagarNotifier::solicitarAutorizacao(QString id, QString idempotencyKey) {
    ProviderContainer* container = &ref().container();
    const std::optional<QString> barcoId = m_barcoId;
    co_await repoOf(ref())->solicitarAutorizacao(id, idempotencyKey);
    co_await recarregar(container, contasPagarProvider(barcoId));
}

// versao comes from the caller and may be absent, as it is on a payable the service sent without
// one.
QCoro::Task<> ContasPagarNotifier::autorizarPagamento(QString id, std::optional<qint64> versao,
                                                      QString idempotencyKey) {
    ProviderContainer* container = &ref().container();
    const std::optional<QString> barcoId = m_barcoId;
    co_await repoOf(ref())->autorizarPagamento(id, versao, idempotencyKey);
    co_await recarregar(container, contasPagarProvider(barcoId));
}

// Starts no marking of overdue records, unlike the payables build; it only reads.
QCoro::Task<QList<ContaReceber>> ContasReceberNotifier::build(Ref ref) {
    const std::shared_ptr<FinanceiroRepository> repo = ref.watch(financeiroRepositoryProvider);
    const std::optional<QString> barcoId = m_barcoId;
    co_return co_await repo->listContasReceber(barcoId);
}

QCoro::Task<> ContasReceberNotifier::receber(QString id, QString formaPagamento,
                                             QList<RecebimentoPagamento> pagamentos, QString idempotencyKey) {
    ProviderContainer* container = &ref().container();
    const std::optional<QString> barcoId = m_barcoId;
    // The repository takes the key before the payments, the other way round from this method.
    // formaPagamento and idempotencyKey are both QString, so swapping them would still compile.
    co_await repoOf(ref())->receberConta(id, formaPagamento, idempotencyKey, pagamentos);
    runInvalidations(*container, contasInvalidations(barcoId));
    co_await recarregar(container, contasReceberProvider(barcoId));
}

QCoro::Task<> ContasReceberNotifier::reabrir(QString id, QString idempotencyKey) {
    ProviderContainer* container = &ref().container();
    const std::optional<QString> barcoId = m_barcoId;
    co_await repoOf(ref())->reabrirContaReceber(id, idempotencyKey);
    runInvalidations(*container, contasInvalidations(barcoId));
    co_await recarregar(container, contasReceberProvider(barcoId));
}

QCoro::Task<> ContasReceberNotifier::excluir(QString id, QString idempotencyKey) {
    ProviderContainer* container = &ref().container();
    const std::optional<QString> barcoId = m_barcoId;
    co_await repoOf(ref())->deleteContaReceber(id, idempotencyKey);
    runInvalidations(*container, contasInvalidations(barcoId));
    co_await recarregar(container, contasReceberProvider(barcoId));
}

QCoro::Task<QList<CaixaCheque>> CaixaChequesNotifier::build(Ref ref) {
    const std::shared_ptr<FinanceiroRepository> repo = ref.watch(financeiroRepositoryProvider);
    const std::optional<QString> barcoId = m_barcoId;
    co_return co_await repo->listCaixaCheques(barcoId);
}

QCoro::Task<> CaixaChequesNotifier::montarPacote(QStringList chequeIds, QString contaPagarId,
                                                 QStringList creditoIds, Dinheiro complementoDinheiro,
                                                 QString idempotencyKey) {
    ProviderContainer* container = &ref().container();
    const std::optional<QString> barcoId = m_barcoId;
    // The payable comes first here and the cheques second, the reverse of this method's own
    // parameters.
    co_await repoOf(ref())->montarPacoteCheque(contaPagarId, chequeIds, creditoIds, complementoDinheiro,
                                               idempotencyKey);
    runInvalidations(*container, montarPacoteInvalidations(barcoId));
    co_await recarregar(container, caixaChequesProvider(barcoId));
}

QCoro::Task<> CaixaChequesNotifier::compensarCheque(QString id, QString idempotencyKey) {
    ProviderContainer* container = &ref().container();
    const std::optional<QString> barcoId = m_barcoId;
    co_await repoOf(ref())->compensarCheque(id, idempotencyKey);
    // Clearing a cheque has its own set of invalidations, apart from those of the payables and of
    // the bundle.
    runInvalidations(*container, compensarChequeInvalidations(barcoId));
    co_await recarregar(container, caixaChequesProvider(barcoId));
}

// One list without a key, so the boat events are taken without SubjectAndAll: a money write of any
// boat drops it.
const AsyncNotifierProvider<MovimentosCaixaNotifier> movimentosCaixaProvider{
    "movimentosCaixaProvider", KeepAlive::Yes,
    Lifetime::perUser()
        .on(LifetimeEvent::Resume)
        .on(LifetimeEvent::Refresh, Scope::OnlyWithSubject)
        .on(financeiroBarcoAlterado)
        .on(contasTodosAlteradas)};

// The key is a boat id, or none for all boats. SubjectAndAll drops the list of the boat written to
// and the all-boats list, and leaves the other boats' lists cached. Of the lists here only this
// one follows contasPagarAlteradas, since that event changes payables without moving money.
const AsyncNotifierProviderFamily<ContasPagarNotifier, std::optional<QString>> contasPagarProvider{
    "contasPagarProvider", KeepAlive::Yes,
    Lifetime::perUser()
        .on(LifetimeEvent::Resume)
        .on(LifetimeEvent::Refresh, Scope::SubjectAndAll)
        .on(financeiroBarcoAlterado, Scope::SubjectAndAll)
        .on(contasTodosAlteradas, Scope::SubjectAndAll)
        .on(contasPagarAlteradas, Scope::SubjectAndAll)};

const AsyncNotifierProviderFamily<ContasReceberNotifier, std::optional<QString>> contasReceberProvider{
    "contasReceberProvider", KeepAlive::Yes,
    Lifetime::perUser()
        .on(LifetimeEvent::Resume)
        .on(LifetimeEvent::Refresh, Scope::SubjectAndAll)
        .on(financeiroBarcoAlterado, Scope::SubjectAndAll)
        .on(contasTodosAlteradas, Scope::SubjectAndAll)};

// Follows neither Resume nor Refresh nor contasTodosAlteradas: a money write of a boat is the only
// event named here.
const AsyncNotifierProviderFamily<CaixaChequesNotifier, std::optional<QString>> caixaChequesProvider{
    "caixaChequesProvider", KeepAlive::Yes,
    Lifetime::perUser().on(financeiroBarcoAlterado, Scope::SubjectAndAll)};

// Generates the holder templates' code in this file. A holder with a key takes two lines, one for
// the family base and one for its single provider; the movements list has no key and takes one.
template class AsyncNotifierProvider<MovimentosCaixaNotifier>;
template class QUILLMAR_ASYNC_NOTIFIER_FAMILY_BASE(ContasPagarNotifier, std::optional<QString>);
template class AsyncNotifierProvider<ContasPagarNotifier>;
template class QUILLMAR_ASYNC_NOTIFIER_FAMILY_BASE(ContasReceberNotifier, std::optional<QString>);
template class AsyncNotifierProvider<ContasReceberNotifier>;
template class QUILLMAR_ASYNC_NOTIFIER_FAMILY_BASE(CaixaChequesNotifier, std::optional<QString>);
template class AsyncNotifierProvider<CaixaChequesNotifier>;
