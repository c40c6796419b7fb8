#include "core/clock/clock_providers.h"

#include "core/state/provider_container.h"

#include <QTimer>

const Provider<std::function<QDateTime()>> clockProvider{
    "clockProvider",
    [](Ref) -> std::function<QDateTime()> { return [] { return QDateTime::currentDateTime(); }; },
    KeepAlive::Yes, Lifetime::wholeRun()};

const Provider<std::chrono::milliseconds> dateCheckIntervalProvider{
    "dateCheckIntervalProvider", [](Ref) { return std::chrono::milliseconds(std::chrono::seconds(20)); },
    KeepAlive::Yes, Lifetime::wholeRun()};

const Provider<QDate> todayProvider{"todayProvider",
                                    [](Ref ref) {
                                        const std::function<QDateTime()> clock = ref.watch(clockProvider);
                                        const QDate today = clock().date();
                                        // A timer to midnight alone would miss a clock set by hand or a
                                        // machine woken from sleep: the date is looked at now and then.
                                        auto* timer = new QTimer;
                                        timer->setInterval(ref.watch(dateCheckIntervalProvider));
                                        QObject::connect(timer, &QTimer::timeout, [ref, clock, today] {
                                            if (ref.isAlive() && clock().date() != today)
                                                ref.invalidateSelf();
                                        });
                                        timer->start();
                                        // The check that finds the new day ends this build from the
                                        // timer's own signal.
                                        ref.onDispose([timer] {
                                            timer->stop();
                                            timer->deleteLater();
                                        });
                                        return today;
                                    },
                                    KeepAlive::Yes, Lifetime::wholeRun()};
