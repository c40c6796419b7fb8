// The stand-in under 20 clients at once: each client sends 2,000 requests one after the other on its own
// kept-alive connection, a mix of reads, receipts and settlement closes, all 20 at the same time. Reported:
// the longest wait of any request, the requests that failed (no answer, or not 2xx), and the 99th
// percentile of each kind. Each write is compared with a read of an answer of its size, through the same
// service: a close answers one stored settlement record, and its peer reads the list of a boat holding one
// such record (the very same bytes); a receipt answers a few bytes of status, and its peer reads the list
// of a boat holding none. The ratio is then what a write costs beyond answering. Each row says the sizes.
//   cmake -B build -DQUILLMAR_BUILD_BENCH=ON && cmake --build build --target bench_concorrencia
//   build/bench/bench_concorrencia        (or bench/run_all for every benchmark)
#include "bench_common.h"
#include "domain/acertos.h"
#include "server/auth.h"
#include "server/server.h"
#include "store/store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kClientes = 20;
constexpr int kPedidos = 2000;
// In every 20 requests of a client: 10 reads of one settlement, 5 reads of an empty list, 4 receipts, 1
// close.
constexpr int kCiclo = 20;
constexpr int kFechamentosPorCliente = kPedidos / kCiclo;

enum class Tipo { Leitura, LeituraVazia, Recebimento, Fechamento };

struct Medida {
    Tipo tipo;
    double ms;
    bool falhou;
    size_t bytes; // the answer's body
};

// The close of one trip of 600 of profit under the boat's rule (one trip a settlement, 60 % / 40 %, advances
// discounted, no receivers, no crew, nothing paid ahead): every trip sailed on 2025-03-01, so a boat's first
// close starts on that day and every later one on the day after.
std::string corpoFechamento(const QString& barco, const QString& viagemId, int numero) {
    QJsonObject o{
        {"barco_id", barco},
        {"viagem_ids", QJsonArray{viagemId}},
        {"periodo_label", QStringLiteral("Março/2025")},
        {"meses_acerto", 1},
        {"data_inicio", numero == 1 ? "2025-03-01" : "2025-03-02"},
        {"data_fim", "2025-03-05"},
        {"pct_dono", 60.0},
        {"pct_tripulacao", 40.0},
        {"descontar_vales", true},
        {"total_receitas", 1000.0},
        {"total_despesas", 400.0},
        {"lucro_bruto", 600.0},
        {"valor_dono_bruto", 360.0},
        {"total_retiradas_dono", 0.0},
        {"valor_dono_liquido", 360.0},
        {"valor_tripulacao", 240.0},
        {"total_vales", 0.0},
        {"saldo_tripulacao", 240.0},
        {"viagens_snapshot",
         QJsonArray{QJsonObject{
             {"num", numero}, {"data", "2025-03-01"}, {"lucro", 600.0}, {"pescadores", QJsonArray{}}}}},
        {"pescadores_snapshot", QJsonArray{}},
        {"receptores_snapshot", QJsonArray{}},
        {"vales_snapshot", QJsonArray{}},
        {"retiradas_dono_snapshot", QJsonArray{}}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    standin::Options options;
    options.seedDemo = false;
    options.fastHashing = true;
    // The closes are dated on 5 March 2025: the service takes a close dated on its own day only.
    options.fixedClock = QDateTime(QDate(2025, 3, 5), QTime(15, 0), Qt::UTC);
    standin::Server server(options);
    standin::Store& store = server.store();
    store.exec("INSERT INTO contas (id, nome) VALUES ('c1', 'Pesqueira')");
    store.exec("INSERT INTO usuarios (id, conta_id, nome, login, login_norm, senha_hash, papel) "
               "VALUES ('u1', 'c1', 'Admin', 'admin', 'admin', 'x', 'admin')");
    // Each client closes settlements of its own boat, one closed trip each, so every boat's history grows by
    // 100 closes during the run; the boat "leitura" holds one record, the answer the reads fetch.
    store.transaction([&] {
        store.exec("INSERT INTO barcos (id, conta_id, nome) VALUES ('leitura', 'c1', 'Leitura'), "
                   "('vazio', 'c1', 'Vazio')");
        const QString regra =
            QStringLiteral(R"({"viagens":"1","pctDono":"60","pctTrip":"40","descontarVales":true})");
        store.exec("INSERT INTO acerto_config (barco_id, conta_id, config) VALUES ('leitura', 'c1', ?)",
                   {regra});
        for (int c = 0; c < kClientes; ++c) {
            const QString barco = QStringLiteral("b%1").arg(c);
            store.exec("INSERT INTO barcos (id, conta_id, nome) VALUES (?, 'c1', ?)",
                       {barco, QStringLiteral("Barco %1").arg(c)});
            store.exec("INSERT INTO acerto_config (barco_id, conta_id, config) VALUES (?, 'c1', ?)",
                       {barco, regra});
            store.exec(
                "INSERT INTO contas_receber (id, conta_id, barco_id, descricao, valor, vencimento, status) "
                "VALUES (?, 'c1', ?, 'Venda de pescado', 1000000, '2025-04-10', 'aberta')",
                {QStringLiteral("r%1").arg(c), barco});
            for (int n = 1; n <= kFechamentosPorCliente + 1; ++n) {
                const QString id = QStringLiteral("v-%1-%2").arg(c).arg(n);
                store.exec(
                    "INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_saida, criado_em) "
                    "VALUES (?, 'c1', ?, ?, 'fechada', '2025-03-01', '2025-03-01T00:00:00Z')",
                    {id, barco, n});
                standin::acertos::gravarDre(
                    store, QStringLiteral("c1"), id,
                    {{"total_receitas", 1000.0}, {"total_despesas", 400.0}, {"resultado", 600.0}});
            }
        }
        store.exec(
            "INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_saida, criado_em) "
            "VALUES ('v-leitura', 'c1', 'leitura', 1, 'fechada', '2025-03-01', '2025-03-01T00:00:00Z')");
        standin::acertos::gravarDre(
            store, QStringLiteral("c1"), QStringLiteral("v-leitura"),
            {{"total_receitas", 1000.0}, {"total_despesas", 400.0}, {"resultado", 600.0}});
    });
    const std::string token =
        "Bearer " +
        standin::issueTokens(store, "u1", server.nowSecs(), 24 * 3600, 24 * 3600).access.toStdString();
    server.start();

    const httplib::Headers base{{"Authorization", token}};
    {
        httplib::Client cli("127.0.0.1", server.port());
        httplib::Headers h = base;
        h.emplace("Idempotency-Key", "leitura-1");
        const auto res =
            cli.Post("/v1/acertos/fechar", h, corpoFechamento("leitura", "v-leitura", 1), "application/json");
        if (!res || res->status != 200) {
            std::fprintf(stderr, "the record the reads fetch could not be made (%d)\n",
                         res ? res->status : 0);
            return 1;
        }
    }

    std::vector<std::vector<Medida>> medidas(kClientes);
    std::atomic<int> prontos{0};
    std::atomic<bool> largar{false};
    std::vector<std::thread> clientes;
    for (int c = 0; c < kClientes; ++c) {
        clientes.emplace_back([&, c] {
            httplib::Client cli("127.0.0.1", server.port());
            cli.set_keep_alive(true);
            // httplib's client sends a request's headers and its body in two writes; with Nagle's algorithm
            // the body then waits for the service's delayed acknowledgement (about 40 ms on Linux), which
            // every write paid and no read did. The desktop client writes a request at once.
            cli.set_tcp_nodelay(true);
            cli.set_read_timeout(30, 0);
            cli.set_connection_timeout(30, 0);
            const std::string barco = "b" + std::to_string(c);
            const std::string receber = "/v1/contas-receber/r" + std::to_string(c) + "/receber";
            const std::string corpoReceber = R"({"pagamentos":[{"forma_pagamento":"Dinheiro","valor":1.0}]})";
            int fechados = 0;
            std::vector<Medida>& minhas = medidas[size_t(c)];
            minhas.reserve(kPedidos);
            ++prontos;
            while (!largar)
                std::this_thread::yield();
            for (int i = 0; i < kPedidos; ++i) {
                const int passo = i % kCiclo;
                const Tipo tipo = passo == kCiclo - 1 ? Tipo::Fechamento
                                  : passo % 4 == 3    ? Tipo::Recebimento
                                  : passo % 4 == 1    ? Tipo::LeituraVazia
                                                      : Tipo::Leitura;
                httplib::Headers h = base;
                if (tipo != Tipo::Leitura)
                    h.emplace("Idempotency-Key",
                              QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
                const auto inicio = std::chrono::steady_clock::now();
                const httplib::Result res = [&] {
                    if (tipo == Tipo::Leitura)
                        return cli.Get("/v1/acertos/?barco_id=leitura", h);
                    if (tipo == Tipo::LeituraVazia)
                        return cli.Get("/v1/acertos/?barco_id=vazio", h);
                    if (tipo == Tipo::Recebimento)
                        return cli.Post(receber, h, corpoReceber, "application/json");
                    ++fechados;
                    return cli.Post("/v1/acertos/fechar", h,
                                    corpoFechamento(QString::fromStdString(barco),
                                                    QStringLiteral("v-%1-%2").arg(c).arg(fechados), fechados),
                                    "application/json");
                }();
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
                        .count();
                const bool falhou = !res || res->status < 200 || res->status > 299;
                if (falhou && res)
                    std::fprintf(stderr, "status %d: %s\n", res->status, res->body.substr(0, 200).c_str());
                minhas.push_back({tipo, ms, falhou, res ? res->body.size() : 0});
            }
        });
    }
    while (prontos < kClientes)
        std::this_thread::yield();
    const double inicio = bench::processCpuMs();
    QElapsedTimer total;
    total.start();
    largar = true;
    for (auto& t : clientes)
        t.join();
    const double segundos = total.nsecsElapsed() / 1e9;
    const double cpu = bench::processCpuMs() - inicio;
    server.stop();

    // Per kind: the times, and the largest answer (each kind answers one size, bar a status's word).
    bench::Samples amostras[4];
    size_t bytes[4] = {0, 0, 0, 0};
    double maxWait = 0;
    int falhas = 0;
    for (const auto& minhas : medidas) {
        for (const Medida& m : minhas) {
            maxWait = std::max(maxWait, m.ms);
            falhas += m.falhou ? 1 : 0;
            amostras[int(m.tipo)].ms.push_back(m.ms);
            bytes[int(m.tipo)] = std::max(bytes[int(m.tipo)], m.bytes);
        }
    }
    const auto& leituras = amostras[int(Tipo::Leitura)];
    const auto& vazias = amostras[int(Tipo::LeituraVazia)];
    const auto& recebimentos = amostras[int(Tipo::Recebimento)];
    const auto& fechamentos = amostras[int(Tipo::Fechamento)];
    const int pedidos = kClientes * kPedidos;
    std::printf("%d clients x %d requests in %.1f s (%.0f requests/s, %.0f ms of processor time)\n",
                kClientes, kPedidos, segundos, pedidos / segundos, cpu);
    std::printf("longest wait %.1f ms, failed %d of %d\n", maxWait, falhas, pedidos);
    std::printf(
        "p99: read %.2f ms, empty read %.2f ms, receipt %.2f ms, close %.2f ms; medians %.2f / %.2f / "
        "%.2f / %.2f ms\n",
        leituras.quantile(0.99), vazias.quantile(0.99), recebimentos.quantile(0.99),
        fechamentos.quantile(0.99), leituras.median(), vazias.median(), recebimentos.median(),
        fechamentos.median());

    // Each write's p99 against its read's, the answers' sizes in the labels.
    const auto p99 = [](const bench::Samples& s) { return bench::Samples{{s.quantile(0.99)}}; };
    const auto rotulo = [&](const char* leitura, Tipo tipo, const char* escrita, Tipo par) {
        char texto[160];
        std::snprintf(texto, sizeof texto, "read of %s (%zu bytes; the %s answers %zu), p99", leitura,
                      bytes[int(par)], escrita, bytes[int(tipo)]);
        return std::string(texto);
    };
    bench::row("stand-in, 20 clients: close p99 (2,000 closes, 100 per boat)", p99(fechamentos),
               rotulo("a list of one settlement", Tipo::Fechamento, "close", Tipo::Leitura), p99(leituras),
               3.0);
    bench::row("stand-in, 20 clients: receipt p99 (8,000 receipts, 400 per receivable)", p99(recebimentos),
               rotulo("an empty list", Tipo::Recebimento, "receipt", Tipo::LeituraVazia), p99(vazias), 3.0);
    char nota[128];
    std::snprintf(nota, sizeof nota, "%d failed of %d; goal: none, and no wait of 1 s", falhas, pedidos);
    bench::rowAlone("stand-in, 20 clients x 2,000 mixed: longest wait", bench::Samples{{maxWait}}, nota);
    return falhas == 0 && maxWait < 1000 ? 0 : 1;
}
