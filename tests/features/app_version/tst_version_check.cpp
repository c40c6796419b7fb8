/*
 * Exercises the periodic version check, the store launcher, the forced-update screen and the
 * recommended-update banner without real time or a real answer. The container built in init()
 * swaps in a hand-moved timer source and fakeAnswer(), which reads the test's AnswerSource through
 * the answers pointer. A test sets that source, moves the clock with advance() and then waits with
 * QTRY_*: ticks run inside advance(), but their results may need the event loop. Source, clock and
 * container are renewed before each test function and data row, so no count or cached answer
 * carries over.
 */
#include "features/app_version/data/version_check_lifecycle.h"
#include "features/app_version/data/version_check_providers.h"
#include "features/app_version/presentation/atualizacao_obrigatoria_screen.h"
#include "features/app_version/presentation/recommended_update_banner.h"
#include "shared/widgets/app_snackbar.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <vector>

namespace {

// A monotonic clock that moves only when the test says, with the periodic timers on it.
class FakeRecheckTimers : public RecheckTimerSource {
public:
    struct Timer {
        std::chrono::milliseconds next;
        std::chrono::milliseconds interval;
        std::function<void()> tick;
        bool alive = true;
    };
    // Holding this object is what keeps the timer going: destroying it clears alive, and the
    // shared record stays valid for the list, which skips it from then on.
    class Handle : public QObject {
    public:
        explicit Handle(std::shared_ptr<Timer> t) : timer(std::move(t)) {}
        ~Handle() override { timer->alive = false; }
        std::shared_ptr<Timer> timer;
    };

    // The first tick comes one full interval after now, not at once: started at 600 s with a 900 s
    // interval, it is due at 1500 s. The caller must hold the returned object, since dropping it
    // stops the timer.
    std::unique_ptr<QObject> startPeriodic(std::chrono::milliseconds interval,
                                           std::function<void()> onTick) override {
        auto timer = std::make_shared<Timer>(Timer{now + interval, interval, std::move(onTick)});
        timers.push_back(timer);
        return std::make_unique<Handle>(timer);
    }

    // Runs due ticks in time order, inside the call. With one 900 s timer started at 0,
    // advance(3600s) ticks at 900, 1800, 2700 and 3600 s. The list is searched afresh after each
    // tick, because a tick may start or stop timers; on equal times the one started earlier goes
    // first.
    void advance(std::chrono::milliseconds by) {
        const auto target = now + by;
        while (true) {
            std::shared_ptr<Timer> due;
            for (const auto& t : timers)
                if (t->alive && t->next <= target && (!due || t->next < due->next))
                    due = t;
            if (!due)
                break;
            // The clock stands at the tick's own time while it runs, so a timer started from a
            // tick counts from there and not from target. Pushing next forward is what ends the
            // loop, which needs an interval above zero.
            now = due->next;
            due->next += due->interval;
            due->tick();
        }
        // Keeps the part of a period left over: after 899 s without a tick, another 1 s reaches
        // the 900 s mark.
        now = target;
    }

    int running() const {
        return int(std::count_if(timers.begin(), timers.end(), [](const auto& t) { return t->alive; }));
    }

    std::chrono::milliseconds now{0};
    std::vector<std::shared_ptr<Timer>> timers;
};

// What the overridden answer source does, and how often it was asked.
struct AnswerSource {
    int checks = 0;
    bool forceUpdate = false;
    bool fail = false;
    bool recommend = false;
    QString storeUrl;
};
// fakeAnswer() is a plain function with no captures, so this pointer is its way to the running
// test's source; it must be set before a check runs.
AnswerSource* answers = nullptr;

QCoro::Task<VersionCheckResponse> fakeAnswer(Ref) {
    // Counted before the possible throw, so a failed check is counted too.
    ++answers->checks;
    if (answers->fail)
        throw std::runtime_error("versão indisponível");
    VersionCheckResponse r = VersionCheckResponse::allowAll();
    r.forceUpdate = answers->forceUpdate;
    r.recommendUpdate = answers->recommend;
    r.storeUrl = answers->storeUrl;
    co_return r;
}

using namespace std::chrono_literals;

} // namespace

class TstVersionCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        source = AnswerSource{};
        answers = &source;
        timers = std::make_shared<FakeRecheckTimers>();
        container = std::make_unique<ProviderContainer>(
            std::vector<Override>{versionCheckProvider.overrideWith(&fakeAnswer),
                                  recheckTimerSourceProvider.overrideWithValue(timers)});
    }
    void cleanup() {
        // The container goes first, so anything it still runs while closing finds answers pointing
        // at a live source.
        container.reset();
        answers = nullptr;
    }

    void buildingMakesNoCheckThenEvery900s() {
        VersionCheckLifecycle watcher(*container);
        watcher.onApplicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(source.checks, 0);
        timers->advance(899s);
        QCOMPARE(source.checks, 0);
        timers->advance(1s);
        QTRY_COMPARE(source.checks, 1);
        timers->advance(900s);
        QTRY_COMPARE(source.checks, 2);
    }

    // The pause begins at 600 s and ends at 4200 s. The return checks at once and starts a new
    // period, due at 5100 s, so 899 s more gives nothing and the next second gives the second
    // check.
    void returnToForegroundChecksOnceThenWaitsAFullPeriod() {
        VersionCheckLifecycle watcher(*container);
        watcher.onApplicationStateChanged(Qt::ApplicationActive);
        timers->advance(600s);
        watcher.onApplicationStateChanged(Qt::ApplicationSuspended);
        QCOMPARE(timers->running(), 0);
        timers->advance(3600s); // paused for an hour: no periodic checks
        QCOMPARE(source.checks, 0);

        watcher.onApplicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(source.checks, 1);
        QCOMPARE(timers->running(), 1);
        timers->advance(899s);
        QCOMPARE(source.checks, 1);
        timers->advance(1s);
        QTRY_COMPARE(source.checks, 2);
    }

    void inactiveAndHiddenKeepTheTimer() {
        VersionCheckLifecycle watcher(*container);
        watcher.onApplicationStateChanged(Qt::ApplicationActive);
        watcher.onApplicationStateChanged(Qt::ApplicationInactive);
        watcher.onApplicationStateChanged(Qt::ApplicationHidden);
        QCOMPARE(timers->running(), 1);
        QCOMPARE(source.checks, 0);
        timers->advance(900s);
        QTRY_COMPARE(source.checks, 1);
    }

    void answerSetsForcedFlagAndFailureKeepsIt() {
        VersionCheckLifecycle watcher(*container);
        QCOMPARE(container->read(forceUpdateRequiredProvider), false);
        source.forceUpdate = true;
        timers->advance(900s);
        QTRY_COMPARE(container->read(forceUpdateRequiredProvider), true);
        source.fail = true;
        timers->advance(900s);
        // The flag is expected to stay true, so it can't be waited on; the count shows that the
        // failing check ran, and processEvents() lets its error arrive before the flag is
        // compared.
        QTRY_COMPARE(source.checks, 2);
        QCoreApplication::processEvents();
        QCOMPARE(container->read(forceUpdateRequiredProvider), true);
        source.fail = false;
        source.forceUpdate = false;
        timers->advance(900s);
        QTRY_COMPARE(container->read(forceUpdateRequiredProvider), false);
    }

    void removedWatcherStopsChecking() {
        {
            VersionCheckLifecycle watcher(*container);
            // Building the watcher starts the timer by itself, with no state change reported.
            QCOMPARE(timers->running(), 1);
        }
        QCOMPARE(timers->running(), 0);
        timers->advance(3600s);
        QCOMPARE(source.checks, 0);
    }

    // In the refused rows the platform would say yes, so a false result can only come from the
    // address check, and calls at 0 shows the launcher was not reached. A platform failure also
    // gives false, but with one call.
    void storeLauncherOpensOnlyHttps_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("platformOpens");
        QTest::addColumn<bool>("launched");
        QTest::addColumn<int>("calls");
        QTest::newRow("https") << "https://loja.example/quillmar" << true << true << 1;
        QTest::newRow("https, platform fails") << "https://loja.example/quillmar" << false << false << 1;
        QTest::newRow("empty") << "" << true << false << 0;
        QTest::newRow("plain http") << "http://loja.example/quillmar" << true << false << 0;
        QTest::newRow("local file") << "file:///usr/bin/env" << true << false << 0;
        QTest::newRow("custom handler") << "ms-settings:windowsupdate" << true << false << 0;
        QTest::newRow("no host") << "https:///x" << true << false << 0;
    }
    void storeLauncherOpensOnlyHttps() {
        QFETCH(QString, address);
        QFETCH(bool, platformOpens);
        QFETCH(bool, launched);
        QFETCH(int, calls);
        int made = 0;
        const UrlLauncher launcher = [&](const QUrl&) {
            ++made;
            return platformOpens;
        };
        QCOMPARE(launchStoreUrl(address, launcher), launched);
        QCOMPARE(made, calls);
    }

    void forcedScreenButtonNeedsAStoreAddress() {
        QWidget window;
        AppSnackbarHost host(&window);
        window.show();
        auto* screen = new AtualizacaoObrigatoriaScreen(*container, &window);
        QTRY_VERIFY(!screen->atualizarButton()->isEnabled()); // the fixed answer has no address

        QList<QUrl> opened;
        bool platformOpens = false;
        // The launcher captures platformOpens by reference, so setting it later changes the
        // outcome of the next click without building another container or screen.
        ProviderContainer withStore({versionCheckProvider.overrideWith(&fakeAnswer),
                                     urlLauncherProvider.overrideWithValue(UrlLauncher([&](const QUrl& url) {
                                         opened << url;
                                         return platformOpens;
                                     }))});
        source.storeUrl = QStringLiteral("https://loja.example/quillmar");
        auto* withAddress = new AtualizacaoObrigatoriaScreen(withStore, &window);
        QTRY_VERIFY(withAddress->atualizarButton()->isEnabled());

        QTest::mouseClick(withAddress->atualizarButton(), Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://loja.example/quillmar"))});
        QCOMPARE(host.currentMessage(), QStringLiteral("Não foi possível abrir a loja. Tente novamente."));

        platformOpens = true;
        // The earlier failure message may still be current, so the count, not the text, tells
        // whether the second click showed anything.
        const int mostradas = host.shownCount();
        QTest::mouseClick(withAddress->atualizarButton(), Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(host.shownCount(), mostradas); // the store opened: nothing to tell
    }

    void forcedScreenNarrowsWithTheWindow_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow phone-like window") << 360;
        QTest::newRow("narrow default") << 400;
        QTest::newRow("wide") << 1280;
    }
    void forcedScreenNarrowsWithTheWindow() {
        // The screen neither holds the window wider than asked nor cuts its message.
        QFETCH(int, width);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* screen = new AtualizacaoObrigatoriaScreen(*container, &window);
        layout->addWidget(screen);
        window.resize(width, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.minimumSizeHint().width() <= width);
        QTRY_COMPARE(window.width(), width);
        auto* message = screen->findChild<QLabel*>(QStringLiteral("message"));
        QVERIFY(message);
        // A wrapped label lower than its heightForWidth() would cut off lines of text.
        QTRY_VERIFY(message->height() >= message->heightForWidth(message->width()));
        for (QWidget* part :
             {static_cast<QWidget*>(message), static_cast<QWidget*>(screen->atualizarButton())}) {
            const QRect inWindow(part->mapTo(&window, QPoint(0, 0)), part->size());
            QVERIFY2(window.rect().contains(inWindow), qPrintable(part->objectName()));
        }
        QVERIFY(screen->atualizarButton()->width() <= AtualizacaoObrigatoriaScreen::kColumnWidth);
    }

    void recommendedBannerShowsUntilDismissed() {
        QWidget window;
        auto* plain = new RecommendedUpdateBanner(*container, &window);
        QTRY_COMPARE(source.checks, 1);
        // The window is never shown, so isVisible() would be false in either case; isHidden()
        // reports the banner's own state.
        QVERIFY(plain->isHidden()); // the answer recommends nothing

        source.recommend = true;
        source.storeUrl = QStringLiteral("https://loja.example/quillmar");
        container->invalidate(versionCheckProvider);
        QTRY_VERIFY(!plain->isHidden());
        QTest::mouseClick(plain->findChild<QPushButton*>(QStringLiteral("dispensar")), Qt::LeftButton);
        QTRY_VERIFY(plain->isHidden());
        QCOMPARE(container->read(recommendedUpdateDismissedProvider), true);
    }

    void fixedAnswerAllowsAll() {
        // No overrides here, so this reads the provider's own answer. The fields are checked as
        // well, because comparing with allowAll() alone would not notice a change in allowAll()
        // itself.
        ProviderContainer plain;
        const VersionCheckResponse answer = testsupport::await(plain.future(versionCheckProvider));
        QCOMPARE(answer, VersionCheckResponse::allowAll());
        QVERIFY(!answer.forceUpdate && !answer.recommendUpdate && answer.storeUrl.isEmpty());
    }

private:
    AnswerSource source;
    std::shared_ptr<FakeRecheckTimers> timers;
    std::unique_ptr<ProviderContainer> container;
};

QTEST_MAIN(TstVersionCheck)
#include "tst_version_check.moc"
