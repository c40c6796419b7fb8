/*
 * Shows the settings as a searchable grid of cards and opens an inner page for each, all inside
 * one stacked widget. The constructor starts the load; its result reaches aplicar, which stores it
 * in m_ctx, the state shared with the page classes, and builds or refreshes the menu. abrirSecao
 * builds a page at its first opening through montarPagina and montarCorpo and keeps it in
 * m_paginas. Register cards also go into m_ctx.registros, which the redraws walk. Pages that stand
 * for a failed read are noted in m_paginasComFalha and replaced after the next load.
 */
#include "features/ajustes/presentation/ajustes_screen.h"

#include "core/auth/session_providers.h"
#include "core/reporting/error_reporter.h"
#include "core/state/domain_events.h"
#include "core/state/provider.h"
#include "core/text_input/text_input_type.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/theme_context.h"
#include "features/ajustes/presentation/ajuste_menu_card.h"
#include "features/ajustes/presentation/screens/ajustes_acerto_screen.h"
#include "features/ajustes/presentation/screens/ajustes_acessos_screen.h"
#include "features/ajustes/presentation/screens/ajustes_barcos_screen.h"
#include "features/ajustes/presentation/screens/ajustes_cadastros_screen.h"
#include "features/ajustes/presentation/screens/ajustes_empresa_screen.h"
#include "features/ajustes/presentation/screens/ajustes_por_barco_screen.h"
#include "features/ajustes/presentation/sections/integracao_section.h"
#include "features/ajustes/presentation/sections/registro_section.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/text_token.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace ajustes_logica;

namespace {

constexpr int kMenuLargura = 1600;
constexpr int kPaginaLargura = 900;

// Resizes of the menu's grid area rebuild the grid when its column count changes.
class ResizeWatcher final : public QObject {
public:
    // The watcher is a child of the widget it watches, so it is deleted along with it and nobody
    // has to keep a pointer.
    ResizeWatcher(QWidget* w, std::function<void()> f) : QObject(w), m_f(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize)
            m_f();
        // False lets the event go on to the widget, which still has to handle its own resize.
        return false;
    }

private:
    std::function<void()> m_f;
};

} // namespace

AjustesScreen::AjustesScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_ctx(container, router, this) {
    setObjectName(QStringLiteral("AjustesScreen"));
    // The page classes receive m_ctx and reach the frame through these functions, so they are set
    // before any page object is made.
    m_ctx.renderTodas = [this] { renderTodas(); };
    m_ctx.montarGrade = [this] { montarGrade(); };
    m_ctx.abrirSobre = [this](QWidget* pagina) { abrirSobre(pagina); };
    m_ctx.fecharSobre = [this](QWidget* pagina) { fecharSobre(pagina); };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    outer->addWidget(m_stack);

    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("carregando"));
    auto* ll = new QVBoxLayout(m_loading);
    ll->addStretch();
    ll->addWidget(new AppSpinner, 0, Qt::AlignCenter);
    ll->addStretch();
    // The first widget added to the stack becomes its current one, so the spinner shows until
    // aplicar switches to the menu.
    m_stack->addWidget(m_loading);

    m_empresa = new AjustesEmpresaScreen(m_ctx, this);
    m_acessos = new AjustesAcessosScreen(m_ctx, this);
    m_cadastros = new AjustesCadastrosScreen(m_ctx, this);
    m_barcos = new AjustesBarcosScreen(m_ctx, this);
    m_porBarco = new AjustesPorBarcoScreen(m_ctx, this);
    m_acerto = new AjustesAcertoScreen(m_ctx, this);
    // Made after the page objects, because onAcesso can reach renderTodas, which uses them without
    // a null check.
    m_consumer = new Consumer(container, this, [this] { onAcesso(); });
    // onAcesso reads through m_consumer, so its first run has to wait until the pointer is stored.
    m_consumer->rebuildNow();
    // The load may outlive the screen, so it gets a guarded pointer and shared ownership of the
    // repositories instead of relying on this.
    carregar(QPointer<AjustesScreen>(this), m_ctx.repo, m_ctx.barcoRepo);
}

AjustesScreen::~AjustesScreen() = default;

QCoro::Task<> AjustesScreen::carregar(QPointer<AjustesScreen> self, std::shared_ptr<CadastrosRepository> repo,
                                      std::shared_ptr<BarcoRepository> barcoRepo) {
    AjustesDados dados = co_await carregarAjustes(std::move(repo), std::move(barcoRepo));
    // The pointer is null when the screen was destroyed during the wait; the data is then dropped.
    if (self)
        self->aplicar(std::move(dados));
}

void AjustesScreen::aplicar(AjustesDados dados) {
    try {
        // Taken before montarMenu, which creates m_menu and would make each load look like a later
        // one.
        const bool primeira = !m_menu;
        m_ctx.dados = std::move(dados);
        // Cleared before the menu is built, because montarGrade shows failed reads only when no
        // load is pending.
        m_carregando = false;
        montarMenu();
        // A new account opens its company form ready for typing; one whose data could not be read has no
        // form.
        m_empresa->aplicar(primeira || m_paginasComFalha.contains(QStringLiteral("administracao")));
        // On the first load montarMenu has just filled the grid. Later loads find the menu
        // standing, so the grid and the rows are redrawn here and the user is not sent back to the
        // menu.
        if (primeira) {
            m_stack->setCurrentWidget(m_menu);
        } else {
            montarGrade();
            renderTodas();
        }
        // Comes after the new data is stored, since a rebuilt page asks it whether its reads
        // failed again.
        reconstruirPaginasComFalha();
        m_acessos->aplicar();
        for (const QString& erro : m_ctx.dados.erros)
            m_ctx.mostrarErro(erro);
    } catch (...) {
        // The exception may have come before the flag was cleared above; left set, it would make
        // onAcesso return early from then on.
        m_carregando = false;
        m_stack->setCurrentWidget(m_menu ? static_cast<QWidget*>(m_menu) : m_loading);
        m_ctx.mostrarErro(semPrefixo(exceptionText(std::current_exception())));
    }
    // Sent after a success and after a caught exception alike, so it tells that the load is over,
    // not that it went well.
    Q_EMIT carregado();
}

void AjustesScreen::onAcesso() {
    // The settings pages act on what they show: while the map reloads the role's defaults decide.
    m_ctx.acesso = acessoAtual(*m_consumer, MapaEmRecarga::Descartar);
    // Until the data arrives it is enough to store the access: montarMenu reads it when it fills
    // the grid.
    if (m_carregando)
        return;
    // The role decides whether the import card is in the grid, and the page classes hold a
    // reference to this same access.
    montarGrade();
    renderTodas();
    if (m_secao == QLatin1String("integracao") && !ajustes_menu::podeVerIntegracao(m_ctx.acesso.papel))
        abrirSecao(m_secao); // the page loses its body
}

void AjustesScreen::recarregar() {
    // One reload at a time. The menu's failure notice keeps its button enabled, so a second press
    // there is stopped here.
    if (m_recarregando)
        return;
    m_recarregando = true;
    // The disabled buttons need no enabling afterwards, because reconstruirPaginasComFalha
    // replaces these pages with new ones.
    for (const QString& key : std::as_const(m_paginasComFalha))
        if (QWidget* pagina = m_paginas.value(key))
            for (AppErrorState* e : pagina->findChildren<AppErrorState*>())
                if (e->retryButton())
                    e->retryButton()->setEnabled(false);
    recarregarFluxo(QPointer<AjustesScreen>(this), m_ctx.repo, m_ctx.barcoRepo);
}

QCoro::Task<> AjustesScreen::recarregarFluxo(QPointer<AjustesScreen> self,
                                             std::shared_ptr<CadastrosRepository> repo,
                                             std::shared_ptr<BarcoRepository> barcoRepo) {
    AjustesDados dados = co_await carregarAjustes(std::move(repo), std::move(barcoRepo));
    if (!self)
        co_return;
    // Cleared before aplicar, so a listener of carregado can already ask for another reload.
    self->m_recarregando = false;
    self->aplicar(std::move(dados));
}

void AjustesScreen::reconstruirPaginasComFalha() {
    // Only the pages that showed a failure are built again: the others keep what is being typed in them.
    const QSet<QString> comFalha = m_paginasComFalha;
    // Walks a copy, because the loop removes keys from the member and abrirSecao can put the same
    // key back when the read failed again.
    for (const QString& key : comFalha) {
        // Taken out of the cache, so the next abrirSecao finds no page and builds one from the new
        // data.
        QWidget* pagina = m_paginas.take(key);
        m_paginasComFalha.remove(key);
        if (!pagina)
            continue;
        // Asked before the page leaves the stack, since removing the current widget makes another
        // one current.
        const bool aberta = m_stack->currentWidget() == pagina;
        m_stack->removeWidget(pagina);
        pagina->hide();
        pagina->deleteLater();
        m_ctx.registros.remove(key);
        // Only the page in view is rebuilt at once; the others wait for their next opening.
        if (aberta)
            abrirSecao(key);
    }
}

// --- Menu
// ------------------------------------------------------------------------------------------------------

void AjustesScreen::montarMenu() {
    if (m_menu)
        return;
    m_menu = new AppPageScaffold(kMenuLargura);
    m_menu->setObjectName(QStringLiteral("menu"));
    AppPageTopBarOptions top;
    top.title = QStringLiteral("Ajustes");
    top.subtitle = QStringLiteral("Cadastros, permissões e regras");
    top.chipText = QStringLiteral("Todos ▾");
    m_menu->useAppTopBar(m_ctx.container, m_ctx.router, top);
    m_menu->useAppBottomNav(m_ctx.container, m_ctx.router, QStringLiteral("ajustes"));
    m_menu->setTitle(QStringLiteral("Ajustes"));
    m_menu->setSubtitle(QStringLiteral("Cadastros, permissões e regras"));

    m_busca = new QLineEdit;
    m_busca->setObjectName(QStringLiteral("busca"));
    m_busca->setPlaceholderText(QStringLiteral("Buscar configuração..."));
    m_busca->setInputMethodHints(inputMethodHintsFor(TextInputType::text()));
    m_busca->addAction(appIcon(AppGlyph::Search), QLineEdit::LeadingPosition);
    m_busca->setClearButtonEnabled(true);
    setFaceStyleSheet(m_busca, [](const AppColorsOf& c) {
        return QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 12px;"
                              " padding: 10px 12px; }")
            .arg(c.surfaceRaised().name(), c.divider().name());
    });
    // The text colours go in the palette, after the sheet: a colour in the sheet would draw the hint in it
    // at half strength, too faint on the field; the hint takes the muted text colour.
    const auto coresDaBusca = [busca = m_busca] {
        const AppColorsOf c = AppColorsCtx::col(busca);
        QPalette pal = busca->palette();
        // The disabled group is left out and keeps the colours it had.
        for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(grupo, QPalette::Text, c.textPrimary());
            pal.setColor(grupo, QPalette::PlaceholderText, c.textMuted());
        }
        busca->setPalette(pal);
    };
    new TokenContextWatcher(m_busca, coresDaBusca);
    coresDaBusca();
    // Typing and a search set by code both go through setBusca, so the stored text and the grid
    // stay in step.
    connect(m_busca, &QLineEdit::textChanged, this, &AjustesScreen::setBusca);
    m_menu->addSection(m_busca);
    m_menu->addSpacing(16);

    auto* vazio = new QLabel(QStringLiteral("Nenhum ajuste encontrado."));
    vazio->setObjectName(QStringLiteral("menuVazio"));
    vazio->setAlignment(Qt::AlignCenter);
    vazio->setContentsMargins(24, 24, 24, 24);
    setTextToken(vazio, &AppColorsOf::textSecondary);
    m_menuVazio = vazio;
    m_menu->addSection(vazio);

    m_falhaMenu = new AppErrorState([this] { recarregar(); });
    m_falhaMenu->setObjectName(QStringLiteral("menuFalha"));
    // Starts hidden; montarGrade decides on each fill whether there is a failure to show.
    m_falhaMenu->hide();
    m_menu->addSection(m_falhaMenu);

    m_grade = new QWidget;
    m_grade->setObjectName(QStringLiteral("grade"));
    m_gradeLayout = new QGridLayout(m_grade);
    m_gradeLayout->setContentsMargins(0, 0, 0, 0);
    m_menu->addSection(m_grade);
    m_menu->addStretch();
    new ResizeWatcher(m_grade, [this] {
        // Only a change of width matters: the narrow cards keep their width-to-height ratio.
        if (m_grade->width() == m_gradeLargura)
            return;
        // Put off until the resize has been handled, so the layout is not emptied in the middle of
        // it. Several resizes may queue several calls; the first records the new width and the
        // rest find nothing to do.
        QTimer::singleShot(0, this, [this] {
            if (m_grade->width() != m_gradeLargura)
                montarGrade();
        });
    });
    m_stack->addWidget(m_menu);
    montarGrade();
}

void AjustesScreen::setBusca(const QString& texto) {
    m_buscaTexto = texto;
    // setText raises textChanged, which calls this method again; by then the texts are equal and
    // the round ends.
    if (m_busca && m_busca->text() != texto)
        m_busca->setText(texto);
    montarGrade();
}

// Reads the cards from the layout in the order they were added, which is row by row. Cards hidden
// by the search are not in the layout, and the empty filler cells fail the cast, so neither is
// returned.
QList<AjusteMenuCard*> AjustesScreen::menuCards() const {
    QList<AjusteMenuCard*> out;
    if (!m_gradeLayout)
        return out;
    for (int i = 0; i < m_gradeLayout->count(); ++i)
        if (auto* card = qobject_cast<AjusteMenuCard*>(m_gradeLayout->itemAt(i)->widget()))
            out.append(card);
    return out;
}

// The menu's cards are made once, one per item; a fill shows the ones that pass the search, lays them out
// for the width and updates their counts, so the card the user is on keeps the focus.
void AjustesScreen::montarGrade() {
    // The layout is created after the search field and the two notices, so once it exists the
    // widgets used below exist too.
    if (!m_gradeLayout)
        return;
    while (QLayoutItem* it = m_gradeLayout->takeAt(0)) {
        // The cells that keep a short last row's width are the layout's own; the cards stay.
        if (QWidget* w = it->widget(); w && !qobject_cast<AjusteMenuCard*>(w)) {
            w->hide();
            w->deleteLater();
        }
        // takeAt hands over the layout item; deleting it leaves the card itself alive.
        delete it;
    }
    const bool falhou = !m_carregando && !m_ctx.dados.falhas.isEmpty();
    // With 15 reads made, 15 failures leave the notice alone on the menu, while 2 failures show it
    // above the usual cards.
    const bool nadaLido = falhou && m_ctx.dados.falhas.size() >= m_ctx.dados.leituras;
    // value(0) gives an empty text when nothing failed, where at(0) would not be allowed.
    m_falhaMenu->setText(m_ctx.dados.erros.value(0));
    m_falhaMenu->setVisible(falhou);
    const QList<AjusteMenuItem> itens =
        nadaLido ? QList<AjusteMenuItem>()
                 : ajustes_menu::visiveis(m_buscaTexto, ajustes_menu::podeVerIntegracao(m_ctx.acesso.papel));
    m_busca->setVisible(!nadaLido);
    m_menuVazio->setVisible(itens.isEmpty() && !nadaLido);
    m_grade->setVisible(!itens.isEmpty());
    // Two widths are at work: the window's picks the wide or the narrow cards, and the grid's own
    // picks the number of columns.
    m_menuLargo = AppColorsCtx::windowWidth(this) >= ajustes_menu::kLarguraLarga;
    // The resize watcher compares with this width, so changes of height alone cause no new fill.
    m_gradeLargura = m_grade->width();
    const int largura = std::max(m_grade->width(), 1);
    m_colunas = m_menuLargo ? ajustes_menu::colunasLargas(largura) : ajustes_menu::colunasEstreitas(largura);
    m_gradeLayout->setHorizontalSpacing(ajustes_menu::kEspaco);
    m_gradeLayout->setVerticalSpacing(m_menuLargo ? 12 : ajustes_menu::kEspaco);
    // Goes over all three possible columns, because a third one left from a wider fill would keep
    // its stretch and take space while empty.
    for (int c = 0; c < 3; ++c)
        m_gradeLayout->setColumnStretch(c, c < m_colunas ? 1 : 0);

    // The width-to-height ratio of narrow cards. A grid of 360 has two columns of (360 - 16) / 2 =
    // 172, so the cards are 90 high; a grid of 320 has one column and cards 94 high.
    const double razao = m_colunas == 2 ? 1.9 : 3.4;
    const int cardLargura = (largura - ajustes_menu::kEspaco * (m_colunas - 1)) / m_colunas;
    QSet<QString> mostrados;
    QWidget* anterior = m_busca;
    for (int i = 0; i < itens.size(); ++i) {
        // A reference into the map: a key seen for the first time starts as null, and the card
        // made below is stored through it.
        AjusteMenuCard*& card = m_menuCards[itens[i].key];
        if (!card) {
            card = new AjusteMenuCard(itens[i], m_menuLargo, contagem(itens[i].key));
            connect(card, &AjusteMenuCard::clicked, this, &AjustesScreen::abrirSecao);
        }
        card->preencher(m_menuLargo, contagem(itens[i].key));
        // An earlier fill fixed the height by setting both limits, so both are lifted before this
        // fill sets its own.
        card->setMinimumHeight(0);
        card->setMaximumHeight(QWIDGETSIZE_MAX);
        if (!m_menuLargo)
            card->setFixedHeight(std::max(48, int(cardLargura / razao)));
        // With three columns, item 4 goes to row 1, column 1, both counted from zero.
        m_gradeLayout->addWidget(card, i / m_colunas, i % m_colunas);
        card->show();
        // Cards shown again join the Tab chain in the grid's reading order.
        QWidget::setTabOrder(anterior, card);
        anterior = card;
        mostrados.insert(itens[i].key);
    }
    // Cards that fail the search have left the layout but are still children of the grid, and
    // would stay drawn where they last stood.
    for (auto it = m_menuCards.cbegin(); it != m_menuCards.cend(); ++it)
        if (!mostrados.contains(it.key()))
            it.value()->hide();
    if (m_menuLargo) {
        // Each row is as tall as its tallest card.
        const QList<AjusteMenuCard*> cards = menuCards();
        // The heights can be set row by row because the layout holds just the cards at this point,
        // with the fillers still to come.
        for (int r = 0; r * m_colunas < cards.size(); ++r) {
            int altura = 0;
            for (int c = 0; c < m_colunas && r * m_colunas + c < cards.size(); ++c)
                altura = std::max(altura, cards.at(r * m_colunas + c)->sizeHint().height());
            for (int c = 0; c < m_colunas && r * m_colunas + c < cards.size(); ++c)
                cards.at(r * m_colunas + c)->setFixedHeight(altura);
        }
        // A short last row keeps its cells' width.
        const int resto = int(itens.size()) % m_colunas;
        // Sixteen cards in three columns leave one in row 5, so columns 1 and 2 of that row get
        // empty widgets.
        if (resto)
            for (int c = resto; c < m_colunas; ++c)
                m_gradeLayout->addWidget(new QWidget, int(itens.size()) / m_colunas, c);
    }
}

// The count a register's card shows, when it has rows.
std::optional<QString> AjustesScreen::contagem(const QString& key) const {
    qsizetype n = 0;
    if (key == QLatin1String("barcos"))
        n = m_ctx.dados.barcos.size();
    else if (key == QLatin1String("perfil"))
        n = m_ctx.dados.perfis.size();
    else if (key == QLatin1String("usuarios"))
        n = m_ctx.dados.usuarios.size();
    else if (key == QLatin1String("funcoes"))
        n = m_ctx.dados.funcoes.size();
    else if (key == QLatin1String("pescadores"))
        n = m_ctx.dados.pescadores.size();
    else if (key == QLatin1String("peixes"))
        n = m_ctx.dados.peixes.size();
    else if (key == QLatin1String("compradores"))
        n = m_ctx.dados.compradores.size();
    else if (key == QLatin1String("fornecedores"))
        n = m_ctx.dados.fornecedores.size();
    else if (key == QLatin1String("pagamentos"))
        n = m_ctx.dados.pagamentos.size();
    // An empty register, one whose read failed and a key with no branch above all end here, and
    // the card shows no count.
    if (n == 0)
        return std::nullopt;
    return QString::number(n);
}

// --- Inner pages
// -------------------------------------------------------------------------------------------------

void AjustesScreen::abrirSecao(const QString& key) {
    const std::optional<AjusteMenuItem> item = ajustes_menu::item(key);
    if (!item) {
        // A key no item has: back to the menu after this frame.
        m_secao = key;
        QTimer::singleShot(0, this, [this] { voltarAoMenu(); });
        return;
    }
    m_secao = key;
    QWidget* pagina = m_paginas.value(key);
    // For a role without access the import page is built anew at each opening, so a body made
    // while the role was admin goes away with the old page.
    const bool semCorpo =
        key == QLatin1String("integracao") && !ajustes_menu::podeVerIntegracao(m_ctx.acesso.papel);
    if (!pagina || semCorpo) {
        if (pagina) {
            // Leaving the stack does not delete the page, so that is asked for separately, and its
            // register entry goes too because the card dies with the page.
            m_stack->removeWidget(pagina);
            pagina->deleteLater();
            m_ctx.registros.remove(key);
        }
        pagina = montarPagina(key);
        m_paginas.insert(key, pagina);
        m_stack->addWidget(pagina);
    }
    // Fills the rows before the page comes into view. Pages that are neither a register nor the
    // import are left as they are.
    renderSecao(key);
    m_stack->setCurrentWidget(pagina);
}

void AjustesScreen::voltarAoMenu() {
    // With no section set, paginaAtual returns null. The page stays in m_paginas, so what was
    // typed there is found again.
    m_secao.clear();
    if (m_menu)
        m_stack->setCurrentWidget(m_menu);
}

QWidget* AjustesScreen::paginaAtual() const {
    return m_secao.isEmpty() ? nullptr : m_paginas.value(m_secao);
}

RegistroSection* AjustesScreen::registroSecao() const {
    return m_ctx.registros.value(m_secao);
}

QWidget* AjustesScreen::montarPagina(const QString& key) {
    // The key must belong to a menu item, as the result is used unchecked; abrirSecao turns away
    // unknown keys before coming here.
    const AjusteMenuItem item = *ajustes_menu::item(key);
    auto* page = new AppPageScaffold(kPaginaLargura);
    page->setObjectName(QStringLiteral("pagina_") + key);
    // The callbacks below are kept by other widgets, so they hold a guarded pointer and do nothing
    // once the screen is gone.
    QPointer<AjustesScreen> self(this);
    AppPageTopBarOptions top;
    top.title = item.titulo;
    top.subtitle = item.descricao;
    top.chipText = QStringLiteral("Admin");
    top.onBack = [self] {
        if (self)
            self->voltarAoMenu();
    };
    page->useAppTopBar(m_ctx.container, m_ctx.router, top);
    page->useAppBottomNav(m_ctx.container, m_ctx.router, QStringLiteral("ajustes"));
    page->setTitle(item.titulo);
    page->setSubtitle(item.descricao);
    auto* voltar = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Outlined);
    voltar->setObjectName(QStringLiteral("voltar"));
    voltar->setIcon(appIcon(AppGlyph::Back));
    connect(voltar, &QPushButton::clicked, this, &AjustesScreen::voltarAoMenu);
    page->setHeaderAction(voltar);

    // The failure replaces the body, which is not built at all, so no register entry exists for
    // the page either.
    if (const std::optional<QString> falha = m_ctx.falhaDaPagina(key)) {
        auto* erro = new AppErrorState([self] {
            if (self)
                self->recarregar();
        });
        erro->setObjectName(QStringLiteral("falhaLeitura"));
        erro->setText(*falha);
        // Noted so that recarregar can find the page's retry button and the next load can replace
        // the page.
        m_paginasComFalha.insert(key);
        page->addSection(erro);
    } else if (QWidget* corpo = montarCorpo(key)) {
        page->addSection(corpo);
    }
    page->addStretch();
    return page;
}

// The section's body from its page class; a register's card is kept for its redraws.
QWidget* AjustesScreen::montarCorpo(const QString& key) {
    if (key == QLatin1String("administracao"))
        return m_empresa->montar();
    if (key == QLatin1String("acertos"))
        return m_acerto->montar();
    if (key == QLatin1String("permissoes"))
        return m_acessos->montarPermissoes();
    if (key == QLatin1String("integracao")) {
        // Only administrators import: for anyone else the page has no body.
        if (!ajustes_menu::podeVerIntegracao(m_ctx.acesso.papel))
            return nullptr;
        auto* integracao = new IntegracaoSection(m_ctx.container);
        connect(integracao, &IntegracaoSection::erro, this,
                [this](const QString& texto) { m_ctx.mostrarErro(texto); });
        return integracao;
    }
    // Stays null for a key that none of the page classes claims; the page then has its header and
    // no body.
    RegistroSection* secao = nullptr;
    if (AjustesAcessosScreen::ehAcesso(key))
        secao = m_acessos->montar(key);
    else if (key == QLatin1String("barcos"))
        secao = m_barcos->montar();
    else if (AjustesPorBarcoScreen::ehPorBarco(key))
        secao = m_porBarco->montar(key);
    else if (AjustesCadastrosScreen::ehCadastro(key))
        secao = m_cadastros->montar(key);
    // The bodies returned earlier are not entered, so renderTodas and renderSecao have to reach
    // those pages in other ways.
    if (secao)
        m_ctx.registros.insert(key, secao);
    return secao;
}

// m_secao is left alone, so fecharSobre still knows which page lies underneath.
void AjustesScreen::abrirSobre(QWidget* pagina) {
    m_stack->addWidget(pagina);
    m_stack->setCurrentWidget(pagina);
}

void AjustesScreen::fecharSobre(QWidget* pagina) {
    m_stack->removeWidget(pagina);
    // Deleted later and not at once, since the request to close may come from a signal of the page
    // itself.
    pagina->deleteLater();
    if (QWidget* atual = paginaAtual())
        m_stack->setCurrentWidget(atual);
    else if (m_menu)
        m_stack->setCurrentWidget(m_menu);
}

// --- Rows
// --------------------------------------------------------------------------------------------------------

void AjustesScreen::renderTodas() {
    // The settlement and permission pages have no entry in registros, so the loop below would miss
    // them.
    m_acerto->render();
    m_acessos->render(QString());
    // The drawing must not add or remove registros entries, as that would invalidate the iterator.
    for (auto it = m_ctx.registros.constBegin(); it != m_ctx.registros.constEnd(); ++it)
        renderSecao(it.key());
}

void AjustesScreen::renderSecao(const QString& key) {
    if (key == QLatin1String("integracao")) {
        // The section is looked up inside its page and is absent when the page was built without a
        // body.
        if (QWidget* pagina = m_paginas.value(key))
            if (auto* integracao = pagina->findChild<IntegracaoSection*>())
                integracao->setBarcos(m_ctx.dados.barcos);
        return;
    }
    // Nothing to draw when the page has not been opened yet or shows a failure in place of its
    // card.
    if (!m_ctx.registros.value(key))
        return;
    // The choice of class has to match the one in montarCorpo, because a card is drawn by the
    // class that built it. Whatever the first three tests do not claim goes to m_cadastros.
    if (AjustesPorBarcoScreen::ehPorBarco(key))
        m_porBarco->render(key);
    else if (AjustesAcessosScreen::ehAcesso(key))
        m_acessos->render(key);
    else if (key == QLatin1String("barcos"))
        m_barcos->render();
    else
        m_cadastros->render(key);
}

// --- What the tests and the shell look at
// -----------------------------------------------------------------------------

QComboBox* AjustesScreen::barcoDe(const QString& key) const {
    // This and the getters below pass the question on to the page classes, which hold the widgets.
    // Those objects are made in the constructor, so the calls are possible before the load ends.
    return m_porBarco->barcoDe(key);
}

QLabel* AjustesScreen::totalDe(const QString& key) const {
    return m_porBarco->totalDe(key);
}

QList<QLineEdit*> AjustesScreen::camposPartes() const {
    return m_porBarco->camposPartes();
}

BarcoCadastroScreen* AjustesScreen::barcoPage() const {
    return m_barcos->barcoPage();
}

bool AjustesScreen::salvandoBarco() const {
    return m_barcos->salvando();
}

AcertoSection* AjustesScreen::acertoSecao() const {
    return m_acerto->secao();
}

bool AjustesScreen::enviandoAcerto() const {
    return m_acerto->enviando();
}

PermissoesEditor* AjustesScreen::permissoesEditor() const {
    return m_acessos->editor();
}

PermissoesSection* AjustesScreen::permissoesSecao() const {
    return m_acessos->secao();
}

AppTextField* AjustesScreen::campoEmpresa(const QString& nome) const {
    return m_empresa->campo(nome);
}

AppButton* AjustesScreen::alterarEmpresa() const {
    return m_empresa->alterar();
}

AppButton* AjustesScreen::cancelarEmpresa() const {
    return m_empresa->cancelar();
}

AppButton* AjustesScreen::salvarEmpresa() const {
    return m_empresa->salvar();
}

bool AjustesScreen::editandoEmpresa() const {
    return m_empresa->editando();
}

#include "moc_ajustes_screen.cpp"
