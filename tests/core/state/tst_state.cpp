#include "core/state/provider.h"
#include "support/wait.h"

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

namespace {

// A load that finishes after `ms` with `value` (or throws when value is negative).
QCoro::Task<int> delayed(int ms, int value) {
    QTimer t;
    t.setSingleShot(true);
    t.start(ms);
    co_await t;
    if (value < 0)
        throw std::runtime_error("falhou");
    co_return value;
}

int clientBuilds = 0;
int repoBuilds = 0;
int listBuilds = 0;

inline const StateProvider<QString> baseUrlProvider{"baseUrl", [](Ref) { return QStringLiteral("a"); }};
inline const Provider<QString> clientProvider{"client", [](Ref ref) {
                                                  ++clientBuilds;
                                                  return QStringLiteral("client:") +
                                                         ref.watch(baseUrlProvider);
                                              }};
inline const Provider<QString> repoProvider{"repo", [](Ref ref) {
                                                ++repoBuilds;
                                                return QStringLiteral("repo/") + ref.watch(clientProvider);
                                            }};
inline const FutureProvider<QString> listProvider{"list", [](Ref ref) -> QCoro::Task<QString> {
                                                      ++listBuilds;
                                                      const QString repo = ref.watch(repoProvider);
                                                      co_await delayed(1, 0);
                                                      co_return QStringLiteral("list@") + repo;
                                                  }};

int familyBuilds = 0;
inline const FutureProviderFamily<int, QString> lengthFamily{"length",
                                                             [](Ref, QString id) -> QCoro::Task<int> {
                                                                 ++familyBuilds;
                                                                 co_await delayed(1, 0);
                                                                 co_return int(id.size());
                                                             }};

int disposables = 0;
int disposedCount = 0;
inline const FutureProvider<int> disposableProvider{"disposable", [](Ref ref) -> QCoro::Task<int> {
                                                        ++disposables;
                                                        ref.onDispose([] { ++disposedCount; });
                                                        co_return 7;
                                                    }};

// Each build takes the next (delay, value) from this script.
QList<QPair<int, int>> script;
inline const FutureProvider<int> scriptedProvider{"scripted",
                                                  [](Ref) -> QCoro::Task<int> {
                                                      const auto step = script.takeFirst();
                                                      co_return co_await delayed(step.first, step.second);
                                                  },
                                                  KeepAlive::Yes};

class Counter : public AsyncNotifier<QList<int>> {
public:
    QCoro::Task<QList<int>> build(Ref) override { co_return QList<int>{1, 2}; }
    void add(int v) {
        auto list = state().valueOr({});
        list.append(v);
        setData(list);
    }
};
inline const AsyncNotifierProvider<Counter> counterProvider{"counter", KeepAlive::Yes};

} // namespace

class TstState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        clientBuilds = repoBuilds = listBuilds = familyBuilds = disposables = disposedCount = 0;
        script.clear();
    }

    void dependentChainRebuildsWhenTheRootChanges() {
        ProviderContainer c;
        Consumer consumer(c, nullptr, [] {});
        const auto& first = consumer.watch(listProvider);
        QVERIFY(first.isLoading());
        QTRY_VERIFY(c.read(listProvider).hasValue());
        QCOMPARE(c.read(listProvider).value(), QStringLiteral("list@repo/client:a"));

        c.set(baseUrlProvider, QStringLiteral("b"));
        c.flush();
        QCOMPARE(clientBuilds, 2);
        QCOMPARE(repoBuilds, 2);
        QTRY_COMPARE(c.read(listProvider).valueOr({}), QStringLiteral("list@repo/client:b"));
        QCOMPARE(listBuilds, 2);

        c.invalidate(clientProvider);
        QCOMPARE(c.read(repoProvider), QStringLiteral("repo/client:b")); // read rebuilds at once
        QTRY_COMPARE(listBuilds, 3);
    }

    void familyMembersLoadAndReloadIndependently() {
        ProviderContainer c;
        Consumer consumer(c, nullptr, [] {});
        consumer.watch(lengthFamily(QStringLiteral("ab")));
        consumer.watch(lengthFamily(QStringLiteral("abcd")));
        QTRY_VERIFY(c.read(lengthFamily(QStringLiteral("abcd"))).hasValue());
        QTRY_VERIFY(c.read(lengthFamily(QStringLiteral("ab"))).hasValue());
        QCOMPARE(c.read(lengthFamily(QStringLiteral("ab"))).value(), 2);
        QCOMPARE(c.read(lengthFamily(QStringLiteral("abcd"))).value(), 4);
        QCOMPARE(familyBuilds, 2);

        c.invalidate(lengthFamily(QStringLiteral("ab")));
        c.flush();
        QCOMPARE(familyBuilds, 3);
        QVERIFY(c.read(lengthFamily(QStringLiteral("ab"))).isRefreshing());
        QVERIFY(!c.read(lengthFamily(QStringLiteral("abcd"))).isLoading());

        c.invalidate(lengthFamily); // the whole family
        c.flush();
        QCOMPARE(familyBuilds, 5);
    }

    void disposableHolderIsDroppedWithItsLastWatcher() {
        ProviderContainer c;
        {
            Consumer consumer(c, nullptr, [] {});
            consumer.watch(disposableProvider);
            QTRY_VERIFY(c.read(disposableProvider).hasValue());
            QVERIFY(c.exists(disposableProvider));
        }
        c.flush();
        QVERIFY(!c.exists(disposableProvider));
        QCOMPARE(disposedCount, 1);

        Consumer again(c, nullptr, [] {});
        again.watch(disposableProvider);
        QCOMPARE(disposables, 2);
    }

    void reloadKeepsThePreviousValueAndErrorsLeaveLoading() {
        ProviderContainer c;
        script = {{1, 10}, {1, -1}, {1, 30}};
        auto sub = c.listen(scriptedProvider, [](const AsyncValue<int>&) {});
        QTRY_VERIFY(!c.read(scriptedProvider).isLoading());
        QCOMPARE(c.read(scriptedProvider).value(), 10);

        c.invalidate(scriptedProvider);
        const auto& reloading = c.read(scriptedProvider);
        QVERIFY(reloading.isLoading());
        QVERIFY(reloading.isRefreshing());
        QCOMPARE(reloading.value(), 10);

        QTRY_VERIFY(!c.read(scriptedProvider).isLoading()); // the failure leaves loading
        QVERIFY(c.read(scriptedProvider).hasError());
        QCOMPARE(c.read(scriptedProvider).error(), QStringLiteral("falhou"));
        QCOMPARE(c.read(scriptedProvider).value(), 10); // and keeps the value

        c.invalidate(scriptedProvider);
        QTRY_VERIFY(!c.read(scriptedProvider).isLoading());
        QVERIFY(!c.read(scriptedProvider).hasError());
        QCOMPARE(c.read(scriptedProvider).value(), 30);
    }

    void lateAnswerOfASupersededBuildIsDropped() {
        ProviderContainer c;
        script = {{200, 1}, {5, 2}};
        QList<int> seen;
        auto sub = c.listen(scriptedProvider, [&seen](const AsyncValue<int>& v) {
            if (v.hasValue() && !v.isLoading())
                seen.append(v.value());
        });
        c.invalidate(scriptedProvider); // a second, faster build supersedes the slow first one
        c.read(scriptedProvider);
        QTRY_COMPARE(seen, QList<int>{2});
        QTest::qWait(250);
        QCOMPARE(seen, QList<int>{2});
        QCOMPARE(c.read(scriptedProvider).value(), 2);
    }

    void listenerReadingDuringARebuildDoesNotReenterIt() {
        ProviderContainer c;
        script = {{1, 1}, {1, 2}};
        QList<bool> loadingSeen;
        auto sub = c.listen(scriptedProvider, [&](const AsyncValue<int>& v) {
            loadingSeen.append(c.read(scriptedProvider).isLoading());
            QCOMPARE(v.isLoading(), loadingSeen.last());
        });
        QTRY_VERIFY(c.read(scriptedProvider).hasValue());
        c.invalidate(scriptedProvider);
        c.flush(); // rebuilds while the listener is subscribed: it hears "reloading" after the build
        QTRY_COMPARE(c.read(scriptedProvider).valueOr(0), 2);
        QCOMPARE(loadingSeen, (QList<bool>{false, true, false}));
    }

    void futureAwaitsDataOrThrows() {
        ProviderContainer c;
        script = {{1, 5}, {1, -1}};
        QCOMPARE(QCoro::waitFor(c.future(scriptedProvider)), 5);
        c.invalidate(scriptedProvider);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, testsupport::await(c.future(scriptedProvider)));
    }

    void consumerCoalescesChangesAndUnsubscribesOnDestruction() {
        ProviderContainer c;
        int renders = 0;
        auto* consumer = new Consumer(c, nullptr, [&] { ++renders; });
        consumer->watch(baseUrlProvider);
        consumer->watch(clientProvider);
        c.set(baseUrlProvider, QStringLiteral("x"));
        c.set(baseUrlProvider, QStringLiteral("y"));
        c.flush();
        QTRY_COMPARE(renders, 1);
        QTest::qWait(10);
        QCOMPARE(renders, 1);

        delete consumer;
        c.set(baseUrlProvider, QStringLiteral("z"));
        QTest::qWait(10);
        QCOMPARE(renders, 1);
    }

    void renderThatStopsWatchingReleasesTheOldMember() {
        ProviderContainer c;
        QString boat = QStringLiteral("a");
        Consumer consumer(c, nullptr, [&] { consumer.watch(lengthFamily(boat)); });
        consumer.rebuildNow();
        QVERIFY(c.exists(lengthFamily(QStringLiteral("a"))));
        boat = QStringLiteral("bb");
        consumer.rebuildNow();
        c.flush();
        QVERIFY(!c.exists(lengthFamily(QStringLiteral("a"))));
        QVERIFY(c.exists(lengthFamily(QStringLiteral("bb"))));
    }

    void overridesReplaceBuilders() {
        ProviderContainer c(
            {baseUrlProvider.overrideWithValue(QStringLiteral("teste")),
             lengthFamily.overrideWith([](Ref, QString) -> QCoro::Task<int> { co_return 99; })});
        QCOMPARE(c.read(clientProvider), QStringLiteral("client:teste"));
        QCOMPARE(QCoro::waitFor(c.future(lengthFamily(QStringLiteral("x")))), 99);
    }

    void notifierMutationsReachWatchers() {
        ProviderContainer c;
        QCOMPARE(QCoro::waitFor(c.future(counterProvider)), (QList<int>{1, 2}));
        int changes = 0;
        auto sub = c.listen(counterProvider, [&](const AsyncValue<QList<int>>&) { ++changes; });
        c.notifier(counterProvider).add(3);
        QCOMPARE(changes, 1);
        QCOMPARE(c.read(counterProvider).value(), (QList<int>{1, 2, 3}));
    }
};

QTEST_MAIN(TstState)
#include "tst_state.moc"
