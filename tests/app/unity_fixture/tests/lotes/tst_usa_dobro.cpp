// Its own `dobro` takes a double; batched after tst_dobro.cpp, dobro(2) would call the other one.
#include <QTest>

double dobro(double x) { return x + x; }

class TstUsaDobro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dobra() { QCOMPARE(dobro(2), 4.0); }
};

QTEST_MAIN(TstUsaDobro)
#include "tst_usa_dobro.moc"
