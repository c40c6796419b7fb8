/*
 * Builds a section card in its constructor: the heading, a rule, the given content and 4 of room
 * below, with the heading recoloured when the theme tokens change.
 */
#include "features/relatorios/presentation/rel_secao_card.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>

RelSecaoCard::RelSecaoCard(const QString& titulo, QWidget* conteudo, QWidget* parent)
    : AppSurfaceCard({}, parent) {
    m_titulo = new QLabel(titulo);
    m_titulo->setFont(appFont(13, QFont::Bold, -0.2));
    m_titulo->setContentsMargins(14, 12, 14, 8);
    new TokenContextWatcher(m_titulo,
                            [this] { setTextColor(m_titulo, AppColorsCtx::col(m_titulo).textPrimary()); });
    // The heading is not in the card yet, so its first colour is resolved from the card.
    setTextColor(m_titulo, AppColorsCtx::col(this).textPrimary());
    column()->addWidget(m_titulo);
    column()->addWidget(new AppDivider(&AppColorsOf::border, 1));
    column()->addWidget(conteudo);
    column()->addSpacing(4);
}

#include "moc_rel_secao_card.cpp"
