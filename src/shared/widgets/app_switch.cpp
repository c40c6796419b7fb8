/*
 * Paints a checkable button as a track, a thumb and an optional text, while QAbstractButton keeps
 * the checked state and turns clicks and Space into toggles. sizeHint() and paintEvent() build on
 * the same constants and have to change together. Colours are read at each paint, so the watcher
 * only asks for a repaint.
 */
#include "shared/widgets/app_switch.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"

#include <QPainter>

namespace {
constexpr int kGap = 8;
constexpr int kFocusRing = 2;
} // namespace

AppSwitch::AppSwitch(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setText(text);
    setFont(appFont(13));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    new TokenContextWatcher(this, [this] { update(); });
}

// A text 60 wide asks for 40 + 4 + 8 + 60 = 112.
QSize AppSwitch::sizeHint() const {
    int width = kTrackWidth + 2 * kFocusRing;
    if (!text().isEmpty())
        width += kGap + fontMetrics().horizontalAdvance(text());
    return {width, qMax(kTrackHeight + 2 * kFocusRing, fontMetrics().height())};
}

QSize AppSwitch::minimumSizeHint() const {
    return sizeHint();
}

bool AppSwitch::hitButton(const QPoint& pos) const {
    // The whole row flips it, the text included.
    return rect().contains(pos);
}

void AppSwitch::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.5);

    const QRectF track(kFocusRing, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
    const qreal radius = kTrackHeight / 2.0;
    if (hasFocus()) {
        p.setPen(QPen(c.primary(), kFocusRing));
        p.setBrush(Qt::NoBrush);
        // The 2-wide pen runs 1 outside the track, so the ring fills exactly the margin kept free
        // around it.
        p.drawRoundedRect(track.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }
    QColor fill = isChecked() ? c.success() : c.divider();
    if (isChecked())
        fill.setAlphaF(0.35);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, radius, radius);

    const qreal thumb = kTrackHeight - 6;
    // The thumb is 16 across and stays 3 from the track's edge: the track spans 2 to 42, so x is 5
    // when off and 42 - 3 - 16 = 23 when on.
    const qreal x = isChecked() ? track.right() - 3 - thumb : track.left() + 3;
    const QRectF knob(x, track.top() + 3, thumb, thumb);
    p.setBrush(isChecked() ? c.success() : c.textMuted());
    p.drawEllipse(knob);

    if (!text().isEmpty()) {
        p.setPen(c.textSecondary());
        const QRect textRect(int(track.right()) + kGap, 0, width() - int(track.right()) - kGap, height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
    }
}

#include "moc_app_switch.cpp"
