/*
 * Shows the trip's totals as a dark card, one row per species in the order given by the data, then
 * a closing total. Each mostrar() throws the old rows away and builds new ones, keeping the same
 * texts for linhas(). Since the palette is fixed, nothing here follows a theme change.
 */
#include "features/viagens/presentation/widgets/consolidado_card.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "features/viagens/presentation/widgets/producao_textos.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// The totals card is dark in both themes: its colours are the dark theme's.
const AppColorsOf kEscuro(true, false);
} // namespace

ConsolidadoCard::ConsolidadoCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("consolidado"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(18, 16, 18, 16);
    col->setSpacing(8);
    auto* titulo = new QLabel(QStringLiteral("Consolidado da viagem (prévia)"));
    titulo->setFont(appFont(15, QFont::Bold));
    setTextColor(titulo, kEscuro.textPrimary());
    col->addWidget(titulo);
    // Rows live in their own layout, so mostrar() can empty it without touching the title.
    m_linhas = new QVBoxLayout;
    m_linhas->setSpacing(6);
    col->addLayout(m_linhas);
}

void ConsolidadoCard::mostrar(const Consolidado& c, bool verFinanceiro) {
    QStringList textos;
    // takeAt() hands over the layout item but not its widget, so both are deleted, the widget
    // first because it is reached through the item.
    while (QLayoutItem* item = m_linhas->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Adds two widgets per call, a divider and a row, so two species plus the total make six. The
    // total gets a thicker divider and bold type.
    const auto linha = [&](const QString& nome, const TotalEspecie& t, bool total) {
        auto* divisor = new QWidget;
        divisor->setFixedHeight(total ? 2 : 1);
        divisor->setAutoFillBackground(true);
        setBackgroundColor(divisor, kEscuro.divider());
        m_linhas->addWidget(divisor);
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        const QFont fonte = appFont(13, total ? QFont::Bold : QFont::Normal);
        auto* esquerda = new QLabel(nome);
        esquerda->setFont(fonte);
        // Lets a long name shrink below its natural width, so the figures on the right keep
        // theirs.
        esquerda->setMinimumWidth(1);
        setTextColor(esquerda, kEscuro.textPrimary());
        const QString figuras = linhaFiguras(t.qtd, t.kg, t.rs, verFinanceiro);
        auto* direita = new QLabel(figuras);
        direita->setFont(fonte);
        direita->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextColor(direita, kEscuro.textPrimary());
        h->addWidget(esquerda, 1);
        h->addWidget(direita);
        m_linhas->addWidget(row);
        textos.append(nome + QStringLiteral(": ") + figuras);
    };
    // With no species the loop adds nothing and the card shows just the TOTAL row.
    for (const QString& nome : c.ordem)
        linha(nome, c.total(nome), false);
    linha(QStringLiteral("TOTAL"), c.geral(), true);
    m_textos = textos;
}

QStringList ConsolidadoCard::linhas() const {
    return m_textos;
}

void ConsolidadoCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The widget paints its own rounded ground; the labels above it stay transparent and need the
    // dark theme's text colours to be readable.
    p.setBrush(kEscuro.surface());
    p.drawRoundedRect(QRectF(rect()), AppCard::kRadius, AppCard::kRadius);
}

#include "moc_consolidado_card.cpp"
