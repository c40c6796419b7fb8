// The stand-in's paged lists against a plain server answering the same bytes from memory: every page of
// the trips of a boat (5,000, 25 pages), of 3,000 payables (15 pages) and of 10,000 cash movements (50
// pages), read one after the other over one keep-alive connection. Samples alternate between the two
// servers; a write before every stand-in sample makes each read pay its count once.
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
    };
    const std::vector<List> lists{{"trips of a boat, 25 pages", "/v1/viagens", "?barco_id=b1"},
                                  {"payables, 15 pages", "/v1/contas-pagar", "?barco_id=b1"},
                                  {"cash movements, 50 pages", "/v1/caixa", "?barco_id=b1"}};
    std::map<std::string, std::map<int, std::string>> same;
    for (const List& l : lists) {
        same[l.path] = bench::readPages(standin.server->port(), l.path + l.query, standin.token);
        std::printf("%s: %zu pages\n", l.name, same[l.path].size());
    }
    bench::PlainServer plain(same);

    for (const List& l : lists) {
        const std::string pq = l.path + l.query;
        const auto read = [&](int port) {
            return bench::timeMs([&] {
                if (bench::readPages(port, pq, standin.token).size() != same[l.path].size())
                    std::printf("a read came back short\n");
            });
        };
        const auto samples = bench::interleave(kRounds, {[&] {
                                                             standin.touch();
                                                             return read(standin.server->port());
                                                         },
                                                         [&] { return read(plain.port()); }});
        bench::row(std::string("stand-in: ") + l.name, samples[0], "plain server, same bytes", samples[1],
                   3.0);
    }
    return 0;
}
