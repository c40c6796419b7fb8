#include "core/state/provider_container.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_data_table_widths.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "support/drawn_text.h"
#include "support/wait.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTime>
#include <QVBoxLayout>
#include <numeric>

namespace {

struct Conta {
    QString descricao;
    double valor;
    QDate vencimento;
    QString status;
};

QList<AppDataColumn<Conta>> columns() {
    return {
        {.label = QStringLiteral("Descrição"),
         .cell = [](const Conta& c) { return AppDataCell(c.descricao); },
         .sortKey = [](const Conta& c) { return AppSortKey(c.descricao); }},
        {.label = QStringLiteral("Valor"),
         .cell = [](const Conta& c) { return AppDataCell(fmtBrlPrefixed(c.valor)); },
         .width = 120,
         .sortKey = [](const Conta& c) { return AppSortKey(c.valor); },
         .numeric = true},
        {.label = QStringLiteral("Vencimento"),
         .cell = [](const Conta& c) { return AppDataCell(fmtDate(c.vencimento)); },
         .sortKey = [](const Conta& c) { return AppSortKey(c.vencimento); }},
        {.label = QStringLiteral("Status"),
         .cell = [](const Conta& c) { return AppDataCell::badgeCell(c.status, AppBadgeVariant::Neutral); }},
    };
}

QList<Conta> contas() {
    return {
        {QStringLiteral("Gelo"), 300.0, QDate(2025, 3, 10), QStringLiteral("aberta")},
        {QStringLiteral("Diesel"), 1500.5, QDate(2025, 1, 5), QStringLiteral("paga")},
        {QStringLiteral("Rancho"), -20.0, QDate(2025, 2, 1), QStringLiteral("vencida")},
        {QStringLiteral("anzol"), 75.0, QDate(2024, 12, 31), QStringLiteral("aberta")},
    };
}

QStringList column0(const AppDataTable<Conta>& table) {
    QStringList out;
    for (const Conta& c : table.displayedRows())
        out << c.descricao;
    return out;
}

} // namespace

class TstDataTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(registerInterFonts()); }
    void sortsByEachKeyType_data();
    void sortsByEachKeyType();
    void directionCycle();
    void columnWithoutKeyChangesNothing();
    void initialDescendingShowsDownArrowState();
    void initialColumnWithoutKeyKeepsScreenOrder();
    void newRowsAreSortedWithTheCurrentChoice();
    void emptyRowsShowTheEmptyStateAlone();
    void noRowShownShowsTheEmptyState();
    void screenListIsNeverReordered();
    void headerClickSortsAndColumnsKeepTheirWidths();
    void sortKeysCompareInTheirNaturalOrder();
    void sortIsStableAndFallingIsItsReverse_data();
    void sortIsStableAndFallingIsItsReverse();
    void aStatementSortedByDateKeepsItsRunningBalance_data();
    void aStatementSortedByDateKeepsItsRunningBalance();
    void keysMoveTheCurrentRowAndActivateIt();
    void theCurrentRowKeepsItsPlaceWhenRowsChange();
    void aTwoLineCellKeepsItsSecondLineWhenCut();
    void aCutCellFollowsItsRoomAndWeight();
    void aFixedColumnFilledByOneRowGivesUpNothing_data();
    void aFixedColumnFilledByOneRowGivesUpNothing();
    void aNarrowedFixedColumnKeepsItsGutter();
    void viewGeometryFollowsEveryChange_data();
    void viewGeometryFollowsEveryChange();
    void aTableOverTheSameListKeepsItsMeasuredWidths_data();
    void aTableOverTheSameListKeepsItsMeasuredWidths();
    void aTableShownInAWindowPaintsItsRowsOnce();
    void piecesAreTheSameTextWhereTheyJoinToIt_data();
    void piecesAreTheSameTextWhereTheyJoinToIt();
    void widthsFromTextPiecesEqualWidthsFromBuiltCells_data();
    void widthsFromTextPiecesEqualWidthsFromBuiltCells();
    void fixedColumnsFromPiecesGiveTheRoomBuiltCellsGive_data();
    void fixedColumnsFromPiecesGiveTheRoomBuiltCellsGive();
    void keptWidthsGoAtSignOut();
    void tablesOverOneListKeepTheirOwnOrder();
    void columnsMeasuredInOnePassGiveTheirOwnWidths_data();
    void columnsMeasuredInOnePassGiveTheirOwnWidths();
    void fixedColumnsAreReadOnlyWhereTheTextIsCut_data();
    void fixedColumnsAreReadOnlyWhereTheTextIsCut();
    void rowsOfOneTextKeyAreMeasuredOnce_data();
    void rowsOfOneTextKeyAreMeasuredOnce();
    void aCellTheSameForEveryRowIsMeasuredOnce_data();
    void aCellTheSameForEveryRowIsMeasuredOnce();
    void geometryIsTheItemViewsWithoutCountingRows_data();
    void geometryIsTheItemViewsWithoutCountingRows();
};

void TstDataTable::sortsByEachKeyType_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");
    // Texts by character codes: upper case before lower case.
    QTest::newRow("text") << 0 << QStringList{"Diesel", "Gelo", "Rancho", "anzol"};
    QTest::newRow("number") << 1 << QStringList{"Rancho", "anzol", "Gelo", "Diesel"};
    QTest::newRow("date") << 2 << QStringList{"anzol", "Diesel", "Rancho", "Gelo"};
}

void TstDataTable::sortsByEachKeyType() {
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    AppDataTable<Conta> table(columns(), contas(), appIcon(AppGlyph::Inbox), QStringLiteral("Nada"), column,
                              true);
    QCOMPARE(column0(table), ascending);
    table.tapHeader(column);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(column0(table), descending);
}

void TstDataTable::directionCycle() {
    AppDataTable<Conta> table(columns(), contas(), appIcon(AppGlyph::Inbox), QStringLiteral("Nada"), 0, true);
    table.tapHeader(0);
    QVERIFY(!table.ascending());
    table.tapHeader(0);
    QVERIFY(table.ascending()); // two clicks: back to the first direction
    table.tapHeader(0);
    QVERIFY(!table.ascending());
    // Another column starts ascending although the previous one was descending.
    table.tapHeader(1);
    QCOMPARE(table.activeColumn(), std::optional<int>(1));
    QVERIFY(table.ascending());
    QCOMPARE(column0(table), (QStringList{"Rancho", "anzol", "Gelo", "Diesel"}));
}

void TstDataTable::columnWithoutKeyChangesNothing() {
    AppDataTable<Conta> table(columns(), contas(), appIcon(AppGlyph::Inbox), QStringLiteral("Nada"), 1,
                              false);
    QSignalSpy spy(&table, &AppDataTableBase::sortChanged);
    const QStringList before = column0(table);
    table.tapHeader(3);
    QCOMPARE(table.activeColumn(), std::optional<int>(1));
    QVERIFY(!table.ascending());
    QCOMPARE(column0(table), before);
    QCOMPARE(spy.count(), 0);
}

void TstDataTable::initialDescendingShowsDownArrowState() {
    AppDataTable<Conta> table(columns(), contas(), appIcon(AppGlyph::Inbox), QStringLiteral("Nada"), 0,
                              false);
    QCOMPARE(column0(table), (QStringList{"anzol", "Rancho", "Gelo", "Diesel"}));
    QCOMPARE(table.activeColumn(), std::optional<int>(0));
    QVERIFY(!table.ascending());
}

void TstDataTable::initialColumnWithoutKeyKeepsScreenOrder() {
    AppDataTable<Conta> table(columns(), contas(), appIcon(AppGlyph::Inbox), QStringLiteral("Nada"), 3, true);
    QCOMPARE(table.activeColumn(), std::optional<int>(3)); // highlighted all the same
    QCOMPARE(column0(table), (QStringList{"Gelo", "Diesel", "Rancho", "anzol"}));
    AppDataTable<Conta> unsorted(columns(), contas(), appIcon(AppGlyph::Inbox), QStringLiteral("Nada"));
    QCOMPARE(column0(unsorted), (QStringList{"Gelo", "Diesel", "Rancho", "anzol"}));
}

void TstDataTable::newRowsAreSortedWithTheCurrentChoice() {
    AppDataTable<Conta> table(columns(), contas(), appIcon(AppGlyph::Inbox), QStringLiteral("Nada"), 0, true);
    table.tapHeader(1);
    table.tapHeader(1); // valor, descending
    QList<Conta> fresh = contas();
    fresh.append({QStringLiteral("Isca"), 5000.0, QDate(2025, 4, 1), QStringLiteral("aberta")});
    table.setRows(fresh);
    QCOMPARE(table.activeColumn(), std::optional<int>(1));
    QVERIFY(!table.ascending());
    QCOMPARE(column0(table), (QStringList{"Isca", "Diesel", "Gelo", "anzol", "Rancho"}));
    QCOMPARE(table.displayedRowCount(), 5);
    QCOMPARE(table.displayedTexts(0), (QStringList{"Isca", "R$ 5.000,00", "01/04/2025", "aberta"}));
}

void TstDataTable::emptyRowsShowTheEmptyStateAlone() {
    AppDataTable<Conta> table(columns(), {}, appIcon(AppGlyph::Inbox),
                              QStringLiteral("Nenhuma conta a pagar"), 0, false);
    QVERIFY(table.isShowingEmptyState());
    QCOMPARE(table.emptyState()->message(), QStringLiteral("Nenhuma conta a pagar"));
    table.setRows(contas());
    QVERIFY(!table.isShowingEmptyState());
    QCOMPARE(column0(table), (QStringList{"anzol", "Rancho", "Gelo", "Diesel"}));
    QCOMPARE(table.height(), AppDataTableBase::kHeaderHeight + 4 * AppDataTableBase::kRowHeight + 1);
}

// Empty is no row shown: a screen's filters may show none of the records it hands over, and the table then
// shows its empty state, not its column titles over nothing.
void TstDataTable::noRowShownShowsTheEmptyState() {
    AppDataTable<Conta> table(columns(), {}, appIcon(AppGlyph::Inbox),
                              QStringLiteral("Nenhuma conta com esse filtro"), 0, false);
    for (const std::optional<int> ordenada : {std::optional<int>(), std::optional<int>(0)}) {
        table.setRows(contas(), {}, ordenada);
        QVERIFY(table.isShowingEmptyState());
        QCOMPARE(table.displayedRowCount(), 0);
        QCOMPARE(table.height(), table.emptyState()->sizeHint().height());
        table.setRows(contas(), {1, 2}, ordenada);
        QVERIFY(!table.isShowingEmptyState());
        QCOMPARE(table.height(), AppDataTableBase::kHeaderHeight + 2 * AppDataTableBase::kRowHeight + 1);
    }
}

void TstDataTable::screenListIsNeverReordered() {
    const QList<Conta> screenRows = contas();
    AppDataTable<Conta> table(columns(), screenRows, appIcon(AppGlyph::Inbox), QStringLiteral("Nada"), 1,
                              true);
    table.tapHeader(0);
    table.tapHeader(2);
    QCOMPARE(screenRows.at(0).descricao, QStringLiteral("Gelo"));
    QCOMPARE(table.rows().at(0).descricao, QStringLiteral("Gelo"));
    QCOMPARE(table.rows().at(3).descricao, QStringLiteral("anzol"));
}

void TstDataTable::headerClickSortsAndColumnsKeepTheirWidths() {
    AppDataTable<Conta> table(columns(), contas(), appIcon(AppGlyph::Inbox), QStringLiteral("Nada"), 0, true);
    table.resize(800, table.height());
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QHeaderView* header = table.view()->horizontalHeader();
    // A fixed column is its width plus 8 of room on its left; the flexible ones share the rest equally.
    QCOMPARE(header->sectionSize(1), 120 + AppDataTableBase::kCellPadding);
    QVERIFY(qAbs(header->sectionSize(0) - header->sectionSize(2)) <= 1);
    const QPoint valorTitle(header->sectionViewportPosition(1) + 20, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, valorTitle);
    QCOMPARE(table.activeColumn(), std::optional<int>(1));
    QCOMPARE(column0(table).first(), QStringLiteral("Rancho"));
    // Hover tints the row under the pointer and leaves with it.
    QTest::mouseMove(table.view()->viewport(), QPoint(50, AppDataTableBase::kRowHeight + 5));
    QTRY_COMPARE(table.hoveredRow(), std::optional<int>(1));
}

void TstDataTable::sortKeysCompareInTheirNaturalOrder() {
    QVERIFY(AppSortKey::compare(AppSortKey(2), AppSortKey(10.5)) < 0);
    QVERIFY(AppSortKey::compare(AppSortKey(qint64(-3)), AppSortKey(2u)) < 0);
    QVERIFY(AppSortKey::compare(AppSortKey("B"), AppSortKey("a")) < 0);
    QVERIFY(AppSortKey::compare(AppSortKey("Ávila"), AppSortKey("Zeca")) > 0);
    QVERIFY(AppSortKey::compare(AppSortKey(QDateTime(QDate(2025, 1, 1), QTime(10, 0))),
                                AppSortKey(QDateTime(QDate(2025, 1, 1), QTime(9, 0)))) > 0);
    QVERIFY(AppSortKey::compare(AppSortKey(), AppSortKey(-1e9)) < 0);
    QCOMPARE(AppSortKey::compare(AppSortKey(std::optional<double>()), AppSortKey()), 0);
}

// The table's sort is stable: rising, rows with equal keys keep the screen's order; falling is exactly the
// rising order reversed. So whether the rows come in the column's order already (ranked in one pass), in
// the other order, or in none.
void TstDataTable::sortIsStableAndFallingIsItsReverse_data() {
    QTest::addColumn<QString>("tipo");  // "texto", "seculos" (dates far apart), "quase" (one text not a
                                        // date), "numero", "misto" or "dia"
    QTest::addColumn<int>("sentido");   // 1 rising, -1 falling, 0 shuffled
    QTest::addColumn<int>("empates");   // rows per repeated key
    QTest::addColumn<bool>("saltadas"); // the positions sorted are every other row, backwards
    QTest::newRow("dates rising, runs of 7") << "texto" << 1 << 7 << false;
    QTest::newRow("dates falling, runs of 7") << "texto" << -1 << 7 << false;
    QTest::newRow("dates falling, every other row") << "texto" << -1 << 3 << true;
    QTest::newRow("dates shuffled") << "texto" << 0 << 5 << false;
    QTest::newRow("dates over centuries shuffled") << "seculos" << 0 << 2 << true;
    QTest::newRow("one date for all") << "texto" << 1 << 1000 << false;
    QTest::newRow("dates and a text, rising") << "quase" << 1 << 7 << false;
    QTest::newRow("dates and a text, shuffled") << "quase" << 0 << 5 << true;
    QTest::newRow("amounts falling") << "numero" << -1 << 4 << false;
    QTest::newRow("amounts shuffled, every other row") << "numero" << 0 << 4 << true;
    QTest::newRow("texts and numbers") << "misto" << 0 << 3 << false;
    QTest::newRow("days shuffled, some without a date") << "dia" << 0 << 4 << false;
    QTest::newRow("days falling, every other row") << "dia" << -1 << 3 << true;
}

void TstDataTable::sortIsStableAndFallingIsItsReverse() {
    QFETCH(QString, tipo);
    QFETCH(int, sentido);
    QFETCH(int, empates);
    QFETCH(bool, saltadas);
    constexpr int kLinhas = 600;
    std::vector<AppSortKey> keys;
    for (int i = 0; i < kLinhas; ++i) {
        int v = i / empates;
        if (sentido < 0)
            v = kLinhas - v;
        else if (sentido == 0)
            v = (v * 7919) % 61;
        const bool texto = tipo == QLatin1String("texto") || tipo == QLatin1String("quase") ||
                           (tipo == QLatin1String("misto") && i % 3 == 0);
        if (tipo == QLatin1String("quase") && i == kLinhas - 1)
            keys.push_back(AppSortKey(QStringLiteral("2099-12-31 (a definir)")));
        else if (tipo == QLatin1String("dia"))
            keys.push_back(i % 50 == 7 ? AppSortKey(QDate()) : AppSortKey(QDate(2020, 1, 1).addDays(v)));
        else if (tipo == QLatin1String("seculos"))
            keys.push_back(AppSortKey(QDate(1800, 1, 1).addDays(v * 1201).toString(Qt::ISODate)));
        else
            keys.push_back(texto ? AppSortKey(QDate(2020, 1, 1).addDays(v).toString(Qt::ISODate))
                                 : AppSortKey(v));
    }
    std::vector<int> order;
    for (int i = saltadas ? kLinhas - 1 : 0; saltadas ? i >= 0 : i < kLinhas; i += saltadas ? -2 : 1)
        order.push_back(i);
    std::vector<int> subindo = order;
    std::stable_sort(subindo.begin(), subindo.end(), [&keys](int a, int b) {
        return AppSortKey::compare(keys[size_t(a)], keys[size_t(b)]) < 0;
    });
    for (const bool ascending : {true, false}) {
        std::vector<int> esperada = subindo;
        if (!ascending)
            std::reverse(esperada.begin(), esperada.end());
        std::vector<int> obtida = order;
        AppSortKey::sort(obtida, keys, ascending);
        QVERIFY2(obtida == esperada, ascending ? "ascending" : "descending");
    }
}

namespace {

// A statement line: its day, its signed amount and the running balance after it.
struct LinhaDatada {
    QString dia;
    double valor;
    double saldo;
};

QList<AppDataColumn<LinhaDatada>> colunasDoExtrato() {
    return {{.label = QStringLiteral("Data"),
             .cell = [](const LinhaDatada& l) { return AppDataCell(l.dia); },
             .width = 100,
             .sortKey = [](const LinhaDatada& l) { return AppSortKey(l.dia); }},
            {.label = QStringLiteral("Valor"),
             .cell = [](const LinhaDatada& l) { return AppDataCell(fmtBrlPrefixed(l.valor)); },
             .width = 110,
             .numeric = true},
            {.label = QStringLiteral("Saldo"),
             .cell = [](const LinhaDatada& l) { return AppDataCell(fmtBrlPrefixed(l.saldo)); },
             .width = 110,
             .numeric = true}};
}

} // namespace

// A statement the service lists oldest first, many movements a day, with the running balance after each:
// sorted by date, newest first (or back to oldest first), every row's balance follows from the next
// row's (or the previous row's) and its own amount, within a day as across days. An unstable sort shuffled
// the rows of a day, and the balance jumped.
void TstDataTable::aStatementSortedByDateKeepsItsRunningBalance_data() {
    QTest::addColumn<int>("porDia");
    QTest::newRow("three a day") << 3;
    QTest::newRow("forty a day") << 40;
}

void TstDataTable::aStatementSortedByDateKeepsItsRunningBalance() {
    QFETCH(int, porDia);
    QList<LinhaDatada> linhas;
    double saldo = 37323.25;
    for (int dia = 1; dia <= 5; ++dia)
        for (int i = 0; i < porDia; ++i) {
            const double valor = (i % 3 == 1 ? -1 : 1) * (100.0 + 37 * i + dia);
            saldo += valor;
            linhas.append({QStringLiteral("2025-03-%1").arg(dia, 2, 10, QLatin1Char('0')), valor, saldo});
        }
    AppDataTable<LinhaDatada> table(colunasDoExtrato(), linhas, appIcon(AppGlyph::Inbox),
                                    QStringLiteral("Nada"), 0, false);
    for (const bool newestFirst : {true, false}) {
        QCOMPARE(table.ascending(), !newestFirst);
        for (int r = 0; r + 1 < table.displayedRowCount(); ++r) {
            const LinhaDatada& acima = table.displayedRow(r);
            const LinhaDatada& abaixo = table.displayedRow(r + 1);
            const double esperado = newestFirst ? abaixo.saldo + acima.valor : acima.saldo + abaixo.valor;
            QVERIFY2(
                qAbs((newestFirst ? acima.saldo : abaixo.saldo) - esperado) < 0.005,
                qPrintable(QStringLiteral("row %1: %2 then %3").arg(r).arg(acima.saldo).arg(abaixo.saldo)));
        }
        table.tapHeader(0);
    }
}

// Tab reaches the table, whose current row the arrows move and Enter, Return and Space activate (a menu
// opens under it); the current row is ringed while the table has the focus, and Tab leaves the table.
void TstDataTable::keysMoveTheCurrentRowAndActivateIt() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("antes"));
    auto* table =
        new AppDataTable<Conta>(columns(), contas(), appIcon(AppGlyph::Inbox), QStringLiteral("Nada"));
    auto* after = new QPushButton(QStringLiteral("depois"));
    layout->addWidget(before);
    layout->addWidget(table);
    layout->addWidget(after);
    window.resize(700, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    QSignalSpy activated(table, &AppDataTableBase::rowActivated);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QWidget* view = table->view();
    QTRY_COMPARE(QApplication::focusWidget(), view);
    QCOMPARE(table->currentRow(), std::optional<int>(0));
    // The ring: the face's primary colour round the current row, standing a little outside it (the row's
    // text starts at its edge), and only there.
    const QColor primary = AppColorsCtx::col(table).primary();
    const auto ringAt = [&](int row) {
        const auto* ring = window.findChild<QWidget*>(QStringLiteral("appTableRowRing"));
        if (!ring || !ring->isVisible())
            return false;
        const QPoint top =
            table->view()->viewport()->mapTo(&window, QPoint(0, table->view()->rowViewportPosition(row)));
        const QRect onWindow(ring->mapTo(&window, QPoint(0, 0)), ring->size());
        const QImage img = window.grab().toImage();
        return onWindow.top() == top.y() + 1 && onWindow.left() < top.x() &&
               img.pixelColor(onWindow.left() + 1, onWindow.center().y()) == primary;
    };
    QTRY_VERIFY(ringAt(0));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(table->currentRow(), std::optional<int>(2));
    QTRY_VERIFY(ringAt(2));
    QVERIFY(!ringAt(0));
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(table->currentRow(), std::optional<int>(1));
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(table->currentRow(), std::optional<int>(3));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Space);
    QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(activated.size(), 3);
    QCOMPARE(activated.at(0).at(0).toInt(), 3);
    QCOMPARE(activated.at(1).at(0).toInt(), 0);
    // The menu of a row activated from the keys opens under that row, not at the pointer.
    const QPoint anchor = table->view()->viewport()->mapFromGlobal(table->menuAnchor(1));
    QCOMPARE(table->view()->rowAt(anchor.y() - 1), 1);
    QTest::keyClick(view, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), after);
    QVERIFY(!ringAt(0));
    // A click activates the row under it.
    QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {},
                      QPoint(20, table->view()->rowViewportPosition(2) + 10));
    QCOMPARE(activated.size(), 4);
    QCOMPARE(activated.last().at(0).toInt(), 2);
}

// After a row's action the list comes back (reloaded, re-sorted): the keys stay at the same place, on the
// last row when the list got shorter, and the page is not scrolled for it while the table is not in use.
void TstDataTable::theCurrentRowKeepsItsPlaceWhenRowsChange() {
    AppDataTable<Conta> table(columns(), contas(), appIcon(AppGlyph::Inbox), QStringLiteral("Nada"));
    table.setCurrentRow(2);
    QList<Conta> outras = contas();
    outras.removeFirst();
    outras.append({QStringLiteral("Isca"), 12.0, QDate(2025, 4, 1), QStringLiteral("aberta")});
    table.setRows(outras);
    QCOMPARE(table.currentRow(), std::optional<int>(2));
    table.setRows(outras.mid(0, 2));
    QCOMPARE(table.currentRow(), std::optional<int>(1));
    table.setRows({});
    QVERIFY(table.isShowingEmptyState());
    table.setRows(contas());
    QCOMPARE(table.currentRow(), std::optional<int>(1));
}

// A narrow column cuts each line of a two-line cell with "…"; the second line (a running balance, say) is
// still drawn under the first.
void TstDataTable::aTwoLineCellKeepsItsSecondLineWhenCut() {
    QList<AppDataColumn<Conta>> uma{{.label = QStringLiteral("Data · Origem"),
                                     .cell = [](const Conta& c) { return AppDataCell(c.descricao); }}};
    const QList<Conta> linhas{
        {QStringLiteral("19/12 · Pagamento do 13º salário de toda a tripulação\nSaldo R$ 1.800,00"),
         0,
         {},
         {}}};
    AppDataTable<Conta> table(uma, linhas, appIcon(AppGlyph::Inbox), QStringLiteral("Nada"));
    table.resize(160, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QWidget* vp = table.view()->viewport();
    const QImage img = table.grab().toImage();
    const QRect linha = table.view()
                            ->visualRect(table.view()->model()->index(0, 0))
                            .translated(vp->mapTo(&table, QPoint(0, 0)));
    const QColor fundo = img.pixelColor(linha.right() - 2, linha.top() + 2);
    // Ink below the row's middle line of text: only a second line puts any there.
    int tinta = 0;
    for (int y = linha.center().y() + 10; y < linha.bottom() - 1; ++y)
        for (int x = linha.left(); x < linha.right(); ++x)
            tinta += qAbs(img.pixelColor(x, y).lightness() - fundo.lightness()) > 80;
    QVERIFY2(tinta > 10, qPrintable(QString::number(tinta)));
}

// A cell cut to its column is cut again for the room it has whenever that changes, and each weight is cut
// in its own width: no cut made for another room or font is ever drawn.
void TstDataTable::aCutCellFollowsItsRoomAndWeight() {
    const QString texto = QStringLiteral("Compra de gelo em escamas para a viagem de pesca ao norte");
    QList<AppDataColumn<Conta>> uma{{.label = QStringLiteral("Descrição"), .cell = [](const Conta& c) {
                                         return AppDataCell(c.descricao, &AppColorsOf::textPrimary,
                                                            c.valor > 0);
                                     }}};
    AppDataTable<Conta> table(uma, {{texto, 0, {}, {}}, {texto, 1, {}, {}}}, appIcon(AppGlyph::Inbox),
                              QStringLiteral("Nada"));
    // The two cells as drawn: the regular one, then the bold one.
    const auto celulas = [&table] {
        QStringList out{QString(), QString()};
        for (const testsupport::DrawnText& t : testsupport::drawnTexts(&table))
            if (t.widget == table.view()->viewport())
                out[t.font.weight() > QFont::Normal ? 1 : 0] += t.text;
        return out;
    };
    table.resize(350, table.height()); // where the bold text holds a character less
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    const QStringList estreitas = celulas();
    for (const QString& c : estreitas) {
        QVERIFY2(c.endsWith(QChar(0x2026)) && texto.startsWith(c.chopped(1)), qPrintable(c));
    }
    QVERIFY2(estreitas[1].size() < estreitas[0].size(), qPrintable(estreitas.join(" | ")));
    table.resize(900, table.height());
    testsupport::settle();
    QCOMPARE(celulas(), QStringList({texto, texto}));
    table.resize(350, table.height());
    testsupport::settle();
    QCOMPARE(celulas(), estreitas);
}

void TstDataTable::aFixedColumnFilledByOneRowGivesUpNothing_data() {
    QTest::addColumn<int>("largo"); // where the one amount wider than its column sits; -1: none
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 150;
    QTest::newRow("last") << 299;
    QTest::newRow("none") << -1;
}

// Where the text is cut, a fixed column gives up the room its content leaves empty; one amount that fills
// the column, wherever it sits among many short ones, leaves none to give.
void TstDataTable::aFixedColumnFilledByOneRowGivesUpNothing() {
    QFETCH(int, largo);
    QList<AppDataColumn<Conta>> colunas{
        {.label = QStringLiteral("Descrição"),
         .cell = [](const Conta& c) { return AppDataCell(c.descricao); }},
        {.label = QStringLiteral("Valor"),
         .cell = [](const Conta& c) { return AppDataCell(c.status, &AppColorsOf::textPrimary, true); },
         .width = 110,
         .numeric = true}};
    QList<Conta> linhas;
    for (int i = 0; i < 300; ++i)
        linhas.append(
            {QStringLiteral("Compra de gelo em escamas para a viagem de pesca ao norte, lote %1").arg(i),
             0,
             {},
             i == largo ? QStringLiteral("R$ 1.234.567,89  (pago R$ 1.000.000,00)")
                        : QStringLiteral("R$ %1,00").arg(i % 10)});
    AppDataTable<Conta> table(colunas, linhas, appIcon(AppGlyph::Inbox), QStringLiteral("Nada"));
    table.resize(360, table.height());
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QHeaderView* header = table.view()->horizontalHeader();
    const int inteira = 110 + AppDataTableBase::kCellPadding;
    if (largo >= 0) {
        QTRY_COMPARE(header->sectionSize(1), inteira);
    } else {
        // "R$ 9,00" and the title need far less than the column's 110.
        QTRY_VERIFY2(header->sectionSize(1) < inteira - 20,
                     qPrintable(QString::number(header->sectionSize(1))));
        QVERIFY(header->sectionSize(1) > 40);
    }
}

// A fixed column's content ends at its right edge and a flexible column's starts at its left: a fixed column
// that gave up room before a flexible one keeps the padding between them, so a date column's sort arrow
// never touches the title beside it.
void TstDataTable::aNarrowedFixedColumnKeepsItsGutter() {
    QList<AppDataColumn<Conta>> colunas{
        {.label = QStringLiteral("Data"),
         .cell = [](const Conta& c) { return AppDataCell(c.vencimento.toString(QStringLiteral("dd/MM"))); },
         .width = 80,
         .sortKey = [](const Conta& c) { return AppSortKey(c.vencimento); }},
        {.label = QStringLiteral("Descrição / Origem"),
         .cell = [](const Conta& c) { return AppDataCell(c.descricao); }}};
    QList<Conta> linhas;
    for (int i = 0; i < 20; ++i)
        linhas.append({QStringLiteral("Venda de pescado no cais do porto velho, lote %1 (Dinheiro)").arg(i),
                       0, QDate(2026, 2, 1).addDays(i), QString()});
    AppDataTable<Conta> table(colunas, linhas, appIcon(AppGlyph::Inbox), QStringLiteral("Nada"), 0, false);
    table.resize(360, table.height());
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QHeaderView* header = table.view()->horizontalHeader();
    QTRY_VERIFY(header->sectionSize(0) < 80 + AppDataTableBase::kCellPadding);
    // The title, the gap and the 12-pixel arrow after the column's left padding.
    const int ocupado =
        AppDataTableBase::kCellPadding +
        QFontMetrics(app_data_table_detail::headerFont()).horizontalAdvance(QStringLiteral("DATA")) + 4 + 12;
    QVERIFY2(header->sectionSize(0) - ocupado >= AppDataTableBase::kCellPadding,
             qPrintable(QStringLiteral("%1 of %2").arg(ocupado).arg(header->sectionSize(0))));
}

// The view skips a pass over its geometry that would change nothing; after any change the header must still
// span the rows, and the scroll bars (never shown: the screen scrolls) must match the rows' room.
void TstDataTable::viewGeometryFollowsEveryChange_data() {
    QTest::addColumn<QString>("change");
    for (const char* c : {"none", "wider", "narrower", "more rows", "fewer rows", "rows gone and back",
                          "header click", "right to left"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void TstDataTable::viewGeometryFollowsEveryChange() {
    QFETCH(QString, change);
    AppDataTable<Conta> table(columns(), contas(), appIcon(AppGlyph::Inbox), QStringLiteral("Nada"), 0, true);
    table.resize(800, table.height());
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QList<Conta> muitas;
    for (int i = 0; i < 40; ++i)
        muitas.append(contas().at(i % 4));
    if (change == QLatin1String("wider")) {
        table.resize(1100, table.height());
    } else if (change == QLatin1String("narrower")) {
        table.resize(420, table.height());
    } else if (change == QLatin1String("more rows")) {
        table.setRows(muitas);
    } else if (change == QLatin1String("fewer rows")) {
        table.setRows(contas().mid(0, 1));
    } else if (change == QLatin1String("rows gone and back")) {
        table.setRows({});
        QCoreApplication::processEvents();
        table.setRows(muitas);
    } else if (change == QLatin1String("header click")) {
        QHeaderView* header = table.view()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 20, header->height() / 2));
    } else if (change == QLatin1String("right to left")) {
        table.setLayoutDirection(Qt::RightToLeft);
    }
    QTableView* view = table.view();
    QHeaderView* header = view->horizontalHeader();
    const int rows = table.displayedRowCount();
    // Geometry passes of the view run as the events above are handled.
    QTRY_COMPARE(view->viewport()->height(), rows * AppDataTableBase::kRowHeight + 1);
    QTRY_COMPARE(header->width(), view->viewport()->width());
    QCOMPARE(header->geometry().left(), view->viewport()->geometry().left());
    QCOMPARE(header->geometry().bottom() + 1, view->viewport()->geometry().top());
    QCOMPARE(header->height(), AppDataTableBase::kHeaderHeight);
    QCOMPARE(view->verticalScrollBar()->maximum(), 0);
    QCOMPARE(view->verticalScrollBar()->pageStep(), view->viewport()->height());
    // Sideways the view scrolls by columns, and its columns share out the width.
    QVERIFY(header->length() <= view->viewport()->width());
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(view->horizontalScrollBar()->pageStep(), header->count());
}

void TstDataTable::aTableOverTheSameListKeepsItsMeasuredWidths_data() {
    QTest::addColumn<QString>("segunda");   // what the second table is built over
    QTest::addColumn<bool>("soDoRegistro"); // the columns say their cells come from the record alone
    QTest::addColumn<bool>("guarda");       // the second table is expected to use the kept widths
    QTest::newRow("the same list, in the same order") << "mesma" << true << true;
    QTest::newRow("an equal list that is not the same one") << "copia" << true << false;
    QTest::newRow("the same list in another order") << "ordem" << true << false;
    QTest::newRow("the same list, sorted alike") << "ordenadas" << true << true;
    QTest::newRow("the same list, sorted the other way") << "inversa" << true << false;
    QTest::newRow("cells that read more than the record") << "mesma" << false << false;
}

// A screen opened again over the same data builds a new table: where the cells come from the records alone,
// it takes the widths the last table measured instead of building every cell again; anything else measures.
void TstDataTable::aTableOverTheSameListKeepsItsMeasuredWidths() {
    QFETCH(QString, segunda);
    QFETCH(bool, soDoRegistro);
    QFETCH(bool, guarda);
    constexpr int kLinhas = 300;
    auto chamadas = std::make_shared<int>(0);
    const auto colunas = [&] {
        QList<AppDataColumn<Conta>> c{
            {.label = QStringLiteral("Descrição"),
             .cell =
                 [chamadas](const Conta& conta) {
                     ++*chamadas;
                     return AppDataCell(conta.descricao);
                 },
             .sortKey = [](const Conta& conta) { return AppSortKey(conta.descricao); },
             .cellFromRecordOnly = soDoRegistro},
            {.label = QStringLiteral("Valor"),
             .cell = [](const Conta& conta) { return AppDataCell(conta.status); },
             .width = 110,
             .numeric = true,
             .cellFromRecordOnly = soDoRegistro}};
        return c;
    };
    QList<Conta> linhas;
    for (int i = 0; i < kLinhas; ++i)
        linhas.append(
            {QStringLiteral("Gelo em escamas para a viagem ao norte, lote %1").arg(i * 7919 % kLinhas),
             0,
             {},
             QStringLiteral("R$ %1,00").arg(i % 10)});
    const auto abrir = [&](const QList<Conta>& rows, std::optional<int> coluna, bool crescente) {
        *chamadas = 0;
        auto table = std::make_unique<AppDataTable<Conta>>(colunas(), rows, appIcon(AppGlyph::Inbox),
                                                           QStringLiteral("Nada"), coluna, crescente);
        // Room for the text: its width is measured over every row (a text far too wide for the room is
        // read only until one row proves it).
        table->resize(640, table->height());
        table->show();
        if (!QTest::qWaitForWindowExposed(table.get()))
            return std::pair<int, QList<int>>{-1, {}};
        QCoreApplication::processEvents();
        QHeaderView* header = table->view()->horizontalHeader();
        return std::pair<int, QList<int>>{*chamadas, {header->sectionSize(0), header->sectionSize(1)}};
    };
    // Sorted, the second table takes the order the first one sorted, or sorts its own.
    const bool ordenadas = segunda == QLatin1String("ordenadas") || segunda == QLatin1String("inversa");
    const auto [primeira, largurasPrimeira] =
        abrir(linhas, ordenadas ? std::optional<int>(0) : std::nullopt, true);
    QVERIFY(primeira >= kLinhas);
    QList<Conta> outra = linhas;
    if (segunda == QLatin1String("copia"))
        outra.detach();
    const auto [depois, largurasDepois] =
        abrir(outra, segunda == QLatin1String("ordem") || ordenadas ? std::optional<int>(0) : std::nullopt,
              segunda != QLatin1String("inversa"));
    // Measuring builds the column's every cell once; painting builds the same cells either way.
    if (guarda) {
        QVERIFY2(depois <= primeira - kLinhas,
                 qPrintable(QStringLiteral("%1 then %2").arg(primeira).arg(depois)));
        QCOMPARE(largurasDepois, largurasPrimeira);
    } else {
        QVERIFY2(depois > primeira - kLinhas / 2,
                 qPrintable(QStringLiteral("%1 then %2").arg(primeira).arg(depois)));
    }
}

namespace {

// Counts the paints one widget receives.
class ContaPinturas final : public QObject {
public:
    int pinturas = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++pinturas;
        return false;
    }
};

} // namespace

// A table shown in a window that is already on screen paints its rows once, with their final widths: the
// widths shared out as it is laid out reach the frame instead of painting every row again after it. A
// later change of width still reaches the screen.
// The widths a table keeps hold its list; they go at sign-out, with the holders.
void TstDataTable::keptWidthsGoAtSignOut() {
    QList<AppDataColumn<Conta>> colunas = columns();
    for (auto& c : colunas)
        c.cellFromRecordOnly = true;
    QList<Conta> linhas = contas();
    {
        AppDataTable<Conta> table(colunas, linhas, appIcon(AppGlyph::Inbox), QStringLiteral("Nada"), 0, true);
        table.resize(800, table.height());
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
    }
    QVERIFY(!linhas.isDetached());
    ProviderContainer container;
    container.raise(LifetimeEvent::SignOut);
    QVERIFY(linhas.isDetached());
}

// Tables over one list, whose columns keep what they measured and sorted, each show the order of their own
// column, direction and rows; the list changed in place is sorted afresh.
void TstDataTable::tablesOverOneListKeepTheirOwnOrder() {
    QList<AppDataColumn<Conta>> colunas = columns();
    for (auto& c : colunas)
        c.cellFromRecordOnly = true;
    QList<Conta> linhas = contas();
    const QIcon icone = appIcon(AppGlyph::Inbox);
    AppDataTable<Conta> crescente(colunas, linhas, icone, QStringLiteral("Nada"), 0, true);
    QCOMPARE(column0(crescente), (QStringList{"Diesel", "Gelo", "Rancho", "anzol"}));
    AppDataTable<Conta> decrescente(colunas, linhas, icone, QStringLiteral("Nada"), 0, false);
    QCOMPARE(column0(decrescente), (QStringList{"anzol", "Rancho", "Gelo", "Diesel"}));
    AppDataTable<Conta> porValor(colunas, linhas, icone, QStringLiteral("Nada"), 1, true);
    QCOMPARE(column0(porValor), (QStringList{"Rancho", "anzol", "Gelo", "Diesel"}));
    AppDataTable<Conta> outra(colunas, linhas, icone, QStringLiteral("Nada"), 0, true);
    QCOMPARE(column0(outra), column0(crescente));
    outra.setRows(linhas, std::vector<int>{0, 1});
    QCOMPARE(column0(outra), (QStringList{"Diesel", "Gelo"}));
    linhas[0].descricao = QStringLiteral("Zinco");
    outra.setRows(linhas);
    QCOMPARE(column0(outra), (QStringList{"Diesel", "Rancho", "Zinco", "anzol"}));
    QCOMPARE(column0(crescente), (QStringList{"Diesel", "Gelo", "Rancho", "anzol"}));
}

void TstDataTable::aTableShownInAWindowPaintsItsRowsOnce() {
    QWidget janela;
    janela.resize(800, 400);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    auto* table = new AppDataTable<Conta>(columns(), contas(), appIcon(AppGlyph::Inbox),
                                          QStringLiteral("Nada"), 0, true, &janela);
    ContaPinturas conta;
    table->view()->viewport()->installEventFilter(&conta);
    table->setGeometry(0, 0, 800, table->height());
    table->show();
    testsupport::settle();
    QCOMPARE(conta.pinturas, 1);
    QHeaderView* header = table->view()->horizontalHeader();
    QCOMPARE(header->sectionSize(1), 120 + AppDataTableBase::kCellPadding);
    const int antes = header->sectionSize(0);

    conta.pinturas = 0;
    table->resize(600, table->height());
    testsupport::settle();
    QVERIFY(header->sectionSize(0) < antes);
    QCOMPARE(header->sectionSize(1), 120 + AppDataTableBase::kCellPadding);
    QCOMPARE(header->length(), table->view()->viewport()->width());
    QVERIFY(conta.pinturas >= 1);
}

namespace {

// A cell of two texts, the second after a separator where there is one.
struct DoisTextos {
    QString a;
    QString b;
};

QString juntos(const DoisTextos& d) {
    return d.b.isEmpty() ? d.a : d.a + QStringLiteral("  ·  ") + d.b;
}

// Texts of every kind a list holds, none like the one before: accented words, wide and narrow letters,
// numbers, and a few rows repeating the row before.
QList<DoisTextos> textosVariados(int n) {
    static const char* const kPalavras[] = {"Posto", "Atlântico", "Gelo",  "WWW", "iiil",  "Ção",
                                            "Maré",  "Âncora",    "óleo",  "NF",  "12345", "Mercado",
                                            "do",    "Porto",     "Redes", "Ilha"};
    QList<DoisTextos> out;
    for (int i = 0; i < n; ++i) {
        if (i % 9 == 4) {
            out.append(out.last());
            continue;
        }
        const int m = int((qint64(i) * 7919) % 10007);
        QString a;
        for (int k = 0; k < 2 + m % 6; ++k)
            a += (k ? QStringLiteral(" ") : QString()) + QString::fromUtf8(kPalavras[(m / (k + 1)) % 16]);
        out.append({a, m % 3 ? QString::fromUtf8(kPalavras[m % 16]) : QString()});
    }
    return out;
}

} // namespace

void TstDataTable::piecesAreTheSameTextWhereTheyJoinToIt_data() {
    // Each side's pieces, split at '|'; each side is a text of its own, so no piece shares another's place.
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("mesmo");
    QTest::newRow("a date, split alike") << "07|/|03|/|25"
                                         << "07|/|03|/|25" << true;
    QTest::newRow("a day apart") << "07|/|03|/|25"
                                 << "08|/|03|/|25" << false;
    QTest::newRow("a year's last digit apart") << "07|/|03|/|25"
                                               << "07|/|03|/|26" << false;
    QTest::newRow("short pieces, case apart") << "ab|c"
                                              << "aB|c" << false;
    QTest::newRow("long pieces, split alike") << "Posto Atlântico|  ·  |óleo"
                                              << "Posto Atlântico|  ·  |óleo" << true;
    QTest::newRow("long pieces, one letter apart") << "Posto Atlântico|  ·  |óleo"
                                                   << "Posto Atlantico|  ·  |óleo" << false;
    QTest::newRow("split otherwise") << "Gelo|  ·  |Norte"
                                     << "Gelo  ·  Norte" << true;
    QTest::newRow("split otherwise, longer") << "Gelo|  ·  |Norte"
                                             << "Gelo  ·  Norte 2" << false;
    QTest::newRow("empty pieces") << "|ab||"
                                  << "a|b" << true;
}

// Two cells' pieces are one text where their pieces join to the same characters, wherever they split.
void TstDataTable::piecesAreTheSameTextWhereTheyJoinToIt() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, mesmo);
    const QString textoA = a; // each side's own copy: the pieces are views into it
    const QString textoB = QString(b.constData(), b.size());
    const auto pedacos = [](const QString& texto) {
        AppCellPieces p;
        for (const QStringView parte : QStringView(texto).tokenize(u'|'))
            p << parte;
        return p;
    };
    QCOMPARE(AppCellPieces::sameText(pedacos(textoA), pedacos(textoB)), mesmo);
    QCOMPARE(AppCellPieces::sameText(pedacos(textoB), pedacos(textoA)), mesmo);
    QVERIFY(AppCellPieces::sameText(pedacos(textoA), pedacos(textoA)));
}

void TstDataTable::widthsFromTextPiecesEqualWidthsFromBuiltCells_data() {
    QTest::addColumn<QList<DoisTextos>>("textos");
    QTest::addColumn<bool>("ordenada");           // sorted by the column, falling: equal texts side by side
    QTest::addColumn<int>("construidasNoMaximo"); // cells the pieces' table may build to measure
    QTest::newRow("varied texts") << textosVariados(600) << false << 60;
    QTest::newRow("varied texts, sorted") << textosVariados(600) << true << 60;
    // Sums all alike: more lines near the widest than are ever shaped, in runs of equal ones.
    QList<DoisTextos> valores;
    for (int i = 0; i < 400; ++i)
        valores.append({fmtBrlPrefixed(1000 + (i / 3) * 37.11), i % 5 ? QString() : QStringLiteral("pago")});
    QTest::newRow("amounts of one length") << valores << false << 60;
    // One text split two ways: equal texts wherever their pieces split.
    QList<DoisTextos> partidos;
    for (int i = 0; i < 200; ++i)
        partidos.append(i % 2 ? DoisTextos{QStringLiteral("Gelo"), QStringLiteral("Norte %1").arg(i / 4)}
                              : DoisTextos{QStringLiteral("Gelo  ·  Norte %1").arg(i / 4), QString()});
    QTest::newRow("one text split two ways") << partidos << false << 60;
    // A line break, a text outside one plane and a combining mark are built and shaped as before.
    QList<DoisTextos> especiais = textosVariados(300);
    for (int i = 0; i < especiais.size(); i += 10)
        especiais[i].a += i % 20 ? QStringLiteral("\nsegunda linha bem mais comprida que a primeira")
                                 : QStringLiteral(" 🐟 e\u0301");
    QTest::newRow("texts the sums cannot take") << especiais << false << 120;
    QTest::newRow("a title wider than every cell") << QList<DoisTextos>{{"a", {}}, {"b", "c"}} << false << 2;
    QTest::newRow("no rows") << QList<DoisTextos>() << false << 0;
}

// A column that gives its texts in pieces measures what the same column measures from its built cells, in
// either weight, and builds only the few cells it shapes.
void TstDataTable::widthsFromTextPiecesEqualWidthsFromBuiltCells() {
    QFETCH(QList<DoisTextos>, textos);
    QFETCH(bool, ordenada);
    QFETCH(int, construidasNoMaximo);
    for (const bool negrito : {false, true}) {
        auto construidas = std::make_shared<int>(0);
        const auto colunas = [&](bool emPedacos) {
            QList<AppDataColumn<DoisTextos>> c{
                {.label = QStringLiteral("Descrição"),
                 .cell =
                     [construidas, negrito](const DoisTextos& d) {
                         ++*construidas;
                         return AppDataCell(juntos(d), &AppColorsOf::textPrimary, negrito);
                     },
                 .sortKey = [](const DoisTextos& d) { return AppSortKey(juntos(d)); }},
                {.label = QStringLiteral("Valor"),
                 .cell = [](const DoisTextos& d) { return AppDataCell(d.b); },
                 .width = 90}};
            if (emPedacos)
                c[0].textPieces = [negrito](const DoisTextos& d) {
                    AppCellPieces p;
                    p.bold = negrito;
                    p << d.a;
                    if (!d.b.isEmpty())
                        p << u"  ·  " << d.b;
                    return p;
                };
            return c;
        };
        const auto medir = [&](bool emPedacos) {
            AppDataTable<DoisTextos> table(colunas(emPedacos), textos, appIcon(AppGlyph::Inbox),
                                           QStringLiteral("Nada"),
                                           ordenada ? std::optional<int>(0) : std::nullopt, false);
            *construidas = 0;
            return std::pair{table.columnContentWidth(0), *construidas};
        };
        const auto [deCelulas, todas] = medir(false);
        const auto [dePedacos, poucas] = medir(true);
        QCOMPARE(dePedacos, deCelulas);
        QVERIFY2(poucas <= construidasNoMaximo,
                 qPrintable(QStringLiteral("%1 of %2").arg(poucas).arg(todas)));
    }
}

struct ContaComStatus {
    QString descricao;
    QString data;
    QString rotulo;
};

QList<ContaComStatus> contasComStatus(int n, const QString& rotuloLongo, bool datasDeOutraForma) {
    static const char* const kRotulos[] = {"A pagar", "Pago", "Aguardando · Parcial", "Autorizada"};
    QList<ContaComStatus> out;
    for (int i = 0; i < n; ++i) {
        QString data = QDate(2020, 1, 1).addDays(i * 37 % 2000).toString(Qt::ISODate);
        if (datasDeOutraForma && i % 50 == 7)
            data = i % 100 == 7 ? QStringLiteral("2024-3-1") : QString();
        out.append({QStringLiteral("Fornecedor com um nome bem comprido número %1 - óleo diesel").arg(i),
                    data, QString::fromUtf8(kRotulos[i % 4])});
    }
    if (!rotuloLongo.isEmpty() && n > 0)
        out[n * 2 / 3].rotulo = rotuloLongo;
    return out;
}

// A text as pieces, split before the first `separador` where there is one.
AppCellPieces emDuasPartes(const QString& texto, const QString& separador) {
    AppCellPieces p;
    const qsizetype corte = texto.indexOf(separador);
    if (corte < 0)
        p << texto;
    else
        p << QStringView(texto).first(corte) << QStringView(texto).sliced(corte);
    return p;
}

// A yyyy-MM-dd date as dataCurta() writes it, in pieces of the text; built where it has another shape.
AppCellPieces dataEmPedacos(const ContaComStatus& l) {
    AppCellPieces p;
    if (l.data.size() == 10)
        p << QStringView(l.data).sliced(8, 2) << u"/" << QStringView(l.data).sliced(5, 2) << u"/"
          << QStringView(l.data).sliced(2, 2);
    else
        p.buildCell = true;
    return p;
}

QString dataCurta(const QString& data) {
    if (data.size() != 10)
        return data.isEmpty() ? QStringLiteral("sem data") : data;
    return data.mid(8, 2) + QLatin1Char('/') + data.mid(5, 2) + QLatin1Char('/') + data.mid(2, 2);
}

void TstDataTable::fixedColumnsFromPiecesGiveTheRoomBuiltCellsGive_data() {
    QTest::addColumn<QList<ContaComStatus>>("linhas");
    QTest::addColumn<int>("construidasNoMaximo"); // date cells the pieces' table may build: the few shaped
    QTest::newRow("contents narrower than their columns") << contasComStatus(400, {}, false) << 40;
    QTest::newRow("a label as wide as its column")
        << contasComStatus(400, QStringLiteral("Aguardando autorização · Pacote cheque"), false) << 40;
    QTest::newRow("dates the pieces cannot give") << contasComStatus(400, {}, true) << 48;
}

// A table too narrow for its text takes room from its fixed columns down to their content: measured from
// the pieces of dates and badge labels, that content gives every column the width the built cells give.
void TstDataTable::fixedColumnsFromPiecesGiveTheRoomBuiltCellsGive() {
    QFETCH(QList<ContaComStatus>, linhas);
    QFETCH(int, construidasNoMaximo);
    auto construidas = std::make_shared<int>(0);
    const auto colunas = [&](bool emPedacos) {
        QList<AppDataColumn<ContaComStatus>> c{
            {.label = QStringLiteral("Descrição"),
             .cell = [](const ContaComStatus& l) { return l.descricao; }},
            {.label = QStringLiteral("Data"),
             .cell =
                 [construidas](const ContaComStatus& l) {
                     ++*construidas;
                     return AppDataCell(dataCurta(l.data));
                 },
             .width = 110,
             .sortKey = [](const ContaComStatus& l) { return AppSortKey(l.data); }},
            {.label = QStringLiteral("Status"),
             .cell =
                 [](const ContaComStatus& l) {
                     return AppDataCell::badgeCell(l.rotulo, AppBadgeVariant::Warning);
                 },
             .width = 150}};
        if (emPedacos) {
            c[1].textPieces = &dataEmPedacos;
            c[2].textPieces = [](const ContaComStatus& l) {
                AppCellPieces p = emDuasPartes(l.rotulo, QStringLiteral(" · "));
                p.badge = true;
                return p;
            };
        }
        return c;
    };
    const auto larguras = [&](bool emPedacos) {
        QWidget janela;
        janela.resize(420, 300);
        auto* table = new AppDataTable<ContaComStatus>(colunas(emPedacos), linhas, appIcon(AppGlyph::Inbox),
                                                       QStringLiteral("Nada"), 1, false, &janela);
        table->setGeometry(0, 0, 420, 300);
        *construidas = 0;
        janela.show();
        QList<int> out;
        for (int i = 0; i < 3; ++i)
            out << table->view()->horizontalHeader()->sectionSize(i);
        return std::pair{out, *construidas};
    };
    const auto [deCelulas, todas] = larguras(false);
    const auto [dePedacos, poucas] = larguras(true);
    QCOMPARE(dePedacos, deCelulas);
    QVERIFY2(todas >= linhas.size() / 4, "the built cells' table measured its dates");
    QVERIFY2(poucas <= construidasNoMaximo, qPrintable(QStringLiteral("%1 of %2").arg(poucas).arg(todas)));
}

void TstDataTable::columnsMeasuredInOnePassGiveTheirOwnWidths_data() {
    QTest::addColumn<QList<ContaComStatus>>("linhas");
    QTest::newRow("varied rows") << contasComStatus(400, {}, false);
    QTest::newRow("a label as wide as its column")
        << contasComStatus(400, QStringLiteral("Aguardando autorização · Pacote cheque"), false);
    QTest::newRow("dates the pieces cannot give") << contasComStatus(400, {}, true);
    QTest::newRow("one row") << contasComStatus(1, {}, false);
    QTest::newRow("no rows") << QList<ContaComStatus>();
}

// Columns measured together, in one pass over the rows, each get the width a pass of its own gives: texts
// from pieces and from built cells, lines of two weights, badges, a fixed column its content fills at once,
// one its title alone fills, and ones their content never fills.
void TstDataTable::columnsMeasuredInOnePassGiveTheirOwnWidths() {
    QFETCH(QList<ContaComStatus>, linhas);
    QList<AppDataColumn<ContaComStatus>> colunas{
        {.label = QStringLiteral("Descrição"),
         .cell =
             [](const ContaComStatus& l) {
                 return AppDataCell(l.descricao, &AppColorsOf::textPrimary, true);
             },
         .sortKey = [](const ContaComStatus& l) { return AppSortKey(l.descricao); },
         .textPieces =
             [](const ContaComStatus& l) {
                 AppCellPieces p = emDuasPartes(l.descricao, QStringLiteral(" - "));
                 p.bold = true;
                 return p;
             }},
        {.label = QStringLiteral("Data"),
         .cell = [](const ContaComStatus& l) { return AppDataCell(dataCurta(l.data)); },
         .width = 110,
         .textPieces = &dataEmPedacos},
        {.label = QStringLiteral("Status"),
         .cell =
             [](const ContaComStatus& l) {
                 return AppDataCell::badgeCell(l.rotulo, AppBadgeVariant::Warning);
             },
         .width = 150,
         .textPieces =
             [](const ContaComStatus& l) {
                 AppCellPieces p;
                 p.badge = true;
                 p << l.rotulo;
                 return p;
             }},
        {.label = QStringLiteral("V"),
         .cell = [](const ContaComStatus& l) { return AppDataCell(l.descricao.left(20)); },
         .width = 40},
        {.label = QStringLiteral("Observações do pagamento"),
         .cell = [](const ContaComStatus& l) { return AppDataCell(l.rotulo); },
         .width = 30},
        {.label = QStringLiteral("Resumo"),
         .cell =
             [](const ContaComStatus& l) { return AppDataCell(l.rotulo + QLatin1Char('\n') + l.descricao); }},
        {.label = QStringLiteral("Situação"),
         .cell =
             [](const ContaComStatus& l) {
                 return AppDataCell::badgeCell(l.rotulo, AppBadgeVariant::Neutral);
             },
         .width = 400},
    };
    AppDataTable<ContaComStatus> table(colunas, linhas, appIcon(AppGlyph::Inbox), QStringLiteral("Nada"), 0,
                                       false);
    const auto* model = dynamic_cast<const AppDataTableModelBase*>(table.view()->model());
    QVERIFY(model);
    const std::vector<AppDataTableBase::ColunaAMedir> todas{{0, std::nullopt}, {1, 109}, {2, 149}, {3, 39},
                                                            {4, 29},           {5, {}},  {6, 399}};
    const std::vector<int> juntas = app_data_table_detail::contentWidthsOf(*model, todas);
    QCOMPARE(juntas.size(), todas.size());
    for (size_t k = 0; k < todas.size(); ++k)
        QCOMPARE(juntas[k], app_data_table_detail::contentWidthsOf(*model, {todas[k]}).front());
    // The early answers are in the case: a title that fills its column, and a text that fills its own.
    QCOMPARE(juntas[4], 29);
    if (!linhas.isEmpty())
        QCOMPARE(juntas[3], 39);

    // The same rows with keys of their dates and labels (equal texts, equal keys; none for no text): the
    // keyed columns pass over the rows apart from the others, to the same widths.
    const auto chavesDe = [&linhas](int coluna, QString ContaComStatus::*texto) {
        AppTextKeys chaves{coluna, {}};
        QStringList distintos;
        for (const ContaComStatus& l : linhas) {
            const QString& t = l.*texto;
            if (!distintos.contains(t))
                distintos << t;
            chaves.byPlace.push_back(t.isEmpty() ? 0 : std::uint16_t(distintos.indexOf(t) + 1));
        }
        return chaves;
    };
    std::vector<int> posicoes(size_t(linhas.size()));
    std::iota(posicoes.begin(), posicoes.end(), 0);
    AppDataTable<ContaComStatus> comChaves(colunas, {}, appIcon(AppGlyph::Inbox), QStringLiteral("Nada"), 0,
                                           false);
    comChaves.setRows(linhas, posicoes, std::nullopt,
                      {chavesDe(1, &ContaComStatus::data), chavesDe(2, &ContaComStatus::rotulo)});
    const auto* modeloComChaves = dynamic_cast<const AppDataTableModelBase*>(comChaves.view()->model());
    QVERIFY(modeloComChaves);
    QCOMPARE(app_data_table_detail::contentWidthsOf(*modeloComChaves, todas), juntas);
}

void TstDataTable::fixedColumnsAreReadOnlyWhereTheTextIsCut_data() {
    QTest::addColumn<int>("primeira");       // the table's width when it shows
    QTest::addColumn<int>("depois");         // and after a resize
    QTest::addColumn<bool>("fixasLidas");    // at the first width, the fixed columns' rows are read
    QTest::addColumn<bool>("textoLidoTodo"); // and the text's rows, all of them
    QTest::newRow("room for the text") << 1000 << 1000 << false << true;
    QTest::newRow("the text cut by a little") << 700 << 700 << true << true;
    QTest::newRow("the text far too wide") << 420 << 420 << true << false;
    QTest::newRow("room, then narrowed") << 1000 << 420 << false << true;
    QTest::newRow("far too wide, then widened") << 420 << 1000 << true << false;
    QTest::newRow("far too wide, then narrower still") << 520 << 380 << true << false;
    QTest::newRow("far too wide, then cut by a little") << 420 << 700 << true << false;
    QTest::newRow("cut by a little, then far too wide") << 700 << 420 << true << true;
}

// Where the flexible text has room, the fixed columns keep the width the screen gave them whatever their
// content, and their cells are not read to measure it. Where it is cut, they give up what their content
// leaves empty; where it is far too wide even for all they can give, they each narrow to their content,
// and the text is read only until a row proves it that wide. A table resized keeps the widths a table made
// at its new width gets.
void TstDataTable::fixedColumnsAreReadOnlyWhereTheTextIsCut() {
    QFETCH(int, primeira);
    QFETCH(int, depois);
    QFETCH(bool, fixasLidas);
    QFETCH(bool, textoLidoTodo);
    auto valores = std::make_shared<int>(0);
    auto textos = std::make_shared<int>(0);
    const QList<AppDataColumn<Conta>> colunas{
        {.label = QStringLiteral("Descrição"),
         .cell =
             [textos](const Conta& c) {
                 ++*textos;
                 return AppDataCell(c.descricao);
             },
         .sortKey = [](const Conta& c) { return AppSortKey(c.descricao); }},
        {.label = QStringLiteral("Valor"),
         .cell =
             [valores](const Conta& c) {
                 ++*valores;
                 return AppDataCell(fmtBrlPrefixed(c.valor), &AppColorsOf::textPrimary, true);
             },
         .width = 130,
         .numeric = true},
        {.label = QStringLiteral("Status"),
         .cell = [](const Conta& c) { return AppDataCell::badgeCell(c.status, AppBadgeVariant::Neutral); },
         .width = 150}};
    QList<Conta> linhas;
    for (int i = 0; i < 300; ++i)
        linhas.append(
            {QStringLiteral("Compra de gelo em escamas para a viagem de pesca ao norte, lote %1").arg(i),
             i * 3.5 - 40,
             {},
             i % 3 ? QStringLiteral("aberta") : QStringLiteral("paga")});
    const auto abrir = [&](QWidget& janela, int largura) {
        janela.resize(largura, 300);
        auto* table = new AppDataTable<Conta>(colunas, linhas, appIcon(AppGlyph::Inbox),
                                              QStringLiteral("Nada"), 0, true, &janela);
        table->setGeometry(0, 0, largura, table->height());
        return table;
    };
    const auto larguras = [](AppDataTableBase* table) {
        QList<int> out;
        for (int i = 0; i < 3; ++i)
            out << table->view()->horizontalHeader()->sectionSize(i);
        return out;
    };
    const QList<int> inteiras{130 + AppDataTableBase::kCellPadding, 150 + AppDataTableBase::kCellPadding};

    QWidget janela;
    AppDataTableBase* table = abrir(janela, primeira);
    *valores = 0;
    *textos = 0;
    janela.show();
    const int lidas = *textos;
    QCOMPARE(*valores >= linhas.size(), fixasLidas);
    QCOMPARE(*valores == 0, !fixasLidas);
    // Far too wide, the text is read over a first few rows and until one row proves it.
    QVERIFY2(textoLidoTodo ? lidas >= linhas.size() : lidas < linhas.size() / 2,
             qPrintable(QString::number(lidas)));
    if (!fixasLidas)
        QCOMPARE(larguras(table).mid(1), inteiras);
    if (!textoLidoTodo) {
        const auto* model = dynamic_cast<const AppDataTableModelBase*>(table->view()->model());
        QVERIFY(model);
        for (int i = 1; i < 3; ++i)
            QCOMPARE(larguras(table)[i],
                     std::min(inteiras[i - 1],
                              app_data_table_detail::contentWidthsOf(*model, {{i, std::nullopt}}).front()));
    }
    janela.resize(depois, 300);
    table->setGeometry(0, 0, depois, table->height());

    QWidget outra;
    AppDataTableBase* feita = abrir(outra, depois);
    outra.show();
    QTRY_COMPARE(larguras(table), larguras(feita));
    QCOMPARE(larguras(feita).mid(1) == inteiras, depois >= 1000);
}

namespace {

// A text whose summed width is two pixels or more over its shaped one (kerning): measured against a limit
// between the two, each row of it is shaped again.
QString textoComKerning() {
    const QFont fonte = app_data_table_detail::cellFont(false);
    app_data_table_detail::LarguraAproximada soma(fonte);
    for (const QString& t : {QStringLiteral("AVAVAVAVAVAVAVAV"), QStringLiteral("ToToToToVAVAWAWAyAyA"),
                             QStringLiteral("LTLTLTYAYAYAFAFAFA")})
        if (*soma.de(t) >= QFontMetrics(fonte).horizontalAdvance(t) + 2)
            return t;
    return {};
}

} // namespace

void TstDataTable::rowsOfOneTextKeyAreMeasuredOnce_data() {
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<bool>("rotulos"); // badges' labels instead of plain texts
    QStringList datas;
    for (int i = 0; i < 600; ++i)
        datas << QDate(2023, 1, 1).addDays(int((qint64(i) * 7919) % 47)).toString(QStringLiteral("dd/MM/yy"));
    QTest::newRow("dates over a few weeks") << datas << false;
    QStringList rotulos;
    for (int i = 0; i < 300; ++i)
        rotulos << QStringList{"A pagar", "Pago", "Atrasado · Parcial", "Aguardando"}.at((i * 7) % 4);
    rotulos[250] = QStringLiteral("Aguardando · Parcial · Pacote cheque");
    QTest::newRow("labels") << rotulos << true;
    // A text whose sum reaches the limit while its shape does not, repeated apart (each repeat shaped again
    // and counted), then one whose shape reaches it: measured with or without keys, the same proofs.
    const QString kerning = textoComKerning();
    QStringList perto;
    for (int i = 0; i < 12; ++i)
        perto << QStringLiteral("a%1").arg(i % 3) << kerning;
    perto << kerning + QStringLiteral("WW") << QStringLiteral("b") << kerning;
    QTest::newRow("a repeated text near the limit") << perto << false;
    QTest::newRow("one row") << QStringList{QStringLiteral("07/03/25")} << false;
}

// Rows whose texts in a column have one key are read once to measure it, and the column takes the width
// it takes with every row read: with no limit, and with limits its content reaches or not (a text whose
// summed width reaches a limit is shaped at each of its rows, as without keys). Rows without a key are
// read as any other.
void TstDataTable::rowsOfOneTextKeyAreMeasuredOnce() {
    QFETCH(QStringList, textos);
    QFETCH(bool, rotulos);
    QVERIFY2(!textos.contains(QString()), "no text with a kerning gap of two pixels in the cells' font");
    struct Linha {
        QString texto;
    };
    QList<Linha> linhas;
    for (const QString& t : textos)
        linhas.append({t});
    auto lidas = std::make_shared<int>(0);
    const QList<AppDataColumn<Linha>> colunas{
        {.label = QStringLiteral("D"),
         .cell =
             [rotulos](const Linha& l) {
                 return rotulos ? AppDataCell::badgeCell(l.texto, AppBadgeVariant::Warning)
                                : AppDataCell(l.texto);
             },
         .textPieces =
             [lidas, rotulos](const Linha& l) {
                 ++*lidas;
                 AppCellPieces p = emDuasPartes(l.texto, QStringLiteral("/"));
                 p.badge = rotulos;
                 return p;
             }}};
    // Equal texts, equal keys; every seventh row without one.
    QStringList distintos;
    AppTextKeys chaves{0, {}};
    int semChave = 0;
    for (int i = 0; i < textos.size(); ++i) {
        if (!distintos.contains(textos[i]))
            distintos << textos[i];
        const bool sem = i % 7 == 3;
        semChave += sem;
        chaves.byPlace.push_back(sem ? 0 : std::uint16_t(distintos.indexOf(textos[i]) + 1));
    }
    std::vector<int> posicoes(size_t(linhas.size()));
    std::iota(posicoes.begin(), posicoes.end(), 0);
    AppDataTable<Linha> todas(colunas, {}, appIcon(AppGlyph::Inbox), QStringLiteral("Nada"));
    todas.setRows(linhas, posicoes, std::nullopt);
    AppDataTable<Linha> comChaves(colunas, {}, appIcon(AppGlyph::Inbox), QStringLiteral("Nada"));
    comChaves.setRows(linhas, posicoes, std::nullopt, {chaves});
    const auto* modelo = dynamic_cast<const AppDataTableModelBase*>(todas.view()->model());
    const auto* modeloComChaves = dynamic_cast<const AppDataTableModelBase*>(comChaves.view()->model());
    QVERIFY(modelo && modeloComChaves);

    const QFont fonte = app_data_table_detail::cellFont(false);
    const int larga = QFontMetrics(fonte).horizontalAdvance(textoComKerning());
    std::vector<std::optional<int>> limites{std::nullopt, 60, 400};
    // Just over the kerned text's shape, under its sum.
    limites.push_back(larga + 1 + AppDataTableBase::kCellPadding + 1);
    for (const std::optional<int> limite : limites) {
        *lidas = 0;
        const int esperada = app_data_table_detail::contentWidthsOf(*modelo, {{0, limite}}).front();
        *lidas = 0;
        QCOMPARE(app_data_table_detail::contentWidthsOf(*modeloComChaves, {{0, limite}}).front(), esperada);
        if (!limite)
            QVERIFY2(*lidas <= int(distintos.size()) + semChave,
                     qPrintable(QStringLiteral("%1 of %2").arg(*lidas).arg(textos.size())));
    }
}

void TstDataTable::aCellTheSameForEveryRowIsMeasuredOnce_data() {
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("limite"); // the column's `bastante`; 0: none
    // At most this many cells of the declared column are built to measure it: its one row read, and shaped.
    QTest::addColumn<int>("lidas");
    QTest::newRow("no limit") << 500 << QString() << 0 << 2;
    QTest::newRow("a limit the mark does not fill") << 500 << QString() << 47 << 2;
    QTest::newRow("a limit the mark fills") << 500 << QString() << 11 << 1;
    QTest::newRow("a title that fills the limit") << 500 << QStringLiteral("Ações do lançamento") << 30 << 0;
    QTest::newRow("one row") << 1 << QString() << 0 << 2;
    QTest::newRow("no rows") << 0 << QString() << 0 << 0;
}

// A column that declares its cell the same for every row (a menu mark) is measured from one row, to the
// width it takes with every row read; measured in one pass with others, they still read every row.
void TstDataTable::aCellTheSameForEveryRowIsMeasuredOnce() {
    QFETCH(int, linhas);
    QFETCH(QString, titulo);
    QFETCH(int, limite);
    QFETCH(int, lidas);
    auto marcas = std::make_shared<int>(0);
    auto textos = std::make_shared<int>(0);
    const auto marca = [](const Conta&) { return AppDataCell(QStringLiteral("⋮")); };
    const QList<AppDataColumn<Conta>> colunas{
        {.label = QStringLiteral("Descrição"),
         .cell =
             [textos](const Conta& c) {
                 ++*textos;
                 return AppDataCell(c.descricao);
             }},
        {.label = titulo,
         .cell =
             [marcas, marca](const Conta& c) {
                 ++*marcas;
                 return marca(c);
             },
         .width = 48,
         .sameCellEveryRow = true},
        {.label = titulo, .cell = marca, .width = 48},
    };
    QList<Conta> contas;
    for (int i = 0; i < linhas; ++i)
        contas.append({QStringLiteral("Rancho da viagem %1").arg(i * 7919 % 1000), 0, {}, {}});
    AppDataTable<Conta> table(colunas, contas, appIcon(AppGlyph::Inbox), QStringLiteral("Nada"));
    const auto* model = dynamic_cast<const AppDataTableModelBase*>(table.view()->model());
    QVERIFY(model);
    const std::optional<int> bastante = limite ? std::optional<int>(limite) : std::nullopt;
    const std::vector<int> juntas =
        app_data_table_detail::contentWidthsOf(*model, {{0, std::nullopt}, {1, bastante}, {2, bastante}});
    QVERIFY2(*marcas <= lidas, qPrintable(QString::number(*marcas)));
    QVERIFY(*textos >= linhas);
    QCOMPARE(juntas[1], juntas[2]);
    QCOMPARE(juntas[0], app_data_table_detail::contentWidthsOf(*model, {{0, std::nullopt}}).front());
    if (limite && linhas > 0)
        QCOMPARE(juntas[1] == limite, limite < 20 || !titulo.isEmpty());
}

// The table sets its headers, margins and scroll bars itself when its rows are all of one height, without
// counting them: each figure must be what a plain item view over the same model, columns and size sets.
void TstDataTable::geometryIsTheItemViewsWithoutCountingRows_data() {
    QTest::addColumn<int>("linhas");
    QTest::addColumn<int>("largura");
    QTest::newRow("no rows") << 0 << 600;
    QTest::newRow("one row") << 1 << 600;
    QTest::newRow("several") << 40 << 600;
    QTest::newRow("long") << 3000 << 900;
}

void TstDataTable::geometryIsTheItemViewsWithoutCountingRows() {
    QFETCH(int, linhas);
    QFETCH(int, largura);
    QList<Conta> rows;
    const QList<Conta> base = contas();
    for (int i = 0; i < linhas; ++i)
        rows.append(base.at(i % base.size()));
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* table = new AppDataTable<Conta>(columns(), rows, appIcon(AppGlyph::Inbox), QStringLiteral("Nada"),
                                          0, true, &janela);
    layout->addWidget(table);
    layout->addStretch();
    janela.resize(largura, 400);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    testsupport::settle();
    QTableView* vista = table->view();

    QTableView par;
    par.setModel(vista->model());
    par.setFrameShape(QFrame::NoFrame);
    par.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    par.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    par.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    par.verticalHeader()->hide();
    par.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    par.verticalHeader()->setDefaultSectionSize(vista->verticalHeader()->defaultSectionSize());
    const QHeaderView* cabecalho = vista->horizontalHeader();
    par.horizontalHeader()->setMinimumHeight(cabecalho->height());
    par.horizontalHeader()->setMaximumHeight(cabecalho->height());
    for (int c = 0; c < cabecalho->count(); ++c)
        par.horizontalHeader()->resizeSection(c, cabecalho->sectionSize(c));
    par.resize(vista->size());
    par.show();
    QVERIFY(QTest::qWaitForWindowExposed(&par));
    testsupport::settle();
    QCOMPARE(par.size(), vista->size());

    QCOMPARE(vista->viewport()->geometry(), par.viewport()->geometry());
    QCOMPARE(cabecalho->geometry(), par.horizontalHeader()->geometry());
    QCOMPARE(cabecalho->offset(), par.horizontalHeader()->offset());
    const auto barra = [](const QScrollBar* b) {
        return QList<int>{b->minimum(), b->maximum(), b->pageStep(), b->singleStep(), b->value()};
    };
    QCOMPARE(barra(vista->horizontalScrollBar()), barra(par.horizontalScrollBar()));
    QCOMPARE(barra(vista->verticalScrollBar()), barra(par.verticalScrollBar()));
}

QTEST_MAIN(TstDataTable)
#include "tst_data_table.moc"
