#include "shared/widgets/app_content_constraint.h"

#include "design/tokens/theme_context.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>

AppContentConstraint::AppContentConstraint(QWidget* child, int maxWidth, QWidget* parent)
    : QWidget(parent), m_child(child), m_maxWidth(maxWidth) {
    child->setParent(this);
    // A scroll area reads the height-for-width flag from the policy (not from hasHeightForWidth()): without
    // it, wrapped text that grows after the page is shown is cut instead of scrolled to.
    QSizePolicy policy = child->sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    child->installEventFilter(this);
    new TokenContextWatcher(this, [this] { place(); }, {kMinWindowWidth});
}

int AppContentConstraint::sideSpaceFor(int availableWidth) const {
    if (window()->width() < kMinWindowWidth)
        return 0;
    return availableWidth > m_maxWidth ? (availableWidth - m_maxWidth) / 2 : 0;
}

QSize AppContentConstraint::sizeHint() const {
    // In its scroll area the page's hint only feeds the area's own, which the area bounds to 24 lines of
    // text, and the area sets the page's width itself: the page's natural size will do there. A layout's hint
    // would first lay the whole page out at its natural width, a width it is never shown at.
    if (area() && m_child->layout()) {
        // Polished first, as a layout's hint does: the style may set the margins.
        m_child->ensurePolished();
        const QMargins margens = m_child->contentsMargins();
        return m_child->layout()->sizeHint() +
               QSize(margens.left() + margens.right(), margens.top() + margens.bottom());
    }
    return m_child->sizeHint();
}
QSize AppContentConstraint::minimumSizeHint() const {
    return m_child->minimumSizeHint();
}
bool AppContentConstraint::hasHeightForWidth() const {
    return m_child->hasHeightForWidth();
}
int AppContentConstraint::heightForWidth(int width) const {
    return m_child->heightForWidth(width - 2 * sideSpaceFor(width));
}

void AppContentConstraint::resizeEvent(QResizeEvent*) {
    place();
}

bool AppContentConstraint::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
        // Inside a scroll area the request reaches its viewport, which does not size the content again: a
        // section that grew after the page was shown (a wrapped line, a new box) would be cut at the bottom.
        if (QScrollArea* a = area())
            QCoreApplication::postEvent(a, new QEvent(QEvent::LayoutRequest));
    }
    return QWidget::event(event);
}

bool AppContentConstraint::eventFilter(QObject* watched, QEvent* event) {
    // The child's layout has just run (a widget's layout runs before its filters). Its new height would
    // reach the scroll area two queued steps later (through this widget, then the area), and a frame
    // painted in between shows the page with the heights of before, then everything is laid out and
    // painted again. The area sizes this widget now instead; the queued steps then find nothing to change.
    // A layout that left the height as it was has nothing to show late: the queued steps are enough.
    if (watched == m_child && event->type() == QEvent::LayoutRequest && isVisible())
        if (QScrollArea* a = area(); a && (!hasHeightForWidth() || heightForWidth(width()) != height())) {
            QEvent pedido(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(a, &pedido);
        }
    return QWidget::eventFilter(watched, event);
}

QScrollArea* AppContentConstraint::area() const {
    QWidget* viewport = parentWidget();
    auto* a = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    return a && a->widget() == this ? a : nullptr;
}

void AppContentConstraint::place() {
    const int side = sideSpaceFor(width());
    m_child->setGeometry(side, 0, width() - 2 * side, height());
}

#include "moc_app_content_constraint.cpp"
