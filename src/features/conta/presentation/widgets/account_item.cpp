/*
 * Paints a clickable list row by hand on top of QAbstractButton, which supplies the press, focus
 * and click handling. The constructor stores the divider and trailing choices, and the enter and
 * leave handlers flip m_hover and ask for a repaint. paintEvent() reads that state and draws the
 * divider, highlight, label and trailing icon in that order. Colours are looked up on each paint,
 * so a theme change needs just an update().
 */
#include "features/conta/presentation/widgets/account_item.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kItemHeight = 52;
constexpr int kItemPadding = 14;
constexpr int kIconSize = 18;
} // namespace

AccountItem::AccountItem(const QString& label, Trailing trailing, bool dividerAbove, QWidget* parent)
    : QAbstractButton(parent), m_trailing(trailing), m_divider(dividerAbove) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(appFont(14, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    new TokenContextWatcher(this, [this] { update(); });
}

// The three paddings are left of the label, between label and icon, and right of the icon, the
// same split paintEvent() uses.
QSize AccountItem::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 3 * kItemPadding + kIconSize, kItemHeight};
}

// Keeps 40 pixels for the label: 3 * 14 + 18 + 40 = 100 wide. A longer label is elided when
// painted.
QSize AccountItem::minimumSizeHint() const {
    return {3 * kItemPadding + kIconSize + 40, kItemHeight};
}

void AccountItem::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AccountItem::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AccountItem::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Under a divider the body starts one pixel lower, so highlight, label and icon centre on the
    // remaining 51 pixels.
    const QRectF box = QRectF(rect()).adjusted(0, m_divider ? 1 : 0, 0, 0);
    if (m_divider) {
        p.setPen(Qt::NoPen);
        p.setBrush(c.divider());
        p.drawRect(QRectF(kItemPadding, 0, width() - 2 * kItemPadding, 1));
    }
    // Keyboard focus shares the hover tint; a press doubles its strength.
    if (m_hover || isDown() || hasFocus()) {
        QColor ink = c.primary();
        ink.setAlphaF(isDown() ? 0.14 : 0.07);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(box.adjusted(2, 2, -2, -2), 10, 10);
    }
    // In a row 300 wide and 52 high without a divider, the icon spans x 268 to 286 and y 17 to 35.
    // The label starts at 14 and gets 268 - 28 = 240 pixels, ending 14 before the icon.
    const QRectF icon(width() - kItemPadding - kIconSize, box.center().y() - kIconSize / 2.0, kIconSize,
                      kIconSize);
    p.setPen(c.textPrimary());
    p.setFont(font());
    const QRectF label(kItemPadding, box.top(), icon.left() - 2 * kItemPadding, box.height());
    p.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, int(label.width())));
    if (m_trailing == Trailing::Chevron) {
        p.drawPixmap(icon.toRect(), tintedPixmap(appIcon(AppGlyph::ChevronRight), kIconSize,
                                                 c.textSecondary(), devicePixelRatioF()));
        return;
    }
    // Opens in another window: a box open at its top right with an arrow leaving through the gap.
    QPen pen(c.textSecondary(), 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The inset leaves a 14-pixel square. The frame starts 6.3 along its top and stops 7.7 down
    // its right side, and the margin gives the arrow's tip room to sit 1 pixel outside the corner.
    const QRectF b = icon.adjusted(2, 2, -2, -2);
    QPainterPath frame;
    frame.moveTo(b.left() + b.width() * 0.45, b.top());
    frame.lineTo(b.left(), b.top());
    frame.lineTo(b.left(), b.bottom());
    frame.lineTo(b.right(), b.bottom());
    frame.lineTo(b.right(), b.top() + b.height() * 0.55);
    p.drawPath(frame);
    const QPointF tip(b.right() + 1, b.top() - 1);
    p.drawLine(QPointF(b.center().x(), b.center().y()), tip);
    p.drawLine(tip, tip + QPointF(-5, 0));
    p.drawLine(tip, tip + QPointF(0, 5));
}

#include "moc_account_item.cpp"
