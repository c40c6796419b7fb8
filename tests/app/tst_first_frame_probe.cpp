#include "support/built_program.h"
#include "support/first_start.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The start-up benchmark reads the app's first frame from its probe. The frame must be timed on the turn it
// is out, ahead of the work that waits for it (the services, whose offline banner loads the network-status
// plug-ins, and the bundled typefaces), or that work counts as start-up; and that work must still start.
class TstFirstFrameProbe : public QObject {
    Q_OBJECT

    // The app started as the benchmark starts it, on a first run with nothing stored, its own lines and the
    // plug-in loader's in one stream: their order is the order things happened in.
    static QStringList run(const QByteArray& mode) {
        QTemporaryDir home;
        QProcessEnvironment env = testsupport::firstStartEnvironment(home);
        env.insert(QStringLiteral("QUILLMAR_FIRST_FRAME_PROBE"), QString::fromLatin1(mode));
        env.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(testsupport::builtProgram(QUILLMAR_APP), {});
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return QString::fromLocal8Bit(p.readAll()).split(u'\n');
    }

    static qsizetype firstLine(const QStringList& lines, const QString& text) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return -1;
    }

private Q_SLOTS:
    void firstFrameIsTimedAheadOfTheWorkBehindIt_data() {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("goesOn");
        // Quits at its first frame, as the bare window it is compared with does: nothing behind the frame
        // runs.
        QTest::newRow("first frame") << QByteArray("1") << false;
        // Goes on to the login: the services start, after the frame.
        QTest::newRow("until the login") << QByteArray("login") << true;
    }
    void firstFrameIsTimedAheadOfTheWorkBehindIt() {
        QFETCH(QByteArray, mode);
        QFETCH(bool, goesOn);
        const QStringList lines = run(mode);
        const qsizetype frame = firstLine(lines, QStringLiteral("first-frame "));
        QVERIFY2(frame >= 0, qPrintable(lines.join(u'\n')));
        const qsizetype services = firstLine(lines, QStringLiteral("plugins/networkinformation"));
        if (!goesOn) {
            QCOMPARE(services, -1);
            return;
        }
        QVERIFY2(services > frame, qPrintable(lines.join(u'\n')));
        const qsizetype splashEnd = firstLine(lines, QStringLiteral("splash-end "));
        QVERIFY(splashEnd > frame);
        QVERIFY(firstLine(lines, QStringLiteral("login-frame ")) > splashEnd);
    }
};

QTEST_MAIN(TstFirstFrameProbe)
#include "tst_first_frame_probe.moc"
