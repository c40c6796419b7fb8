// The dashboard of one boat with 5,000 payables, 5,000 receivables and 1,000 trips: the time from the data
// (every holder already loaded) to the painted page, against painting the same page again with its cards
// already built, in the same run; and the open totals alone over the same lists. Medians of interleaved runs;
// the ratios compare across machines, the milliseconds only on this one. The aim: the page within one 60 Hz
// frame beyond painting it, wide and narrow. One payable in five waits for authorisation (1,000).
// Two more figures in the same turns: the page after a change to one of its lists, when every record cache
// is empty (held to the same goal), and the first expand of the payables' approvals card of a page just
// built, with its 1,000 rows, to its painted frame, against a QListView of the same rows' texts made and
// painted (held to one frame).
// The page's span ends when its frame is painted and nothing it queued is left (layout passes, zero-delay
// timers): left queued, that work fell into the peer's span. The peer paints every shown widget of the built
// page once, as the page's first frame does (the paint events of both sides are counted and printed): a
// repaint of the window would not do, as Qt leaves out a scroll area's opaque content whose pixels the
// window still holds, and at 1280 px it painted 12 widgets of about 114.
//   cmake -B build -DQUILLMAR_BUILD_BENCH=ON && cmake --build build --target bench_home
//   QT_QPA_PLATFORM=offscreen build/bench/bench_home
// Instructions of each side's timed span alone, for one width (QUILLMAR_BENCH_LARGURA=400 or 1280):
//   QUILLMAR_BENCH_LARGURA=400 valgrind --tool=callgrind --toggle-collect='*contarPagina*'
//   build/bench/bench_home (and --toggle-collect='*contarRepintura*' for the page painted again,
//   '*contarExpansao*' for the approvals card's first expand); under
//   valgrind give QUILLMAR_BENCH_ESPERA=240 too, so the settlements are loaded before the first timed page
//   (after 60 seconds the settlement cards under valgrind still read "Carregando..."). The page a run
//   replaces is destroyed before its span starts: closing the dashboard is not part of opening it.
#include "app/app_routes.h"
#include "app/quillmar_app.h"
#include "bench_common.h"
#include "core/auth/session_providers.h"
#include "core/http/http_client_provider.h"
#include "core/state/lifetime.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "design/fonts/fonts.h"
#include "design/tokens/app_face.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/financeiro/data/contas_abertas.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/data/home_figuras.h"
#include "features/home/presentation/home_screen.h"
#include "features/home/presentation/home_view_models.h"
#include "features/home/presentation/widgets/home_aprovacoes_pendentes_card.h"
#include "features/viagens/data/viagem_providers.h"
#include "server/auth.h"
#include "server/server.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_row_list.h"
#include "store/store.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kPagar = 5000;
constexpr int kReceber = 5000;
constexpr int kViagens = 1000;
constexpr int kRuns = 9;
constexpr double kQuadro60Hz = 1000.0 / 60.0;

const char* const kStatusPagar[] = {"aberta", "vencida", "aguardando_autorizacao", "autorizada", "paga"};
const char* const kStatusReceber[] = {"aberta", "vencida", "parcial", "recebida", "credito"};
const char* const kStatusViagem[] = {"aberta", "em_viagem", "fechada", "acertada"};

// The timed spans, never inlined nor folded into one: callgrind's --toggle-collect counts each one alone.
[[gnu::noipa]] double contarPagina(const std::function<void()>& abrir) {
    return bench::timeMs(abrir);
}
[[gnu::noipa]] double contarRepintura(const std::function<void()>& quadro) {
    return bench::timeMs(quadro);
}
[[gnu::noipa]] double contarExpansao(const std::function<void()>& expandir) {
    return bench::timeMs(expandir);
}

// Paint events sent while it lives: both sides must paint the same widgets for the peer to be one.
class ContaPinturas : public QObject {
public:
    ContaPinturas() { qApp->installEventFilter(this); }
    ~ContaPinturas() override { qApp->removeEventFilter(this); }
    long long n = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        n += e->type() == QEvent::Paint;
        return false;
    }
};

// The payables' approvals card of a dashboard.
HomeAprovacoesPendentesCard* cartaoDeContas(QWidget& pagina) {
    for (HomeAprovacoesPendentesCard* c : pagina.findChildren<HomeAprovacoesPendentesCard*>())
        if (c->title() == QStringLiteral("Aprovação de contas a pagar"))
            return c;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::useAppLook();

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
        for (int n = 0; n < kPagar; ++n)
            store.exec(
                "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, valor_pago, "
                "vencimento, status) VALUES (?, 'c1', 'b1', 'Combustível', ?, ?, 0, '2025-03-10', ?)",
                {QStringLiteral("p-%1").arg(n), QStringLiteral("Conta %1").arg(n), 100.0 + n % 977,
                 QString::fromLatin1(kStatusPagar[n % 5])});
        for (int n = 0; n < kReceber; ++n)
            store.exec(
                "INSERT INTO contas_receber (id, conta_id, barco_id, descricao, valor, vencimento, status) "
                "VALUES (?, 'c1', 'b1', ?, ?, '2025-03-12', ?)",
                {QStringLiteral("r-%1").arg(n), QStringLiteral("Venda %1").arg(n), 250.0 + n % 613,
                 QString::fromLatin1(kStatusReceber[n % 5])});
        for (int n = 1; n <= kViagens; ++n)
            store.exec("INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_saida, criado_em) "
                       "VALUES (?, 'c1', 'b1', ?, ?, '2025-03-07', '2025-03-05T08:00:00.000Z')",
                       {QStringLiteral("v-%1").arg(n), n, QString::fromLatin1(kStatusViagem[n % 4])});
        for (int n = 0; n < 200; ++n)
            store.exec("INSERT INTO movimentos_caixa (id, conta_id, barco_id, tipo, valor, descricao, data) "
                       "VALUES (?, 'c1', 'b1', ?, ?, 'Movimento', '2025-03-01')",
                       {QStringLiteral("m-%1").arg(n),
                        n % 3 ? QStringLiteral("entrada") : QStringLiteral("saida"), 150.0 + n});
    });
    const QString token = standin::issueTokens(store, "u1", server.nowSecs(), 3600, 3600).access;
    server.start();

    auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
    SecureStorageService::Auth auth;
    auth.token = token;
    auth.papel = QStringLiteral("admin");
    auth.contaId = QStringLiteral("c1");
    storage->saveAuth(auth);
    auto prefs = std::make_shared<MemoryPreferences>();
    prefs->setString(kSelectedBarcoKey, QStringLiteral("b1"));
    ProviderContainer container(
        {secureStorageProvider.overrideWithValue(storage), preferencesProvider.overrideWithValue(prefs),
         // Under valgrind an answer takes far longer than the client's usual limits: a read that timed out
         // there left a card in its failure, and the instructions counted were those of another page.
         httpClientOptionsProvider.overrideWithValue(
             HttpClientOptions{.baseUrl = QUrl(server.baseUrl()),
                               .connectTimeout = std::chrono::minutes(5),
                               .receiveTimeout = std::chrono::minutes(5)})});
    const std::optional<QString> barco = QStringLiteral("b1");
    // Every holder the page reads, loaded before any timing: the measure starts from the data.
    QCoro::waitFor(container.future(barcosProvider));
    QCoro::waitFor(container.future(currentPapelProvider));
    QCoro::waitFor(container.future(contasPagarProvider(barco)));
    QCoro::waitFor(container.future(contasReceberProvider(barco)));
    QCoro::waitFor(container.future(viagensProvider));
    QCoro::waitFor(container.future(saldoCaixaPrincipalProvider(QStringLiteral("b1"))));
    QCoro::waitFor(container.future(despesasPendentesBarcoProvider(barco)));
    Router router(appRoutes());
    // The settlement cards' holders (trips of the settlements, stored settlements, the bonus and 14th
    // readings) are read by the narrow page alone, and a page that goes away lets them go: a page kept open
    // in a window of its own keeps them loaded, so each timed page reads them from memory as the dashboard
    // does once it has opened, and no timed span waits for a request or computes a settlement.
    // The application builds its screens for its own window, in that window's face: so does each page here,
    // not at a hidden widget's default width first.
    QWidget guardaJanela;
    guardaJanela.resize(400, 800);
    AppColorsCtx::setAppWindow(&guardaJanela);
    guardaJanela.show();
    HomeScreen guarda(container, router, std::function<QWidget*()>{}, &guardaJanela);
    guarda.resize(guardaJanela.size());
    guarda.show();
    // Five seconds, or QUILLMAR_BENCH_ESPERA seconds: under valgrind the settlements' requests are still
    // answering after five, and each answer read in a timed span made it count a settlement computed again.
    bool esperaDada = false;
    const int esperaS = qEnvironmentVariableIntValue("QUILLMAR_BENCH_ESPERA", &esperaDada);
    const qint64 esperaMs = esperaDada && esperaS > 0 ? qint64(esperaS) * 1000 : 5000;
    const auto esperar = [](qint64 ms) {
        for (QElapsedTimer espera; !espera.isValid() || espera.elapsed() < ms;) {
            if (!espera.isValid())
                espera.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    };
    esperar(esperaMs);
    // Under valgrind a read can still be on its way after the wait, or have failed (every boat's payables
    // timed out while the process crawled), and each timed page then laid out a spinner or the failure's
    // text instead of the rows: the wait goes on until every part of the kept page shows its data, the
    // failed ones read again.
    for (int volta = 0; volta < 20; ++volta) {
        int carregando = 0;
        for (QWidget* indicador : guarda.findChildren<QWidget*>(QStringLiteral("carregando")))
            carregando += indicador->isVisible();
        QList<QPushButton*> falhas;
        for (AppErrorState* erro : guarda.findChildren<AppErrorState*>())
            if (erro->isVisible() && erro->retryButton())
                falhas.append(erro->retryButton());
        if (!carregando && falhas.isEmpty())
            break;
        std::printf("parts still loading: %d, failed parts read again: %lld\n", carregando,
                    (long long)falhas.size());
        for (QPushButton* tentar : falhas)
            tentar->click();
        esperar(esperaMs / 4);
    }

    const auto& pagar = container.read(contasPagarProvider(barco)).value();
    const auto& receber = container.read(contasReceberProvider(barco)).value();
    const auto& viagens = container.read(viagensProvider).value();
    // The approvals' rows as texts, for the QListView peer: title, detail and amount of each waiting payable.
    QStringList textosAprovacoes;
    for (const ContaPagar& c : pagar)
        if (contaPendente(c))
            textosAprovacoes << c.descricao + QLatin1Char('\n') + c.categoria +
                                    QStringLiteral(" · aguardando autorização  ") +
                                    fmtBrlPrefixed(valorAprovacaoConta(c));
    std::printf("payables: %lld, receivables: %lld, trips: %lld\n", (long long)pagar.size(),
                (long long)receber.size(), (long long)viagens.size());

    // Wide and narrow: the narrow column lists every trip in flow, the wide panel the first one.
    const int soUma = qEnvironmentVariableIntValue("QUILLMAR_BENCH_LARGURA");
    for (const int largura : {1280, 400}) {
        if (soUma && soUma != largura)
            continue;
        QWidget janela;
        janela.resize(largura, 800);
        AppColorsCtx::setAppWindow(&janela);
        janela.show();
        // The peer paints into an image of the window's size and of the offscreen window's own format.
        QImage imagem(janela.size(), QImage::Format_ARGB32_Premultiplied);

        // In turns: the page built from the loaded holders and painted, then the same page painted again.
        std::unique_ptr<HomeScreen> screen;
        std::vector<long long> pinturasPagina, pinturasPeer, linhasExpandidas;
        const auto samples = bench::interleave(
            kRuns,
            {[&] {
                 screen.reset();
                 bench::frame(janela);
                 ContaPinturas pinturas;
                 const double ms = contarPagina([&] {
                     screen = std::make_unique<HomeScreen>(container, router, std::function<QWidget*()>{},
                                                           &janela);
                     screen->resize(janela.size());
                     screen->show();
                     bench::frame(janela);
                 });
                 pinturasPagina.push_back(pinturas.n);
                 return ms;
             },
             [&] {
                 bench::frame(janela);
                 ContaPinturas pinturas;
                 const double ms = contarRepintura([&] { janela.render(&imagem); });
                 pinturasPeer.push_back(pinturas.n);
                 return ms;
             },
             [&] {
                 // The page after a change to one of its lists: every record cache emptied, as any change
                 // to a list leaves them.
                 screen.reset();
                 bench::frame(janela);
                 recordCaches::forgetAll();
                 return contarPagina([&] {
                     screen = std::make_unique<HomeScreen>(container, router, std::function<QWidget*()>{},
                                                           &janela);
                     screen->resize(janela.size());
                     screen->show();
                     bench::frame(janela);
                 });
             },
             [&] {
                 // The first expand of the payables' approvals card of the page just built, to its frame.
                 HomeAprovacoesPendentesCard* cartao = cartaoDeContas(*screen);
                 if (!cartao || cartao->isExpanded())
                     return 0.0;
                 const double ms = contarExpansao([&] {
                     emit cartao->footer()->clicked();
                     bench::frame(janela);
                 });
                 linhasExpandidas.push_back(cartao->list() ? cartao->list()->model()->rowCount() : 0);
                 emit cartao->footer()->clicked();
                 bench::frame(janela);
                 return ms;
             },
             [&] {
                 // Its peer: a QListView of the same rows' texts, made and painted in the window.
                 screen.reset();
                 bench::frame(janela);
                 return bench::timeMs([&] {
                     QListView lista(&janela);
                     QStringListModel modelo(textosAprovacoes);
                     lista.setModel(&modelo);
                     lista.setGeometry(0, 0, janela.width(), janela.height());
                     lista.show();
                     bench::frame(janela);
                 });
             },
             [&] {
                 return bench::timeMs([&] {
                     volatile double soma =
                         (totalAPagarEmAberto(pagar, barco) + totalAReceberEmAberto(receber, barco)).valor() +
                         nViagensEmFluxo(viagens, barco);
                     (void)soma;
                 });
             }});
        screen.reset();
        const double p = samples[0].median();
        const double r = samples[1].median();
        const std::string onde = std::to_string(largura) + " px";
        std::printf("%-44s %9.2f ms\n", "open totals alone over the three lists", samples[5].median());
        std::printf("%-44s %9lld page, %lld peer\n", ("widgets painted (median), " + onde).c_str(),
                    bench::medianOf(pinturasPagina), bench::medianOf(pinturasPeer));
        std::printf("%-44s %9.2f ms  (%s one 60 Hz frame of %.1f ms)\n",
                    ("page beyond painting it, " + onde).c_str(), p - r,
                    p - r <= kQuadro60Hz ? "within" : "over", kQuadro60Hz);
        // The goal as a ratio: the page within painting it and one 60 Hz frame.
        bench::row("dashboard from loaded holders, " + onde, samples[0], "the same page painted again",
                   samples[1], r > 0 ? (r + kQuadro60Hz) / r : 0);
        bench::row("dashboard after a change to a list (record caches emptied), " + onde, samples[2],
                   "the same page painted again", samples[1], r > 0 ? (r + kQuadro60Hz) / r : 0);
        bench::rowTimeGoal("approvals card, first expand, " +
                               std::to_string(bench::medianOf(linhasExpandidas)) + " rows, " + onde,
                           samples[3], "QListView of the same rows, made and painted", samples[4],
                           kQuadro60Hz, "one 60 Hz frame");
    }
    return 0;
}
