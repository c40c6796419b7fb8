#pragma once

#include "app/shell/narrow_only_widget.h"
#include "app/shell/shell_logic.h"
#include "shared/widgets/app_page_bars.h"

#include <QList>
#include <QString>
#include <functional>

class Consumer;
class ProviderContainer;
class Router;
struct AppPermissionTarget;

// The floating bottom navigation of narrow screens, with the add button and its quick actions.
class AppBottomNav : public NarrowOnlyWidget, public AppPageBottomNav {
    Q_OBJECT
public:
    AppBottomNav(ProviderContainer& container, Router& router, QString currentId,
                 std::function<void()> addAction, QWidget* parent);
    QWidget* widget() override { return this; }
    // What the add button does on this screen; none gives it the shell's quick actions.
    void setAddAction(std::function<void()> addAction) override { m_addAction = std::move(addAction); }
    bool hasAddAction() const override { return bool(m_addAction); }
    // The quick actions for the current location and the known role and permission map (no owner flag).
    QList<QuickAddAction> currentQuickActions() const;
    void tapAdd();
    void tapEntry(const QString& id);
    bool entryPermitted(const QString& id) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    bool permitted(const AppPermissionTarget& target) const;
    ProviderContainer& m_container;
    Router& m_router;
    QString m_currentId;
    std::function<void()> m_addAction;
    Consumer* m_consumer;
    QList<QWidget*> m_entries;
    QWidget* m_fab = nullptr;
};
