#pragma once

#include "app/shell/shell_navigation.h"
#include "core/router/router.h"

#include <QPointer>
#include <QWidget>

class Consumer;
class QHBoxLayout;
class QVariantAnimation;
class ShellIdentityBar;
class ShellSidePanel;
class ShellSidebar;

// The frame around every signed-in screen. Wide windows (1024 and up) get the navy sidebar, the
// identity bar and the side panels under a forced light palette; narrow windows show the screen
// alone (it brings its own top bar and bottom navigation). The switch follows the window live
// without rebuilding the screen.
class AppShell : public QWidget {
    Q_OBJECT
public:
    AppShell(QWidget* page, const RouteContext& context, QWidget* parent = nullptr);
    ~AppShell() override;

    bool isWide() const { return m_wide; }
    QWidget* page() const { return m_page; }
    ShellSidebar* sidebar() const { return m_sidebar; }
    ShellIdentityBar* identityBar() const { return m_identityBar; }
    ShellSidePanel* sidePanel() const { return m_panel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateFace();
    void layoutOverlays();

    ProviderContainer& m_container;
    Router& m_router;
    QWidget* m_page;
    ShellSidebar* m_sidebar;
    ShellIdentityBar* m_identityBar;
    ShellSidePanel* m_panel;
    QVariantAnimation* m_slide = nullptr;
    qreal m_slideValue = 0; // 0: panel hidden, 1: panel fully in
    bool m_panelOpen = false;
    QWidget* m_content;
    QHBoxLayout* m_row;
    Consumer* m_consumer;
    QPointer<QWidget> m_watchedWindow;
    bool m_wide = false;
    bool m_faceSet = false;
};
