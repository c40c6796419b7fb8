// Start-up, from process start to the first frame that shows the splash's images, against a bare Qt window's
// first frame: both are started as processes in turns, and each prints the steady-clock time of its first
// frame (the app through QUILLMAR_FIRST_FRAME_PROBE). The app's time is taken on the turn its frame is out,
// as the bare window's is, ahead of the work the app starts behind that frame (its services and typefaces):
// taken after that work, it would count it as start-up, and the splash would seem to end before its minimum.
// Beside that wall time, each run's processor time (user and system, the whole process, which quits
// right after its first frame without the work queued behind it): on a loaded machine the wall time
// mostly measures the scheduler, the processor time what the start-up itself costs. Then a few full starts to
// the login screen: how long the splash stays (its minimum is 1,600 ms) and how soon after its end the login
// screen is painted.
//   cmake -B build -DQUILLMAR_BUILD_BENCH=ON && cmake --build build --target bench_startup
//   build/bench/bench_startup        (or bench/run_all for every benchmark)
#include "bench_common.h"
#include "support/built_program.h"
#include "support/first_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <sys/resource.h>

namespace {

qint64 steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double childrenCpuMs() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// Starts `program`, waits for it, and answers its "name N" lines as milliseconds after the start, and its
// processor time as "cpu" (the children's usage grows by it once QProcess has reaped it).
QMap<QString, double> run(const QString& program, const QProcessEnvironment& env) {
    const double cpuBefore = childrenCpuMs();
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(program);
    const qint64 started = steadyNs();
    p.start();
    QMap<QString, double> out;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return out;
    }
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            out.insert(QString::fromLatin1(parts[0]), double(parts[1].toLongLong() - started) / 1e6);
    }
    out.insert(QStringLiteral("cpu"), childrenCpuMs() - cpuBefore);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int kRounds = 15;
    QTemporaryDir home;
    const QProcessEnvironment env = testsupport::firstStartEnvironment(home);
    QProcessEnvironment appEnv = env;
    appEnv.insert(QStringLiteral("QUILLMAR_FIRST_FRAME_PROBE"), QStringLiteral("1"));

    bool failed = false;
    bench::Samples appCpu, bareCpu;
    const auto firstFrame = [&](const QString& program, const QProcessEnvironment& e,
                                bench::Samples* cpu = nullptr) {
        const auto times = run(program, e);
        if (cpu)
            cpu->ms.push_back(times.value(QStringLiteral("cpu")));
        if (!times.contains(QStringLiteral("first-frame"))) {
            std::printf("%s gave no first frame\n", qPrintable(program));
            failed = true;
        }
        return times.value(QStringLiteral("first-frame"));
    };
    firstFrame(testsupport::builtProgram(QUILLMAR_APP), appEnv); // fills the disk cache for both
    firstFrame(testsupport::builtProgram(BARE_WINDOW), env);
    const auto s = bench::interleave(
        kRounds, {[&] { return firstFrame(testsupport::builtProgram(QUILLMAR_APP), appEnv, &appCpu); },
                  [&] { return firstFrame(testsupport::builtProgram(BARE_WINDOW), env, &bareCpu); }});
    bench::row("start-up: first frame with content", s[0], "bare Qt window's first frame", s[1], 1.5);
    bench::row("start-up: processor time to the first frame", appCpu, "bare Qt window's", bareCpu, 1.5);

    appEnv.insert(QStringLiteral("QUILLMAR_FIRST_FRAME_PROBE"), QStringLiteral("login"));
    bench::Samples held, handOver;
    for (int i = 0; i < 5; ++i) {
        const auto t = run(testsupport::builtProgram(QUILLMAR_APP), appEnv);
        if (!t.contains(QStringLiteral("login-frame"))) {
            std::printf("the app never painted the login screen\n");
            failed = true;
            break;
        }
        held.ms.push_back(t.value(QStringLiteral("splash-end")) - t.value(QStringLiteral("first-frame")));
        handOver.ms.push_back(t.value(QStringLiteral("login-frame")) - t.value(QStringLiteral("splash-end")));
    }
    bench::rowAlone("splash shown (first frame to its end)", held, "its minimum: 1,600 ms");
    bench::rowGoal("login painted after the splash ends", handOver, 1000.0 / 60, "one frame at 60 Hz");
    return failed ? 1 : 0;
}
