#include "core/clock/clock_providers.h"

#include "core/state/provider_container.h"

#include <QTimer>

QTimeZone companyTimeZone() {
    static const QTimeZone zona = [] {
        const QTimeZone iana(QByteArrayLiteral("America/Sao_Paulo"));
        // Without a zone database Brasília time is its standard offset: it has kept no summer time since
        // 2019.
        return iana.isValid() ? iana : QTimeZone(-3 * 3600);
    }();
    return zona;
}

QDate companyDate(const QDateTime& instant) {
    return instant.toTimeZone(companyTimeZone()).date();
}

QDate companyToday() {
    return companyDate(QDateTime::currentDateTime());
}

const Provider<std::function<QDateTime()>> clockProvider{
    "clockProvider",
    [](Ref) -> std::function<QDateTime()> {
        // Read in the company's zone, so that a day or a year taken from it is the company's.
        return [] { return QDateTime::currentDateTime().toTimeZone(companyTimeZone()); };
    },
    KeepAlive::Yes, Lifetime::wholeRun()};

const Provider<std::chrono::milliseconds> dateCheckIntervalProvider{
    "dateCheckIntervalProvider", [](Ref) { return std::chrono::milliseconds(std::chrono::seconds(20)); },
    KeepAlive::Yes, Lifetime::wholeRun()};

const Provider<QDate> todayProvider{"todayProvider",
                                    [](Ref ref) {
                                        const std::function<QDateTime()> clock = ref.watch(clockProvider);
                                        const QDate today = companyDate(clock());
                                        // A timer to midnight alone would miss a clock set by hand or a
                                        // machine woken from sleep: the date is looked at now and then.
                                        auto* timer = new QTimer;
                                        timer->setInterval(ref.watch(dateCheckIntervalProvider));
                                        QObject::connect(timer, &QTimer::timeout, [ref, clock, today] {
                                            if (ref.isAlive() && companyDate(clock()) != today)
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

QDate companyToday(ProviderContainer& container) {
    return companyDate(container.read(clockProvider)());
}
