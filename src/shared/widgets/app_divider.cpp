/*
 * Fills its whole rectangle with one colour. The two longer constructors delegate to the first for
 * the name, size policy and repaint watcher, then replace the colour and the height.
 */
#include "shared/widgets/app_divider.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"

#include <QPainter>

AppDivider::AppDivider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("divider"));
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    new TokenContextWatcher(this, [this] { update(); });
}

AppDivider::AppDivider(AppColorToken color, int thickness, QWidget* parent) : AppDivider(parent) {
    m_color = color;
    setFixedHeight(thickness);
}

AppDivider::AppDivider(const QColor& fixed, int thickness, QWidget* parent) : AppDivider(parent) {
    m_fixed = fixed;
    setFixedHeight(thickness);
}

void AppDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A valid fixed colour wins over the token. The token is a pointer to a member function,
    // called at paint time so that it follows the current theme.
    p.fillRect(rect(), m_fixed.isValid() ? m_fixed : (AppColorsCtx::col(this).*m_color)());
}

#include "moc_app_divider.cpp"
