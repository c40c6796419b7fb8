// An operator for a type of another namespace: inside the namespace a batch gives the test, QtTest's
// comparison would no longer find it.
#include <QPoint>
#include <QTest>

bool operator<(QPoint a, QPoint b) { return a.x() < b.x(); }

class TstOperador : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compara() { QVERIFY(QPoint(1, 0) < QPoint(2, 0)); }
};

QTEST_MAIN(TstOperador)
#include "tst_operador.moc"
