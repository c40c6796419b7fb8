// The stand-in's paged lists against a plain server answering the same bytes from memory: every page of
// the trips of a boat (5,000, 25 pages), of 3,000 payables (15 pages) and of 10,000 cash movements (50
// pages), read one after the other over one keep-alive connection. Samples alternate between the servers. A
// write before every stand-in sample makes each read pay its count once: either elsewhere (the listed rows
// are unchanged and their JSON is kept) or to every listed row (each row is read and written again). The
// second is shown without a goal: SQLite's own read of a changed row (about 0.6 µs for a trip's twelve
// columns, measured on its own) is then most of it.
//   cmake -B build -DQUILLMAR_BUILD_BENCH=ON && cmake --build build --target bench_standin
//   build/bench/bench_standin        (or bench/run_all for every benchmark)
#include "bench_common.h"
#include "bench_servers.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    constexpr int kRounds = 9;

    bench::SeededStandin standin;
    struct List {
        const char* name;
        std::string path;
        std::string query;
        const char* table;
    };
    const std::vector<List> lists{
        {"trips of a boat, 25 pages", "/v1/viagens", "?barco_id=b1", "viagens"},
        {"payables, 15 pages", "/v1/contas-pagar", "?barco_id=b1", "contas_pagar"},
        {"cash movements, 50 pages", "/v1/caixa", "?barco_id=b1", "movimentos_caixa"}};
    std::map<std::string, std::map<int, std::string>> same;
    for (const List& l : lists) {
        same[l.path] = bench::readPages(standin.server->port(), l.path + l.query, standin.token);
        std::printf("%s: %zu pages\n", l.name, same[l.path].size());
    }
    bench::PlainServer plain(same);

    for (const List& l : lists) {
        const std::string pq = l.path + l.query;
        // Beside each sample's wall time, the processor time the process spent on it (client and server
        // alike): on a busy machine the wall time also measures the scheduler.
        bench::Samples cpu[3];
        const auto read = [&](int port, bench::Samples& cpuOut) {
            const double cpuBefore = bench::processCpuMs();
            const double ms = bench::timeMs([&] {
                if (bench::readPages(port, pq, standin.token).size() != same[l.path].size())
                    std::printf("a read came back short\n");
            });
            cpuOut.ms.push_back(bench::processCpuMs() - cpuBefore);
            return ms;
        };
        const QString touchRows = QStringLiteral("UPDATE %1 SET id = id WHERE conta_id = 'c1'").arg(l.table);
        const auto samples = bench::interleave(kRounds, {[&] {
                                                             standin.touch();
                                                             return read(standin.server->port(), cpu[0]);
                                                         },
                                                         [&] {
                                                             standin.server->store().exec(touchRows);
                                                             return read(standin.server->port(), cpu[1]);
                                                         },
                                                         [&] { return read(plain.port(), cpu[2]); }});
        bench::row(std::string("stand-in: ") + l.name, samples[0], "plain server, same bytes", samples[2],
                   3.0);
        bench::row(std::string("stand-in: ") + l.name + ", every row changed", samples[1],
                   "plain server, same bytes", samples[2], 0);
        bench::row(std::string("stand-in: ") + l.name + ", processor time", cpu[0], "plain server's", cpu[2],
                   3.0);
        bench::row(std::string("stand-in: ") + l.name + ", every row changed, processor time", cpu[1],
                   "plain server's", cpu[2], 0);
    }
    return 0;
}
