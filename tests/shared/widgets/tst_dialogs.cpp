/*
 * Drives the dialog, sheet, date picker and spinner widgets with simulated keys and clicks, and
 * checks what they answer, where they sit and where the focus goes. Most tests build a Host, open
 * a panel on its screen, wait until the panel is visible, act on it and only then await the task
 * that ask() or pick() returned; awaiting before acting would leave nobody to answer. Form adds a
 * panel full of fields for the tests about unsaved changes. Tests share no widgets, only
 * application-wide state: the active window, the focus and the theme, which is put back to light
 * after each test.
 */
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_text_field.h"
#include "support/stray_windows.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace {

// A window with a screen in it, the way the app opens dialogs for a screen.
struct Host {
    // Declared before screen because the initialiser of screen uses it as the parent. The window
    // owns the screen, so resetting this pointer deletes both.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // A QPointer, since one test deletes the screen on its own and another deletes it with the
    // window; in both cases it turns null instead of dangling.
    QPointer<QWidget> screen = new QWidget(window.get());

    // The resize has to come first, because the screen copies the window's rectangle once. No
    // layout ties them together, so the screen keeps this size when a test resizes the window
    // later.
    explicit Host(QSize size = {1280, 800}) {
        window->resize(size);
        screen->setGeometry(window->rect());
        window->show();
        // Key presses go to the focus widget of the active window.
        QApplication::setActiveWindow(window.get());
    }
    // Gives null when the window has no barrier. Tests rely on the difference: a closed panel that
    // still exists leaves a hidden barrier, while a deleted one must leave none. The window must
    // still exist when this is called.
    QWidget* barrier() const { return window->findChild<QWidget*>(QStringLiteral("appModalBarrier")); }
};

// The final true marks the action as destructive: the tests expect a Danger button that is not the
// default, with the focus starting on the cancel button.
AppConfirmOptions excluir() {
    return {QStringLiteral("Excluir viagem?"), QStringLiteral("Você está prestes a excluir a Viagem 7."),
            QStringLiteral("Excluir"), true};
}

// The counterpart with a final false: the action button is Filled and is the default, so Enter
// confirms it.
AppConfirmOptions salvar() {
    return {QStringLiteral("Salvar?"), QStringLiteral("As mudanças serão enviadas."),
            QStringLiteral("Salvar"), false};
}

// The cell of the calendar grid that shows the given day of the month on display.
QModelIndex cellOf(AppCalendar* calendar, int day) {
    // The calendar draws its days in an inner table view, whose model gives the day number as the
    // cell's data. Row 0 is skipped because it holds the weekday names.
    auto* view = calendar->findChild<QTableView*>();
    auto* model = view->model();
    bool inMonth = false;
    for (int row = 1; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            // Day numbers repeat in the grid, so each "1" flips the flag: the first starts the
            // month shown, the second ends it. March 2025 starts on a Saturday and weeks start on
            // Sunday, so its first row begins with 23 to 28 February; asking for 25 passes over
            // that one and finds the March cell.
            const int shown = model->data(model->index(row, column)).toInt();
            // The days before the first "1" belong to the previous month.
            if (shown == 1)
                inMonth = !inMonth;
            if (inMonth && shown == day)
                return model->index(row, column);
        }
    // An invalid index means that the month on display has no such day, and clickDay checks for
    // it.
    return {};
}

// Clicks the middle of the day's cell. The event goes to the viewport, because that is the widget
// that receives an item view's mouse input and visualRect() is in its coordinates. A failed
// QVERIFY marks the test as failed but returns only from this helper, not from its caller.
void clickDay(AppCalendar* calendar, int day) {
    auto* view = calendar->findChild<QTableView*>();
    const QModelIndex cell = cellOf(calendar, day);
    QVERIFY(cell.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

// A form of each kind of field, in a sheet or a dialog, as the finance sheets build theirs.
struct Form {
    // The panel may be deleted before the Form goes away, so it is held weakly. The field pointers
    // below are plain ones: the panel owns those widgets, and they are valid only while it lives.
    QPointer<AppModalPanel> panel;
    AppTextField* line = nullptr;
    AppTextField* text = nullptr;
    QComboBox* combo = nullptr;
    QCheckBox* check = nullptr;
    AppButton* date = nullptr;
    AppTextField* search = nullptr; // a chooser's search: not form data

    // Adds the fields before the panel is opened, which matters because a panel judges changes
    // against the values its fields had at opening.
    Form(QWidget* screen, bool sheet) {
        QVBoxLayout* body = nullptr;
        if (sheet) {
            auto* s = new AppSheet(screen, QStringLiteral("Despesa avulsa"));
            body = s->bodyLayout();
            panel = s;
        } else {
            auto* d = new AppDialog(screen, QStringLiteral("Acerto de caixa"), QStringLiteral("Registrar"));
            body = d->bodyLayout();
            panel = d;
        }
        line = new AppTextField(QStringLiteral("Descrição"));
        AppTextFieldOptions many;
        // Three lines make this the multi-line kind of field, which is why change() types into its
        // textEdit() and not into a lineEdit().
        many.maxLines = 3;
        text = new AppTextField(QStringLiteral("Justificativa"), many);
        combo = new QComboBox;
        combo->addItems({QStringLiteral("Caixa 13º"), QStringLiteral("Caixa Férias")});
        check = new QCheckBox(QStringLiteral("Entrada"));
        date = new AppButton(QStringLiteral("05/03/2025"), AppButton::Kind::Outlined);
        // A push button has no value of its own, so the date is kept on it as a property. The
        // click handler below moves the text and the property together, from 5 to 6 March.
        date->setProperty(kAppFieldValue, QDate(2025, 3, 5));
        // The button is also the connection's context object, and the lambda copies the pointer
        // instead of capturing the Form, so the handler does not depend on the Form staying alive.
        QObject::connect(date, &QPushButton::clicked, date, [b = date] {
            b->setText(QStringLiteral("06/03/2025"));
            b->setProperty(kAppFieldValue, QDate(2025, 3, 6));
        });
        search = new AppTextField(QStringLiteral("Buscar..."));
        // Text typed here must not count as a change: the "search typed" rows expect the form to
        // close without a question.
        excludeFromUnsavedChanges(search);
        // The list type is spelled out because pointers to different widget classes give the
        // compiler no common type to deduce.
        for (QWidget* w : std::initializer_list<QWidget*>{line, text, combo, check, date, search})
            body->addWidget(w);
    }
    // What the user does to the form.
    void change(const QString& what) const {
        // A name that matches no branch, such as "none", leaves the form untouched, and the
        // "nothing changed" rows depend on that. A QVERIFY that fails in here ends this method
        // only.
        if (what == "line") {
            QTest::keyClicks(line->lineEdit(), QStringLiteral("Gelo extra"));
        } else if (what == "text") {
            QTest::keyClicks(text->textEdit(), QStringLiteral("Falta no fechamento"));
        } else if (what == "combo") {
            combo->setFocus();
            // The combo starts on its first entry, so one Down key selects the second and changes
            // the value as a user would, without opening the list.
            QTest::keyClick(combo, Qt::Key_Down);
        } else if (what == "check") {
            // Clicks near the left edge, where the box is drawn. The layout may stretch the check
            // box far wider than its label, and a click in the middle could then land on empty
            // space that does not toggle it.
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        } else if (what == "date") {
            QTest::mouseClick(date, Qt::LeftButton);
        } else if (what == "search") {
            QTest::keyClicks(search->lineEdit(), QStringLiteral("Gelo"));
        } else if (what == "restored") {
            // Types two letters and erases both, so the field was edited but is empty again as at
            // opening. This tells a comparison of values apart from a mere "was touched" flag.
            QTest::keyClicks(line->lineEdit(), QStringLiteral("ab"));
            QTest::keyClick(line->lineEdit(), Qt::Key_Backspace);
            QTest::keyClick(line->lineEdit(), Qt::Key_Backspace);
        } else if (what == "picked" || what == "pickedSame") {
            // A day chosen in the kit's picker over the form (another one, or the one it opened on).
            auto picked =
                AppDatePickerDialog::pick(panel, QDate(2025, 3, 5), QDate(2020, 1, 1), QDate(2030, 1, 1));
            // pick() hands back a task and not the dialog, so the picker is looked up in the
            // window once it has appeared.
            AppDatePickerDialog* picker = nullptr;
            QTRY_VERIFY((picker = panel->window()->findChild<AppDatePickerDialog*>()) && picker->isVisible());
            // Day 18 differs from the opening day; the OK button accepts 5 March as it stands.
            // Neither result is written into a field here, yet the "picked" rows expect the
            // discard question and the "pickedSame" rows do not, so these rows test the picker's
            // own effect on the form beneath it.
            if (what == "picked")
                clickDay(picker->calendar(), 18);
            else
                picker->actionButton()->click();
            QVERIFY(testsupport::await(std::move(picked)).has_value());
            // Waits until the picker is gone, so that the dismissal that follows reaches the form
            // and not a picker still on top of it.
            QTRY_VERIFY(!panel->window()->findChild<AppDatePickerDialog*>());
        } else if (what == "filled") {
            // The form filled in by the program (a record arriving), not by the user.
            line->setText(QStringLiteral("Carregado"));
            combo->setCurrentIndex(1);
        }
    }
};

} // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data supplies rows. A column name given there must match the QFETCH variable in the test
// exactly, and so must its type.
class TstDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests. If the fonts cannot be registered, Qt Test skips the rest, since
    // text sizes and layout would not be those of the kit.
    void initTestCase() { QVERIFY(registerInterFonts()); }
    // Runs after each test and after each data row, also when one fails, so a dark row of the
    // spinner test cannot colour the tests after it.
    void cleanup() { ThemeContext::instance().setDark(false); }

    // "Cancelar" first and the action second; Enter runs a primary action but never a destructive one.
    void buttonsOrderAndDefault_data() {
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<bool>("enterConfirms");
        QTest::newRow("primary action") << false << true;
        QTest::newRow("destructive action") << true << false;
    }
    void buttonsOrderAndDefault() {
        QFETCH(bool, destructive);
        QFETCH(bool, enterConfirms);
        Host host;
        QPointer<AppDialog> dialog = AppDialog::confirmation(host.screen, destructive ? excluir() : salvar());
        // Opens the dialog and keeps the task. It is awaited only after the key press, which is
        // what produces the answer.
        auto answer = dialog->ask();
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->cancelButton()->text(), QString("Cancelar"));
        // Positions are mapped to the dialog because x() is relative to the direct parent, which
        // need not be the dialog itself.
        QVERIFY(dialog->cancelButton()->mapTo(dialog, QPoint()).x() <
                dialog->actionButton()->mapTo(dialog, QPoint()).x());
        QCOMPARE(dialog->cancelButton()->y(), dialog->actionButton()->y());
        QCOMPARE(dialog->actionButton()->isDefault(), !destructive);
        QCOMPARE(dialog->actionButton()->kind(),
                 destructive ? AppButton::Kind::Danger : AppButton::Kind::Filled);
        QTRY_VERIFY(QApplication::focusWidget());
        // With a destructive action the focus starts on the cancel button, so the Return sent
        // below ends in Cancelled. With a primary action it is the default button that decides.
        if (destructive)
            QCOMPARE(QApplication::focusWidget(), dialog->cancelButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(testsupport::await(std::move(answer)),
                 enterConfirms ? DialogResult::Confirmed : DialogResult::Cancelled);
        QVERIFY(!dialog->isVisible());
        // Answering hides the dialog and its barrier but deletes neither; both are still read
        // here. A dialog from confirmation() stays until its owner or the caller deletes it.
        QVERIFY(!host.barrier()->isVisible());
    }

    // Enter on the destructive button itself, once the keyboard moved there, still does not run it.
    void enterOnAFocusedDestructiveActionDoesNotRunIt() {
        Host host;
        QPointer<AppDialog> dialog = AppDialog::confirmation(host.screen, excluir());
        auto answer = dialog->ask();
        QTRY_VERIFY(dialog->isVisible());
        QTRY_VERIFY(QApplication::focusWidget());
        // The focus starts on the cancel button, so a single Tab reaches the action. The
        // comparison after it makes sure that Return is really tried on the destructive button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->actionButton());
        QTest::keyClick(dialog->actionButton(), Qt::Key_Return);
        QCOMPARE(testsupport::await(std::move(answer)), DialogResult::Cancelled);
    }

    void eachWayOfClosingAnswers_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<DialogResult>("expected");
        QTest::newRow("action") << "action" << DialogResult::Confirmed;
        QTest::newRow("Cancelar") << "cancel" << DialogResult::Cancelled;
        QTest::newRow("Escape") << "escape" << DialogResult::Cancelled;
        QTest::newRow("click outside") << "outside" << DialogResult::Cancelled;
        QTest::newRow("window close") << "close" << DialogResult::Cancelled;
    }
    void eachWayOfClosingAnswers() {
        QFETCH(QString, how);
        QFETCH(DialogResult, expected);
        Host host;
        QPointer<AppDialog> dialog = AppDialog::confirmation(host.screen, salvar());
        // Holds the focus before the dialog opens, so the last check can tell whether closing gave
        // it back.
        QWidget* before = new QPushButton(host.screen);
        before->show();
        before->setFocus();
        auto answer = dialog->ask();
        QTRY_VERIFY(dialog->isVisible());
        // Waits for the focus to move into the dialog, because Escape is sent to whichever widget
        // has it; sent too early it would go to the button on the screen.
        QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
        // The outside click lands 5 pixels from the barrier's top left corner, well clear of the
        // centred dialog. The last branch closes the dialog the way a window is closed.
        if (how == "action")
            dialog->actionButton()->click();
        else if (how == "cancel")
            dialog->cancelButton()->click();
        else if (how == "escape")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (how == "outside")
            QTest::mouseClick(host.barrier(), Qt::LeftButton, {}, QPoint(5, 5));
        else
            dialog->close();
        QCOMPARE(testsupport::await(std::move(answer)), expected);
        // The focus goes back where it was.
        QTRY_COMPARE(host.window->focusWidget(), before);
    }

    // A titled panel opens inside its window: none of its parts shows as a window of its own on the way.
    void aTitledPanelOpensNoWindowOfItsOwn_data() {
        QTest::addColumn<QString>("panel");
        QTest::newRow("dialog") << "dialog";
        QTest::newRow("sheet") << "sheet";
    }
    void aTitledPanelOpensNoWindowOfItsOwn() {
        QFETCH(QString, panel);
        Host host;
        // Watching starts before the panel is built, because a part could show as a window of its
        // own during construction. The host window is allowed, being a real window already.
        testsupport::StrayWindows strays;
        strays.allow(host.window.get());
        QPointer<AppModalPanel> aberto;
        if (panel == "dialog")
            aberto = AppDialog::confirmation(host.screen, salvar());
        else
            aberto = new AppSheet(host.screen, QStringLiteral("Nova despesa"));
        aberto->open();
        QTRY_VERIFY(aberto->isVisible());
        // The title label reports the host as its window, which holds only if the panel is an
        // ordinary child widget and not a top-level window.
        QCOMPARE(aberto->findChild<QLabel*>(QStringLiteral("titulo"))->window(), host.window.get());
        QVERIFY2(strays.seen().isEmpty(), qPrintable(strays.seen().join(QStringLiteral(", "))));
    }

    // Tab and Shift+Tab walk the panel's own controls and never the screen under the barrier, and the keys
    // go back to the control that opened the panel when it closes.
    void tabStaysInsideThePanel_data() {
        QTest::addColumn<QString>("panel");
        QTest::newRow("dialog") << "dialog";
        QTest::newRow("sheet with a form") << "sheet";
        QTest::newRow("date picker") << "picker";
    }
    void tabStaysInsideThePanel() {
        QFETCH(QString, panel);
        Host host;
        // A focusable control under the barrier: if Tab leaked out of the panel, it would have
        // somewhere to land.
        auto* below = new QPushButton(QStringLiteral("abaixo"), host.screen);
        below->show();
        // Has the focus when the panel opens and must have it again at the end of the test.
        auto* abriu = new QPushButton(QStringLiteral("abrir"), host.screen);
        abriu->show();
        abriu->setFocus(Qt::TabFocusReason);
        QPointer<AppModalPanel> aberto;
        // Filled in the picker row only; the dialog and the sheet are opened with open() and have
        // no task to wait for.
        std::optional<QCoro::Task<std::optional<QDate>>> data; // awaited to its end below
        if (panel == "dialog") {
            aberto = AppDialog::confirmation(host.screen, salvar());
            aberto->open();
        } else if (panel == "sheet") {
            auto* sheet = new AppSheet(host.screen, QStringLiteral("Nova despesa"));
            sheet->bodyLayout()->addWidget(new AppTextField(QStringLiteral("Descrição")));
            sheet->bodyLayout()->addWidget(new QComboBox);
            sheet->bodyLayout()->addWidget(new AppButton(QStringLiteral("Salvar"), AppButton::Kind::Filled));
            aberto = sheet;
            aberto->open();
        } else {
            data.emplace(AppDatePickerDialog::pick(host.screen, QDate(2025, 3, 5), QDate(2020, 1, 1),
                                                   QDate(2030, 1, 1)));
            QTRY_VERIFY((aberto = host.window->findChild<AppDatePickerDialog*>()));
        }
        QTRY_VERIFY(aberto->isVisible());
        QTRY_VERIFY(QApplication::focusWidget());
        // The focus is checked after each press and not once at the end, so a step outside is
        // caught even if a later press would come back in. Going both ways covers the wrap from
        // last to first and from first to last.
        for (const auto tecla : {Qt::Key_Tab, Qt::Key_Backtab})
            for (int i = 0; i < 12; ++i) {
                QTest::keyClick(QApplication::focusWidget(), tecla);
                QVERIFY2(aberto->isAncestorOf(QApplication::focusWidget()),
                         qPrintable(QApplication::focusWidget()->objectName()));
            }
        aberto->reject();
        // Rejecting the picker must give an empty date. Awaiting the task also lets it finish
        // before the host goes away.
        if (data)
            QVERIFY(!testsupport::await(std::move(*data)));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(abriu));
    }

    // Whatever takes the dialog away before it is answered, whoever awaits it resumes with Cancelled and
    // nothing of it stays on the window.
    void awaitingResumesCancelledWhenTheDialogGoesAway_data() {
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("panel");
        // Three kinds of panel times three ways of disappearing make nine rows.
        for (const char* panel : {"dialog", "sheet", "picker"}) {
            QTest::addRow("%s: parent screen deleted", panel) << "screen" << panel;
            QTest::addRow("%s: deleted itself", panel) << "panel" << panel;
            QTest::addRow("%s: window deleted", panel) << "window" << panel;
        }
    }
    void awaitingResumesCancelledWhenTheDialogGoesAway() {
        QFETCH(QString, gone);
        QFETCH(QString, panel);
        Host host;
        // Held weakly because the panel is deleted in each row, directly or through its parent;
        // the last check reads this pointer after that.
        QPointer<AppModalPanel> dialog;
        if (panel == "dialog")
            dialog = AppDialog::confirmation(host.screen, excluir());
        else if (panel == "sheet")
            dialog = new AppSheet(host.screen, QStringLiteral("Selecionar barco"));
        else
            dialog =
                new AppDatePickerDialog(host.screen, QDate(2025, 3, 5), QDate(2020, 1, 1), QDate(2030, 1, 1));
        auto answer = dialog->ask();
        QTRY_VERIFY(dialog->isVisible());
        // Deletes the panel through its parent, by itself, or with the whole window, while the
        // task is still pending. The task belongs to the test, so it outlives the panel and can
        // still be awaited.
        if (gone == "screen")
            delete host.screen;
        else if (gone == "panel")
            delete dialog;
        else
            host.window.reset();
        QCOMPARE(testsupport::await(std::move(answer)), DialogResult::Cancelled);
        // With the window gone there is nothing left to look for a barrier in, and barrier() would
        // use a null window, so that row stops at the answer.
        if (host.window) {
            QTRY_VERIFY(!host.barrier());
            QTRY_VERIFY(!dialog);
        }
    }

    // A closed dialog leaves nothing that makes the window's next resize go unheard: its pieces' token
    // watchers are gone, and a screen that rebuilds (installing new watchers) while that resize is being
    // filtered must not shift the window's filter list past the watchers after it.
    void aClosedDialogLeavesEveryResizeHeard() {
        // Counts resizes and returns false so that the event carries on to the window. It is
        // declared before the host and so destroyed after it, which keeps the filter valid while
        // the window is torn down.
        struct ResizeCounter : QObject {
            int resizes = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                resizes += event->type() == QEvent::Resize;
                return false;
            }
        } counter;
        Host host;
        host.window->installEventFilter(&counter); // the oldest filter, last in the window's list
        QWidget* screen = host.screen;
        // Stands in for a screen that rebuilds itself: when the watcher fires, it creates another
        // kit button on the screen in the middle of the event being filtered.
        new TokenContextWatcher(
            screen, [screen] { new AppButton(QStringLiteral("novo"), AppButton::Kind::Filled, screen); });
        QPointer<AppDialog> dialog = AppDialog::confirmation(host.screen, salvar());
        auto answer = dialog->ask();
        QTRY_VERIFY(dialog->isVisible());
        dialog->cancelButton()->click();
        QCOMPARE(testsupport::await(std::move(answer)), DialogResult::Cancelled);
        // The answer only hid the dialog, so it is deleted here to take its watchers away. The
        // barrier must go with it.
        delete dialog;
        QTRY_VERIFY(!host.barrier());
        // Lets leftover events run first, so that the single resize below is the only one due. The
        // counter has been running since it was installed, so a resize earlier in the test would
        // also break the expected count of 1.
        QCoreApplication::processEvents();
        host.window->resize(400, 860);
        QCOMPARE(counter.resizes, 1);
    }

    // The same for any toolkit dialog awaited with the kit's helper (file pickers).
    void awaitingAPlainDialogDeletedWithItsParent() {
        // Resetting the parent deletes the dialog while the helper is already waiting for it, so
        // the answer has to come from the deletion and not from a button.
        auto parent = std::make_unique<QWidget>();
        auto* plain = new QDialog(parent.get());
        plain->open();
        auto answer = awaitDialog(plain);
        parent.reset();
        QCOMPARE(testsupport::await(std::move(answer)), DialogResult::Cancelled);
        // Already gone when awaited: answered at once.
        QCOMPARE(testsupport::await(awaitDialog(nullptr)), DialogResult::Cancelled);
    }

    void confirmHelperAnswers() {
        Host host;
        auto answer = AppDialog::confirm(host.screen, excluir());
        AppDialog* dialog = nullptr;
        // confirm() returns only the task for a yes or no, so the dialog has to be found in the
        // window.
        QTRY_VERIFY((dialog = host.window->findChild<AppDialog*>()));
        QCOMPARE(dialog->title(), QString("Excluir viagem?"));
        QCOMPARE(dialog->findChild<QLabel*>("texto")->text(),
                 QString("Você está prestes a excluir a Viagem 7."));
        dialog->actionButton()->click();
        QVERIFY(testsupport::await(std::move(answer)));
        // confirm() also removes its dialog after the answer, unlike confirmation(), which leaves
        // a hidden one to the caller.
        QTRY_VERIFY(!host.window->findChild<AppDialog*>());
    }

    // Centred, inside the window with a margin on every side, at both widths.
    void dialogFitsTheWindow_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(400, 860);
    }
    void dialogFitsTheWindow() {
        QFETCH(QSize, window);
        Host host(window);
        QPointer<AppDialog> dialog = AppDialog::confirmation(host.screen, excluir());
        dialog->open();
        QTRY_VERIFY(dialog->isVisible());
        // The dialog's geometry includes room for its shadow on each side. That is taken off
        // first, so margins, width and centring are measured on the visible card.
        const QRect card = dialog->geometry().adjusted(AppDialog::kShadowRoom, AppDialog::kShadowRoom,
                                                       -AppDialog::kShadowRoom, -AppDialog::kShadowRoom);
        QVERIFY(card.left() >= AppDialog::kWindowMargin);
        QVERIFY(card.right() <= window.width() - AppDialog::kWindowMargin);
        QVERIFY(card.width() <= AppDialog::kMaxWidth);
        // One pixel of slack, because halving whole numbers can round the two centres apart.
        QVERIFY(qAbs(card.center().x() - window.width() / 2) <= 1);
        QVERIFY(dialog->actionButton()->isVisible());
        // The label must be at least as tall as its wrapped text needs at its actual width;
        // otherwise the last lines would be cut off, most likely in the narrow window.
        QVERIFY(dialog->findChild<QLabel*>("texto")->height() >=
                dialog->findChild<QLabel*>("texto")->heightForWidth(
                    dialog->findChild<QLabel*>("texto")->width()));
    }

    // ---------------------------------------------------------------------------------------- date picker

    void pickerNamesInPortuguese() {
        Host host;
        // The picker lives on the stack although the screen is its parent. It is declared after
        // the host so that it is destroyed first and leaves the parent's child list before the
        // parent deletes its children.
        AppDatePickerDialog picker(host.screen, QDate(2025, 3, 5), QDate(2020, 1, 1), QDate(2030, 1, 1));
        QCOMPARE(picker.calendar()->monthTitle(), QString("março de 2025"));
        // The letters start with Sunday, an order that cellOf depends on only through the rows it
        // reads. 5 March 2025 is a Wednesday, hence "qua." in the header below.
        QCOMPARE(picker.calendar()->weekdayNames(), (QStringList{"D", "S", "T", "Q", "Q", "S", "S"}));
        QCOMPARE(picker.calendar()->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
        QCOMPARE(picker.headerText(), QString("qua., 5 de mar. de 2025"));
        QCOMPARE(picker.findChild<QToolButton*>("mesAno")->text(), QString("março de 2025"));
        QCOMPARE(picker.cancelButton()->text(), QString("Cancelar"));
        QCOMPARE(picker.actionButton()->text(), QString("OK"));
        picker.calendar()->showNextMonth();
        QCOMPARE(picker.calendar()->monthTitle(), QString("abril de 2025"));
    }

    // The ranges the app's date fields use: the picker opens on the nearest day inside, lists exactly those
    // years and stops its month arrows at the ends.
    void pickerKeepsToItsRange_data() {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDate>("opensOn");
        QTest::newRow("close trip, inside")
            << QDate(2025, 3, 5) << QDate(2020, 1, 1) << QDate(2030, 1, 1) << QDate(2025, 3, 5);
        QTest::newRow("departure card, after the range")
            << QDate(2031, 6, 1) << QDate(2020, 1, 1) << QDate(2030, 1, 1) << QDate(2030, 1, 1);
        QTest::newRow("trip edit, before the range")
            << QDate(2019, 1, 1) << QDate(2020, 1, 1) << QDate(2035, 1, 1) << QDate(2020, 1, 1);
        QTest::newRow("due date") << QDate(2026, 2, 10) << QDate(2024, 1, 1) << QDate(2028, 1, 1)
                                  << QDate(2026, 2, 10);
        QTest::newRow("payments") << QDate(2099, 12, 31) << QDate(2020, 1, 1) << QDate(2100, 1, 1)
                                  << QDate(2099, 12, 31);
    }
    void pickerKeepsToItsRange() {
        QFETCH(QDate, initial);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QDate, opensOn);
        Host host;
        AppDatePickerDialog picker(host.screen, initial, first, last);
        QCOMPARE(picker.selectedDate(), opensOn);
        QCOMPARE(picker.calendar()->minimumDate(), first);
        QCOMPARE(picker.calendar()->maximumDate(), last);
        // Both end years count, even when only one day of the last year is in range: 2020-01-01 to
        // 2030-01-01 gives eleven years, 2020 to 2030.
        QList<int> years;
        for (int y = first.year(); y <= last.year(); ++y)
            years.append(y);
        QCOMPARE(picker.years(), years);
        auto* previous = picker.findChild<QToolButton*>("mesAnterior");
        auto* next = picker.findChild<QToolButton*>("proximoMes");
        // On the page of the first allowed month only the way forward is open; on that of the last
        // month, only the way back.
        picker.calendar()->setCurrentPage(first.year(), first.month());
        QVERIFY(!previous->isEnabled());
        QVERIFY(next->isEnabled());
        picker.calendar()->setCurrentPage(last.year(), last.month());
        QVERIFY(previous->isEnabled());
        QVERIFY(!next->isEnabled());
        // A year chosen from the list keeps the month, within the range.
        picker.calendar()->setCurrentPage(first.year() + 1, 6);
        picker.setChoosingYear(true);
        QVERIFY(picker.isChoosingYear());
        picker.chooseYear(last.year());
        QVERIFY(!picker.isChoosingYear());
        QCOMPARE(picker.calendar()->yearShown(), last.year());
        // The page was on June, but each row's range ends on 1 January, so June of the last year
        // is out of reach. The expected month is min(6, 1) = 1, January.
        QCOMPARE(picker.calendar()->monthShown(), std::min(6, last.month()));
    }

    // One click on a day is the answer; "OK" answers the day chosen with the keyboard; "Cancelar" none.
    void pickerAnswers_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QDate>("expected"); // invalid = none
        QTest::newRow("one click on a day") << "click" << QDate(2025, 3, 18);
        QTest::newRow("OK after moving a day with the keyboard") << "ok" << QDate(2025, 3, 6);
        QTest::newRow("Enter on the keyboard's day") << "enter" << QDate(2025, 3, 6);
        QTest::newRow("Cancelar") << "cancel" << QDate();
        QTest::newRow("Escape") << "escape" << QDate();
        QTest::newRow("a click on a day out of range does nothing, then Cancelar") << "outOfRange" << QDate();
    }
    void pickerAnswers() {
        QFETCH(QString, how);
        QFETCH(QDate, expected);
        Host host({400, 860});
        // The out-of-range row ends the range on 10 March, so day 20 is still drawn on the page
        // shown but cannot be chosen.
        auto answer = AppDatePickerDialog::pick(host.screen, QDate(2025, 3, 5), QDate(2020, 1, 1),
                                                how == "outOfRange" ? QDate(2025, 3, 10) : QDate(2030, 1, 1));
        AppDatePickerDialog* picker = nullptr;
        QTRY_VERIFY((picker = host.window->findChild<AppDatePickerDialog*>()));
        QTRY_VERIFY(picker->isVisible());
        auto* grid = picker->calendar()->findChild<QTableView*>();
        if (how == "click") {
            clickDay(picker->calendar(), 18);
        } else if (how == "ok" || how == "enter") {
            // The grid needs the focus for its arrow keys. One step right goes from 5 to 6 March,
            // and the picker must stay open until OK or Enter confirms it.
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Right);
            QCOMPARE(picker->selectedDate(), QDate(2025, 3, 6));
            QVERIFY(picker->isVisible()); // moving is not picking
            if (how == "ok")
                picker->actionButton()->click();
            else
                QTest::keyClick(grid, Qt::Key_Return);
        } else if (how == "cancel") {
            picker->cancelButton()->click();
        } else if (how == "escape") {
            QTRY_VERIFY(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            clickDay(picker->calendar(), 20);
            QVERIFY(picker->isVisible());
            // The refused click must leave the selection on the opening day as well as keep the
            // picker open.
            QCOMPARE(picker->selectedDate(), QDate(2025, 3, 5));
            picker->cancelButton()->click();
        }
        const std::optional<QDate> picked = testsupport::await(std::move(answer));
        // No answer becomes an invalid QDate, which equals the invalid date that the cancelling
        // rows expect.
        QCOMPARE(picked.value_or(QDate()), expected);
        QTRY_VERIFY(!host.window->findChild<AppDatePickerDialog*>());
    }

    // Escape and a click outside close a form whose fields hold what they held when it opened; once the
    // user changed one, they ask "Descartar alterações?" first: "Cancelar" keeps the form and what was
    // typed, "Descartar" closes it.
    void dismissingAChangedFormAsksFirst_data() {
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("how"); // "escape" or "outside"
        QTest::addColumn<bool>("asks");
        // Two kinds of panel, two ways of dismissing and eleven cases (six that ask, five that do
        // not) make 44 rows.
        for (const bool sheet : {true, false}) {
            const char* kind = sheet ? "sheet" : "dialog";
            for (const char* how : {"escape", "outside"}) {
                for (const char* change : {"line", "text", "combo", "check", "date", "picked"})
                    QTest::addRow("%s, %s changed, %s", kind, change, how) << sheet << change << how << true;
                QTest::addRow("%s, nothing changed, %s", kind, how) << sheet << "none" << how << false;
                QTest::addRow("%s, typed and erased, %s", kind, how) << sheet << "restored" << how << false;
                QTest::addRow("%s, filled by the program, %s", kind, how)
                    << sheet << "filled" << how << false;
                QTest::addRow("%s, same day picked, %s", kind, how) << sheet << "pickedSame" << how << false;
                QTest::addRow("%s, search typed, %s", kind, how) << sheet << "search" << how << false;
            }
        }
    }
    void dismissingAChangedFormAsksFirst() {
        QFETCH(bool, sheet);
        QFETCH(QString, change);
        QFETCH(QString, how);
        QFETCH(bool, asks);
        // The sheet is tried in the wide window, where it sits at the right edge, and the dialog
        // in the narrow one. Both leave the barrier's top left corner free for the outside click.
        Host host(sheet ? QSize(1280, 800) : QSize(400, 860));
        Form form(host.screen, sheet);
        auto answer = form.panel->ask();
        QTRY_VERIFY(form.panel->isVisible());
        form.change(change);
        // Kept to prove that answering "Cancelar" loses nothing. It holds text only in the rows
        // that put something in the first field; in the others it is empty.
        const QString typed = form.line->text();
        // Used twice, once for each answer to the question. Escape goes to the focus widget, or to
        // the panel itself when nothing has the focus.
        const auto dismiss = [&] {
            if (how == "escape")
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.panel.data(),
                                Qt::Key_Escape);
            else
                QTest::mouseClick(form.panel->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
        };
        dismiss();
        // An unchanged form closes at once with Cancelled and must not have raised the question;
        // the rest of the test is for changed forms only.
        if (!asks) {
            QCOMPARE(testsupport::await(std::move(answer)), DialogResult::Cancelled);
            QVERIFY(!form.panel->discardQuestion());
            return;
        }
        QTRY_VERIFY(form.panel->discardQuestion() && form.panel->discardQuestion()->isVisible());
        // discardQuestion() does not return an AppDialog pointer, so the cast is needed to reach
        // the title and buttons.
        auto* question = qobject_cast<AppDialog*>(form.panel->discardQuestion());
        QCOMPARE(question->title(), QStringLiteral("Descartar alterações?"));
        QCOMPARE(question->cancelButton()->text(), QStringLiteral("Cancelar"));
        QCOMPARE(question->actionButton()->text(), QStringLiteral("Descartar"));
        // Enter on the question keeps the form: discarding is never the default.
        QVERIFY(question->cancelButton()->isDefault());
        QVERIFY(form.panel->isVisible());
        question->cancelButton()->click();
        // The first question must be gone before the form is dismissed again, or the next wait
        // could be satisfied by the old one. For the same reason the second question is fetched
        // afresh and the earlier pointer is not reused.
        QTRY_VERIFY(!form.panel->discardQuestion());
        QVERIFY(form.panel->isVisible());
        QCOMPARE(form.line->text(), typed);
        dismiss();
        QTRY_VERIFY(form.panel->discardQuestion() && form.panel->discardQuestion()->isVisible());
        qobject_cast<AppDialog*>(form.panel->discardQuestion())->actionButton()->click();
        QCOMPARE(testsupport::await(std::move(answer)), DialogResult::Cancelled);
        QTRY_VERIFY(!form.panel->isVisible());
    }

    // Escape in an open drop-down closes the drop-down, and in a date picker opened from the form closes the
    // picker: the form stays, and asks nothing.
    void escapeInsideADropDownOrPickerClosesOnlyThat() {
        Host host;
        Form form(host.screen, true);
        form.panel->open();
        QTRY_VERIFY(form.panel->isVisible());
        // Makes the form count as changed, so that an Escape reaching it by mistake would raise
        // the question and be noticed.
        form.change("line");
        form.combo->showPopup();
        QTRY_VERIFY(form.combo->view()->isVisible());
        QTest::keyClick(form.combo->view(), Qt::Key_Escape);
        QTRY_VERIFY(!form.combo->view()->isVisible());
        // Lets pending events run before checking that nothing happened; a question that came up a
        // moment later would otherwise be missed.
        testsupport::settle();
        QVERIFY(form.panel->isVisible());
        QVERIFY(!form.panel->discardQuestion());
        // The drop-down is a window of its own and may have taken the activation, so the host is
        // made active again before the picker needs the keyboard.
        QApplication::setActiveWindow(host.window.get());
        auto picked =
            AppDatePickerDialog::pick(form.panel, QDate(2025, 3, 5), QDate(2020, 1, 1), QDate(2030, 1, 1));
        AppDatePickerDialog* picker = nullptr;
        QTRY_VERIFY((picker = host.window->findChild<AppDatePickerDialog*>()) && picker->isVisible());
        // Waits until the focus is inside the picker, so that Escape is sent there and not to the
        // form.
        QTRY_VERIFY(picker->isAncestorOf(host.window->focusWidget()));
        QTest::keyClick(host.window->focusWidget(), Qt::Key_Escape);
        QCOMPARE(testsupport::await(std::move(picked)), std::optional<QDate>());
        testsupport::settle();
        QVERIFY(form.panel->isVisible());
        QVERIFY(!form.panel->discardQuestion());
        // The text typed before both Escapes is still there, so the form was neither closed nor
        // reset.
        QCOMPARE(form.line->text(), QStringLiteral("Gelo extra"));
    }

    // The date fields' button is the kit's drawn glyph, not a character the font may not have.
    void dateFieldButtonIsADrawnGlyph() {
        // The button comes without a parent, so the test has to own it.
        std::unique_ptr<QToolButton> button(appDateFieldButton());
        QCOMPARE(button->objectName(), QString("calendario"));
        QVERIFY(button->text().isEmpty());
        QVERIFY(!button->icon().isNull());
        const QImage image = button->icon().pixmap(20, 20).toImage();
        // Counts pixels that are more than half opaque. Over 20 of them in an icon of 20 by 20
        // shows that something is drawn, since an icon can be non-null and still be blank.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixelColor(x, y).alpha() > 128;
        QVERIFY(inked > 20);
    }

    // ---------------------------------------------------------------------------------------- sheet

    void sheetSitsAtTheSideOrBottom_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("side");
        QTest::newRow("wide: side sheet") << QSize(1280, 800) << true;
        QTest::newRow("narrow: bottom sheet") << QSize(400, 860) << false;
    }
    void sheetSitsAtTheSideOrBottom() {
        QFETCH(QSize, window);
        QFETCH(bool, side);
        Host host(window);
        QPointer<AppSheet> sheet = new AppSheet(host.screen, QStringLiteral("Selecionar barco"));
        sheet->bodyLayout()->addWidget(new QLabel(QStringLiteral("Estrela do Mar")));
        // The content is added before opening, because the narrow sheet takes its height from it.
        auto answer = sheet->ask();
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->isSideSheet(), side);
        const QRect g = sheet->geometry();
        // QRect's right() and bottom() name the last pixel inside, one less than the size: 1279 in
        // a window 1280 wide, 859 in one 860 high.
        if (side) {
            QCOMPARE(g.right(), window.width() - 1);
            QCOMPARE(g.height(), window.height());
            QCOMPARE(g.width(), AppSheet::kSideWidth);
        } else {
            QCOMPARE(g.bottom(), window.height() - 1);
            QCOMPARE(g.width(), window.width());
            QVERIFY(g.height() < window.height() / 2); // as tall as its content
        }
        // It switches live when the window crosses the breakpoint.
        host.window->resize(side ? QSize(400, 860) : QSize(1280, 800));
        // Waits, since the switch follows the resize. Both forms touch the right edge, one as a
        // side sheet and one at full width, so the same check below serves either direction.
        QTRY_COMPARE(sheet->isSideSheet(), !side);
        QTRY_COMPARE(sheet->geometry().right(), host.window->width() - 1);
        sheet->accept();
        QCOMPARE(testsupport::await(std::move(answer)), DialogResult::Confirmed);
    }

    // ---------------------------------------------------------------------------------------- spinner

    void spinnerTurnsOnlyWhileShownInTheThemeColour_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void spinnerTurnsOnlyWhileShownInTheThemeColour() {
        QFETCH(bool, dark);
        // Set before the widgets are built, so the spinner starts out in the theme under test.
        ThemeContext::instance().setDark(dark);
        QWidget window;
        window.resize(400, 860);
        auto* layout = new QVBoxLayout(&window);
        // Returns a container with the spinner inside, which is why the spinner is looked up by
        // name and the centring is measured against the container.
        auto* loading = AppSpinner::centred(QStringLiteral("carregando"));
        layout->addWidget(loading);
        auto* spinner = loading->findChild<AppSpinner*>("spinner");
        // Not shown yet, so it must not be turning; a hidden spinner that runs would keep the
        // application busy for nothing.
        QVERIFY(!spinner->isSpinning());
        window.show();
        QTRY_VERIFY(spinner->isSpinning());
        // Centred in the room it was given.
        QTRY_VERIFY(qAbs(spinner->geometry().center().y() - loading->height() / 2) <= 1);
        QVERIFY(qAbs(spinner->geometry().center().x() - loading->width() / 2) <= 1);
        // The expected colour is asked for in the spinner's own context, so the same check holds
        // for the light and the dark row.
        const QColor primary = AppColorsCtx::col(spinner).primary();
        const QImage image = spinner->grab().toImage();
        bool found = false;
        // Stops at the first pixel of exactly the primary colour. One is enough, because smoothed
        // edges blend into the background and would not match.
        for (int y = 0; y < image.height() && !found; ++y)
            for (int x = 0; x < image.width() && !found; ++x)
                found = image.pixelColor(x, y).rgb() == primary.rgb();
        QVERIFY(found);
        // Hides the container and not the spinner itself, so stopping must also work when an
        // ancestor goes out of sight. It is checked at once, without waiting.
        loading->hide();
        QVERIFY(!spinner->isSpinning());
    }
};

// Provides main() with a QApplication and runs the slots above. The .moc include after it is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
