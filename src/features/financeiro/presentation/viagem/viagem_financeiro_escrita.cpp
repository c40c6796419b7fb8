/*
 * Carries out the writes of the trip's finance screen: saving and deleting expenses, releasing
 * production and closing the trip. Expense writes run through m_despesaWrite and trip moves
 * through m_acaoViagem, so one kind does not hold up the other. A write copies what it needs into
 * an AppWrite, whose settle step notifies the data providers through the container while its
 * onSuccess step touches the screen only if it still exists. Deleting and closing first ask in a
 * dialog inside a coroutine, and send only after a confirmed answer. The form's state lives partly
 * in members and partly in the field widgets, so clearForm() and editarDespesa() set both before
 * they call render().
 */
#include "core/auth/session_providers.h"
#include "core/clock/clock_providers.h"
#include "core/http/idempotency_key.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/domain_events.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/presentation/viagem/fechar_viagem_dialog.h"
#include "features/financeiro/presentation/viagem/viagem_financeiro_screen.h"
#include "features/viagens/data/viagem_datas.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_date_field_picker.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

using namespace viagem_financeiro;

namespace {

// The due-date picker's range.
const QDate kPrimeiroVencimento(2024, 1, 1);
const QDate kUltimoVencimento(2028, 1, 1);

SnackbarOptions doisSegundos() {
    SnackbarOptions o;
    o.duration = std::chrono::milliseconds(2000);
    return o;
}

// The screen's messages: 2 s, in the default colour, successes and failures alike.
AppMutation::Messages mensagens() {
    AppMutation::Messages m;
    m.success = doisSegundos();
    m.failure = doisSegundos();
    return m;
}

void toast(const QWidget* context, const QString& texto) {
    AppSnackbar::show(context, texto, doisSegundos());
}

QString iso(const QDate& d) {
    return dataIso(d);
}

} // namespace

// The screen's two write lanes: expenses (save, delete) and the trip moves (release, close).
void ViagemFinanceiroScreen::criarEscritas() {
    m_despesaWrite = new AppMutation(this, mensagens());
    m_acaoViagem = new AppMutation(this, mensagens());
    // Both edges of the busy state redraw the screen. When the move ends, the current action is
    // reset before render(), so the drawing does not still show it as running.
    connect(m_acaoViagem, &AppMutation::busyChanged, this, [this](bool busy) {
        if (!busy)
            m_acaoAtual = AcaoViagem::Nenhuma;
        render();
    });
    // Deletes share this lane, so the save button is also disabled while an expense is being
    // removed.
    connect(m_despesaWrite, &AppMutation::busyChanged, this,
            [this](bool busy) { m_form->salvar()->setEnabled(!busy); });
}

// ------------------------------------------------------------------------------------------------ form

void ViagemFinanceiroScreen::clearForm(std::optional<QString> abrirOrigem,
                                       const QString& preservarCategoria) {
    // Dropping the edited id turns the next save into a creation; if it stayed, a form that looks
    // empty would overwrite the old expense.
    m_editandoId.reset();
    m_formOrigem = std::move(abrirOrigem);
    m_categoria = preservarCategoria;
    m_fornecedorNome.clear();
    m_formaPagtoId.clear();
    m_form->valor()->setText(QString());
    m_form->vencimento()->setText(QString());
    m_form->observacao()->setText(QString());
    render();
}

void ViagemFinanceiroScreen::abrirNovoLancamento(const QString& origem) {
    clearForm(origem);
}

// Loads an existing expense into the form. From here until clearForm() runs, m_editandoId makes
// salvar() update that expense instead of creating one.
void ViagemFinanceiroScreen::editarDespesa(const DespesaEntry& e) {
    m_editandoId = e.id;
    m_formOrigem = e.origem;
    m_categoria = e.categoria;
    // Without a supplier id, the entry's name may be just its description (see
    // DespesaEntry::fromApi), so it must not be put in the form as a supplier.
    m_fornecedorNome = e.fornecedorId ? e.nome : QString();
    m_form->valor()->setText(fmtBrl(e.valor));
    m_formaPagtoId = e.formaPagamentoId;
    m_form->vencimento()->setText(e.vencimento ? dataBr(*e.vencimento) : QString());
    // The note written into the description comes back, so saving the edit does not lose it.
    m_form->observacao()->setText(observacaoDaDescricao(e));
    render();
}

void ViagemFinanceiroScreen::pickVencimento() {
    const auto atual = vencimentoDigitado(m_form->vencimento()->text());
    // The calendar opens on the typed date, or on the company's today when the field is blank or
    // cannot be read.
    const QDate inicial = atual.data.value_or(companyToday());
    QPointer<ViagemFinanceiroScreen> self(this);
    QDialog* d = abrirCalendario(this, inicial, kPrimeiroVencimento, kUltimoVencimento, [self](QDate data) {
        if (self)
            self->m_form->vencimento()->setText(dataBr(data));
    });
    Q_EMIT dialogOpened(d);
}

void ViagemFinanceiroScreen::salvar() {
    // A second click during a running save or delete is dropped without a message.
    if (m_despesaWrite->isBusy())
        return;
    const QString valorTexto = m_form->valor()->text();
    const QString vencTexto = m_form->vencimento()->text();
    // Validation also checks that a trip is loaded, and that check is what makes the dereference
    // of m_viagem below valid. Keep it ahead of that line.
    if (const auto erro = validarDespesa(m_categoria, valorTexto, m_viagem.has_value(), vencTexto)) {
        toast(this, *erro);
        return;
    }
    const Viagem viagem = *m_viagem;
    // The phase in m_formSecao wins; when it is empty the form's own origin is used, and kPreSaida
    // is the last resort.
    const QString origem = m_formSecao.isEmpty() ? m_formOrigem.value_or(kPreSaida) : m_formSecao;
    FinanceiroRepository::NovaDespesa d;
    d.barcoId = viagem.barcoId;
    d.viagemId = viagem.id;
    // The form keeps the supplier by name, so the id is looked up at save time. An empty or
    // unmatched name sends no id.
    d.fornecedorId = fornecedorIdPorNome(m_fornecedores, m_fornecedorNome);
    if (!m_formaPagtoId.isEmpty())
        d.formaPagamentoId = m_formaPagtoId;
    d.categoria = m_categoria;
    // Supplier and note are joined into one description; observacaoDaDescricao() takes the note
    // out again when the expense is edited.
    d.descricao = descricaoDespesa(m_fornecedorNome, m_form->observacao()->text(), m_categoria);
    d.valor = Dinheiro(valorDigitado(valorTexto));
    // Only a blank field reaches the fallback, since a malformed date was refused above. An
    // expense saved without a due date is therefore dated the company's today.
    d.data = iso(vencimentoDigitado(vencTexto).data.value_or(companyToday()));
    d.origem = origem;

    auto repo = m_container.read(financeiroRepositoryProvider);
    // The callbacks may run after the screen is gone, so they capture copies and guarded pointers,
    // not the screen's members.
    QPointer<ProviderContainer> container(&m_container);
    const std::optional<QString> editando = m_editandoId;
    const QString viagemId = viagem.id;
    const QString barcoId = viagem.barcoId;
    const QString categoria = m_categoria;
    QPointer<ViagemFinanceiroScreen> self(this);

    // The intent is what is sent: a retry of the same form repeats its key; a changed form is a new intent.
    QJsonObject intent{{"editando", editando.value_or(QString())},
                       {"barco", d.barcoId},
                       {"fornecedor", d.fornecedorId.value_or(QString())},
                       {"forma", d.formaPagamentoId.value_or(QString())},
                       {"categoria", d.categoria},
                       {"descricao", d.descricao},
                       {"valor", d.valor.valor()},
                       {"data", d.data},
                       {"origem", d.origem}};
    AppWrite<Despesa> w;
    w.intent = QString::fromUtf8(QJsonDocument(intent).toJson(QJsonDocument::Compact));
    // The choice between update and create is fixed when the form is sent. Only creation passes
    // the idempotency key; an update names the expense by its id.
    w.send = [repo, d, editando](QString key) {
        return editando ? repo->updateDespesa(*editando, d) : repo->createDespesa(d, key);
    };
    // The trip's expenses, the payables of all boats and of this boat, and the trip's statement, even when
    // the screen has closed meanwhile.
    w.settle = [container, viagemId, barcoId](const Despesa&) {
        if (!container)
            return;
        container->raise(despesasViagemAlteradas, viagemId);
        container->raise(contasPagarAlteradas, barcoId);
    };
    w.successText = [editando](const Despesa&) {
        return editando ? QStringLiteral("Despesa atualizada") : QStringLiteral("Despesa lançada");
    };
    // After a save the form is emptied but keeps the category that was sent, so several expenses
    // of one category can be entered in a row. The copy matters because m_categoria could have
    // changed in the meantime.
    w.onSuccess = [self, categoria](const Despesa&) {
        if (self)
            self->clearForm(std::nullopt, categoria);
    };
    m_despesaWrite->run(std::move(w));
}

void ViagemFinanceiroScreen::excluirDespesa(const DespesaEntry& entry) {
    // The question is not even opened without a trip or while another expense write is running.
    if (!m_viagem || m_despesaWrite->isBusy())
        return;
    perguntarExclusao(QPointer<ViagemFinanceiroScreen>(this), entry);
}

// Both parameters are taken by value so that they live in the coroutine's frame. A reference to
// the entry could dangle across the wait, for instance if the list it belongs to is rebuilt, and
// the screen itself may be destroyed.
QCoro::Task<> ViagemFinanceiroScreen::perguntarExclusao(QPointer<ViagemFinanceiroScreen> self,
                                                        DespesaEntry entry) {
    // The destructive action is never the default: Enter cancels.
    AppConfirmOptions pergunta;
    pergunta.title = QStringLiteral("Excluir despesa?");
    pergunta.text =
        QStringLiteral("Você está prestes a excluir \"") + entry.categoria +
        QStringLiteral("\". A conta a pagar vinculada também será removida se ainda estiver aberta.");
    pergunta.action = QStringLiteral("Excluir");
    pergunta.destructive = true;
    QPointer<AppDialog> dialog = AppDialog::confirmation(self, pergunta);
    dialog->setObjectName(QStringLiteral("excluirDespesaDialog"));
    dialog->actionButton()->setObjectName(QStringLiteral("excluir"));
    dialog->open();
    // Emitted before the wait, so listeners receive the dialog while it is still open.
    Q_EMIT self->dialogOpened(dialog);
    const DialogResult resultado = co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    // The screen is tested first: once it is gone, even a confirmed answer has nothing to act on.
    if (!self || resultado != DialogResult::Confirmed)
        co_return;
    self->enviarExclusao(entry);
}

void ViagemFinanceiroScreen::enviarExclusao(const DespesaEntry& entry) {
    // Tested again because the trip may have changed while the question was open.
    if (!m_viagem)
        return;
    auto repo = m_container.read(financeiroRepositoryProvider);
    QPointer<ProviderContainer> container(&m_container);
    QPointer<ViagemFinanceiroScreen> self(this);
    const QString id = entry.id;
    const QString viagemId = m_viagem->id;
    const QString barcoId = m_viagem->barcoId;
    AppWrite<void> w;
    // The intent depends on the expense id alone, so repeating the deletion of the same expense is
    // the same intent.
    w.intent = QStringLiteral("excluir|") + id;
    w.send = [repo, id](QString key) { return repo->deleteDespesa(id, key); };
    w.settle = [container, viagemId, barcoId] {
        if (!container)
            return;
        container->raise(despesasViagemAlteradas, viagemId);
        container->raise(contasPagarAlteradas, barcoId);
    };
    w.successText = [] { return QStringLiteral("Despesa excluída"); };
    w.onSuccess = [self, id] {
        // If the deleted expense is the one being edited, the form is cleared; otherwise the next
        // save would try to update an expense that no longer exists. A form holding anything else
        // is left alone.
        if (self && self->m_editandoId == id)
            self->clearForm();
    };
    m_despesaWrite->run(std::move(w));
}

// ------------------------------------------------------------------------------------------------ trip moves

void ViagemFinanceiroScreen::liberarProducao() {
    if (m_acaoViagem->isBusy() || !m_id)
        return;
    // Production is released only when the loaded list holds at least one expense with the
    // pre-departure origin. Expenses of other phases do not count.
    if (splitDespesas(m_despesas).preSaida.isEmpty()) {
        toast(this, QStringLiteral("Lance as despesas pré-saída antes de liberar produção"));
        return;
    }
    auto repo = m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&m_container);
    QPointer<ViagemFinanceiroScreen> self(this);
    const QString id = *m_id;
    AppWrite<Viagem> w;
    w.intent = QStringLiteral("iniciar|") + id;
    w.send = [repo, id](QString key) { return repo->iniciar(id, IdempotencyKey(key)); };
    // The trips are invalidated through the container, so other views refresh even if this screen
    // has closed by then.
    w.settle = [container, id](const Viagem&) {
        if (container)
            invalidarViagens(*container, id);
    };
    w.successText = [](const Viagem&) { return QStringLiteral("Produção liberada"); };
    w.onSuccess = [self](const Viagem&) {
        if (self)
            self->fechar();
    };
    // Set before run(), so a render() triggered by the lane turning busy already knows which of
    // the two moves is under way.
    m_acaoAtual = AcaoViagem::Liberar;
    m_acaoViagem->run(std::move(w));
}

void ViagemFinanceiroScreen::fecharViagem() {
    if (m_acaoViagem->isBusy() || !m_id)
        return;
    perguntarFechamento(QPointer<ViagemFinanceiroScreen>(this));
}

// Like the deletion question, this receives a guarded pointer by value, because the screen can
// disappear while the dialog waits.
QCoro::Task<> ViagemFinanceiroScreen::perguntarFechamento(QPointer<ViagemFinanceiroScreen> self) {
    QPointer<FecharViagemDialog> dialog = new FecharViagemDialog(self);
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    const DialogResult resultado = co_await awaitDialog(dialog);
    std::optional<QString> data;
    if (dialog) {
        // The date is read before the dialog is scheduled for deletion. If the dialog has already
        // been destroyed with its parent, the date stays empty and nothing is sent.
        data = dialog->resultado();
        dialog->deleteLater();
    }
    if (!self || resultado != DialogResult::Confirmed || !data)
        co_return;
    self->enviarFechamento(*data);
}

void ViagemFinanceiroScreen::enviarFechamento(const QString& dataRetorno) {
    // fecharViagem() made the same test, but the dialog was open in between and another trip move
    // may have started since.
    if (m_acaoViagem->isBusy() || !m_id)
        return;
    auto repo = m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&m_container);
    QPointer<ViagemFinanceiroScreen> self(this);
    const QString id = *m_id;
    // The boat is the one of the trip held before the close drops it.
    const std::optional<QString> barcoId =
        m_viagem ? std::optional<QString>(m_viagem->barcoId) : std::nullopt;
    // Every close of this screen sends the key made when it opened, whatever the date.
    const QString chave = m_chaveFechamento;
    AppWrite<Viagem> w;
    w.intent = QStringLiteral("fechar|") + id;
    w.send = [repo, id, dataRetorno, chave](QString) {
        return repo->fechar(id, dataRetorno, IdempotencyKey(chave));
    };
    w.settle = [container, id, barcoId](const Viagem&) {
        if (!container)
            return;
        invalidarViagens(*container, id);
        // With a known boat, the refresh covers that boat's finances and its settlements. If no
        // trip was loaded the boat is unknown, so the payables of all boats are marked as changed
        // instead.
        if (barcoId) {
            invalidateFinanceiroBarco(*container, *barcoId);
            container->raise(acertosAlterados, *barcoId);
        } else {
            container->raise(contasPagarAlteradas, kTodosOsBarcos);
        }
    };
    w.successText = [](const Viagem&) { return QStringLiteral("Financeiro fechado"); };
    w.onSuccess = [self](const Viagem&) {
        if (self)
            self->fechar();
    };
    m_acaoAtual = AcaoViagem::Fechar;
    m_acaoViagem->run(std::move(w));
}
