/*
 * Draws a rounded panel with a header and an open content layout. The constructor sets margins
 * that match the box paintEvent draws, and makes the header a tap target only when a callback is
 * given. Colours and shadows are read at each paint, so a token change needs just a repaint.
 */
#include "shared/widgets/app_panel_card.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/app_tap_target.h"
#include "shared/widgets/box_shadow_painter.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QVBoxLayout>

namespace {
constexpr qreal kRaio = 16;
// The header's ring follows a box this round.
constexpr qreal kRaioCabecalho = 8;
} // namespace

AppPanelCard::AppPanelCard(AppGlyph icon, const QString& title, std::function<void()> onToggle, QWidget* trailing,
                           QWidget* parent)
    : QWidget(parent), m_header(new QWidget), m_content(new QVBoxLayout) {
    auto* outer = new QVBoxLayout(this);
    // The room for the small shadow, then the gap below the panel.
    outer->setContentsMargins(16 + 4, 14 + 2, 16 + 4, 14 + 14);
    outer->setSpacing(8);
    auto* h = new QHBoxLayout(m_header);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new AppIconHeading({.icon = icon,
                                     .title = title,
                                     .iconSize = 13,
                                     .fontSize = 11,
                                     .titleName = QStringLiteral("painelTitulo"),
                                     .clipTitle = true}),
                 1);
    if (trailing)
        h->addWidget(trailing);
    outer->addWidget(m_header);
    m_content->setSpacing(8);
    outer->addLayout(m_content);
    if (onToggle) {
        auto* tap = new AppTapTarget(m_header, {.radius = kRaioCabecalho, .ringOnTop = true});
        connect(tap, &AppTapTarget::activated, this, std::move(onToggle));
    }
    new TokenContextWatcher(this, [this] { update(); });
}

void AppPanelCard::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Must agree with the constructor's margins: 4 at the sides, 2 above and 14 below lie outside
    // the box. The extra half pixel centres the 1-wide border on whole pixels. A card 300 by 200
    // gets a box from (4.5, 2.5) to (295.5, 185.5).
    const QRectF box = QRectF(rect()).adjusted(4.5, 2.5, -4.5, -14.5);
    // The shadows go first, so the surface fill covers what falls inside the box.
    paintBoxShadows(p, box, kRaio, AppShadowsCtx::shadows(this).smallShadow(), event->rect());
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainterPath path;
    path.addRoundedRect(box, kRaio, kRaio);
    p.fillPath(path, c.surface());
    p.setPen(QPen(c.border(), 1));
    p.drawPath(path);
}

#include "moc_app_panel_card.cpp"
