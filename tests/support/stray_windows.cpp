/*
 * Catches widgets that open as windows of their own by filtering every event that reaches the
 * application object. A Show event whose widget is neither excused by window type nor listed
 * through allow() adds a line to the list.
 */
#include "support/stray_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace testsupport {

StrayWindows::StrayWindows() {
    qApp->installEventFilter(this);
}

StrayWindows::~StrayWindows() {
    qApp->removeEventFilter(this);
}

void StrayWindows::allow(QWidget* window) {
    // A QPointer turns null when its widget dies, so a later one at the same address is not
    // excused.
    m_allowed.emplace_back(window);
}

bool StrayWindows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Dialog:
    case Qt::SplashScreen:
        return false;
    default:
        break;
    }
    for (const QPointer<QWidget>& a : m_allowed)
        if (a == w)
            return false;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        text = button->text();
    // One three-argument arg() call leaves a "%1" inside a widget's text unreplaced.
    m_seen << QStringLiteral("%1 \"%2\" %3")
                  .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text.left(60));
    return false;
}

} // namespace testsupport
