/*
 * Supplies periodic ticks from a QTimer owned by the caller.
 */
#include "features/app_version/data/recheck_timer.h"

#include <QTimer>

std::unique_ptr<QObject> QtRecheckTimerSource::startPeriodic(std::chrono::milliseconds interval,
                                                             std::function<void()> onTick) {
    auto timer = std::make_unique<QTimer>();
    // Qt may shift a coarse tick by about 5%, up to 45 s in 900 s.
    timer->setTimerType(Qt::CoarseTimer);
    timer->setInterval(interval);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(onTick));
    timer->start();
    return timer;
}
