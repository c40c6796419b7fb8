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
    new TokenContextWatcher(this, [this] { place(); }, {kMinWindowWidth});
}

int AppContentConstraint::sideSpaceFor(int availableWidth) const {
    if (window()->width() < kMinWindowWidth)
        return 0;
    return availableWidth > m_maxWidth ? (availableWidth - m_maxWidth) / 2 : 0;
}

QSize AppContentConstraint::sizeHint() const {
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
        if (QWidget* viewport = parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(viewport->parentWidget());
                area && area->widget() == this)
                QCoreApplication::postEvent(area, new QEvent(QEvent::LayoutRequest));
    }
    return QWidget::event(event);
}

void AppContentConstraint::place() {
    const int side = sideSpaceFor(width());
    m_child->setGeometry(side, 0, width() - 2 * side, height());
}
