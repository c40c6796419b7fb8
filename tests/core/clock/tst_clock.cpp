/*
 * Tests the step from an instant to the company's date, and the today provider built on it. The
 * first test gives fixed instants, written in several zones, to companyDate() and to a container
 * whose clock answers with them. The second keeps one container alive over a clock the test can
 * move, and records each date a watching consumer is rebuilt with.
 */
#include "core/clock/clock_providers.h"
#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "support/wait.h"

#include <QTest>
#include <QTimeZone>
#include <memory>

namespace {

QDateTime utc(int ano, int mes, int dia, int hora, int minuto, int segundo = 0) {
    return QDateTime(QDate(ano, mes, dia), QTime(hora, minuto, segundo), Qt::UTC);
}

QDateTime emSaoPaulo(int ano, int mes, int dia, int hora, int minuto, int segundo = 0) {
    return QDateTime(QDate(ano, mes, dia), QTime(hora, minuto, segundo),
                     QTimeZone(QByteArrayLiteral("America/Sao_Paulo")));
}

} // namespace

// Today is the company's day (Brazil's official time) by a clock that moves: past its midnight, and when the
// machine's clock is set back; a year that has begun in UTC, or further east, has not begun for the company.
class TstClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theCompanysDateAroundTheYearsEnd_data() {
        QTest::addColumn<QDateTime>("instante");
        QTest::addColumn<QDate>("data");
        const QDate vespera(2026, 12, 30);
        const QDate ultimo(2026, 12, 31);
        const QDate novo(2027, 1, 1);
        // Brazil is three hours behind UTC here: 02:59:59 on the 31st is 23:59:59 on the 30th, one
        // second before the date turns.
        QTest::newRow("UTC 31/12 02:59, the 30th in Brazil") << utc(2026, 12, 31, 2, 59, 59) << vespera;
        QTest::newRow("UTC 31/12 03:00, the 31st begins in Brazil") << utc(2026, 12, 31, 3, 0) << ultimo;
        QTest::newRow("UTC morning of the 31st") << utc(2026, 12, 31, 10, 0) << ultimo;
        QTest::newRow("UTC midnight, the new year in UTC") << utc(2027, 1, 1, 0, 0) << ultimo;
        QTest::newRow("UTC 01/01 02:59, still the 31st in Brazil") << utc(2027, 1, 1, 2, 59, 59) << ultimo;
        QTest::newRow("UTC 01/01 03:00, the new year in Brazil") << utc(2027, 1, 1, 3, 0) << novo;
        QTest::newRow("São Paulo 31/12 23:59:59") << emSaoPaulo(2026, 12, 31, 23, 59, 59) << ultimo;
        QTest::newRow("São Paulo 01/01 00:00") << emSaoPaulo(2027, 1, 1, 0, 0) << novo;
        // Tokyo is nine hours ahead, so 09:00 there is 00:00 UTC and 21:00 on the 31st in Brazil.
        QTest::newRow("Tokyo's new year, 01/01 09:00 there")
            << QDateTime(QDate(2027, 1, 1), QTime(9, 0), QTimeZone(QByteArrayLiteral("Asia/Tokyo")))
            << ultimo;
        // The offset is given in seconds. 00:30 at UTC+14 is 10:30 UTC on the 31st, 07:30 in
        // Brazil.
        QTest::newRow("the furthest zone's new year, UTC+14")
            << QDateTime(QDate(2027, 1, 1), QTime(0, 30), QTimeZone(14 * 3600)) << ultimo;
    }
    void theCompanysDateAroundTheYearsEnd() {
        QFETCH(QDateTime, instante);
        QFETCH(QDate, data);
        QCOMPARE(companyDate(instante), data);
        // What the clock answers is the company's, whatever zone the instant is written in.
        ProviderContainer container({clockProvider.overrideWithValue([instante] { return instante; })});
        QCOMPARE(companyToday(container), data);
        QCOMPARE(container.read(todayProvider), data);
        QCOMPARE(container.read(todayProvider).year(), data.year());
    }

    void todayFollowsTheClock_data() {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QDate>("antes");
        QTest::addColumn<QDate>("depois");
        QTest::newRow("midnight in São Paulo")
            << emSaoPaulo(2026, 3, 9, 23, 59, 59) << emSaoPaulo(2026, 3, 10, 0, 0, 1) << QDate(2026, 3, 9)
            << QDate(2026, 3, 10);
        QTest::newRow("new year in São Paulo")
            << utc(2027, 1, 1, 2, 59) << utc(2027, 1, 1, 3, 1) << QDate(2026, 12, 31) << QDate(2027, 1, 1);
        // The date goes back by two days, so a check that looked only for a later date would miss
        // it.
        QTest::newRow("set back") << emSaoPaulo(2026, 5, 2, 10, 0) << emSaoPaulo(2026, 4, 30, 10, 0)
                                  << QDate(2026, 5, 2) << QDate(2026, 4, 30);
    }

    void todayFollowsTheClock() {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QDate, antes);
        QFETCH(QDate, depois);
        // The clock's lambda shares this value, so assigning to *now moves the time for the whole
        // container.
        auto now = std::make_shared<QDateTime>(from);
        // Checking every 5 ms lets the test see a change of date without a long wait.
        ProviderContainer container(
            {clockProvider.overrideWithValue([now] { return *now; }),
             dateCheckIntervalProvider.overrideWithValue(std::chrono::milliseconds(5))});
        QObject owner;
        QList<QDate> seen;
        // The lambda reads this pointer by reference, so the first build has to wait for
        // rebuildNow(), when it is set.
        Consumer* consumer = nullptr;
        consumer = new Consumer(container, &owner, [&] { seen.append(consumer->watch(todayProvider)); });
        consumer->rebuildNow();
        QCOMPARE(seen, QList<QDate>{antes});
        // The same day an hour on changes nothing.
        *now = from.addSecs(-3600);
        // Holds for the rows above: 23:59:59 becomes 22:59:59 on the same day. A row that began in
        // a day's first hour would skip the check.
        if (companyDate(*now) == antes) {
            // 50 ms leaves room for about ten checks of the clock, none of which may rebuild the
            // consumer.
            QVERIFY(!QTest::qWaitFor([&] { return seen.size() > 1; }, 50));
        }
        *now = to;
        QTRY_COMPARE(seen.size(), qsizetype(2));
        QCOMPARE(seen.last(), depois);
    }
};

QTEST_MAIN(TstClock)
#include "tst_clock.moc"
