#pragma once

#include "features/app_version/data/recheck_timer.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <memory>

class ProviderContainer;

// Renews the version answer when the application returns to the foreground and every 900 s while it stays
// there, and sets the forced-update flag from it. Lives with the window (wrapper chain, outermost).
class VersionCheckLifecycle : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kRecheckInterval{900};

    explicit VersionCheckLifecycle(ProviderContainer& container, QObject* parent = nullptr);
    ~VersionCheckLifecycle() override;

    bool timerRunning() const { return m_timer != nullptr; }

public Q_SLOTS:
    void onApplicationStateChanged(Qt::ApplicationState state);

private:
    void startTimer();
    void stopTimer();
    static QCoro::Task<void> recheck(QPointer<VersionCheckLifecycle> self, ProviderContainer* container);

    ProviderContainer& m_container;
    std::shared_ptr<RecheckTimerSource> m_timers;
    std::unique_ptr<QObject> m_timer;
    Qt::ApplicationState m_lastState;
    // The first activation after start is not a return: the splash gate makes the first check.
    bool m_everActive;
};
