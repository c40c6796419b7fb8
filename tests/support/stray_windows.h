#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace testsupport {

// Every widget shown as a window of its own while this watches, but the windows meant as such: those the
// test names (its main window), the application's popups, menus, tool tips and drop-down lists, and dialogs.
// A part shown before it has a parent flashes as a native window on a desktop, and on the offscreen platform
// it takes the activation from the main window, whose keys then go nowhere.
class StrayWindows : public QObject {
public:
    StrayWindows();
    ~StrayWindows() override;

    void allow(QWidget* window);
    // What was shown as a window by mistake: its class, name and text, one a line; empty when none.
    QStringList seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<QWidget>> m_allowed;
    QStringList m_seen;
};

} // namespace testsupport
