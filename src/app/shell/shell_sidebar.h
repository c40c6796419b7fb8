#pragma once

#include "app/shell/shell_navigation.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

class ChromeButton;
class Consumer;
class ProviderContainer;
class QLabel;
class QPropertyAnimation;
class QVBoxLayout;
class QVariantAnimation;
class Router;
class ShellBarcoSelector;

// The wide shell's navy sidebar: the logo, the boat chooser, the entries the user may see (a group opens its
// side panel), the version and the collapse toggle.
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
    void followCollapsed();
    void buildLogo(QVBoxLayout* column);
    void buildCollapseButton(QVBoxLayout* column);
    void render();
    ChromeButton* entryButton(const ShellNavEntry& e);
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
