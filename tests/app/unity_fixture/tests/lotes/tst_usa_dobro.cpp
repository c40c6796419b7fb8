// Its own `dobro` takes a double, which its namespace keeps apart; but batched after tst_dobro.cpp, its
// enum's VEZES would read 2.
#include <QTest>

enum Fator { VEZES = 3 };

double dobro(double x) { return x + x; }

class TstUsaDobro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dobra() { QCOMPARE(dobro(2), 4.0); QCOMPARE(int(VEZES), 3); }
};

QTEST_MAIN(TstUsaDobro)
#include "tst_usa_dobro.moc"
