#include "design/tokens/app_colors.h"

#include "design/tokens/app_face.h"
#include "design/tokens/theme_context.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

QList<BoxShadow> AppShadowsOf::cardShadow() const {
    if (m_isDesktopLight)
        return {{QColor::fromRgba(0x0A0F172A), {0, 1}, 2}, {QColor::fromRgba(0x0A0F172A), {0, 8}, 18}};
    if (m_isDark)
        return {{QColor::fromRgba(0x40000000), {0, 1}, 2}, {QColor::fromRgba(0x4D000000), {0, 2}, 8}};
    return {{QColor::fromRgba(0x080F172A), {0, 1}, 2}, {QColor::fromRgba(0x0A0F172A), {0, 2}, 8}};
}

QList<BoxShadow> AppShadowsOf::smallShadow() const {
    if (m_isDark && !m_isDesktopLight)
        return {{QColor::fromRgba(0x4D000000), {0, 1}, 2}};
    return {{QColor::fromRgba(0x0A0F172A), {0, 1}, 2}};
}

bool AppColorsCtx::isDark(const QWidget* widget) {
    // Only a dynamic property forces it, and few widgets carry any: reading one by name first looks through
    // every declared property of the widget's classes, on every ancestor of every widget that paints.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->dynamicPropertyNames().contains(QByteArrayView(kThemeDarkProperty)))
            continue;
        const QVariant forced = w->property(kThemeDarkProperty);
        if (forced.isValid())
            return forced.toBool();
    }
    return ThemeContext::instance().isDark();
}

namespace {
QPointer<QWidget>& appWindowRef() {
    static QPointer<QWidget> window;
    return window;
}
} // namespace

void AppColorsCtx::setAppWindow(QWidget* window) {
    appWindowRef() = window;
}

QWidget* AppColorsCtx::appWindow() {
    return appWindowRef();
}

QWidget* AppColorsCtx::faceWindow(const QWidget* widget) {
    if (!widget)
        return nullptr;
    auto* root = const_cast<QWidget*>(widget);
    while (root->parentWidget())
        root = root->parentWidget();
    // Not in a shown window yet: the application's window is where it is going to be shown.
    if (!root->isVisible() && appWindow())
        return appWindow();
    return root;
}

int AppColorsCtx::windowWidth(const QWidget* widget) {
    const QWidget* window = faceWindow(widget);
    return window ? window->width() : 0;
}

bool AppColorsCtx::isWide(const QWidget* widget) {
    return windowWidth(widget) >= kWideBreakpoint;
}

bool AppColorsCtx::isDesktopLight(const QWidget* widget) {
    return widget && isWide(widget);
}

AppColorsOf AppColorsCtx::col(const QWidget* widget) {
    return AppColorsOf(isDark(widget), isDesktopLight(widget));
}

AppShadowsOf AppShadowsCtx::shadows(const QWidget* widget) {
    return AppShadowsOf(AppColorsCtx::isDark(widget), AppColorsCtx::isDesktopLight(widget));
}
