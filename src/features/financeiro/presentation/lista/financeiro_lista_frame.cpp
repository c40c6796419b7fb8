#include "features/financeiro/presentation/lista/financeiro_lista_frame.h"

#include "core/auth/session_providers.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/financeiro/presentation/caixa/caixa_logica.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_page_bars.h"
#include "shared/widgets/app_page_scaffold.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

FinanceiroListaFrame::FinanceiroListaFrame(QWidget* tela, ProviderContainer& container, Router& router,
                                           Opcoes opcoes)
    : QObject(tela), m_tela(tela), m_container(container), m_carregandoDados(opcoes.carregandoDados),
      m_textoDeFalha(opcoes.textoDeFalha) {
    auto* outer = new QVBoxLayout(tela);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(kConteudoMaximo);
    outer->addWidget(m_scaffold);

    Router* r = &router;
    AppPageTopBarOptions topbar;
    topbar.title = opcoes.titulo;
    topbar.subtitle = opcoes.subtitulo;
    if (opcoes.voltarNaBarra)
        topbar.onBack = [r] {
            if (r->canPop())
                r->pop();
        };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_nav = m_scaffold->useAppBottomNav(container, router, QStringLiteral("financeiro"));
    m_scaffold->setTitle(opcoes.tituloPagina.isEmpty() ? opcoes.titulo : opcoes.tituloPagina);
    m_scaffold->setSubtitle(opcoes.subtitulo);
    if (opcoes.voltarNoTopo) {
        auto* voltarTopo = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Outlined);
        voltarTopo->setObjectName(QStringLiteral("voltarTopo"));
        connect(voltarTopo, &QPushButton::clicked, this, [r] {
            if (r->canPop())
                r->pop();
            else
                r->go(QStringLiteral("/financeiro"));
        });
        m_scaffold->setHeaderAction(voltarTopo);
    }

    auto* body = new QWidget;
    m_corpo = new QVBoxLayout(body);
    m_corpo->setContentsMargins(0, 0, 0, 0);
    m_corpo->setSpacing(14);

    AppAsyncSectionBase::Options barcos;
    barcos.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    barcos.onRetry = std::move(opcoes.aoTentarBarcos);
    barcos.loadingView = AppAsyncSectionBase::captionedSpinner(opcoes.carregandoBarcos);
    barcos.errorText = opcoes.textoDeFalha;
    m_barcosSection =
        new AppAsyncSection<QList<Barco>>(container, barcosProvider, body, {}, std::move(barcos));
    m_barcosSection->setObjectName(QStringLiteral("barcosSection"));
    m_scaffold->addSection(m_barcosSection, 1);

    if (opcoes.voltarNoRodape) {
        m_voltar = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Outlined);
        m_voltar->setObjectName(QStringLiteral("voltar"));
        connect(m_voltar, &QPushButton::clicked, this, [r] {
            if (r->canPop())
                r->pop();
        });
        m_scaffold->addSection(m_voltar);
    }
    m_scaffold->addSpacing(80);
    tela->installEventFilter(this);
}

FinanceiroListaFrame::~FinanceiroListaFrame() {
    // Between two keys the data view sits outside any section; it is ours either way.
    if (m_dados && !m_dados->parent())
        delete m_dados;
}

void FinanceiroListaFrame::setDados(QWidget* dados) {
    m_dados = dados;
}

void FinanceiroListaFrame::inserirSecao(QBoxLayout* layout, AppAsyncSectionBase* secao, int posicao) {
    layout->insertWidget(posicao, secao);
}

QBoxLayout* FinanceiroListaFrame::corpoBox() const {
    return m_corpo;
}

void FinanceiroListaFrame::removerSecao() {
    if (!m_secao)
        return;
    m_dados->setParent(nullptr);
    delete m_secao;
    m_secao = nullptr;
}

void FinanceiroListaFrame::setVistas(std::function<QWidget*(bool tabela)> criar) {
    m_criarVista = std::move(criar);
    syncLargura();
}

QWidget* FinanceiroListaFrame::vista(bool tabela) {
    QPointer<QWidget>& v = tabela ? m_tabela : m_lista;
    if (!v && m_criarVista) {
        v = m_criarVista(tabela);
        // A table that is to show takes its rows before it shows: shown empty first, it would lay out and
        // polish its empty state only to trade it for the rows at once. The list still shows first: it
        // takes the focus, and a list that already holds its rows when a live switch hides the focused
        // button would move the focus, and the page's scroll, elsewhere than before.
        const bool mostra = tabela == largo();
        if (mostra && tabela)
            alimentarVisivel();
        v->setVisible(mostra);
    }
    return v;
}

bool FinanceiroListaFrame::largo() const {
    return m_tela->width() >= kLarguraTabela;
}

bool FinanceiroListaFrame::mostra() const {
    return m_aMostrar || m_tela->isVisible();
}

void FinanceiroListaFrame::antesDeMostrar() {
    m_aMostrar = true;
    syncLargura();
    m_aMostrar = false;
}

void FinanceiroListaFrame::syncLargura() {
    const bool l = largo();
    // Until the screen shows, its width is not the one it shows with: nothing is built for it yet.
    if (mostra())
        vista(l);
    if (m_tabela)
        m_tabela->setVisible(l);
    if (m_lista)
        m_lista->setVisible(!l);
    if (m_voltar)
        m_voltar->setVisible(!l);
    alimentarVisivel();
}

void FinanceiroListaFrame::setAlimentar(std::function<void(bool tabela)> alimentar) {
    m_alimentar = std::move(alimentar);
}

void FinanceiroListaFrame::linhasMudaram() {
    m_tabelaEmDia = false;
    m_listaEmDia = false;
    alimentarVisivel();
}

void FinanceiroListaFrame::alimentarVisivel() {
    // Not before the screen shows: until then its width is not the one it will show with, and a screen
    // built at the default width would fill the narrow list only to fill the table when it is laid out.
    if (!m_alimentar || !mostra())
        return;
    const bool tabela = largo();
    if (!(tabela ? m_tabela : m_lista))
        return;
    bool& emDia = tabela ? m_tabelaEmDia : m_listaEmDia;
    if (emDia)
        return;
    emDia = true;
    m_alimentar(tabela);
}

bool FinanceiroListaFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tela && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        syncLargura();
    return QObject::eventFilter(watched, event);
}

FinanceiroListaFrame::BarcoEmVista FinanceiroListaFrame::lerBarco(Consumer& consumer, bool chipComBarcos) {
    const auto& barcos = consumer.watch(barcosProvider);
    const std::optional<QString> selecionado = consumer.watch(selectedBarcoProvider);
    BarcoEmVista out;
    out.pronto = barcos.hasValue();
    if (m_topbar)
        m_topbar->setShowBarcoChip(out.pronto && (!chipComBarcos || !barcos.value().isEmpty()));
    if (out.pronto)
        out.barco = barcoDoCaixa(barcos.value(), selecionado);
    return out;
}

FinanceiroListaFrame::Permissoes FinanceiroListaFrame::lerPermissoes(Consumer& consumer) {
    return acessoAtual(consumer, MapaEmRecarga::Descartar);
}

void FinanceiroListaFrame::disporCelulas(QGridLayout* grade, const QList<QWidget*>& celulas, int porLinha) {
    for (int i = 0; i < celulas.size(); ++i)
        grade->addWidget(celulas[i], i / porLinha, i % porLinha);
}

QHBoxLayout* FinanceiroListaFrame::botoesDeData(QPushButton*& inicio, QPushButton*& fim) {
    auto* datas = new QHBoxLayout;
    inicio = new AppButton(QStringLiteral("Data inicial"), AppButton::Kind::Outlined);
    inicio->setObjectName(QStringLiteral("dataInicial"));
    inicio->setIcon(appIcon(AppGlyph::Calendar));
    fim = new AppButton(QStringLiteral("Data final"), AppButton::Kind::Outlined);
    fim->setObjectName(QStringLiteral("dataFinal"));
    fim->setIcon(appIcon(AppGlyph::Calendar));
    // The two share the card's width and give way on narrow windows.
    for (QPushButton* b : {inicio, fim}) {
        b->setSizePolicy(QSizePolicy::Ignored, b->sizePolicy().verticalPolicy());
        b->setMinimumWidth(96);
        datas->addWidget(b);
    }
    return datas;
}

QString FinanceiroListaFrame::estiloNota(const QWidget* contexto) {
    const AppColorsOf c = AppColorsCtx::col(contexto);
    return QStringLiteral("QLabel { background: %1; border: 1px solid %2; color: %3; border-radius: "
                          "12px; padding: 10px; }")
        .arg(c.primarySoft().name(), c.primaryBorder().name(), c.primary().name());
}

void FinanceiroListaFrame::estilizar(QWidget* widget, const QString& estilo) {
    if (widget->styleSheet() == estilo)
        return;
    // Polished first, so the new sheet reaches the children that already read the old one.
    widget->ensurePolished();
    widget->setStyleSheet(estilo);
}

#include "moc_financeiro_lista_frame.cpp"
