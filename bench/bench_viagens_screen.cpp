// Reading the trips of one boat with 5,000 trips from the stand-in (25 pages of 200): the client's paged
// reading (HTTP client, JSON, Viagem records) against the raw transfer of the same pages with a plain HTTP
// client; then the trips list screen over that list: expanding every row, switching the theme and reloading
// the trips while expanded, each against the collapsed build in the same run. Medians of several
// interleaved runs; the ratios compare across machines, the milliseconds only on this one.
//   cmake -B build -DQUILLMAR_BUILD_BENCH=ON && cmake --build build --target bench_viagens
//   QT_QPA_PLATFORM=offscreen build/bench/bench_viagens
// Instructions of the reloads' shares after the data alone (every run's summed), under valgrind's callgrind:
//   QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no build/bench/bench_viagens_screen
// valgrind's pace changes which events land before a frame is painted: compare counts taken under it alone.
#include "app/app_routes.h"
#include "app/quillmar_app.h"
#include "bench_common.h"
#include "core/auth/session_providers.h"
#include "core/http/token_refresher.h"
#include "core/state/consumer.h"
#include "core/storage/secure_storage_service.h"
#include "design/fonts/fonts.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/viagens/data/http_viagem_repository.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/viagens_card.h"
#include "features/viagens/presentation/viagens_screen.h"
#include "server/auth.h"
#include "server/server.h"
#include "shared/widgets/app_async_section.h"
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
#include <functional>
#include <httplib.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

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
    // The app's typeface, as main sets it: text layout is most of a list's cost.
    const QString family = registerBundledFonts();
    if (!family.isEmpty()) {
        QFont font(family);
        font.setPointSize(10);
        QApplication::setFont(font);
    }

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

    // The screen, with the app's fonts and palettes, over the holders that already hold the list. Each run
    // interleaves: the collapsed build (the baseline), expanding every row, a theme switch and back while
    // expanded, and a reload of the trips while expanded (network included; the client's reading above is
    // that network time).
    Barco barco;
    barco.id = "b1";
    barco.contaId = "c1";
    barco.nome = "Estrela do Mar";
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

    const auto aplicarTema = [](bool dark) {
        QApplication::setPalette(dark ? QuillmarApp::darkPalette() : QuillmarApp::lightPalette());
        ThemeContext::instance().setDark(dark);
    };
    aplicarTema(false);
    // Until the frame is on screen: events handled until none is left (a layout pass posts the next one, so
    // one turn left the card painted at its old height, its rows laid out turns later and out of the
    // timing), then the window painted.
    const auto quadro = [](QWidget& w) {
        bench::drainEvents();
        w.repaint();
    };
    const auto esperar = [](const std::function<bool()>& pronto) {
        QElapsedTimer limite;
        limite.start();
        while (!pronto() && limite.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!pronto())
            std::fprintf(stderr, "gave up waiting\n");
    };

    // The moment a reload's data lands in the holder, told before the screen hears of it (listeners run in
    // the order they subscribed): what comes after it is the screen's share.
    QElapsedTimer relogio;
    double dadosEm = -1;
    QObject dono;
    Consumer* medidor = nullptr;
    medidor = new Consumer(container, &dono, [&] {
        const auto& v = medidor->watch(viagensProvider);
        if (!v.isLoading() && v.hasValue() && dadosEm < 0 && relogio.isValid()) {
            dadosEm = relogio.nsecsElapsed() / 1e6;
            CALLGRIND_TOGGLE_COLLECT; // on: the screen's share starts
        }
    });
    medidor->rebuildNow();

    std::vector<double> build, expand, theme, reload, reloadUi;
    int linhas = 0;
    for (int run = 0; run < kRuns; ++run) {
        esperar([&] {
            const auto& v = container.read(viagensProvider);
            return v.hasValue() && !v.isLoading();
        });
        QElapsedTimer t;
        t.start();
        auto screen = std::make_unique<ViagensScreen>(container, router, false, 0);
        screen->resize(1280, 800);
        screen->show();
        quadro(*screen);
        build.push_back(t.nsecsElapsed() / 1e6);
        // The user reads the collapsed card before expanding it: the list measures its hidden rows then.
        QElapsedTimer leitura;
        leitura.start();
        while (leitura.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ViagensCard* card = screen->card();
        if (card->rows()->rowCount() != 3)
            std::printf("collapsed card shows %d rows\n", card->rows()->rowCount());

        t.restart();
        card->toggleButton()->click();
        quadro(*screen);
        expand.push_back(t.nsecsElapsed() / 1e6);
        linhas = card->rows()->rowCount();

        t.restart();
        aplicarTema(true);
        quadro(*screen);
        theme.push_back(t.nsecsElapsed() / 1e6);
        aplicarTema(false);
        quadro(*screen);

        // The reload: every page again from the stand-in, then the card refilled and painted. The moment
        // the holder has its data splits the network from the screen's share.
        auto* secao = screen->viagensSection();
        dadosEm = -1;
        relogio.start();
        container.invalidate(viagensProvider);
        esperar([&] { return secao->state() == AppAsyncSectionBase::State::Loading; });
        esperar([&] { return dadosEm >= 0 && secao->state() == AppAsyncSectionBase::State::Data; });
        quadro(*screen);
        CALLGRIND_TOGGLE_COLLECT; // off
        reload.push_back(relogio.nsecsElapsed() / 1e6);
        reloadUi.push_back(reload.back() - dadosEm);
        relogio.invalidate();
        if (card->rows()->rowCount() != linhas)
            std::printf("reload left %d rows\n", card->rows()->rowCount());
    }
    server.stop();

    const double r = median(raw), c = median(client);
    std::printf("trips read: %lld\n", static_cast<long long>(lidas.size()));
    std::printf("raw transfer: %.1f ms | client reading (network time): %.1f ms | client/raw: %.2f\n", r, c,
                c / r);
    const double base = median(build);
    std::printf(
        "\n%d interleaved runs, %d rows expanded; medians [min-max]; ratio = median / collapsed build\n",
        kRuns, linhas);
    std::printf("%-34s %9s %19s %7s\n", "operation", "median", "spread", "ratio");
    const auto linha = [base](const char* nome, const std::vector<double>& v) {
        std::printf("%-34s %7.1f ms [%6.1f-%6.1f] ms %6.2fx\n", nome, median(v),
                    *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()),
                    median(v) / base);
    };
    linha("collapsed build (baseline)", build);
    linha("expand all", expand);
    linha("theme switch while expanded", theme);
    linha("reload while expanded (total)", reload);
    linha("reload while expanded (after data)", reloadUi);
    // The reload's network time is its own wait for the data; the screen's share is what follows it.
    std::vector<double> rede;
    for (size_t i = 0; i < reload.size(); ++i)
        rede.push_back(reload[i] - reloadUi[i]);
    linha("reload while expanded (network)", rede);
    constexpr double kFrame = 1000.0 / 60;
    std::printf("goal: each within %.1f ms plus its network time: expand %s, theme %s, reload %s\n", kFrame,
                median(expand) <= kFrame ? "met" : "missed", median(theme) <= kFrame ? "met" : "missed",
                median(reloadUi) <= kFrame ? "met" : "missed");

    // The same figures as rows of bench/run_all's table: each against the collapsed build of the same run,
    // and the screen's shares against one frame at 60 Hz (the goal).
    const auto amostras = [](const std::vector<double>& v) { return bench::Samples{v}; };
    bench::rowGoal("trips screen: expand all, 5,000 trips", amostras(expand), kFrame, "one frame at 60 Hz");
    bench::rowGoal("trips screen: theme switch while expanded", amostras(theme), kFrame,
                   "one frame at 60 Hz");
    bench::rowGoal("trips screen: reload while expanded, after the data", amostras(reloadUi), kFrame,
                   "one frame at 60 Hz");
    bench::row("trips screen: reload while expanded, network", amostras(rede), "client reading alone",
               amostras(client), 0);
    return lidas.size() == kViagens ? 0 : 1;
}
