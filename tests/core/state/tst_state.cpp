#include "core/state/consumer.h"
#include "core/state/provider.h"
#include "core/state/signal_wake.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

int delaysFinished = 0;

// A load that finishes after `ms` with `value` (or throws when value is negative).
QCoro::Task<int> delayed(int ms, int value) {
    QTimer t;
    t.setSingleShot(true);
    t.start(ms);
    co_await t;
    ++delaysFinished;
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

// ---- builders that throw, at every stage

[[noreturn]] void boom() {
    throw std::runtime_error("boom");
}

inline const Provider<int> throwingValue{"throwingValue", [](Ref) -> int { boom(); }};
// Plain functions returning a task: they throw before there is any task to await.
inline const FutureProvider<int> futureThrowsBeforeTask{"futureThrowsBeforeTask",
                                                        [](Ref) -> QCoro::Task<int> { boom(); }};
inline const FutureProvider<int> futureDependencyThrows{
    "futureDependencyThrows", [](Ref ref) { return delayed(1, ref.watch(throwingValue)); }};
inline const FutureProvider<int> futureThrowsBeforeSuspension{"futureThrowsBeforeSuspension",
                                                              [](Ref) -> QCoro::Task<int> {
                                                                  boom();
                                                                  co_return 1;
                                                              }};
inline const FutureProvider<int> futureThrowsAfterSuspension{"futureThrowsAfterSuspension",
                                                             [](Ref) -> QCoro::Task<int> {
                                                                 co_await delayed(1, 0);
                                                                 boom();
                                                                 co_return 1;
                                                             }};
class AsyncBuildThrowsBeforeTask : public AsyncNotifier<int> {
public:
    QCoro::Task<int> build(Ref) override { boom(); }
};
class AsyncBuildThrowsAfterSuspension : public AsyncNotifier<int> {
public:
    QCoro::Task<int> build(Ref) override {
        co_await delayed(1, 0);
        boom();
        co_return 1;
    }
};
class SyncBuildThrows : public Notifier<int> {
public:
    int build(Ref) override { boom(); }
};
inline const AsyncNotifierProvider<AsyncBuildThrowsBeforeTask> asyncNotifierThrowsBeforeTask{
    "asyncNotifierThrowsBeforeTask"};
inline const AsyncNotifierProvider<AsyncBuildThrowsAfterSuspension> asyncNotifierThrowsAfterSuspension{
    "asyncNotifierThrowsAfterSuspension"};
inline const NotifierProvider<SyncBuildThrows> notifierThrows{"notifierThrows"};
inline const StreamProvider<int> streamThrows{"streamThrows", [](Ref, StreamEmitter<int>) { boom(); }};

// What a watcher sees once an asynchronous holder settles, twice: the first build and a rebuild.
// "stuck" when it never leaves loading.
template <class P> QString asyncOutcome(ProviderContainer& c, const P& p) {
    int changes = 0;
    auto sub = c.listen(p, [&changes](const auto&) { ++changes; });
    QStringList rounds;
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            c.invalidate(p);
        if (!testsupport::waitFor([&] { return !c.read(p).isLoading(); }, 2000))
            return QStringLiteral("stuck");
        const auto& v = c.read(p);
        // The awaited read fails with the same error, instead of waiting forever.
        rounds << (v.hasError() ? v.error() : QStringLiteral("no error")) + QLatin1Char('/') +
                      testsupport::errorText(testsupport::awaitError(c.future(p), 2000));
    }
    if (changes == 0)
        rounds << QStringLiteral("watcher never told");
    return rounds.join(QLatin1Char(';'));
}

// The same for a synchronous holder: every read rethrows the build's error; none finds an empty value.
template <class P> QString syncOutcome(ProviderContainer& c, const P& p) {
    QStringList rounds;
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            c.invalidate(p);
        QString seen = QStringLiteral("no error");
        try {
            c.read(p);
        } catch (const std::exception& e) {
            seen = QString::fromUtf8(e.what());
        }
        try {
            c.read(p); // the second read of an errored holder
            seen += QStringLiteral("/no error");
        } catch (const std::exception& e) {
            seen += QLatin1Char('/') + QString::fromUtf8(e.what());
        }
        rounds << seen;
    }
    return rounds.join(QLatin1Char(';'));
}

using OutcomeOf = QString (*)(ProviderContainer&);
const QList<QPair<const char*, OutcomeOf>> throwingCases = {
    {"future throws before returning its task",
     [](ProviderContainer& c) { return asyncOutcome(c, futureThrowsBeforeTask); }},
    {"future's dependency throws before the task",
     [](ProviderContainer& c) { return asyncOutcome(c, futureDependencyThrows); }},
    {"future throws inside its coroutine before suspending",
     [](ProviderContainer& c) { return asyncOutcome(c, futureThrowsBeforeSuspension); }},
    {"future throws after its first suspension",
     [](ProviderContainer& c) { return asyncOutcome(c, futureThrowsAfterSuspension); }},
    {"async notifier build throws before returning its task",
     [](ProviderContainer& c) { return asyncOutcome(c, asyncNotifierThrowsBeforeTask); }},
    {"async notifier build throws after suspending",
     [](ProviderContainer& c) { return asyncOutcome(c, asyncNotifierThrowsAfterSuspension); }},
    {"stream builder throws", [](ProviderContainer& c) { return asyncOutcome(c, streamThrows); }},
    {"notifier build throws", [](ProviderContainer& c) { return syncOutcome(c, notifierThrows); }},
    {"value builder throws", [](ProviderContainer& c) { return syncOutcome(c, throwingValue); }},
};

// ---- lifetimes

constexpr LifetimeEvent tripWrite = LifetimeEvent::write("trip");
QMap<QString, int> lifetimeBuilds;

int countBuild(const QString& name) {
    return ++lifetimeBuilds[name];
}
const Provider<int> perUserHolder{"perUser", [](Ref) { return countBuild("perUser"); }};
const Provider<int> wholeRunHolder{"wholeRun", [](Ref) { return countBuild("wholeRun"); }, KeepAlive::Yes,
                                   Lifetime::wholeRun()};
const Provider<int> untilSignOutHolder{"untilSignOut", [](Ref) { return countBuild("untilSignOut"); },
                                       KeepAlive::Yes, Lifetime::untilSignOut()};
const Provider<int> resumeHolder{"resume", [](Ref) { return countBuild("resume"); }, KeepAlive::Yes,
                                 Lifetime::perUser().on(LifetimeEvent::Resume)};
// Like the cash movements: "Atualizar dados" drops it only when a boat is selected.
const Provider<int> boatScopedHolder{"boatScoped", [](Ref) { return countBuild("boatScoped"); },
                                     KeepAlive::Yes,
                                     Lifetime::perUser().on(LifetimeEvent::Refresh, Scope::OnlyWithSubject)};
// Like the payables: keyed by a boat or none ("all boats").
const ProviderFamily<int, std::optional<QString>> boatFamily{
    "boat", [](Ref, std::optional<QString> barco) { return countBuild("boat:" + barco.value_or("-")); },
    KeepAlive::Yes, Lifetime::perUser().on(LifetimeEvent::Refresh, Scope::SubjectAndAll)};
// Like the trip detail: a trip write drops the trip it names.
const ProviderFamily<int, QString> tripFamily{
    "trip", [](Ref, QString id) { return countBuild("trip:" + id); }, KeepAlive::Yes,
    Lifetime::perUser().on(tripWrite, Scope::Subject)};

// Like the trips list: loaded from the service for the signed-in user, kept while the app runs.
int userListBuilds = 0;
const FutureProvider<int> userListHolder{"userList",
                                         [](Ref) -> QCoro::Task<int> {
                                             const int n = ++userListBuilds;
                                             co_await delayed(1, 0);
                                             co_return n;
                                         },
                                         KeepAlive::Yes};

// Like the reports' filters: one settable member per report, kept for the whole run.
const StateProviderFamily<QString, int> choiceFamily{
    "choice", [](Ref, int report) { return QStringLiteral("default %1").arg(report); }, KeepAlive::Yes,
    Lifetime::wholeRun()};

void readLifetimeHolders(ProviderContainer& c) {
    c.read(perUserHolder);
    c.read(wholeRunHolder);
    c.read(untilSignOutHolder);
    c.read(resumeHolder);
    c.read(boatScopedHolder);
    c.read(boatFamily(std::nullopt));
    c.read(boatFamily(QStringLiteral("b1")));
    c.read(boatFamily(QStringLiteral("b2")));
    c.read(tripFamily(QStringLiteral("t1")));
    c.read(tripFamily(QStringLiteral("t2")));
}

// ---- a sign-out with reads out

// Like the payables of one boat, read through those of every boat, both awaited by the dashboard while their
// reads are out: with nobody signed in, each load fails at once.
bool nobodySignedIn = false;
QMap<QString, int> signedOutBuilds;

QCoro::Task<int> readOrRefuse(QString name, int value) {
    if (nobodySignedIn) {
        ++signedOutBuilds[name];
        throw std::runtime_error("nobody is signed in");
    }
    co_return co_await delayed(600000, value); // an answer that never comes before the sign-out
}

const FutureProviderFamily<int, int> everyBoatFamily{
    "everyBoat", [](Ref, int i) { return readOrRefuse(QStringLiteral("every:%1").arg(i), i); }};

QCoro::Task<int> oneBoatOf(Ref ref, int i) {
    ref.watch(everyBoatFamily(i));
    if (nobodySignedIn) {
        ++signedOutBuilds[QStringLiteral("one:%1").arg(i)];
        throw std::runtime_error("nobody is signed in");
    }
    co_return co_await ref.container().future(everyBoatFamily(i));
}
const FutureProviderFamily<int, int> oneBoatFamily{"oneBoat",
                                                   [](Ref ref, int i) { return oneBoatOf(ref, i); }};

class Bell : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void rang();
};

// Awaits the bell twice, noting each wake-up: whether the bell rang or not (a limit passed, the bell went).
QCoro::Task<void> listenTwice(QPointer<Bell> bell, int limitMs, std::shared_ptr<QStringList> heard) {
    for (int i = 0; i < 2; ++i) {
        auto rang = awaitSignal(bell.data(), &Bell::rang, std::chrono::milliseconds(limitMs));
        heard->append(co_await rang ? QStringLiteral("rang") : QStringLiteral("quiet"));
    }
}

} // namespace

class TstState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        clientBuilds = repoBuilds = listBuilds = familyBuilds = disposables = disposedCount = 0;
        delaysFinished = 0;
        script.clear();
        lifetimeBuilds.clear();
        nobodySignedIn = false;
        signedOutBuilds.clear();
    }

    // Whatever stage a builder throws at, the holder ends in its error state, on the first build and on
    // a rebuild, and an awaited read fails with the error instead of waiting.
    void throwingBuildersEndInError_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < throwingCases.size(); ++i)
            QTest::newRow(throwingCases[i].first) << i;
    }
    void throwingBuildersEndInError() {
        QFETCH(int, index);
        ProviderContainer c;
        QCOMPARE(throwingCases[index].second(c), QStringLiteral("boom/boom;boom/boom"));
    }

    // A failed rebuild keeps the earlier data beside the error, as a failed reload does.
    void buildThatThrowsOnRebuildKeepsThePreviousValue() {
        bool fail = false;
        const FutureProvider<int> flaky{"flaky", [&fail](Ref) -> QCoro::Task<int> {
                                            if (fail)
                                                boom();
                                            return delayed(1, 7);
                                        }};
        ProviderContainer c;
        QCOMPARE(testsupport::await(c.future(flaky)), 7);
        auto sub = c.listen(flaky, [](const AsyncValue<int>&) {});
        fail = true;
        c.invalidate(flaky);
        c.flush();
        QVERIFY(!c.read(flaky).isLoading());
        QCOMPARE(c.read(flaky).error(), QStringLiteral("boom"));
        QCOMPARE(c.read(flaky).valueOr(0), 7);
    }

    // Each event drops exactly the holders (and, for keyed ones, the members) that declare it.
    void eventsDropTheHoldersThatDeclareThem_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("dropped");
        const QStringList perUser = {"boat:-",  "boat:b1", "boat:b2", "boatScoped",
                                     "perUser", "resume",  "trip:t1", "trip:t2"};
        QTest::newRow("sign-out: everything but the whole-run holder")
            << "sign-out" << QString() << (perUser + QStringList{"untilSignOut"});
        QTest::newRow("change of organisation: the per-user holders")
            << "organization-change" << QString() << perUser;
        QTest::newRow("resume") << "resume" << QString() << QStringList{"resume"};
        QTest::newRow("refresh without a boat: every boat member")
            << "refresh" << QString() << QStringList{"boat:-", "boat:b1", "boat:b2"};
        QTest::newRow("refresh with a boat: that boat, all boats and the boat-scoped holder")
            << "refresh"
            << "b1" << QStringList{"boat:-", "boat:b1", "boatScoped"};
        QTest::newRow("a write naming a trip drops that trip") << "trip"
                                                               << "t1" << QStringList{"trip:t1"};
        QTest::newRow("a write naming no trip drops no trip") << "trip" << QString() << QStringList{};
    }
    void eventsDropTheHoldersThatDeclareThem() {
        QFETCH(QString, event);
        QFETCH(QString, subject);
        QFETCH(QStringList, dropped);
        const QMap<QString, LifetimeEvent> events = {
            {"sign-out", LifetimeEvent::SignOut},
            {"organization-change", LifetimeEvent::OrganizationChange},
            {"resume", LifetimeEvent::Resume},
            {"refresh", LifetimeEvent::Refresh},
            {"trip", tripWrite}};
        ProviderContainer c;
        readLifetimeHolders(c);
        c.raise(events.value(event, tripWrite), subject.isEmpty() ? std::nullopt : std::optional(subject));
        readLifetimeHolders(c);
        QStringList rebuilt;
        for (auto it = lifetimeBuilds.cbegin(); it != lifetimeBuilds.cend(); ++it) {
            QVERIFY2(it.value() <= 2, qPrintable(it.key()));
            if (it.value() == 2)
                rebuilt << it.key();
        }
        QCOMPARE(rebuilt, dropped);
    }

    // A sign-out leaves no unwatched per-user holder in memory, even a kept-alive one; a watched one is
    // emptied and fetches nothing until it is next read (nobody is signed in); a whole-run one stays.
    void signOutForgetsEvenWhatIsWatched() {
        ProviderContainer c;
        readLifetimeHolders(c);
        int heard = 0;
        auto sub = c.listen(resumeHolder, [&heard](int) { ++heard; });
        c.raise(LifetimeEvent::SignOut);
        QVERIFY(!c.exists(perUserHolder));
        QVERIFY(!c.exists(boatFamily(QStringLiteral("b1"))));
        QVERIFY(!c.exists(untilSignOutHolder));
        QVERIFY(c.exists(wholeRunHolder));
        QCoreApplication::processEvents();
        QCOMPARE(heard, 0);
        QCOMPARE(lifetimeBuilds.value("resume"), 1);
        QCOMPARE(c.read(resumeHolder), 2); // the next read builds afresh
        QCOMPARE(c.read(wholeRunHolder), 1);
        // Once its last watcher goes, the emptied holder leaves too.
        sub.reset();
        c.raise(LifetimeEvent::SignOut);
        c.flush();
        QVERIFY(!c.exists(resumeHolder));
    }

    // The screen on its way out after a sign-out may render once more: its list must not load again
    // for nobody, or the kept-alive holder would outlive the screen. The next sign-in wakes it.
    void leavingScreenDoesNotReloadAfterSignOut() {
        userListBuilds = 0;
        ProviderContainer c;
        auto screen = std::make_unique<QObject>();
        Consumer* consumer = nullptr;
        consumer = new Consumer(c, screen.get(), [&consumer] { consumer->watch(userListHolder); });
        consumer->rebuildNow();
        QTRY_VERIFY(c.read(userListHolder).hasValue());
        c.raise(LifetimeEvent::SignOut);
        consumer->rebuildNow();
        QCoreApplication::processEvents();
        QCOMPARE(userListBuilds, 1);
        QVERIFY(c.read(userListHolder).isLoading());
        screen.reset();
        c.flush();
        QVERIFY(!c.exists(userListHolder));

        // A screen still watching when the next user signs in loads for that user.
        screen = std::make_unique<QObject>();
        consumer = new Consumer(c, screen.get(), [&consumer] { consumer->watch(userListHolder); });
        consumer->rebuildNow();
        QTRY_VERIFY(c.read(userListHolder).hasValue());
        c.raise(LifetimeEvent::SignOut);
        c.wakeAfterSignIn();
        QTRY_COMPARE(c.read(userListHolder).valueOr(0), 3);
    }

    // A change of organisation reloads a watched holder at once, without showing the previous
    // organisation's value while it loads.
    void organizationChangeReloadsWithoutThePreviousValue() {
        ProviderContainer c;
        script = {{1, 10}, {1, 20}};
        QList<bool> heardValue;
        auto sub = c.listen(scriptedProvider,
                            [&heardValue](const AsyncValue<int>& v) { heardValue << v.hasValue(); });
        QTRY_COMPARE(c.read(scriptedProvider).valueOr(0), 10);
        heardValue.clear();
        c.raise(LifetimeEvent::OrganizationChange);
        QVERIFY(c.read(scriptedProvider).isLoading());
        QVERIFY(!c.read(scriptedProvider).hasValue());
        QTRY_COMPARE(c.read(scriptedProvider).valueOr(0), 20);
        QCOMPARE(heardValue, (QList<bool>{false, true}));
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

        // A root change reloads the watched list exactly once, whatever order the rebuilds run in.
        c.set(baseUrlProvider, QStringLiteral("c"));
        c.flush();
        QTRY_COMPARE(c.read(listProvider).valueOr({}), QStringLiteral("list@repo/client:c"));
        testsupport::settle();
        QCOMPARE(listBuilds, 4);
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

    // A member set by one screen is that member's alone: the others keep their own defaults, a watcher
    // hears only its member, and a whole-run member keeps what was set across a sign-out.
    void settableFamilyMembersChangeAlone() {
        ProviderContainer c;
        int heard = 0;
        Consumer consumer(c, nullptr, [&heard] { ++heard; });
        consumer.watch(choiceFamily(2));
        c.set(choiceFamily(1), QStringLiteral("one"));
        c.flush();
        QCoreApplication::processEvents();
        QCOMPARE(heard, 0);
        QCOMPARE(c.read(choiceFamily(1)), QStringLiteral("one"));
        QCOMPARE(c.read(choiceFamily(2)), QStringLiteral("default 2"));
        c.set(choiceFamily(2), QStringLiteral("two"));
        QTRY_COMPARE(heard, 1);
        c.raise(LifetimeEvent::SignOut);
        QCOMPARE(c.read(choiceFamily(1)), QStringLiteral("one"));
        QCOMPARE(c.read(choiceFamily(2)), QStringLiteral("two"));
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
        QTRY_COMPARE(delaysFinished, 2); // the slow build's answer arrives, and is dropped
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
        QCOMPARE(testsupport::await(c.future(scriptedProvider)), 5);
        c.invalidate(scriptedProvider);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, testsupport::await(c.future(scriptedProvider)));
    }

    // A holder awaited when its container ends: the await ends in error, and neither it nor its guard
    // reaches into the freed container, whether the holder had just settled (the wake-up still queued)
    // or was still loading (nothing would ever have woken it).
    void anAwaitOutlivingItsContainerEndsInError_data() {
        QTest::addColumn<bool>("settledFirst");
        QTest::newRow("settled, wake-up queued") << true;
        QTest::newRow("still loading") << false;
    }
    void anAwaitOutlivingItsContainerEndsInError() {
        QFETCH(bool, settledFirst);
        script = {{600000, 1}};
        auto c = std::make_unique<ProviderContainer>();
        auto awaited = c->future(scriptedProvider);
        QVERIFY(c->read(scriptedProvider).isLoading());
        if (settledFirst)
            c->set(scriptedProvider, AsyncValue<int>::data(5));
        c.reset();
        const auto error = testsupport::awaitError(std::move(awaited), 2000);
        QCOMPARE(testsupport::errorText(error), QStringLiteral("provider disposed while awaited"));
    }

    // "Sair" while the dashboard awaits holders whose reads are out, some read through others: each awaited
    // holder is built once for nobody, fails once, and each await ends once, with that failure, whatever
    // order the container meets them in.
    void aSignOutWithReadsOutBuildsEachAwaitedHolderOnce() {
        constexpr int kPairs = 8;
        ProviderContainer c;
        std::vector<QCoro::Task<int>> awaits;
        for (int i = 0; i < kPairs; ++i)
            awaits.push_back(c.future(oneBoatFamily(i)));
        for (int i = 0; i < kPairs; ++i)
            QVERIFY(c.read(everyBoatFamily(i)).isLoading());
        nobodySignedIn = true;
        c.raise(LifetimeEvent::SignOut);
        for (auto& awaited : awaits) {
            const auto error = testsupport::awaitError(std::move(awaited), 5000);
            QCOMPARE(testsupport::errorText(error), QStringLiteral("nobody is signed in"));
        }
        testsupport::settle();
        for (int i = 0; i < kPairs; ++i) {
            QCOMPARE(signedOutBuilds.value(QStringLiteral("one:%1").arg(i)), 1);
            QCOMPARE(signedOutBuilds.value(QStringLiteral("every:%1").arg(i)), 1);
        }
    }

    // A signal awaited from a coroutine wakes it once per await, on a later turn of the loop (never inside
    // the emitter), and never after that await is over: two emissions before the loop turns, a limit that
    // passes, a sender that goes.
    void aSignalAwaitWakesOnceAndNeverLate_data() {
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<QStringList>("heardFirst");
        QTest::addColumn<QStringList>("heardLast");
        QTest::newRow("rung twice before the loop turns")
            << "ring ring" << -1 << QStringList{"rang"} << QStringList{"rang", "rang"};
        QTest::newRow("nothing rings within the limit")
            << "" << 1 << QStringList{"quiet", "quiet"} << QStringList{"quiet", "quiet"};
        QTest::newRow("the bell goes")
            << "drop" << -1 << QStringList{"quiet", "quiet"} << QStringList{"quiet", "quiet"};
    }
    void aSignalAwaitWakesOnceAndNeverLate() {
        QFETCH(QString, events);
        QFETCH(int, limitMs);
        QFETCH(QStringList, heardFirst);
        QFETCH(QStringList, heardLast);
        auto bell = std::make_unique<Bell>();
        auto heard = std::make_shared<QStringList>();
        QCoro::Task<void> listening = listenTwice(QPointer<Bell>(bell.get()), limitMs, heard);
        for (const QString& e : events.split(' ', Qt::SkipEmptyParts)) {
            if (e == QLatin1String("ring"))
                Q_EMIT bell->rang();
            else if (e == QLatin1String("drop"))
                bell.reset();
        }
        QVERIFY(heard->isEmpty());
        QTRY_COMPARE(*heard, heardFirst);
        testsupport::settle();
        QCOMPARE(*heard, heardFirst);
        if (heard->size() < 2)
            Q_EMIT bell->rang();
        QTRY_COMPARE(*heard, heardLast);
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
        testsupport::settle();
        QCOMPARE(renders, 1);

        delete consumer;
        c.set(baseUrlProvider, QStringLiteral("z"));
        testsupport::settle();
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
        QCOMPARE(testsupport::await(c.future(lengthFamily(QStringLiteral("x")))), 99);
    }

    void notifierMutationsReachWatchers() {
        ProviderContainer c;
        QCOMPARE(testsupport::await(c.future(counterProvider)), (QList<int>{1, 2}));
        int changes = 0;
        auto sub = c.listen(counterProvider, [&](const AsyncValue<QList<int>>&) { ++changes; });
        c.notifier(counterProvider).add(3);
        QCOMPARE(changes, 1);
        QCOMPARE(c.read(counterProvider).value(), (QList<int>{1, 2, 3}));
    }
};

QTEST_MAIN(TstState)
#include "tst_state.moc"
