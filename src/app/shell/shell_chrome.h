/*
 * Supplies the frame's drawing pieces: fixed colours, an icon painter, a font helper and a button
 * whose look is a callback. ChromeButton handles focus, hover, clicks and the focus ring, while
 * its painter draws the contents, usually through drawIcon() and chromeFont(). Code that builds a
 * row sets painter after construction and connects to clicked. A row is lit by the mouse or by
 * showsRing(), which also weighs how the focus arrived once setRingFromKeysOnly() has been called.
 */
#pragma once

#include "app/shell/shell_navigation.h"
#include "design/tokens/app_fixed_colors.h"
#include "shared/widgets/focus_ring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <functional>

// The fixed colours and the hand-painted pieces of the frame's chrome (sidebar, panel, identity bar, boat
// selector, narrow top bar): they do not follow the colour tokens.
inline const QColor kChromeNavy = appFixed(AppFixed::kBrandNavy);
// An inline variable is one object shared by all the files that include this header.
inline const QColor kPanelNavy = appFixed(AppFixed::kChromePanel);
inline const QColor kChromeText = appFixed(AppFixed::kChromeText);
inline const QColor kChromeAccent = appFixed(AppFixed::kChromeAccent);
inline const QColor kHoverFill = appFixed(AppFixed::kWhite8);
inline const QColor kButtonFill = appFixed(AppFixed::kWhite5);
inline const QColor kFaintText = appFixed(AppFixed::kWhite65);
inline const QColor kDesktopBackground = appFixed(AppFixed::kDesktopBackground);

// Long on purpose: one drawing per icon in one switch, so the set reads (and is compared) as a whole.
inline void drawIcon(QPainter& p, ShellIcon icon, const QRectF& r, const QColor& color) {
    // Paired with the restore() after the switch, so the caller gets its pen and brush back. A
    // case must therefore leave with break, not return.
    p.save();
    // The stroke stays 1.8 wide whatever the icon's size, so larger icons look lighter.
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Shapes are given as fractions of the rectangle: with x = 10 and w = 18, the factor 0.5 lands
    // on 19.
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    switch (icon) {
    // The roof is an open path; its ends at 0.5 reach slightly below the top of the walls at 0.45.
    case ShellIcon::House: {
        QPainterPath path;
        path.moveTo(x + w * 0.15, y + h * 0.5);
        path.lineTo(x + w * 0.5, y + h * 0.18);
        path.lineTo(x + w * 0.85, y + h * 0.5);
        p.drawPath(path);
        p.drawRect(QRectF(x + w * 0.25, y + h * 0.45, w * 0.5, h * 0.4));
        break;
    }
    case ShellIcon::Gear:
        p.drawEllipse(r.center(), w * 0.16, h * 0.16);
        for (int i = 0; i < 8; ++i) {
            // Each tooth starts again from the unturned painter. Without the pair the angles would
            // add up: 0, 45, 135 instead of 0, 45, 90.
            p.save();
            p.translate(r.center());
            p.rotate(i * 45);
            p.drawLine(QPointF(0, -h * 0.26), QPointF(0, -h * 0.4));
            p.restore();
        }
        p.drawEllipse(r.center(), w * 0.28, h * 0.28);
        break;
    // The sail's upright edge is the mast on the centre line, and the hull narrows from 0.76 of
    // the width at the top to 0.48 at the bottom.
    case ShellIcon::Sailboat: {
        QPainterPath sail;
        sail.moveTo(x + w * 0.5, y + h * 0.12);
        sail.lineTo(x + w * 0.5, y + h * 0.62);
        sail.lineTo(x + w * 0.2, y + h * 0.62);
        sail.closeSubpath();
        p.drawPath(sail);
        QPainterPath hull;
        hull.moveTo(x + w * 0.12, y + h * 0.7);
        hull.lineTo(x + w * 0.88, y + h * 0.7);
        hull.lineTo(x + w * 0.74, y + h * 0.86);
        hull.lineTo(x + w * 0.26, y + h * 0.86);
        hull.closeSubpath();
        p.drawPath(hull);
        break;
    }
    case ShellIcon::Wallet:
        // The corner radius is in pixels, not a fraction, so it does not grow with the icon.
        p.drawRoundedRect(QRectF(x + w * 0.14, y + h * 0.26, w * 0.72, h * 0.52), 3, 3);
        p.drawRect(QRectF(x + w * 0.6, y + h * 0.42, w * 0.26, h * 0.2));
        break;
    case ShellIcon::BarChart:
        // The three bars rise from a common base at 0.8, as y grows downwards.
        p.drawLine(QPointF(x + w * 0.25, y + h * 0.8), QPointF(x + w * 0.25, y + h * 0.5));
        p.drawLine(QPointF(x + w * 0.5, y + h * 0.8), QPointF(x + w * 0.5, y + h * 0.2));
        p.drawLine(QPointF(x + w * 0.75, y + h * 0.8), QPointF(x + w * 0.75, y + h * 0.38));
        break;
    case ShellIcon::Search:
        p.drawEllipse(QRectF(x + w * 0.18, y + h * 0.18, w * 0.48, h * 0.48));
        p.drawLine(QPointF(x + w * 0.58, y + h * 0.58), QPointF(x + w * 0.84, y + h * 0.84));
        break;
    case ShellIcon::Refresh:
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc runs from 30 to 320 degrees, and the 70-degree gap at the right holds the arrowhead.
        p.drawArc(QRectF(x + w * 0.2, y + h * 0.2, w * 0.6, h * 0.6), 30 * 16, 290 * 16);
        p.drawLine(QPointF(x + w * 0.78, y + h * 0.2), QPointF(x + w * 0.78, y + h * 0.38));
        p.drawLine(QPointF(x + w * 0.78, y + h * 0.38), QPointF(x + w * 0.6, y + h * 0.38));
        break;
    case ShellIcon::Logout:
        // Three lines make a frame open to the right, and the arrow leaves through the opening.
        p.drawLine(QPointF(x + w * 0.45, y + h * 0.2), QPointF(x + w * 0.2, y + h * 0.2));
        p.drawLine(QPointF(x + w * 0.2, y + h * 0.2), QPointF(x + w * 0.2, y + h * 0.8));
        p.drawLine(QPointF(x + w * 0.2, y + h * 0.8), QPointF(x + w * 0.45, y + h * 0.8));
        p.drawLine(QPointF(x + w * 0.4, y + h * 0.5), QPointF(x + w * 0.85, y + h * 0.5));
        p.drawLine(QPointF(x + w * 0.7, y + h * 0.35), QPointF(x + w * 0.85, y + h * 0.5));
        p.drawLine(QPointF(x + w * 0.7, y + h * 0.65), QPointF(x + w * 0.85, y + h * 0.5));
        break;
    case ShellIcon::Person:
        p.drawEllipse(QRectF(x + w * 0.36, y + h * 0.16, w * 0.28, h * 0.28));
        // The upper half of an ellipse makes the shoulders: it tops out at 0.5 and ends at 0.8,
        // half way down its rectangle.
        p.drawArc(QRectF(x + w * 0.2, y + h * 0.5, w * 0.6, h * 0.6), 0, 180 * 16);
        break;
    case ShellIcon::People:
        p.drawEllipse(QRectF(x + w * 0.2, y + h * 0.2, w * 0.24, h * 0.24));
        p.drawEllipse(QRectF(x + w * 0.56, y + h * 0.2, w * 0.24, h * 0.24));
        // The two pairs of shoulders overlap between 0.44 and 0.56 of the width.
        p.drawArc(QRectF(x + w * 0.08, y + h * 0.5, w * 0.48, h * 0.5), 0, 180 * 16);
        p.drawArc(QRectF(x + w * 0.44, y + h * 0.5, w * 0.48, h * 0.5), 0, 180 * 16);
        break;
    case ShellIcon::Plus:
        p.drawLine(QPointF(x + w * 0.5, y + h * 0.22), QPointF(x + w * 0.5, y + h * 0.78));
        p.drawLine(QPointF(x + w * 0.22, y + h * 0.5), QPointF(x + w * 0.78, y + h * 0.5));
        break;
    case ShellIcon::Compass: {
        p.drawEllipse(QRectF(x + w * 0.15, y + h * 0.15, w * 0.7, h * 0.7));
        QPainterPath needle;
        // The needle's corners mirror each other through the centre, as (0.62, 0.38) and (0.38,
        // 0.62) do.
        needle.moveTo(x + w * 0.62, y + h * 0.38);
        needle.lineTo(x + w * 0.44, y + h * 0.44);
        needle.lineTo(x + w * 0.38, y + h * 0.62);
        needle.lineTo(x + w * 0.56, y + h * 0.56);
        needle.closeSubpath();
        p.drawPath(needle);
        break;
    }
    case ShellIcon::Receipt:
        p.drawRect(QRectF(x + w * 0.25, y + h * 0.15, w * 0.5, h * 0.7));
        p.drawLine(QPointF(x + w * 0.35, y + h * 0.35), QPointF(x + w * 0.65, y + h * 0.35));
        p.drawLine(QPointF(x + w * 0.35, y + h * 0.5), QPointF(x + w * 0.65, y + h * 0.5));
        p.drawLine(QPointF(x + w * 0.35, y + h * 0.65), QPointF(x + w * 0.55, y + h * 0.65));
        break;
    case ShellIcon::Quote:
        p.drawRoundedRect(QRectF(x + w * 0.15, y + h * 0.2, w * 0.7, h * 0.5), 3, 3);
        // The short stroke from the lower edge makes the box a speech bubble.
        p.drawLine(QPointF(x + w * 0.35, y + h * 0.7), QPointF(x + w * 0.3, y + h * 0.85));
        break;
    case ShellIcon::Store:
        p.drawRect(QRectF(x + w * 0.2, y + h * 0.45, w * 0.6, h * 0.4));
        p.drawLine(QPointF(x + w * 0.15, y + h * 0.45), QPointF(x + w * 0.25, y + h * 0.2));
        p.drawLine(QPointF(x + w * 0.25, y + h * 0.2), QPointF(x + w * 0.75, y + h * 0.2));
        p.drawLine(QPointF(x + w * 0.75, y + h * 0.2), QPointF(x + w * 0.85, y + h * 0.45));
        break;
    case ShellIcon::Sun:
        p.drawEllipse(r.center(), w * 0.18, h * 0.18);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(r.center());
            p.rotate(i * 45);
            // Unlike the gear's teeth, the rays begin at 0.3, well clear of the disc of radius
            // 0.18.
            p.drawLine(QPointF(0, -h * 0.3), QPointF(0, -h * 0.4));
            p.restore();
        }
        break;
    case ShellIcon::Moon: {
        QPainterPath moon;
        moon.addEllipse(QRectF(x + w * 0.2, y + h * 0.2, w * 0.6, h * 0.6));
        QPainterPath bite;
        bite.addEllipse(QRectF(x + w * 0.38, y + h * 0.1, w * 0.55, h * 0.55));
        // The crescent is a disc with a second one, shifted up and to the right, cut out of it.
        p.drawPath(moon.subtracted(bite));
        break;
    }
    case ShellIcon::Back:
        p.drawLine(QPointF(x + w * 0.8, y + h * 0.5), QPointF(x + w * 0.2, y + h * 0.5));
        p.drawLine(QPointF(x + w * 0.2, y + h * 0.5), QPointF(x + w * 0.45, y + h * 0.25));
        p.drawLine(QPointF(x + w * 0.2, y + h * 0.5), QPointF(x + w * 0.45, y + h * 0.75));
        break;
    case ShellIcon::Chevron:
        // Points down; callers that need another direction rotate the painter.
        p.drawLine(QPointF(x + w * 0.3, y + h * 0.4), QPointF(x + w * 0.5, y + h * 0.6));
        p.drawLine(QPointF(x + w * 0.5, y + h * 0.6), QPointF(x + w * 0.7, y + h * 0.4));
        break;
    case ShellIcon::Check:
        p.drawLine(QPointF(x + w * 0.2, y + h * 0.52), QPointF(x + w * 0.42, y + h * 0.74));
        p.drawLine(QPointF(x + w * 0.42, y + h * 0.74), QPointF(x + w * 0.8, y + h * 0.3));
        break;
    case ShellIcon::Dot:
        // The one filled icon. It is also what the icon mappings of the search and the quick-add
        // sheet fall back to.
        p.setBrush(color);
        p.drawEllipse(r.center(), w * 0.14, h * 0.14);
        break;
    }
    p.restore();
}

// One clickable row of the chrome, painted by hand; Enter or Space on focus activates it.
class ChromeButton : public QAbstractButton {
public:
    // Strong focus means a click focuses the row as well as Tab, and the hover attribute has Qt
    // repaint it as the mouse comes and goes.
    ChromeButton(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    // Runs at each repaint, long after the code that set it has returned, so it should capture by
    // value. Left empty, the row shows nothing but its focus ring.
    std::function<void(QPainter&, const QRect&, bool hovered)> painter;
    // Optional hooks, called after the base class has handled the mouse entering or leaving.
    std::function<void()> onEnter;
    std::function<void()> onLeave;
    // For the window's first stop, which holds the focus whenever a page opens: its ring (and its lit look)
    // would stand on every page for a user who never touched the keys. They show once the keys brought the
    // focus here.
    void setRingFromKeysOnly() {
        m_ringFromKeysOnly = true;
        // Qt hands the focus on to the next stop, with the Tab reason, when the control holding it is hidden
        // (a page or the sign-in screen going away): no key of the user's moved it.
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            // Qt emits focusChanged after the focus events, so this takes back the true that
            // focusInEvent() has just set for the Tab reason.
            if (now == this && old && !old->isVisible()) {
                m_focusFromKeys = false;
                update();
            }
        });
    }
    // The ring is drawn now.
    bool showsRing() const { return hasFocus() && (!m_ringFromKeysOnly || m_focusFromKeys); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Set before the callback, so painters get smooth edges without asking for them.
        p.setRenderHint(QPainter::Antialiasing);
        if (painter)
            painter(p, rect(), underMouse() || showsRing());
        // The hover look alone says nothing on a row that is always lit (the current route's entry) or
        // never is (the logo).
        if (showsRing())
            paintFocusRing(p, this, QRectF(rect()), 10);
    }
    // Records whether keys brought the focus here. The flag matters only after
    // setRingFromKeysOnly(); other rows show the ring for any focus, including the first boat row
    // focused with the popup reason.
    void focusInEvent(QFocusEvent* e) override {
        switch (e->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            m_focusFromKeys = true;
            break;
        // The window or a popup gave the focus back as it was: so is the ring.
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            break;
        // A mouse click or a focus set by code for another reason ends here and hides the ring of
        // a keys-only control.
        default:
            m_focusFromKeys = false;
            break;
        }
        QAbstractButton::focusInEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        // QAbstractButton acts on Space by itself but not on Enter, so Enter is added here.
        // Nothing is touched after click(), whose handlers may close the panel holding this row.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(e);
    }
    void enterEvent(QEnterEvent* e) override {
        QAbstractButton::enterEvent(e);
        if (onEnter)
            onEnter();
        update();
    }
    void leaveEvent(QEvent* e) override {
        QAbstractButton::leaveEvent(e);
        if (onLeave)
            onLeave();
        update();
    }

private:
    // False by default: the ring then follows the focus alone.
    bool m_ringFromKeysOnly = false;
    // Not cleared when the focus leaves, which lets it survive a window or popup giving the focus
    // back.
    bool m_focusFromKeys = false;
};

inline QFont chromeFont(qreal px, QFont::Weight weight) {
    QFont f = QApplication::font();
    // Pixel sizes are whole numbers, so fractions are cut off: 13.5 gives 13 and 10.5 gives 10.
    f.setPixelSize(int(px));
    f.setWeight(weight);
    return f;
}
