/*
 * Turns the command line into one Options value, runs a single server with it and sleeps until a
 * stop signal arrives. Option values are checked before the server is built, so a value refused
 * here ends the run with status 2 and nothing started. An exception while the server is built,
 * started or stopped gives status 1, and an ordered stop gives 0. The listening line goes to
 * stdout, while the request log and error messages go to stderr.
 */
#include "server/server.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <iostream>

int main(int argc, char* argv[]) {
    // Fonts for the PDF answers need a GUI application; the stand-in never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is picked inside this constructor, so the variable has to be set before
    // it. A platform already chosen in the environment is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillmar-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stand-in of the Quillmar service on 127.0.0.1.\n"
        "Sized for many clients at once: 64 workers (one per open connection), a listen backlog of 1024,\n"
        "up to 10000 requests per kept-alive connection, idle connections closed after 5 s."));
    parser.addHelpOption();
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Port (0: any free port)."),
                                     QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption dbOpt(QStringLiteral("db"), QStringLiteral("SQLite file (default: in memory)."),
                                   QStringLiteral("PATH"), QStringLiteral(":memory:"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed data set: demo."),
                                     QStringLiteral("NAME"));
    const QCommandLineOption seedFileOpt(
        QStringLiteral("seed-file"),
        QStringLiteral(
            "Load the organisation from a JSON document (format in README.md); the demo users stay."),
        QStringLiteral("FILE"));
    const QCommandLineOption ttlOpt(QStringLiteral("access-ttl"), QStringLiteral("Access-token lifetime."),
                                    QStringLiteral("SECONDS"), QStringLiteral("900"));
    const QCommandLineOption passOpt(QStringLiteral("demo-password"),
                                     QStringLiteral("Password of every demo user (seed data)."),
                                     QStringLiteral("TEXT"), QStringLiteral("quillmar"));
    const QCommandLineOption quietOpt(QStringLiteral("quiet"), QStringLiteral("No request log."));
    const QCommandLineOption clockOpt(
        QStringLiteral("clock"),
        QStringLiteral(
            "Stop the clock at this instant (ISO 8601 with its zone, e.g. 2026-12-16T12:00:00Z): the "
            "demo's dates and every \"today\" are those of that day (for recordings)."),
        QStringLiteral("INSTANT"));
    const QCommandLineOption countedIdsOpt(
        QStringLiteral("counted-ids"),
        QStringLiteral("New records get counted ids instead of random ones: the same calls in the same order "
                       "get the same ids on every run (for recordings)."));
    parser.addOptions(
        {portOpt, dbOpt, seedOpt, seedFileOpt, ttlOpt, passOpt, quietOpt, clockOpt, countedIdsOpt});
    // Handles --help and unknown options by ending the process itself, so the code below sees only
    // options declared above.
    parser.process(app);

    standin::Options options;
    bool ok = false;
    const uint port = parser.value(portOpt).toUInt(&ok);
    // The range check has to come before the cast to quint16: 65536 would wrap to 0, which means
    // any free port. Empty, negative or non-numeric text clears ok.
    if (!ok || port > 65535) {
        std::cerr << "invalid --port\n";
        return 2;
    }
    options.port = quint16(port);
    options.dbPath = parser.value(dbOpt);
    // Without --seed the value is empty and also differs from "demo", so isSet is asked first.
    if (parser.isSet(seedOpt) && parser.value(seedOpt) != QLatin1String("demo")) {
        std::cerr << "unknown --seed (only: demo)\n";
        return 2;
    }
    options.seedDemo = parser.isSet(seedOpt);
    if (parser.isSet(seedFileOpt)) {
        QFile file(parser.value(seedFileOpt));
        if (!file.open(QIODevice::ReadOnly)) {
            std::cerr << "cannot read --seed-file: " << file.errorString().toStdString() << "\n";
            return 2;
        }
        options.seedDocument = file.readAll();
        // readAll returns an empty array on a read error too, so this also stops a file that
        // opened but could not be read.
        if (options.seedDocument.isEmpty()) {
            std::cerr << "empty --seed-file\n";
            return 2;
        }
    }
    options.accessTtlSeconds = parser.value(ttlOpt).toInt(&ok);
    // currentUser wants an expiry later than now, so a lifetime of 0 would make tokens that are
    // expired when issued.
    if (!ok || options.accessTtlSeconds <= 0) {
        std::cerr << "invalid --access-ttl\n";
        return 2;
    }
    options.demoPassword = parser.value(passOpt);
    if (parser.isSet(clockOpt)) {
        // A trailing Z gives a UTC time and +02:00 one with a fixed offset; text with neither
        // comes back as Qt::LocalTime.
        const QDateTime clock = QDateTime::fromString(parser.value(clockOpt), Qt::ISODate);
        // Without a zone the instant would be read in the machine's, and differ between machines.
        if (!clock.isValid() || clock.timeSpec() == Qt::LocalTime) {
            std::cerr << "invalid --clock (ISO 8601 with Z or an offset)\n";
            return 2;
        }
        options.fixedClock = clock;
    }
    options.countedIds = parser.isSet(countedIdsOpt);
    if (!parser.isSet(quietOpt))
        options.log = [](const std::string& line) { std::cerr << line << std::endl; };

    // Block the stop signals before any thread starts, so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask. Left unblocked, either signal would by default kill the
    // process before server.stop() could run.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        standin::Server server(options);
        server.start();
        std::printf("listening on %s\n", server.baseUrl().toUtf8().constData());
        // Stdout to a pipe is fully buffered and the main thread is about to sleep, so without the
        // flush a waiting parent process would not see the line.
        std::fflush(stdout);
        int sig = 0;
        // A signal that arrived during start() is still pending and is taken here at once. Both
        // signals lead to the same stop, so sig is not looked at.
        sigwait(&stopSignals, &sig);
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << "quillmar-standin: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
