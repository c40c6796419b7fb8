#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Whether the app's theme is dark. The application object sets it from the theme-mode holder; token reads
// and the kit's widgets follow it.
class ThemeContext final : public QObject {
    Q_OBJECT
public:
    static ThemeContext& instance();

    bool isDark() const { return m_dark; }
    void setDark(bool dark);

Q_SIGNALS:
    void darkChanged(bool dark);

private:
    ThemeContext() = default;
    bool m_dark = false;
};

// Calls back when the token context of a widget changes: the theme, or its window crossing the wide
// breakpoint (or any of the extra widths given). Widgets that paint from tokens restyle on it; owned by the
// widget. Follows the widget to a new window when it is reparented.
class TokenContextWatcher final : public QObject {
    Q_OBJECT
public:
    TokenContextWatcher(QWidget* widget, std::function<void()> onChange, QList<int> extraBreakpoints = {});

    // Checks the context again now (also done on theme changes and window resizes).
    void recheck();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    quint32 contextKey() const;
    void followWindow();

    QWidget* m_widget;
    QPointer<QWidget> m_window;
    std::function<void()> m_onChange;
    QList<int> m_breakpoints;
    quint32 m_key = 0;
};
