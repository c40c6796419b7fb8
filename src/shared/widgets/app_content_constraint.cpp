#include "shared/widgets/app_content_constraint.h"

#include "design/tokens/theme_context.h"

#include <QEvent>

AppContentConstraint::AppContentConstraint(QWidget* child, int maxWidth, QWidget* parent)
    : QWidget(parent), m_child(child), m_maxWidth(maxWidth) {
    child->setParent(this);
    setSizePolicy(child->sizePolicy());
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
    }
    return QWidget::event(event);
}

void AppContentConstraint::place() {
    const int side = sideSpaceFor(width());
    m_child->setGeometry(side, 0, width() - 2 * side, height());
}
