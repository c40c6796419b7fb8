#include "design/tokens/theme_context.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"

#include <QEvent>
#include <QWidget>

ThemeContext& ThemeContext::instance() {
    static ThemeContext* context = new ThemeContext; // lives for the whole run, like the app theme
    return *context;
}

void ThemeContext::setDark(bool dark) {
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged(dark);
}

TokenContextWatcher::TokenContextWatcher(QWidget* widget, std::function<void()> onChange,
                                         QList<int> extraBreakpoints)
    : QObject(widget), m_widget(widget), m_onChange(std::move(onChange)),
      m_breakpoints(std::move(extraBreakpoints)) {
    m_breakpoints.prepend(kWideBreakpoint);
    widget->installEventFilter(this);
    connect(&ThemeContext::instance(), &ThemeContext::darkChanged, this, &TokenContextWatcher::recheck);
    followWindow();
    // A widget built outside a shown window (a screen before its frame takes it) has no face yet: its
    // first look then always calls back, so one that styles itself only here is styled even when it was
    // built in the face it is shown in.
    QWidget* root = widget;
    while (root->parentWidget())
        root = root->parentWidget();
    m_key = root->isVisible() ? contextKey() : ~0u;
}

quint32 TokenContextWatcher::contextKey() const {
    quint32 key = AppColorsCtx::isDark(m_widget) ? 1u : 0u;
    const int width = AppColorsCtx::windowWidth(m_widget);
    for (int i = 0; i < m_breakpoints.size(); ++i) {
        if (width >= m_breakpoints.at(i))
            key |= 2u << i;
    }
    return key;
}

void TokenContextWatcher::followWindow() {
    QWidget* window = AppColorsCtx::faceWindow(m_widget);
    // Outside a shown window the application's window decides; the widget's own top-level ancestor is
    // watched as well, so that it decides from the moment it is shown by itself.
    QWidget* root = m_widget;
    while (root->parentWidget())
        root = root->parentWidget();
    if (root != window && root != m_widget)
        root->installEventFilter(this);
    if (window == m_window)
        return;
    if (m_window && m_window != m_widget)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window != m_widget)
        window->installEventFilter(this);
}

void TokenContextWatcher::recheck() {
    followWindow();
    const quint32 key = contextKey();
    if (key == m_key)
        return;
    m_key = key;
    if (m_onChange)
        m_onChange();
}

bool TokenContextWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_window)
            recheck();
        break;
    case QEvent::ParentChange:
    case QEvent::Show:
        if (watched == m_widget || (watched->isWidgetType() && !static_cast<QWidget*>(watched)->parentWidget()))
            recheck();
        break;
    case QEvent::DynamicPropertyChange:
        recheck();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_theme_context.cpp"
