/*
 * Carries out the writes of the sales screen: saving one sale, removing one, and closing the sales
 * of the trip. The public entry points start coroutines that check the screen's state, copy what
 * the request needs and hand an AppWrite to the one AppMutation kept by escrita(). Saving and
 * removing a stored sale then read the sales again and merge them with the cards on screen, while
 * closing leaves the page. They share m_ocupado: it goes up when the mutation becomes busy, comes
 * down after the reload, on a failure or when leaving, and a new write is refused while it is up.
 */
#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/vendas_comum.h"
#include "features/viagens/presentation/vendas_lancar_screen.h"
#include "shared/utils/input_formatter_validator.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

// ------------------------------------------------------------------------------------------------ writes

void VendasLancarScreen::setOcupado(bool ocupado) {
    m_ocupado = ocupado;
}

// The returned task is not awaited: QCoro starts it at once and it goes on by itself. It gets a
// QPointer because the screen can be destroyed before the work ends.
void VendasLancarScreen::salvar(int venda) {
    salvarVenda(QPointer<VendasLancarScreen>(this), venda);
}

void VendasLancarScreen::remover(int venda) {
    removerVenda(QPointer<VendasLancarScreen>(this), venda);
}

void VendasLancarScreen::finalizar() {
    finalizarVendas(QPointer<VendasLancarScreen>(this));
}

// After a save or delete: the stored sales come back saved; open sales the user did not save stay on
// screen as typed (the one just saved is replaced by its stored form).
void VendasLancarScreen::mesclarRecarga(const VendasViagem& resposta, const QString& chaveSalva,
                                        const std::optional<QString>& idSalvo) {
    // Open sales are split by whether they have an id: those with one go back to the place the
    // service gives that id, the others have no place there and go to the end. With A saved, B
    // open, N1 just created and N2 open and new, an answer of A, B, C gives A as stored, B as
    // typed, C, then N2.
    QHash<QString, VendaEntry> abertasComId;
    QList<VendaEntry> novas;
    for (const VendaEntry& e : m_vendas) {
        if (e.salva)
            continue;
        // The key finds a sale that was just created, the id one that already existed. The test on
        // idSalvo matters: two empty optionals compare equal, so without it a create would drop
        // every open sale that has no id yet.
        if (e.idempotencyKey == chaveSalva || (idSalvo && e.id == idSalvo))
            continue;
        if (e.id)
            abertasComId.insert(*e.id, e);
        else
            novas.append(e);
    }
    // Ids on screen before the merge. A create returns no id here, so its stored form is
    // recognised as the one whose id is not in this set; it must be filled before m_vendas is
    // replaced.
    QSet<QString> conhecidas;
    for (const VendaEntry& e : m_vendas)
        if (e.id)
            conhecidas.insert(*e.id);
    // The sale just saved comes back under a new key: the keys on its card follow it there.
    std::optional<LugarDoFoco> lugar = lugarDoFoco();
    // Keys resting on another card are not this merge's concern; only a place inside the card just
    // written has to be carried to a new key.
    if (lugar && lugar->venda != chaveSalva)
        lugar.reset();
    QList<VendaEntry> out;
    for (const Venda& v : resposta.items) {
        // An open sale whose id is no longer in the answer is not added back, so it leaves the
        // screen together with its unsaved edits.
        if (const auto it = abertasComId.constFind(v.id); it != abertasComId.constEnd())
            out.append(*it);
        else
            out.append(vendaFromApi(v));
        if (lugar && (idSalvo ? v.id == *idSalvo : !conhecidas.contains(v.id)))
            lugar->venda = out.last().idempotencyKey;
    }
    out.append(novas);
    m_vendas = out;
    m_hidratado = true;
    reconstruirCartoes();
    // If venda still holds the old key, no stored sale took the card's place, as after a delete,
    // and there is nowhere to return the keys to.
    if (lugar && lugar->venda != chaveSalva)
        devolverFoco(*lugar);
}
namespace {

// A sale's write alone: creating keeps the entry's own key (kept across its retries, new after a success).
QCoro::Task<> gravarVenda(std::shared_ptr<ViagemRepository> repo, QString viagemId, std::optional<QString> id,
                          VendaEnvio body, QString chave) {
    // The id decides between update and create, and the idempotency key goes with the create
    // alone. The arguments are taken by value because the coroutine outlives the call that started
    // it.
    if (id)
        co_await repo->updateVenda(viagemId, *id, body);
    else
        co_await repo->createVenda(viagemId, body, IdempotencyKey(chave));
}

// Closing the sales, then showing the closed trip's boat as the selected one.
QCoro::Task<> fecharVendasUmaVez(std::shared_ptr<ViagemRepository> repo, QString viagemId,
                                 FechamentoVendas corpo, QString chave, QPointer<ProviderContainer> container,
                                 std::optional<QString> barco) {
    // The boat is selected after the closing succeeds: an exception here ends the coroutine before
    // the selection changes. The container is tested after the wait because it may be gone by
    // then.
    co_await repo->fecharVendas(viagemId, corpo, IdempotencyKey(chave));
    if (barco && container)
        co_await container->notifier(selectedBarcoProvider).select(*barco);
}

} // namespace

AppMutation* VendasLancarScreen::escrita() {
    // Created on first use and owned by the screen, so saving, removing and closing go through the
    // same mutation.
    if (!m_escrita) {
        // The screen says how each write ended in its own short messages.
        AppMutation::Messages m;
        m.showFailure = false;
        m_escrita = new AppMutation(this, m);
        // Only the rise of busy is copied. The end of the request is too early to free the screen,
        // since the sales are still to be read again; recarregarDepois, the failure handlers and
        // sairDepoisDeFinalizar lower the flag themselves.
        connect(m_escrita, &AppMutation::busyChanged, this, [this](bool busy) {
            if (busy)
                setOcupado(true);
        });
    }
    return m_escrita;
}

QCoro::Task<> VendasLancarScreen::recarregarDepois(QPointer<VendasLancarScreen> self, QString viagemId,
                                                   QString chaveSalva, std::optional<QString> idSalvo,
                                                   QString sucesso) {
    // The write took effect: it says so even when reading the sales again fails.
    auto repo = self->m_container.read(viagemRepositoryProvider);
    // The error is kept as text and shown after the catch, so a good and a failed reading meet at
    // the same final steps.
    std::optional<QString> erro;
    try {
        const VendasViagem lidas = co_await repo->listVendas(viagemId);
        if (self)
            self->mesclarRecarga(lidas, chaveSalva, idSalvo);
    } catch (...) {
        erro = exceptionText(std::current_exception());
    }
    // The screen may have been closed during the reading; nothing below may touch it then.
    if (!self)
        co_return;
    if (erro)
        vendasToast(self, *erro);
    else if (!sucesso.isEmpty())
        vendasToast(self, sucesso);
    // Reached whether or not the reading worked, so a failed reload does not leave the screen
    // locked.
    self->setOcupado(false);
}

QCoro::Task<> VendasLancarScreen::salvarVenda(QPointer<VendasLancarScreen> self, int indice) {
    if (!self || self->m_ocupado || !self->m_id || indice < 0 || indice >= self->m_vendas.size())
        co_return;
    // A copy, so the checks and the request work on the same values even if the list is rebuilt
    // later.
    const VendaEntry venda = self->m_vendas[indice];
    if (const auto erro = erroVenda(venda)) {
        vendasToast(self, *erro);
        co_return;
    }
    // payloadVenda answers with either the body to send or a text saying why the sale is refused,
    // and a refusal stops here, before any request.
    const auto corpo = payloadVenda(venda, self->m_peixes, self->m_compradores);
    if (const QString* recusa = std::get_if<QString>(&corpo)) {
        vendasToast(self, *recusa);
        co_return;
    }
    const QString viagemId = *self->m_id;
    const std::optional<QString> barco = self->barcoId();
    auto repo = self->m_container.read(viagemRepositoryProvider);
    // The callbacks below hold the container through a guarded pointer and the ids by value, so
    // they do not need the screen to be alive.
    QPointer<ProviderContainer> container(&self->m_container);
    const VendaEnvio body = std::get<VendaEnvio>(corpo);
    AppWrite<void> w;
    // The intent joins the entry's key and its id: a new sale with key k1 gives "venda:k1:", a
    // stored one with id 9 gives "venda:k1:9".
    w.intent =
        QStringLiteral("venda:") + venda.idempotencyKey + QLatin1Char(':') + venda.id.value_or(QString());
    const std::optional<QString> id = venda.id;
    const QString chave = venda.idempotencyKey;
    // The key offered by the mutation is left unused: a create must go out with the entry's own
    // key, the one mesclarRecarga later uses to find the card.
    w.send = [repo, viagemId, id, body, chave](QString) {
        return gravarVenda(repo, viagemId, id, body, chave);
    };
    w.settle = [container, viagemId, barco] {
        if (container)
            invalidarVendas(*container, viagemId, barco);
    };
    QPointer<VendasLancarScreen> tela = self;
    w.onSuccess = [tela, viagemId, chave, id] {
        if (tela)
            recarregarDepois(tela, viagemId, chave, id, QStringLiteral("Venda salva"));
    };
    // A created sale keeps its key while it is still open on screen; the key changes only after a success.
    w.onFailure = [tela](const QString& texto) {
        vendasToast(tela, texto);
        tela->setOcupado(false);
    };
    self->escrita()->run(std::move(w));
}

QCoro::Task<> VendasLancarScreen::removerVenda(QPointer<VendasLancarScreen> self, int indice) {
    // m_id is not required yet, because a sale that was never stored can be removed without any
    // request.
    if (!self || self->m_ocupado || indice < 0 || indice >= self->m_vendas.size())
        co_return;
    AppConfirmOptions pergunta;
    pergunta.title = QStringLiteral("Finalizar exclusão?");
    pergunta.text =
        QStringLiteral("Você está prestes a excluir esta venda. Esta ação não pode ser desfeita.");
    pergunta.action = QStringLiteral("Finalizar exclusão");
    pergunta.destructive = true;
    QPointer<AppDialog> dialog = AppDialog::confirmation(self, pergunta);
    dialog->setObjectName(QStringLiteral("excluirVendaDialog"));
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    // Taken before the wait because the index may point to another card, or to none, once the
    // dialog closes.
    const QString chave = self->m_vendas[indice].idempotencyKey;
    const DialogResult r = co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    if (!self || r != DialogResult::Confirmed)
        co_return;
    // The card may have moved while the dialog was open: find it again by its key.
    int atual = -1;
    for (int i = 0; i < self->m_vendas.size(); ++i)
        if (self->m_vendas[i].idempotencyKey == chave)
            atual = i;
    if (atual < 0)
        co_return;
    const VendaEntry venda = self->m_vendas[atual];
    // Without an id the service does not know this sale, so dropping the card is the whole
    // removal.
    if (!venda.id) {
        self->m_vendas.removeAt(atual);
        self->reconstruirCartoes();
        co_return;
    }
    // Tested again because another write may have started while the dialog was open.
    if (self->m_ocupado || !self->m_id)
        co_return;
    const QString viagemId = *self->m_id;
    const std::optional<QString> barco = self->barcoId();
    auto repo = self->m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&self->m_container);
    const QString vendaId = *venda.id;
    AppWrite<void> w;
    w.intent = QStringLiteral("excluir-venda:") + vendaId;
    w.send = [repo, viagemId, vendaId](QString key) {
        return repo->deleteVenda(viagemId, vendaId, IdempotencyKey(key));
    };
    w.settle = [container, viagemId, barco] {
        if (container)
            invalidarVendas(*container, viagemId, barco);
    };
    QPointer<VendasLancarScreen> tela = self;
    const std::optional<QString> id = venda.id;
    // The id makes the merge drop the card even if it was open with edits. No success text is
    // passed, so a delete that reloads well ends without a message.
    w.onSuccess = [tela, viagemId, chave, id] {
        if (tela)
            recarregarDepois(tela, viagemId, chave, id, QString());
    };
    w.onFailure = [tela](const QString& texto) {
        vendasToast(tela, texto);
        tela->setOcupado(false);
    };
    self->escrita()->run(std::move(w));
}

QCoro::Task<> VendasLancarScreen::finalizarVendas(QPointer<VendasLancarScreen> self) {
    if (!self || self->m_ocupado || !self->m_id || !self->m_pendente || self->m_conferenciaCarregando)
        co_return;
    // An open card with no data does not block the closing; one with data does, since it would be
    // left out of the count.
    for (const VendaEntry& v : self->m_vendas)
        if (v.temDados() && !v.salva) {
            vendasToast(self, QStringLiteral("Salve ou remova a venda aberta antes de finalizar"));
            co_return;
        }
    QList<VendaEntry> contadas;
    for (const VendaEntry& v : self->m_vendas)
        if (v.salva && v.completa())
            contadas.append(v);
    if (contadas.isEmpty()) {
        vendasToast(self, QStringLiteral("Lance pelo menos uma venda"));
        co_return;
    }
    if (self->m_conferido.isEmpty()) {
        vendasToast(self, QStringLiteral("Nenhuma conferência encontrada para venda"));
        co_return;
    }
    // The sold quantities come from saved, complete sales alone and are compared with the checked
    // ones; any line of difference makes the justification mandatory. Text made of spaces counts
    // as none, because it was trimmed.
    const MapaQtd vendido = vendidoDas(contadas);
    const bool divergente = !linhasDivergencia(self->m_conferido, vendido).isEmpty();
    const QString justificativa = self->m_justificativa->text().trimmed();
    if (divergente && justificativa.isEmpty()) {
        vendasToast(self, QStringLiteral("Justificativa obrigatória quando há divergência na venda"));
        co_return;
    }
    FechamentoVendas corpo;
    // Text typed in the field is not sent when the quantities match.
    if (divergente)
        corpo.justificativaDivergencia = justificativa;
    const QString viagemId = *self->m_id;
    const std::optional<QString> barco = self->barcoId();
    auto repo = self->m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&self->m_container);
    // One key per intent: pressed again after an answer that never came, the same closing is sent with the
    // same key and the service books it once.
    AppWrite<void> w;
    // The justification is part of the intent, so changing it makes a different closing. For trip
    // 7 with the text "quebra" it reads "fechar-vendas:7:quebra", and without divergence
    // "fechar-vendas:7:".
    w.intent = QStringLiteral("fechar-vendas:") + viagemId + QLatin1Char(':') +
               corpo.justificativaDivergencia.value_or(QString());
    w.send = [repo, viagemId, corpo, container, barco](QString key) {
        return fecharVendasUmaVez(repo, viagemId, corpo, key, container, barco);
    };
    w.settle = [container, viagemId, barco] {
        if (container)
            invalidarVendas(*container, viagemId, barco);
    };
    QPointer<VendasLancarScreen> tela = self;
    w.onSuccess = [tela] {
        if (tela)
            sairDepoisDeFinalizar(tela);
    };
    w.onFailure = [tela](const QString& texto) {
        tela->setOcupado(false);
        vendasToast(tela, texto);
    };
    self->escrita()->run(std::move(w));
}

QCoro::Task<> VendasLancarScreen::sairDepoisDeFinalizar(QPointer<VendasLancarScreen> self) {
    // self is used here without a test, so the caller must have checked it; after the timer it is
    // checked again.
    self->setOcupado(false);
    // Everything is saved and finished: the page leaves by itself, with nothing to ask about.
    self->m_saindo = true;
    SnackbarOptions ok;
    ok.isSuccess = true;
    ok.duration = std::chrono::milliseconds(2000);
    AppSnackbar::show(self, QStringLiteral("Vendas finalizadas — viagem marcada como vendas fechadas"), ok);
    // The timer lives in the coroutine's frame, so it stays alive through the wait. The delay is
    // m_atrasoSaida, separate from the 2000 ms the message is given.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(self->m_atrasoSaida);
    co_await timer;
    // The user may have left during the delay, and a page with nothing beneath it stays where it
    // is.
    if (self && self->m_router.canPop())
        self->m_router.pop();
}
