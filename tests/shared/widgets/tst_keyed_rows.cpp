#include "shared/widgets/app_keyed_rows.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A list of labels filled by key through the kit's keyed rows, shown in its own window.
struct Fixture {
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    AppKeyedRows rows;
    int made = 0;

    explicit Fixture(AppKeyedRows::Unasked unasked) : rows(layout, unasked) { window.show(); }

    QList<QLabel*> fill(const QStringList& keys) {
        QList<QLabel*> out;
        rows.begin();
        for (const QString& k : keys) {
            auto* l = rows.row<QLabel>(k, [this] {
                ++made;
                return new QLabel;
            });
            l->setText(k);
            out << l;
        }
        rows.end();
        return out;
    }

    // The texts of the rows shown, top to bottom.
    QStringList shown() const {
        QStringList out;
        for (int i = 0; i < layout->count(); ++i)
            if (auto* l = qobject_cast<QLabel*>(layout->itemAt(i)->widget()); l && l->isVisible())
                out << l->text();
        return out;
    }
};

} // namespace

class TstKeyedRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A second fill gives each key seen before its own widget back, in the new order; a key left out stops
    // showing, and is hidden (it serves again) or let go after the event loop's turn.
    void fillsKeepRowsByKey_data() {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::newRow("same keys") << false << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"};
        QTest::newRow("reordered") << false << QStringList{"a", "b", "c"} << QStringList{"c", "a", "b"};
        QTest::newRow("one left out, hidden") << false << QStringList{"a", "b", "c"} << QStringList{"a", "c"};
        QTest::newRow("one left out, let go") << true << QStringList{"a", "b", "c"} << QStringList{"c", "a"};
        QTest::newRow("one new between") << false << QStringList{"a", "c"} << QStringList{"a", "b", "c"};
        QTest::newRow("a key repeated") << false << QStringList{"a", "a"} << QStringList{"a", "b", "a"};
    }

    void fillsKeepRowsByKey() {
        QFETCH(bool, deleting);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        Fixture f(deleting ? AppKeyedRows::Unasked::Delete : AppKeyedRows::Unasked::Hide);
        const QList<QLabel*> before = f.fill(first);
        QList<QPointer<QLabel>> guarded(before.cbegin(), before.cend());
        const int madeFirst = f.made;

        const QList<QLabel*> after = f.fill(second);
        QCOMPARE(f.shown(), second);
        // The n-th row of a key in the first fill is the n-th row of that key in the second.
        for (int i = 0; i < first.size(); ++i) {
            int at = -1;
            for (int n = first.mid(0, i).count(first[i]); n >= 0; --n)
                at = second.indexOf(first[i], at + 1);
            if (at >= 0)
                QCOMPARE(after[at], before[i]);
        }
        int newKeys = 0;
        for (int i = 0; i < second.size(); ++i)
            newKeys += second.mid(0, i + 1).count(second[i]) > first.count(second[i]);
        QCOMPARE(f.made - madeFirst, newKeys);

        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < first.size(); ++i) {
            if (second.contains(first[i]))
                continue;
            QCOMPARE(guarded[i].isNull(), deleting);
            if (!deleting)
                QVERIFY(!guarded[i]->isVisible());
        }
    }

    // A key that comes back gets its hidden row again, not a new one.
    void aHiddenRowServesItsKeyAgain() {
        Fixture f(AppKeyedRows::Unasked::Hide);
        QLabel* b = f.fill({"a", "b"}).at(1);
        f.fill({"a"});
        QCOMPARE(f.fill({"a", "b"}).at(1), b);
        QCOMPARE(f.made, 2);
        QCOMPARE(f.shown(), QStringList({"a", "b"}));
    }
};

QTEST_MAIN(TstKeyedRows)

#include "tst_keyed_rows.moc"
