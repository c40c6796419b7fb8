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
