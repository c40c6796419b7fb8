#include "features/viagens/presentation/viagens_screen.h"

#include "app/shell/shell_chrome.h"
#include "app/shell/shell_widgets.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/viagens_acesso.h"
#include "features/viagens/presentation/viagens_widgets.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_content_constraint.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kConteudoMaximo = 800;

const AppPermissionTarget& kCriarViagem = AppPermissions::vendasViagensCriar;

struct PillCores {
    QColor fill, text;
};

PillCores coresDaClasse(StatusCor cor, const AppColorsOf& c) {
    switch (cor) {
    case StatusCor::Teal:
        return {c.primarySoft(), c.primary()};
    case StatusCor::Laranja:
        return {c.warningSurface(), c.warning()};
    case StatusCor::Verde:
        return {c.successSurface(), c.success()};
    case StatusCor::Neutra:
        break;
    }
    return {c.surfaceMuted(), c.textSecondary()};
}

// The empty placeholder's sailing boat, drawn like the navigation's own; the placeholder tints it.
QIcon iconeVeleiro() {
    QPixmap pm(96, 96);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    drawIcon(p, ShellIcon::Sailboat, QRectF(0, 0, 48, 48), Qt::black);
    p.end();
    return QIcon(pm);
}

} // namespace

ViagensScreen::ViagensScreen(ProviderContainer& container, Router& router, bool nova, int tab,
                             QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_tab(viagensTabDe(tab)), m_nova(nova) {
    setObjectName(QStringLiteral("ViagensScreen"));
    auto* outer = new QVBoxLayout(this);
    m_outer = outer;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new WideOnlyWidget;
    auto* headerLayout = new QHBoxLayout(header);
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Viagens"));
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    title->setFont(tf);
    m_subtitle = new QLabel;
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    titles->addWidget(title);
    titles->addWidget(m_subtitle);
    headerLayout->addLayout(titles, 1);
    m_add = new AppButton(QStringLiteral("+"), AppButton::Kind::Filled);
    m_add->setObjectName(QStringLiteral("novaViagem"));
    m_add->setToolTip(QStringLiteral("Nova viagem"));
    m_add->setVisible(false);
    connect(m_add, &QPushButton::clicked, this, &ViagensScreen::criarViagem);
    headerLayout->addWidget(m_add);
    headerLayout->setContentsMargins(0, 8, 0, 6);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    m_bodyLayout = new QVBoxLayout(holder);
    m_bodyLayout->setContentsMargins(16, 8, 16, 16);
    // The heading and its "+" sit over the column they belong to.
    m_bodyLayout->addWidget(header);
    scroll->setWidget(new AppContentConstraint(holder, kConteudoMaximo));
    outer->addWidget(scroll, 1);

    m_consumer = new Consumer(container, this, [this] { render(); });
    m_consumer->rebuildNow();
    // Colours are read when the body is built: a new theme, or the window crossing the wide breakpoint
    // (neutral tokens differ between narrow and wide), builds it again. The first build usually happens
    // before the screen has its window.
    new TokenContextWatcher(this, [this] { m_consumer->rebuildNow(); });
}

ViagensScreen::~ViagensScreen() = default;

void ViagensScreen::setTab(int tab) {
    m_tab = viagensTabDe(tab);
    render();
}

// Narrow windows: the top bar above, the bottom navigation below (both hide themselves from 1024 on).
// Each is built again only when what it shows changes: the top bar by the state of the boat list (the
// boat chip only once the boats are known), the add button by whether it creates a trip here; without
// that it offers the shell's quick actions, as on any other screen.
void ViagensScreen::ajustarBarras(Estado estado, bool podeCriar) {
    auto trocar = [this](QWidget* antigo, QWidget* novo, int posicao) {
        if (antigo) {
            m_outer->replaceWidget(antigo, novo);
            antigo->hide();
            antigo->setParent(nullptr);
            antigo->deleteLater();
        } else {
            m_outer->insertWidget(posicao, novo);
        }
    };
    if (m_estadoBarras != estado) {
        AppTopbarOptions topbar;
        topbar.title = QStringLiteral("Viagens");
        switch (estado) {
        case Estado::Carregando:
            topbar.subtitle = QStringLiteral("Carregando...");
            break;
        case Estado::Falhou:
            topbar.subtitle = QStringLiteral("Erro ao carregar");
            break;
        case Estado::Pronto:
            topbar.subtitle = QStringLiteral("Controle por número sequencial");
            topbar.showBarcoChip = true;
            break;
        }
        auto* novo = new AppTopbar(m_container, m_router, topbar, this);
        trocar(m_topbar, novo, 0);
        m_topbar = novo;
        m_estadoBarras = estado;
    }
    const bool cria = estado == Estado::Pronto && podeCriar;
    if (!m_nav || cria != m_navCria) {
        std::function<void()> acao;
        if (cria) {
            QPointer<ViagensScreen> self(this);
            acao = [self] {
                if (self)
                    self->criarViagem();
            };
        }
        auto* nav = new AppBottomNav(m_container, m_router, QStringLiteral("viagens"), acao, this);
        trocar(m_nav, nav, m_outer->count());
        m_nav = nav;
        m_navCria = cria;
    }
}

void ViagensScreen::selectTab(ViagensTab tab) {
    m_tab = tab;
    m_expandido = false;
    render();
}

void ViagensScreen::render() {
    const AppColorsOf c = AppColorsCtx::col(this);
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget;
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    m_bodyLayout->addWidget(m_body);

    const auto& barcos = m_consumer->watch(barcosProvider);
    if (!barcos.hasValue() && barcos.isLoading()) {
        m_subtitle->setText(QStringLiteral("Carregando..."));
        m_add->setVisible(false);
        ajustarBarras(Estado::Carregando, false);
        layout->addWidget(AppSpinner::centred(QStringLiteral("carregando")), 1);
        return;
    }
    if (!barcos.hasValue()) {
        m_subtitle->setText(QStringLiteral("Erro ao carregar"));
        m_add->setVisible(false);
        ajustarBarras(Estado::Falhou, false);
        auto* erro = viagemTextoSecundario(barcos.error(), c.textSecondary());
        erro->setObjectName(QStringLiteral("erro"));
        erro->setAlignment(Qt::AlignCenter);
        layout->addWidget(erro, 1);
        return;
    }

    m_subtitle->setText(QStringLiteral("Controle por número sequencial"));
    const AcessoUsuario acesso = acessoAtual(*m_consumer);
    const bool admin = isAdminPapel(acesso.papel);
    m_podeCriar = acesso.pode(kCriarViagem, false); // the create check never lets the owner through by flag
    m_add->setVisible(m_podeCriar);
    ajustarBarras(Estado::Pronto, m_podeCriar);

    QList<BarcoRef> refs;
    for (const auto& b : barcos.value())
        refs.append({b.id, b.nome});
    m_barco = barcoEscolhido(refs, m_consumer->watch(selectedBarcoProvider));

    // Tabs.
    auto* tabs = new QWidget;
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->setAttribute(Qt::WA_StyledBackground);
    // One strip; the selected cell is raised on it.
    tabs->setStyleSheet(
        QStringLiteral("#tabs { background: %1; border: 1px solid %2; border-radius: 12px; }"
                       "#tabs QPushButton { background: transparent; border: none; border-radius: 10px;"
                       " color: %3; padding: 8px; }"
                       "#tabs QPushButton:checked { background: %4; border: 1px solid %2; color: %5; }")
            .arg(c.surfaceMuted().name(), c.border().name(), c.textSecondary().name(),
                 c.surfaceRaised().name(), c.textPrimary().name()));
    auto* tabsLayout = new QHBoxLayout(tabs);
    tabsLayout->setContentsMargins(3, 3, 3, 3);
    tabsLayout->setSpacing(0);
    const QStringList nomes{QStringLiteral("Todas"), QStringLiteral("Abertas"), QStringLiteral("Fechadas")};
    for (int i = 0; i < nomes.size(); ++i) {
        auto* b = new QPushButton(nomes[i]);
        b->setObjectName(QStringLiteral("tab%1").arg(i));
        b->setCheckable(true);
        b->setChecked(int(m_tab) == i);
        QFont f = b->font();
        f.setBold(int(m_tab) == i);
        b->setFont(f);
        connect(b, &QPushButton::clicked, this, [this, i] { selectTab(ViagensTab(i)); });
        tabsLayout->addWidget(b, 1);
    }
    layout->addWidget(tabs);

    const auto& viagens = m_consumer->watch(viagensProvider);
    if (viagens.isLoading()) {
        // Every (re)load shows the indicator; a failed load is not shown, only the trips known before it.
        layout->addWidget(AppSpinner::centred(QStringLiteral("viagensCarregando")));
    } else {
        const QList<Viagem> lista = viagensDoCard(viagens.valueOr({}), m_barco, m_tab);
        layout->addWidget(buildCard(m_barco, lista, admin));
    }

    // Callout.
    auto* callout =
        new QLabel(QStringLiteral("<b>Número por barco</b><br>Cada barco tem sua própria sequência de "
                                  "viagens."));
    callout->setObjectName(QStringLiteral("callout"));
    callout->setWordWrap(true);
    callout->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border: 1px solid %2; color: %3; border-radius: "
                       "12px; padding: 10px; }")
            .arg(c.primarySoft().name(), c.primaryBorder().name(), c.primary().name()));
    layout->addWidget(callout);

    // Status legend.
    auto* legenda = new QWidget;
    auto* legendaLayout = new QHBoxLayout(legenda);
    legendaLayout->setContentsMargins(0, 0, 0, 0);
    legendaLayout->addWidget(new QLabel(QStringLiteral("Status:")));
    const std::pair<const char*, StatusCor> itens[] = {{"Pré-saída", StatusCor::Teal},
                                                       {"Produção", StatusCor::Laranja},
                                                       {"Financeiro fechado", StatusCor::Verde}};
    for (const auto& [texto, cor] : itens) {
        const PillCores pc = coresDaClasse(cor, c);
        legendaLayout->addWidget(new ViagemPill(QString::fromUtf8(texto), pc.fill, pc.text, pc.text));
    }
    legendaLayout->addStretch();
    layout->addWidget(legenda);
    layout->addStretch();

    // The create-on-open request is taken once per screen, and only with the permission.
    if (m_nova && !m_novaConsumida && m_podeCriar) {
        m_novaConsumida = true;
        QTimer::singleShot(0, this, [this] { criarViagem(); });
    }
}

QWidget* ViagensScreen::buildCard(const std::optional<BarcoRef>& barco, const QList<Viagem>& viagens,
                                  bool admin) {
    const AppColorsOf c = AppColorsCtx::col(this);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString titulo = barco ? QStringLiteral("Viagens do ") + barco->nome : QStringLiteral("Viagens");

    if (viagens.isEmpty()) {
        const QString hint = barco ? QStringLiteral("Não há viagens para ") + barco->nome + QLatin1Char('.')
                                   : QStringLiteral("Nenhuma viagem registrada.");
        auto* vazio = new AppEmptyState(iconeVeleiro(), QStringLiteral("Nenhuma viagem registrada"), hint);
        vazio->setObjectName(QStringLiteral("vazio"));
        layout->addWidget(vazio);
        return viagemCard(titulo, content);
    }

    const int visiveis =
        m_expandido ? int(viagens.size()) : std::min<int>(kViagensVisiveisRecolhido, viagens.size());
    for (int i = 0; i < visiveis; ++i) {
        const Viagem& v = viagens[i];
        if (i > 0)
            layout->addWidget(viagemDivisor(c.divider()));
        const bool clicavel = viagemRowClicavel(v, admin);
        const QString destino = QStringLiteral("/viagem-detalhe/") + v.id;
        Router* router = &m_router;
        auto* row = new ViagemClickableRow(
            clicavel ? std::function<void()>([router, destino] { router->push(destino); })
                     : std::function<void()>());
        row->setObjectName(QStringLiteral("viagemRow"));
        row->setProperty("viagemId", v.id);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(4, 10, 4, 10);
        auto* left = new QVBoxLayout;
        auto* tituloLinha = new QHBoxLayout;
        auto* nome = new QLabel(QStringLiteral("Viagem ") + QString::number(v.numero));
        nome->setObjectName(QStringLiteral("viagemTitulo"));
        QFont nf = nome->font();
        nf.setBold(true);
        nome->setFont(nf);
        tituloLinha->addWidget(nome);
        if (v.importada) {
            auto* badge =
                new ViagemPill(QStringLiteral("Histórico"), c.surfaceMuted(), c.textSecondary(), c.border());
            badge->setObjectName(QStringLiteral("historico"));
            tituloLinha->addWidget(badge);
        }
        tituloLinha->addStretch();
        left->addLayout(tituloLinha);
        auto* sub = viagemTextoSecundario(viagemDetalheInfo(v), c.textSecondary());
        sub->setObjectName(QStringLiteral("viagemSubtitulo"));
        left->addWidget(sub);
        rowLayout->addLayout(left, 1);
        const PillCores pc = coresDaClasse(corDoStatus(v.status), c);
        auto* pill = new ViagemPill(
            viagemStatusLabel(v.status) + (clicavel ? QStringLiteral(" →") : QString()), pc.fill, pc.text);
        pill->setObjectName(QStringLiteral("statusPill"));
        rowLayout->addWidget(pill, 0, Qt::AlignVCenter);
        layout->addWidget(row);
    }

    if (viagens.size() > kViagensVisiveisRecolhido) {
        layout->addWidget(viagemDivisor(c.divider()));
        auto* toggle =
            new QPushButton(m_expandido ? QStringLiteral("Recolher")
                                        : QStringLiteral("Expandir mais ") +
                                              QString::number(viagens.size() - kViagensVisiveisRecolhido));
        toggle->setObjectName(QStringLiteral("expandir"));
        toggle->setFlat(true);
        toggle->setCursor(Qt::PointingHandCursor);
        toggle->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; font-weight: 600; border: none; padding: 10px; }")
                .arg(c.primary().name()));
        connect(toggle, &QPushButton::clicked, this, [this] {
            m_expandido = !m_expandido;
            render();
        });
        layout->addWidget(toggle);
    }
    return viagemCard(titulo, content);
}

void ViagensScreen::criarViagem() {
    if (m_criando)
        return;
    if (!m_barco) {
        viagemToast(this, QStringLiteral("Cadastre ou selecione um barco primeiro."));
        return;
    }
    m_criando = true;
    criar(QPointer<ViagensScreen>(this), QPointer<ProviderContainer>(&m_container),
          m_criacao.keyFor(m_barco->id.toUtf8()), &m_router, m_barco);
}

QCoro::Task<> ViagensScreen::criar(QPointer<ViagensScreen> self, QPointer<ProviderContainer> container,
                                   IdempotencyKey key, Router* router, std::optional<BarcoRef> barco) {
    std::exception_ptr falha;
    try {
        auto repo = container->read(viagemRepositoryProvider);
        const Viagem nova = co_await repo->create(barco->id, key);
        if (self)
            self->m_criacao.succeeded();
        if (container)
            invalidarViagens(*container);
        if (!self)
            co_return;
        viagemToast(self,
                    QStringLiteral("Viagem ") + QString::number(nova.numero) + QStringLiteral(" criada."),
                    false, true);
        router->push(QStringLiteral("/viagem-detalhe/") + nova.id);
    } catch (...) {
        falha = std::current_exception();
    }
    if (!self)
        co_return;
    if (falha)
        viagemToast(self, textoDaFalha(falha), true);
    self->m_criando = false;
}
