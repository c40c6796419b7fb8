/*
 * A label that paints its own rounded fill under its text, both coloured through setCores.
 */
#include "features/relatorios/presentation/rel_badge.h"

#include "design/tokens/app_typography.h"
#include "shared/widgets/widget_style.h"

#include <QPainter>

RelBadge::RelBadge(const QString& text, qreal size, int raio, QWidget* parent)
    : QLabel(text, parent), m_raio(raio) {
    setFont(appFont(size, QFont::DemiBold));
    setContentsMargins(8, 3, 8, 3);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RelBadge::setCores(const QColor& fundo, const QColor& texto) {
    m_fundo = fundo;
    setTextColor(this, texto);
    update();
}

// The inner block ends this painter before QLabel opens its own on the same widget, and the text
// then lands over the fill.
void RelBadge::paintEvent(QPaintEvent* e) {
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fundo);
        p.drawRoundedRect(rect(), m_raio, m_raio);
    }
    QLabel::paintEvent(e);
}
