/*
 * Builds a list's card on AppSurfaceCard, with a strip holding the title at the left and a count
 * at the right. The strip goes into column() first, so content added later falls below it, and it
 * is also handed to the base through setStrip. The two labels hold plain colours, so restyle runs
 * once at construction and again on the watcher's call.
 */
#include "features/relatorios/presentation/rel_lista_card.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RelListaCard::RelListaCard(const QString& titulo, QWidget* parent) : AppSurfaceCard({}, parent) {
    auto* faixa = new QWidget;
    faixa->setObjectName(QStringLiteral("faixa"));
    auto* h = new QHBoxLayout(faixa);
    h->setContentsMargins(14, 10, 14, 10);
    m_titulo = new QLabel(titulo);
    m_titulo->setObjectName(QStringLiteral("tituloCard"));
    m_titulo->setFont(appFont(11.5, QFont::Bold));
    m_contagem = new QLabel;
    m_contagem->setObjectName(QStringLiteral("contagem"));
    m_contagem->setFont(appFont(11.5, QFont::DemiBold));
    m_contagem->hide();
    h->addWidget(m_titulo);
    h->addStretch();
    h->addWidget(m_contagem);
    column()->addWidget(faixa);
    setStrip(faixa);
    auto restyle = [this] {
        const AppColorsOf c = AppColorsCtx::col(this);
        setTextColor(m_titulo, c.textSecondary());
        setTextColor(m_contagem, c.textSecondary());
    };
    new TokenContextWatcher(this, restyle);
    restyle();
}

// The count is hidden while its text is empty, as it is from the start.
void RelListaCard::setContagem(const QString& texto) {
    m_contagem->setText(texto);
    m_contagem->setVisible(!texto.isEmpty());
}

#include "moc_rel_lista_card.cpp"
