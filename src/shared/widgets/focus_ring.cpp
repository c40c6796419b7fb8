/*
 * Strokes two nested rounded outlines inside the given one, at full opacity, then restores the
 * caller's painter state.
 */
#include "shared/widgets/focus_ring.h"

#include "design/tokens/app_colors.h"

#include <QPainter>
#include <QWidget>

void paintFocusRing(QPainter& p, const QWidget* widget, const QRectF& outline, qreal radius) {
    const AppColorsOf c = AppColorsCtx::col(widget);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(1.0);
    p.setBrush(Qt::NoBrush);
    const qreal half = kFocusRingWidth / 2;
    p.setPen(QPen(c.primary(), kFocusRingWidth));
    p.drawRoundedRect(outline.adjusted(half, half, -half, -half), std::max<qreal>(0, radius - half),
                      std::max<qreal>(0, radius - half));
    // A stroke straddles its path, so insets of 1 and 2.75 put the ring at 0 to 2 and this line at
    // 2 to 3.5, touching it.
    const qreal inner = kFocusRingWidth + 0.75;
    p.setPen(QPen(c.bg(), 1.5));
    p.drawRoundedRect(outline.adjusted(inner, inner, -inner, -inner), std::max<qreal>(0, radius - inner),
                      std::max<qreal>(0, radius - inner));
    p.restore();
}
