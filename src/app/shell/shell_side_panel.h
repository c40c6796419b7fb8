#pragma once

#include "app/shell/shell_navigation.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class Consumer;
class ProviderContainer;
class QVBoxLayout;
class Router;

// The wide shell's panel of one sidebar group's screens, sliding out beside the sidebar.
class ShellSidePanel : public QWidget {
    Q_OBJECT
public:
    ShellSidePanel(ProviderContainer& container, Router& router, SidePanelHoverTimers* timers,
                   QWidget* parent);
    QString shownGroup() const { return m_group; }
    QString headingText() const { return m_heading ? m_heading->text() : QString(); }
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
    ProviderContainer& m_container;
    Router& m_router;
    SidePanelHoverTimers* m_timers;
    Consumer* m_consumer;
    QVBoxLayout* m_items;
    QPointer<QLabel> m_heading;
    QString m_group;
};
