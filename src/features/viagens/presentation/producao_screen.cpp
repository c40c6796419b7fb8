/*
 * Keeps one trip's hauls as editable entries in m_itens and draws a card for each. Changes take
 * one path: an entry is altered, then render() works out what the user may do and pushes the
 * entries to the cards, the action bar and the consolidated card. Hauls arrive once through
 * lerLargadas(), while trip, forecast, species and access arrive through onInputs() on every
 * change. Entries are known by a uid that stays fixed while list positions shift, and the
 * coroutines look them up again after each wait, because the entry or the whole screen may have
 * gone.
 */
#include "features/viagens/presentation/producao_screen.h"

#include "core/clock/clock_providers.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/viagens/data/viagem_datas.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/producao_regras.h"
#include "features/viagens/presentation/vendas_comum.h"
#include "features/viagens/presentation/widgets/consolidado_card.h"
#include "features/viagens/presentation/widgets/largada_card.h"
#include "features/viagens/presentation/widgets/peixe_linha.h"
#include "features/viagens/presentation/widgets/producao_action_bar.h"
#include "features/viagens/presentation/widgets/somente_leitura_banner.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/widget_style.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>
#include <chrono>

namespace {

constexpr int kEspacoFinal = 80;

// Messages of the production screen: 2 s in the default colour.
SnackbarOptions aviso() {
    SnackbarOptions o;
    o.duration = std::chrono::milliseconds(2000);
    return o;
}

void toast(const QWidget* contexto, const QString& mensagem) {
    AppSnackbar::show(contexto, mensagem, aviso());
}

QString hoje() {
    return companyToday().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

ProducaoScreen::ProducaoScreen(ProviderContainer& container, Router& router, std::optional<QString> viagemId,
                               QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_id(std::move(viagemId)) {
    // An empty id becomes no id, so the rest of the class has a single "no trip" case to test.
    if (m_id && m_id->isEmpty())
        m_id.reset();
    setObjectName(QStringLiteral("producaoScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(AppPageScaffold::kDefaultContentWidth);
    outer->addWidget(m_scaffold);

    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("Produção");
    Router* routerPtr = &router;
    topbar.onBack = [routerPtr] {
        if (routerPtr->canPop())
            routerPtr->pop();
    };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_nav = m_scaffold->useAppBottomNav(container, router, QStringLiteral("viagens"));
    m_scaffold->setTitle(QStringLiteral("Produção"));

    m_acoes = new ProducaoActionBar;
    connect(m_acoes, &ProducaoActionBar::novaLargadaPedida, this, &ProducaoScreen::novaLargada);
    connect(m_acoes, &ProducaoActionBar::encerrarPedido, this, &ProducaoScreen::encerrarProducao);
    m_scaffold->addSection(m_acoes);
    m_banner = SomenteLeituraBanner::producaoEncerrada();
    m_scaffold->addSection(m_banner);
    auto* largadas = new QWidget;
    auto* ll = new QVBoxLayout(largadas);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    m_lista = new QWidget;
    m_lista->setObjectName(QStringLiteral("largadas"));
    m_listaLayout = new QVBoxLayout(m_lista);
    m_listaLayout->setContentsMargins(0, 0, 0, 0);
    m_listaLayout->setSpacing(12);
    ll->addWidget(m_lista);
    m_vazio = new QLabel;
    m_vazio->setObjectName(QStringLiteral("vazio"));
    m_vazio->setAlignment(Qt::AlignCenter);
    m_vazio->setWordWrap(true);
    m_vazio->setFont(appFont(13));
    m_vazio->setContentsMargins(0, 24, 0, 24);
    ll->addWidget(m_vazio);
    // The hauls are read once through the kit's section (loading, the failure with "Tentar novamente"); from
    // then on they are this screen's entries, edited here, so a later reload of the holder is not taken.
    AppAsyncSectionBase::Options opcoes;
    opcoes.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    m_secao = new AppAsyncMultiSection(
        container, largadas, [this](AppAsyncSources& s) { lerLargadas(s); }, opcoes);
    m_secao->setObjectName(QStringLiteral("secaoLargadas"));
    m_scaffold->addSection(m_secao);
    m_consolidado = new ConsolidadoCard;
    m_scaffold->addSection(m_consolidado);
    m_scaffold->addSpacing(kEspacoFinal);
    m_scaffold->addStretch();
    new TokenContextWatcher(m_vazio,
                            [this] { setTextColor(m_vazio, AppColorsCtx::col(this).textSecondary()); });
    setTextColor(m_vazio, AppColorsCtx::col(this).textSecondary());

    AppMutation::Messages mensagens;
    mensagens.success = aviso();
    mensagens.failure = aviso();
    m_encerramento = new AppMutation(this, mensagens);

    // Created after the widgets, because onInputs() ends in render(), which uses the action bar,
    // banner, list, empty label and consolidated card without checking them for null.
    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
    // The page is whole: the hauls' section fills from now on.
    m_montada = true;
    m_secao->refresh();
}

QWidget* ProducaoScreen::carregando() const {
    return m_secao->loadingIndicator();
}

void ProducaoScreen::lerLargadas(AppAsyncSources& s) {
    // Before the page is whole this returns without watching anything; the refresh() at the end of
    // the constructor brings the first real read.
    if (!m_montada)
        return;
    // Once m_lidas is set the provider is no longer watched here, so a reload cannot overwrite
    // what the user is editing. While the source is not ready the flag stays false and the next
    // run tries again.
    if (m_id && !m_lidas) {
        const auto& largadas = s.watch(viagemLargadasProvider(*m_id));
        if (!s.ready())
            return;
        const QList<Largada> lista = largadas.value();
        m_lidas = true;
        m_itens.clear();
        // Each entry gets a uid from a running counter. The service's id would not do, since a new
        // haul has none until it is saved, and the position changes when an earlier haul is
        // deleted.
        for (int i = 0; i < lista.size(); ++i)
            m_itens.append(Item{m_proximoUid++, largadaFromApi(i, lista[i])});
    }
    render();
}

ProducaoScreen::~ProducaoScreen() = default;

// Trip values are cleared first, so a trip without a value leaves no old status or number behind.
// m_barcoNome is not cleared, since render() uses it only when m_numero is set.
void ProducaoScreen::onInputs() {
    m_status.reset();
    m_numero.reset();
    m_previsoes.clear();
    if (m_id) {
        const auto& viagem = m_consumer->watch(viagemDetalheProvider(*m_id));
        if (viagem.hasValue()) {
            m_status = viagem.value().status;
            m_numero = viagem.value().numero;
            m_barcoNome = nomeBarco(*m_consumer, viagem.value().barcoId);
        }
        // A forecast that cannot be read shows no figures and no message.
        if (const auto* previsao =
                AppAsyncSectionBase::shownValue(m_consumer->watch(viagemProducaoPrevisaoProvider(*m_id))))
            m_previsoes = parsePrevisoes(*previsao);
    }
    // Unread species are passed on as nullopt and not as an empty list, so resolvePeixes() can
    // tell the two apart.
    const auto* peixes = AppAsyncSectionBase::shownValue(m_consumer->watch(peixesProvider));
    m_peixes = resolvePeixes(peixes ? std::optional<QList<PeixeItem>>(*peixes) : std::nullopt);
    const AcessoUsuario acesso = acessoAtual(*m_consumer);
    m_papel = acesso.papel;
    m_dono = acesso.dono;
    m_podeLancar = acesso.pode(AppPermissions::vendasProducaoLancar, true);
    m_podeEditar = acesso.pode(AppPermissions::vendasProducaoEditar, true);
    m_verFinanceiro = acesso.pode(AppPermissions::vendasProducaoVerFinanceiro, true);
    render();
}

void ProducaoScreen::setHeading(const QString& subtitle) {
    m_scaffold->setSubtitle(subtitle);
    if (m_topbar)
        m_topbar->setSubtitle(subtitle);
}

void ProducaoScreen::render() {
    if (!m_id)
        setHeading(QStringLiteral("Nenhuma viagem selecionada"));
    else if (!m_numero)
        setHeading(QStringLiteral("Carregando viagem..."));
    else
        setHeading(viagemComBarco(*m_numero, m_barcoNome));

    // Closed production is read-only unless the role allows upkeep. At Descarregando, for example,
    // producaoEncerrada() is true for everyone, but podeManterProducaoEncerrada() is true for an
    // administrator, so m_readOnly is false for them and true for the others. With the status
    // unread and nothing closed here, the screen stays editable.
    const bool encerrada = producaoEncerrada(m_producaoEncerrada, m_status);
    m_readOnly = encerrada && !podeManterProducaoEncerrada(m_status, m_papel, m_dono);
    const bool lanca = !m_readOnly && m_podeLancar;
    m_acoes->setVisible(lanca);
    m_acoes->setTemAberta(temAberta());
    m_banner->setVisible(m_readOnly);
    // The navigation bar's add action follows the same flag as the action bar, so both ways into
    // novaLargada() appear and go together.
    if (m_nav) {
        if (lanca)
            m_nav->setAddAction([self = QPointer<ProducaoScreen>(this)] {
                if (self)
                    self->novaLargada();
            });
        else
            m_nav->setAddAction(nullptr);
    }

    // The cards follow the entries: one card per haul, kept while the haul lives.
    QSet<quint64> vivos;
    for (int i = 0; i < m_itens.size(); ++i) {
        const Item& it = m_itens[i];
        vivos.insert(it.uid);
        LargadaCard* card = cardPara(it.uid);
        // The layout is touched only where a card is out of place. A new card has index -1 and is
        // inserted at i. When B is deleted from A, B, C, card C is found at 2 instead of 1 and
        // moved forward, which pushes B behind it until the loop below deletes it.
        if (m_listaLayout->indexOf(card) != i) {
            m_listaLayout->removeWidget(card);
            m_listaLayout->insertWidget(i, card);
        }
        // Shown now, not at Qt's next turn: the keys may go into a haul just opened.
        if (card->isHidden())
            card->show();
        card->mostrar(it.largada, m_peixes, m_previsoes, m_readOnly, m_podeEditar, m_verFinanceiro);
    }
    // Cards whose entry has left m_itens are destroyed here, and deleting the widget also takes it
    // out of the layout. erase() returns the next position, so only the branch that keeps a card
    // advances the iterator.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (vivos.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        it = m_cards.erase(it);
    }
    m_lista->setVisible(!m_itens.isEmpty());
    m_vazio->setVisible(m_itens.isEmpty());
    m_vazio->setText(m_id ? QStringLiteral("Nenhuma largada lançada.")
                          : QStringLiteral("Abra uma viagem para lançar produção."));

    // The totals take in unsaved hauls too, so they follow the user's edits before anything is
    // sent.
    QList<LargadaEntry> todas;
    for (const Item& it : std::as_const(m_itens))
        todas.append(it.largada);
    const Consolidado consolidado = buildConsolidado(todas, m_previsoes);
    m_consolidado->setVisible(!consolidado.ordem.isEmpty());
    if (!consolidado.ordem.isEmpty())
        m_consolidado->mostrar(consolidado, m_verFinanceiro);
}

// Returns the haul's card, building and connecting it on first use, so each signal is connected
// once per uid. The handlers capture the uid and not a position or an Item pointer, since both can
// go stale when m_itens changes. The card has no parent yet; render() gives it one by inserting it
// into the list's layout.
LargadaCard* ProducaoScreen::cardPara(quint64 uid) {
    if (LargadaCard* c = m_cards.value(uid))
        return c;
    auto* card = new LargadaCard;
    m_cards.insert(uid, card);
    QPointer<ProducaoScreen> self(this);
    connect(card, &LargadaCard::alternar, this, [this, uid] {
        if (Item* it = item(uid)) {
            it->largada.expanded = !it->largada.expanded;
            render();
        }
    });
    connect(card, &LargadaCard::salvarPedido, this, [this, uid] { salvarLargada(indiceDe(uid)); });
    connect(card, &LargadaCard::excluirPedido, this, [this, uid] { excluirLargada(indiceDe(uid)); });
    connect(card, &LargadaCard::adicionarPeixePedido, this, [this, uid] { adicionarPeixe(indiceDe(uid)); });
    connect(card, &LargadaCard::removerPeixePedido, this,
            [this, uid](int pos) { removerPeixe(indiceDe(uid), pos); });
    connect(card, &LargadaCard::peixeEscolhido, this, [this, uid](int pos, const QString& nome) {
        Item* it = item(uid);
        if (!it || pos < 0 || pos >= it->largada.peixes.size())
            return;
        it->largada.peixes[pos].peixe = nome;
        // Clearing salva makes temAberta() true, which holds back a new haul and the close of
        // production until this one is saved.
        it->largada.salva = false;
        render();
    });
    connect(card, &LargadaCard::qtdEditada, this, [this, uid](int pos, const QString& texto) {
        Item* it = item(uid);
        if (!it || pos < 0 || pos >= it->largada.peixes.size())
            return;
        it->largada.peixes[pos].qtdTexto = texto;
        it->largada.salva = false;
        // Every quantity edit goes through a full render(), so the figures on the cards and in the
        // consolidated card are worked out again, and the card that sent the signal is itself
        // refreshed.
        render();
    });
    return card;
}

// The pointer leads into m_itens and is good only until that list changes. Do not keep it across a
// co_await; look the uid up again.
ProducaoScreen::Item* ProducaoScreen::item(quint64 uid) {
    for (Item& it : m_itens)
        if (it.uid == uid)
            return &it;
    return nullptr;
}

// Gives -1 for an unknown uid, which the bounds checks in the public actions turn into no action.
int ProducaoScreen::indiceDe(quint64 uid) const {
    for (int i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].uid == uid)
            return i;
    return -1;
}

// A stored haul with a changed line counts as open just as a new one does. An empty list gives
// false, so encerrar() tests for emptiness separately.
bool ProducaoScreen::temAberta() const {
    return std::any_of(m_itens.begin(), m_itens.end(), [](const Item& it) { return !it.largada.salva; });
}

// m_pedidos is a count and not a flag because saves and deletes of different hauls can overlap.
bool ProducaoScreen::isSalvando() const {
    return m_pedidos > 0 || m_encerramento->isBusy();
}

const QList<LargadaEntry> ProducaoScreen::largadas() const {
    QList<LargadaEntry> out;
    for (const Item& it : m_itens)
        out.append(it.largada);
    return out;
}

// Walks m_itens and not m_cards, whose hash order has nothing to do with the order on screen.
QList<LargadaCard*> ProducaoScreen::cards() const {
    QList<LargadaCard*> out;
    for (const Item& it : m_itens)
        if (LargadaCard* c = m_cards.value(it.uid))
            out.append(c);
    return out;
}

void ProducaoScreen::mousePressEvent(QMouseEvent* event) {
    // A tap outside a field ends its editing.
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    QWidget::mousePressEvent(event);
}

// Opens the question without blocking and resumes when it is answered. The signal goes out before
// the wait so that a listener can answer. After the wait only locals are used, since the screen
// may be gone by then; callers must test their own guarded pointer before touching it.
QCoro::Task<bool> ProducaoScreen::perguntar(AppConfirmOptions opcoes) {
    QPointer<AppDialog> dialog = AppDialog::confirmation(this, opcoes);
    dialog->open();
    Q_EMIT dialogOpened(dialog);
    const DialogResult r = co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    co_return r == DialogResult::Confirmed;
}

// ------------------------------------------------------------------------------------------- reading

// ------------------------------------------------------------------------------------------- local edits

void ProducaoScreen::novaLargada() {
    if (!m_id) {
        toast(this, QStringLiteral("Abra uma viagem para lançar produção"));
        return;
    }
    // Looks only at a close made on this screen. For a close known from the trip's status,
    // render() has already hidden the button and cleared the navigation action.
    if (m_producaoEncerrada && !podeManterProducaoEncerrada(m_status, m_papel, m_dono))
        return;
    if (temAberta()) // one unsaved haul at a time
        return;
    QList<LargadaEntry> todas = largadas();
    // One after the highest number in use, so a haul added after a delete never repeats a number.
    const int numero = proximoNumeroLargada(todas);
    m_itens.append(Item{m_proximoUid++, LargadaEntry(numero)});
    render();
    // "+ Nova Largada" is off while a haul is open: the keys go on into the new haul, not to the next button
    // ("Encerrar Produção").
    focarLinha(m_itens.last().uid, 0);
    toast(this, QStringLiteral("Largada %1 aberta").arg(numero));
}

// Call after render(), which creates the card and its lines. If the line is missing or its species
// box is disabled, the focus falls back to the add-fish button. isVisibleTo(card) asks about the
// button within its card, whatever the state of the widgets around it.
void ProducaoScreen::focarLinha(quint64 uid, int posicao) {
    LargadaCard* card = m_cards.value(uid);
    if (!card)
        return;
    const QList<PeixeLinha*> linhas = card->linhas();
    if (posicao >= 0 && posicao < linhas.size() && linhas[posicao]->peixe()->isEnabled())
        linhas[posicao]->peixe()->setFocus(Qt::OtherFocusReason);
    else if (card->adicionarPeixeButton()->isVisibleTo(card))
        card->adicionarPeixeButton()->setFocus(Qt::OtherFocusReason);
}

void ProducaoScreen::adicionarPeixe(int indice) {
    if (indice < 0 || indice >= m_itens.size())
        return;
    m_itens[indice].largada.peixes.append(PeixeEntry{});
    m_itens[indice].largada.salva = false;
    render();
    // The appended line is the last one: with two lines before, the size is now 3 and the focus
    // goes to position 2.
    focarLinha(m_itens[indice].uid, int(m_itens[indice].largada.peixes.size()) - 1);
}

void ProducaoScreen::removerPeixe(int indice, int posicao) {
    if (indice < 0 || indice >= m_itens.size())
        return;
    // The position is turned into a uid before the question opens, as the list may change while it
    // waits for an answer.
    removerLinha(QPointer<ProducaoScreen>(this), m_itens[indice].uid, posicao);
}

// Static, with the screen held by a guarded pointer, because the coroutine can outlive the screen;
// salvar(), excluir() and encerrar() are built the same way. After the answer both the haul and
// the line position are checked again.
QCoro::Task<> ProducaoScreen::removerLinha(QPointer<ProducaoScreen> self, quint64 uid, int posicao) {
    AppConfirmOptions o;
    o.title = QStringLiteral("Finalizar exclusão?");
    o.text = QStringLiteral("Você está prestes a excluir este lançamento de peixe. Esta ação não pode ser "
                            "desfeita.");
    o.action = QStringLiteral("Finalizar exclusão");
    o.destructive = true;
    const bool sim = co_await self->perguntar(o);
    if (!self || !sim)
        co_return;
    Item* it = self->item(uid);
    if (!it || posicao < 0 || posicao >= it->largada.peixes.size())
        co_return;
    it->largada.peixes.removeAt(posicao);
    // The line is gone only from the local entry. Marking the haul unsaved leaves it to the next
    // save to send the remaining lines.
    it->largada.salva = false;
    self->render();
}

// ------------------------------------------------------------------------------------------- writes

void ProducaoScreen::salvarLargada(int indice) {
    if (indice < 0 || indice >= m_itens.size())
        return;
    if (!largadaValida(m_itens[indice].largada)) {
        toast(this, QStringLiteral("Adicione pelo menos um peixe com quantidade"));
        return;
    }
    if (!m_id) {
        toast(this, QStringLiteral("Abra uma viagem para salvar a largada"));
        return;
    }
    // The returned task is dropped on purpose: QCoro starts a coroutine at once and lets it finish
    // on its own. The entry checked above is therefore still there when salvar() first looks it
    // up.
    salvar(QPointer<ProducaoScreen>(this), QPointer<ProviderContainer>(&m_container),
           m_container.read(viagemRepositoryProvider), *m_id, m_itens[indice].uid);
}

QCoro::Task<> ProducaoScreen::salvar(QPointer<ProducaoScreen> self, QPointer<ProviderContainer> container,
                                     std::shared_ptr<ViagemRepository> repo, QString viagemId, quint64 uid) {
    // This reference may be used only before the first wait, since m_itens can change during it.
    // Payload, id and key are copied for that reason.
    const LargadaEntry& entrada = self->item(uid)->largada;
    const Largada corpo = buildLargadaPayload(entrada, hoje());
    const std::optional<QString> largadaId = entrada.id;
    // The haul's own key: kept by a failed create, so the retry is booked once.
    const QString chave = entrada.idempotencyKey;
    // Raised before the request and lowered once after it, on success and failure alike, so
    // isSalvando() covers the whole wait.
    ++self->m_pedidos;
    std::optional<Largada> resposta;
    std::exception_ptr erro;
    try {
        // Named first: g++ 12 destroys twice what is built inside a co_await expression.
        const std::function<QCoro::Task<Largada>()> enviarEscrita = [&] {
            // A haul with an id is updated; one without is created under its key. The captured
            // references point to locals of the coroutine, which live on through the wait.
            return largadaId ? repo->updateLargada(viagemId, *largadaId, corpo)
                             : repo->registrarLargada(viagemId, corpo, IdempotencyKey(chave));
        };
        const QString assuntoEscrita = QStringLiteral("Produção");
        resposta = co_await PendingWrites::track<Largada>(self.data(), assuntoEscrita, enviarEscrita);
    } catch (...) {
        erro = std::current_exception();
    }
    // The hauls' holder hears of the write even when the screen has gone.
    if (!erro && container)
        container->raise(largadasAlteradas, viagemId);
    // With the screen gone there is no counter to lower and no entry to update, so nothing below
    // may run.
    if (!self)
        co_return;
    --self->m_pedidos;
    if (erro) {
        toast(self, exceptionText(erro));
        self->render();
        co_return;
    }
    Item* it = self->item(uid);
    if (!it) { // deleted from the screen meanwhile
        self->render();
        co_return;
    }
    // Lines changed while the request was on its way were not part of it: the haul takes its id but stays
    // unsaved, open, with what the user typed, so the next save sends them.
    const bool mudouNoCaminho =
        buildLargadaPayload(it->largada, corpo.data.value_or(hoje())).toJson() != corpo.toJson();
    // The comparison above reuses the date that was sent, so a request running past midnight is
    // not mistaken for an edit. Lines and open state are copied before aplicarSalvamento() so that
    // they can be put back.
    const QList<PeixeEntry> linhas = it->largada.peixes;
    const bool aberta = it->largada.expanded;
    it->largada.aplicarSalvamento(*resposta, corpo);
    // If 10 was sent and the user typed 12 meanwhile, the payloads differ: the 12 stays and the
    // haul remains unsaved. It now has an id, so the next save goes through updateLargada() and
    // does not create a second haul.
    if (mudouNoCaminho) {
        it->largada.peixes = linhas;
        it->largada.expanded = aberta;
        it->largada.salva = false;
    }
    self->render();
    // render() does not alter m_itens, so the pointer still leads to the same entry.
    toast(self, QStringLiteral("Largada %1 salva").arg(it->largada.numero));
}

void ProducaoScreen::excluirLargada(int indice) {
    if (indice < 0 || indice >= m_itens.size())
        return;
    excluir(QPointer<ProducaoScreen>(this), QPointer<ProviderContainer>(&m_container),
            m_container.read(viagemRepositoryProvider), m_itens[indice].uid);
}

QCoro::Task<> ProducaoScreen::excluir(QPointer<ProducaoScreen> self, QPointer<ProviderContainer> container,
                                      std::shared_ptr<ViagemRepository> repo, quint64 uid) {
    const int numero = self->item(uid)->largada.numero;
    AppConfirmOptions o;
    o.title = QStringLiteral("Excluir largada?");
    o.text =
        QStringLiteral("Você está prestes a excluir a Largada %1. Esta ação remove o lançamento no banco.")
            .arg(numero);
    o.action = QStringLiteral("Excluir");
    o.destructive = true;
    const bool sim = co_await self->perguntar(o);
    if (!self || !sim)
        co_return;
    if (!self->m_id) {
        toast(self, QStringLiteral("Abra uma viagem para excluir a largada"));
        co_return;
    }
    Item* it = self->item(uid);
    if (!it)
        co_return;
    const QString viagemId = *self->m_id;
    // Read after the question, not before: a haul saved while the question was open has an id by
    // now and must be deleted at the service as well.
    const std::optional<QString> largadaId = it->largada.id;
    ++self->m_pedidos;
    std::exception_ptr erro;
    if (largadaId) { // a haul never saved sends nothing
        try {
            // Named first: g++ 12 destroys twice what is built inside a co_await expression.
            const IdempotencyKey chave = self->m_exclusoes.keyFor(*largadaId);
            const std::function<QCoro::Task<void>()> enviarEscrita = [&] {
                return repo->deleteLargada(viagemId, *largadaId, chave);
            };
            const QString assuntoEscrita = QStringLiteral("Produção");
            co_await PendingWrites::track<void>(self.data(), assuntoEscrita, enviarEscrita);
        } catch (...) {
            erro = std::current_exception();
        }
        if (!erro && container)
            container->raise(largadasAlteradas, viagemId);
    }
    if (!self)
        co_return;
    --self->m_pedidos;
    // On failure the entry stays in the list, so the user can try the delete again.
    if (erro) {
        toast(self, exceptionText(erro));
        self->render();
        co_return;
    }
    // The key for this haul id is released only after a success, so another try after a failure
    // asks for it under the same id.
    if (largadaId)
        self->m_exclusoes.succeeded(*largadaId);
    // The other hauls keep their numbers.
    const int i = self->indiceDe(uid);
    // The position was looked up only now because the list may have changed during the wait; -1
    // means the entry has already gone. render() then destroys the card.
    if (i >= 0)
        self->m_itens.removeAt(i);
    self->render();
    toast(self, QStringLiteral("Largada excluída"));
}

void ProducaoScreen::encerrarProducao() {
    // Checked before the question and again in encerrar() after it, since a save or delete may be
    // running by the time the user answers.
    if (isSalvando())
        return;
    encerrar(QPointer<ProducaoScreen>(this));
}

QCoro::Task<> ProducaoScreen::encerrar(QPointer<ProducaoScreen> self) {
    AppConfirmOptions o;
    o.title = QStringLiteral("Encerrar produção?");
    o.text = QStringLiteral("Após encerrar, nenhuma largada poderá ser editada nesta viagem.");
    o.action = QStringLiteral("Encerrar");
    o.destructive = true;
    const bool sim = co_await self->perguntar(o);
    if (!self || !sim)
        co_return;
    if (!self->m_id) {
        toast(self, QStringLiteral("Abra uma viagem para encerrar produção"));
        co_return;
    }
    // The button is always on, so these checks come after the question.
    if (self->m_itens.isEmpty() || self->temAberta()) {
        toast(self, QStringLiteral("Salve todas as largadas antes de encerrar produção"));
        co_return;
    }
    if (self->isSalvando())
        co_return;
    // Repository, container and id are copied out so that sending the close and refreshing the
    // trips do not reach through the screen.
    auto repo = self->m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&self->m_container);
    const QString id = *self->m_id;
    AppWrite<Viagem> w;
    w.intent = id;
    w.send = [repo, id](QString chave) { return repo->encerrarProducao(id, IdempotencyKey(chave)); };
    // Refreshing the trips needs only the container, while onSuccess needs the screen, so each
    // checks its own guarded pointer.
    w.settle = [container, id](const Viagem&) {
        if (container)
            invalidarViagens(*container, id);
    };
    w.successText = [](const Viagem&) { return QStringLiteral("Produção encerrada"); };
    w.onSuccess = [self](const Viagem&) {
        if (!self)
            return;
        // Closes the screen at once, without waiting for the trip's new status, and nothing here
        // sets it back. While the status still reads EmViagem, even an administrator is read-only;
        // once it reads Descarregando, podeManterProducaoEncerrada() lets them edit again.
        self->m_producaoEncerrada = true;
        self->render();
    };
    self->m_encerramento->run(std::move(w));
}

#include "moc_producao_screen.cpp"
