/*
 * Shows one boat's money over a chosen period on a single page: trips, a summary, shortcuts, open
 * receivables, loose expenses and open payables. The constructor builds the widgets, ties each
 * list card to its own provider and then runs onInputs for the first time. onInputs settles the
 * boat, the permissions and the period, refreshes the cards, whose fills read those same members,
 * and works out the summary. Reloading, by hand or after the expense sheet, invalidates the boat's
 * providers, and the new values come back through the watches already in place. Coroutines hold
 * the screen and the container through QPointer, because either may be gone when they resume.
 */
#include "features/financeiro/presentation/hub/financeiro_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/presentation/despesas/despesa_avulsa_sheet.h"
#include "features/financeiro/presentation/hub/financeiro_hub_cards.h"
#include "features/financeiro/presentation/hub/hub_metric_box.h"
#include "features/financeiro/presentation/pagar/pagar_logica.h"
#include "features/financeiro/presentation/widgets/periodo_filtro_card.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/widget_style.h"

#include <QCoro/QCoroTask>
#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kConteudoMaximo = 800;
constexpr int kEspaco = 12;

const QString kTitulo = QStringLiteral("Financeiro do Barco");
const QString kSubtitulo = QStringLiteral("Lançamentos por viagem");

QString origemLabel(const std::optional<QString>& origem) {
    return origemAvulsaLabel(origem);
}

// Common shape of the receivable, payable and expense rows: the amount as plain text at the right,
// with the badge as a separate mark. The id travels beside the row, as it is what rowActivated
// hands back on a tap.
HubLinha linhaComBadge(const QString& id, const QString& titulo, const QString& detalhe, const QString& valor,
                       const BadgeHub& badge) {
    HubLinha l;
    l.id = id;
    l.row.title = titulo;
    l.row.subtitle = detalhe;
    l.row.trailing = valor;
    l.row.trailingPill = false;
    l.row.trailingTones = {&AppColorsOf::surfaceMuted, &AppColorsOf::textPrimary};
    l.row.trailingBadge = badge.texto;
    l.row.trailingBadgeTones = tonsDoBadgeHub(badge.tom);
    return l;
}

HubLinha linhaReceber(const ContaReceber& c) {
    // contasReceberDoPeriodo has already dropped undated receivables, so the empty fallback only
    // satisfies the optional type for the rows built here.
    return linhaComBadge(c.id, c.descricao,
                         QStringLiteral("Vence ") + fmtDataCurta(c.vencimento.value_or(QString())),
                         fmtBrlPrefixed(c.valor), badgeContaReceberHub(c));
}

HubLinha linhaPagar(const ContaPagar& c) {
    return linhaComBadge(c.id, c.descricao,
                         c.categoria + QStringLiteral(" · vence ") + fmtDataCurta(c.vencimento),
                         valorContaPagarHub(c), badgeContaPagarHub(c));
}

HubLinha linhaDespesa(const Despesa& d) {
    // An expense saved without a description takes its category as title, so the row is not left
    // without a heading.
    return linhaComBadge(d.id, d.descricao.isEmpty() ? d.categoria : d.descricao,
                         origemLabel(d.origem) + QStringLiteral(" · ") + fmtDataCurta(d.data),
                         fmtBrlPrefixed(d.valor), badgeDespesaAvulsaHub(d));
}

// The hub's cards: loading also while their holder reloads, the failure only when nothing was read before.
AppAsyncSectionBase::Options opcoesDoCartao() {
    AppAsyncSectionBase::Options o;
    o.whileReloading = AppAsyncSectionBase::WhileReloading::ShowLoading;
    o.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    o.errorText = [](const QString& erro, const FailureInfo&) { return mensagemDoErro(erro); };
    return o;
}

// Refreshes everything the hub shows of one boat and ends once the four lists have been read
// again. Both parameters are taken by value because they must outlive the suspensions; a reference
// to the caller's string could dangle after the first co_await.
QCoro::Task<> recarregarBarco(QPointer<ProviderContainer> container, QString barcoId) {
    if (!container)
        co_return;
    // Must come before the futures below, otherwise they could be answered with the values from
    // before the reload.
    invalidateFinanceiroBarco(*container, barcoId);
    // The four reads leave together (the invalidation started them); each failure stays in its card.
    auto despesas = container->future(despesasBarcoProvider(barcoId));
    auto pagar = container->future(contasPagarProvider(std::optional<QString>(barcoId)));
    auto receber = container->future(contasReceberProvider(std::optional<QString>(barcoId)));
    auto movimentos = container->future(movimentosPorBarcoProvider(barcoId));
    // Awaiting one after the other costs no extra time, since all four are already under way. Each
    // await has its own try, so a failed read does not keep the later ones from being waited for.
    try {
        co_await std::move(despesas);
    } catch (...) {
    }
    try {
        co_await std::move(pagar);
    } catch (...) {
    }
    try {
        co_await std::move(receber);
    } catch (...) {
    }
    try {
        co_await std::move(movimentos);
    } catch (...) {
    }
    // The container may have been destroyed during the waits, hence the second check. The balance
    // is invalidated only after all four reads have ended, well or badly, and is not awaited, so
    // the task can finish before the new balance arrives.
    if (container)
        container->invalidate(saldoCaixaPrincipalProvider(barcoId));
}

} // namespace

// The order matters here: buildBody() creates the cards, so it must run before they are expanded,
// watched or refreshed, and the cards are given their fills before the first onInputs() asks them
// to refresh.
FinanceiroScreen::FinanceiroScreen(ProviderContainer& container, Router& router, bool abrirNovaDespesa,
                                   std::optional<QString> section, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_section(std::move(section)),
      m_abrirNovaDespesa(abrirNovaDespesa) {
    setObjectName(QStringLiteral("FinanceiroScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(kConteudoMaximo);
    outer->addWidget(m_scaffold);

    AppPageTopBarOptions topbar;
    topbar.title = kTitulo;
    topbar.subtitle = kSubtitulo;
    // Narrow windows reload from the top bar; wide ones from the heading's "Atualizar". Without a boat
    // there is nothing to reload and the tap does nothing.
    QPointer<FinanceiroScreen> eu(this);
    topbar.onRefresh = [eu] {
        if (eu)
            eu->recarregar();
    };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_nav = m_scaffold->useAppBottomNav(container, router, QStringLiteral("financeiro"));
    m_scaffold->setTitle(kTitulo);
    m_scaffold->setSubtitle(kSubtitulo);
    m_atualizar = new AppButton(QStringLiteral("Atualizar"), AppButton::Kind::Outlined);
    m_atualizar->setObjectName(QStringLiteral("atualizar"));
    // Stays hidden until onInputs() has found a boat, since recarregar() does nothing without one.
    m_atualizar->setVisible(false);
    connect(m_atualizar, &QPushButton::clicked, this, &FinanceiroScreen::recarregar);
    m_scaffold->setHeaderAction(m_atualizar);

    // The boats decide the whole page; a failed reload keeps the boats known before it.
    AppAsyncSectionBase::Options barcos;
    barcos.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    // The retry callback is kept by the section, so it holds the container weakly and does nothing
    // once the container is gone.
    QPointer<ProviderContainer> pc(&container);
    barcos.onRetry = [pc] {
        if (pc)
            pc->invalidate(barcosProvider);
    };
    // buildBody() runs while this call's arguments are evaluated, so the card pointers are set
    // from this statement on, even while the boats are still loading.
    m_barcosSection =
        new AppAsyncSection<QList<Barco>>(container, barcosProvider, buildBody(), {}, std::move(barcos));
    m_barcosSection->setObjectName(QStringLiteral("barcosSection"));
    m_scaffold->addSection(m_barcosSection, 1);
    m_scaffold->addSpacing(80);

    // The section asked for opens expanded from the start, and is scrolled to once the page has shown.
    if (m_section == QLatin1String("viagens"))
        m_viagens->setExpanded(true);
    else if (m_section == QLatin1String("despesas-avulsas"))
        m_despesas->setExpanded(true);

    // The fills may run before any boat is known. They return early then, and the refresh in
    // onInputs() runs them again with the boat settled.
    ligarCartoes(container);
    // onInputs() reads through m_consumer, so the pointer has to be assigned before the first run;
    // that is why the run is asked for separately with rebuildNow().
    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
    // Deferred to the event loop so that the page can be shown and laid out before positions are
    // measured. With the screen as context object, the call is dropped if the screen is destroyed
    // first.
    if (m_section == QLatin1String("viagens") || m_section == QLatin1String("despesas-avulsas"))
        QTimer::singleShot(0, this, [this] { scrollToSection(); });
}

FinanceiroScreen::~FinanceiroScreen() = default;

// Creates every card and the widgets that onInputs() and ligarCartoes() fill later; no data is
// read here. The body has no parent yet and is handed to the boats' section by the constructor.
QWidget* FinanceiroScreen::buildBody() {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kEspaco);

    m_periodo = new PeriodoFiltroCard;
    // onInputs() reads the period straight from this card and not through the consumer, so without
    // this connection a new period would change neither the rows nor the totals.
    connect(m_periodo, &PeriodoFiltroCard::periodoAlterado, this, [this] { onInputs(); });
    layout->addWidget(m_periodo);

    Router* router = &m_router;
    m_viagens = new HubListaCard(QStringLiteral("viagensCard"), QStringLiteral("Viagens"), QString(),
                                 QStringLiteral("Nenhuma viagem no período selecionado."));
    m_viagens->setCollapsible(true);
    connect(m_viagens, &HubListaCard::rowActivated, this,
            [router](const QString& id) { router->push(QStringLiteral("/viagem-detalhe/") + id); });
    // The card only reports the tap on its button; whether it is expanded is decided here, by
    // flipping its present state.
    connect(m_viagens, &HubListaCard::toggleRequested, this,
            [this] { m_viagens->setExpanded(!m_viagens->isExpanded()); });
    layout->addWidget(m_viagens);

    layout->addWidget(buildResumo());
    layout->addWidget(buildAtalhos());

    m_receber = new HubListaCard(QStringLiteral("receberCard"), QStringLiteral("Contas a receber abertas"),
                                 QStringLiteral("Receitas pendentes deste barco."),
                                 QStringLiteral("Sem contas a receber em aberto."));
    // With a fixed limit and no setCollapsible(), this card offers no button to expand; "Ver
    // todas" leads to the full list instead.
    m_receber->setLimit(kHubReceberMaximo);
    m_receber->setLink(QStringLiteral("Ver todas"));
    connect(m_receber, &HubListaCard::linkClicked, this,
            [router] { router->push(QStringLiteral("/receber")); });
    layout->addWidget(m_receber);

    m_despesas = new HubListaCard(QStringLiteral("despesasCard"), QStringLiteral("Despesas avulsas"),
                                  QStringLiteral("Lançamentos avulsos sem vínculo com viagem."),
                                  QStringLiteral("Nenhuma despesa avulsa lançada."));
    // No link is set here, because "+ Nova" depends on the boat and the user's permission, and
    // onInputs() sets or clears it on every run.
    m_despesas->setCollapsible(true);
    connect(m_despesas, &HubListaCard::linkClicked, this, &FinanceiroScreen::abrirNovaDespesa);
    connect(m_despesas, &HubListaCard::rowActivated, this, &FinanceiroScreen::abrirDespesa);
    connect(m_despesas, &HubListaCard::toggleRequested, this,
            [this] { m_despesas->setExpanded(!m_despesas->isExpanded()); });
    layout->addWidget(m_despesas);

    // Shows a failed read of the payables above their card; onInputs() sets both its text and its
    // visibility.
    m_erroPagar = new QLabel;
    m_erroPagar->setObjectName(QStringLiteral("erroPagar"));
    m_erroPagar->setWordWrap(true);
    m_erroPagar->setVisible(false);
    layout->addWidget(m_erroPagar);

    m_pagar = new HubListaCard(QStringLiteral("pagarCard"), QStringLiteral("Contas a pagar abertas"),
                               QStringLiteral("Despesas pendentes deste barco."),
                               QStringLiteral("Sem contas a pagar em aberto."));
    m_pagar->setCollapsible(true);
    m_pagar->setLink(QStringLiteral("Ver todas"));
    connect(m_pagar, &HubListaCard::linkClicked, this, [router] { router->push(QStringLiteral("/pagar")); });
    connect(m_pagar, &HubListaCard::toggleRequested, this,
            [this] { m_pagar->setExpanded(!m_pagar->isExpanded()); });
    layout->addWidget(m_pagar);
    layout->addStretch();

    // Run once for the first colours, then given to the watcher so that the same lambda can
    // recolour the label when the design tokens change.
    const auto restyle = [this] { setTextColor(m_erroPagar, AppColorsCtx::col(this).danger()); };
    restyle();
    new TokenContextWatcher(body, restyle);
    return body;
}

// Lays out the four figures in a two by two grid without values. mostrarSaldo() fills the balance
// box and onInputs() the other three.
QWidget* FinanceiroScreen::buildResumo() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* nota = new QLabel(QStringLiteral("Caixa + a receber - a pagar."));
    nota->setObjectName(QStringLiteral("nota"));
    nota->setFont(appFont(13));
    layout->addWidget(nota);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    m_saldo = new HubMetricBox(QStringLiteral("saldoBox"), QStringLiteral("Saldo atual do caixa"));
    m_aReceber = new HubMetricBox(QStringLiteral("aReceberBox"), QStringLiteral("A receber"));
    m_aPagar = new HubMetricBox(QStringLiteral("aPagarBox"), QStringLiteral("A pagar"));
    m_resultado = new HubMetricBox(QStringLiteral("resultadoBox"), QStringLiteral("Resultado"));
    grid->addWidget(m_saldo, 0, 0);
    grid->addWidget(m_aReceber, 0, 1);
    grid->addWidget(m_aPagar, 1, 0);
    grid->addWidget(m_resultado, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* card = AppCard::titled(QStringLiteral("Resumo financeiro"), content);
    card->setObjectName(QStringLiteral("resumoCard"));
    // Captures the label itself, as it is a local that no member of the screen keeps.
    const auto restyle = [nota] { setTextColor(nota, AppColorsCtx::col(nota).textSecondary()); };
    restyle();
    new TokenContextWatcher(nota, restyle);
    return card;
}

QWidget* FinanceiroScreen::buildAtalhos() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The dash stands for the missing boat name, the same text onInputs() writes when there is no
    // boat.
    m_atalhosSubtitulo = new QLabel(QStringLiteral("Acumulado do barco -."));
    m_atalhosSubtitulo->setObjectName(QStringLiteral("atalhosSubtitulo"));
    m_atalhosSubtitulo->setFont(appFont(13));
    m_atalhosSubtitulo->setWordWrap(true);
    layout->addWidget(m_atalhosSubtitulo);

    Router* router = &m_router;
    const auto botao = [this, router](const QString& nome, const QString& texto, AppGlyph glyph,
                                      const QString& rota) {
        auto* b = new AppButton(texto, AppButton::Kind::Outlined);
        b->setObjectName(nome);
        b->setIcon(appIcon(glyph));
        // The route is captured by value because `rota` refers to a temporary string that is gone
        // long before the button is clicked.
        connect(b, &QPushButton::clicked, this, [router, rota] { router->push(rota); });
        return b;
    };
    auto* linha = new QHBoxLayout;
    linha->setSpacing(10);
    linha->addWidget(botao(QStringLiteral("atalhoCaixa"), QStringLiteral("Caixa"), AppGlyph::Inbox,
                           QStringLiteral("/caixa")),
                     1);
    linha->addWidget(botao(QStringLiteral("atalhoReceber"), QStringLiteral("A Receber"), AppGlyph::Download,
                           QStringLiteral("/receber")),
                     1);
    layout->addLayout(linha);
    layout->addWidget(botao(QStringLiteral("atalhoPagar"), QStringLiteral("A Pagar"), AppGlyph::ArrowUp,
                            QStringLiteral("/pagar")));

    auto* card = AppCard::titled(QStringLiteral("Atalhos consolidados"), content);
    card->setObjectName(QStringLiteral("atalhosCard"));
    QLabel* sub = m_atalhosSubtitulo;
    const auto restyle = [sub] { setTextColor(sub, AppColorsCtx::col(sub).textSecondary()); };
    restyle();
    new TokenContextWatcher(sub, restyle);
    return card;
}

// Recomputes everything that depends on the boat, the permissions or the period. It runs when
// something watched through m_consumer changes and when the period card reports a new period, so
// it must be repeatable: each run overwrites the members and labels of the one before.
void FinanceiroScreen::onInputs() {
    // Boats and selection are both watched before the early return, so a change of either still
    // brings the method back while the boats are loading.
    const auto& barcos = m_consumer->watch(barcosProvider);
    const std::optional<QString> selecionado = m_consumer->watch(selectedBarcoProvider);
    if (m_topbar)
        m_topbar->setShowBarcoChip(barcos.hasValue());
    // The fills of the trips, receivables and payables cards test this flag, and read nothing
    // while it is false.
    m_barcosProntos = barcos.hasValue();
    if (!barcos.hasValue()) {
        m_atualizar->setVisible(false);
        return; // the boats' section shows their loading or their failure
    }
    QList<BarcoHub> refs;
    for (const Barco& b : barcos.value())
        refs.append({b.id, b.nome});
    // May be empty even though the boats have loaded, namely when the user has none; the code
    // below handles that case at each use.
    m_barco = barcoDoHub(refs, selecionado);
    // The full record is kept beside the short reference because the expense sheet needs it. It is
    // cleared first, so that no record of an earlier boat survives when there is none now.
    m_barcoRegistro.reset();
    if (m_barco)
        for (const Barco& b : barcos.value())
            if (b.id == m_barco->id) {
                m_barcoRegistro = b;
                break;
            }
    m_atualizar->setVisible(m_barco.has_value());
    // The permission checks never let the account owner through by the flag alone.
    const AcessoUsuario acesso = acessoAtual(*m_consumer);
    // These flags must be settled before the cards are refreshed, since the expenses card uses
    // them to decide whether its rows can be opened.
    m_podeLancar = acesso.pode(AppPermissions::financeiroFinanceiroLancarDespesa, false);
    m_podeEditar = acesso.pode(AppPermissions::financeiroDespesaAvulsaEditar, false);
    m_podeExcluir = acesso.pode(AppPermissions::financeiroDespesaAvulsaExcluir, false);
    m_despesas->setLink(m_barco && m_podeLancar ? QStringLiteral("+ Nova") : QString());

    const PeriodoFinanceiro periodo = m_periodo->periodo();
    const std::optional<QString> barcoId = m_barco ? std::optional<QString>(m_barco->id) : std::nullopt;
    // Empty without a boat, but the two filters below are called only when there is one, so the
    // empty id is never compared.
    const QString id = barcoId.value_or(QString());

    m_viagens->setTitle(m_barco ? QStringLiteral("Viagens do ") + m_barco->nome : QStringLiteral("Viagens"));
    // The fills take the boat, the period and the permissions from this screen's members, which
    // the cards do not watch. Refreshing before those members are set would build the rows for the
    // previous choice.
    for (HubListaCard* card : {m_viagens, m_pagar, m_receber, m_despesas})
        card->refresh();

    // The payables and receivables of the boat (of every boat without one: the lists then stay empty).
    const auto& pagar = m_consumer->watch(contasPagarProvider(barcoId));
    const auto& receber = m_consumer->watch(contasReceberProvider(barcoId));
    // The totals use the same filter as the cards but not their row limits: of seven open
    // receivables in the period all seven are considered, though the card shows five.
    const QList<ContaPagar> pagarLista =
        m_barco && pagar.hasValue() ? contasPagarDoPeriodo(pagar.value(), id, periodo) : QList<ContaPagar>{};
    const QList<ContaReceber> receberLista = m_barco && receber.hasValue()
                                                 ? contasReceberDoPeriodo(receber.value(), id, periodo)
                                                 : QList<ContaReceber>{};
    AppAsyncSectionBase::Options listas;
    // A failed reload keeps the payables read before; only a list never read says it failed.
    listas.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    const bool pagarFalhou = AppAsyncSectionBase::stateOf(pagar, listas) == AppAsyncSectionBase::State::Error;
    m_erroPagar->setVisible(pagarFalhou);
    if (pagarFalhou)
        m_erroPagar->setText(QStringLiteral("Erro ao carregar contas a pagar: ") +
                             mensagemDoErro(pagar.error()));

    // Also paints the balance box. The amount returned is zero while no balance has been read, so
    // with 200 to receive and 350 to pay the result reads as minus 150 until the balance arrives.
    const Dinheiro saldo = mostrarSaldo(barcoId);

    m_resumo = resumoFinanceiro(saldo, receberLista, pagarLista);
    m_aReceber->setValue(fmtBrlPrefixed(m_resumo.aReceber), &AppColorsOf::successText);
    m_aPagar->setValue(fmtBrlPrefixed(m_resumo.aPagar), &AppColorsOf::danger);
    const Dinheiro resultado = m_resumo.resultado();
    // Only a result below zero takes the danger colour; exactly zero counts as good.
    m_resultado->setValue(fmtBrlPrefixed(resultado),
                          resultado < Dinheiro() ? &AppColorsOf::danger : &AppColorsOf::successText);

    m_atalhosSubtitulo->setText(QStringLiteral("Acumulado do barco ") +
                                (m_barco ? m_barco->nome : QStringLiteral("-")) + QLatin1Char('.'));

    // "?nova=despesa" is looked at once a boat is known, and only once: without the right to enter an
    // expense at that moment it is dropped for this visit.
    if (m_abrirNovaDespesa && !m_despesaInicialVerificada && m_barco) {
        m_despesaInicialVerificada = true;
        if (m_podeLancar)
            QTimer::singleShot(0, this, [this] { abrirNovaDespesa(); });
    }
}

// Paints the balance box for the boat and returns the amount for the summary. The two can differ:
// if the provider still holds an earlier value during a reload, that value goes into the result
// while the box says "Carregando".
Dinheiro FinanceiroScreen::mostrarSaldo(const std::optional<QString>& barcoId) {
    Dinheiro saldo;
    if (barcoId) {
        const auto& s = m_consumer->watch(saldoCaixaPrincipalProvider(*barcoId));
        if (s.hasValue())
            saldo = s.value();
        AppAsyncSectionBase::Options figura;
        // The balance reads "Carregando" again while it reloads.
        figura.whileReloading = AppAsyncSectionBase::WhileReloading::ShowLoading;
        switch (AppAsyncSectionBase::stateOf(s, figura)) {
        case AppAsyncSectionBase::State::Error:
            m_saldo->setValue(QStringLiteral("Erro ao carregar"), &AppColorsOf::danger);
            break;
        case AppAsyncSectionBase::State::Loading:
            m_saldo->setValue(QStringLiteral("Carregando"), &AppColorsOf::textSecondary);
            break;
        case AppAsyncSectionBase::State::Data:
            m_saldo->setValue(fmtBrlPrefixed(saldo), &AppColorsOf::textPrimary);
            break;
        }
    } else {
        // Without a boat there is no provider to watch, so the box shows a plain zero and not a
        // loading text that would never end.
        m_saldo->setValue(fmtBrlPrefixed(0), &AppColorsOf::textPrimary);
    }
    return saldo;
}

// The fills capture the screen and look up its members on each run, not when they are registered.
// That is what lets a refresh() from onInputs() show another boat or period without watching
// again.
void FinanceiroScreen::ligarCartoes(ProviderContainer& container) {
    // Each card watches its own holder through the kit's section; the boat and the period, which the
    // page's inputs settle, choose the rows. Nothing is asked before the boats are known.
    m_viagens->watch(
        container,
        [this](AppAsyncSources& s) {
            if (!m_barcosProntos)
                return;
            // This provider takes no boat, so changing the boat needs no other read:
            // viagensDoPeriodo() picks the boat's trips out of the same list.
            const auto& viagens = s.watch(viagensProvider);
            if (!s.ready())
                return;
            QList<HubLinha> out;
            for (const Viagem& v :
                 viagensDoPeriodo(viagens.value(), m_barco ? m_barco->id : QString(), m_periodo->periodo()))
                out.append(linhaViagemHub(v));
            m_viagens->setRows(std::move(out));
        },
        opcoesDoCartao());
    m_pagar->watch(
        container,
        [this](AppAsyncSources& s) {
            if (!m_barcosProntos)
                return;
            // Uses the same provider and key as onInputs(), so the rows and the "A pagar" figure
            // come from one list. Another boat means another key, and thus another list to watch.
            const auto& pagar =
                s.watch(contasPagarProvider(m_barco ? std::optional<QString>(m_barco->id) : std::nullopt));
            if (!s.ready())
                return;
            QList<HubLinha> out;
            if (m_barco)
                for (const ContaPagar& c :
                     contasPagarDoPeriodo(pagar.value(), m_barco->id, m_periodo->periodo()))
                    out.append(linhaPagar(c));
            m_pagar->setRows(std::move(out));
        },
        opcoesDoCartao());
    m_receber->watch(
        container,
        [this](AppAsyncSources& s) {
            if (!m_barcosProntos)
                return;
            const auto& receber =
                s.watch(contasReceberProvider(m_barco ? std::optional<QString>(m_barco->id) : std::nullopt));
            if (!s.ready())
                return;
            // All rows of the period are handed over; the card cuts them to its limit of five.
            QList<HubLinha> out;
            if (m_barco)
                for (const ContaReceber& c :
                     contasReceberDoPeriodo(receber.value(), m_barco->id, m_periodo->periodo()))
                    out.append(linhaReceber(c));
            m_receber->setRows(std::move(out));
        },
        opcoesDoCartao());
    // Boat-level expenses: only with a boat.
    m_despesas->watch(
        container,
        [this](AppAsyncSources& s) {
            if (!m_barco) {
                // The kept expenses and the rows are emptied together, so that no expense of an
                // earlier boat can still be opened.
                m_despesasListadas.clear();
                m_despesas->setRows({});
                return;
            }
            const auto& despesas = s.watch(despesasBarcoProvider(m_barco->id));
            if (!s.ready())
                return;
            // Kept because a row carries only its id: abrirDespesa() finds the whole expense in
            // this list, which must therefore match the rows shown.
            m_despesasListadas = despesasAvulsasDoBarco(despesas.value(), m_barco->id, m_periodo->periodo());
            // Either right is enough to open a row, as the sheet offers both actions.
            // abrirDespesa() applies the same test.
            const bool abre = m_podeEditar || m_podeExcluir;
            QList<HubLinha> out;
            for (const Despesa& d : m_despesasListadas) {
                HubLinha l = linhaDespesa(d);
                l.row.activatable = abre;
                out.append(l);
            }
            m_despesas->setRows(std::move(out));
        },
        opcoesDoCartao());
}

// Reached from the "+ Nova" link and from the deferred opening on arrival. The boat or the
// permission may have changed since either was set up, so both are checked here; if one is missing
// nothing happens.
void FinanceiroScreen::abrirNovaDespesa() {
    if (m_barcoRegistro && m_podeLancar)
        abrirSheet(QPointer<FinanceiroScreen>(this), std::nullopt);
}

void FinanceiroScreen::abrirDespesa(const QString& despesaId) {
    if (!m_barcoRegistro || !(m_podeEditar || m_podeExcluir))
        return;
    // An id that has left the list in the meantime, for instance after a reload, matches nothing
    // and the tap has no effect.
    for (const Despesa& d : m_despesasListadas)
        if (d.id == despesaId) {
            // The expense is copied into the coroutine, so the sheet is unaffected when a refresh
            // replaces the list while it is open.
            abrirSheet(QPointer<FinanceiroScreen>(this), d);
            return;
        }
}

// Opens the sheet for a new expense (no `despesa`) or an existing one, then reloads the boat and
// reports the outcome. The callers do not wait for it. It works through `self`, which has to be
// tested again after each co_await because the screen can close meanwhile.
QCoro::Task<> FinanceiroScreen::abrirSheet(QPointer<FinanceiroScreen> self, std::optional<Despesa> despesa) {
    if (!self || !self->m_barcoRegistro)
        co_return;
    // Copied because onInputs() may replace or clear the record while the sheet is open. The
    // reload below then still concerns the boat the expense was entered for.
    const Barco barco = *self->m_barcoRegistro;
    DespesaAvulsaSheet::Acoes acoes;
    acoes.atualizar = self->m_podeEditar;
    acoes.excluir = self->m_podeExcluir;
    // Noted now for the closing message, as the expense itself is moved into the sheet.
    const bool editando = despesa.has_value();
    const std::optional<QString> r =
        co_await abrirDespesaAvulsaSheet(self, self->m_container, barco, std::move(despesa), acoes);
    // No result means there is nothing to report, so neither the reload nor the message follows.
    if (!self || !r)
        co_return;
    // Awaited so that the message appears after the lists have been read again, not over the old
    // rows.
    co_await recarregarBarco(QPointer<ProviderContainer>(&self->m_container), barco.id);
    if (!self)
        co_return;
    AppSnackbar::show(self, mensagemDaDespesaAvulsa(editando, *r), AppMutation::successStyle());
}

// Allows one reload at a time: further taps are ignored until the running one ends. The flag is
// also cleared when reads fail, since recarregarBarco() swallows their exceptions. The screen is
// the context of the callback, which keeps it from touching a destroyed object.
void FinanceiroScreen::recarregar() {
    if (!m_barco || m_recarregando)
        return;
    m_recarregando = true;
    QCoro::connect(recarregarBarco(QPointer<ProviderContainer>(&m_container), m_barco->id), this,
                   [this] { m_recarregando = false; });
}

void FinanceiroScreen::scrollToSection() {
    // The constructor schedules this for two section names only, so whatever is not "viagens" is
    // the expenses card here.
    QWidget* alvo = m_section == QLatin1String("viagens") ? static_cast<QWidget*>(m_viagens) : m_despesas;
    // Only a card on screen now: while the boats still load there is nothing to scroll to, later or ever.
    if (!alvo->isVisible())
        return;
    QScrollArea* area = m_scaffold->scrollArea();
    QWidget* conteudo = area->widget();
    if (!conteudo)
        return;
    // Measured against the scrolled content and not the viewport, so the result does not depend on
    // the present scroll position and can serve as a scroll bar value.
    const int y = alvo->mapTo(conteudo, QPoint(0, 0)).y();
    QScrollBar* barra = area->verticalScrollBar();
    auto* anim = new QPropertyAnimation(barra, "value", this);
    anim->setDuration(300);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    anim->setStartValue(barra->value());
    // A card near the end cannot be brought to the top: with the card at 900 and a maximum of 650,
    // the animation stops at 650.
    anim->setEndValue(std::min(y, barra->maximum()));
    // The animation deletes itself when it ends; if the screen closes sooner, it goes with the
    // screen, its parent.
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

#include "moc_financeiro_screen.cpp"
