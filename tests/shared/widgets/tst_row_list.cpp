#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_tab_order.h"
#include "shared/widgets/app_windowed_rows.h"
#include "support/wait.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

struct Item {
    QString nome;
    QString detalhe;
    bool abre = true;
    QString id; // not shown
};

AppListRow linha(const Item& i) {
    AppListRow r;
    r.title = i.nome;
    r.subtitle = i.detalhe;
    r.trailing = i.abre ? QStringLiteral("Abrir →") : QStringLiteral("Bloqueado");
    r.activatable = i.abre;
    return r;
}

struct Fixture {
    QWidget window;
    AppRowListModel<Item>* model = new AppRowListModel<Item>(linha, &window);
    AppRowList* list = new AppRowList;
    explicit Fixture(QList<Item> items, int width = 600) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addStretch();
        list->setRowModel(model);
        model->setRecords(std::move(items));
        window.resize(width, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// A scrolled page 400 high: `topo` pixels of something, then windowed rows of labels 30 high that count
// the rows they make and show their item's number.
struct PaginaComLista {
    QScrollArea area;
    AppWindowedRows* lista = nullptr;
    int feitas = 0;
    PaginaComLista(int topo, int espaco) {
        area.resize(300, 400);
        area.setWidgetResizable(true);
        auto* pagina = new QWidget;
        auto* v = new QVBoxLayout(pagina);
        auto* acima = new QWidget;
        acima->setFixedHeight(topo);
        v->addWidget(acima);
        lista = new AppWindowedRows(
            [this] {
                ++feitas;
                auto* l = new QLabel;
                l->setFixedHeight(30);
                return l;
            },
            [](QWidget* row, qsizetype i) { static_cast<QLabel*>(row)->setText(QString::number(i)); });
        lista->setSpacing(espaco);
        v->addWidget(lista);
        v->addStretch();
        area.setWidget(pagina);
    }
};

// Records named by their ids, each row titled by it.
QList<Item> comIds(const QStringList& ids) {
    QList<Item> out;
    for (const QString& id : ids)
        out.append({QStringLiteral("Conta ") + id, QStringLiteral("Aberta"), true, id});
    return out;
}

// A window whose page scrolls: a button, `topo` pixels of something, windowed rows of `n` buttons 40 high
// titled by their item, and a button after them; its Tab order kept threaded, as a page scaffold keeps it.
struct PaginaComBotoes {
    QWidget janela;
    QScrollArea* area = new QScrollArea;
    QPushButton* antes = new QPushButton(QStringLiteral("antes"));
    QPushButton* depois = new QPushButton(QStringLiteral("depois"));
    AppWindowedRows* lista = nullptr;
    PaginaComBotoes(int topo, int n) {
        auto* v = new QVBoxLayout(&janela);
        v->addWidget(area);
        area->setWidgetResizable(true);
        auto* pagina = new QWidget;
        auto* pv = new QVBoxLayout(pagina);
        antes->setObjectName(QStringLiteral("antes"));
        depois->setObjectName(QStringLiteral("depois"));
        pv->addWidget(antes);
        auto* acima = new QWidget;
        acima->setFixedHeight(topo);
        pv->addWidget(acima);
        lista = new AppWindowedRows(
            [] {
                auto* b = new QPushButton;
                b->setFixedHeight(40);
                return b;
            },
            [](QWidget* row, qsizetype i) { static_cast<QPushButton*>(row)->setText(QString::number(i)); });
        pv->addWidget(lista);
        pv->addWidget(depois);
        pv->addStretch();
        area->setWidget(pagina);
        keepTabOrderThreaded(&janela);
        lista->setCount(n);
        janela.resize(300, 400);
    }
    // Where the keys are: a row's item, or the button's name.
    QString onde() const {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            return QStringLiteral("(nothing)");
        const qsizetype i = lista->indexOf(f);
        return i >= 0 ? QString::number(i) : f->objectName();
    }
    // Whether a control of the page shows in the page's view (one outside the page always does).
    bool emVista(QWidget* w) const {
        if (!area->viewport()->isAncestorOf(w))
            return true;
        const QRect r(w->mapTo(area->viewport(), QPoint()), w->size());
        return area->viewport()->rect().intersects(r);
    }
};

} // namespace

class TstRowList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A column of a thousand items in a scrolled page makes rows only around what is in view, each where a
    // column of the same rows would put it; the page's scroll gives the same rows other items, and a new
    // count fills the shown rows again.
    void windowedRowsMakeOnlyWhatThePageShows() {
        PaginaComLista p(200, 0);
        QScrollArea& area = p.area;
        AppWindowedRows* lista = p.lista;
        const int& feitas = p.feitas;
        lista->setCount(1000);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_COMPARE(lista->height(), 30000);
        const auto texto = [](QWidget* w) { return static_cast<QLabel*>(w)->text(); };
        QTRY_VERIFY(!lista->rows().isEmpty());
        QCOMPARE(texto(lista->rows().first()), QStringLiteral("0"));
        QCOMPARE(lista->rows().first()->geometry(), QRect(0, 0, lista->width(), 30));
        // The viewport and a screen beyond it: a few dozen rows, never a thousand.
        QVERIFY2(feitas < 60, qPrintable(QString::number(feitas)));

        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        QTRY_VERIFY(!lista->rows().isEmpty() && texto(lista->rows().last()) == QStringLiteral("999"));
        QWidget* ultima = lista->rows().last();
        QCOMPARE(ultima->geometry(), QRect(0, 999 * 30, lista->width(), 30));
        QCOMPARE(lista->indexOf(ultima), 999);
        QVERIFY(ultima->isVisible());
        for (QWidget* w : lista->rows())
            QCOMPARE(texto(w), QString::number(lista->indexOf(w)));
        QVERIFY2(feitas < 60, qPrintable(QString::number(feitas)));

        lista->setCount(3);
        QTRY_COMPARE(lista->rows().size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(texto(lista->rows().at(i)), QString::number(i));
        QTRY_COMPARE(lista->height(), 90);
    }

    // A list further down the page than the first screen makes only the row it measures its items by, and
    // makes the rest when the page scrolls to it, each with its own item's text and place (with the gap
    // between rows a column's spacing would leave).
    void windowedRowsBelowTheFoldWaitForTheScroll_data() {
        QTest::addColumn<int>("espaco");
        QTest::newRow("rows touching") << 0;
        QTest::newRow("8 between rows") << 8;
    }
    void windowedRowsBelowTheFoldWaitForTheScroll() {
        QFETCH(int, espaco);
        PaginaComLista p(2000, espaco);
        QScrollArea& area = p.area;
        AppWindowedRows* lista = p.lista;
        const int& feitas = p.feitas;
        lista->setCount(500);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_COMPARE(lista->height(), 500 * 30 + 499 * espaco);
        QCOMPARE(feitas, 1);
        QVERIFY(lista->rows().isEmpty());

        area.verticalScrollBar()->setValue(lista->y());
        QTRY_VERIFY(!lista->rows().isEmpty());
        QCOMPARE(lista->rows().first()->geometry(), QRect(0, 0, lista->width(), 30));
        for (QWidget* w : lista->rows()) {
            QCOMPARE(static_cast<QLabel*>(w)->text(), QString::number(lista->indexOf(w)));
            QCOMPARE(w->geometry(), QRect(0, (30 + espaco) * lista->indexOf(w), lista->width(), 30));
        }
        QVERIFY2(feitas < 60, qPrintable(QString::number(feitas)));
    }

    // Rows that take the keys take them in the order of their items, wherever the page stands and however
    // the rows were made and given other items: Tab from the control before the list walks every item, one
    // by one, in view, to the control after it, and Shift+Tab walks back; a second walk goes the same way.
    void windowedRowsTakeTheKeysInItemOrder_data() {
        QTest::addColumn<int>("topo");
        QTest::addColumn<bool>("rolada"); // the page was scrolled to its end and back before the walk
        QTest::newRow("below the fold") << 1000 << false;
        QTest::newRow("in view") << 0 << false;
        QTest::newRow("rows made by a scroll, then given other items") << 0 << true;
    }
    void windowedRowsTakeTheKeysInItemOrder() {
        QFETCH(int, topo);
        QFETCH(bool, rolada);
        constexpr int n = 60;
        PaginaComBotoes p(topo, n);
        p.janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.janela));
        QApplication::setActiveWindow(&p.janela);
        testsupport::settle();
        if (rolada) {
            QScrollBar* barra = p.area->verticalScrollBar();
            QTRY_VERIFY(barra->maximum() > 0);
            for (int v = 0; v <= barra->maximum(); v += 90)
                barra->setValue(v);
            barra->setValue(barra->maximum());
            testsupport::settle();
            barra->setValue(0);
            testsupport::settle();
        }
        QStringList esperado;
        for (int i = 0; i < n; ++i)
            esperado << QString::number(i);
        QStringList esperadoDeVolta = esperado;
        std::reverse(esperadoDeVolta.begin(), esperadoDeVolta.end());
        esperado << QStringLiteral("depois");
        esperadoDeVolta << QStringLiteral("antes");
        for (int volta = 0; volta < 2; ++volta) {
            p.antes->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.antes));
            QStringList visto, foraDeVista;
            for (int k = 0; k < esperado.size(); ++k) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p.janela,
                                Qt::Key_Tab);
                visto << p.onde();
                if (QApplication::focusWidget() && !p.emVista(QApplication::focusWidget()))
                    foraDeVista << p.onde();
            }
            QCOMPARE(visto, esperado);
            QCOMPARE(foraDeVista, QStringList());
            visto.clear();
            for (int k = 0; k < esperadoDeVolta.size(); ++k) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p.janela,
                                Qt::Key_Backtab);
                visto << p.onde();
                if (QApplication::focusWidget() && !p.emVista(QApplication::focusWidget()))
                    foraDeVista << p.onde();
            }
            QCOMPARE(visto, esperadoDeVolta);
            QCOMPARE(foraDeVista, QStringList());
        }
        // Still a window of rows, not one per item.
        QVERIFY2(p.lista->rows().size() < n, qPrintable(QString::number(p.lista->rows().size())));
    }

    // New records keep the keys' row on its record, wherever it now stands; when it has gone, the row now
    // at its place (the last, when it was the last); with no row left, none. After a write reloads the list,
    // Enter acts on the record the user was on, never on the first row.
    void currentRowFollowsItsRecord_data() {
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<int>("atual");
        QTest::addColumn<QStringList>("depois");
        QTest::addColumn<int>("esperada"); // -1: no current row
        QTest::newRow("read again in place")
            << QStringList{"a", "b", "c", "d"} << 2 << QStringList{"a", "b", "c", "d"} << 2;
        QTest::newRow("moved down") << QStringList{"a", "b", "c", "d"} << 1 << QStringList{"a", "c", "d", "b"}
                                    << 3;
        QTest::newRow("one added above")
            << QStringList{"a", "b", "c"} << 1 << QStringList{"z", "a", "b", "c"} << 2;
        QTest::newRow("gone: the next at its place")
            << QStringList{"a", "b", "c", "d"} << 1 << QStringList{"a", "c", "d"} << 1;
        QTest::newRow("the last gone") << QStringList{"a", "b", "c"} << 2 << QStringList{"a", "b"} << 1;
        QTest::newRow("records without a name: the place")
            << QStringList{"", "", ""} << 2 << QStringList{"", "", "", ""} << 2;
        QTest::newRow("none left") << QStringList{"a", "b"} << 1 << QStringList{} << -1;
    }
    void currentRowFollowsItsRecord() {
        QFETCH(QStringList, antes);
        QFETCH(int, atual);
        QFETCH(QStringList, depois);
        QFETCH(int, esperada);
        Fixture f(comIds(antes));
        QApplication::setActiveWindow(&f.window);
        f.list->setFocus();
        f.list->setCurrentIndex(f.model->index(atual));
        QSignalSpy resets(f.model, &QAbstractItemModel::modelReset);
        f.model->setRecords(comIds(depois));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(f.list->currentIndex().isValid() ? f.list->currentIndex().row() : -1, esperada);
        if (esperada < 0)
            return;
        QSignalSpy ativadas(f.list, &AppRowList::rowActivated);
        QTest::keyClick(f.list, Qt::Key_Return);
        QCOMPARE(ativadas.size(), 1);
        QCOMPARE(ativadas.first().first().toInt(), esperada);
    }

    // A list given an empty state shows it in place of its rows while it has none, as tall as it, and takes
    // no stop of the Tab chain then; rows back, it shows them and takes the keys again.
    void anEmptyListShowsItsEmptyState() {
        Fixture f(comIds({"a", "b"}));
        f.list->setEmptyState(appIcon(AppGlyph::Receipt), QStringLiteral("Nenhuma conta com esse filtro"));
        QVERIFY(!f.list->isShowingEmptyState());
        QVERIFY(f.list->focusPolicy() & Qt::TabFocus);
        f.model->setRecords({});
        QVERIFY(f.list->isShowingEmptyState());
        QVERIFY(f.list->emptyState()->isVisible());
        QCOMPARE(f.list->emptyState()->message(), QStringLiteral("Nenhuma conta com esse filtro"));
        QCOMPARE(f.list->focusPolicy(), Qt::NoFocus);
        QTRY_COMPARE(f.list->height(), f.list->emptyState()->height());
        QVERIFY(f.list->height() > AppEmptyState::kIconSize);
        QCOMPARE(f.list->emptyState()->width(), f.list->width());
        f.model->setRecords(comIds({"c"}));
        QVERIFY(!f.list->isShowingEmptyState());
        QVERIFY(f.list->focusPolicy() & Qt::TabFocus);
        QTRY_COMPARE(f.list->height(), f.list->rowRect(0).height());
    }

    // Rows are as tall as their wrapped subtitle; the list as tall as its rows, and it follows its width.
    void heightsFollowTheTextAndTheWidth() {
        const QString longo = QStringLiteral("Saída 07/03 · em produção - Saída 07/03 - Retorno 12/03 - "
                                             "Pesqueiro norte com tempo bom e mar calmo");
        Fixture f({{"Viagem 2", "Aberta"}, {"Viagem 1", longo}});
        const int curta = f.list->rowRect(0).height();
        QTRY_VERIFY(f.list->rowRect(1).height() > curta);
        QCOMPARE(f.list->height(), f.list->rowRect(0).height() + f.list->rowRect(1).height());
        const int antes = f.list->rowRect(1).height();
        f.window.resize(300, 600);
        QTRY_VERIFY(f.list->rowRect(1).height() > antes);
        QCOMPARE(f.list->height(), f.list->rowRect(0).height() + f.list->rowRect(1).height());
        QCOMPARE(f.list->rowRect(0).height(), curta); // the short one still fits one line
        // Back at the first width, the wrapped text kept for it gives the height it had there.
        const int estreita = f.list->rowRect(1).height();
        f.window.resize(600, 600);
        QTRY_VERIFY(f.list->rowRect(1).height() < estreita);
        QCOMPARE(f.list->rowRect(1).height(), antes);
    }

    // New records keep the heights of rows that read the same and measure the rest: a row whose text grew,
    // one whose text shrank, and rows shifted by a record added at the top all get the height of what they
    // now show, at the width they now have.
    void newRecordsTakeTheHeightOfTheirOwnText() {
        const QString longo = QStringLiteral("Saída 07/03 · em produção - Saída 07/03 - Retorno 12/03 - "
                                             "Pesqueiro norte com tempo bom e mar calmo");
        Fixture f({{"Viagem 3", "Aberta"}, {"Viagem 2", longo}, {"Viagem 1", "Aberta"}});
        f.model->setSameRow([](const Item& a, const Item& b) {
            return a.nome == b.nome && a.detalhe == b.detalhe && a.abre == b.abre;
        });
        QTRY_VERIFY(f.list->rowRect(1).height() > f.list->rowRect(0).height());
        const int curta = f.list->rowRect(0).height();
        const int alta = f.list->rowRect(1).height();

        f.model->setRecords({{"Viagem 3", longo}, {"Viagem 2", "Aberta"}, {"Viagem 1", "Aberta"}}, true);
        QTRY_COMPARE(f.list->rowRect(0).height(), alta);
        QCOMPARE(f.list->rowRect(1).height(), curta);
        QCOMPARE(f.list->rowRect(2).height(), curta);
        QCOMPARE(f.list->height(), alta + 2 * curta);

        // Another width measures again; then a trip added at the top shifts the others.
        f.window.resize(300, 600);
        QTRY_VERIFY(f.list->rowRect(0).height() > alta);
        const int estreita = f.list->rowRect(0).height();
        f.model->setRecords(
            {{"Viagem 4", "Aberta"}, {"Viagem 3", longo}, {"Viagem 2", "Aberta"}, {"Viagem 1", "Aberta"}},
            true);
        QTRY_COMPARE(f.list->rowRect(1).height(), estreita);
        QCOMPARE(f.list->rowRect(0).height(), curta);
        QCOMPARE(f.list->rowRect(2).height(), curta);
        QCOMPARE(f.list->height(), estreita + 3 * curta);

        // A builder that reads the records differently measures every row again.
        f.model->setRecords({{"Viagem 4", longo}, {"Viagem 3", "Aberta"}, {"Viagem 2", "Aberta"}}, false);
        QTRY_COMPARE(f.list->rowRect(0).height(), estreita);
        QCOMPARE(f.list->rowRect(1).height(), curta);
    }

    // A refill whose rows all read as before at their places leaves the view's rows and heights as they are,
    // the rows then standing for the new records (what a click opens); any other refill lays them out again.
    void refillWithTheSameRowsKeepsTheView_data() {
        QTest::addColumn<QStringList>("detalhes"); // of "Viagem N" .. "Viagem 1"; "longo": the long text
        QTest::addColumn<bool>("mesmaVista");
        QTest::addColumn<bool>("refeita");
        QTest::newRow("the same rows") << QStringList{"Aberta", "longo", "Aberta"} << true << false;
        QTest::newRow("one row reads otherwise") << QStringList{"Aberta", "Aberta", "Aberta"} << true << true;
        QTest::newRow("one row more") << QStringList{"Aberta", "Aberta", "longo", "Aberta"} << true << true;
        QTest::newRow("the top row gone") << QStringList{"longo", "Aberta"} << true << true;
        QTest::newRow("builder reads otherwise") << QStringList{"Aberta", "longo", "Aberta"} << false << true;
    }
    void refillWithTheSameRowsKeepsTheView() {
        QFETCH(QStringList, detalhes);
        QFETCH(bool, mesmaVista);
        QFETCH(bool, refeita);
        const QString longo = QStringLiteral("Saída 07/03 · em produção - Saída 07/03 - Retorno 12/03 - "
                                             "Pesqueiro norte com tempo bom e mar calmo");
        const auto itens = [&](const QStringList& textos, const QString& leitura) {
            QList<Item> out;
            for (qsizetype i = 0; i < textos.size(); ++i) {
                const QString nome = QStringLiteral("Viagem %1").arg(textos.size() - i);
                out.append({nome, textos[i] == "longo" ? longo : textos[i], true, leitura + nome});
            }
            return out;
        };
        Fixture f(itens({"Aberta", "longo", "Aberta"}, "antes "));
        f.model->setSameRow([](const Item& a, const Item& b) {
            return a.nome == b.nome && a.detalhe == b.detalhe && a.abre == b.abre;
        });
        QTRY_VERIFY(f.list->rowRect(1).height() > f.list->rowRect(0).height());
        const int curta = f.list->rowRect(0).height();
        const int alta = f.list->rowRect(1).height();

        QSignalSpy resets(f.model, &QAbstractItemModel::modelReset);
        f.model->setRecords(itens(detalhes, "depois "), mesmaVista);
        QCOMPARE(resets.size(), refeita ? 1 : 0);
        QCOMPARE(f.list->rowCount(), int(detalhes.size()));
        int total = 0;
        for (int i = 0; i < detalhes.size(); ++i) {
            QTRY_COMPARE(f.list->rowRect(i).height(), detalhes[i] == "longo" ? alta : curta);
            QCOMPARE(f.model->record(i).id, QStringLiteral("depois Viagem %1").arg(detalhes.size() - i));
            total += f.list->rowRect(i).height();
        }
        QCOMPARE(f.list->height(), total);
    }

    // Only rows that open react: to a click, Enter, Return or Space; the others ignore them.
    void onlyActivatableRowsOpen_data() {
        QTest::addColumn<int>("key"); // 0: a click
        QTest::newRow("click") << 0;
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }
    void onlyActivatableRowsOpen() {
        QFETCH(int, key);
        Fixture f({{"A", "", false}, {"B", "", true}});
        QSignalSpy spy(f.list, &AppRowList::rowActivated);
        for (int row : {0, 1}) {
            if (key == 0) {
                QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, f.list->rowRect(row).center());
            } else {
                f.list->setCurrentIndex(f.model->index(row));
                QTest::keyClick(f.list, Qt::Key(key));
            }
        }
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), 1);
    }

    // The pointing hand only over rows that open.
    void pointerShowsWhatOpens() {
        Fixture f({{"A", "", false}, {"B", "", true}});
        QTest::mouseMove(f.list->viewport(), f.list->rowRect(1).center());
        QTRY_COMPARE(f.list->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(f.list->hoveredRow(), std::optional<int>(1));
        QTest::mouseMove(f.list->viewport(), f.list->rowRect(0).center());
        QTRY_COMPARE(f.list->viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    // Showing more of the same records adds rows without laying out the ones shown again from scratch, and
    // the arrow keys bring the current row into the page's view.
    void moreRowsAndKeyboardScrolling() {
        QList<Item> items;
        for (int i = 0; i < 200; ++i)
            items.append({QStringLiteral("Viagem %1").arg(i), QStringLiteral("Aberta")});
        QScrollArea area;
        area.setWidgetResizable(true);
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        auto* model = new AppRowListModel<Item>(linha, holder);
        auto* list = new AppRowList;
        list->setRowModel(model);
        model->setLimit(3);
        model->setRecords(items);
        layout->addWidget(list);
        layout->addStretch();
        area.setWidget(holder);
        area.resize(500, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(list->rowCount(), 3);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        model->setLimit(std::nullopt);
        QCOMPARE(list->rowCount(), 200);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserted.size(), 1);
        QTRY_COMPARE(list->height(), 200 * list->rowRect(0).height());
        QTRY_VERIFY(holder->height() >= list->height());
        area.activateWindow();
        list->setFocus();
        list->setCurrentIndex(model->index(0));
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 30);
        const QRect row = list->rowRect(30);
        const QPoint top = list->viewport()->mapTo(area.viewport(), row.topLeft());
        QVERIFY2(top.y() >= 0 && top.y() + row.height() <= area.viewport()->height(),
                 qPrintable(QString::number(top.y())));
    }
};

QTEST_MAIN(TstRowList)
#include "tst_row_list.moc"
