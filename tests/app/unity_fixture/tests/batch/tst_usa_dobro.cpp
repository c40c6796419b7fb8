#include <QTest>

// Means its own helper; after the other test it would call that one's.
double dobro(double v) {
    return v + v;
}

class TstUsaDobro : public QObject {
    Q_OBJECT
private slots:
    void dobra() { QCOMPARE(dobro(1.5), 3.0); }
};

QTEST_GUILESS_MAIN(TstUsaDobro)
#include "tst_usa_dobro.moc"
