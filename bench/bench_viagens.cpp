// Reading the trips of one boat with 5,000 trips from the stand-in (25 pages of 200): the client's paged
// reading (HTTP client, JSON, Viagem records) against the raw transfer of the same pages with a plain HTTP
// client, and the trips list screen's build over that list. Medians of several runs; the ratio compares
// across machines, the milliseconds only on this one.
//   cmake -B build -DQUILLMAR_BUILD_BENCH=ON && cmake --build build --target bench_viagens
//   QT_QPA_PLATFORM=offscreen build/bench/bench_viagens
#include "core/auth/session_providers.h"
#include "core/http/token_refresher.h"
#include "app/app_routes.h"
#include "core/storage/secure_storage_service.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/viagens/data/http_viagem_repository.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/viagens_screen.h"
#include "server/auth.h"
#include "server/server.h"
#include "store/store.h"

#include <QApplication>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <httplib.h>

namespace {

constexpr int kViagens = 5000;
constexpr int kRuns = 7;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Barcos : BarcosNotifier {
    QList<Barco> lista;
    QCoro::Task<QList<Barco>> build(Ref) override { co_return lista; }
};
struct Selecionado : SelectedBarcoNotifier {
    std::optional<QString> build(Ref) override { return QStringLiteral("b1"); }
};

QCoro::Task<QList<Viagem>> lerTodas(std::shared_ptr<ViagemRepository> repo) {
    co_return co_await fetchAllViagens(repo, QStringLiteral("b1"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    standin::Options options;
    options.seedDemo = false;
    options.fastHashing = true;
    standin::Server server(options);
    standin::Store& store = server.store();
    store.exec("INSERT INTO contas (id, nome) VALUES ('c1', 'Pesqueira')");
    store.exec("INSERT INTO barcos (id, conta_id, nome) VALUES ('b1', 'c1', 'Estrela do Mar')");
    store.exec("INSERT INTO usuarios (id, conta_id, nome, login, login_norm, senha_hash, papel) "
               "VALUES ('u1', 'c1', 'Admin', 'admin', 'admin', 'x', 'admin')");
    store.transaction([&] {
        for (int n = 1; n <= kViagens; ++n)
            store.exec(
                "INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_saida, observacoes, "
                "criado_em) VALUES (?, 'c1', 'b1', ?, ?, '2025-03-07', 'Pesqueiro norte', "
                "'2025-03-05T08:00:00.000Z')",
                {QStringLiteral("v-%1").arg(n), n,
                 n % 7 == 0 ? QStringLiteral("aberta") : QStringLiteral("acertada")});
    });
    const QString token = standin::issueTokens(store, "u1", server.nowSecs(), 3600, 3600).access;
    server.start();

    // Raw transfer: the same 25 pages over one keep-alive connection, bytes only (httplib's client asks for
    // no compression).
    std::vector<double> raw;
    for (int run = 0; run < kRuns; ++run) {
        httplib::Client cli("127.0.0.1", server.port());
        cli.set_keep_alive(true);
        const httplib::Headers h{{"Authorization", "Bearer " + token.toStdString()}};
        QElapsedTimer t;
        t.start();
        std::size_t bytes = 0;
        for (int page = 1;; ++page) {
            auto res = cli.Get("/v1/viagens?barco_id=b1&page=" + std::to_string(page) + "&size=200", h);
            bytes += res->body.size();
            if (page * 200 >= kViagens)
                break;
        }
        raw.push_back(t.nsecsElapsed() / 1e6);
        if (run == 0)
            std::printf("pages: %d, bytes: %zu\n", kViagens / 200, bytes);
    }

    // The client: HTTP client with its session step, JSON decoding, Viagem records, paging rule.
    auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
    storage->saveTokens(token, std::nullopt, std::nullopt);
    HttpClientOptions clientOptions;
    clientOptions.baseUrl = QUrl(server.baseUrl());
    auto http = buildSessionHttpClient(clientOptions, storage, {});
    std::shared_ptr<ViagemRepository> repo = std::make_shared<HttpViagemRepository>(http);
    {
        // Where the client's time goes: one page through the HTTP client alone.
        QElapsedTimer t;
        t.start();
        HttpOptions o;
        o.query = {{"barco_id", "b1"}, {"page", "1"}, {"size", "200"}};
        for (int i = 0; i < 5; ++i)
            QCoro::waitFor(http->get(QStringLiteral("/viagens"), o));
        std::printf("http client, one page: %.1f ms\n", t.nsecsElapsed() / 1e6 / 5);
        // The same page through a bare QNetworkAccessManager, to tell Qt's share from the wrapper's.
        QNetworkAccessManager nam;
        QNetworkRequest req(QUrl(server.baseUrl() + "/viagens?barco_id=b1&page=1&size=200"));
        req.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        // Qt asks for gzip by default and the stand-in then compresses every page, which costs far more
        // than it saves on loopback; "identity" shows the transfer without it.
        req.setRawHeader("Accept-Encoding", "identity");
        t.restart();
        for (int i = 0; i < 5; ++i) {
            QNetworkReply* reply = nam.get(req);
            QCoro::waitFor(qCoro(reply).waitForFinished());
            reply->readAll();
            reply->deleteLater();
        }
        std::printf("bare QNetworkAccessManager without compression, one page: %.1f ms\n",
                    t.nsecsElapsed() / 1e6 / 5);
    }
    std::vector<double> client;
    QList<Viagem> lidas;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        lidas = QCoro::waitFor(lerTodas(repo));
        client.push_back(t.nsecsElapsed() / 1e6);
    }

    // The screen: the holders already hold the list; building the screen and one tab switch.
    Barco barco;
    barco.id = "b1";
    barco.contaId = "c1";
    barco.nome = "Estrela do Mar";
    std::vector<double> build, tab;
    double expand = 0;
    for (int run = 0; run < kRuns; ++run) {
        ProviderContainer container({
            viagemRepositoryProvider.overrideWithValue(repo),
            barcosProvider.overrideWith([barco] {
                auto n = std::make_unique<Barcos>();
                n->lista = {barco};
                return n;
            }),
            selectedBarcoProvider.overrideWith([] { return std::make_unique<Selecionado>(); }),
            currentPapelProvider.overrideWith(
                [](Ref) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("admin"); }),
            currentIsAccountOwnerProvider.overrideWith([](Ref) -> QCoro::Task<bool> { co_return false; }),
        });
        QCoro::waitFor(container.future(viagensProvider));
        QCoro::waitFor(container.future(barcosProvider));
        QCoro::waitFor(container.future(currentPapelProvider));
        Router router(appRoutes());
        QElapsedTimer t;
        t.start();
        ViagensScreen screen(container, router, false, 0);
        screen.resize(1280, 800);
        screen.show();
        QCoreApplication::processEvents();
        build.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        screen.findChild<QPushButton*>("tab1")->click();
        QCoreApplication::processEvents();
        tab.push_back(t.nsecsElapsed() / 1e6);
        if (run == 0) {
            // Every row of the boat at once: "Todas", then "Expandir mais N".
            screen.findChild<QPushButton*>("tab0")->click();
            QCoreApplication::processEvents();
            QPushButton* expandir = nullptr;
            for (int turn = 0; turn < 50 && !expandir; ++turn) {
                QCoreApplication::processEvents();
                for (auto* b : screen.findChildren<QPushButton*>("expandir"))
                    if (b->isVisibleTo(&screen))
                        expandir = b;
            }
            t.restart();
            if (expandir)
                expandir->click();
            QCoreApplication::processEvents();
            expand = t.nsecsElapsed() / 1e6;
            if (!expandir)
                std::printf("no expand button found\n");
        }
    }
    server.stop();

    const double r = median(raw), c = median(client);
    std::printf("trips read: %lld\n", static_cast<long long>(lidas.size()));
    std::printf("raw transfer: %.1f ms | client reading: %.1f ms | client/raw: %.2f\n", r, c, c / r);
    std::printf("list screen build: %.1f ms | tab switch: %.1f ms | expand all %lld rows: %.1f ms\n",
                median(build), median(tab), static_cast<long long>(lidas.size()), expand);
    return lidas.size() == kViagens ? 0 : 1;
}
