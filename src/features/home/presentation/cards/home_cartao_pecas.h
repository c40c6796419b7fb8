#pragma once

#include "design/tokens/app_colors.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_tint_button.h"
#include "shared/widgets/app_token_label.h"

#include <QFont>
#include <QString>
#include <functional>
#include <optional>

class AppIconHeading;
class QHBoxLayout;
class ProviderContainer;
class QObject;
class QWidget;
class Router;

// Small pieces the dashboard cards share, assembled from the kit's.

// A label in a colour token of its context, repainted when the theme or the width changes; `linhas` 1 cuts
// a long text with an ellipsis instead of wrapping.
AppTokenLabel* homeTexto(const QString& texto, AppColorToken tom, const QFont& fonte,
                         const QString& nome = {}, int linhas = 0);
// A text in the given size (px), weight and tone; wraps unless `umaLinha`.
AppTokenLabel* homeTexto(const QString& t, qreal tamanho, QFont::Weight peso, AppColorToken tom,
                         bool italico = false, bool umaLinha = false);

// The standard dashboard card: a flat card (the alert variant when `alerta`) holding `conteudo`, with a gap
// above.
QWidget* homeCartao(QWidget* conteudo, bool alerta = false);
// The first line of a card: a small icon and the title in capitals, with a gap below.
AppIconHeading* homeTituloCartao(AppGlyph icone, const QString& titulo);
// A list card's frame around its section: wide, the side panel with the icon and the title over the section
// and a tinted button (`iconeBotao` required) under it; narrow, the flat card with its title over the section
// and the footer button. The button runs `aoTocar` while `dono` lives.
struct HomeMolduraLista {
    // What the card's layout holds.
    QWidget* moldura;
    // The AppTintButton (wide) or the AppCardFooterButton (narrow).
    QWidget* botao;
};
HomeMolduraLista homeMolduraLista(bool largo, AppGlyph icone, const QString& titulo, QWidget* secao,
                                  const QString& rotuloBotao, std::optional<AppGlyph> iconeBotao,
                                  const QObject* dono, std::function<void()> aoTocar);
// A heading between cards: the icon and the title in capitals, more room above than below.
AppIconHeading* homeTituloSecao(AppGlyph icone, const QString& titulo);

// A side panel's button: radius 8, icon 14, 34 high.
AppTintButtonOptions homeBotaoPainel(const QString& rotulo, AppGlyph icone);

// A narrow list row's content: a semi-bold title over a detail, each on one line cut with "…", at the left of
// `linha`, where the caller adds what stands at the right.
struct HomeLinhaDupla {
    QWidget* conteudo;
    QHBoxLayout* linha;
    AppTokenLabel* titulo;
    AppTokenLabel* detalhe;
};
HomeLinhaDupla homeLinhaDupla(const QString& nomeTitulo, const QString& nomeDetalhe);

// A list card's text when it has no rows (13, textSecondary); `centrado` (the narrow cards) centres it with
// 12 above and below.
AppTokenLabel* homeVazio(const QString& texto, const QString& nome, bool centrado);
// The centred message of a card without figures (11.5, textSecondary, 14 above and below).
AppTokenLabel* homeMensagem(const QString& t, const QString& nome = QStringLiteral("mensagem"));
// "Carregando..." while a card's inputs have not answered yet.
QWidget* homeCarregando();
// "Ver todos os acertos" with its arrow, centred, 10 above.
QWidget* homeLinkHistorico(std::function<void()> aoTocar);
// The fixed fill of a bonus row that has something to pay.
QColor homeFundoBonus(const AppColorsOf& c);

// Opens a route from a card: `push` puts it over the dashboard, else it replaces the location.
void homeNavegar(Router* router, const QString& rota, bool push);

// The name of the dashboard's boat as the boats holder has it; empty without a boat or before the boats
// are known.
QString homeNomeDoBarco(ProviderContainer& container, const std::optional<QString>& barcoId);
