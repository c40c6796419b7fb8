#include "features/viagens/presentation/viagens_screen.h"

#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/viagens_card.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_mutation.h"
#include "shared/utils/release_on_pool.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const AppPermissionTarget& kCriarViagem = AppPermissions::vendasViagensCriar;

// The route's "tab" as the router reads it: a whole number, 0 when absent or not a number.
int tabDaRota(const RouteState& state) {
    bool ok = false;
    const int tab = state.query(QStringLiteral("tab")).toInt(&ok);
    return ok ? tab : 0;
}

} // namespace

ViagensScreen::ViagensScreen(ProviderContainer& container, Router& router, bool nova, int tab,
                             QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_tab(viagensTabDe(tab)), m_routeTab(tab),
      m_nova(nova) {
    setObjectName(QStringLiteral("ViagensScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(AppPageScaffold::kDefaultContentWidth);
    outer->addWidget(m_scaffold);

    // Narrow windows: the top bar above, the bottom navigation below (both hide themselves from 1024 on).
    // Built once; what they show follows the boats and the permissions through their setters.
    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("Viagens");
    topbar.subtitle = QStringLiteral("Carregando...");
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_nav = m_scaffold->useAppBottomNav(container, router, QStringLiteral("viagens"));

    m_scaffold->setTitle(QStringLiteral("Viagens"));
    m_scaffold->setSubtitle(QStringLiteral("Carregando..."));
    m_add = new AppButton(QStringLiteral("+"), AppButton::Kind::Filled);
    m_add->setObjectName(QStringLiteral("novaViagem"));
    m_add->setToolTip(QStringLiteral("Nova viagem"));
    m_add->setAccessibleName(QStringLiteral("Nova viagem"));
    m_add->setVisible(false);
    connect(m_add, &QPushButton::clicked, this, &ViagensScreen::criarViagem);
    m_scaffold->setHeaderAction(m_add);

    m_criacao = new AppMutation(this);

    // The boats decide the whole list: loading, their failure's text, or the list. A failed reload keeps
    // the boats known before it.
    AppAsyncSectionBase::Options barcos;
    barcos.whileReloading = AppAsyncSectionBase::WhileReloading::KeepData;
    barcos.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    m_barcosSection =
        new AppAsyncSection<QList<Barco>>(container, barcosProvider, buildBody(), {}, std::move(barcos));
    m_barcosSection->setObjectName(QStringLiteral("barcosSection"));
    m_scaffold->addSection(m_barcosSection, 1);

    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
    connect(&router, &Router::currentChanged, this, &ViagensScreen::followRoute);
}

ViagensScreen::~ViagensScreen() = default;

QWidget* ViagensScreen::buildBody() {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(buildTabs());

    m_card = new ViagensCard;
    Router* router = &m_router;
    connect(m_card, &ViagensCard::abrir, this,
            [router](const QString& id) { router->push(QStringLiteral("/viagem-detalhe/") + id); });
    connect(m_card, &ViagensCard::toggleRequested, this, [this] {
        m_expandido = !m_expandido;
        m_card->setExpanded(m_expandido);
    });
    // Every (re)load of the trips shows the indicator in the card's place. A first load that failed shows
    // its text and a retry (the empty placeholder would say there are no trips); a failed reload keeps the
    // trips known before it.
    AppAsyncSectionBase::Options viagens;
    viagens.whileReloading = AppAsyncSectionBase::WhileReloading::ShowLoading;
    viagens.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    QPointer<ProviderContainer> container(&m_container);
    viagens.onRetry = [container] {
        if (container)
            container->invalidate(viagensProvider);
    };
    m_viagensSection = new AppAsyncSection<QList<Viagem>>(
        m_container, viagensProvider, m_card, [this](const QList<Viagem>& todas) { showTrips(todas); },
        std::move(viagens));
    m_viagensSection->setObjectName(QStringLiteral("viagensSection"));
    layout->addWidget(m_viagensSection);

    // A reload hides the card and shows it again, and the page's layout passes then ask the note's height at
    // the same width over a hundred times: a plain label lays its rich text out anew for each answer.
    m_callout =
        new AppWrappedLabel(QStringLiteral("<b>Número por barco</b><br>Cada barco tem sua própria sequência "
                                           "de viagens."));
    m_callout->setObjectName(QStringLiteral("callout"));
    m_callout->setWordWrap(true);
    layout->addWidget(m_callout);

    auto* legenda = new QWidget;
    legenda->setObjectName(QStringLiteral("legenda"));
    auto* legendaLayout = new QHBoxLayout(legenda);
    legendaLayout->setContentsMargins(0, 0, 0, 0);
    legendaLayout->addWidget(new QLabel(QStringLiteral("Status:")));
    const std::pair<const char*, StatusCor> itens[] = {{"Pré-saída", StatusCor::Teal},
                                                       {"Produção", StatusCor::Laranja},
                                                       {"Financeiro fechado", StatusCor::Verde}};
    for (const auto& [texto, cor] : itens) {
        // The legend's pills have a thin edge in their text colour.
        AppBadgeTones tones = tonesDaClasse(cor);
        tones.border = tones.text;
        legendaLayout->addWidget(new AppStatusBadge(QString::fromUtf8(texto), tones, true));
    }
    legendaLayout->addStretch();
    layout->addWidget(legenda);
    layout->addStretch();
    restyle();
    new TokenContextWatcher(body, [this] { restyle(); });
    return body;
}

QWidget* ViagensScreen::buildTabs() {
    m_tabs = new QWidget;
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setAttribute(Qt::WA_StyledBackground);
    auto* tabsLayout = new QHBoxLayout(m_tabs);
    tabsLayout->setContentsMargins(3, 3, 3, 3);
    tabsLayout->setSpacing(0);
    const QStringList nomes{QStringLiteral("Todas"), QStringLiteral("Abertas"), QStringLiteral("Fechadas")};
    for (int i = 0; i < nomes.size(); ++i) {
        auto* b = new QPushButton(nomes[i]);
        b->setObjectName(QStringLiteral("tab%1").arg(i));
        b->setCheckable(true);
        b->setAutoExclusive(false);
        connect(b, &QPushButton::clicked, this, [this, i] { selectTab(ViagensTab(i), true); });
        tabsLayout->addWidget(b, 1);
        m_tabButtons.append(b);
    }
    return m_tabs;
}

void ViagensScreen::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // One strip; the selected cell is raised on it.
    m_tabs->setStyleSheet(
        QStringLiteral("#tabs { background: %1; border: 1px solid %2; border-radius: 12px; }"
                       "#tabs QPushButton { background: transparent; border: none; border-radius: 10px;"
                       " color: %3; padding: 8px; }"
                       "#tabs QPushButton:checked { background: %4; border: 1px solid %2; color: %5; }")
            .arg(c.surfaceMuted().name(), c.border().name(), c.textSecondary().name(),
                 c.surfaceRaised().name(), c.textPrimary().name()));
    m_callout->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border: 1px solid %2; color: %3; border-radius: "
                       "12px; padding: 10px; }")
            .arg(c.primarySoft().name(), c.primaryBorder().name(), c.primary().name()));
    for (int i = 0; i < m_tabButtons.size(); ++i) {
        auto* b = m_tabButtons[i];
        b->setChecked(int(m_tab) == i);
        QFont f = b->font();
        f.setBold(int(m_tab) == i);
        b->setFont(f);
    }
}

void ViagensScreen::setTab(int tab) {
    selectTab(viagensTabDe(tab), false);
}

void ViagensScreen::followRoute() {
    // Shown again by the route with another "tab": the tab follows it. Coming back to the same location
    // (a pop from the detail) leaves the user's own choice alone.
    const RouteState& s = m_router.current();
    if (s.name != QLatin1String("viagens"))
        return;
    const int tab = tabDaRota(s);
    if (tab == m_routeTab)
        return;
    m_routeTab = tab;
    setTab(tab);
}

void ViagensScreen::selectTab(ViagensTab tab, bool collapse) {
    m_tab = tab;
    if (collapse && m_expandido) {
        m_expandido = false;
        m_card->setExpanded(false);
    }
    restyle();
    m_viagensSection->refresh();
}

// The bars, the heading, the chosen boat and who reads: everything around the trips. Sets what exists;
// nothing is built again.
void ViagensScreen::onInputs() {
    const auto& barcos = m_consumer->watch(barcosProvider);
    const std::optional<QString> selecionado = m_consumer->watch(selectedBarcoProvider);
    const AcessoUsuario acesso = acessoAtual(*m_consumer);
    AppAsyncSectionBase::Options lidos;
    // A failed reload keeps the boats read before.
    lidos.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    const AppAsyncSectionBase::State lido = AppAsyncSectionBase::stateOf(barcos, lidos);
    const Estado estado = lido == AppAsyncSectionBase::State::Data      ? Estado::Pronto
                          : lido == AppAsyncSectionBase::State::Loading ? Estado::Carregando
                                                                        : Estado::Falhou;
    QString subtitulo;
    switch (estado) {
    case Estado::Carregando:
        subtitulo = QStringLiteral("Carregando...");
        break;
    case Estado::Falhou:
        subtitulo = QStringLiteral("Erro ao carregar");
        break;
    case Estado::Pronto:
        subtitulo = QStringLiteral("Controle por número sequencial");
        break;
    }
    m_scaffold->setSubtitle(subtitulo);
    if (m_topbar) {
        m_topbar->setSubtitle(subtitulo);
        m_topbar->setShowBarcoChip(estado == Estado::Pronto);
    }

    m_admin = isAdminPapel(acesso.papel);
    m_podeCriar = acesso.pode(kCriarViagem, false); // the create check never lets the owner through by flag
    const bool cria = estado == Estado::Pronto && m_podeCriar;
    m_add->setVisible(cria);
    if (cria) {
        QPointer<ViagensScreen> self(this);
        if (m_nav)
            m_nav->setAddAction([self] {
                if (self)
                    self->criarViagem();
            });
    } else if (m_nav) {
        m_nav->setAddAction(nullptr);
    }
    if (estado != Estado::Pronto)
        return;

    QList<BarcoRef> refs;
    for (const auto& b : barcos.value())
        refs.append({b.id, b.nome});
    m_barco = barcoEscolhido(refs, selecionado);
    m_viagensSection->refresh();

    // The create-on-open request is taken once per screen, and only with the permission.
    if (m_nova && !m_novaConsumida && m_podeCriar) {
        m_novaConsumida = true;
        QTimer::singleShot(0, this, [this] { criarViagem(); });
    }
}

void ViagensScreen::showTrips(const QList<Viagem>& todas) {
    Mostrado agora{todas, m_barco ? std::optional<QString>(m_barco->id) : std::nullopt,
                   m_barco ? std::optional<QString>(m_barco->nome) : std::nullopt, m_tab, m_admin};
    if (m_mostrado && m_mostrado->todas.isSharedWith(todas) && m_mostrado->barcoId == agora.barcoId &&
        m_mostrado->barcoNome == agora.barcoNome && m_mostrado->tab == agora.tab &&
        m_mostrado->admin == agora.admin)
        return;
    QList<Viagem> lidas = m_mostrado ? std::move(m_mostrado->todas) : QList<Viagem>();
    m_mostrado = std::move(agora);
    // The trips replaced are freed off the screen's thread, not between the data and the frame.
    releaseOnPool(std::move(lidas),
                  m_card->setViagens(m_barco, viagensDoCard(todas, m_barco, m_tab), m_admin));
}

void ViagensScreen::criarViagem() {
    if (m_criacao->isBusy())
        return;
    if (!m_barco) {
        AppSnackbar::show(this, QStringLiteral("Cadastre ou selecione um barco primeiro."));
        return;
    }
    auto repo = m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&m_container);
    Router* router = &m_router;
    const QString barcoId = m_barco->id;
    AppWrite<Viagem> w;
    w.intent = barcoId;
    w.send = [repo, barcoId](QString key) { return repo->create(barcoId, IdempotencyKey(key)); };
    w.settle = [container](const Viagem&) {
        if (container)
            invalidarViagens(*container);
    };
    w.successText = [](const Viagem& nova) {
        return QStringLiteral("Viagem ") + QString::number(nova.numero) + QStringLiteral(" criada.");
    };
    w.onSuccess = [router](const Viagem& nova) {
        router->push(QStringLiteral("/viagem-detalhe/") + nova.id);
    };
    m_criacao->run(std::move(w));
}

#include "moc_viagens_screen.cpp"
