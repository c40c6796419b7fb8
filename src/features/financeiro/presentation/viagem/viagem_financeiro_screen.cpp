/*
 * Runs the trip financial screen: it loads the trip and its expenses, keeps the form's choices and
 * redraws everything from that state. The constructor builds the widgets, then a consumer starts
 * onInputs, which collects the registers, the role and the permissions; the trip and the expense
 * list arrive through two async sections. All of these store what they received in members and
 * call render, which works out the phase status afresh and passes it to the form and the footer. A
 * single form widget moves between the phase sections. Since render can be called before
 * construction ends, it does nothing until the consumer and the form exist.
 */
#include "features/financeiro/presentation/viagem/viagem_financeiro_screen.h"

#include "core/auth/session_providers.h"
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

// References to the entries in AppPermissions, not copies. The first three are asked with true as
// the second argument of pode, closing with false; podeFecharViagem holds that difference.
const AppPermissionTarget& kLancar = AppPermissions::financeiroViagemFinanceiroLancar;
const AppPermissionTarget& kEditar = AppPermissions::financeiroViagemFinanceiroEditar;
const AppPermissionTarget& kExcluir = AppPermissions::financeiroViagemFinanceiroExcluir;
const AppPermissionTarget& kFechar = AppPermissions::financeiroViagemFinanceiroFechar;

} // namespace

// ------------------------------------------------------------------------------------------------ screen

ViagemFinanceiroScreen::ViagemFinanceiroScreen(ProviderContainer& container, Router& router,
                                               std::optional<QString> viagemId, bool abrirNovaDespesa,
                                               QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_pedidoNovaDespesa(abrirNovaDespesa),
      m_chaveFechamento(generateIdempotencyKey()) {
    setObjectName(QStringLiteral("ViagemFinanceiroScreen"));
    // An empty id counts as none, so a set m_id is not empty and the rest of the screen need only
    // test whether it is there.
    if (viagemId && !viagemId->isEmpty())
        m_id = *viagemId;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(800);
    outer->addWidget(m_scaffold);

    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("Financeiro");
    topbar.subtitle = m_id ? QStringLiteral("Carregando...") : QStringLiteral("Financeiro da viagem");
    // The top bar keeps this callback, so it holds a guarded pointer and does nothing if the
    // screen is already gone.
    QPointer<ViagemFinanceiroScreen> eu(this);
    topbar.onChipTap = [eu] {
        if (eu)
            eu->tocarChip();
    };
    // Going back needs the router alone, so the callback captures its address and does not depend
    // on the screen. The router must outlive the top bar.
    Router* routerPtr = &router;
    topbar.onBack = [routerPtr] {
        if (routerPtr->canPop())
            routerPtr->pop();
    };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_nav = m_scaffold->useAppBottomNav(container, router, QStringLiteral("viagens"));
    setHeading(QStringLiteral("Financeiro da Viagem"), topbar.subtitle.value_or(QString()));

    // Comes before the first draw, because renderRodape asks m_acaoViagem whether it is busy
    // without checking for null.
    criarEscritas();

    QWidget* corpo = buildCorpo();
    if (m_id) {
        // The whole page waits for the trip the first time and shows its failure while it has none; a
        // reload keeps the page and what is typed in the form.
        AppAsyncSectionBase::Options gate;
        gate.whileReloading = AppAsyncSectionBase::WhileReloading::KeepData;
        gate.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
        m_gate = new AppAsyncSection<Viagem>(
            container, viagemDetalheProvider(*m_id), corpo,
            [this](const Viagem& v) {
                // The trip is copied into the screen, so the status, the title and the footer can
                // go on reading it between deliveries.
                m_viagem = v;
                render();
            },
            gate);
        m_gate->setObjectName(QStringLiteral("viagemSection"));
        // The heading also depends on the loading and error states, in which the callback above
        // has no trip to deliver, so it is refreshed whenever the section draws.
        connect(m_gate, &AppAsyncSectionBase::rendered, this, [this] {
            showHeading();
            render();
        });
        m_scaffold->addSection(m_gate);
    } else {
        // With no trip there is nothing to wait for: the body shows at once and resolveStatus is
        // told that the trip is missing.
        m_scaffold->addSection(corpo);
    }
    m_scaffold->addSpacing(80);
    m_scaffold->addStretch();

    // The first run is a separate call because onInputs reads through m_consumer, which has to be
    // assigned by then. From here on render no longer returns early.
    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
    showHeading();
}

ViagemFinanceiroScreen::~ViagemFinanceiroScreen() = default;

// Builds the page from top to bottom, and the order matters: the sections must exist before
// vigiarDespesas rearranges the first one, and the footer before restyle colours its label. The
// constructor hands the returned widget to the trip's section or straight to the scaffold.
QWidget* ViagemFinanceiroScreen::buildCorpo() {
    auto* corpo = new QWidget;
    auto* l = new QVBoxLayout(corpo);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);

    auto* chipRow = new QHBoxLayout;
    m_chip = new AppStatusBadge(QString(), AppBadgeVariant::Info, true);
    m_chip->setObjectName(QStringLiteral("chip"));
    // The badge's click is caught in eventFilter, which sends it on to tocarChip.
    m_chip->installEventFilter(this);
    chipRow->addWidget(m_chip);
    chipRow->addStretch();
    l->addLayout(chipRow);

    auto* bannerBody = new QWidget;
    auto* bl = new QHBoxLayout(bannerBody);
    bl->setContentsMargins(0, 0, 0, 0);
    auto* lock = new QLabel;
    lock->setObjectName(QStringLiteral("bannerIcone"));
    bl->addWidget(lock);
    auto* bannerText = rotulo(QStringLiteral("Financeiro fechado — somente visualização"), 14, true);
    bannerText->setObjectName(QStringLiteral("bannerTexto"));
    bl->addWidget(bannerText, 1);
    m_banner = AppCard::alert(bannerBody);
    m_banner->setObjectName(QStringLiteral("fechadaBanner"));
    l->addWidget(m_banner);

    // The form is created here but not placed in the page; renderForm puts it in the slot of the
    // section that takes entries.
    buildForm();

    m_pre = new DespesasSection(kPreSaida, QStringLiteral("Pré-saída"), QStringLiteral("pre_"));
    m_desc = new DespesasSection(kDescarga, QStringLiteral("Descarga"), QStringLiteral("desc_"));
    m_pos = new DespesasSection(kPosChegada, QStringLiteral("Pós-chegada"), QStringLiteral("pos_"));
    for (DespesasSection* s : {m_pre, m_desc, m_pos}) {
        // The origin is copied into the handler, so a click opens an entry for the phase of its
        // own section.
        const QString origem = s->origem();
        connect(s->adicionar(), &QPushButton::clicked, this, [this, origem] { abrirNovoLancamento(origem); });
    }
    // Without a trip no expense list is read and the sections stay empty.
    if (m_id)
        vigiarDespesas(*m_id);
    l->addWidget(m_pre);
    l->addSpacing(8);
    l->addWidget(m_desc);
    l->addSpacing(8);
    l->addWidget(m_pos);
    l->addWidget(buildRodape());
    restyle();
    // Colours applied by hand need restyle again on a theme change, and render then redraws the
    // rest from the current state.
    new TokenContextWatcher(corpo, [this] {
        restyle();
        render();
    });
    return corpo;
}

// The entry form; what is chosen in its lists is kept by the screen, which refills them on every draw.
void ViagemFinanceiroScreen::buildForm() {
    m_form = new DespesaFormCard;
    // `activated` comes from the user's own choice and not from the refill in preencher, so a
    // redraw cannot overwrite what is stored. Picking the hint, index 0, leaves the stored
    // category as it was, and the next refill shows it again.
    connect(m_form->categoria(), &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            m_categoria = m_form->categoria()->itemData(i).toString();
    });
    // The supplier is kept by name, which is also the value renderForm gives its entries; the
    // payment method below is kept by id.
    connect(m_form->fornecedor(), &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            m_fornecedorNome = m_form->fornecedor()->itemData(i).toString();
    });
    connect(m_form->formaPagamento(), &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            m_formaPagtoId = m_form->formaPagamento()->itemData(i).toString();
    });
    connect(m_form->calendario(), &QToolButton::clicked, this, &ViagemFinanceiroScreen::pickVencimento);
    connect(m_form->salvar(), &QPushButton::clicked, this, &ViagemFinanceiroScreen::salvar);
    // The lambdas keep the bool carried by `clicked` away from clearForm, whose argument elsewhere
    // names the phase of the new entry.
    connect(m_form->cancelar(), &QPushButton::clicked, this, [this] { clearForm(); });
    connect(m_form->fechar(), &QToolButton::clicked, this, [this] { clearForm(); });
}

// The pre-departure section shows the expense list's first load and its failure; the other two read the
// same list and show only what it holds.
void ViagemFinanceiroScreen::vigiarDespesas(const QString& viagemId) {
    // The cards and the empty box move out of the section's body into a container of their own,
    // which the async section can then replace with its loading or error view. The section object
    // still points to both widgets, so mostrar and mostrarVazio go on working on them.
    auto* conteudo = new QWidget;
    auto* cl = new QVBoxLayout(conteudo);
    cl->setContentsMargins(0, 0, 0, 0);
    m_pre->corpo()->removeWidget(m_pre->cards());
    m_pre->corpo()->removeWidget(m_pre->vazio());
    cl->addWidget(m_pre->cards());
    cl->addWidget(m_pre->vazio());
    AppAsyncSectionBase::Options lista;
    // A reload after a write leaves the rows in place, and so does a reload that fails.
    lista.whileReloading = AppAsyncSectionBase::WhileReloading::KeepData;
    lista.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    m_despesasSection = new AppAsyncSection<QList<Despesa>>(
        m_container, despesasViagemProvider(viagemId), conteudo,
        [this](const QList<Despesa>& lista) {
            // The list is rebuilt whole at each delivery, so an entry deleted elsewhere does not
            // linger.
            m_despesas.clear();
            for (const Despesa& d : lista)
                m_despesas.append(DespesaEntry::fromApi(d));
            // Lets the footer tell a trip without expenses from a list still on its way; the
            // release button depends on it.
            m_despesasCarregadas = true;
            render();
        },
        lista);
    m_despesasSection->setObjectName(QStringLiteral("despesasSection"));
    connect(m_despesasSection, &AppAsyncSectionBase::rendered, this, [this] { render(); });
    m_pre->corpo()->addWidget(m_despesasSection);
}

// Reapplies the colours that were set by hand. The banner's icon is a pixmap already tinted and
// sized for the screen's pixel ratio, so it has to be drawn anew, not just recoloured.
void ViagemFinanceiroScreen::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    if (m_liberarMotivo)
        setTextColor(m_liberarMotivo, c.textSecondary());
    if (m_banner) {
        for (QLabel* l : m_banner->findChildren<QLabel*>())
            setTextColor(l, c.warning());
        if (auto* icone = m_banner->findChild<QLabel*>(QStringLiteral("bannerIcone")))
            icone->setPixmap(tintedPixmap(appIcon(AppGlyph::Info), 18, c.warning(), devicePixelRatioF()));
    }
}

// Adapts the page to the window's width. layoutAtalhos uses the grid without a null check, so a
// resize must not be delivered before buildCorpo has run.
void ViagemFinanceiroScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutAtalhos();
    const bool estreita = !AppColorsCtx::isWide(this);
    // The footer's own back button is for narrow windows; wide ones hide it.
    if (m_voltar)
        m_voltar->setVisible(estreita);
    // Narrow windows show the status in the top bar's chip.
    if (m_chip)
        m_chip->setVisible(!estreita || !m_topbar);
}

// An origin outside the three phases gives null, so the caller has to check the result.
DespesasSection* ViagemFinanceiroScreen::secao(const QString& origem) const {
    if (origem == kPreSaida)
        return m_pre;
    if (origem == kDescarga)
        return m_desc;
    if (origem == kPosChegada)
        return m_pos;
    return nullptr;
}

QString ViagemFinanceiroScreen::titulo() const {
    return m_scaffold->title();
}

QString ViagemFinanceiroScreen::subtitulo() const {
    return m_scaffold->subtitle();
}

std::optional<QString> ViagemFinanceiroScreen::formOrigem() const {
    return m_formOrigem;
}

// Asks the hidden flags that renderRodape set, so the answer holds even when the screen itself is
// not on display. The shortcuts and the back button do not count.
bool ViagemFinanceiroScreen::temAcaoNoRodape() const {
    return !m_liberar->isHidden() || !m_fecharBtn->isHidden() || !m_continuar->isHidden();
}

void ViagemFinanceiroScreen::setHeading(const QString& title, const QString& subtitle) {
    m_scaffold->setTitle(title);
    m_scaffold->setSubtitle(subtitle);
}

// The narrow bar names the trip; the wide heading is the screen's own.
void ViagemFinanceiroScreen::showHeading() {
    QString titulo = QStringLiteral("Financeiro");
    QString sub;
    // With a trip id the section's state comes first: loading, then failure with its text. Without
    // one there is no section, and the title and subtitle come from resolveStatus and
    // tituloFinanceiro with no trip.
    if (m_gate && m_gate->state() == AppAsyncSectionBase::State::Loading) {
        sub = QStringLiteral("Carregando...");
    } else if (m_gate && m_gate->state() == AppAsyncSectionBase::State::Error) {
        sub = m_gate->errorText();
    } else {
        const FaseStatus fase =
            resolveStatus(m_viagem ? std::optional(m_viagem->status) : std::nullopt, !m_id, m_acesso.dono);
        titulo = tituloFinanceiro(m_viagem ? std::optional<int>(m_viagem->numero) : std::nullopt);
        sub = fase.subtitulo;
        // Once the boat list is in, the boat's name joins the title: trip 12 on a boat named
        // Aurora reads "Viagem 12 · Aurora". Until then, or for a boat not in the list, the title
        // from tituloFinanceiro stands.
        if (m_viagem && m_nomesBarcos.contains(m_viagem->barcoId))
            titulo = QStringLiteral("Viagem ") + QString::number(m_viagem->numero) + QStringLiteral(" · ") +
                     m_nomesBarcos.value(m_viagem->barcoId);
    }
    // The wide heading keeps a fixed title and carries the trip's title and status together in its
    // subtitle, while the top bar shows them apart.
    setHeading(QStringLiteral("Financeiro da Viagem"), titulo + QStringLiteral(" · ") + sub);
    if (m_topbar) {
        m_topbar->setTitle(titulo);
        m_topbar->setSubtitle(sub);
    }
}

// The registers the form offers and who is looking.
void ViagemFinanceiroScreen::onInputs() {
    // Watching a provider also subscribes to it, so a change in any of these runs the whole method
    // again. A register without a value becomes an empty list: the form can be drawn early and its
    // options fill in as the data arrives.
    const auto& forn = m_consumer->watch(fornecedoresApiProvider);
    const auto& pag = m_consumer->watch(pagamentosProvider);
    const auto& cat = m_consumer->watch(despesaCategoriasProvider);
    m_fornecedores = forn.hasValue() ? forn.value() : QList<FornecedorApiItem>{};
    m_formas = pag.hasValue() ? formasPagamentoUsaveis(pag.value()) : QList<PagamentoItem>{};
    m_categorias = cat.hasValue() ? cat.value() : QList<DespesaCategoriaItem>{};
    m_acesso = acessoAtual(*m_consumer);
    // Until the role is known nothing may be written from here: the controls stay hidden.
    const auto& papel = m_consumer->watch(currentPapelProvider);
    // A role that failed to load counts as unknown, which keeps the writing controls hidden.
    m_papelConhecido = papel.hasValue();
    const auto& mapa = m_consumer->watch(minhasPermissoesProvider);
    // Unlike the flag above, this one also turns true when the role fails to load: it records that
    // the answer is in, good or bad, and that the permission map is no longer loading.
    m_papelResolvido = (papel.hasValue() || papel.hasError()) && !mapa.isLoading();
    // The trip's own boat, which need not be the one selected in the sidebar.
    m_nomesBarcos.clear();
    const auto& barcos = m_consumer->watch(barcosProvider);
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            m_nomesBarcos.insert(b.id, b.nome);
    // The state must be complete before this point: render reads the access and the registers, and
    // showHeading the boat names.
    render();
    showHeading();
}

// Draws the page from the members and can run any number of times. The early return covers calls
// made by the async sections while the constructor is still at work.
void ViagemFinanceiroScreen::render() {
    if (!m_consumer || !m_form)
        return;
    const FaseStatus fase =
        resolveStatus(m_viagem ? std::optional(m_viagem->status) : std::nullopt, !m_id, m_acesso.dono);
    // Each right needs the role to be known first; the permission map is asked only after that.
    const bool podeLancar = m_papelConhecido && m_acesso.pode(kLancar, true);
    const bool podeEditar = m_papelConhecido && m_acesso.pode(kEditar, true);
    const bool podeExcluir = m_papelConhecido && m_acesso.pode(kExcluir, true);

    // With the sales in, the phase's chip text becomes an invitation to close, so it is kept only
    // for a user who may do that; the pointing hand cursor follows the same test.
    const bool chipFecha = fase.vendasLancadas && podeFecharViagem();
    // "Fechar" is an action: whoever may not close the trip reads its status instead.
    const QString chip = fase.vendasLancadas && !chipFecha ? viagemStatusLabel(fase.status) : fase.chip;
    m_chip->setLabel(chip);
    if (m_topbar)
        m_topbar->setChipText(chip);
    m_chip->setCursor(chipFecha ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_banner->setVisible(fase.fechada);
    m_desc->setVisible(fase.mostraDescarga);
    m_pos->setVisible(fase.mostraPosChegada);

    const PorFase porFase = splitDespesas(m_despesas);
    // The handlers given to the rows and the bottom bar may be called later, so each checks this
    // guarded pointer before using the screen.
    const QPointer<ViagemFinanceiroScreen> self(this);
    for (DespesasSection* s : {m_pre, m_desc, m_pos}) {
        const bool aberta = fase.faseAberta(s->origem());
        // The reference points into porFase and copies nothing; porFase lives until render
        // returns, longer than the loop needs it.
        const QList<DespesaEntry>& lista = s == m_pre    ? porFase.preSaida
                                           : s == m_desc ? porFase.descarga
                                                         : porFase.posChegada;
        // A handler stays empty unless the phase is open and the user holds that right, and
        // mostrar receives it as it is. Editing and deleting are judged apart, so a row may get
        // one without the other.
        DespesasSection::Acao editar;
        DespesasSection::Acao excluir;
        if (aberta && podeEditar)
            editar = [self](const DespesaEntry& e) {
                if (self)
                    self->editarDespesa(e);
            };
        if (aberta && podeExcluir)
            excluir = [self](const DespesaEntry& e) {
                if (self)
                    self->excluirDespesa(e);
            };
        s->mostrar(lista, editar, excluir);
        // The add button stands where the form is not, in the open phases of a closed trip.
        const bool entrada = aberta && podeLancar;
        s->adicionar()->setVisible(entrada && fase.fechada && m_formOrigem != s->origem());
        mostrarVazio(s, aberta, lista.isEmpty());
    }
    renderForm(fase);
    renderRodape(fase);

    // Where new expenses go: the bottom bar's add button, and the route's request to open the form once.
    const std::optional<QString> primeira = fase.primeiraFase();
    // The action is replaced at each draw because the first open phase can change with the trip's
    // status. The phase is copied into the function; with no open phase or no right to enter, an
    // empty function takes the place of an earlier one.
    if (m_nav)
        m_nav->setAddAction(podeLancar && primeira ? std::function<void()>([self, origem = *primeira] {
            if (self)
                self->clearForm(origem);
        })
                                                   : std::function<void()>());
    // The request waits through the early draws, when the status or the role is not known yet. The
    // flag is set before the timer is started, so further draws in the meantime do not queue a
    // second opening.
    if (m_pedidoNovaDespesa && !m_novaDespesaAberta && primeira && podeLancar) {
        m_novaDespesaAberta = true;
        // Opening starts from the event loop, after this draw has returned and not in the middle
        // of it. By then the user may already have an entry open, in which case the request gives
        // way to it.
        QTimer::singleShot(0, this, [self, origem = *primeira] {
            if (self && !self->m_formOrigem)
                self->abrirNovoLancamento(origem);
        });
    }
}

// A phase's empty box: what it says, and whether it shows (the open pre-departure phase has the form).
void ViagemFinanceiroScreen::mostrarVazio(DespesasSection* s, bool aberta, bool vazia) {
    QString titulo;
    QString dica;
    if (s == m_pre) {
        // The pre-departure box also serves the screen without a trip, where it says what is
        // missing instead of speaking of expenses.
        if (!m_id) {
            titulo = QStringLiteral("Nenhuma viagem selecionada");
            dica = QStringLiteral("Abra uma viagem para lançar despesas.");
        } else {
            titulo = QStringLiteral("Nenhuma despesa pré-saída");
            dica = QStringLiteral("As despesas pré-saída são lançadas antes da viagem sair.");
        }
        s->vazio()->setVisible(vazia && !aberta);
    } else if (s == m_desc) {
        titulo = QStringLiteral("Nenhuma despesa de descarga");
        dica = aberta ? QStringLiteral("Use o formulário acima para registrar despesas de descarga.")
                      : QStringLiteral("Despesas de descarga aparecerão aqui.");
        // Unlike pre-departure, an open unloading phase keeps its empty box beside the form, with
        // a hint that points to it. The post-arrival phase does the same.
        s->vazio()->setVisible(vazia);
    } else {
        titulo = QStringLiteral("Nenhuma despesa pós-chegada");
        dica = aberta ? QStringLiteral("Use o formulário acima para registrar despesas de desembarque.")
                      : QStringLiteral("Despesas registradas após a chegada aparecerão aqui.");
        s->vazio()->setVisible(vazia);
    }
    s->vazio()->setMessage(titulo);
    s->vazio()->setHint(dica);
}

// Finds the section that takes the form, moves the form there if needed and refills its lists.
// Without such a section the form is hidden.
void ViagemFinanceiroScreen::renderForm(const FaseStatus& fase) {
    const bool podeLancar = m_papelConhecido && m_acesso.pode(kLancar, true);
    DespesasSection* destino = nullptr;
    for (DespesasSection* s : {m_pre, m_desc, m_pos}) {
        const bool entrada = fase.faseAberta(s->origem()) && podeLancar;
        // While the trip is open, the first open phase in page order gets the form. On a closed
        // trip the user has to pick one: if m_formOrigem is the unloading phase, pre-departure is
        // passed over and unloading is taken, and with no phase picked none matches.
        if (entrada && (!fase.fechada || m_formOrigem == s->origem())) {
            destino = s;
            break;
        }
    }
    if (!destino) {
        m_form->hide();
        // Forgetting the section makes the next draw that shows the form place it again.
        m_formSecao.clear();
        return;
    }
    // The form is moved only when its section changes, so ordinary redraws leave it where the user
    // is typing. Being the same widget, it keeps its typed text through a move.
    if (m_formSecao != destino->origem()) {
        destino->formSlot()->addWidget(m_form);
        m_formSecao = destino->origem();
    }
    m_form->show();
    m_form->setEditando(m_editandoId.has_value());

    QList<std::pair<QString, QString>> cats;
    // The chosen category is passed along so that an expense under one no longer offered still
    // shows it when edited; otherwise the dropdown would fall back to the hint.
    const QStringList opcoes = categoriasDisponiveis(m_categorias, m_categoria);
    for (const QString& c : opcoes)
        cats.append({c, c});
    DespesaFormCard::preencher(m_form->categoria(), QStringLiteral("Selecione..."), cats, m_categoria);
    // The advice to register categories shows only while the list is empty; a chosen category is
    // enough to hide it.
    m_form->semCategorias()->setVisible(opcoes.isEmpty());
    QList<std::pair<QString, QString>> forn;
    // The stored name is not added here: a supplier missing from the list shows the hint, while
    // m_fornecedorNome keeps its value.
    for (const QString& n : fornecedorNomes(m_fornecedores))
        forn.append({n, n});
    DespesaFormCard::preencher(m_form->fornecedor(), QStringLiteral("Selecione…"), forn, m_fornecedorNome);
    QList<std::pair<QString, QString>> formas;
    // The id can be dereferenced because onInputs passed the list through formasPagamentoUsaveis,
    // which keeps only methods that have one.
    for (const PagamentoItem& p : m_formas)
        formas.append({*p.id, p.nome});
    DespesaFormCard::preencher(m_form->formaPagamento(), QStringLiteral("Selecione…"), formas,
                               m_formaPagtoId);
}

// Closing is judged by role and map alone: the owner flag does not open it.
bool ViagemFinanceiroScreen::podeFecharViagem() const {
    return m_papelConhecido && m_acesso.pode(kFechar, false);
}

// Serves two watched widgets: the chip, whose mouse release is consumed here, and the shortcuts
// grid, whose resize is only noted and then passed on.
bool ViagemFinanceiroScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_chip && event->type() == QEvent::MouseButtonRelease) {
        tocarChip();
        return true;
    }
    // The grid is checked for null because the chip's filter is installed before the footer
    // exists. The new placement does not repeat itself without end, since layoutAtalhos stops when
    // the column count stays the same.
    if (m_atalhosGrid && watched == m_atalhosGrid->parentWidget() && event->type() == QEvent::Resize)
        layoutAtalhos();
    return QWidget::eventFilter(watched, event);
}

// The status chip closes the trip once its sales are in, for whoever may close it; otherwise it only tells.
void ViagemFinanceiroScreen::tocarChip() {
    // Both the badge on the page and the chip in the top bar lead here. The status and the right
    // to close are worked out again at the tap, so the decision does not rest on the text last
    // drawn.
    const FaseStatus fase =
        resolveStatus(m_viagem ? std::optional(m_viagem->status) : std::nullopt, !m_id, m_acesso.dono);
    if (fase.vendasLancadas && podeFecharViagem())
        fecharViagem();
}

void ViagemFinanceiroScreen::fechar() {
    // Does nothing when there is no earlier screen to return to.
    if (m_router.canPop())
        m_router.pop();
}

#include "moc_viagem_financeiro_screen.cpp"
