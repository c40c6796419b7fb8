/*
 * Paints a rounded card under the widgets in its column, in a fixed order: fill, accent tint,
 * border, strip. Tint and strip take their height from a child's current geometry at each paint,
 * so they follow the layout; a deleted child clears its QPointer and its band is no longer
 * painted.
 */
#include "shared/widgets/app_surface_card.h"

#include "design/tokens/theme_context.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

AppSurfaceCard::AppSurfaceCard(AppSurfaceCardOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(m_options.inset);
    m_column->setSpacing(0);
    new TokenContextWatcher(this, [this] { update(); });
}

void AppSurfaceCard::setStrip(QWidget* upTo, AppColorToken fill) {
    m_strip = upTo;
    m_stripFill = fill;
    update();
}

void AppSurfaceCard::setAccent(QWidget* header, AppColorToken tone) {
    m_accentHeader = header;
    m_accent = tone;
    update();
}

void AppSurfaceCard::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool bordered = m_options.border || m_accent;
    // A border is drawn on the half pixel, so that its 1-wide line covers whole pixels.
    const QRectF box = bordered ? QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(rect());
    const int r = m_options.radius;
    QPainterPath shape;
    shape.addRoundedRect(box, r, r);
    p.fillPath(shape, m_options.fixedFill.isValid() ? m_options.fixedFill : (c.*m_options.fill)());
    if (m_accent && m_accentHeader) {
        QColor tint = (c.*m_accent)();
        tint.setAlphaF(0.07);
        // The clip keeps the tint inside the rounded corners and must not reach the border, hence
        // the save and restore.
        p.save();
        p.setClipPath(shape);
        p.fillRect(QRect(0, 0, width(), m_accentHeader->geometry().bottom() + 1), tint);
        p.restore();
    }
    if (bordered) {
        // An accent takes the place of the border token, so a card without a border gets an edge
        // too.
        QColor line = m_accent ? (c.*m_accent)() : (c.*m_options.border)();
        if (m_accent)
            line.setAlphaF(0.40);
        p.setPen(QPen(line, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
    if (m_strip && m_stripFill) {
        QPainterPath inside;
        // One pixel further in, radius 12 becomes 11 and the strip leaves the border uncovered.
        inside.addRoundedRect(box.adjusted(1, 1, -1, -1), r - 1, r - 1);
        p.setClipPath(inside);
        p.fillRect(QRect(0, 0, width(), m_strip->geometry().bottom() + 1), (c.*m_stripFill)());
    }
}

#include "moc_app_surface_card.cpp"
