/*
 * Runs one trivial check, proving that the test program builds and starts.
 */
#include <QTest>

class TstSmoke : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void builds() { QVERIFY(true); }
};

QTEST_MAIN(TstSmoke)
#include "tst_smoke.moc"
