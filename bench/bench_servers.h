#pragma once

// The servers the listing benchmarks read from: the stand-in holding one large organisation, and a plain
// server that answers the very same bytes from memory (the floor of serving that JSON).
#include "server/auth.h"
#include "server/server.h"
#include "store/store.h"

#include <QString>
#include <httplib.h>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace bench {

inline constexpr int kViagens = 5000;     // one boat: 25 pages of 200
inline constexpr int kContasPagar = 3000; // 15 pages
inline constexpr int kMovimentos = 10000; // 50 pages
inline constexpr int kPageSize = 200;

// A stand-in without the demo seed, holding organisation c1 with boat b1 and its trips, payables and cash
// movements, and an administrator whose token `token` is.
struct SeededStandin {
    std::unique_ptr<standin::Server> server;
    QString token;

    SeededStandin() {
        standin::Options options;
        options.seedDemo = false;
        options.fastHashing = true;
        server = std::make_unique<standin::Server>(options);
        standin::Store& store = server->store();
        store.exec("INSERT INTO contas (id, nome) VALUES ('c1', 'Pesqueira'), ('c2', 'Outra')");
        store.exec("INSERT INTO barcos (id, conta_id, nome) VALUES ('b1', 'c1', 'Estrela do Mar'), "
                   "('b2', 'c1', 'Netuno'), ('b9', 'c2', 'Alheio')");
        store.exec("INSERT INTO usuarios (id, conta_id, nome, login, login_norm, senha_hash, papel) "
                   "VALUES ('u1', 'c1', 'Admin', 'admin', 'admin', 'x', 'admin')");
        store.transaction([&] {
            // Other boats' and organisations' rows in between, so a page has to pick its rows out.
            for (int n = 1; n <= kViagens; ++n) {
                for (const char* barco : {"b1", "b2", "b9"}) {
                    if (QLatin1String(barco) != QLatin1String("b1") && n % 4 != 0)
                        continue;
                    store.exec("INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_saida, "
                               "observacoes, criado_em, tripulacao_snapshot) VALUES (?, ?, ?, ?, ?, "
                               "'2025-03-07', 'Pesqueiro norte', '2025-03-05T08:00:00.000Z', "
                               "'[{\"nome\":\"Zé\",\"funcao\":\"mestre\"}]')",
                               {QStringLiteral("v-%1-%2").arg(QLatin1String(barco)).arg(n),
                                QLatin1String(barco) == QLatin1String("b9") ? "c2" : "c1", barco, n,
                                n % 7 == 0 ? QStringLiteral("aberta") : QStringLiteral("acertada")});
                }
            }
            for (int n = 1; n <= kContasPagar; ++n)
                store.exec("INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, "
                           "valor_pago, vencimento, status) VALUES (?, 'c1', 'b1', 'Combustível', "
                           "'Óleo diesel - abastecimento', ?, ?, '2025-04-10', 'aberta')",
                           {QStringLiteral("p-%1").arg(n), 1000.0 + n * 0.25, n % 3 == 0 ? 100.5 : 0.0});
            for (int n = 1; n <= kMovimentos; ++n)
                store.exec(
                    "INSERT INTO movimentos_caixa (id, conta_id, barco_id, tipo, valor, descricao, data, "
                    "origem) VALUES (?, 'c1', 'b1', ?, ?, 'Venda de pescado', '2025-04-10', 'manual')",
                    {QStringLiteral("m-%1").arg(n), n % 2 ? "entrada" : "saida", 250.0 + n * 0.5});
        });
        token = standin::issueTokens(store, "u1", server->nowSecs(), 24 * 3600, 24 * 3600).access;
        server->start();
    }
    ~SeededStandin() { server->stop(); }

    // A write between samples, so the remembered counts go and every read pays its count once, as a read
    // after any change does.
    void touch() { server->store().exec("UPDATE contas SET nome = nome WHERE id = 'c1'"); }
};

// Answers GET `path` with the bytes kept for its "page" parameter, whatever else the query says.
class PlainServer {
public:
    explicit PlainServer(std::map<std::string, std::map<int, std::string>> pagesByPath)
        : m_pages(std::move(pagesByPath)) {
        for (const auto& entry : m_pages) {
            const std::string path = entry.first;
            m_http.Get(path, [this, path](const httplib::Request& req, httplib::Response& res) {
                // Uncompressed, as the stand-in answers: the same bytes on the wire.
                const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
                const int page = std::stoi(req.get_param_value("page"));
                const auto& byPage = m_pages.at(path);
                const auto it = byPage.find(page);
                res.set_content(it == byPage.end() ? std::string("{\"items\":[],\"total\":0}") : it->second,
                                "application/json");
            });
        }
        m_http.set_tcp_nodelay(true); // as the stand-in: no wait for acknowledgements between writes
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        // The socket is bound and listening already: a client may connect before the loop runs.
    }
    ~PlainServer() {
        m_http.stop();
        m_thread.join();
    }
    int port() const { return m_port; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/v1").arg(m_port); }

private:
    std::map<std::string, std::map<int, std::string>> m_pages;
    httplib::Server m_http;
    int m_port = 0;
    std::thread m_thread;
};

// Every page of `pathAndQuery` (a query without "page"), read one after the other over one connection until
// the reported total is reached or a page is empty.
inline std::map<int, std::string> readPages(int port, const std::string& pathAndQuery, const QString& token) {
    httplib::Client cli("127.0.0.1", port);
    cli.set_keep_alive(true);
    const httplib::Headers h{{"Authorization", "Bearer " + token.toStdString()}};
    std::map<int, std::string> pages;
    for (int page = 1;; ++page) {
        auto res =
            cli.Get(pathAndQuery + "&page=" + std::to_string(page) + "&size=" + std::to_string(kPageSize), h);
        if (!res || res->status != 200)
            return {};
        pages[page] = res->body;
        // The page's reported total, at the end of the body: {"items":[...],"total":N}.
        const size_t at = res->body.rfind("\"total\":");
        const long long total = at == std::string::npos ? 0 : std::stoll(res->body.substr(at + 8));
        if (res->body.compare(0, 11, "{\"items\":[]") == 0 || page * kPageSize >= total)
            break;
    }
    return pages;
}

} // namespace bench
