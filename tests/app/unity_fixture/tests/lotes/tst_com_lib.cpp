/*
 * Runs a single empty test slot, which passes as it checks nothing.
 */
#include <QTest>

class TstComLib : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nada() {}
};

QTEST_MAIN(TstComLib)
#include "tst_com_lib.moc"
