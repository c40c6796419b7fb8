#include "shared/widgets/app_focus_keeper.h"

#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_page_scaffold.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

// Each time the keys are kept from falling off the page: what went, and on which screen. Off by default;
// "QT_LOGGING_RULES=quillmar.focus.debug=true" lists every control that hides, disables or deletes itself
// while it has the keys.
Q_LOGGING_CATEGORY(lcFocusKeeper, "quillmar.focus", QtWarningMsg)

QString whereIs(const QWidget* w) {
    if (!w)
        return QStringLiteral("nothing");
    QString screen;
    for (const QWidget* p = w; p && screen.isEmpty(); p = p->parentWidget())
        if (QString::fromLatin1(p->metaObject()->className()).endsWith(QLatin1String("Screen")))
            screen = QString::fromLatin1(p->metaObject()->className());
    return QStringLiteral("%1 \"%2\" on %3")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             screen.isEmpty() ? QStringLiteral("the window") : screen);
}

// A page of a stack.
bool isSwappedPage(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent && (qobject_cast<const QStackedWidget*>(parent) ||
                      qobject_cast<const QStackedLayout*>(parent->layout()));
}

// A screen the window's stack swaps out: the screen shown next takes the keys, as Qt hands them on. A page
// swapped inside a screen (a form giving way to its "done" view) is a part like any other.
bool isSwappedScreen(const QWidget* w) {
    if (!isSwappedPage(w))
        return false;
    // The window's own stack of screens (a bare screen, the sign-in, has no scaffold), or a screen's
    // scaffold.
    const QWidget* stack = w->parentWidget();
    return stack->isWindow() || (stack->parentWidget() && stack->parentWidget()->isWindow()) ||
           qobject_cast<const AppPageScaffold*>(w) || w->findChild<const AppPageScaffold*>();
}

// Whether `w` lies on a screen's page that shows.
bool onAPageShown(const QWidget* w) {
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const AppPageScaffold*>(p))
            return isShownNow(p);
    return false;
}

} // namespace

AppFocusKeeper::AppFocusKeeper(QObject* application) : QObject(application) {
    auto* app = qobject_cast<QApplication*>(application);
    connect(app, &QApplication::focusChanged, this, &AppFocusKeeper::focusChanged);
    if (QWidget* focus = QApplication::focusWidget()) {
        m_last = AppFocusReturn(focus);
        follow(focus);
    }
}

AppFocusKeeper* AppFocusKeeper::instance() {
    static QPointer<AppFocusKeeper> keeper;
    if (!keeper && qobject_cast<QApplication*>(QCoreApplication::instance()))
        keeper = new AppFocusKeeper(QCoreApplication::instance());
    return keeper;
}

void AppFocusKeeper::install() {
    instance();
}

void AppFocusKeeper::waitOn(QWidget* holder, QWidget* widget) {
    AppFocusKeeper* keeper = instance();
    if (!keeper || !holder || !widget)
        return;
    keeper->stopWaiting();
    keeper->m_waitHolder = holder;
    keeper->m_waitFor = widget;
    widget->installEventFilter(keeper);
}

void AppFocusKeeper::waitFor(QWidget* widget) {
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
        if (p->isEnabled() && isShownNow(p)) {
            p->setFocus(Qt::OtherFocusReason);
            waitOn(p, widget);
            return;
        }
        if (p->isWindow())
            return;
    }
}

void AppFocusKeeper::focusChanged(QWidget* old, QWidget* now) {
    // The keys went back to the control, or the user moved on from where they waited.
    if (m_waitHolder && old == m_waitHolder && now && now != m_waitHolder)
        stopWaiting();
    if (!now) {
        unfollow();
        if (!m_checkQueued) {
            m_checkQueued = true;
            QTimer::singleShot(0, this, [this] { checkDropped(); });
        }
        return;
    }
    // Qt handed the keys on because the control that had them was just disabled: they wait for it instead.
    // Not when they went into a panel that opened, or to another window.
    if (old && old != now && !old->isEnabled() && isShownNow(old) && old->window() == now->window() &&
        AppModalPanel::of(old) == AppModalPanel::of(now) && !old->isAncestorOf(now)) {
        qCDebug(lcFocusKeeper).noquote() << "disabled with the keys:" << whereIs(old);
        waitFor(old);
        return;
    }
    // A stack swapped the page the keys were in for one without a control, and handed them to that page
    // itself, which shows no focus and from which Tab starts anywhere: back to where they were just before
    // (where Qt put them as the old page hid), or the control nearest that place.
    if (old && old != now && isSwappedPage(now) && !isSwappedScreen(now) &&
        !(now->focusPolicy() & Qt::TabFocus) && !now->isAncestorOf(old) && !m_handing) {
        qCDebug(lcFocusKeeper).noquote() << "page swapped with the keys:" << whereIs(old);
        m_handing = true;
        AppFocusReturn(old).giveBack();
        m_handing = false;
        if (QApplication::focusWidget() != now)
            return;
    }
    m_last = AppFocusReturn(now);
    if (lcFocusKeeper().isDebugEnabled())
        m_lastSeen = whereIs(now);
    follow(now);
}

void AppFocusKeeper::stopWaiting() {
    if (m_waitFor && std::find(m_watched.begin(), m_watched.end(), m_waitFor) == m_watched.end())
        m_waitFor->removeEventFilter(this);
    m_waitHolder.clear();
    m_waitFor.clear();
}

void AppFocusKeeper::follow(QWidget* now) {
    std::vector<QPointer<QWidget>> path;
    for (QWidget* w = now; w && !w->isWindow(); w = w->parentWidget())
        path.emplace_back(w);
    for (const QPointer<QWidget>& w : m_watched)
        if (w && w != m_waitFor && std::find(path.begin(), path.end(), w) == path.end())
            w->removeEventFilter(this);
    for (const QPointer<QWidget>& w : path)
        if (std::find(m_watched.begin(), m_watched.end(), w) == m_watched.end())
            w->installEventFilter(this);
    m_watched = std::move(path);
}

void AppFocusKeeper::unfollow() {
    for (const QPointer<QWidget>& w : m_watched)
        if (w && w != m_waitFor)
            w->removeEventFilter(this);
    m_watched.clear();
}

void AppFocusKeeper::checkDropped() {
    m_checkQueued = false;
    // Only on a page still shown in the window the user is in: a window that lost its activation keeps what
    // it has, and a screen that went (swapped for the next) takes its keys with it, as Qt leaves them.
    QWidget* left = m_last.nearestLeft();
    if (QApplication::focusWidget() || !left || QApplication::activeWindow() != left->window() ||
        !onAPageShown(left))
        return;
    QWidget* w = m_last.widget();
    // Cleared on purpose (a tap beside a field ends its editing), or the window lost its activation.
    if (w && isShownNow(w) && w->isEnabled())
        return;
    qCDebug(lcFocusKeeper).noquote() << (w ? "disabled with its part:" : "deleted with the keys:")
                                     << (w ? whereIs(w) : m_lastSeen);
    if (w && isShownNow(w)) {
        waitFor(w);
        return;
    }
    m_last.giveBack();
}

bool AppFocusKeeper::tabFromWaiting(bool next) {
    QWidget* from = m_waitFor;
    if (!from)
        return false;
    for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain())
        if (isTabStopNear(w, from)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    return false;
}

bool AppFocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Hide: {
        // Sent before Qt looks for where the focus goes: it is given a place near the control first.
        if (!watched->isWidgetType())
            break;
        auto* hidden = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        // Only the part hidden itself: the parts inside it hear of it too, and a screen the window's stack
        // swaps out is left to the stack.
        if (!focus || hidden->isWindow() || !hidden->isHidden() ||
            (focus != hidden && !hidden->isAncestorOf(focus)) || isSwappedScreen(hidden) ||
            qobject_cast<AppModalPanel*>(hidden))
            break;
        qCDebug(lcFocusKeeper).noquote() << "hidden with the keys:" << whereIs(focus);
        AppFocusReturn(focus).giveBack();
        break;
    }
    case QEvent::EnabledChange:
        if (watched == m_waitFor && m_waitFor->isEnabled() && isShownNow(m_waitFor) &&
            QApplication::focusWidget() == m_waitHolder) {
            QWidget* back = m_waitFor;
            back->setFocus(Qt::OtherFocusReason);
        }
        break;
    case QEvent::KeyPress:
        if (watched == m_waitHolder && QApplication::focusWidget() == m_waitHolder) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool plain =
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (plain && key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier))
                return tabFromWaiting(true);
            if (plain && (key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier))))
                return tabFromWaiting(false);
        }
        break;
    default:
        break;
    }
    return false;
}
