/*
 * Draws a pickable chip in one of two looks, fixed at construction. The look decides the font
 * size, how the chip shares its row, and whether being chosen changes its width. Selection is a
 * flag of this class, apart from QAbstractButton's checked state: a click only emits the button's
 * signals, and the chip changes when its owner calls setSelected. sizeHint and paintEvent both
 * read that flag and must agree on the room for the check mark.
 */
#include "shared/widgets/app_chip.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_theme.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_icons.h"

#include <QPainter>

namespace {

constexpr int kCheck = 14;    // the check mark's size
// The mark's 14 plus 6 of space.
constexpr int kCheckGap = 20; // the room it takes before the text

} // namespace

AppChip::AppChip(const QString& label, Look look, QWidget* parent) : QAbstractButton(parent), m_look(look) {
    setText(label);
    setFont(appFont(look == Look::Filled ? 12 : 12.5, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    if (look == Look::Filled) {
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    new TokenContextWatcher(this, [this] { update(); });
}

void AppChip::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    // A checked chip grows by its check mark.
    if (m_look == Look::Checked)
        updateGeometry();
    update();
}

QSize AppChip::sizeHint() const {
    const QFontMetrics fm(font());
    if (m_look == Look::Filled)
        return {fm.horizontalAdvance(text()) + 24, fm.height() + 16};
    // A text 50 wide asks for 74, or 94 once chosen. paintEvent then starts the text at 12 + 20 =
    // 32 and leaves 94 - 32 - 12 = 50 for it, so a change to either sum needs the same change in
    // the other.
    return {fm.horizontalAdvance(text()) + 24 + (m_selected ? kCheckGap : 0), fm.height() + 14};
}

void AppChip::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(m_selected ? c.primary() : c.border(), 1));
    if (m_look == Look::Filled) {
        p.setBrush(m_selected ? c.primary() : c.surfaceMuted());
        p.drawRoundedRect(box, 8, 8);
        // Laid over the fill without a pen, so the tint shows on chosen and unchosen chips alike
        // and the border is not drawn a second time.
        if (m_hover) {
            QColor tint = c.textPrimary();
            tint.setAlphaF(0.08);
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawRoundedRect(box, 8, 8);
        }
        p.setPen(m_selected ? AppThemeColors::of(c.isDark()).onPrimary : c.textSecondary());
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    QColor tinta = c.primary();
    tinta.setAlphaF(0.10);
    p.setBrush(m_selected ? tinta : c.surfaceMuted());
    p.drawRoundedRect(box, 8, 8);
    int x = 12;
    // The primary blue reads at 4:1 on its own tint in the light face: the chosen chip's mark and label take
    // the stronger blue there.
    const QColor escolhida = c.isDark() ? c.primary() : c.primaryStrong();
    if (m_selected) {
        p.drawPixmap(x, (height() - kCheck) / 2,
                     tintedPixmap(appIcon(AppGlyph::Check), kCheck, escolhida, devicePixelRatioF()));
        x += kCheckGap;
    }
    p.setPen(m_selected ? escolhida : c.textSecondary());
    p.setFont(font());
    p.drawText(QRect(x, 0, width() - x - 12, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// The flag is kept for both looks, but only the filled one reads it when painting.
void AppChip::enterEvent(QEnterEvent* e) {
    QAbstractButton::enterEvent(e);
    m_hover = true;
    update();
}

void AppChip::leaveEvent(QEvent* e) {
    QAbstractButton::leaveEvent(e);
    m_hover = false;
    update();
}

#include "moc_app_chip.cpp"
