// The kit's controls under the keyboard and in both faces: the focus ring, Tab and Enter in dialogs and
// sheets, and the app style that draws the controls Qt paints itself (scroll bars, check boxes, drop-downs).
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_button_group.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_style.h"
#include "shared/widgets/app_text_field.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// A window in one face: narrow (light or dark) or wide (always light), with the app style.
struct Host {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPointer<QWidget> screen = new QWidget(window.get());
    QVBoxLayout* column = new QVBoxLayout(screen);

    Host(bool dark, int width = 400) {
        ThemeContext::instance().setDark(dark);
        window->resize(width, 700);
        screen->setGeometry(window->rect());
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    ~Host() { ThemeContext::instance().setDark(false); }
    AppColorsOf colors() const { return AppColorsCtx::col(screen); }
};

QImage shot(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

qreal luminance(QColor c) {
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

AppConfirmOptions excluir() {
    return {QStringLiteral("Excluir viagem?"), QStringLiteral("Você está prestes a excluir a Viagem 7."),
            QStringLiteral("Excluir"), true};
}

} // namespace

class TstKitControls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppStyle::install(); }

    // Every kit button looks different with the focus than without it, in every face.
    void focusRingShows_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const char* control : {"outlined", "filled", "danger", "async"}) {
            QTest::addRow("%s narrow light", control) << QString::fromLatin1(control) << false << 400;
            QTest::addRow("%s narrow dark", control) << QString::fromLatin1(control) << true << 400;
            QTest::addRow("%s wide", control) << QString::fromLatin1(control) << true << 1280;
        }
        QTest::addRow("drop-down narrow dark") << "combo" << true << 400;
        QTest::addRow("drop-down wide") << "combo" << false << 1280;
    }
    void focusRingShows() {
        QFETCH(QString, control);
        QFETCH(bool, dark);
        QFETCH(int, width);
        Host h(dark, width);
        QWidget* w = nullptr;
        if (control == QLatin1String("async")) {
            AppAsyncActionButtonOptions o;
            o.label = QStringLiteral("Gerar PDF");
            o.action = []() -> QCoro::Task<> { co_return; };
            w = new AppAsyncActionButton(o);
        } else if (control == QLatin1String("combo")) {
            auto* box = new QComboBox;
            box->addItems({QStringLiteral("Dinheiro real"), QStringLiteral("Controle interno")});
            w = box;
        } else {
            const auto kind = control == QLatin1String("filled")   ? AppButton::Kind::Filled
                              : control == QLatin1String("danger") ? AppButton::Kind::Danger
                                                                   : AppButton::Kind::Outlined;
            w = new AppButton(QStringLiteral("Cancelar"), kind);
        }
        auto* other = new QLineEdit;
        h.column->addWidget(w);
        h.column->addWidget(other);
        h.column->addStretch();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        other->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(other->hasFocus());
        const QImage without = shot(w);
        QTest::keyClick(other, Qt::Key_Backtab);
        QTRY_VERIFY(w->hasFocus());
        const QImage with = shot(w);
        QVERIFY2(with != without, "the focused control looks like the unfocused one");
        // The ring is in the face's primary colour.
        bool primary = false;
        const QColor wanted = h.colors().primary();
        for (int x = 0; x < with.width() && !primary; ++x)
            primary =
                QColor(with.pixel(x, with.height() / 2)) == wanted || QColor(with.pixel(x, 1)) == wanted;
        QVERIFY2(primary, qPrintable(wanted.name()));
    }

    // "Excluir viagem?" with keys only: it opens on "Cancelar", which shows the focus; Enter cancels;
    // Tab goes to "Excluir", Space runs it; Escape closes.
    void deleteDialogWithKeysOnly_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Enter on Cancelar") << QList<int>{Qt::Key_Return} << false;
        QTest::newRow("Tab, Space on Excluir") << QList<int>{Qt::Key_Tab, Qt::Key_Space} << true;
        QTest::newRow("Tab, Enter still cancels") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << false;
        QTest::newRow("Escape") << QList<int>{Qt::Key_Escape} << false;
    }
    void deleteDialogWithKeysOnly() {
        QFETCH(QList<int>, keys);
        QFETCH(bool, confirmed);
        Host h(false, 1280);
        auto* dialog = AppDialog::confirmation(h.screen, excluir());
        dialog->open();
        QTRY_VERIFY(dialog->cancelButton()->hasFocus());
        std::optional<int> result;
        connect(dialog, &QDialog::finished, this, [&result](int r) { result = r; });
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result == QDialog::Accepted, confirmed);
        dialog->deleteLater();
    }

    // A sheet's form with keys only: it opens in its first field, Tab goes to the next field in reading
    // order, and Enter in a field saves as the save button does.
    void sheetFormWithKeysOnly() {
        Host h(true, 400);
        auto* sheet = new AppSheet(h.screen, QStringLiteral("Nova categoria"));
        auto* nome = new AppTextField(QStringLiteral("Nome"));
        auto* obs = new AppTextField(QStringLiteral("Observação"));
        sheet->bodyLayout()->addWidget(nome);
        sheet->bodyLayout()->addWidget(obs);
        QStringList saved;
        sheet->bodyLayout()->addWidget(new AppButtonGroup([sheet] { sheet->reject(); },
                                                          [&saved, nome, obs, sheet] {
                                                              saved << nome->text() << obs->text();
                                                              sheet->accept();
                                                          }));
        sheet->open();
        QTRY_VERIFY2(nome->lineEdit()->hasFocus(),
                     QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                 : "none");
        QTest::keyClicks(nome->lineEdit(), QStringLiteral("Gelo"));
        QTest::keyClick(nome->lineEdit(), Qt::Key_Tab);
        QVERIFY(obs->lineEdit()->hasFocus());
        QTest::keyClicks(obs->lineEdit(), QStringLiteral("barra"));
        QTest::keyClick(obs->lineEdit(), Qt::Key_Return);
        QCOMPARE(saved, QStringList({"Gelo", "barra"}));
        QCOMPARE(sheet->result(), int(QDialog::Accepted));
        sheet->deleteLater();
    }

    // The scroll bar: thin, and its thumb stands out from its groove (darker on a light page, lighter on a
    // dark one), so a page at the top never looks scrolled to the bottom.
    void scrollBarThumbStandsOut_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("narrow light") << false << 400;
        QTest::newRow("narrow dark") << true << 400;
        QTest::newRow("wide, dark theme") << true << 1280;
    }
    void scrollBarThumbStandsOut() {
        QFETCH(bool, dark);
        QFETCH(int, width);
        Host h(dark, width);
        auto* bar = new QScrollBar(Qt::Vertical);
        bar->setRange(0, 1000);
        bar->setPageStep(100);
        bar->setValue(0);
        bar->setFixedHeight(300);
        h.column->addWidget(bar);
        h.column->addStretch();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        QCOMPARE(bar->sizeHint().width(), AppStyle::kScrollBarExtent);
        const QImage img = shot(bar);
        const int x = img.width() / 2;
        const QColor thumb = img.pixel(x, 10);                 // at the top: the thumb
        const QColor groove = img.pixel(x, img.height() - 10); // at the bottom: the groove
        const bool darkFace = dark && width < kWideBreakpoint;
        if (darkFace)
            QVERIFY2(luminance(thumb) > luminance(groove) + 0.1, qPrintable(thumb.name() + groove.name()));
        else
            QVERIFY2(luminance(thumb) + 0.1 < luminance(groove), qPrintable(thumb.name() + groove.name()));
    }

    // An empty check box is seen on every page: its edge contrasts with the page behind it.
    void emptyCheckBoxIsSeen_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void emptyCheckBoxIsSeen() {
        QFETCH(bool, dark);
        Host h(dark, 400);
        auto* box = new QCheckBox(QStringLiteral("Entendo que esta ação é irreversível"));
        h.column->addWidget(box);
        h.column->addStretch();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        const QImage img = shot(box);
        const QColor page = h.colors().bg();
        qreal strongest = 0;
        for (int x = 0; x < 20; ++x)
            strongest =
                std::max(strongest, std::abs(luminance(img.pixel(x, img.height() / 2)) - luminance(page)));
        QVERIFY2(strongest > 0.35, qPrintable(QString::number(strongest)));
        // Checked in the danger tone when it confirms something that cannot be undone.
        box->setProperty(AppStyle::kCheckDangerProperty, true);
        box->setChecked(true);
        const QImage checked = shot(box);
        int danger = 0;
        for (int y = 0; y < checked.height(); ++y)
            for (int x = 0; x < 20; ++x)
                danger += QColor(checked.pixel(x, y)) == h.colors().danger();
        QVERIFY2(danger > 100, qPrintable(QString::number(danger)));
    }

    // A table gives the room its fixed columns leave empty to the flexible text before cutting it.
    void tableGivesSpareWidthToTheText() {
        struct Linha {
            QString descricao;
            QString valor;
        };
        Host h(false, 400);
        auto* table = new AppDataTable<Linha>(
            {{.label = QStringLiteral("Data · Descrição"),
              .cell = [](const Linha& l) { return AppDataCell(l.descricao); }},
             {.label = QStringLiteral("Valor"),
              .cell = [](const Linha& l) { return AppDataCell(l.valor); },
              .width = 160,
              .numeric = true}},
            {{QStringLiteral("12/03 · Compra de gelo para a viagem"), QStringLiteral("R$ 90,00")}}, QIcon(),
            QString());
        table->setFixedWidth(380);
        h.column->addWidget(table);
        h.column->addStretch();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        auto* header = table->view()->horizontalHeader();
        // "Valor" gives up what "R$ 90,00" leaves empty, and no more than the text needed.
        QTRY_VERIFY2(header->sectionSize(1) < 160 + AppDataTableBase::kCellPadding,
                     qPrintable(QString::number(header->sectionSize(1))));
        QVERIFY(header->sectionSize(1) > 60);
        // Where the text fits anyway, the fixed column keeps its width.
        table->setFixedWidth(700);
        QTRY_COMPARE(header->sectionSize(1), 160 + AppDataTableBase::kCellPadding);
    }
};

QTEST_MAIN(TstKitControls)
#include "tst_kit_controls.moc"
