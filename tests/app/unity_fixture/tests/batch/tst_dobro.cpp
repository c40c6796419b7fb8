#include <QTest>

// Not static and in no unnamed namespace, but a test program's own all the same.
int dobro(int n) {
    return 2 * n;
}

class TstDobro : public QObject {
    Q_OBJECT
private slots:
    void dobra() { QCOMPARE(dobro(2), 4); }
};

QTEST_GUILESS_MAIN(TstDobro)
#include "tst_dobro.moc"
