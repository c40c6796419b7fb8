#include "core/clock/clock_providers.h"
#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "support/wait.h"

#include <QTest>
#include <memory>

// Today's date follows a clock that moves: past midnight, and when the machine's clock is set back.
class TstClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void todayFollowsTheClock_data() {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::newRow("midnight") << QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59))
                                  << QDateTime(QDate(2026, 3, 10), QTime(0, 0, 1));
        QTest::newRow("new year") << QDateTime(QDate(2026, 12, 31), QTime(23, 59))
                                  << QDateTime(QDate(2027, 1, 1), QTime(0, 1));
        QTest::newRow("set back") << QDateTime(QDate(2026, 5, 2), QTime(10, 0))
                                  << QDateTime(QDate(2026, 4, 30), QTime(10, 0));
    }

    void todayFollowsTheClock() {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        auto now = std::make_shared<QDateTime>(from);
        ProviderContainer container(
            {clockProvider.overrideWithValue([now] { return *now; }),
             dateCheckIntervalProvider.overrideWithValue(std::chrono::milliseconds(5))});
        QObject owner;
        QList<QDate> seen;
        Consumer* consumer = nullptr;
        consumer = new Consumer(container, &owner, [&] { seen.append(consumer->watch(todayProvider)); });
        consumer->rebuildNow();
        QCOMPARE(seen, QList<QDate>{from.date()});
        // The same day an hour on changes nothing.
        *now = from.addSecs(-3600);
        if (now->date() == from.date()) {
            QVERIFY(!QTest::qWaitFor([&] { return seen.size() > 1; }, 50));
        }
        *now = to;
        QTRY_COMPARE(seen.size(), qsizetype(2));
        QCOMPARE(seen.last(), to.date());
    }
};

QTEST_MAIN(TstClock)
#include "tst_clock.moc"
