/*
 * Turns events of a plain widget into hover, press and focus state and one `activated` signal,
 * through an event filter on that widget. The filter repaints the target when hover or focus
 * changes, and the painting code asks back through showsFocus(). Where the ring has to lie over
 * the children, an overlay child draws it, and the filter keeps that overlay sized to the target
 * and on top.
 */
#include "shared/widgets/app_tap_target.h"

#include "shared/widgets/focus_ring.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// The ring drawn over a target and its children: a child that covers the target, takes no input and paints
// nothing while the target has no focus.
class RingOverlay final : public QWidget {
public:
    RingOverlay(QWidget* target, const AppTapTarget* tap, qreal radius)
        : QWidget(target), m_tap(tap), m_radius(radius) {
        // The overlay covers the whole target, so without this it would take the clicks meant for
        // the target and its children.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(target->rect());
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_tap->showsFocus())
            return;
        QPainter p(this);
        paintFocusRing(p, parentWidget(), QRectF(rect()), m_radius);
    }

private:
    const AppTapTarget* m_tap;
    qreal m_radius;
};

// Auto-repeat is dropped so that a held key activates once. The keypad flag is masked out because
// Enter on the number pad carries it; another modifier, as in Ctrl+Enter, makes the key no
// activation.
bool isActivationKey(const QKeyEvent* e) {
    const int key = e->key();
    return !e->isAutoRepeat() && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
           (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space);
}

} // namespace

AppTapTarget::AppTapTarget(QWidget* target, Options options) : QObject(target), m_target(target) {
    target->setCursor(Qt::PointingHandCursor);
    target->setAttribute(Qt::WA_Hover);
    target->setFocusPolicy(Qt::StrongFocus);
    if (options.ringOnTop)
        m_ring = new RingOverlay(target, this, options.radius);
    target->installEventFilter(this);
}

bool AppTapTarget::showsFocus() const {
    return m_target && m_target->hasFocus() && m_target->isEnabled();
}

bool AppTapTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_hovered = true;
        m_target->update();
        break;
    case QEvent::Leave:
        m_hovered = false;
        m_pressed = false;
        m_target->update();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        m_target->update();
        if (m_ring)
            m_ring->update();
        break;
    case QEvent::Resize:
        // No layout manages the overlay, so it follows the target's size only through this step.
        if (m_ring)
            m_ring->setGeometry(m_target->rect());
        break;
    case QEvent::ChildAdded:
        // Children laid in later (a card's content) go under the ring.
        if (m_ring)
            m_ring->raise();
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_pressed = true;
            // Taking the press ends it here; QWidget's default handler would ignore it and let it
            // pass on to the parent.
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Qt sends the release to the widget that got the press even when the pointer has moved
        // off it, hence the position check: pressed inside a target 100 wide and released at x =
        // 120, nothing is emitted.
        const bool tap =
            m_pressed && e->button() == Qt::LeftButton && m_target->rect().contains(e->position().toPoint());
        m_pressed = false;
        if (tap) {
            Q_EMIT activated();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        if (isActivationKey(static_cast<QKeyEvent*>(event)) && m_target->isEnabled()) {
            Q_EMIT activated();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

#include "moc_app_tap_target.cpp"
