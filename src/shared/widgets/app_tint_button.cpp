/*
 * Paints a rounded button with an optional icon and a label, centred together on one line. An
 * AppTapTarget supplies hover, focus and activation, and `clicked` passes its signal on. The size
 * hint asks for room for the full label, while the much smaller minimum lets a layout squeeze the
 * button, and painting then shortens the text to the width it got.
 */
#include "shared/widgets/app_tint_button.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_tap_surface.h"
#include "shared/widgets/app_tap_target.h"
#include "shared/widgets/focus_ring.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kAltura = 40;
constexpr int kEntreIconeETexto = 6;
} // namespace

// The radius is an int in these options, and the braces don't allow an implicit narrowing to
// qreal, hence the cast.
AppTintButton::AppTintButton(AppTintButtonOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)),
      m_tap(new AppTapTarget(this, {.radius = qreal(m_options.radius)})) {
    setFont(appFont(13, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_options.height > 0)
        setFixedHeight(m_options.height);
    connect(m_tap, &AppTapTarget::activated, this, &AppTintButton::clicked);
    new TokenContextWatcher(this, [this] { update(); });
}

int AppTintButton::entreIconeETexto() const {
    // An icon alone stands in the middle.
    return m_options.label.isEmpty() ? 0 : kEntreIconeETexto;
}

bool AppTintButton::isHovered() const {
    return m_tap->hovered();
}

void AppTintButton::setLabel(const QString& label, std::optional<AppGlyph> icon) {
    // The same label and icon cost no new layout or repaint.
    if (label == m_options.label && icon == m_options.icon)
        return;
    m_options.label = label;
    m_options.icon = icon;
    // The size hint depends on the label and icon, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize AppTintButton::sizeHint() const {
    const int texto = qRound(textAdvance(m_options.label, font()));
    // A label 60 wide with an icon of 14 asks for 60 + 14 + 6 + 24 = 104.
    return {texto + (m_options.icon ? m_options.iconSize + entreIconeETexto() : 0) + 24, kAltura};
}

QSize AppTintButton::minimumSizeHint() const {
    return {48, kAltura};
}

void AppTintButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppColorsOf c = AppColorsCtx::col(this);
    const qreal r = m_options.radius;
    // Inset by half a pixel so that the 1-wide outline fills whole pixels and stays inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    p.fillPath(path, c.surfaceRaised());
    p.setPen(QPen(c.divider(), 1));
    p.drawPath(path);
    if (isHovered())
        AppTapSurface::paintHoverTint(p, this, box, r);

    const QFontMetrics fm(font());
    const int icone = m_options.iconSize;
    const int espaco = m_options.icon ? icone + entreIconeETexto() : 0;
    // 16 is kept free in all at the sides. In a button 100 wide with an icon of 14, the icon and
    // gap take 20 and leave 64 for the text; a text 50 wide makes a group of 70, so the icon
    // starts at x = 15 and the text at 35. In a very narrow button the result is negative, which
    // the max below turns into 0.
    const int disponivel = width() - 16 - espaco;
    const QString texto = fm.elidedText(m_options.label, Qt::ElideRight, std::max(0, disponivel));
    const int largura = espaco + fm.horizontalAdvance(texto);
    int x = (width() - largura) / 2;
    if (m_options.icon) {
        const QPixmap px =
            tintedPixmap(appIcon(*m_options.icon), icone, c.textPrimary(), devicePixelRatioF());
        p.drawPixmap(x, (height() - icone) / 2, px);
        x += espaco;
    }
    p.setFont(font());
    p.setPen(c.textPrimary());
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               texto);
    if (m_tap->showsFocus())
        paintFocusRing(p, this, box, r);
}

#include "moc_app_tint_button.cpp"
