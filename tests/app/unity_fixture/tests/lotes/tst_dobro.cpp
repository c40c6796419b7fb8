// A helper at namespace scope, neither static nor unnamed: in a program of its own it met nobody.
#include <QTest>

int dobro(int x) { return 2 * x; }

class TstDobro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dobra() { QCOMPARE(dobro(2), 4); }
};

QTEST_MAIN(TstDobro)
#include "tst_dobro.moc"
