// Where the keys go when what has them goes away, and the kit's pieces that take them from the keyboard: a
// control hidden, its part hidden, deleted or disabled under the keys; a page swapped inside a screen; the
// choice list, the page's stock buttons on Enter, the data table's focus and the date picker's years.
#include "shared/widgets/app_choice_list.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_focus_keeper.h"
#include "shared/widgets/app_keyed_rows.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_style.h"
#include "support/wait.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// A screen's page: a button before, a row of three buttons, a button after.
struct Page {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPushButton* before = new QPushButton(QStringLiteral("antes"));
    QWidget* row = new QWidget;
    QPushButton* a = new QPushButton(QStringLiteral("a"));
    QPushButton* b = new QPushButton(QStringLiteral("b"));
    QPushButton* c = new QPushButton(QStringLiteral("c"));
    QPushButton* after = new QPushButton(QStringLiteral("depois"));

    Page() {
        // On a screen's page, where the keys are kept.
        auto* outer = new QVBoxLayout(window.get());
        auto* page = new AppPageScaffold;
        outer->addWidget(page);
        auto* content = new QWidget;
        page->addSection(content);
        auto* column = new QVBoxLayout(content);
        column->addWidget(before);
        auto* line = new QHBoxLayout(row);
        for (QPushButton* w : {a, b, c})
            line->addWidget(w);
        column->addWidget(row);
        column->addWidget(after);
        window->show();
        QApplication::setActiveWindow(window.get());
        b->setFocus(Qt::TabFocusReason);
    }
};

QWidget* focus() {
    return QApplication::focusWidget();
}

} // namespace

class TstFocusKeeping : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        AppStyle::install();
        AppFocusKeeper::install();
    }

    // A control that goes while it has the keys hands them to the control nearest its place still shown,
    // never to nothing (the next Tab would start at the window's first stop).
    // A deleted control leaves no place behind: the keys go to a control of the part it was in.
    void theKeysGoNextToWhatWent_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("hidden") << "hidden" << QStringList{"c"};
        QTest::newRow("its part hidden") << "part hidden" << QStringList{"depois"};
        QTest::newRow("deleted") << "deleted" << QStringList{"a", "c"};
    }
    void theKeysGoNextToWhatWent() {
        QFETCH(QString, what);
        QFETCH(QStringList, expected);
        Page p;
        QTRY_COMPARE(focus(), static_cast<QWidget*>(p.b));
        if (what == QLatin1String("hidden"))
            p.b->hide();
        else if (what == QLatin1String("part hidden"))
            p.row->hide();
        else
            delete p.b;
        QTRY_VERIFY(qobject_cast<QPushButton*>(focus()));
        QVERIFY2(expected.contains(static_cast<QPushButton*>(focus())->text()),
                 qPrintable(static_cast<QPushButton*>(focus())->text()));
    }

    // A control disabled while it has the keys (its write runs) keeps them waiting nearby: Enter does
    // nothing, Tab and Shift+Tab go on from its place, and they come back to it once it is enabled again
    // unless the user moved on.
    void aDisabledControlHasTheKeysBack_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("enabled again") << 0 << "b";
        QTest::newRow("Tab meanwhile") << int(Qt::Key_Tab) << "c";
        QTest::newRow("Shift+Tab meanwhile") << int(Qt::Key_Backtab) << "a";
    }
    void aDisabledControlHasTheKeysBack() {
        QFETCH(int, key);
        QFETCH(QString, expected);
        Page p;
        QTRY_COMPARE(focus(), static_cast<QWidget*>(p.b));
        QSignalSpy clicks(p.c, &QPushButton::clicked);
        p.b->setEnabled(false);
        QCOMPARE(focus(), p.row); // not "c", the control beside it, whose next Enter does something else
        QTest::keyClick(focus(), Qt::Key_Space);
        QCOMPARE(clicks.count(), 0);
        if (key)
            QTest::keyClick(focus(), Qt::Key(key));
        p.b->setEnabled(true);
        QCOMPARE(static_cast<QPushButton*>(focus())->text(), expected);
    }

    // Cleared on purpose (a tap beside a field ends its editing), the focus stays cleared.
    void aFocusClearedOnPurposeStaysCleared() {
        Page p;
        QTRY_COMPARE(focus(), static_cast<QWidget*>(p.b));
        p.b->clearFocus();
        testsupport::settle();
        QCOMPARE(focus(), nullptr);
    }

    // A form giving way to its "done" view inside a screen: the keys go to the control nearest their place,
    // not to the view that has none (Qt hands them to it, and Tab then starts anywhere).
    void aPageSwappedInsideAScreenHandsTheKeysOn() {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("antes"));
        auto* stack = new QStackedWidget;
        auto* form = new QWidget;
        auto* send = new QPushButton(QStringLiteral("enviar"), form);
        (new QVBoxLayout(form))->addWidget(send);
        stack->addWidget(form);
        stack->addWidget(new QWidget);
        // A screen's parts around the stack, as on a page.
        auto* content = new QWidget;
        auto* inner = new QVBoxLayout(content);
        inner->addWidget(before);
        inner->addWidget(stack);
        column->addWidget(content);
        window.show();
        QApplication::setActiveWindow(&window);
        send->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focus(), static_cast<QWidget*>(send));
        stack->setCurrentIndex(1);
        QCOMPARE(focus(), static_cast<QWidget*>(before));
    }

    // A choice is taken by a click, or by Enter or Space on the current one; Down in the search field above
    // the list goes into it, on its first choice.
    void theChoiceListChoosesByKeys_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        QTest::newRow("click") << "click"
                               << "Central";
        QTest::newRow("Enter") << "enter"
                               << "Central";
        QTest::newRow("Space") << "space"
                               << "Central";
        QTest::newRow("Down from the search, Enter") << "search"
                                                     << "Porto";
    }
    void theChoiceListChoosesByKeys() {
        QFETCH(QString, how);
        QFETCH(QString, expected);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* search = new QLineEdit;
        auto* list = new AppChoiceList;
        list->addItems({QStringLiteral("Porto"), QStringLiteral("Central")});
        list->takeArrowsFrom(search);
        column->addWidget(search);
        column->addWidget(list);
        window.show();
        QApplication::setActiveWindow(&window);
        QSignalSpy chosen(list, &AppChoiceList::chosen);
        if (how == QLatin1String("search")) {
            search->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(search, Qt::Key_Down);
            QCOMPARE(focus(), static_cast<QWidget*>(list));
            QTest::keyClick(list, Qt::Key_Return);
        } else if (how == QLatin1String("click")) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(1)).center());
        } else {
            list->setFocus(Qt::TabFocusReason);
            list->setCurrentRow(1);
            QTest::keyClick(list, how == QLatin1String("enter") ? Qt::Key_Enter : Qt::Key_Space);
        }
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().value<QListWidgetItem*>()->text(), expected);
    }

    // The date picker's years are a choice list: the year the arrows reach is taken by Enter.
    void theDatePickersYearIsTakenByEnter() {
        QWidget window;
        window.resize(500, 700);
        window.show();
        QApplication::setActiveWindow(&window);
        AppDatePickerDialog picker(&window, QDate(2024, 5, 10), QDate(2020, 1, 1), QDate(2030, 12, 31));
        picker.open();
        picker.setChoosingYear(true);
        auto* years = picker.findChild<AppChoiceList*>(QStringLiteral("anos"));
        QVERIFY(years);
        QTRY_COMPARE(focus(), static_cast<QWidget*>(years));
        QTest::keyClick(years, Qt::Key_Right);
        QTest::keyClick(years, Qt::Key_Return);
        QVERIFY(!picker.isChoosingYear());
        QCOMPARE(picker.calendar()->yearShown(), 2025);
    }

    // Enter on a page's stock push or tool button presses it, as on the kit's own; inside a dialog the
    // dialog decides (its default button).
    void aPagesStockButtonsActOnEnter_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inDialog");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("push button") << "push" << false << true;
        QTest::newRow("tool button") << "tool" << false << true;
        QTest::newRow("tool button in a dialog") << "tool" << true << false;
    }
    void aPagesStockButtonsActOnEnter() {
        QFETCH(QString, kind);
        QFETCH(bool, inDialog);
        QFETCH(bool, pressed);
        QWidget window;
        auto* outer = new QVBoxLayout(&window);
        auto* page = new AppPageScaffold;
        outer->addWidget(page);
        QWidget* holder = page;
        if (inDialog) {
            auto* dialog = new QDialog(page, Qt::Widget);
            new QVBoxLayout(dialog);
            page->addSection(dialog);
            holder = dialog;
        }
        QAbstractButton* button = kind == QLatin1String("push")
                                      ? static_cast<QAbstractButton*>(new QPushButton)
                                      : static_cast<QAbstractButton*>(new QToolButton);
        button->setText(QStringLiteral("ok"));
        button->setFocusPolicy(Qt::StrongFocus);
        if (inDialog)
            holder->layout()->addWidget(button);
        else
            page->addSection(button);
        window.show();
        QApplication::setActiveWindow(&window);
        button->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focus(), static_cast<QWidget*>(button));
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicked.count(), pressed ? 1 : 0);
    }

    // The keys given to a data table go to its view; the table is no Tab stop of its own apart from it.
    void aDataTableHandsItsKeysToItsView() {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        QList<AppDataColumn<QString>> columns{
            {.label = QStringLiteral("Nome"), .cell = [](const QString& s) { return AppDataCell(s); }}};
        auto* table = new AppDataTable<QString>(columns, {QStringLiteral("um"), QStringLiteral("dois")},
                                                QIcon(), QStringLiteral("Nada"));
        column->addWidget(table);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(!table->focusProxy());
        QCOMPARE(table->focusPolicy(), Qt::NoFocus);
        table->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(focus(), static_cast<QWidget*>(table->view()));
    }

    // A row made anew for the same record (its shape changed) takes the keys its old row had, on the control
    // of the same name.
    void aRowMadeAnewKeepsTheKeys() {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        AppKeyedRows rows(column, AppKeyedRows::Unasked::Delete);
        const auto make = [](const QString& shape) {
            auto* row = new QWidget;
            row->setProperty("shape", shape);
            auto* line = new QHBoxLayout(row);
            for (const char* name : {"abrir", "editar"}) {
                auto* b = new QPushButton(QString::fromLatin1(name));
                b->setObjectName(QString::fromLatin1(name));
                line->addWidget(b);
            }
            return row;
        };
        rows.begin();
        QWidget* first = rows.row(
            QStringLiteral("r1|a"), [&] { return make(QStringLiteral("a")); }, QStringLiteral("r1"));
        rows.row(
            QStringLiteral("r2|a"), [&] { return make(QStringLiteral("a")); }, QStringLiteral("r2"));
        rows.end();
        window.show();
        QApplication::setActiveWindow(&window);
        first->findChild<QWidget*>(QStringLiteral("editar"))->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(focus() && focus()->objectName() == QStringLiteral("editar"));
        rows.begin();
        QWidget* again = rows.row(
            QStringLiteral("r1|b"), [&] { return make(QStringLiteral("b")); }, QStringLiteral("r1"));
        rows.row(
            QStringLiteral("r2|a"), [&] { return make(QStringLiteral("a")); }, QStringLiteral("r2"));
        rows.end();
        QVERIFY(again != first);
        QCOMPARE(focus(), again->findChild<QWidget*>(QStringLiteral("editar")));
    }
};

QTEST_MAIN(TstFocusKeeping)
#include "tst_focus_keeping.moc"
