/*
 * Lays a widget over the whole window and keeps its single panel placed as the window or the
 * panel's content changes. Both kinds of change arrive through eventFilter() and end in place(); a
 * press outside the panel and Escape both end in close().
 */
#include "app/shell/shell_overlay.h"

#include "app/shell/global_search_dialog.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

// The parent is the window of the given widget, not the widget itself, so the barrier covers
// everything. The panel is reparented here and dies with the overlay.
ShellOverlay::ShellOverlay(QWidget* over, Placement placement, QColor barrier, QWidget* panel)
    : QWidget(over->window()), m_placement(placement), m_barrier(barrier), m_panel(panel) {
    setObjectName(QStringLiteral("shellOverlay"));
    m_panel->setParent(this);
    parentWidget()->installEventFilter(this);
    // The panel grows with its content (search results arrive after it opened).
    m_panel->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    place();
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void ShellOverlay::close() {
    // A second call while deletion is pending does nothing, so closed() is emitted once.
    if (m_closing)
        return;
    m_closing = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

void ShellOverlay::place() {
    setGeometry(parentWidget()->rect());
    // Brings a pending layout up to date first, or the hint could still describe the old content.
    if (m_panel->layout())
        m_panel->layout()->activate();
    // The panel's own hint: a panel may know better than its layout how tall its content is.
    const QSize hint = m_panel->sizeHint();
    if (m_placement == Placement::BottomSheet) {
        const int h = std::min(hint.height(), height());
        m_panel->setGeometry(0, height() - h, width(), h);
    } else {
        const int w = std::min(kSearchPanelWidth, width() - 32);
        const int h = std::min({hint.height(), kSearchPanelMaxHeight, height() - 32});
        // A third of the spare height goes above the panel: in a window 800 high a panel of 500
        // starts at 100, and 16 is the least.
        m_panel->setGeometry((width() - w) / 2, std::max(16, (height() - h) / 3), w, h);
    }
}

bool ShellOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    if (event->type() == QEvent::LayoutRequest && watched == m_panel)
        place();
    return QWidget::eventFilter(watched, event);
}

void ShellOverlay::mousePressEvent(QMouseEvent* event) {
    if (!m_panel->geometry().contains(event->position().toPoint()))
        close();
}

void ShellOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ShellOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_barrier);
}

#include "moc_shell_overlay.cpp"
