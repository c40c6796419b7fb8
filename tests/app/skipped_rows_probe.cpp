// A test program whose rows all skip, or, with "-one-passes", all but the first: the suite fails the first
// run (it checked nothing) and passes the second.
#include <QCoreApplication>
#include <QTest>

namespace {
bool g_onePasses = false;
}

class SkippedRowsProbe : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void row_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 1;
        QTest::newRow("second") << 2;
    }
    void row() {
        QFETCH(int, row);
        if (!g_onePasses || row != 1)
            QSKIP("nothing to check in this row");
        QCOMPARE(row, 1);
    }
};

int main(int argc, char** argv) {
    // "-one-passes" is ours; everything else goes to QtTest.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-one-passes")
            g_onePasses = true;
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    args.push_back(nullptr);
    QCoreApplication app(count, args.data());
    SkippedRowsProbe probe;
    return QTest::qExec(&probe, count, args.data());
}

#include "skipped_rows_probe.moc"
