/*
 * Checks that a helper in the unnamed namespace returns 1, without a GUI.
 */
#include <QTest>

namespace {
int valorb() {
    return 1;
}
} // namespace

class TstOkB : public QObject {
    Q_OBJECT
private slots:
    void vale() { QCOMPARE(valorb(), 1); }
};

QTEST_GUILESS_MAIN(TstOkB)
#include "tst_ok_b.moc"
