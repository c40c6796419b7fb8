/*
 * Drives an async action button through real clicks and direct handleTap() calls, and checks its
 * busy state, label, opacity and where failures end up. Most tests hold the operation at a Gate,
 * assert while it is suspended, then open the gate and let the event loop finish the work.
 * failureOf() turns a running task into an exception pointer, null on success, and messageOf()
 * turns that into text to compare. A gate's signal is not remembered, so open() has an effect only
 * once the operation is already waiting on it.
 */
#include "design/tokens/app_typography.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_icons.h"
#include "support/wait.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QTimer>
#include <QTest>
#include <stdexcept>

namespace {

// Holds an operation open until the test releases it.
class Gate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// The awaitable is named: built inside the co_await, g++ 12 destroys it wrongly across the suspension.
QCoro::Task<void> untilOpened(Gate& gate) {
    auto opened = qCoro(&gate, &Gate::opened);
    co_await opened;
}

// Leaves enabled and busyLabel at their defaults; tests that need other values set them on the
// returned options before building the button.
AppAsyncActionButtonOptions baseOptions(AsyncAction action) {
    AppAsyncActionButtonOptions o;
    o.label = QStringLiteral("Gerar PDF");
    o.icon = appIcon(AppGlyph::Document);
    o.action = std::move(action);
    o.fill = QColor(0xFF2563EB);
    o.foreground = Qt::white;
    o.border = QColor(0xFF2563EB);
    return o;
}

// QCoro 0.8's waitFor never returns when the task throws: wait here and hand the failure back instead.
QCoro::Task<void> catching(QCoro::Task<void> task, bool* done, std::exception_ptr* failure) {
    try {
        co_await std::move(task);
    } catch (...) {
        *failure = std::current_exception();
    }
    *done = true;
}

std::exception_ptr failureOf(QCoro::Task<void> task) {
    bool done = false;
    std::exception_ptr failure;
    auto running = catching(std::move(task), &done, &failure);
    // The wait has to keep the event loop turning for timers and signals to resume the task. On a
    // timeout the process ends here: returning would leave the suspended coroutine with pointers
    // to this frame's dead locals.
    if (!testsupport::waitFor([&done] { return done; }, 5000))
        qFatal("the operation never ended");
    return failure;
}

// A null pointer gives an empty string, the same as a success; an exception not derived from
// std::exception passes through to the caller.
QString messageOf(std::exception_ptr failure) {
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

class TstAsyncActionButton : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(registerInterFonts()); }
    void doubleTapRunsTheOperationOnce();
    void failureLeavesIdleAndGoesToTheCaller();
    void clickFailureGoesToTheUncaughtHandler();
    void inertButtonsAreDimmedAndIgnoreTaps_data();
    void inertButtonsAreDimmedAndIgnoreTaps();
    void disabledWhileBusyStaysBusyThenDims();
    void busyLabelDefaultsToAguarde();
    void removedWhileBusyLetsTheOperationFinish();
};

void TstAsyncActionButton::doubleTapRunsTheOperationOnce() {
    Gate gate;
    int runs = 0;
    AppAsyncActionButton button(baseOptions([&gate, &runs]() -> QCoro::Task<void> {
        ++runs;
        co_await untilOpened(gate);
    }));
    button.resize(300, 48);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    click(&button);
    // Busy before the operation's first wait, in the same turn as the tap.
    QVERIFY(button.isBusy());
    click(&button);
    // The gate is still closed, so this can end within the time limit only if the second tap does
    // not wait for the first operation.
    QVERIFY(!failureOf(button.handleTap())); // a direct second tap returns at once
    QCOMPARE(runs, 1);
    gate.open();
    QTRY_VERIFY(!button.isBusy());
    click(&button);
    QCOMPARE(runs, 2);
    gate.open();
    QTRY_VERIFY(!button.isBusy());
}

void TstAsyncActionButton::failureLeavesIdleAndGoesToTheCaller() {
    // Thrown by the callback before it returns a task.
    AppAsyncActionButton atOnce(
        baseOptions([]() -> QCoro::Task<void> { throw std::runtime_error("sem viewer"); }));
    QCOMPARE(messageOf(failureOf(atOnce.handleTap())), QStringLiteral("sem viewer"));
    QVERIFY(!atOnce.isBusy());
    QVERIFY(atOnce.isInteractive());

    // Thrown by the task after a wait.
    Gate gate;
    AppAsyncActionButton later(baseOptions([&gate]() -> QCoro::Task<void> {
        co_await untilOpened(gate);
        throw std::runtime_error("falhou");
    }));
    // Opening is delayed because handleTap() is called on the next line: a signal sent now would
    // find nobody waiting. The timer fires once failureOf() runs the event loop.
    QTimer::singleShot(10, &gate, &Gate::open);
    QCOMPARE(messageOf(failureOf(later.handleTap())), QStringLiteral("falhou"));
    QVERIFY(!later.isBusy());
    QCOMPARE(later.shownLabel(), QStringLiteral("Gerar PDF"));
}

void TstAsyncActionButton::clickFailureGoesToTheUncaughtHandler() {
    QStringList uncaught;
    AppAsyncActionButton::setUncaughtErrorHandler([&uncaught](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            uncaught << QString::fromUtf8(e.what());
        }
    });
    AppAsyncActionButton button(baseOptions([]() -> QCoro::Task<void> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        throw std::runtime_error("Erro ao gerar PDF");
    }));
    button.resize(300, 48);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    click(&button);
    QTRY_COMPARE(uncaught, QStringList{QStringLiteral("Erro ao gerar PDF")});
    QVERIFY(!button.isBusy());
    // The handler is static and refers to this test's local list, so leaving it set would let a
    // later failure write to a destroyed object.
    AppAsyncActionButton::setUncaughtErrorHandler({});
}

void TstAsyncActionButton::inertButtonsAreDimmedAndIgnoreTaps_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hasAction");
    QTest::newRow("disabled") << false << true;
    QTest::newRow("no action") << true << false;
}

void TstAsyncActionButton::inertButtonsAreDimmedAndIgnoreTaps() {
    QFETCH(bool, enabled);
    QFETCH(bool, hasAction);
    int runs = 0;
    // The lambda is wrapped explicitly so that both branches have one type; a default-built
    // AsyncAction stands for a button with no action.
    auto options = baseOptions(hasAction ? AsyncAction([&runs]() -> QCoro::Task<void> {
        ++runs;
        co_return;
    })
                                         : AsyncAction());
    options.enabled = enabled;
    AppAsyncActionButton button(options);
    button.resize(300, 48);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QCOMPARE(button.contentOpacity(), AppAsyncActionButton::kDisabledOpacity);
    click(&button);
    // Calling handleTap() directly bypasses mouse delivery, so the refusal must come from the
    // handler too, and it ends without an error.
    QVERIFY(!failureOf(button.handleTap()));
    QCOMPARE(runs, 0);
    QVERIFY(!button.isBusy());
}

void TstAsyncActionButton::disabledWhileBusyStaysBusyThenDims() {
    Gate gate;
    AppAsyncActionButton button(baseOptions([&gate]() -> QCoro::Task<void> { co_await untilOpened(gate); }));
    auto task = button.handleTap();
    QVERIFY(button.isBusy());
    button.setActionEnabled(false);
    // Disabling during a run does not dim the button yet; the dimmed opacity is expected only
    // after the gate opens and the task ends.
    QCOMPARE(button.contentOpacity(), 1.0);
    QCOMPARE(button.shownLabel(), QStringLiteral("Aguarde..."));
    gate.open();
    QVERIFY(!failureOf(std::move(task)));
    QVERIFY(!button.isBusy());
    QCOMPARE(button.contentOpacity(), AppAsyncActionButton::kDisabledOpacity);
}

void TstAsyncActionButton::busyLabelDefaultsToAguarde() {
    Gate gate;
    auto options = baseOptions([&gate]() -> QCoro::Task<void> { co_await untilOpened(gate); });
    // Covers the override; the default busy text is asserted in
    // disabledWhileBusyStaysBusyThenDims().
    options.busyLabel = QStringLiteral("Gerando...");
    AppAsyncActionButton custom(options);
    auto task = custom.handleTap();
    QCOMPARE(custom.shownLabel(), QStringLiteral("Gerando..."));
    gate.open();
    QVERIFY(!failureOf(std::move(task)));
    QCOMPARE(custom.shownLabel(), QStringLiteral("Gerar PDF"));
}

void TstAsyncActionButton::removedWhileBusyLetsTheOperationFinish() {
    Gate gate;
    bool finished = false;
    auto* button = new AppAsyncActionButton(baseOptions([&gate, &finished]() -> QCoro::Task<void> {
        co_await untilOpened(gate);
        finished = true; // the captures outlive the button: the button's frame holds the callable
    }));
    auto task = button->handleTap();
    // Deleted while the operation is suspended at the gate, so the rest of handleTap() resumes
    // without its button and must still end without a failure.
    delete button;
    gate.open();
    QVERIFY(!failureOf(std::move(task)));
    QVERIFY(finished);
}

QTEST_MAIN(TstAsyncActionButton)
#include "tst_async_action_button.moc"
