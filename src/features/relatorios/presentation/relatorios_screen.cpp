/*
 * Shows the menu of reports as a grid of cards in a wide layout and as a list of rows in a narrow
 * one. Both are built once from relatoriosMenu, and tapping an entry pushes its route on the
 * router. showLayout picks which of the two is visible and placeCards spreads the cards over two
 * or three columns; both run at construction, on a resize and on a change of theme context. A card
 * cuts its texts to the width it gets, while a row lets its description wrap.
 */
#include "features/relatorios/presentation/relatorios_screen.h"

#include "core/router/router.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_surface_card.h"
#include "shared/widgets/app_tap_surface.h"
#include "shared/widgets/widget_style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The order here is the order on screen, in the grid and in the list alike.
const QList<RelTipo>& relatoriosMenu() {
    static const QList<RelTipo> menu{
        {QStringLiteral("/rel-viagem"), AppGlyph::Sailboat, QStringLiteral("Por Viagem"),
         QStringLiteral("DRE consolidado de uma viagem específica")},
        {QStringLiteral("/rel-periodo"), AppGlyph::Calendar, QStringLiteral("Por Período"),
         QStringLiteral("Resultado mês a mês por barco ou consolidado")},
        {QStringLiteral("/rel-barco"), AppGlyph::Boat, QStringLiteral("Por Barco"),
         QStringLiteral("Performance comparativa entre barcos")},
        {QStringLiteral("/rel-caixas"), AppGlyph::Wallet, QStringLiteral("Caixas"),
         QStringLiteral("Saldo e movimentação dos caixas")},
        {QStringLiteral("/rel-vales-retiradas"), AppGlyph::Banknote, QStringLiteral("Vales e Retiradas"),
         QStringLiteral("Vales da tripulação, receptores e dono")},
        {QStringLiteral("/rel-pescador"), AppGlyph::Person, QStringLiteral("Por Pescador"),
         QStringLiteral("Acertos recebidos por pescador")},
        {QStringLiteral("/rel-cliente"), AppGlyph::Storefront, QStringLiteral("Por Cliente"),
         QStringLiteral("Compras por cliente no período")},
        {QStringLiteral("/rel-fornecedor"), AppGlyph::Truck, QStringLiteral("Por Fornecedor"),
         QStringLiteral("Despesas por fornecedor")},
        {QStringLiteral("/rel-producao"), AppGlyph::Fish, QStringLiteral("Produção"),
         QStringLiteral("Quantidade pescada por tipo")},
        {QStringLiteral("/rel-fiscal"), AppGlyph::BarChart, QStringLiteral("Fiscal/Contábil"),
         QStringLiteral("Comparativo anual por barco e consolidado")},
        {QStringLiteral("/rel-anual"), AppGlyph::TrendingUp, QStringLiteral("Anual Acumulado"),
         QStringLiteral("Receitas, despesas, TT, LL e divisão")},
    };
    return menu;
}

// Three columns need both a wide window and enough room in the grid itself: a window of 1300 with
// a grid of 1000 gives 3, with a grid of 900 it gives 2. The result is never zero, and placeCards
// divides by it.
int relatoriosColunas(int larguraJanela, int larguraGrade) {
    return larguraJanela >= 1280 && larguraGrade >= 960 ? 3 : 2;
}

namespace {

// The text laid out in at most `lines` lines of `width`, the last one ending in an ellipsis when cut.
QString elideLines(const QString& text, const QFont& font, int width, int lines) {
    // The layout is used only to find where the text breaks; the lines are returned as one string
    // joined by line feeds, ready for a label that does not wrap by itself.
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList out;
    while (out.size() < lines) {
        QTextLine line = layout.createLine();
        // The text ran out before the limit, so fewer lines are returned and nothing is cut.
        if (!line.isValid())
            break;
        // The width must be set before the line's length is read, since it decides how much text
        // the line holds.
        line.setLineWidth(width);
        // The last allowed line takes all the text still left, not just its own share, so
        // elidedText can see that it overflows. A text needing three lines with a limit of two
        // gets its first line whole and the rest cut with an ellipsis; a rest that fits comes back
        // unchanged.
        if (out.size() == lines - 1) {
            out << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        // The space at which the line broke belongs to the line, and trimming drops it.
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out.join(QLatin1Char('\n'));
}

// The icon on its soft square.
class IconBox final : public QWidget {
public:
    // The watcher only asks for a repaint; the colours are read again in paintEvent.
    IconBox(AppGlyph glyph, int box, int icon) : m_glyph(glyph), m_box(box), m_icon(icon) {
        setFixedSize(box, box);
        new TokenContextWatcher(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppColorsOf c = AppColorsCtx::col(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c.primarySoft());
        p.drawRoundedRect(rect(), 8, 8);
        // Tinted for the screen's pixel ratio, so the icon stays sharp on high-density displays.
        const QPixmap pm = tintedPixmap(appIcon(m_glyph), m_icon, c.primary(), devicePixelRatioF());
        // Centres the icon: a box of 40 with an icon of 20 leaves 10 on each side, 36 with 18
        // leaves 9.
        const int off = (m_box - m_icon) / 2;
        p.drawPixmap(off, off, pm);
    }

private:
    AppGlyph m_glyph;
    int m_box;
    int m_icon;
};

// One entry: a card of the wide grid or a row of the narrow list; the whole of it opens the report. It is the
// kit's tap surface, as a card (fill and outline) or a bare row, with the kit's hover tint and focus ring.
class TipoItem final : public AppTapSurface {
public:
    // The flag card settles the look for good: surface options, margins, icon size, fonts and
    // height all follow from it, and so does whether elide does anything.
    TipoItem(const RelTipo& tipo, bool card, std::function<void()> onTap)
        : AppTapSurface(card ? AppTapSurfaceOptions{.radius = 12,
                                                    .fill = [](const AppColorsOf& c) { return c.surface(); },
                                                    .border = &AppColorsOf::divider}
                             : AppTapSurfaceOptions{}),
          m_tipo(tipo), m_card(card) {
        setObjectName(card ? QStringLiteral("tipoCard") : QStringLiteral("tipoRow"));
        setProperty("rota", tipo.rota);
        connect(this, &AppTapSurface::clicked, this, std::move(onTap));
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(card ? QMargins(16, 16, 16, 16) : QMargins(14, 12, 14, 12));
        h->setSpacing(12);
        h->addWidget(card ? new IconBox(tipo.icone, 40, 20) : new IconBox(tipo.icone, 36, 18), 0,
                     card ? Qt::AlignVCenter : Qt::AlignTop);
        auto* col = new QVBoxLayout;
        col->setSpacing(2);
        m_titulo = new QLabel(tipo.titulo);
        m_titulo->setObjectName(QStringLiteral("titulo"));
        m_titulo->setFont(card ? appFont(14, QFont::Bold) : appFont(14, QFont::DemiBold, -0.2));
        // Lets the layout make the label narrower than its text. Otherwise the label would hold
        // its full text width and elide would have nothing to cut.
        m_titulo->setMinimumWidth(1);
        m_descricao = new QLabel(tipo.descricao);
        m_descricao->setObjectName(QStringLiteral("descricao"));
        m_descricao->setFont(appFont(11.5));
        m_descricao->setMinimumWidth(1);
        // Rows wrap their description. Cards do not, as elideLines already puts the line breaks in
        // their text.
        m_descricao->setWordWrap(!card);
        col->addWidget(m_titulo);
        col->addWidget(m_descricao);
        if (card)
            col->addStretch();
        h->addLayout(col, 1);
        m_chevron = new QLabel;
        h->addWidget(m_chevron, 0, Qt::AlignVCenter);
        // One height for every card, so the grid's rows stay even whatever the length of the
        // texts.
        if (card)
            setFixedHeight(132);
        new TokenContextWatcher(this, [this] { restyle(); });
        restyle();
    }

protected:
    // Qt lets the layout handle the resize before this handler runs, so elide already finds the
    // labels at their new widths.
    void resizeEvent(QResizeEvent* e) override {
        AppTapSurface::resizeEvent(e);
        elide();
    }

private:
    void elide() {
        if (!m_card)
            return;
        // Both texts are cut from m_tipo, never from what the label shows now; that way a card
        // that grows again gets its full text back. The lower bound of 1 covers labels that have
        // no width yet.
        const int w = std::max(1, m_titulo->width());
        m_titulo->setText(QFontMetrics(m_titulo->font()).elidedText(m_tipo.titulo, Qt::ElideRight, w));
        m_descricao->setText(
            elideLines(m_tipo.descricao, m_descricao->font(), std::max(1, m_descricao->width()), 2));
    }
    // The chevron is a pixmap tinted with a theme colour, so it has to be made again and not just
    // repainted.
    void restyle() {
        const AppColorsOf c = AppColorsCtx::col(this);
        setTextColor(m_titulo, c.textPrimary());
        setTextColor(m_descricao, c.textSecondary());
        const int size = m_card ? 20 : 18;
        m_chevron->setPixmap(
            tintedPixmap(appIcon(AppGlyph::ChevronRight), size, c.textMuted(), devicePixelRatioF()));
        update();
    }

    RelTipo m_tipo;
    bool m_card;
    QLabel* m_titulo;
    QLabel* m_descricao;
    QLabel* m_chevron;
};

} // namespace

RelatoriosScreen::RelatoriosScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_router(router) {
    setObjectName(QStringLiteral("RelatoriosScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(1280);
    outer->addWidget(m_scaffold);
    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("Relatórios");
    topbar.subtitle = QStringLiteral("Selecione o tipo de relatório");
    m_scaffold->useAppTopBar(container, router, topbar);
    m_scaffold->useAppBottomNav(container, router, QStringLiteral("relatorios"));
    m_scaffold->setTitle(QStringLiteral("Relatórios"));
    m_scaffold->setSubtitle(QStringLiteral("Selecione o tipo de relatório"));

    // The tap handlers keep this pointer, so the router must outlive the screen's entries.
    Router* r = &m_router;
    auto* pages = new QWidget;
    auto* pagesLayout = new QVBoxLayout(pages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);

    m_desktop = new QWidget;
    m_desktop->setObjectName(QStringLiteral("grade"));
    auto* dl = new QVBoxLayout(m_desktop);
    dl->setContentsMargins(0, 6, 0, 0);
    m_grid = new QWidget;
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(12);
    // The cards are only created and collected here; placeCards puts them into the grid once the
    // number of columns is known.
    for (const RelTipo& t : relatoriosMenu()) {
        const QString rota = t.rota;
        m_cards.append(new TipoItem(t, true, [r, rota] { r->push(rota); }));
    }
    dl->addWidget(m_grid);
    dl->addStretch();

    m_mobile = new QWidget;
    m_mobile->setObjectName(QStringLiteral("lista"));
    auto* ml = new QVBoxLayout(m_mobile);
    ml->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard;
    QVBoxLayout* cl = card->column();
    auto* header = new QLabel(QStringLiteral("Relatórios disponíveis"));
    header->setObjectName(QStringLiteral("cabecalho"));
    header->setFont(appFont(13, QFont::Bold, -0.2));
    header->setContentsMargins(14, 12, 14, 8);
    cl->addWidget(header);
    // Keeps a divider from appearing above the first row, right under the header.
    bool primeiro = true;
    for (const RelTipo& t : relatoriosMenu()) {
        if (!primeiro)
            cl->addWidget(new AppDivider(&AppColorsOf::border, 1));
        primeiro = false;
        const QString rota = t.rota;
        cl->addWidget(new TipoItem(t, false, [r, rota] { r->push(rota); }));
    }
    cl->addSpacing(4);
    ml->addWidget(card);
    ml->addSpacing(80);
    ml->addStretch();

    pagesLayout->addWidget(m_desktop);
    pagesLayout->addWidget(m_mobile);
    m_scaffold->addSection(pages);
    m_scaffold->addStretch();

    // Besides the colours, the layout is checked again here, since the change may be one of width.
    // The 1280 handed over is the window width from which relatoriosColunas allows a third column.
    new TokenContextWatcher(this,
                            [this, header] {
                                const AppColorsOf c = AppColorsCtx::col(this);
                                setTextColor(header, c.textPrimary());
                                setBackgroundColor(this, c.bg());
                                showLayout();
                                placeCards();
                            },
                            {1280});
    setBackgroundColor(this, AppColorsCtx::col(this).bg());
    showLayout();
    placeCards();
}

// Exactly one of the two is visible, as both lines ask the same question.
void RelatoriosScreen::showLayout() {
    // The other layout is hidden and takes no room.
    m_desktop->setVisible(isDesktopLayout());
    m_mobile->setVisible(!isDesktopLayout());
}

bool RelatoriosScreen::isDesktopLayout() const {
    return AppColorsCtx::isWide(this);
}

void RelatoriosScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The zero timer puts placeCards off until control is back in the event loop, because it reads
    // the grid's width. With this as its context, the call is dropped if the screen is destroyed
    // first.
    showLayout();
    // After the column has its new width.
    QTimer::singleShot(0, this, [this] { placeCards(); });
}

// Does nothing while the number of columns stays the same, which spares the grid a new arrangement
// on most steps of a window being dragged.
void RelatoriosScreen::placeCards() {
    const int n = relatoriosColunas(window()->width(), m_grid->width());
    if (n == m_colunas)
        return;
    m_colunas = n;
    // Only takes the cards out of the layout; they are not deleted and go back in just below.
    for (QWidget* c : std::as_const(m_cards))
        m_gridLayout->removeWidget(c);
    // Fills row by row: the card at index 4 lands in row 1, column 1 with three columns, and in
    // row 2, column 0 with two.
    for (int i = 0; i < m_cards.size(); ++i)
        m_gridLayout->addWidget(m_cards[i], i / n, i % n);
    // Runs over all three possible columns, not just n. Going from three to two, the third must be
    // set back to 0, or it would keep its share of the width while empty.
    for (int col = 0; col < 3; ++col)
        m_gridLayout->setColumnStretch(col, col < n ? 1 : 0);
}

#include "moc_relatorios_screen.cpp"
