// A helper at namespace scope and a macro: in a batch the helper stays in the test's own namespace, the
// macro does not.
#include <QTest>

#define VEZES 2

int dobro(int x) { return VEZES * x; }

class TstDobro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dobra() { QCOMPARE(dobro(2), 4); }
};

QTEST_MAIN(TstDobro)
#include "tst_dobro.moc"
