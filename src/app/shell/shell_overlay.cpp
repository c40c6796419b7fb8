#include "app/shell/shell_overlay.h"

#include "app/shell/global_search_dialog.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

ShellOverlay::ShellOverlay(QWidget* over, Placement placement, QColor barrier, QWidget* panel)
    : QWidget(over->window()), placement_(placement), barrier_(barrier), panel_(panel) {
    setObjectName(QStringLiteral("shellOverlay"));
    panel_->setParent(this);
    parentWidget()->installEventFilter(this);
    // The panel grows with its content (search results arrive after it opened).
    panel_->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    place();
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void ShellOverlay::close() {
    if (closing_)
        return;
    closing_ = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

void ShellOverlay::place() {
    setGeometry(parentWidget()->rect());
    if (panel_->layout())
        panel_->layout()->activate();
    // The panel's own hint: a panel may know better than its layout how tall its content is.
    const QSize hint = panel_->sizeHint();
    if (placement_ == Placement::BottomSheet) {
        const int h = std::min(hint.height(), height());
        panel_->setGeometry(0, height() - h, width(), h);
    } else {
        const int w = std::min(kSearchPanelWidth, width() - 32);
        const int h = std::min({hint.height(), kSearchPanelMaxHeight, height() - 32});
        panel_->setGeometry((width() - w) / 2, std::max(16, (height() - h) / 3), w, h);
    }
}

bool ShellOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    if (event->type() == QEvent::LayoutRequest && watched == panel_)
        place();
    return QWidget::eventFilter(watched, event);
}

void ShellOverlay::mousePressEvent(QMouseEvent* event) {
    if (!panel_->geometry().contains(event->position().toPoint()))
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
    p.fillRect(rect(), barrier_);
}

#include "moc_shell_overlay.cpp"
