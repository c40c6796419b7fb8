/*
 * Paints a box that acts as one control. An AppTapTarget made in the constructor filters the
 * widget's events and supplies hover, focus and activation; its `activated` goes out as `clicked`.
 * The colours are looked up on every paint, so a change of fill or of the token context needs no
 * more than an update().
 */
#include "shared/widgets/app_tap_surface.h"

#include "design/tokens/theme_context.h"
#include "shared/widgets/app_tap_target.h"
#include "shared/widgets/focus_ring.h"

#include <QPainter>
#include <QPainterPath>

// m_options must stay declared before m_tap in the class: the tap target is built from the radius
// and ring choice already moved into m_options.
AppTapSurface::AppTapSurface(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)),
      m_tap(new AppTapTarget(this, {.radius = m_options.radius, .ringOnTop = m_options.ringOnTop})) {
    connect(m_tap, &AppTapTarget::activated, this, &AppTapSurface::clicked);
    new TokenContextWatcher(this, [this] { update(); });
}

bool AppTapSurface::isHovered() const {
    return m_tap->hovered();
}

void AppTapSurface::setFill(std::function<QColor(const AppColorsOf&)> fill) {
    m_options.fill = std::move(fill);
    update();
}

void AppTapSurface::paintHoverTint(QPainter& p, const QWidget* w, const QRectF& box, qreal radius) {
    QColor tint = AppColorsCtx::col(w).textPrimary();
    tint.setAlphaF(0.08);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    p.fillPath(path, tint);
}

QRectF AppTapSurface::box() const {
    // An outline is drawn on the pixel centres, inside the widget.
    return m_options.border ? QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(rect());
}

// Each layer covers the one before: fill, outline, hover tint, bottom rule, ring. With ringOnTop
// the tap target's overlay draws the ring instead, so it is skipped here.
void AppTapSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppColorsOf c = AppColorsCtx::col(this);
    const QRectF b = box();
    const qreal r = m_options.radius;
    if (m_options.fill || m_options.border) {
        QPainterPath path;
        path.addRoundedRect(b, r, r);
        if (m_options.fill)
            p.fillPath(path, m_options.fill(c));
        if (m_options.border) {
            p.setPen(QPen((c.*(*m_options.border))(), 1));
            p.drawPath(path);
        }
    }
    if (isHovered())
        paintHoverTint(p, this, b, r);
    if (m_options.bottomRule)
        p.fillRect(QRect(0, height() - 1, width(), 1), (c.*(*m_options.bottomRule))());
    if (!m_options.ringOnTop && m_tap->showsFocus())
        paintFocusRing(p, this, b, r);
}

#include "moc_app_tap_surface.cpp"
