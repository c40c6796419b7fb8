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

    bool isWide() const { return wide_; }
    QWidget* page() const { return page_; }
    ShellSidebar* sidebar() const { return sidebar_; }
    ShellIdentityBar* identityBar() const { return identityBar_; }
    ShellSidePanel* sidePanel() const { return panel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateFace();
    void layoutOverlays();

    ProviderContainer& container_;
    Router& router_;
    QWidget* page_;
    ShellSidebar* sidebar_;
    ShellIdentityBar* identityBar_;
    ShellSidePanel* panel_;
    QVariantAnimation* slide_ = nullptr;
    qreal slideValue_ = 0; // 0: panel hidden, 1: panel fully in
    bool panelOpen_ = false;
    QWidget* content_;
    QHBoxLayout* row_;
    Consumer* consumer_;
    QPointer<QWidget> watchedWindow_;
    bool wide_ = false;
    bool faceSet_ = false;
};
