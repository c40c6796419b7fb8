/*
 * Paints a push button from scratch: a box, then a hover or pressed tint, the focus ring, and the
 * icon and text on top. The colour chosen for the text along with the box also colours the tint
 * and the icon. The pointer handlers and setTones only store state for paintEvent and ask for a
 * repaint. Key handling is separate and ends in a normal click or in the base class.
 */
#include "shared/widgets/app_button.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/app_theme.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/focus_ring.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

AppButton::AppButton(const QString& text, Kind kind, QWidget* parent)
    : QPushButton(text, parent), m_kind(kind) {
    setFont(appFont(14, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Colours are looked up at each paint, so a repaint is all this callback needs to do.
    new TokenContextWatcher(this, [this] { update(); });
}

void AppButton::setTones(const AppBadgeTones& tones) {
    m_tones = tones;
    update();
}

// A text 60 wide with an icon of 16 gives 60 + 48 + 24 = 132. paintEvent holds back only 24 of the
// 48, so at this width the text has 24 to spare.
QSize AppButton::sizeHint() const {
    const QFontMetrics fm(font());
    const int iconRoom = icon().isNull() ? 0 : iconSize().width() + 8;
    return {fm.horizontalAdvance(text()) + 48 + iconRoom, 44};
}

// The icon's room is not counted, so a layout may squeeze a button with an icon until its text is
// shortened.
QSize AppButton::minimumSizeHint() const {
    return {QFontMetrics(font()).horizontalAdvance(text()) + 24, 44};
}

void AppButton::keyPressEvent(QKeyEvent* event) {
    // A stock push button takes Enter only as a dialog's default: on a page it would ignore it, where the
    // kit's other controls act on it. Inside a dialog Enter keeps going to the default button, never to a
    // destructive action that has the focus.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Holding the key down clicks once, since repeats are passed on. The keypad's Enter carries
    // KeypadModifier, which is masked out so that it counts as a plain Enter; Ctrl+Enter goes to
    // the base class.
    if (enter && !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        bool emDialogo = false;
        for (const QWidget* w = this; w && !emDialogo; w = w->parentWidget())
            emDialogo = qobject_cast<const QDialog*>(w) != nullptr;
        if (!emDialogo) {
            event->accept();
            click();
            return;
        }
    }
    QPushButton::keyPressEvent(event);
}

void AppButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void AppButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void AppButton::paintEvent(QPaintEvent*) {
    const AppThemeColors theme = AppThemeColors::of(AppColorsCtx::isDark(this));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.45);
    // The half-pixel inset puts the 1-wide pen on whole pixels: a line centred on 0.5 covers 0 to
    // 1.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, kButtonRadius, kButtonRadius);
    QColor text;
    // Tones win over the kind. They hold pointers to colour getters, called here on the current
    // colours, so the same tones can give other values after a theme change; without a border
    // getter the edge takes the text's colour.
    if (m_tones) {
        const AppColorsOf c = AppColorsCtx::col(this);
        p.fillPath(path, (c.*m_tones->fill)());
        text = (c.*m_tones->text)();
        p.setPen(QPen(m_tones->border ? (c.*m_tones->border)() : text, 1));
        p.drawPath(path);
    } else if (m_kind == Kind::Filled) {
        p.fillPath(path, theme.primary);
        text = theme.onPrimary;
    } else if (m_kind == Kind::Danger) {
        p.fillPath(path, AppColorsCtx::col(this).danger());
        text = theme.onDanger;
    } else if (m_kind == Kind::Navy) {
        p.fillPath(path, appFixed(AppFixed::kBrandNavy));
        text = appFixed(AppFixed::kWhite);
    } else {
        p.setPen(QPen(theme.outlinedBorder, 1));
        p.drawPath(path);
        text = theme.outlinedText;
    }
    if (m_hovered || isDown()) {
        QColor overlay = text;
        // A pressed button is normally hovered too, so the stronger pressed tint is tested first.
        overlay.setAlphaF(isDown() ? 0.12f : 0.08f);
        p.fillPath(path, overlay);
    }
    if (hasFocus() && isEnabled())
        paintFocusRing(p, this, QRectF(rect()), kButtonRadius);
    p.setPen(text);
    p.setFont(font());
    if (!text.isValid())
        return;
    // Icon and text centred together; the text gives way first.
    const QFontMetrics fm(font());
    const int iconW = icon().isNull() ? 0 : iconSize().width();
    const int gap = iconW > 0 ? 8 : 0;
    // With a width of 120 and an icon of 16, the text gets 120 - 24 - 16 - 8 = 72. The floor of 0
    // covers a button narrower than its icon and padding.
    const int room = std::max(0, width() - 24 - iconW - gap);
    // Measured unrounded, as elidedText measures: a text that fits is never cut.
    const QFontMetricsF fmf(font());
    const int advance = int(std::ceil(fmf.horizontalAdvance(this->text())));
    const QString shown = advance <= room ? this->text() : fm.elidedText(this->text(), Qt::ElideRight, room);
    const int total = iconW + gap + int(std::ceil(fmf.horizontalAdvance(shown)));
    // For a width of 132 and a total of 16 + 8 + 60 = 84, the icon starts at 24 and the text at
    // 48.
    int x = (width() - total) / 2;
    if (iconW > 0) {
        const QSize is = iconSize();
        p.drawPixmap(QRect(x, (height() - is.height()) / 2, is.width(), is.height()),
                     tintedPixmap(icon(), is.width(), text, devicePixelRatioF()));
        x += iconW + gap;
    }
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

#include "moc_app_button.cpp"
