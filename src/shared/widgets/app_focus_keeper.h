#pragma once

#include "shared/widgets/app_place_keeper.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

// Keeps the keys on the page when the control that has them goes away under them. Left to Qt, a control
// hidden while focused (a body that folds after its save, a row that leaves its list) or disabled while
// focused (a button while its write runs) passes the focus on to the next stop of the window, often an
// action beside it whose next Enter does something else ("+ Nova Largada" to "Encerrar Produção"), and a
// focused control deleted (a card made anew) leaves the window without focus, so the next Tab starts at its
// first stop and the next Enter may open another screen. Instead:
// - hidden or deleted, the focus goes to the control nearest its place in the nearest part still shown
//   (AppFocusReturn);
// - disabled, it waits on the nearest part still enabled and goes back to the control once it is enabled
//   again, unless the user moved on; meanwhile Tab and Shift+Tab go on from the control's place.
// A focus cleared on purpose (its widget still shown and enabled) is left alone, and so is a screen the
// window's stack swaps out (the next screen takes the keys); a page swapped inside a screen is a part like
// any other.
class AppFocusKeeper final : public QObject {
public:
    // Once per application; later calls do nothing. The kit's page scaffold and the window install it.
    static void install();

    // `widget` cannot take the keys now (it is disabled, or a reload hides its part): they wait on `holder`,
    // Tab and Shift+Tab go on from the widget's place, and it takes them back when it is enabled again.
    static void waitOn(QWidget* holder, QWidget* widget);
    // The same, on the nearest part of `widget` that can hold the keys.
    static void waitFor(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit AppFocusKeeper(QObject* application);
    static AppFocusKeeper* instance();

    void focusChanged(QWidget* old, QWidget* now);
    // Watches `now` and the parts that hold it: their hiding is heard before Qt passes the focus on.
    void follow(QWidget* now);
    void unfollow();
    void stopWaiting();
    // The focus went to nobody: after the deletion that did it, back near where it was.
    void checkDropped();
    bool tabFromWaiting(bool next);

    std::vector<QPointer<QWidget>> m_watched;
    AppFocusReturn m_last;
    QString m_lastSeen; // where m_last was, for the log
    QPointer<QWidget> m_waitHolder;
    QPointer<QWidget> m_waitFor;
    bool m_checkQueued = false;
    bool m_handing = false;
};
