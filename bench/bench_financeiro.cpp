// Reading one boat's money from the stand-in: 10,000 cash movements (50 pages of 200) and 5,000 payables
// (25 pages), through the app's finance repository (HTTP client, paged reader, MovimentoCaixa and ContaPagar
// records), against the raw transfer of the very same pages from the same server (one connection, bytes
// only, nothing decoded). The ratio is what the client adds on top of moving the bytes.
//   cmake -B build -DQUILLMAR_BUILD_BENCH=ON && cmake --build build --target bench_financeiro
//   build/bench/bench_financeiro        (or bench/run_all for every benchmark)
#include "bench_gbench.h"
#include "bench_servers.h"
#include "core/http/http_client.h"
#include "core/http/token_refresher.h"
#include "core/storage/secure_storage_service.h"
#include "features/financeiro/data/financeiro_repository.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

namespace {

constexpr int kPagar = 5000;

bench::SeededStandin* g_standin = nullptr;
std::shared_ptr<FinanceiroRepository> g_repo;

std::shared_ptr<FinanceiroRepository> repositoryFor(const QString& baseUrl, const QString& token) {
    auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
    storage->saveTokens(token, std::nullopt, std::nullopt);
    HttpClientOptions options;
    options.baseUrl = QUrl(baseUrl);
    return std::make_shared<HttpFinanceiroRepository>(buildSessionHttpClient(options, storage, {}));
}

QCoro::Task<qsizetype> lerMovimentos() {
    co_return (co_await g_repo->listMovimentos(QStringLiteral("b1"))).size();
}
QCoro::Task<qsizetype> lerPagar() {
    co_return (co_await g_repo->listContasPagar(QStringLiteral("b1"))).size();
}

size_t rawBytes(const std::string& path) {
    size_t bytes = 0;
    for (const auto& [page, body] : bench::readPages(g_standin->server->port(), path, g_standin->token))
        bytes += body.size();
    return bytes;
}

void check(benchmark::State& state, qsizetype read, qsizetype expected) {
    if (read != expected)
        state.SkipWithError("wrong number of records read");
}

void BM_BaselineRawMovimentos(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(rawBytes("/v1/caixa?barco_id=b1"));
}
BENCHMARK(BM_BaselineRawMovimentos)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClientMovimentos(benchmark::State& state) {
    for (auto _ : state)
        check(state, QCoro::waitFor(lerMovimentos()), bench::kMovimentos);
}
BENCHMARK(BM_ClientMovimentos)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineRawPagar(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(rawBytes("/v1/contas-pagar?barco_id=b1"));
}
BENCHMARK(BM_BaselineRawPagar)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClientPagar(benchmark::State& state) {
    for (auto _ : state)
        check(state, QCoro::waitFor(lerPagar()), kPagar);
}
BENCHMARK(BM_ClientPagar)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::SeededStandin standin;
    // The shared fixture holds 3,000 payables of b1; the rest up to 5,000 go in here.
    standin.server->store().transaction([&] {
        for (int n = bench::kContasPagar + 1; n <= kPagar; ++n)
            standin.server->store().exec(
                "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, valor_pago, "
                "vencimento, status) VALUES (?, 'c1', 'b1', 'Gelo', 'Gelo em escamas', ?, 0, '2025-05-02', "
                "'autorizada')",
                {QStringLiteral("p-%1").arg(n), 500.0 + n * 0.1});
    });
    g_standin = &standin;
    g_repo = repositoryFor(standin.server->baseUrl(), standin.token);
    if (QCoro::waitFor(lerMovimentos()) != bench::kMovimentos || QCoro::waitFor(lerPagar()) != kPagar) {
        std::printf("the stand-in does not hold the expected rows\n");
        return 1;
    }
    const bench::SampleReporter reporter = bench::runInterleaved(argc, argv);
    const auto s = [&](const char* name) {
        const auto it = reporter.samples.find(name);
        return it == reporter.samples.end() ? bench::Samples{} : it->second;
    };
    // The raw transfer decodes nothing, so it is no peer of the client: no ratio.
    bench::rowAlone("finance client: 10,000 movements", s("BM_ClientMovimentos/real_time"),
                    "raw transfer of the same pages: " +
                        std::to_string(s("BM_BaselineRawMovimentos/real_time").median()) + " ms");
    bench::rowAlone("finance client: 5,000 payables", s("BM_ClientPagar/real_time"),
                    "raw transfer of the same pages: " +
                        std::to_string(s("BM_BaselineRawPagar/real_time").median()) + " ms");
    g_repo.reset();
    return 0;
}
