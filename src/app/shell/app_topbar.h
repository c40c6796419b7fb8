#pragma once

#include "app/shell/narrow_only_widget.h"
#include "shared/widgets/app_page_bars.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Consumer;
class ProviderContainer;
class QLabel;
class Router;

// The narrow header of a screen; hidden from 1024 on.
struct AppTopbarOptions {
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> chipText;
    bool showHomeIcon = true;
    bool showSettings = false;
    bool showBarcoChip = false;
    std::function<void()> onBack;
    std::function<void()> onChipTap;
    std::function<void()> onRefresh;
};

class AppTopbar : public NarrowOnlyWidget, public AppPageTopBar {
    Q_OBJECT
public:
    AppTopbar(ProviderContainer& container, Router& router, AppTopbarOptions options, QWidget* parent);
    QWidget* widget() override { return this; }
    QString chipText() const { return m_chipText; }
    // A screen whose heading follows its data (loading, error, the record) updates it in place.
    void setTitle(const QString& title) override;
    void setSubtitle(const std::optional<QString>& subtitle) override;
    // The boat chip of a screen that shows it only once its boats are known.
    void setShowBarcoChip(bool show) override;
    void setChipText(const std::optional<QString>& text) override;
    void tapChip();
    void tapHome();
    QStringList buttonTooltips() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void renderChip(bool settingsAllowed);
    void render();
    ProviderContainer& m_container;
    Router& m_router;
    AppTopbarOptions m_options;
    Consumer* m_consumer;
    QLabel* m_title;
    QLabel* m_subtitle;
    QWidget* m_subtitleGap;
    QWidget* m_actions;
    QWidget* m_chip;
    QString m_chipText;
    std::function<void()> m_chipAction;
    QString m_homeRoute;
};
