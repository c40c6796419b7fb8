#include "design/tokens/theme_context.h"

#include "design/tokens/app_colors.h"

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
    m_key = contextKey();
}

quint32 TokenContextWatcher::contextKey() const {
    quint32 key = AppColorsCtx::isDark(m_widget) ? 1u : 0u;
    const int width = m_widget->window()->width();
    for (int i = 0; i < m_breakpoints.size(); ++i) {
        if (width >= m_breakpoints.at(i))
            key |= 2u << i;
    }
    return key;
}

void TokenContextWatcher::followWindow() {
    QWidget* window = m_widget->window();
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
        if (watched == m_widget)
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
