/*
 * Lets the user check the fish counted for a trip against its hauls and store the result as the
 * trip's conference. The trip, hauls and conference are read once through the section, tomarItens
 * turns them into m_itens, and from then on the cards edit that list and render() redraws the page
 * from it. Confirming sends the list as a new or updated conference; reopening deletes the stored
 * one and makes the screen read its items again. The flags m_lido, m_confirmada and m_reabrindo
 * decide which of these steps may run, so a handler that changes them has to render afterwards.
 */
#include "features/viagens/presentation/conferencia_screen.h"

#include "core/clock/clock_providers.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "core/storage/preferences.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/cadastros/data/cadastros_repository.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/producao_regras.h"
#include "features/viagens/presentation/vendas_comum.h"
#include "features/viagens/presentation/widgets/conferencia_action_row.h"
#include "features/viagens/presentation/widgets/item_conferencia_card.h"
#include "features/viagens/presentation/widgets/manutencao_conferencia_row.h"
#include "features/viagens/presentation/widgets/selecionar_peixe_sheet.h"
#include "features/viagens/presentation/widgets/somente_leitura_banner.h"
#include "features/viagens/presentation/widgets/totais_conferencia_card.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/widget_style.h"

#include <QDate>
#include <QJsonDocument>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>

namespace {

SnackbarOptions aviso() {
    SnackbarOptions o;
    o.duration = std::chrono::milliseconds(2000);
    return o;
}

void toast(const QWidget* contexto, const QString& mensagem) {
    AppSnackbar::show(contexto, mensagem, aviso());
}

// The day comes from companyToday() and not from the machine's own date, in the yyyy-mm-dd form
// conferenciaBody is given.
QString hoje() {
    return companyToday().toString(QStringLiteral("yyyy-MM-dd"));
}

// The update answers the stored conference, which this screen does not read back.
QCoro::Task<> atualizarConferencia(std::shared_ptr<ViagemRepository> repo, QString viagemId,
                                   QString conferenciaId, Conferencia corpo) {
    // Dropping the answer leaves a plain Task<>, so the send step in confirmar() can return either
    // this task or the one from registrarConferencia. The parameters are held by value in the
    // coroutine's frame, which lets them outlive the caller.
    co_await repo->updateConferencia(std::move(viagemId), std::move(conferenciaId), std::move(corpo));
}

} // namespace

ConferenciaScreen::ConferenciaScreen(ProviderContainer& container, Router& router,
                                     std::optional<QString> viagemId, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_id(std::move(viagemId)),
      m_prefs(container.read(preferencesProvider)) {
    // An empty id becomes none, so the rest of the class only has to test m_id.
    if (m_id && m_id->isEmpty())
        m_id.reset();
    setObjectName(QStringLiteral("conferenciaScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(AppPageScaffold::kDefaultContentWidth);
    outer->addWidget(m_scaffold);

    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("Conferência");
    // The callback belongs to the top bar, so it holds a guarded pointer and does nothing once the
    // screen is gone.
    topbar.onBack = [self = QPointer<ConferenciaScreen>(this)] {
        if (self)
            self->sair();
    };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_scaffold->useAppBottomNav(container, router, QStringLiteral("viagens"));
    m_scaffold->setTitle(QStringLiteral("Conferência"));

    m_banner = SomenteLeituraBanner::conferenciaConfirmada();
    m_scaffold->addSection(m_banner);
    m_manutencao = new ManutencaoConferenciaRow;
    connect(m_manutencao, &ManutencaoConferenciaRow::editarPedido, this,
            &ConferenciaScreen::editarConferencia);
    connect(m_manutencao, &ManutencaoConferenciaRow::reabrirPedido, this,
            &ConferenciaScreen::reabrirConferencia);
    m_scaffold->addSection(m_manutencao);
    // Must run before the section is made, which takes this widget, and before m_vazio is coloured
    // below, since buildCorpo() creates that label.
    QWidget* corpo = buildCorpo();
    // The trip, its hauls and its conference are read through the kit's section (loading, the failure with
    // "Tentar novamente"): hauls that could not be read are never shown as none. Once read, the items are
    // this screen's, counted here: the section stops watching, so a later reload is neither taken nor
    // shown over them.
    m_secao = new AppAsyncMultiSection(container, corpo, [this](AppAsyncSources& s) { lerItens(s); });
    m_secao->setObjectName(QStringLiteral("secaoConferencia"));
    m_scaffold->addSection(m_secao);
    m_acoes = new ConferenciaActionRow;
    connect(m_acoes, &ConferenciaActionRow::confirmarPedido, this, &ConferenciaScreen::confirmar);
    connect(m_acoes, &ConferenciaActionRow::cancelarPedido, this, &ConferenciaScreen::sair);
    m_scaffold->addSection(m_acoes);
    m_scaffold->addSpacing(40);
    m_scaffold->addStretch();
    setTextColor(m_vazio, AppColorsCtx::col(this).textSecondary());
    new TokenContextWatcher(m_vazio,
                            [this] { setTextColor(m_vazio, AppColorsCtx::col(this).textSecondary()); });

    AppMutation::Messages mensagens;
    mensagens.success = AppMutation::successStyle();
    mensagens.success.duration = std::chrono::milliseconds(2000);
    mensagens.failure = aviso();
    m_confirmacao = new AppMutation(this, mensagens);
    // The busy state is read inside render(), so each change of it has to redraw for the action
    // row to show or leave its saving state.
    connect(m_confirmacao, &AppMutation::busyChanged, this, [this] { render(); });

    // Comes after all the widgets and m_confirmacao, because onInputs() ends in render(), which
    // dereferences them without null checks.
    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
    // The page is whole: the section fills from now on.
    m_montada = true;
    m_secao->refresh();
}

// What the hauls and the conference give (the totals, an item card per fish, "Adicionar peixe não
// lançado", the empty text), in the page's own spacing.
QWidget* ConferenciaScreen::buildCorpo() {
    auto* corpo = new QWidget;
    auto* corpoLayout = new QVBoxLayout(corpo);
    corpoLayout->setContentsMargins(0, 0, 0, 0);
    corpoLayout->setSpacing(AppPageScaffold::kSectionSpacing);
    m_spinner = AppSpinner::centred(QStringLiteral("carregandoConferencia"));
    corpoLayout->addWidget(m_spinner);
    m_totais = new TotaisConferenciaCard;
    corpoLayout->addWidget(m_totais);
    m_lista = new QWidget;
    m_lista->setObjectName(QStringLiteral("itens"));
    m_listaLayout = new QVBoxLayout(m_lista);
    m_listaLayout->setContentsMargins(0, 0, 0, 0);
    m_listaLayout->setSpacing(10);
    corpoLayout->addWidget(m_lista);
    m_adicionar = new AppButton(QStringLiteral("Adicionar peixe não lançado"), AppButton::Kind::Outlined);
    m_adicionar->setObjectName(QStringLiteral("adicionarPeixe"));
    m_adicionar->setTones({&AppColorsOf::surface, &AppColorsOf::textSecondary, &AppColorsOf::border});
    m_adicionar->setIcon(appIcon(AppGlyph::Plus));
    m_adicionar->setIconSize(QSize(18, 18));
    connect(m_adicionar, &QPushButton::clicked, this, &ConferenciaScreen::adicionarPeixe);
    corpoLayout->addWidget(m_adicionar);
    m_vazio = new QLabel;
    m_vazio->setObjectName(QStringLiteral("vazio"));
    m_vazio->setAlignment(Qt::AlignCenter);
    m_vazio->setWordWrap(true);
    m_vazio->setFont(appFont(14));
    m_vazio->setContentsMargins(0, 28, 0, 28);
    corpoLayout->addWidget(m_vazio);
    return corpo;
}

ConferenciaScreen::~ConferenciaScreen() {
    // Before the items were read there is nothing of the user's to keep, and writing would replace the
    // stored draft with an empty one.
    if (m_id && m_prefs && m_lido)
        salvarRascunho(*m_prefs, *m_id, m_itens, m_confirmada);
}

void ConferenciaScreen::onInputs() {
    // Cleared first so that a trip that is no longer available falls back to the loading heading
    // and an unknown status. m_barcoNome may keep its old text, as render() uses it only when
    // m_numero is set.
    m_status.reset();
    m_numero.reset();
    if (m_id) {
        if (const auto* viagem =
                AppAsyncSectionBase::shownValue(m_consumer->watch(viagemDetalheProvider(*m_id)))) {
            m_status = viagem->status;
            m_numero = viagem->numero;
            m_barcoNome = nomeBarco(*m_consumer, viagem->barcoId);
        }
    }
    const AcessoUsuario acesso = acessoAtual(*m_consumer);
    m_dono = acesso.dono;
    m_podeConfirmar = acesso.pode(AppPermissions::vendasConferenciaConfirmar, true);
    m_podeEditar = acesso.pode(AppPermissions::vendasConferenciaEditar, true);
    m_podeExcluir = acesso.pode(AppPermissions::vendasConferenciaExcluir, true);
    render();
}

void ConferenciaScreen::setHeading(const QString& subtitle) {
    m_scaffold->setSubtitle(subtitle);
    if (m_topbar)
        m_topbar->setSubtitle(subtitle);
}

// Makes a card whose handlers find their item by position: m_cards and m_itens run in parallel,
// and the index is looked up when the signal arrives, not when the card is made. These handlers
// change items but never how many there are. Keep it so, because render() deletes surplus cards
// and could otherwise delete the one that is still emitting.
ItemConferenciaCard* ConferenciaScreen::novoCard() {
    auto* card = new ItemConferenciaCard;
    const auto indice = [this, card] { return int(m_cards.indexOf(card)); };
    connect(card, &ItemConferenciaCard::qtdEditada, this, [this, indice](const QString& texto) {
        // indexOf gives -1 for a card that is not in the list, so both ends of the range are
        // checked before the item is touched.
        const int i = indice();
        if (i < 0 || i >= m_itens.size())
            return;
        ItemConferencia& item = m_itens[i];
        // Stored before temDivergencia() is asked, so the check sees the count just typed.
        item.qtdTexto = texto;
        // A count that now differs opens its justification; nothing here closes it.
        if (item.temDivergencia() && !item.expandido)
            item.expandido = true;
        render();
    });
    connect(card, &ItemConferenciaCard::justificativaEditada, this, [this, indice](const QString& texto) {
        const int i = indice();
        if (i < 0 || i >= m_itens.size())
            return;
        m_itens[i].justificativaTexto = texto;
        render();
    });
    connect(card, &ItemConferenciaCard::conferir, this, [this, indice] { conferirItem(indice()); });
    connect(card, &ItemConferenciaCard::alternar, this, [this, indice] {
        const int i = indice();
        if (i < 0 || i >= m_itens.size())
            return;
        m_itens[i].expandido = !m_itens[i].expandido;
        render();
    });
    connect(card, &ItemConferenciaCard::desbloquear, this, [this, indice] {
        const int i = indice();
        // Unchecking writes no draft by itself.
        if (i < 0 || i >= m_itens.size() || m_readOnly || !m_podeEditar)
            return;
        m_itens[i].conferido = false;
        render();
    });
    return card;
}

// Derives the whole page from the members and can be called at any time after construction. It
// also sets m_readOnly, which the handlers test, so a change to m_confirmada takes effect for them
// only after this has run.
void ConferenciaScreen::render() {
    if (!m_id)
        setHeading(QStringLiteral("Nenhuma viagem selecionada"));
    else if (!m_numero)
        setHeading(QStringLiteral("Carregando viagem..."));
    else
        setHeading(viagemComBarco(*m_numero, m_barcoNome));

    const EstadoConferencia estado =
        resolveEstadoConferencia(m_confirmada, m_conferenciaId.has_value(), m_dono, m_status);
    m_readOnly = estado.confirmada;
    // Confirming and reopening are two separate writes, and either one puts the action row in its
    // saving state.
    const bool salvando = m_confirmacao->isBusy() || m_reabrindo;

    m_banner->setVisible(m_readOnly);
    // Offered on a confirmed conference when its state allows upkeep and the user may edit or
    // delete; the row is then told which of the two applies.
    m_manutencao->setVisible(m_readOnly && estado.podeManterConferencia && (m_podeEditar || m_podeExcluir));
    m_manutencao->mostrar(m_podeEditar, m_podeExcluir);
    const bool carregando = isCarregando();
    m_spinner->setVisible(carregando);

    const bool comItens = !carregando && !m_itens.isEmpty();
    m_totais->setVisible(comItens);
    m_lista->setVisible(comItens);
    m_adicionar->setVisible(comItens && !m_readOnly);
    m_vazio->setVisible(!carregando && m_itens.isEmpty());
    m_vazio->setText(m_id ? QStringLiteral("Nenhuma produção lançada para conferência.")
                          : QStringLiteral("Abra uma viagem para conferir a produção."));
    m_acoes->setVisible(!m_readOnly && !m_itens.isEmpty() && m_podeConfirmar);
    // The label follows the stored id and not m_confirmada: a conference opened for editing keeps
    // its id, so the button says it updates.
    m_acoes->mostrar(m_conferenciaId ? QStringLiteral("Atualizar Conferência")
                                     : QStringLiteral("Confirmar Conferência"),
                     todoConferido(m_itens), salvando);

    if (comItens)
        m_totais->mostrar(totalLancado(m_itens), totalConferido(m_itens), totalDiff(m_itens));
    // Cards are added or removed at the end and the others are reused, so redrawing on each
    // keystroke does not destroy the field being typed in. With 3 cards and 5 items, two cards are
    // appended.
    while (m_cards.size() < m_itens.size()) {
        ItemConferenciaCard* card = novoCard();
        m_cards.append(card);
        m_listaLayout->addWidget(card);
    }
    while (m_cards.size() > m_itens.size())
        delete m_cards.takeLast();
    const bool desbloqueia = !m_readOnly && m_podeEditar;
    for (qsizetype i = 0; i < m_itens.size(); ++i)
        m_cards[i]->mostrar(m_itens[i], m_readOnly, desbloqueia);
}

AppAsyncSectionBase* ConferenciaScreen::secao() const {
    return m_secao;
}

// A press that reaches the page itself takes the focus out of the field being edited.
void ConferenciaScreen::mousePressEvent(QMouseEvent* event) {
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    QWidget::mousePressEvent(event);
}

// ------------------------------------------------------------------------------------------- load

void ConferenciaScreen::lerItens(AppAsyncSources& s) {
    // Until the constructor has finished, nothing is watched or drawn: render() needs m_acoes and
    // m_confirmacao, which are created after the section.
    if (!m_montada)
        return;
    // Without a trip there is nothing to watch; the page only shows its text asking for one to be
    // opened.
    if (!m_id) {
        render();
        return;
    }
    if (!m_lido) {
        // The status decides what may be done: without the trip nothing is offered.
        const auto& viagem = s.watch(viagemDetalheProvider(*m_id));
        const auto& largadas = s.watch(viagemLargadasProvider(*m_id));
        const auto& conferencia = s.watch(viagemConferenciaProvider(*m_id));
        // Checked after all three watches, so each source is already asked for while another is
        // still missing.
        if (!s.ready())
            return;
        // Read again after a write (a reopened conference, a trip that moved): the items come from the
        // answers that follow it.
        if (viagem.isLoading() || largadas.isLoading() || conferencia.isLoading()) {
            // Draws without taking the values at hand. After a reopening these may still include
            // the removed conference, and tomarItens would mark the screen confirmed again.
            render();
            return;
        }
        tomarItens(largadas.value(), conferencia.value());
    }
    render();
}

// Replaces the items and the conference state together. A stored conference wins and starts the
// screen as confirmed; otherwise the items are built from the hauls, the draft is laid over them
// and the screen stays open for counting.
void ConferenciaScreen::tomarItens(const QList<Largada>& largadas,
                                   const std::optional<Conferencia>& conferencia) {
    QList<ItemConferencia> itens;
    if (conferencia) {
        itens = itensFromConferencia(*conferencia);
    } else {
        itens = itensFromAcumulado(buildAcumulado(largadas));
        // The draft counts only while the service holds no conference for the trip.
        try {
            if (const std::optional<QList<QJsonObject>> rascunho = lerRascunho(*m_prefs, *m_id))
                aplicarRascunho(itens, *rascunho);
        } catch (...) {
            // A draft that cannot be read is said; the counts start from the hauls, and leaving stores them.
            toast(this, exceptionText(std::current_exception()));
        }
    }
    m_itens = itens;
    m_lido = true;
    if (conferencia) {
        m_conferenciaId = conferencia->id;
        // An empty date is kept as none, so conferenciaBody can tell a missing date from a stored
        // one; it is given today's date beside it.
        m_dataConferencia =
            conferencia->data.isEmpty() ? std::nullopt : std::optional<QString>(conferencia->data);
        m_confirmada = true;
    } else {
        m_conferenciaId.reset();
        m_dataConferencia.reset();
        m_confirmada = false;
    }
    // Ends what reabrir() started. Only now are the new items in place, so the lock is released
    // and the success told here and not when the deletion was answered.
    if (m_reaberta) {
        m_reaberta = false;
        m_reabrindo = false;
        toast(this, QStringLiteral("Conferência reaberta"));
    }
}

// ------------------------------------------------------------------------------------------- items

void ConferenciaScreen::conferirItem(int indice) {
    // Marks one item as checked. The index may be -1 when it comes from a card's lookup, and a
    // confirmed conference takes no checks.
    if (indice < 0 || indice >= m_itens.size() || m_readOnly)
        return;
    ItemConferencia& item = m_itens[indice];
    // A justification made only of spaces counts as missing. The item is opened so the user sees
    // the field the message speaks of.
    if (item.temDivergencia() && item.justificativaTexto.trimmed().isEmpty()) {
        toast(this, QStringLiteral("Informe a justificativa antes de confirmar"));
        item.expandido = true;
        render();
        return;
    }
    item.conferido = true;
    render();
    // Each check stores the whole list, including counts typed in other items. Typing alone stores
    // nothing; those texts wait for the next check or for the destructor.
    if (m_id)
        salvarRascunho(*m_prefs, *m_id, m_itens, m_confirmada);
}

void ConferenciaScreen::adicionarPeixe() {
    escolherPeixe(QPointer<ConferenciaScreen>(this));
}

// Offers the registered fish that are not yet in the list and appends the chosen one. The screen
// can be closed during either wait, so the coroutine works through self and tests it again after
// each co_await.
QCoro::Task<> ConferenciaScreen::escolherPeixe(QPointer<ConferenciaScreen> self) {
    auto repo = self->m_container.read(cadastrosRepositoryProvider);
    QList<PeixeItem> especies;
    std::exception_ptr erro;
    try {
        especies = co_await repo->listRegister<PeixeItem>(registros::peixes);
    } catch (...) {
        // Held until self has been tested, because the message needs a live screen to be shown on.
        erro = std::current_exception();
    }
    if (!self)
        co_return;
    if (erro) {
        // A failed read is said here, not left to the handler of uncaught failures.
        toast(self, exceptionText(erro));
        co_return;
    }
    QList<PeixeItem> livres;
    // Fish are matched by name, the same text an item carries: with Pacu in the list and Pacu and
    // Dourado registered, only Dourado is offered.
    for (const PeixeItem& p : std::as_const(especies))
        if (std::none_of(self->m_itens.begin(), self->m_itens.end(),
                         [&](const ItemConferencia& i) { return i.peixe == p.nome; }))
            livres.append(p);
    if (livres.isEmpty()) {
        toast(self, QStringLiteral("Todos os peixes cadastrados já foram adicionados"));
        co_return;
    }
    // The sheet is a child of the screen and is deleted with it, so it too is held by a guarded
    // pointer and tested after the wait.
    QPointer<SelecionarPeixeSheet> sheet = new SelecionarPeixeSheet(self, livres);
    sheet->open();
    Q_EMIT self->dialogOpened(sheet);
    const DialogResult r = co_await awaitDialog(sheet);
    std::optional<PeixeItem> escolhido;
    if (sheet) {
        // The choice is copied out before the sheet is released.
        escolhido = sheet->escolhido();
        sheet->deleteLater();
    }
    if (!self || r != DialogResult::Confirmed || !escolhido)
        co_return;
    // The fish has no haul behind it, so it starts with both quantities at zero and is marked as
    // added. It enters the draft at the next check or on leaving.
    self->m_itens.append(ItemConferencia(escolhido->nome, 0, 0, {.adicionado = true}));
    self->render();
}

// ------------------------------------------------------------------------------------------- confirm

void ConferenciaScreen::confirmar() {
    // Sends the conference once every item is checked. The tests are made here as well as through
    // the row's state, so a second request during a write or a reopening is dropped.
    if (m_confirmacao->isBusy() || m_reabrindo)
        return;
    if (m_itens.isEmpty()) {
        toast(this, QStringLiteral("Não há produção lançada para conferir"));
        return;
    }
    if (!todoConferido(m_itens)) {
        toast(this, QStringLiteral("Confirme todos os itens antes de prosseguir"));
        return;
    }
    if (!m_id)
        return;
    // The body, the trip id and the conference id are copied now, so edits made while the write
    // runs do not alter what is sent or retried.
    const Conferencia corpo = conferenciaBody(m_itens, m_dataConferencia, hoje());
    auto repo = m_container.read(viagemRepositoryProvider);
    // The write may end after the screen has gone: the container is only observed and tested
    // before use, while the preferences are kept alive by their shared pointer.
    QPointer<ProviderContainer> container(&m_container);
    std::shared_ptr<Preferences> prefs = m_prefs;
    const QString id = *m_id;
    const std::optional<QString> conferenciaId = m_conferenciaId;
    AppWrite<void> w;
    // The same body retried keeps its key; a changed count is a new intent.
    w.intent = QString::fromUtf8(QJsonDocument(corpo.toJson()).toJson(QJsonDocument::Compact));
    // A known conference id means an update, which takes no key; without one the conference is
    // registered under the key handed in.
    w.send = [repo, id, conferenciaId, corpo](QString chave) -> QCoro::Task<> {
        if (conferenciaId)
            return atualizarConferencia(repo, id, *conferenciaId, corpo);
        return repo->registrarConferencia(id, corpo, IdempotencyKey(chave));
    };
    // Even when the screen has gone: no draft is left behind, and the trip reads its new status.
    w.settle = [container, prefs, id] {
        // The draft goes first, so a read set off by the invalidation below cannot find the old
        // one.
        limparRascunho(*prefs, id);
        if (container)
            invalidarViagens(*container, id);
    };
    w.successText = [] { return QStringLiteral("Conferência confirmada"); };
    QPointer<ConferenciaScreen> self(this);
    w.onSuccess = [self] {
        if (!self)
            return;
        // Turns the page read-only at once, so nothing can be edited during the short delay before
        // it closes.
        self->m_confirmada = true;
        self->render();
        // With the screen as the timer's context, the call is dropped if the user has already
        // left.
        QTimer::singleShot(kSaidaAposConfirmarMs, self, [self] {
            if (self)
                self->sair();
        });
    };
    m_confirmacao->run(std::move(w));
}

// Opens the confirmed conference for changes on this screen only; nothing is sent. Since
// m_conferenciaId stays, the next confirmation updates it. Leaving before that keeps the stored
// version, because tomarItens does not read the draft while a conference exists.
void ConferenciaScreen::editarConferencia() {
    m_confirmada = false;
    render();
}

void ConferenciaScreen::reabrirConferencia() {
    if (!m_id || !m_conferenciaId || m_confirmacao->isBusy() || m_reabrindo)
        return;
    reabrir(QPointer<ConferenciaScreen>(this), QPointer<ProviderContainer>(&m_container));
}

// Asks for confirmation, deletes the conference and sets up the new read. The container is passed
// apart from the screen, so the trip is still invalidated when the screen closes during the
// deletion.
QCoro::Task<> ConferenciaScreen::reabrir(QPointer<ConferenciaScreen> self,
                                         QPointer<ProviderContainer> container) {
    AppConfirmOptions o;
    o.title = QStringLiteral("Reabrir conferência?");
    o.text = QStringLiteral("A conferência será removida e a viagem voltará para conferência aberta.");
    o.action = QStringLiteral("Reabrir");
    o.destructive = true;
    QPointer<AppDialog> dialog = AppDialog::confirmation(self, o);
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    const DialogResult r = co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    // m_reabrindo is tested again because another confirmation may have been accepted while this
    // dialog was open.
    if (!self || r != DialogResult::Confirmed || self->m_reabrindo)
        co_return;
    // Both ids are copied into the coroutine's frame: the request goes on using them by reference
    // even if the screen is destroyed meanwhile.
    const QString id = *self->m_id;
    const QString conferenciaId = *self->m_conferenciaId;
    auto repo = self->m_container.read(viagemRepositoryProvider);
    // Set before the request is awaited, so confirming and reopening are refused from this point.
    // On success it stays set until tomarItens has the new items.
    self->m_reabrindo = true;
    self->render();
    std::exception_ptr erro;
    try {
        // Named first: g++ 12 destroys twice what is built inside a co_await expression.
        const IdempotencyKey chave = self->m_reabertura.keyFor(conferenciaId.toUtf8());
        // Capturing by reference holds because repo, the ids and the key live in this frame, which
        // lasts until the awaited write ends.
        const std::function<QCoro::Task<void>()> enviarEscrita = [&] {
            return repo->deleteConferencia(id, conferenciaId, chave);
        };
        const QString assuntoEscrita = QStringLiteral("Conferência");
        co_await PendingWrites::track<void>(self.data(), assuntoEscrita, enviarEscrita);
    } catch (...) {
        erro = std::current_exception();
    }
    // m_lido is cleared before the trip is invalidated below; otherwise lerItens would skip its
    // sources and keep the old items.
    if (!erro && self) {
        self->m_reabertura.succeeded();
        // The items come from the hauls and the draft again, once the trip's reads that follow the
        // removal are in; the section says so then.
        self->m_lido = false;
        self->m_reaberta = true;
    }
    if (!erro && container)
        invalidarViagens(*container, id);
    if (!self)
        co_return;
    // A failed removal leaves m_lido and the items as they were, so only the lock has to be
    // released for the user to try again.
    if (erro) {
        toast(self, exceptionText(erro));
        self->m_reabrindo = false;
        self->render();
        co_return;
    }
    // Runs after the invalidation, so the section watches its sources again and waits for the
    // answers that follow the removal.
    self->m_secao->refresh();
}

void ConferenciaScreen::sair() {
    // Does nothing when this is the only page on the stack, which also makes a late call from the
    // closing timer harmless there.
    if (m_router.canPop())
        m_router.pop();
}

#include "moc_conferencia_screen.cpp"
