/*
 * Builds the dashboard page from one builder per slot, keeps it in step with its inputs and
 * carries approval decisions through to the repository. Boats, the selected boat, permissions and
 * window width all arrive in onInputs, which stores the result in members and then either rebuilds
 * the page or hands the new boat to the cards in place. Cards receive a context holding the shared
 * state and a callback that opens the modal; the modal's signal leads to decidir, which sends the
 * write through a mutation kept per decision and item. Builders and documents must exist before
 * the first onInputs, because that run builds the page.
 */
#include "features/home/presentation/home_screen.h"

#include "core/reporting/error_reporter.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/home/data/home_figuras.h"
#include "features/home/presentation/cards/home_acerto_card.h"
#include "features/home/presentation/cards/home_aprovacoes_card.h"
#include "features/home/presentation/cards/home_atalhos_cards.h"
#include "features/home/presentation/cards/home_bonus_mestre_card.h"
#include "features/home/presentation/cards/home_caixa_cheque_card.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "features/home/presentation/cards/home_consolidado_card.h"
#include "features/home/presentation/cards/home_documentos.h"
#include "features/home/presentation/cards/home_kpi_grid_card.h"
#include "features/home/presentation/cards/home_kpi_principal_card.h"
#include "features/home/presentation/cards/home_manutencao_card.h"
#include "features/home/presentation/cards/home_quatorze_card.h"
#include "features/home/presentation/cards/home_vencimentos_card.h"
#include "features/home/presentation/cards/home_viagens_andamento_card.h"
#include "features/home/presentation/home_aprovacao_modal.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Quillmar");
const QString kSubtitulo = QStringLiteral("Painel financeiro e operacional");
// How far a drag at the top of the narrow list must pull down to refresh.
constexpr int kPuxarParaAtualizar = 64;

// These texts start the keys of m_mutacoes and the write intents, so the four must stay distinct:
// approving expense 7 gives "aprovar-despesa:7", refusing it "recusar-despesa:7". The switch has
// no default, which lets a compiler warn about an enumerator without a name; a value outside the
// enum ends in the empty string.
QString nomeDecisao(DecisaoAprovacao d) {
    switch (d) {
    case DecisaoAprovacao::AprovarDespesa:
        return QStringLiteral("aprovar-despesa");
    case DecisaoAprovacao::AutorizarConta:
        return QStringLiteral("autorizar-conta");
    case DecisaoAprovacao::RecusarDespesa:
        return QStringLiteral("recusar-despesa");
    case DecisaoAprovacao::RecusarConta:
        return QStringLiteral("recusar-conta");
    }
    return {};
}

// Everything is taken by value because this is a coroutine: its frame keeps its own copies across
// co_await, when the caller's objects may be gone. Only the two approving calls carry the version
// the user saw; recusarDespesa sends the id and the key, recusarAutorizacao the id alone.
QCoro::Task<> enviarDecisao(std::shared_ptr<FinanceiroRepository> repo, DecisaoAprovacao decisao, QString id,
                            std::optional<qint64> versao, QString chave) {
    switch (decisao) {
    case DecisaoAprovacao::AprovarDespesa:
        co_await repo->aprovarDespesa(id, versao, chave);
        break;
    case DecisaoAprovacao::AutorizarConta:
        co_await repo->autorizarPagamento(id, versao, chave);
        break;
    case DecisaoAprovacao::RecusarDespesa:
        co_await repo->recusarDespesa(id, chave);
        break;
    case DecisaoAprovacao::RecusarConta:
        co_await repo->recusarAutorizacao(id);
        break;
    }
}

} // namespace

HomeScreen::HomeScreen(ProviderContainer& container, Router& router, std::function<QWidget*()> banner,
                       QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_banner(std::move(banner)) {
    setObjectName(QStringLiteral("HomeScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(kHomeConteudoMaximo);
    outer->addWidget(m_scaffold);

    AppPageTopBarOptions topbar;
    topbar.title = kTitulo;
    topbar.subtitle = kSubtitulo;
    QPointer<HomeScreen> eu(this);
    topbar.onRefresh = [eu] {
        if (eu)
            eu->refresh();
    };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    if (m_topbar)
        m_topbar->setShowBarcoChip(true);
    m_nav = m_scaffold->useAppBottomNav(container, router, QStringLiteral("home"));
    m_scaffold->setTitle(kTitulo);
    m_scaffold->setSubtitle(kSubtitulo);

    // The host is the fixed place of the page: each rebuild swaps m_corpo inside it, while the
    // scaffold, the bars and the event filter on the viewport are set up once.
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("homeCorpo"));
    m_host = new QVBoxLayout(host);
    m_host->setContentsMargins(0, 0, 0, 0);
    m_scaffold->addSection(host);
    m_scaffold->addStretch();
    // The narrow list can always be pulled from its top, however short its content.
    m_scaffold->scrollArea()->viewport()->installEventFilter(this);

    // Registering a builder creates no widget; it runs when a page containing its slot is built.
    // Most narrow and wide variants are separate slots sharing one card class, told apart by the
    // flag passed here, so a change to such a class shows in both layouts.
    m_construtores = {
        {HomeSlot::KpiPrincipal, [](const HomeCardContexto& c) { return new HomeKpiPrincipalCard(c); }},
        {HomeSlot::KpiGrid3, [](const HomeCardContexto& c) { return new HomeKpiGridCard(c); }},
        {HomeSlot::AprovacaoContas,
         [](const HomeCardContexto& c) {
             return new HomeAprovacoesCard(c, HomeAprovacoesCard::Tipo::Contas);
         }},
        {HomeSlot::AprovacaoDespesas,
         [](const HomeCardContexto& c) {
             return new HomeAprovacoesCard(c, HomeAprovacoesCard::Tipo::Despesas);
         }},
        {HomeSlot::Vencimentos, [](const HomeCardContexto& c) { return new HomeVencimentosCard(c, false); }},
        {HomeSlot::DesktopVencimentos,
         [](const HomeCardContexto& c) { return new HomeVencimentosCard(c, true); }},
        {HomeSlot::ViagensAndamento,
         [](const HomeCardContexto& c) { return new HomeViagensAndamentoCard(c, false); }},
        {HomeSlot::DesktopViagensAndamento,
         [](const HomeCardContexto& c) { return new HomeViagensAndamentoCard(c, true); }},
        {HomeSlot::Reservas, [](const HomeCardContexto& c) { return new HomeReservasCard(c, false); }},
        {HomeSlot::DesktopReservas, [](const HomeCardContexto& c) { return new HomeReservasCard(c, true); }},
        {HomeSlot::ConsolidadoFinal,
         [](const HomeCardContexto& c) { return new HomeConsolidadoCard(c, false); }},
        {HomeSlot::DesktopConsolidado,
         [](const HomeCardContexto& c) { return new HomeConsolidadoCard(c, true); }},
        {HomeSlot::CaixaCheque, [](const HomeCardContexto& c) { return new HomeCaixaChequeCard(c, false); }},
        {HomeSlot::DesktopCaixaCheque,
         [](const HomeCardContexto& c) { return new HomeCaixaChequeCard(c, true); }},
        {HomeSlot::AcertoTripulacao,
         [](const HomeCardContexto& c) { return new HomeAcertoCard(c, HomeAcertoCard::Lado::Tripulacao); }},
        {HomeSlot::AcertoDono,
         [](const HomeCardContexto& c) { return new HomeAcertoCard(c, HomeAcertoCard::Lado::Dono); }},
        {HomeSlot::BonusMestre, [](const HomeCardContexto& c) { return new HomeBonusMestreCard(c); }},
        {HomeSlot::Quatorze, [](const HomeCardContexto& c) { return new HomeQuatorzeCard(c); }},
        {HomeSlot::FechamentoManut, [](const HomeCardContexto& c) { return new HomeManutencaoCard(c); }},
    };
    // Owned by the screen and not by m_corpo, so it outlives page rebuilds. It must exist before
    // the consumer's first run, since contexto hands this pointer to the cards.
    m_documentos = new HomeDocumentos(&m_estado, this);

    // onInputs reads through m_consumer, so the first run is asked for on the next line, once the
    // pointer has been stored.
    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
    // Crossing 1024 changes the layout; crossing 1280 the gap between the columns.
    new TokenContextWatcher(this, [this] { onInputs(); }, {kHomeLarguraGapLargo});
}

HomeScreen::~HomeScreen() {
    // The open modal goes away with its context (the kit's panel does that); it must not call back into a
    // screen that is being destroyed.
    if (m_modal)
        disconnect(m_modal, nullptr, this, nullptr);
}

HomeAprovacaoModal* HomeScreen::modal() const {
    return m_modal.data();
}

// Replaces the builder the slot had and remakes the whole page at once, even if the slot is not in
// the current layout. An empty builder leaves the slot blank, because construirSlot tests it
// before calling.
void HomeScreen::setCartao(HomeSlot slot, Construtor construtor) {
    m_construtores.insert(slot, std::move(construtor));
    reconstruir();
}

// Runs again when a watched provider changes or the window crosses a watched width. New values are
// compared with the stored ones, and the page is touched only where they differ.
void HomeScreen::onInputs() {
    // A boats list still loading or failed counts as no boats: the figures take their no-boat forms.
    const auto& barcos = m_consumer->watch(barcosProvider);
    const QList<Barco> lista = barcos.hasValue() ? barcos.value() : QList<Barco>{};
    const std::optional<QString> selecionado = m_consumer->watch(selectedBarcoProvider);
    const BarcoDoPainel painel = barcoDoPainel(lista, selecionado);
    if (painel.escrever && painel.barco) {
        // After the build, so the rest of the application follows the dashboard's choice.
        const QString id = painel.barco->id;
        QPointer<HomeScreen> eu(this);
        QTimer::singleShot(0, this, [eu, id] {
            if (eu)
                eu->m_container.notifier(selectedBarcoProvider).select(id);
        });
    }
    // The dashboard's own checks never let the account owner through by the flag alone.
    const AcessoUsuario acesso = acessoAtual(*m_consumer);
    HomeGates gates;
    gates.aprovarSaida = acesso.pode(AppPermissions::financeiroCaixaAprovarSaida, false);
    gates.verCaixaCheque = acesso.pode(AppPermissions::painelCaixaChequeVer, false);
    const HomeLayout layout = homeLayout(AppColorsCtx::windowWidth(this), gates);

    // Read before m_barco is overwritten below. Only ids are compared: a reload that brings the
    // same boat with other data still updates m_barco but neither rebuilds the page nor calls the
    // cards.
    const std::optional<QString> antes = m_barco ? std::optional<QString>(m_barco->id) : std::nullopt;
    const std::optional<QString> agora =
        painel.barco ? std::optional<QString>(painel.barco->id) : std::nullopt;
    // m_construida forces the first build even if the gates and layout equal their default values.
    // Afterwards a resize from 1100 to 1200 keeps the page, while one from 1200 to 1300 changes
    // the gap and remakes it.
    const bool mudouPagina = !m_construida || gates.aprovarSaida != m_gates.aprovarSaida ||
                             gates.verCaixaCheque != m_gates.verCaixaCheque ||
                             layout.largo != m_layout.largo || layout.gap != m_layout.gap;
    const bool mudouBarco = antes != agora;
    // Stored before any rebuilding: reconstruir, seguirBarco and contexto take the boat, gates and
    // layout from these members, not from arguments.
    m_barco = painel.barco;
    m_gates = gates;
    m_layout = layout;
    if (m_modal)
        m_modal->setPodeAprovar(gates.aprovarSaida);
    // The order of the tests matters. seguirBarco acts on the cards, so it runs only when the boat
    // alone changed; when the page is to be remade anyway, the old cards are not moved first.
    if (mudouPagina || (mudouBarco && !seguirBarco()))
        reconstruir();
}

bool HomeScreen::seguirBarco() {
    // A card left out when it failed could build for the new boat: the page is made again.
    if (m_algumFalhou)
        return false;
    // Two passes, so that it is all or nothing: if the third of five cards cannot follow, the
    // function returns before the first two have been given the new boat. The banner and the
    // section title are not in m_cartoes and so never force a rebuild.
    QList<HomeCartaoDoBarco*> cartoes;
    for (QWidget* w : std::as_const(m_cartoes)) {
        auto* c = dynamic_cast<HomeCartaoDoBarco*>(w);
        if (!c)
            return false;
        cartoes.append(c);
    }
    const std::optional<QString> id = m_barco ? std::optional<QString>(m_barco->id) : std::nullopt;
    for (HomeCartaoDoBarco* c : cartoes)
        c->seguirBarco(id);
    return true;
}

// A fresh context is made for each card, with the boat and gates as they are now; a later boat
// reaches the card through seguirBarco. The state is passed by pointer to a member that
// reconstruir does not reset, so what cards keep there survives a rebuild.
HomeCardContexto HomeScreen::contexto() {
    HomeCardContexto c;
    c.container = &m_container;
    c.router = &m_router;
    c.barcoId = m_barco ? std::optional<QString>(m_barco->id) : std::nullopt;
    c.gates = m_gates;
    c.estado = &m_estado;
    c.tela = this;
    c.documentos = m_documentos;
    QPointer<HomeScreen> eu(this);
    c.abrirAprovacao = [eu](const AprovacaoInfo& info) {
        if (eu)
            eu->abrirAprovacao(info);
    };
    return c;
}

void HomeScreen::reconstruir() {
    m_construida = true;
    m_algumFalhou = false;
    // The old page is hidden at once so that it takes no room beside the new one, and deleted
    // later because the rebuild may have been started from one of its own widgets.
    if (m_corpo) {
        m_corpo->hide();
        m_corpo->deleteLater();
    }
    // The map holds plain pointers into the old page; they must go before the new cards are
    // registered, or a slot no longer shown would keep a dangling one.
    m_cartoes.clear();
    m_corpo = new QWidget;
    m_corpo->setObjectName(m_layout.largo ? QStringLiteral("homeLargo") : QStringLiteral("homeEstreito"));
    // Builds the slots in list order and skips those that give no widget. The closing stretch
    // keeps the cards at the top when the column is taller than they are.
    const auto coluna = [this](const QList<HomeSlot>& lista, QWidget* dono) {
        auto* col = new QVBoxLayout(dono);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(10);
        for (HomeSlot s : lista)
            if (QWidget* w = construirSlot(s))
                col->addWidget(w);
        col->addStretch();
    };
    if (m_layout.largo) {
        auto* linha = new QHBoxLayout(m_corpo);
        linha->setContentsMargins(0, 0, 0, 0);
        linha->setSpacing(m_layout.gap);
        auto* esquerda = new QWidget;
        esquerda->setObjectName(QStringLiteral("colunaEsquerda"));
        auto* direita = new QWidget;
        direita->setObjectName(QStringLiteral("colunaDireita"));
        coluna(m_layout.esquerda, esquerda);
        coluna(m_layout.direita, direita);
        linha->addWidget(esquerda, kHomeParteEsquerda, Qt::AlignTop);
        linha->addWidget(direita, kHomeParteDireita, Qt::AlignTop);
    } else {
        // The narrow page is a single column, and its whole order comes from the left list; the
        // right list is not read.
        coluna(m_layout.esquerda, m_corpo);
    }
    m_host->addWidget(m_corpo);
    Q_EMIT reconstruida();
}

// Null means the slot adds nothing to its column. Only widgets that come from m_construtores and
// were built without an exception enter m_cartoes, so cartao() gives null for the banner and the
// title.
QWidget* HomeScreen::construirSlot(HomeSlot slot) {
    if (slot == HomeSlot::Banner)
        return m_banner ? m_banner() : nullptr;
    if (slot == HomeSlot::PendenciasTitulo) {
        QWidget* t = homeTituloSecao(AppGlyph::Info, QStringLiteral("Pendências"));
        t->setObjectName(QStringLiteral("pendenciasTitulo"));
        return t;
    }
    // For a slot that is not registered, value() returns an empty function, which the test below
    // catches; calling it would throw.
    const auto construtor = m_construtores.value(slot);
    if (!construtor)
        return nullptr;
    const HomeCardContexto c = contexto();
    QWidget* w = safeWrap(homeSlotLabel(slot), [&] { return construtor(c); });
    // The object name is how a failed card is recognised here, so it must match the one set in
    // safeWrap. The flag makes the next change of boat rebuild the page, which gives the failed
    // card another try.
    if (w && w->objectName() != QLatin1String("cartaoFalhou"))
        m_cartoes.insert(slot, w);
    else if (w)
        m_algumFalhou = true;
    return w;
}

// A builder that returns null is not a failure: nothing is logged and the slot stays out. Only an
// exception gives the zero-sized box, and catching it here lets the remaining slots be built.
QWidget* HomeScreen::safeWrap(const QString& label, const std::function<QWidget*()>& builder) {
    QString erro;
    try {
        if (QWidget* w = builder())
            return w;
        return nullptr;
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    } catch (...) {
        erro = QStringLiteral("erro desconhecido");
    }
    // C++ exceptions carry no stack; the line says so instead of leaving the second line empty.
    qDebug().noquote() << QStringLiteral("[") + label + QStringLiteral("] erro: ") + erro +
                              QLatin1Char('\n') + QStringLiteral("(pilha indisponível)");
    auto* vazio = new QWidget;
    vazio->setObjectName(QStringLiteral("cartaoFalhou"));
    vazio->setFixedSize(0, 0);
    return vazio;
}

// Only describes the work; refresh runs it. With a boat the list has three entries, without one
// two. The id is copied into the closure, which may run after the argument is gone.
Invalidations HomeScreen::refreshInvalidations(const std::optional<QString>& barcoId) {
    Invalidations s;
    // The boat's money holders declare the boat's money event; raising it drops every one of them.
    if (barcoId)
        s.append({QStringLiteral("financeiroBarcoAlterado"),
                  [id = *barcoId](ProviderContainer& c) { invalidateFinanceiroBarco(c, id); }});
    s.append(
        {QStringLiteral("viagensProvider"), [](ProviderContainer& c) { c.invalidate(viagensProvider); }});
    s.append({QStringLiteral("barcosProvider"), [](ProviderContainer& c) { c.invalidate(barcosProvider); }});
    return s;
}

void HomeScreen::refresh() {
    runInvalidations(m_container,
                     refreshInvalidations(m_barco ? std::optional<QString>(m_barco->id) : std::nullopt));
}

// Watches the viewport without consuming anything: every path ends in the base class, so scrolling
// and clicks still reach the list. On the wide layout the pull is off.
bool HomeScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_scaffold->scrollArea()->viewport() || m_layout.largo)
        return QWidget::eventFilter(watched, event);
    // Pull to refresh: a drag that starts with the list at its top and goes down far enough refreshes once.
    // The indicator ends at once: the cards show their holders' reloads themselves.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        const bool noTopo = m_scaffold->scrollArea()->verticalScrollBar()->value() == 0;
        // An empty start means this drag cannot refresh, as when the list is already scrolled or
        // another button is used. Scrolling back to the top during the same drag does not arm it.
        m_puxarDe = noTopo && e->button() == Qt::LeftButton ? std::optional<int>(int(e->position().y()))
                                                            : std::nullopt;
        m_puxou = false;
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Measured from the press: one at y 10 refreshes when the pointer reaches 74, not at 73.
        // m_puxou then blocks further refreshes until the next press.
        if (m_puxarDe && !m_puxou && e->position().y() - *m_puxarDe >= kPuxarParaAtualizar) {
            m_puxou = true;
            refresh();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_puxarDe.reset();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// reject() emits finished synchronously, so the old modal's handler has cleared m_modal before the
// new one is stored.
void HomeScreen::abrirAprovacao(const AprovacaoInfo& info) {
    if (m_modal)
        m_modal->reject(); // it goes away on finishing, below
    auto* modal = new HomeAprovacaoModal(this, info, m_gates.aprovarSaida);
    m_modal = modal;
    // The item is captured by copy, as the reference may not outlive this call; the decision thus
    // applies to exactly what the modal displayed.
    connect(modal, &HomeAprovacaoModal::decidido, this,
            [this, info](DecisaoAprovacao decisao) { decidir(decisao, info); });
    connect(modal, &QDialog::finished, this, [this, modal] {
        // Compared first, so that an older modal finishing late cannot clear the pointer to a
        // newer one.
        if (m_modal == modal)
            m_modal.clear();
        // The dimming barrier carries the panel: both go.
        if (QWidget* barreira = modal->barrier())
            barreira->deleteLater();
        else
            modal->deleteLater();
    });
    modal->show();
}

// Looks the mutation up without creating one, so a decision never tried gives an empty string. The
// lookup text must be built just as in decidir, without the version.
QString HomeScreen::chaveDaDecisao(DecisaoAprovacao decisao, const QString& id) const {
    const AppMutation* m = m_mutacoes.value(nomeDecisao(decisao) + QLatin1Char(':') + id);
    return m ? m->idempotencyKey() : QString();
}

// One mutation per decision and item, made on first use and kept as long as the screen, so that a
// retry finds the same object and the key it holds.
AppMutation* HomeScreen::mutacao(const QString& intent) {
    if (AppMutation* m = m_mutacoes.value(intent))
        return m;
    AppMutation::Messages mensagens;
    // Success in the theme's own colour; failures are said with the decision's own text.
    mensagens.success = SnackbarOptions{};
    mensagens.showFailure = false;
    auto* m = new AppMutation(this, mensagens);
    m_mutacoes.insert(intent, m);
    return m;
}

// Does nothing when idDaDecisao finds no id for this decision in the item.
void HomeScreen::decidir(DecisaoAprovacao decisao, const AprovacaoInfo& info) {
    const std::optional<QString> id = idDaDecisao(decisao, info);
    if (!id)
        return;
    // One intent per decision on one item as it was shown: a retry after a lost answer repeats its key, so
    // the service books it once; each decision on another item, on the same one after a success, or on what
    // the item became since (another version) gets a new key.
    const QString intent = nomeDecisao(decisao) + QLatin1Char(':') + *id;
    const std::optional<qint64> versao = info.versao;
    AppWrite<void> w;
    // The version goes into the write's intent but not into the map key. Item 7 at version 3 gives
    // "aprovar-despesa:7:3" under the key "aprovar-despesa:7"; at version 4 the same mutation gets
    // another intent. Without a version the text ends in the colon.
    w.intent = intent + QLatin1Char(':') + (versao ? QString::number(*versao) : QString());
    const std::shared_ptr<FinanceiroRepository> repo = m_container.read(financeiroRepositoryProvider);
    const QString alvo = *id;
    w.send = [repo, decisao, alvo, versao](QString chave) {
        return enviarDecisao(repo, decisao, alvo, versao, chave);
    };
    QPointer<ProviderContainer> pc(&m_container);
    // The boat is fixed at the moment of the decision, so if the user switches boats while the
    // write is under way, the reload still concerns the boat decided on.
    const std::optional<QString> barcoId = m_barco ? std::optional<QString>(m_barco->id) : std::nullopt;
    // Captures no screen, only a guarded container, so the data can be reread after the screen has
    // closed. With a boat one call covers its money; without one, only the all-boats holders this
    // decision affects are dropped, under the empty boat id.
    const auto reler = [pc, barcoId, decisao] {
        if (!pc)
            return;
        if (barcoId) {
            invalidateFinanceiroBarco(*pc, *barcoId);
            return;
        }
        const std::optional<QString> todos;
        for (HolderTodos h : invalidacoesSemBarco(decisao)) {
            if (h == HolderTodos::DespesasPendentes)
                pc->invalidate(despesasPendentesBarcoProvider(todos));
            else
                pc->invalidate(contasPagarProvider(todos));
        }
    };
    w.settle = reler;
    w.successText = [decisao] { return textoSucesso(decisao); };
    QPointer<HomeScreen> eu(this);
    // A changed item is an expected outcome, so it returns before the error reporter. Other
    // failures are reported and shown with their own text or the decision's fallback; both
    // messages need the screen to be still there.
    w.onFailure = [eu, decisao, reler](const WriteFailure& falha) {
        // The item changed since the modal showed it: nothing was decided. The service says so in its own
        // words, and the card reads the item again where the user left it (expanded, on its row), to be
        // decided on what it is now.
        if (itemAlteradoDesdeExibido(decisao, falha.info.code)) {
            reler();
            if (eu)
                AppSnackbar::show(eu, falha.text, SnackbarOptions{});
            return;
        }
        if (auto* r = ErrorReporter::global())
            r->capture(falha.text);
        if (eu)
            AppSnackbar::show(eu, falha.textOr(textoFalha(decisao)), SnackbarOptions{});
    };
    mutacao(intent)->run(std::move(w));
}

#include "moc_home_screen.cpp"
