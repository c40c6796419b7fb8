#pragma once

#include "design/tokens/app_fixed_colors.h"
#include "shared/widgets/app_surface_card.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QRgb>
#include <utility>

class QBoxLayout;
class QLabel;

// The dark summary card keeps these colours in both themes. Negative figures, expenses and debts take the
// danger red lightened, keeping its hue: the light theme's danger token reads at 3.3:1 on the navy fill.
namespace relnavy {
inline constexpr QRgb kFill = AppFixed::kBrandNavy;
inline constexpr QRgb kCaption = AppFixed::kChromeText;
inline constexpr QRgb kPositive = AppFixed::kOnNavyPositive;
inline constexpr QRgb kNegativeSoft = AppFixed::kOnNavyNegative;
} // namespace relnavy

// A label of the dark card in one of its fixed colours.
QLabel* relRotuloNavy(const QString& text, qreal size, QFont::Weight weight, QRgb color = relnavy::kCaption);

// A report's dark summary card, built once from its parts top to bottom and filled by the parts' names on
// every answer. Each figure is a label named as its part.
class RelResumoCard : public AppSurfaceCard {
    Q_OBJECT
public:
    explicit RelResumoCard(QWidget* parent = nullptr);

    // ---- parts, in the order they show
    // A text in a fixed colour: a fixed caption, or (named) a figure the answer fills.
    QLabel* texto(const QString& nome, qreal size, QFont::Weight weight, QRgb color = relnavy::kCaption,
                  const QString& fixo = {});
    // The headline figure (24, extra bold); its colour comes with its value unless given.
    QLabel* destaque(const QString& nome, QRgb color = 0);
    void espaco(int altura);
    // The card's opening: a caption over the headline figure, 6 apart. The caption is fixed, or a figure
    // itself when named.
    void manchete(const QString& legenda, const QString& nome, QRgb cor = 0, const QString& nomeLegenda = {});
    // A caption at the left with a count badge at the right.
    void topo(const QString& legenda, const QString& nomeEtiqueta);
    // Side by side at equal widths: boxes a little lighter than the card, each a caption over a figure.
    void caixas(const QList<std::pair<QString, QString>>& nomesLegendas);
    // Side by side at equal widths: a caption over a figure.
    void colunas(const QList<std::pair<QString, QString>>& nomesLegendas);
    // A white rule at the given opacity.
    void regua(qreal opacidade);
    // A caption at the left and a figure at the right.
    QLabel* linha(const QString& nome, const QString& legenda, qreal size, QFont::Weight pesoValor,
                  qreal sizeLegenda = -1, QRgb corLegenda = relnavy::kCaption,
                  QFont::Weight pesoLegenda = QFont::Normal);

    // ---- filling
    void set(const QString& nome, const QString& texto, const QColor& cor = {});
    void mostrar(const QString& nome, bool visivel);
    // The figure's text; empty while it is hidden.
    QString valor(const QString& nome) const;
    QColor cor(const QString& nome) const;
    QLabel* figura(const QString& nome) const { return m_figuras.value(nome); }

protected:
    // The navy panel's outline where the page is as dark as it.
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* registrar(const QString& nome, QLabel* label);

    QHash<QString, QLabel*> m_figuras;
};
