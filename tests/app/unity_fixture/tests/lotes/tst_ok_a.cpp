/*
 * Checks that a file-private helper returns 1.
 */
#include <QTest>

namespace {
int valorA() { return 1; }
} // namespace

class TstOkA : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void vale() { QCOMPARE(valorA(), 1); }
};

QTEST_MAIN(TstOkA)
#include "tst_ok_a.moc"
