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
    ShellBarcoSelector* barcoSelector() const { return m_selector; }
    QString versionText() const;
    QString activeEntryLabel() const;
    void activateEntry(const QString& id);

    // Progress (0..1) of an entry's animated detail ("bar:<id>", "chevron:<id>").
    qreal entryProgress(const QString& key) const;

private:
    void animateEntry(const QString& key, qreal target);
    QHash<QString, qreal> m_entryProgress;
    QHash<QString, QVariantAnimation*> m_entryAnimations;
    void followCollapsed();
    void buildLogo(QVBoxLayout* column);
    void buildCollapseButton(QVBoxLayout* column);
    void render();
    ChromeButton* entryButton(const ShellNavEntry& e);
    ProviderContainer& m_container;
    Router& m_router;
    SidePanelHoverTimers* m_timers;
    Consumer* m_consumer;
    QVBoxLayout* m_entries;
    QWidget* m_logo;
    QWidget* m_footer;
    ShellBarcoSelector* m_selector;
    QLabel* m_version;
    QPropertyAnimation* m_widthAnimation;
    bool m_collapsed = false;
    QList<QPair<QString, bool>> m_shown; // id, active
    QHash<QString, ChromeButton*> m_entryButtons;
};
