/*
 * Shows read-only totals over all boats as four tiles, and below them one row per boat with its
 * revenue, trips and profit. The async section calls render, which turns the provider's answer
 * into figures and hands them to fill only when they differ from the ones last shown. Layout is a
 * separate path: placeTiles takes the column count from the window's width and the tile height
 * from the grid's width, and runs again on a grid resize or a change of the theme context. The
 * tiles and the keyed rows must exist before the section is created, because fill writes straight
 * into them.
 */
#include "features/financeiro/presentation/resultados/consolidado_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/text_token.h"
#include "shared/widgets/widget_style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace consolidado {

// The plural starts at two, so 0 gives "0 viagem", 1 gives "1 viagem" and 2 gives "2 viagens".
QString viagensTexto(int viagens) {
    return QString::number(viagens) + (viagens >= 2 ? QStringLiteral(" viagens") : QStringLiteral(" viagem"));
}

// Both limits are inclusive: 767 gives 2 columns, 768 and 1439 give 3, 1440 gives 4. The result is
// never below 2, so placeTiles can divide by it. The same two widths are passed to the
// TokenContextWatcher in the constructor and have to change together with these.
int colunas(int larguraJanela) {
    return larguraJanela >= 1440 ? 4 : larguraJanela >= 768 ? 3 : 2;
}

} // namespace consolidado

// One total: its title over its value; a tile with a destination reacts to hover, click and Enter.
class KpiCard final : public QFrame {
public:
    // An empty onTap makes a plain tile: it takes no focus, keeps the normal cursor and ignores
    // clicks and keys. The stretches above and below keep title and value centred in whatever
    // height placeTiles sets.
    KpiCard(const QString& titulo, const char* nome, std::function<void()> onTap)
        : m_onTap(std::move(onTap)) {
        setObjectName(QLatin1String(nome));
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(14, 10, 14, 10);
        l->setSpacing(4);
        m_titulo = new QLabel(titulo);
        m_titulo->setFont(appFont(12));
        setTextToken(m_titulo, &AppColorsOf::textMuted);
        m_valor = new QLabel;
        m_valor->setObjectName(QStringLiteral("valor"));
        m_valor->setFont(appFont(20, QFont::Bold));
        // An explicit minimum replaces the one the label derives from its text. Without it a long
        // value would hold the tile wide and elide would have nothing to shorten.
        m_valor->setMinimumWidth(1);
        l->addStretch();
        l->addWidget(m_titulo);
        l->addWidget(m_valor);
        l->addStretch();
        if (m_onTap) {
            setCursor(Qt::PointingHandCursor);
            // Key events arrive only at a focused widget, so keyPressEvent depends on this policy.
            setFocusPolicy(Qt::StrongFocus);
            setAttribute(Qt::WA_Hover);
        }
    }
    // The value's colour is a token, so it follows the face the tile is shown in, not the one it was
    // filled in.
    void set(const QString& valor, AppColorToken tom) {
        // The full text is kept here because the label may hold a shortened one; valor() returns
        // this text, not what is visible.
        m_texto = valor;
        setTextToken(m_valor, tom);
        elide();
    }
    QString valor() const { return m_texto; }
    bool tappable() const { return bool(m_onTap); }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QFrame::resizeEvent(e);
        elide();
    }
    // Painted from the tokens of the face at paint time: a style sheet on the tile would also put back,
    // on each re-polish, the palette its value label had when the sheet was first set.
    void paintEvent(QPaintEvent*) override {
        const AppColorsOf c = AppColorsCtx::col(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c.border(), 1));
        p.setBrush(m_onTap && m_hover ? c.surfaceMuted() : c.surfaceRaised());
        // A pen one pixel wide is centred on its path, so the half-pixel inset puts the whole
        // border inside the tile instead of cutting its outer half off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The tap counts on release and only inside the tile, so a press that is dragged off
        // before letting go opens nothing.
        if (m_onTap && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_onTap();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (m_onTap &&
            (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
            m_onTap();
            return;
        }
        // Keys the tile has no use for go to the base class, which leaves them unaccepted so that
        // a parent can still handle them.
        QFrame::keyPressEvent(e);
    }
    void enterEvent(QEnterEvent* e) override {
        QFrame::enterEvent(e);
        // paintEvent reads this flag, so each change needs an update() to become visible.
        m_hover = true;
        update();
    }
    void leaveEvent(QEvent* e) override {
        QFrame::leaveEvent(e);
        m_hover = false;
        update();
    }

private:
    // Shortens from m_texto each time, not from the label's current text, so a tile that grows
    // wider gets its full value back. The width is kept at 1 or more for a label that has no size
    // yet.
    void elide() {
        const int w = std::max(1, m_valor->width());
        m_valor->setText(QFontMetrics(m_valor->font()).elidedText(m_texto, Qt::ElideRight, w));
    }

    std::function<void()> m_onTap;
    QLabel* m_titulo;
    QLabel* m_valor;
    QString m_texto;
    bool m_hover = false;
};

namespace {
constexpr int kLargura = 1200;
// Serves both as the grid's spacing and in placeTiles' width sum; the two must agree or the tiles'
// proportions drift.
constexpr int kEspaco = 10;
} // namespace

ConsolidadoScreen::ConsolidadoScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router) {
    setObjectName(QStringLiteral("ConsolidadoScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(kLargura);
    outer->addWidget(m_scaffold);

    // The lambdas keep this pointer, not the constructor's reference parameter, so the router has
    // to outlive the screen.
    Router* r = &m_router;
    montarBarra(container, router);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("consolidado"));
    auto* col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("totais"));
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(kEspaco);
    // The order is fixed: fill addresses the tiles by index, 0 to 3. They are created without a
    // parent and get one when placeTiles adds them to the grid.
    m_tiles = {
        new KpiCard(QStringLiteral("Receitas"), "kpiReceitas", {}),
        new KpiCard(QStringLiteral("Resultado"), "kpiResultado", {}),
        new KpiCard(QStringLiteral("A pagar"), "kpiPagar", [r] { r->push(QStringLiteral("/pagar")); }),
        new KpiCard(QStringLiteral("A receber"), "kpiReceber", [r] { r->push(QStringLiteral("/receber")); })};
    col->addWidget(m_grid);
    // The tiles' height follows the grid's own width, whenever it changes.
    m_grid->installEventFilter(this);

    montarComparativo(col);

    auto* nota = new QWidget;
    auto* nl = new QVBoxLayout(nota);
    nl->setContentsMargins(0, 0, 0, 0);
    auto* notaTexto = new QLabel(QStringLiteral("Não altera lançamentos, acertos, caixa ou manutenção."));
    notaTexto->setObjectName(QStringLiteral("notaTexto"));
    notaTexto->setWordWrap(true);
    notaTexto->setFont(appFont(13));
    nl->addWidget(notaTexto);
    col->addWidget(AppCard::titled(QStringLiteral("Painel somente leitura"), nota));

    auto* relatorios = new QPushButton(QStringLiteral("Abrir relatórios"));
    relatorios->setObjectName(QStringLiteral("abrirRelatorios"));
    relatorios->setFlat(true);
    relatorios->setCursor(Qt::PointingHandCursor);
    relatorios->setFont(appFont(14, QFont::DemiBold));
    connect(relatorios, &QPushButton::clicked, this, [r] { r->push(QStringLiteral("/rel-barco")); });
    col->addWidget(relatorios, 0, Qt::AlignLeft);
    // The figures of a failed read show as empty under the failure, which offers to read them again.
    AppAsyncSectionBase::Options options;
    options.contentUnderError = true;
    m_secao = new AppAsyncMultiSection(
        container, m_content, [this](AppAsyncSources& s) { render(s); }, options);
    m_secao->setObjectName(QStringLiteral("secaoConsolidado"));
    m_scaffold->addSection(m_secao);
    m_scaffold->addStretch();

    new TokenContextWatcher(this,
                            [this, relatorios, notaTexto] {
                                const AppColorsOf c = AppColorsCtx::col(this);
                                setTextColor(notaTexto, c.textSecondary());
                                QPalette p = relatorios->palette();
                                p.setColor(QPalette::ButtonText, c.primary());
                                relatorios->setPalette(p);
                                // The page takes the dark page colour only on narrow dark windows, as the
                                // tokens say.
                                setBackgroundColor(this, c.bg());
                                // The boat rows are given resolved colours, not tokens, so they
                                // must be written again when the face changes. With the old
                                // figures still remembered, render would find them equal and skip
                                // fill.
                                m_mostrado.reset();
                                m_secao->refresh();
                                // The column count depends on the window's width, which can cross
                                // a limit while the grid keeps its own width and so sends no
                                // resize event.
                                placeTiles();
                            },
                            {768, 1440});

    placeTiles();
}

void ConsolidadoScreen::montarBarra(ProviderContainer& container, Router& router) {
    Router* r = &m_router;
    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("Consolidado Final");
    topbar.subtitle = QStringLiteral("Leitura executiva de todos os barcos");
    topbar.onBack = [r] {
        // With nothing to go back to, the button does nothing.
        if (r->canPop())
            r->pop();
    };
    m_scaffold->useAppTopBar(container, router, topbar);
    m_scaffold->useAppBottomNav(container, router, QStringLiteral("home"));
    m_scaffold->setTitle(QStringLiteral("Consolidado Final"));
    m_scaffold->setSubtitle(QStringLiteral("Leitura executiva de todos os barcos"));
}

// Puts the row container and the empty state into the same card; fill shows one or the other. It
// also binds m_linhas to the rows' layout, which fill needs before its first pass.
void ConsolidadoScreen::montarComparativo(QVBoxLayout* col) {
    auto* comparativo = new QWidget;
    auto* cl = new QVBoxLayout(comparativo);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("barcos"));
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 4, 0, 0);
    rowsLayout->setSpacing(0);
    m_linhas = AppKeyedRows(rowsLayout);
    m_barcos = rows;
    cl->addWidget(rows);
    m_semBarcos = new AppEmptyState(appIcon(AppGlyph::Sailboat), QStringLiteral("Nenhum barco cadastrado"));
    m_semBarcos->setObjectName(QStringLiteral("semBarcos"));
    cl->addWidget(m_semBarcos);
    auto* cardComparativo = AppCard::titled(QStringLiteral("Comparativo por barco"), comparativo);
    cardComparativo->setObjectName(QStringLiteral("comparativo"));
    col->addWidget(cardComparativo);
}

ConsolidadoScreen::~ConsolidadoScreen() = default;

void ConsolidadoScreen::render(AppAsyncSources& s) {
    // Watched before the loading test, so the provider is read even in a pass that returns early.
    // Such a pass leaves the figures already on screen untouched.
    const auto& v = s.watch(financeiroConsolidadoProvider);
    if (s.state() == AppAsyncSectionBase::State::Loading)
        return;
    // An error without an earlier value reads as an empty answer, under the error's text.
    // The service's answer becomes figures in the data layer's reader; the screen reads only fields.
    const ConsolidadoFinanceiro figuras =
        v.hasValue() ? consolidado::ler(v.value()) : ConsolidadoFinanceiro{};
    // An empty m_mostrado forces a fill, on the first answer and after a face change, even when
    // the figures are all defaults.
    if (!m_mostrado || *m_mostrado != figuras) {
        m_mostrado = figuras;
        fill(figuras);
    }
}

void ConsolidadoScreen::fill(const consolidado::Leitura& l) {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_tiles[0]->set(fmtBrlCompacto(l.receitas, FormaCompacta::MilhaoMilReais), &AppColorsOf::success);
    // A result of exactly zero counts as success, as does a boat's zero profit below.
    m_tiles[1]->set(fmtBrlCompacto(l.resultado, FormaCompacta::MilhaoMilReais),
                    l.resultado >= Dinheiro() ? &AppColorsOf::success : &AppColorsOf::danger);
    m_tiles[2]->set(fmtBrlCompacto(l.aPagar, FormaCompacta::MilhaoMilReais), &AppColorsOf::danger);
    m_tiles[3]->set(fmtBrlCompacto(l.aReceber, FormaCompacta::MilhaoMilReais), &AppColorsOf::success);

    // A boat keeps its row (and the divider above it) across fills: the service names boats, not ids.
    m_linhas.begin();
    for (const consolidado::Barco& b : l.porBarco) {
        // The prefix gives the divider a key apart from its row's in the same keyed list: a boat
        // "Mar" uses "|Mar" and then "Mar".
        m_linhas.row(QStringLiteral("|") + b.barco, [] { return new AppDivider; });
        // The builder only makes the structure. Texts and colours are set after it, so a row kept
        // from an earlier fill is refreshed as well as a new one.
        QWidget* row = m_linhas.row(b.barco, [] {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("barcoLinha"));
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 10, 0, 10);
            auto* left = new QVBoxLayout;
            left->setSpacing(2);
            auto* nome = new QLabel;
            nome->setObjectName(QStringLiteral("barco"));
            nome->setFont(appFont(14, QFont::DemiBold));
            auto* linha = new QLabel;
            linha->setObjectName(QStringLiteral("detalhe"));
            linha->setFont(appFont(12));
            left->addWidget(nome);
            left->addWidget(linha);
            h->addLayout(left, 1);
            auto* lucro = new QLabel;
            lucro->setObjectName(QStringLiteral("lucro"));
            lucro->setFont(appFont(14, QFont::Bold));
            h->addWidget(lucro);
            return row;
        });
        // The labels are found by the object names set in the builder above; a name changed in one
        // place only would give a null pointer here.
        auto* nome = row->findChild<QLabel*>(QStringLiteral("barco"));
        nome->setText(b.barco);
        setTextColor(nome, c.textPrimary());
        auto* linha = row->findChild<QLabel*>(QStringLiteral("detalhe"));
        linha->setText(QStringLiteral("Receita ") + fmtBrlCompacto(b.receita, FormaCompacta::MilReais) +
                       QStringLiteral(" — ") + consolidado::viagensTexto(b.viagens));
        setTextColor(linha, c.textMuted());
        auto* lucro = row->findChild<QLabel*>(QStringLiteral("lucro"));
        lucro->setText(fmtBrlCompacto(b.lucro, FormaCompacta::MilReais));
        setTextColor(lucro, b.lucro >= Dinheiro() ? c.success() : c.danger());
    }
    m_linhas.end();
    m_semBarcos->setVisible(l.porBarco.isEmpty());
    m_barcos->setVisible(!l.porBarco.isEmpty());
}

// Only observes the grid and passes the event on. The new tile heights may resize the grid once
// more, but this settles, since the height depends on the width alone.
bool ConsolidadoScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::Resize)
        placeTiles();
    return QWidget::eventFilter(watched, event);
}

void ConsolidadoScreen::placeTiles() {
    const int n = consolidado::colunas(AppColorsCtx::windowWidth(this));
    // The tiles are laid out again only when the count changes; their height is recomputed on each
    // call.
    if (n != m_colunas) {
        m_colunas = n;
        for (KpiCard* t : std::as_const(m_tiles))
            m_gridLayout->removeWidget(t);
        // Fills row by row: with 3 columns, tiles 0 to 2 share the first row and tile 3 starts the
        // second; with 2 columns they form two rows of two.
        for (int i = 0; i < m_tiles.size(); ++i)
            m_gridLayout->addWidget(m_tiles[i], i / n, i % n);
    }
    // Each tile is 2.2 times as wide as it is tall.
    const int largura = (m_grid->width() - kEspaco * (n - 1)) / n;
    // A grid 1000 wide with 3 columns leaves (1000 - 20) / 3 = 326 per tile, so a height of 148.
    // At 200 wide with 2 columns a tile is 95 wide, which would give 43, and the floor of 48
    // applies so title and value keep some room.
    const int altura = std::max(48, int(largura / 2.2));
    for (KpiCard* t : std::as_const(m_tiles))
        t->setFixedHeight(altura);
}

#include "moc_consolidado_screen.cpp"
