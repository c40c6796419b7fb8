/*
 * Builds the login icons from vector strokes instead of image files. loginIcon prepares a
 * transparent pixmap and a pen for each pixel density, and drawGlyph adds the outline in 24-unit
 * coordinates, using the pen and brush already set on the painter.
 */
#include "features/auth/presentation/widgets/login_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void drawGlyph(QPainter& p, LoginGlyph glyph, qreal s) {
    // Drawn in a 24-unit box.
    p.scale(s / 24.0, s / 24.0);
    switch (glyph) {
    case LoginGlyph::Save: {
        QPainterPath box;
        box.moveTo(5, 4);
        box.lineTo(16, 4);
        box.lineTo(20, 8);
        box.lineTo(20, 19);
        box.quadTo(20, 20, 19, 20);
        box.lineTo(5, 20);
        box.quadTo(4, 20, 4, 19);
        box.lineTo(4, 5);
        box.quadTo(4, 4, 5, 4);
        p.drawPath(box);
        p.drawRect(QRectF(8, 4, 7, 5));
        p.drawRect(QRectF(7, 13, 10, 7));
        break;
    }
    case LoginGlyph::EyeOpen:
    case LoginGlyph::EyeClosed: {
        QPainterPath eye;
        eye.moveTo(2, 12);
        eye.cubicTo(5, 6, 9, 5, 12, 5);
        eye.cubicTo(15, 5, 19, 6, 22, 12);
        eye.cubicTo(19, 18, 15, 19, 12, 19);
        eye.cubicTo(9, 19, 5, 18, 2, 12);
        p.drawPath(eye);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        if (glyph == LoginGlyph::EyeClosed)
            p.drawLine(QPointF(4, 3), QPointF(20, 21));
        break;
    }
    case LoginGlyph::CrossedCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        // The ends lie on the circle at 45 degrees: 12 - 9 / 1.414 is about 5.6.
        p.drawLine(QPointF(5.6, 5.6), QPointF(18.4, 18.4));
        break;
    }
}

} // namespace

QIcon loginIcon(LoginGlyph glyph, const QColor& color, int logicalSize) {
    QIcon icon;
    for (const qreal dpr : {1.0, 2.0}) {
        QPixmap pm(QSize(logicalSize, logicalSize) * dpr);
        // Set before painting, so both pixmaps are drawn in the same logical coordinates: size 20
        // gives 20 and 40 real pixels.
        pm.setDevicePixelRatio(dpr);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The width is divided by the scale drawGlyph applies later, so the stroke stays 1.8
        // logical pixels at any size: for 20 it is 2.16 units, times 20/24.
        QPen pen(color, 1.8 * 24.0 / logicalSize, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        drawGlyph(p, glyph, logicalSize);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}
