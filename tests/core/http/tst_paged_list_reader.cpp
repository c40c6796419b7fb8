#include "core/http/paged_list_reader.h"
#include "support/wait.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

namespace {

// A paged list served from memory. Later pages answer sooner than earlier ones, so a reader that kept
// arrival order instead of page order would be caught.
struct Service {
    int count = 0;
    QJsonValue total = QJsonValue(QJsonValue::Undefined); // undefined: the true count
    int failOn = 0;                                       // 0: no page fails
    bool bare = false;                                    // answers a bare list, whatever the page
    QList<int> asked;
    int inFlight = 0;
    int mostInFlight = 0;
};

QCoro::Task<QJsonValue> serve(std::shared_ptr<Service> s, int page) {
    s->asked.append(page);
    s->mostInFlight = std::max(s->mostInFlight, ++s->inFlight);
    co_await QCoro::sleepFor(std::chrono::milliseconds(std::max(1, 30 - 3 * page)));
    --s->inFlight;
    if (page == s->failOn)
        throw std::runtime_error("page " + std::to_string(page) + " failed");
    QJsonArray items;
    const int first = s->bare ? 0 : (page - 1) * 10;
    const int last = s->bare ? s->count : std::min(s->count, page * 10);
    for (int i = first; i < last; ++i)
        items.append(i + 1);
    if (s->bare)
        co_return items;
    QJsonObject answer{{"items", items}};
    answer.insert("total", s->total.isUndefined() ? QJsonValue(s->count) : s->total);
    if (s->total.isNull())
        answer.remove("total");
    co_return answer;
}

QList<int> readAll(const std::shared_ptr<Service>& s) {
    return testsupport::await(paged_list::readAll<int>([s](int page) { return serve(s, page); },
                                                       [](const QJsonValue& v) { return v.toInt(); }, 10, 3));
}

QList<int> oneTo(int n) {
    QList<int> out;
    for (int i = 1; i <= n; ++i)
        out.append(i);
    return out;
}

// A record that counts the copies and moves made of it on the interface thread.
struct Counted {
    static inline std::atomic<int> onInterfaceThread{0};
    int value = 0;

    Counted() = default;
    explicit Counted(int v) : value(v) {}
    Counted(const Counted& o) : value(o.value) { count(); }
    Counted(Counted&& o) noexcept : value(o.value) { count(); }
    Counted& operator=(const Counted& o) {
        value = o.value;
        count();
        return *this;
    }
    Counted& operator=(Counted&& o) noexcept {
        value = o.value;
        count();
        return *this;
    }
    static void count() {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++onInterfaceThread;
    }
};

// Page `page` of `total` records, in pages of 10, made in place.
QCoro::Task<paged_list::TypedPage<Counted>> serveCounted(int total, int page) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(std::max(1, 30 - 3 * page)));
    paged_list::TypedPage<Counted> out;
    out.total = total;
    const int first = (page - 1) * 10;
    const int last = std::min(total, page * 10);
    out.items.reserve(std::max(0, last - first));
    for (int i = first; i < last; ++i)
        out.items.emplaceBack(i + 1);
    co_return out;
}

} // namespace

class TstPagedListReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pages of 10, at most 3 in flight. `read` is what the one-page-after-the-other loop returns.
    void readsWhatTheSequentialLoopReads_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QJsonValue>("total"); // null: no "total"; undefined: the true count
        QTest::addColumn<int>("read");
        QTest::newRow("one short page") << 7 << QJsonValue(QJsonValue::Undefined) << 7;
        QTest::newRow("empty list") << 0 << QJsonValue(QJsonValue::Undefined) << 0;
        QTest::newRow("exactly one full page") << 10 << QJsonValue(QJsonValue::Undefined) << 10;
        QTest::newRow("many pages, last short") << 95 << QJsonValue(QJsonValue::Undefined) << 95;
        QTest::newRow("many full pages") << 80 << QJsonValue(QJsonValue::Undefined) << 80;
        QTest::newRow("no total: until a short page") << 45 << QJsonValue(QJsonValue::Null) << 45;
        QTest::newRow("total below the rows stops at its page") << 95 << QJsonValue(35) << 40;
        QTest::newRow("total above the rows: the short page stops") << 45 << QJsonValue(500) << 45;
        QTest::newRow("a real total does not count") << 45 << QJsonValue(20.5) << 45;
        QTest::newRow("a text total does not count") << 45 << QJsonValue("20") << 45;
    }
    void readsWhatTheSequentialLoopReads() {
        QFETCH(int, count);
        QFETCH(QJsonValue, total);
        QFETCH(int, read);
        auto s = std::make_shared<Service>();
        s->count = count;
        s->total = total;
        QCOMPARE(readAll(s), oneTo(read));
        QVERIFY(s->mostInFlight <= 3);
        // Every page the loop reads is asked once.
        for (int page = 1; page <= std::max(1, (read + 9) / 10); ++page)
            QCOMPARE(s->asked.count(page), 1);
    }

    void pagesAfterTheFirstAreReadTogether() {
        auto s = std::make_shared<Service>();
        s->count = 95;
        QCOMPARE(readAll(s), oneTo(95));
        QCOMPARE(s->mostInFlight, 3);
        QCOMPARE(s->asked.size(), 10); // nothing past the total is asked
    }

    void aFailingPageFailsTheWholeRead_data() {
        QTest::addColumn<int>("failOn");
        QTest::newRow("first page") << 1;
        QTest::newRow("middle page") << 5;
        QTest::newRow("last page") << 10;
    }
    void aFailingPageFailsTheWholeRead() {
        QFETCH(int, failOn);
        auto s = std::make_shared<Service>();
        s->count = 95;
        s->failOn = failOn;
        try {
            readAll(s);
            QFAIL("the read succeeded");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("page %1 failed").arg(failOn));
        }
    }

    // Items are decoded on the thread pool while later pages travel; the read still fails with the first
    // failure the one-page-after-the-other loop would meet.
    void theFirstFailureInPageOrderWins_data() {
        QTest::addColumn<int>("failOn");  // page whose request fails; 0: none
        QTest::addColumn<int>("badItem"); // item that cannot be decoded; 0: none
        QTest::addColumn<QString>("error");
        QTest::newRow("an item that cannot be decoded") << 0 << 35 << "item 35";
        QTest::newRow("a bad item before a failing page") << 6 << 35 << "item 35";
        QTest::newRow("a failing page before a bad item") << 3 << 35 << "page 3 failed";
    }
    void theFirstFailureInPageOrderWins() {
        QFETCH(int, failOn);
        QFETCH(int, badItem);
        QFETCH(QString, error);
        auto s = std::make_shared<Service>();
        s->count = 95;
        s->failOn = failOn;
        try {
            testsupport::await(paged_list::readAll<int>([s](int page) { return serve(s, page); },
                                                        [badItem](const QJsonValue& v) {
                                                            if (v.toInt() == badItem)
                                                                throw std::runtime_error(
                                                                    "item " + std::to_string(badItem));
                                                            return v.toInt();
                                                        },
                                                        10, 3));
            QFAIL("the read succeeded");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
    }

    void aBareListIsOnePage() {
        auto s = std::make_shared<Service>();
        s->count = 25; // longer than a page: still the whole list
        s->bare = true;
        QCOMPARE(readAll(s), oneTo(25));
        QCOMPARE(s->asked, QList<int>{1});
    }

    // Every record of a large list passed through the interface thread when the pages were joined there,
    // faulting in their new memory between two frames.
    void theRecordsAreJoinedOffTheInterfaceThread_data() {
        QTest::addColumn<int>("total");
        QTest::newRow("one page") << 7;
        QTest::newRow("pages, the last one short") << 95;
        QTest::newRow("pages, the last one full") << 40;
    }
    void theRecordsAreJoinedOffTheInterfaceThread() {
        QFETCH(int, total);
        Counted::onInterfaceThread = 0;
        const QList<Counted> read = testsupport::await(
            paged_list::readPages<Counted>([total](int page) { return serveCounted(total, page); }, 10, 3));
        QCOMPARE(Counted::onInterfaceThread.load(), 0);
        QList<int> values;
        for (const Counted& c : read)
            values.append(c.value);
        QCOMPARE(values, oneTo(total));
    }

    void anAnswerWithoutItemsFails() {
        auto fetch = [](int) -> QCoro::Task<QJsonValue> { co_return QJsonObject{{"items", "x"}}; };
        QVERIFY_THROWS_EXCEPTION(PagedListError,
                                 testsupport::await(paged_list::readAll<int>(
                                     fetch, [](const QJsonValue& v) { return v.toInt(); }, 10)));
    }
};

QTEST_MAIN(TstPagedListReader)
#include "tst_paged_list_reader.moc"
