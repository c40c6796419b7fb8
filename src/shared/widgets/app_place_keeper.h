#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <vector>

class QScrollBar;
class QWidget;

// Whether `widget` shows now: its window is shown and neither it nor a part holding it is hidden. Unlike
// QWidget::isVisible(), it already answers false for what a part being hidden holds.
bool isShownNow(const QWidget* widget);

// Whether Tab can take the keys to `widget` now (shown, enabled, a stop of its own), on the same side of any
// panel as `from`: the keys never land in a panel that is closing, nor leave one for the page behind it.
bool isTabStopNear(QWidget* widget, QWidget* from);

// The control the keys can reach inside `part` that stands nearest `from`'s place in the Tab chain: the
// first one after it, or the last one before it when that one is closer. Null when `part` shows none.
QWidget* nearestStopIn(QWidget* part, QWidget* from);

// Where the keys were before a panel over the page took them: the widget and the parts that hold it, nearest
// first. Given back, the focus goes to the widget; while a reload hides it, to the part that holds it and
// back to it when it shows; while it is disabled (its write runs), it waits for it nearby; when it is gone
// or hidden for good (the row acted on left its list, a body folded), to the control nearest its place in
// the nearest part still shown, so that the next Tab goes on from there and not from the window's first
// stop.
class AppFocusReturn {
public:
    AppFocusReturn() = default;
    explicit AppFocusReturn(QWidget* widget);

    QWidget* widget() const { return m_path.empty() ? nullptr : m_path.front().data(); }
    // The widget, or the nearest part of it still there.
    QWidget* nearestLeft() const;
    void giveBack() const;
    // Only to a control near the widget's place, never to the widget itself or a part without one: false
    // when none shows.
    bool giveToNearest() const;

private:
    std::vector<QPointer<QWidget>> m_path;
};

// Where the user was in a part of a page that a reload hides for a moment (a list that shows its loading
// look): the focus, if it was inside, and the scroll of every scroll area around. Hiding the focused widget
// would throw the focus on to the next stop of the window (the side bar behind the page, where the next
// Enter opens another screen), and the page shrinks to the loading look and comes back at its top. While
// the part is hidden the focus waits on its holder; when the part shows again both are given back, unless
// the user moved on in between.
class AppPlaceKeeper : public QObject {
    Q_OBJECT
public:
    // `holder` stays shown while `part`, inside it, hides and shows again.
    AppPlaceKeeper(QWidget* holder, QWidget* part);
    ~AppPlaceKeeper() override;

    // Just before the part hides.
    void keep();
    // Just after the part shows again: the focus at once, the scroll as soon as the page is long enough.
    void giveBack();
    // A widget that had the focus before a panel over the page took it, hidden with the part when the panel
    // closed: it takes the focus when the part shows again.
    void keepFocusFor(QWidget* widget);

    // The keeper made for `part`.
    static AppPlaceKeeper* of(QWidget* part);
    // The keeper of the hidden part `widget` lies in, if any: the focus goes back there when it shows.
    static AppPlaceKeeper* keeperOf(QWidget* widget);

private:
    struct Kept {
        QPointer<QScrollBar> bar;
        int value = 0;
        QMetaObject::Connection grown;
        QMetaObject::Connection moved;
    };
    void forgetScroll();

    QWidget* m_holder;
    QPointer<QWidget> m_part; // may go first, or move on to another holder
    bool m_kept = false;
    AppFocusReturn m_focus;
    std::vector<Kept> m_scroll;
};
