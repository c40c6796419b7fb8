/*
 * Checks, without a GUI application, that a file-private helper returns 1.
 */
#include <QTest>

namespace {
int valora() {
    return 1;
}
} // namespace

class TstOkA : public QObject {
    Q_OBJECT
private slots:
    void vale() { QCOMPARE(valora(), 1); }
};

QTEST_GUILESS_MAIN(TstOkA)
#include "tst_ok_a.moc"
