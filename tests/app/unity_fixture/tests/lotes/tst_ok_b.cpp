/*
 * Checks that a helper in the unnamed namespace returns 1.
 */
#include <QTest>

namespace {
int valorB() { return 1; }
} // namespace

class TstOkB : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void vale() { QCOMPARE(valorB(), 1); }
};

QTEST_MAIN(TstOkB)
#include "tst_ok_b.moc"
