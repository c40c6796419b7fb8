/*
 * Builds the small widgets the dashboard cards are assembled from, such as labels, headings,
 * frames, list rows and empty or loading messages, and adds helpers for navigation and for the
 * boat's name. Nothing here keeps state between calls: the widget builders return new widgets
 * without a parent, which the caller places in a layout or hands to another builder. Larger pieces
 * are made from smaller ones, as when the narrow list frame stacks a heading, the section and a
 * footer button and wraps them with homeCartao(). Labels take colour tokens instead of fixed
 * colours, so they can be built before the final theme is known.
 */
#include "features/home/presentation/cards/home_cartao_pecas.h"

#include "core/router/router.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/app_panel_card.h"
#include "shared/widgets/app_tap_surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A bonus row with something to pay sits on this green whatever the width (light / dark theme).

} // namespace

// The count itself is not passed on: `linhas` 1 gives Elide, while 0, 2 or 5 all give the same
// wrapping label.
AppTokenLabel* homeTexto(const QString& texto, AppColorToken tom, const QFont& fonte, const QString& nome,
                         int linhas) {
    auto* l = new AppTokenLabel(texto, tom, fonte, linhas == 1 ? AppTextFit::Elide : AppTextFit::Wrap);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

// A single line here uses OneLine, not the Elide of the overload above, so choose the overload by
// the fit the text needs.
AppTokenLabel* homeTexto(const QString& t, qreal tamanho, QFont::Weight peso, AppColorToken tom, bool italico,
                         bool umaLinha) {
    QFont f = appFont(tamanho, peso);
    f.setItalic(italico);
    return new AppTokenLabel(t, tom, f, umaLinha ? AppTextFit::OneLine : AppTextFit::Wrap);
}

// The gap of 12 is the top margin of a plain wrapper, outside the card's own padding, so a column
// can stack these cards without adding spacing itself.
QWidget* homeCartao(QWidget* conteudo, bool alerta) {
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 12, 0, 0);
    const QMargins dentro(16, 14, 16, 14);
    layout->addWidget(alerta ? AppCard::alert(conteudo, dentro) : AppCard::flat(conteudo, dentro));
    return w;
}

AppTokenLabel* homeVazio(const QString& texto, const QString& nome, bool centrado) {
    AppTokenLabel* vazio = homeTexto(texto, &AppColorsOf::textSecondary, appFont(13), nome);
    if (centrado) {
        vazio->setAlignment(Qt::AlignCenter);
        vazio->setContentsMargins(0, 12, 0, 12);
    }
    return vazio;
}

// Both branches hand `secao` to a layout, so the caller must not place it elsewhere afterwards.
// `aoTocar` is moved into a connection in just one of them, because the wide branch returns early.
HomeMolduraLista homeMolduraLista(bool largo, AppGlyph icone, const QString& titulo, QWidget* secao,
                                  const QString& rotuloBotao, std::optional<AppGlyph> iconeBotao,
                                  const QObject* dono, std::function<void()> aoTocar) {
    if (largo) {
        // Without `iconeBotao` the wide button falls back to ChevronRight; the narrow footer
        // button gets the empty optional as it is.
        auto* botao =
            new AppTintButton(homeBotaoPainel(rotuloBotao, iconeBotao.value_or(AppGlyph::ChevronRight)));
        // `dono` is the connection's context object: when it is destroyed the connection goes too,
        // so `aoTocar` may use what lives as long as `dono`.
        QObject::connect(botao, &AppTintButton::clicked, dono, std::move(aoTocar));
        auto* painel = new AppPanelCard(icone, titulo);
        painel->contentLayout()->addWidget(secao);
        painel->contentLayout()->addWidget(botao);
        return {painel, botao};
    }
    auto* rodape = new AppCardFooterButton(rotuloBotao, iconeBotao);
    QObject::connect(rodape, &AppCardFooterButton::clicked, dono, std::move(aoTocar));
    // The narrow card has no title of its own, so heading, section and footer are stacked in one
    // widget, with no spacing, to become the card's single content.
    auto* interno = new QWidget;
    auto* il = new QVBoxLayout(interno);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(0);
    il->addWidget(homeTituloCartao(icone, titulo));
    il->addWidget(secao);
    il->addWidget(rodape);
    return {homeCartao(interno), rodape};
}

AppIconHeading* homeTituloCartao(AppGlyph icone, const QString& titulo) {
    return new AppIconHeading({.icon = icone,
                               .title = titulo,
                               .iconSize = 13,
                               .fontSize = 11,
                               .margins = QMargins(0, 0, 0, 10),
                               .titleName = QStringLiteral("cartaoTitulo")});
}

AppIconHeading* homeTituloSecao(AppGlyph icone, const QString& titulo) {
    return new AppIconHeading({.icon = icone,
                               .title = titulo,
                               .iconSize = 14,
                               .fontSize = 11.5,
                               .margins = QMargins(4, 18, 4, 4),
                               .titleName = QStringLiteral("secaoTitulo")});
}

AppTintButtonOptions homeBotaoPainel(const QString& rotulo, AppGlyph icone) {
    return {.icon = icone, .label = rotulo, .radius = 8, .iconSize = 14, .height = 34};
}

// Both labels start empty and are filled by the caller through the returned pointers. The caller
// still has to place `conteudo`, which holds the whole row.
HomeLinhaDupla homeLinhaDupla(const QString& nomeTitulo, const QString& nomeDetalhe) {
    HomeLinhaDupla l;
    l.conteudo = new QWidget;
    l.linha = new QHBoxLayout(l.conteudo);
    l.linha->setContentsMargins(0, 0, 0, 0);
    l.linha->setSpacing(10);
    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(2);
    l.titulo = homeTexto(QString(), &AppColorsOf::textPrimary, appFont(13.5, QFont::DemiBold), nomeTitulo, 1);
    l.detalhe = homeTexto(QString(), &AppColorsOf::textSecondary, appFont(12), nomeDetalhe, 1);
    esquerda->addWidget(l.titulo);
    esquerda->addWidget(l.detalhe);
    // Stretch 1 gives the text column the spare width, so a widget the caller later adds to
    // `linha` without stretch ends up at the right edge.
    l.linha->addLayout(esquerda, 1);
    return l;
}

AppTokenLabel* homeMensagem(const QString& t, const QString& nome) {
    AppTokenLabel* l = homeTexto(t, 11.5, QFont::Normal, &AppColorsOf::textSecondary);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    l->setContentsMargins(0, 14, 0, 14);
    return l;
}

QWidget* homeCarregando() {
    return homeMensagem(QStringLiteral("Carregando..."), QStringLiteral("carregando"));
}

QWidget* homeLinkHistorico(std::function<void()> aoTocar) {
    auto* link = new AppTapSurface({.radius = 6});
    link->setObjectName(QStringLiteral("verTodosAcertos"));
    auto* h = new QHBoxLayout(link);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(4);
    h->addStretch();
    h->addWidget(homeTexto(QStringLiteral("Ver todos os acertos"), 11.5, QFont::Bold, &AppColorsOf::primary,
                           false, true));
    auto* seta = new QLabel;
    // The arrow is a pixmap with its colour and pixel ratio baked in, so it can't follow the theme
    // like a token label. It is painted once now and again whenever the watcher reports a change.
    const auto pintar = [seta] {
        seta->setPixmap(tintedPixmap(appIcon(AppGlyph::ChevronRight), 14, AppColorsCtx::col(seta).primary(),
                                     seta->devicePixelRatioF()));
    };
    pintar();
    new TokenContextWatcher(seta, pintar);
    h->addWidget(seta);
    h->addStretch();
    // The callback is kept as long as `link` exists, so whatever it captures must stay valid until
    // then.
    QObject::connect(link, &AppTapSurface::clicked, link, std::move(aoTocar));
    auto* wrap = new QWidget;
    auto* v = new QVBoxLayout(wrap);
    v->setContentsMargins(0, 10, 0, 0);
    v->addWidget(link);
    return wrap;
}

QColor homeFundoBonus(const AppColorsOf& c) {
    return c.successSurface();
}

// A null router makes this a no-op, so a card without one can still be tapped.
void homeNavegar(Router* router, const QString& rota, bool push) {
    if (!router)
        return;
    if (push)
        router->push(rota);
    else
        router->go(rota);
}

// Reads the boats once without watching them, so a caller that must follow a later rename has to
// watch the holder itself. An id that matches no boat gives the same empty string as no id at all.
QString homeNomeDoBarco(ProviderContainer& container, const std::optional<QString>& barcoId) {
    if (!barcoId)
        return {};
    const auto& barcos = container.read(barcosProvider);
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            if (b.id == *barcoId)
                return b.nome;
    return {};
}
