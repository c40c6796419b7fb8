/*
 * Builds a dark summary card from labels stacked in the order of the calls, and lets its figures
 * be changed later by name. Each named label is entered in m_figuras when it is made; set,
 * mostrar, valor and cor look it up there. A figure must therefore be built before it is set.
 * Captions without a name keep the text they were built with.
 */
#include "features/relatorios/presentation/rel_resumo_card.h"

#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/app_typography.h"
#include "features/relatorios/presentation/rel_badge.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_navy_box.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

AppSurfaceCardOptions navy(int radius, QMargins inset, QColor fill) {
    AppSurfaceCardOptions o;
    o.fixedFill = fill;
    // No border is asked of the base card; the summary card draws its own outline in paintEvent.
    o.border = nullptr;
    o.radius = radius;
    o.inset = inset;
    return o;
}

} // namespace

QLabel* relRotuloNavy(const QString& text, qreal size, QFont::Weight weight, QRgb color) {
    auto* l = new QLabel(text);
    l->setFont(appFont(size, weight));
    setTextColor(l, QColor::fromRgba(color));
    return l;
}

RelResumoCard::RelResumoCard(QWidget* parent)
    : AppSurfaceCard(navy(12, QMargins(16, 16, 16, 16), QColor::fromRgba(relnavy::kFill)), parent) {}

void RelResumoCard::paintEvent(QPaintEvent* event) {
    // The base card paints first, since its fill would otherwise cover the outline. The outline
    // takes the card's own radius so that the corners match.
    AppSurfaceCard::paintEvent(event);
    QPainter p(this);
    app_navy::pintarContorno(p, this, options().radius);
}

QLabel* RelResumoCard::registrar(const QString& nome, QLabel* label) {
    // An empty name leaves the label out of the map. A name used twice points to the later label,
    // and the earlier one can no longer be reached by set.
    if (!nome.isEmpty()) {
        label->setObjectName(nome);
        m_figuras.insert(nome, label);
    }
    return label;
}

QLabel* RelResumoCard::texto(const QString& nome, qreal size, QFont::Weight weight, QRgb color,
                             const QString& fixo) {
    // The label is returned so that the caller can adjust it, as the ranking summary does for its
    // footnote's margins.
    QLabel* l = registrar(nome, relRotuloNavy(fixo, size, weight, color));
    column()->addWidget(l);
    return l;
}

QLabel* RelResumoCard::destaque(const QString& nome, QRgb color) {
    // Colour 0 means that none is given yet. It is not passed on, because as a QRgb it is fully
    // transparent and the figure would not show.
    auto* l = registrar(nome, color ? relRotuloNavy(QString(), 24, QFont::ExtraBold, color) : new QLabel);
    if (!color)
        l->setFont(appFont(24, QFont::ExtraBold));
    column()->addWidget(l);
    return l;
}

void RelResumoCard::manchete(const QString& legenda, const QString& nome, QRgb cor,
                             const QString& nomeLegenda) {
    texto(nomeLegenda, 11.5, QFont::Medium, relnavy::kCaption, legenda);
    espaco(6);
    destaque(nome, cor);
}

void RelResumoCard::espaco(int altura) {
    column()->addSpacing(altura);
}

void RelResumoCard::topo(const QString& legenda, const QString& nomeEtiqueta) {
    auto* h = new QHBoxLayout;
    h->addWidget(relRotuloNavy(legenda, 11.5, QFont::Medium));
    h->addStretch();
    auto* etiqueta = new RelBadge(QString(), 11, 6);
    QColor fundo = appFixed(AppFixed::kWhite);
    fundo.setAlphaF(0.10);
    etiqueta->setCores(fundo, QColor::fromRgba(relnavy::kCaption));
    // The badge is registered like any other figure, so set changes its text; it starts out empty.
    h->addWidget(registrar(nomeEtiqueta, etiqueta));
    column()->addLayout(h);
}

void RelResumoCard::caixas(const QList<std::pair<QString, QString>>& nomesLegendas) {
    auto* h = new QHBoxLayout;
    h->setSpacing(10);
    AppSurfaceCardOptions o = navy(8, QMargins(10, 8, 10, 8), appFixed(AppFixed::kWhite));
    // White at 6% lets the card's fill show through and sets the box off only slightly.
    o.fixedFill.setAlphaF(0.06);
    for (const auto& [nome, legenda] : nomesLegendas) {
        auto* caixa = new AppSurfaceCard(o);
        caixa->column()->setSpacing(2);
        caixa->column()->addWidget(relRotuloNavy(legenda, 10, QFont::Normal));
        auto* valor = registrar(nome, new QLabel);
        valor->setFont(appFont(13, QFont::Bold));
        caixa->column()->addWidget(valor);
        // The equal stretch shares the row's width among the boxes.
        h->addWidget(caixa, 1);
    }
    column()->addLayout(h);
}

void RelResumoCard::colunas(const QList<std::pair<QString, QString>>& nomesLegendas) {
    auto* h = new QHBoxLayout;
    h->setSpacing(12);
    for (const auto& [nome, legenda] : nomesLegendas) {
        auto* coluna = new QWidget;
        auto* v = new QVBoxLayout(coluna);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        v->addWidget(relRotuloNavy(legenda, 10, QFont::Normal));
        auto* valor = registrar(nome, new QLabel);
        valor->setFont(appFont(11.5, QFont::DemiBold));
        // A minimum of 1 replaces the one taken from the text, so a long figure cannot keep its
        // column, and with it the card, from getting narrower.
        valor->setMinimumWidth(1);
        v->addWidget(valor);
        h->addWidget(coluna, 1);
    }
    column()->addLayout(h);
}

void RelResumoCard::regua(qreal opacidade) {
    QColor branco = appFixed(AppFixed::kWhite);
    // The opacity runs from 0 to 1.
    branco.setAlphaF(opacidade);
    column()->addWidget(new AppDivider(branco, 1));
}

QLabel* RelResumoCard::linha(const QString& nome, const QString& legenda, qreal size, QFont::Weight pesoValor,
                             qreal sizeLegenda, QRgb corLegenda, QFont::Weight pesoLegenda) {
    auto* h = new QHBoxLayout;
    // A caption size of 0 or less means the value's size: with size 13 and sizeLegenda 0, both are
    // 13.
    h->addWidget(relRotuloNavy(legenda, sizeLegenda > 0 ? sizeLegenda : size, pesoLegenda, corLegenda));
    h->addStretch();
    auto* valor = registrar(nome, new QLabel);
    valor->setFont(appFont(size, pesoValor));
    h->addWidget(valor);
    column()->addLayout(h);
    return valor;
}

void RelResumoCard::set(const QString& nome, const QString& texto, const QColor& cor) {
    // A name the card does not have is passed over without an error, so a misspelt one shows only
    // as a figure that never changes.
    QLabel* l = m_figuras.value(nome);
    if (!l)
        return;
    l->setText(texto);
    // Without a valid colour the label keeps the one it had, so a figure coloured by an earlier
    // fill needs a colour again to change back.
    if (cor.isValid())
        setTextColor(l, cor);
}

void RelResumoCard::mostrar(const QString& nome, bool visivel) {
    if (QLabel* l = m_figuras.value(nome))
        l->setVisible(visivel);
}

QString RelResumoCard::valor(const QString& nome) const {
    const QLabel* l = m_figuras.value(nome);
    // Visibility is asked relative to the card, so a figure counts as visible even while the card
    // itself is not on screen. A hidden or unknown one gives an empty string.
    return l && l->isVisibleTo(this) ? l->text() : QString();
}

QColor RelResumoCard::cor(const QString& nome) const {
    const QLabel* l = m_figuras.value(nome);
    // An unknown name gives an invalid colour, which set would take as no colour.
    return l ? l->palette().color(QPalette::WindowText) : QColor();
}

#include "moc_rel_resumo_card.cpp"
