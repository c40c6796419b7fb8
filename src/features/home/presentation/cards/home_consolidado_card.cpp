/*
 * Builds the dashboard's shortcut to the consolidated view, in a narrow or a wide form chosen once
 * at construction. The narrow form is a flat card whose text row can be tapped; the wide form is a
 * panel with a button. Both connect to the same action, which pushes the route over the dashboard,
 * and both record their clickable widget in m_atalho.
 */
#include "features/home/presentation/cards/home_consolidado_card.h"

#include "design/tokens/app_typography.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "shared/widgets/app_link_row.h"
#include "shared/widgets/app_panel_card.h"
#include "shared/widgets/app_tint_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

HomeConsolidadoCard::HomeConsolidadoCard(const HomeCardContexto& contexto, bool largo, QWidget* parent)
    : QWidget(parent) {
    setObjectName(largo ? QStringLiteral("desktopConsolidadoCard") : QStringLiteral("consolidadoFinalCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Router* router = contexto.router;
    // Captures the router pointer, not `contexto`, which is a reference that may be gone by the
    // time of a tap. A null router is handled by homeNavegar().
    const auto abrir = [router] { homeNavegar(router, QStringLiteral("/consolidado"), true); };
    if (!largo) {
        auto* conteudo = new QWidget;
        auto* col = new QVBoxLayout(conteudo);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        col->addWidget(homeTituloCartao(AppGlyph::TrendingUp, QStringLiteral("Consolidado Final")));
        auto* linha = new QWidget;
        auto* h = new QHBoxLayout(linha);
        h->setContentsMargins(0, 0, 0, 0);
        AppTokenLabel* sub =
            homeTexto(QStringLiteral("Visão geral consolidada de todos os barcos"),
                      &AppColorsOf::textSecondary, appFont(13), QStringLiteral("atalhoSubtitulo"));
        // Stretch 1 lets the subtitle take the spare width and wrap, which keeps the arrow at the
        // right edge.
        h->addWidget(sub, 1);
        h->addWidget(
            homeTexto(QStringLiteral("→"), 15, QFont::Bold, &AppColorsOf::textSecondary, false, true));
        // The text and arrow are wrapped in one link row, so a tap on either opens the view; the
        // heading stays outside it.
        auto* row = new AppLinkRow(linha);
        connect(row, &AppLinkRow::clicked, this, abrir);
        m_atalho = row;
        col->addWidget(row);
        layout->addWidget(homeCartao(conteudo));
        return;
    }
    // The panel takes the icon and title itself, so no homeTituloCartao() is added as in the
    // narrow form.
    auto* painel = new AppPanelCard(AppGlyph::TrendingUp, QStringLiteral("Consolidado Final"));
    painel->contentLayout()->addWidget(homeTexto(QStringLiteral("Leitura executiva de todos os barcos"),
                                                 &AppColorsOf::textSecondary, appFont(12.5)));
    auto* botao =
        new AppTintButton(homeBotaoPainel(QStringLiteral("Abrir consolidado"), AppGlyph::ChevronRight));
    connect(botao, &AppTintButton::clicked, this, abrir);
    m_atalho = botao;
    painel->contentLayout()->addWidget(botao);
    layout->addWidget(painel);
}

#include "moc_home_consolidado_card.cpp"
