#pragma once

#include "core/router/router.h"
#include "app/shell/shell_navigation.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QWidget>

class ChromeButton;
class Consumer;
class QHBoxLayout;
class QVBoxLayout;
class QPropertyAnimation;
class QVariantAnimation;
class ShellSidebar;
class ShellSidePanel;
class ShellIdentityBar;
class ShellBarcoSelector;
class QLabel;
class QPropertyAnimation;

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

class ShellSidebar : public QWidget {
    Q_OBJECT
    // Animated between 240 and 72 when the sidebar collapses or expands.
    Q_PROPERTY(int fixedWidthValue READ width WRITE setFixedWidth)
public:
    ShellSidebar(ProviderContainer& container, Router& router, SidePanelHoverTimers* timers, QWidget* parent);
    // Labels of the entries shown, in order, and of the active one (empty when none).
    QStringList visibleEntryLabels() const;
    ShellBarcoSelector* barcoSelector() const { return selector_; }
    QString versionText() const;
    QString activeEntryLabel() const;
    void activateEntry(const QString& id);

    // Progress (0..1) of an entry's animated detail ("bar:<id>", "chevron:<id>").
    qreal entryProgress(const QString& key) const;

private:
    void animateEntry(const QString& key, qreal target);
    QHash<QString, qreal> entryProgress_;
    QHash<QString, QVariantAnimation*> entryAnimations_;
    void render();
    ProviderContainer& container_;
    Router& router_;
    SidePanelHoverTimers* timers_;
    Consumer* consumer_;
    QVBoxLayout* entries_;
    QWidget* logo_;
    QWidget* footer_;
    ShellBarcoSelector* selector_;
    QLabel* version_;
    QPropertyAnimation* widthAnimation_;
    bool collapsed_ = false;
    QList<QPair<QString, bool>> shown_; // id, active
    QHash<QString, ChromeButton*> entryButtons_;
};

class ShellSidePanel : public QWidget {
    Q_OBJECT
public:
    ShellSidePanel(ProviderContainer& container, Router& router, SidePanelHoverTimers* timers,
                   QWidget* parent);
    QString shownGroup() const { return group_; }
    QString headingText() const { return heading_ ? heading_->text() : QString(); }
    QStringList itemLabels() const;
    QString activeItemLabel() const;
    void activateItem(int index);
    // Clears and hides the panel once it has slid out.
    void finishHide();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    ProviderContainer& container_;
    Router& router_;
    SidePanelHoverTimers* timers_;
    Consumer* consumer_;
    QVBoxLayout* items_;
    QPointer<QLabel> heading_;
    QString group_;
};
