#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

// Starts periodic timers for the version watcher. Tests replace it with a fake clock so a 900 s period takes
// no real time.
class RecheckTimerSource {
public:
    virtual ~RecheckTimerSource() = default;
    // The timer runs until the returned handle is destroyed.
    virtual std::unique_ptr<QObject> startPeriodic(std::chrono::milliseconds interval,
                                                   std::function<void()> onTick) = 0;
};

// QTimer measures on the monotonic clock, so changing the wall clock neither hastens nor delays a check.
class QtRecheckTimerSource final : public RecheckTimerSource {
public:
    std::unique_ptr<QObject> startPeriodic(std::chrono::milliseconds interval,
                                           std::function<void()> onTick) override;
};
