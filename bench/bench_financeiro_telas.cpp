// The finance list screens against a bare Qt view of the same rows, measured in turns in one run:
// - payables, 5,000 of one boat: opening the screen (data already read) to its first painted frame, against a
//   QTableView of the same rows and columns built and painted; and the reload from the moment the data is
//   in the holder to the painted frame, against the same QTableView taking the rows again;
// - cash box, 10,000 movements: the same two figures;
// - "Ver todos os acertos" with 100 settlements from 300 trips: the tap to the painted frame with every row,
//   against a QListView of the same 100 two-line rows going from one row to all of them;
// - the reload of 50,000 payables after one of them changed in the service, from the data in the holder to
//   the painted frame, against the QTableView taking the same rows;
// - the first open after new data, payables of 5,000 and 50,000 and cash boxes of 10,000 and 50,000 varied
//   records (suppliers, amounts of two to seven digits, every status, dates over years, a few movements
//   booked late): the holder is read again and nothing an earlier open kept fits the new list, then the
//   screen is opened to its first painted frame, against a QTableView of the same rows and columns built
//   and painted (in the list's order, at the header's default column widths: it neither sorts nor sizes
//   its columns, which the screen does). Printed with the opening thread's CPU time of each side too.
//   cmake -B build -DQUILLMAR_BUILD_BENCH=ON && cmake --build build --target bench_financeiro_telas
//   QT_QPA_PLATFORM=offscreen build/bench/bench_financeiro_telas
// To profile one figure alone, QUILLMAR_BENCH_SOMENTE=pagar or =caixa opens only that screen, over and over
// (QUILLMAR_BENCH_RODADAS times, 40 unless set), with no peer and no table; =par-pagar or =par-caixa opens
// only that screen's peer the same way; =pagar-novo, =caixa-novo (and =par-pagar-novo, =par-caixa-novo)
// open after new data each time, at QUILLMAR_BENCH_LINHAS records (5,000 payables, 10,000 movements unless
// set; only those are seeded then); =pagar-recarga reloads the open payables over and over, each reload
// counted whole in contarAbertura (the read of the list included) and printed from the data on:
//   QUILLMAR_BENCH_SOMENTE=pagar perf record --call-graph dwarf build/bench/bench_financeiro_telas
// It also prints the opening thread's CPU time (for the old modes, the previous screen's teardown included),
// steadier than the wall clock on a busy machine; and it is the mode to count instructions in, with
// valgrind's callgrind and --toggle-collect='*contarAbertura*', which counts each side's timed span alone:
//   QUILLMAR_BENCH_SOMENTE=pagar-novo QUILLMAR_BENCH_LINHAS=50000 QUILLMAR_BENCH_RODADAS=3
//     valgrind --tool=callgrind --toggle-collect='*contarAbertura*' build/bench/bench_financeiro_telas
// (at 50,000 records give it QUILLMAR_BENCH_ESPERA=900 too: each wait otherwise gives up after a minute).
#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "bench_common.h"
#include "bench_servers.h"
#include "bench_variado.h"
#include "core/http/http_client_provider.h"
#include "core/state/consumer.h"
#include "core/state/lifetime.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "design/tokens/app_face.h"
#include "features/acertos/presentation/acerto_lista.h"
#include "features/acertos/presentation/acerto_screen.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/acerto_config.h"
#include "features/financeiro/presentation/caixa/caixa_screen.h"
#include "features/financeiro/presentation/pagar/pagar_screen.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_data_table.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QJsonDocument>
#include <QListView>
#include <QLocale>
#include <QStringListModel>
#include <QTableView>
#include <cmath>
#include <ctime>

namespace {

constexpr int kPagar = 5000;
// The first open after new data: boat "bv" holds 5,000 varied payables and 10,000 varied movements, boat
// "bg" 50,000 of each.
constexpr int kPagarVariado = 5000;
constexpr int kCaixaVariado = 10000;
constexpr int kGrande = 50000;
constexpr int kRounds = 7;
constexpr double kFrame = 1000.0 / 60;

// The one screen to open over and over (QUILLMAR_BENCH_SOMENTE), or none to run everything.
QByteArray somente() {
    return qgetenv("QUILLMAR_BENCH_SOMENTE");
}

// The records a -novo profile or the first open after new data works on: 5,000 payables or 10,000
// movements unless QUILLMAR_BENCH_LINHAS says otherwise.
int linhasPedidas(int padrao) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QUILLMAR_BENCH_LINHAS", &ok);
    return ok && n > 0 ? n : padrao;
}

double cpuDaThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The timed span of an open, in milliseconds: the only span callgrind's --toggle-collect='*contarAbertura*'
// counts, so each side's count is its timed work and nothing around it (a reload, hiding the screen before).
// Never inlined, and never folded with aquecerAbertura (the same code): callgrind needs the function to
// count in, and a fold would count the warming open too.
[[gnu::noinline, gnu::no_icf]] double contarAbertura(const std::function<void()>& abrir) {
    QElapsedTimer t;
    t.start();
    abrir();
    return t.nsecsElapsed() / 1e6;
}

// The first opening of a profile, which fills what the process keeps for good: timed the same way, never
// counted.
bool g_aquecendo = false;
[[gnu::noinline, gnu::no_icf]] double aquecerAbertura(const std::function<void()>& abrir) {
    QElapsedTimer t;
    t.start();
    abrir();
    return t.nsecsElapsed() / 1e6;
}

double medirAbertura(const std::function<void()>& abrir) {
    return g_aquecendo ? aquecerAbertura(abrir) : contarAbertura(abrir);
}

// Opens a screen `abrir` the set number of times, each after `preparar` (untimed, uncounted), and prints
// the median; for profiling one figure.
int soAbrir(const char* nome, const std::function<double()>& abrir, const std::function<void()>& preparar) {
    bool ok = false;
    int rodadas = qEnvironmentVariableIntValue("QUILLMAR_BENCH_RODADAS", &ok);
    if (!ok || rodadas <= 0)
        rodadas = 40;
    bench::Samples s;
    bench::Samples cpu;
    for (int i = 0; i < rodadas; ++i) {
        if (preparar)
            preparar();
        const double antes = cpuDaThreadMs();
        s.ms.push_back(abrir());
        cpu.ms.push_back(cpuDaThreadMs() - antes);
    }
    std::printf("%s open: median %.2f ms (%s), %d rounds; this thread's CPU time: median %.2f ms (%s)\n",
                nome, s.median(), s.spread().c_str(), rodadas, cpu.median(), cpu.spread().c_str());
    return 0;
}

// soAbrir after a first opening, which fills what the process keeps for good (glyphs, shadow templates):
// whether the hidden screen that read the data got painted before it hid depends on timing, and the
// instructions counted in soAbrir would follow it.
int aquecerEAbrir(const char* nome, const std::function<double()>& abrir,
                  const std::function<void()>& preparar = {}) {
    if (preparar)
        preparar();
    g_aquecendo = true;
    abrir();
    g_aquecendo = false;
    return soAbrir(nome, abrir, preparar);
}

// How long a wait may take: a minute, or QUILLMAR_BENCH_ESPERA seconds (under valgrind, reading 50,000
// records takes longer).
qint64 esperaMaximaMs() {
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("QUILLMAR_BENCH_ESPERA", &ok);
    return ok && s > 0 ? qint64(s) * 1000 : 60000;
}

bool esperar(const std::function<bool()>& pronto) {
    QElapsedTimer limite;
    limite.start();
    while (!pronto() && limite.elapsed() < esperaMaximaMs())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!pronto())
        std::fprintf(stderr, "gave up waiting\n");
    return pronto();
}

// The peer: a plain table model over the same records, each cell's text made when the view asks for it.
template <class T> class Tabela final : public QAbstractTableModel {
public:
    using Celula = std::function<QString(const T&, int)>;
    Tabela(int colunas, Celula celula) : m_colunas(colunas), m_celula(std::move(celula)) {}
    void setLinhas(QList<T> linhas) {
        beginResetModel();
        m_linhas = std::move(linhas);
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_linhas.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_colunas; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return m_celula(m_linhas.at(i.row()), i.column());
    }

private:
    int m_colunas;
    Celula m_celula;
    QList<T> m_linhas;
};

template <class T> struct Par {
    Tabela<T>* modelo;
    std::unique_ptr<QTableView> vista;
};

// Every side is shown in the one application window, as the application shows its screens. A side shown
// as a window of its own would take the activation from the other side's window, whose repaint would then
// be counted in this side's timing.
void soEste(QWidget& janela, QWidget* este) {
    for (QWidget* w : janela.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != este)
            w->hide();
    if (este) {
        este->setGeometry(janela.rect());
        este->show();
    }
    bench::frame(janela);
}

// A QTableView of the rows at the screen's size, built, shown and painted in the application's window;
// with `cpu`, the opening thread's CPU time over the same span.
template <class T>
double abrirPar(QWidget& janela, const QList<T>& linhas, int colunas, typename Tabela<T>::Celula celula,
                double* cpu = nullptr) {
    soEste(janela, nullptr);
    const double cpuAntes = cpuDaThreadMs();
    std::unique_ptr<QTableView> vista;
    const double ms = medirAbertura([&] {
        vista = std::make_unique<QTableView>(&janela);
        auto* modelo = new Tabela<T>(colunas, celula);
        modelo->setParent(vista.get());
        modelo->setLinhas(linhas);
        vista->setModel(modelo);
        vista->verticalHeader()->setDefaultSectionSize(AppDataTableBase::kRowHeight);
        vista->verticalHeader()->hide();
        vista->setGeometry(janela.rect());
        vista->show();
        bench::frame(*vista);
    });
    if (cpu)
        *cpu = cpuDaThreadMs() - cpuAntes;
    return ms;
}

// Each side's figures of the first open after new data.
struct Lados {
    bench::Samples nosso, par, cpuNosso, cpuPar;
};

// The first open after new data of a screen `Tela` over the `n` records `holder` reads, in turns with its
// QTableView peer over the same rows. Before each open of the screen (untimed): the screen open before is
// closed, the holder reads the list again (new records, as after a write or "Atualizar dados"), a hidden
// screen of the same kind takes them (it keeps the boat's other holders read), and the caches of earlier
// opens are emptied: none was made from this list, so none could answer for it. `linhasDoPar` gives the
// peer the rows the screen shows, in its order. With `somente`, only that side is opened, over and over.
template <class Tela, class Linha, class Holder>
Lados primeiraAbertura(QWidget& janela, ProviderContainer& container, Router& router, const Holder& holder,
                       int n, const std::function<QList<Linha>(Tela&)>& linhasDoPar, int colunas,
                       const typename Tabela<Linha>::Celula& celula, const char* nome, int somente = 0) {
    auto guarda = std::make_unique<Tela>(container, router, &janela);
    soEste(janela, guarda.get());
    esperar([&] { return guarda->tabela()->displayedRowCount() == n; });
    guarda->hide();
    QObject dono;
    using Lista = std::decay_t<decltype(container.read(holder).value())>;
    Lista atual;
    Consumer* ouvinte = nullptr;
    ouvinte = new Consumer(container, &dono, [&] {
        const auto& v = ouvinte->watch(holder);
        if (!v.isLoading() && v.hasValue())
            atual = v.value();
    });
    ouvinte->rebuildNow();

    std::unique_ptr<Tela> tela;
    const auto recarregar = [&] {
        tela.reset();
        soEste(janela, nullptr);
        const Lista antes = atual;
        container.invalidate(holder);
        esperar([&] { return !atual.isSharedWith(antes) && atual.size() == n; });
        esperar([&] { return guarda->tabela()->displayedRowCount() == n; });
        bench::frame(janela);
        recordCaches::forgetAll();
    };
    double cpu = 0;
    const auto abrir = [&] {
        const double cpuAntes = cpuDaThreadMs();
        const double ms = medirAbertura([&] {
            tela = std::make_unique<Tela>(container, router, &janela);
            tela->setGeometry(janela.rect());
            tela->show();
            esperar([&] { return tela->tabela()->displayedRowCount() == n; });
            bench::frame(*tela);
        });
        cpu = cpuDaThreadMs() - cpuAntes;
        return ms;
    };
    const auto par = [&] {
        const QList<Linha> linhas = linhasDoPar(*guarda);
        return abrirPar<Linha>(janela, linhas, colunas, celula, &cpu);
    };
    Lados lados;
    if (somente == 1) {
        aquecerEAbrir(nome, abrir, recarregar);
        return lados;
    }
    if (somente == 2) {
        aquecerEAbrir(nome, par, recarregar);
        return lados;
    }
    // A first turn of each side, not counted, fills what the process keeps for good (glyphs, shadows).
    recarregar();
    abrir();
    par();
    const std::vector<bench::Samples> s = bench::interleave(kRounds, {[&] {
                                                                          recarregar();
                                                                          const double ms = abrir();
                                                                          lados.cpuNosso.ms.push_back(cpu);
                                                                          return ms;
                                                                      },
                                                                      [&] {
                                                                          const double ms = par();
                                                                          lados.cpuPar.ms.push_back(cpu);
                                                                          return ms;
                                                                      }});
    lados.nosso = s[0];
    lados.par = s[1];
    tela.reset();
    return lados;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::useAppLook();
    installShellPageBars();
    // The application builds each screen for its own window, in that window's face (wide at 1280): the
    // screens here are built the same way, not at a hidden widget's default width and then turned wide.
    QWidget janelaDoApp;
    janelaDoApp.resize(1280, 800);
    AppColorsCtx::setAppWindow(&janelaDoApp);
    janelaDoApp.show();

    const bool perfilNovo = somente().endsWith("-novo");
    const int linhasDoPerfil = linhasPedidas(somente().contains("pagar") ? kPagarVariado : kCaixaVariado);
    bench::SeededStandin standin;
    standin::Store& store = standin.server->store();
    // 5,000 payables of b1 (the fixture has 3,000), and 300 closed trips of boat "ba" whose settlements come
    // three trips at a time: 100 settlements.
    store.transaction([&] {
        for (int n = bench::kContasPagar + 1; n <= kPagar; ++n)
            store.exec(
                "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, valor_pago, "
                "vencimento, status) VALUES (?, 'c1', 'b1', 'Gelo', 'Gelo em escamas', ?, 0, '2025-05-02', "
                "'autorizada')",
                {QStringLiteral("p-%1").arg(n), 500.0 + n * 0.1});
        store.exec("INSERT INTO barcos (id, conta_id, nome) VALUES ('ba', 'c1', 'Aurora')");
        AcertoConfig regra;
        regra.viagens = QStringLiteral("3");
        store.exec("INSERT INTO acerto_config (barco_id, conta_id, config) VALUES ('ba', 'c1', ?)",
                   {QString::fromUtf8(QJsonDocument(regra.toJson()).toJson(QJsonDocument::Compact))});
        for (int n = 1; n <= 300; ++n)
            store.exec(
                "INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_saida, data_retorno, "
                "criado_em) VALUES (?, 'c1', 'ba', ?, 'fechada', ?, ?, '2024-01-01T00:00:00Z')",
                {QStringLiteral("va-%1").arg(n), n, QDate(2024, 1, 1).addDays(n).toString(Qt::ISODate),
                 QDate(2024, 1, 1).addDays(n).toString(Qt::ISODate)});
        store.exec(
            "INSERT INTO barcos (id, conta_id, nome) VALUES ('bv', 'c1', 'Vária'), ('bg', 'c1', 'Grande')");
        if (perfilNovo) {
            // Only the records profiled, on boat "bv": seeding the rest would take most of a profiled run.
            bench::semearVariado(store, QStringLiteral("bv"), linhasDoPerfil, linhasDoPerfil);
        } else if (somente() != "pagar-recarga") {
            bench::semearVariado(store, QStringLiteral("bv"), kPagarVariado, kCaixaVariado);
            bench::semearVariado(store, QStringLiteral("bg"), kGrande, kGrande);
        }
    });

    auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
    SecureStorageService::Auth auth;
    auth.token = standin.token;
    auth.papel = QStringLiteral("admin");
    auth.contaId = QStringLiteral("c1");
    storage->saveAuth(auth);
    auto prefs = std::make_shared<MemoryPreferences>();
    prefs->setString(kSelectedBarcoKey, QStringLiteral("b1"));
    ProviderContainer container(std::vector<Override>{
        secureStorageProvider.overrideWithValue(storage), preferencesProvider.overrideWithValue(prefs),
        httpClientOptionsProvider.overrideWithValue(
            HttpClientOptions{.baseUrl = QUrl(standin.server->baseUrl())})});
    Router router(appRoutes());

    // The first open after new data: payables and cash box of boat "bv" (5,000; 10,000) and "bg" (50,000).
    // The peers' cells are the screens' own column texts, so each side makes the same texts.
    const auto celulaDe = [](const auto& colunas) {
        return [colunas](const auto& linha, int col) { return colunas.at(col).cell(linha).text; };
    };
    const auto pagarNovo = [&](int n, int lado) {
        const QString barco = n == kGrande && !perfilNovo ? QStringLiteral("bg") : QStringLiteral("bv");
        container.notifier(selectedBarcoProvider).select(barco);
        return primeiraAbertura<PagarScreen, ContaPagar>(
            janelaDoApp, container, router, contasPagarProvider(std::optional<QString>(barco)), n,
            [](PagarScreen& t) { return t.tabela()->displayedRows(); }, 5,
            celulaDe(colunasDeContas<PagarLista>()), "payables, first open after new data", lado);
    };
    const auto caixaNovo = [&](int n, int lado) {
        const QString barco = n == kGrande && !perfilNovo ? QStringLiteral("bg") : QStringLiteral("bv");
        container.notifier(selectedBarcoProvider).select(barco);
        MovimentosFiltro chave;
        chave.barcoId = barco;
        auto colunas = std::make_shared<QList<AppDataColumn<CaixaLinha>>>();
        return primeiraAbertura<CaixaScreen, CaixaLinha>(
            janelaDoApp, container, router, movimentosCaixaFiltroProvider(chave), n,
            [colunas](CaixaScreen& t) {
                *colunas = t.tabela()->columns();
                return t.tabela()->displayedRows();
            },
            5, [colunas](const CaixaLinha& l, int col) { return colunas->at(col).cell(l).text; },
            "cash box, first open after new data", lado);
    };
    if (somente() == "pagar-novo" || somente() == "par-pagar-novo") {
        pagarNovo(linhasPedidas(kPagarVariado), somente().startsWith("par") ? 2 : 1);
        return 0;
    }
    if (somente() == "caixa-novo" || somente() == "par-caixa-novo") {
        caixaNovo(linhasPedidas(kCaixaVariado), somente().startsWith("par") ? 2 : 1);
        return 0;
    }

    // Payables. A first screen reads everything and stays (hidden), so the holders stay read for the others.
    auto guarda = std::make_unique<PagarScreen>(container, router, &janelaDoApp);
    soEste(janelaDoApp, guarda.get());
    esperar([&] { return guarda->linhas().size() == kPagar; });
    guarda->hide();
    const QList<ContaPagar> contas = guarda->linhas();
    const auto celulaPagar = [](const ContaPagar& c, int col) -> QString {
        switch (col) {
        case 0:
            return c.descricao + QStringLiteral("  ·  ") + c.categoria;
        case 1:
            return fmtDatePagar(c.vencimento);
        case 2:
            return fmtBrlPrefixed(valorMostradoPagar(c));
        case 3:
            return pagarStatusLabel(c.status);
        default:
            return QStringLiteral("⋮");
        }
    };
    // The moment a reload's data is in the holder, heard before the screen hears it.
    QElapsedTimer relogio;
    double dadosEm = -1;
    QObject dono;
    Consumer* medidor = nullptr;
    medidor = new Consumer(container, &dono, [&] {
        const auto& v = medidor->watch(contasPagarProvider(std::optional<QString>(QStringLiteral("b1"))));
        if (!v.isLoading() && v.hasValue() && dadosEm < 0 && relogio.isValid())
            dadosEm = relogio.nsecsElapsed() / 1e6;
    });
    medidor->rebuildNow();

    std::unique_ptr<PagarScreen> pagar;
    const auto abrirPagar = [&] {
        pagar.reset();
        soEste(janelaDoApp, nullptr);
        return medirAbertura([&] {
            pagar = std::make_unique<PagarScreen>(container, router, &janelaDoApp);
            pagar->setGeometry(janelaDoApp.rect());
            pagar->show();
            esperar([&] { return pagar->tabela()->displayedRowCount() == kPagar; });
            bench::frame(*pagar);
        });
    };
    if (somente() == "pagar")
        return aquecerEAbrir("payables", abrirPagar);
    if (somente() == "par-pagar")
        return aquecerEAbrir("payables' QTableView",
                             [&] { return abrirPar<ContaPagar>(janelaDoApp, contas, 5, celulaPagar); });
    // The reload: from the data in the holder to the painted frame.
    const auto recarregarPagar = [&] {
        soEste(janelaDoApp, pagar.get());
        dadosEm = -1;
        relogio.start();
        invalidateFinanceiroBarco(container, QStringLiteral("b1"));
        esperar([&] { return pagar->contasSection()->state() == AppAsyncSectionBase::State::Loading; });
        esperar([&] {
            return dadosEm >= 0 && pagar->contasSection()->state() == AppAsyncSectionBase::State::Data &&
                   pagar->tabela()->displayedRowCount() == kPagar;
        });
        bench::frame(*pagar);
        const double ms = relogio.nsecsElapsed() / 1e6 - dadosEm;
        relogio.invalidate();
        return ms;
    };
    if (somente() == "pagar-recarga") {
        // Counted whole (the read of the list included), printed from the data on.
        abrirPagar();
        return aquecerEAbrir("payables reload, after the data", [&] {
            double ms = 0;
            medirAbertura([&] { ms = recarregarPagar(); });
            return ms;
        });
    }
    Par<ContaPagar> parPagar;
    const std::vector<bench::Samples> sPagar = bench::interleave(
        somente().isEmpty() ? kRounds : 0,
        {abrirPagar, [&] { return abrirPar<ContaPagar>(janelaDoApp, contas, 5, celulaPagar); },
         recarregarPagar,
         [&] {
             // The peer's reload: the same rows into the open table, painted.
             if (!parPagar.vista) {
                 parPagar.vista = std::make_unique<QTableView>(&janelaDoApp);
                 parPagar.modelo = new Tabela<ContaPagar>(5, celulaPagar);
                 parPagar.modelo->setParent(parPagar.vista.get());
                 parPagar.vista->setModel(parPagar.modelo);
                 parPagar.vista->verticalHeader()->setDefaultSectionSize(AppDataTableBase::kRowHeight);
                 parPagar.vista->verticalHeader()->hide();
             }
             soEste(janelaDoApp, parPagar.vista.get());
             QList<ContaPagar> copia = contas;
             copia.detach();
             QElapsedTimer t;
             t.start();
             parPagar.modelo->setLinhas(std::move(copia));
             bench::frame(*parPagar.vista);
             return t.nsecsElapsed() / 1e6;
         }});
    pagar.reset();
    guarda.reset();
    parPagar.vista.reset();
    if (somente().isEmpty()) {
        bench::row("payables screen, 5,000 rows: open", sPagar[0], "QTableView of the same rows", sPagar[1],
                   1.3);
        bench::rowTimeGoal("payables screen: reload, after the data", sPagar[2],
                           "QTableView taking the same rows", sPagar[3], kFrame, "one frame at 60 Hz");
    }

    // Cash box: 10,000 movements of b1.
    auto guardaCaixa = std::make_unique<CaixaScreen>(container, router, &janelaDoApp);
    soEste(janelaDoApp, guardaCaixa.get());
    esperar([&] { return guardaCaixa->tabela()->rows().size() == bench::kMovimentos; });
    guardaCaixa->hide();
    const QList<CaixaLinha> linhasCaixa = guardaCaixa->tabela()->rows();
    const MovimentosFiltro chaveCaixa = guardaCaixa->filtro();
    const auto celulaCaixa = [](const CaixaLinha& l, int col) -> QString {
        switch (col) {
        case 0:
            return dataLinhaCaixa(l.mov().data);
        case 1:
            return l.mov().descricao;
        case 2:
            return valorLinhaCaixa(l.mov());
        default:
            return fmtBrlPrefixed(l.saldo);
        }
    };
    double dadosCaixaEm = -1;
    Consumer* medidorCaixa = nullptr;
    medidorCaixa = new Consumer(container, &dono, [&] {
        const auto& v = medidorCaixa->watch(movimentosCaixaFiltroProvider(chaveCaixa));
        if (!v.isLoading() && v.hasValue() && dadosCaixaEm < 0 && relogio.isValid())
            dadosCaixaEm = relogio.nsecsElapsed() / 1e6;
    });
    medidorCaixa->rebuildNow();
    std::unique_ptr<CaixaScreen> caixa;
    const auto abrirCaixa = [&] {
        caixa.reset();
        soEste(janelaDoApp, nullptr);
        return medirAbertura([&] {
            caixa = std::make_unique<CaixaScreen>(container, router, &janelaDoApp);
            caixa->setGeometry(janelaDoApp.rect());
            caixa->show();
            esperar([&] { return caixa->tabela()->displayedRowCount() == bench::kMovimentos; });
            bench::frame(*caixa);
        });
    };
    if (somente() == "caixa")
        return aquecerEAbrir("cash box", abrirCaixa);
    if (somente() == "par-caixa")
        return aquecerEAbrir("cash box's QTableView",
                             [&] { return abrirPar<CaixaLinha>(janelaDoApp, linhasCaixa, 4, celulaCaixa); });
    Par<CaixaLinha> parCaixa;
    const std::vector<bench::Samples> sCaixa = bench::interleave(
        kRounds,
        {abrirCaixa, [&] { return abrirPar<CaixaLinha>(janelaDoApp, linhasCaixa, 4, celulaCaixa); },
         [&] {
             soEste(janelaDoApp, caixa.get());
             const QList<CaixaLinha> antes = caixa->tabela()->rows();
             dadosCaixaEm = -1;
             relogio.start();
             container.invalidate(movimentosCaixaFiltroProvider(chaveCaixa));
             esperar([&] { return dadosCaixaEm >= 0 && !caixa->tabela()->rows().isSharedWith(antes); });
             bench::frame(*caixa);
             const double ms = relogio.nsecsElapsed() / 1e6 - dadosCaixaEm;
             relogio.invalidate();
             return ms;
         },
         [&] {
             if (!parCaixa.vista) {
                 parCaixa.vista = std::make_unique<QTableView>(&janelaDoApp);
                 parCaixa.modelo = new Tabela<CaixaLinha>(4, celulaCaixa);
                 parCaixa.modelo->setParent(parCaixa.vista.get());
                 parCaixa.vista->setModel(parCaixa.modelo);
                 parCaixa.vista->verticalHeader()->setDefaultSectionSize(AppDataTableBase::kRowHeight);
                 parCaixa.vista->verticalHeader()->hide();
             }
             soEste(janelaDoApp, parCaixa.vista.get());
             QList<CaixaLinha> copia = linhasCaixa;
             copia.detach();
             QElapsedTimer t;
             t.start();
             parCaixa.modelo->setLinhas(std::move(copia));
             bench::frame(*parCaixa.vista);
             return t.nsecsElapsed() / 1e6;
         }});
    caixa.reset();
    guardaCaixa.reset();
    parCaixa.vista.reset();
    bench::row("cash box screen, 10,000 movements: open", sCaixa[0], "QTableView of the same rows", sCaixa[1],
               1.3);
    bench::rowTimeGoal("cash box screen: reload, after the data", sCaixa[2],
                       "QTableView taking the same rows", sCaixa[3], kFrame, "one frame at 60 Hz");

    const auto linhasNovas = [](const char* tela, int n, const Lados& l) {
        char nome[128];
        std::snprintf(nome, sizeof nome, "%s, %s rows: first open after new data", tela,
                      QLocale(QLocale::English).toString(n).toUtf8().constData());
        bench::row(nome, l.nosso, "QTableView of the same rows (unsorted, default column widths)", l.par,
                   1.3);
        bench::row(std::string(nome) + ", thread CPU", l.cpuNosso, "QTableView's", l.cpuPar, 1.3);
    };
    for (const int n : {kPagarVariado, kGrande})
        linhasNovas("payables screen", n, pagarNovo(n, 0));
    for (const int n : {kCaixaVariado, kGrande})
        linhasNovas("cash box screen", n, caixaNovo(n, 0));

    // A reload after one payable changed, at 50,000 (boat "bg"): each round changes one record in the service
    // (its description), reads the list again and times from the data in the holder to the painted frame,
    // against the QTableView taking the same rows. Nothing kept from the list before fits the new one whole.
    {
        const std::optional<QString> bg = QStringLiteral("bg");
        container.notifier(selectedBarcoProvider).select(QStringLiteral("bg"));
        auto tela = std::make_unique<PagarScreen>(container, router, &janelaDoApp);
        soEste(janelaDoApp, tela.get());
        esperar([&] { return tela->tabela()->displayedRowCount() == kGrande; });
        bench::frame(*tela);
        double dadosGEm = -1;
        Consumer* medidorG = nullptr;
        medidorG = new Consumer(container, &dono, [&] {
            const auto& v = medidorG->watch(contasPagarProvider(bg));
            if (!v.isLoading() && v.hasValue() && dadosGEm < 0 && relogio.isValid())
                dadosGEm = relogio.nsecsElapsed() / 1e6;
        });
        medidorG->rebuildNow();
        int volta = 0;
        Par<ContaPagar> parG;
        const std::vector<bench::Samples> sUma = bench::interleave(
            kRounds,
            {[&] {
                 ++volta;
                 store.exec("UPDATE contas_pagar SET descricao = ? WHERE id = ?",
                            {QStringLiteral("Conta alterada %1").arg(volta),
                             QStringLiteral("bg-p-%1").arg(1 + (volta * 7919) % kGrande)});
                 soEste(janelaDoApp, tela.get());
                 dadosGEm = -1;
                 relogio.start();
                 container.invalidate(contasPagarProvider(bg));
                 esperar(
                     [&] { return tela->contasSection()->state() == AppAsyncSectionBase::State::Loading; });
                 esperar([&] {
                     return dadosGEm >= 0 &&
                            tela->contasSection()->state() == AppAsyncSectionBase::State::Data &&
                            tela->tabela()->displayedRowCount() == kGrande;
                 });
                 bench::frame(*tela);
                 const double ms = relogio.nsecsElapsed() / 1e6 - dadosGEm;
                 relogio.invalidate();
                 return ms;
             },
             [&] {
                 if (!parG.vista) {
                     parG.vista = std::make_unique<QTableView>(&janelaDoApp);
                     parG.modelo = new Tabela<ContaPagar>(5, celulaPagar);
                     parG.modelo->setParent(parG.vista.get());
                     parG.vista->setModel(parG.modelo);
                     parG.vista->verticalHeader()->setDefaultSectionSize(AppDataTableBase::kRowHeight);
                     parG.vista->verticalHeader()->hide();
                 }
                 soEste(janelaDoApp, parG.vista.get());
                 QList<ContaPagar> copia = tela->linhas();
                 copia.detach();
                 QElapsedTimer t;
                 t.start();
                 parG.modelo->setLinhas(std::move(copia));
                 bench::frame(*parG.vista);
                 return t.nsecsElapsed() / 1e6;
             }});
        bench::rowTimeGoal("payables screen, 50,000 rows: reload after one record changed, after the data",
                           sUma[0], "QTableView taking the same rows", sUma[1], kFrame, "one frame at 60 Hz");
    }

    // "Ver todos os acertos": boat "ba", 100 settlements.
    container.notifier(selectedBarcoProvider).select(QStringLiteral("ba"));
    AcertoScreen acertos(container, router, &janelaDoApp);
    soEste(janelaDoApp, &acertos);
    esperar([&] { return acertos.lista() && acertos.lista()->modelo()->acertos().size() >= 100; });
    const int nAcertos = acertos.lista() ? int(acertos.lista()->modelo()->acertos().size()) : 0;
    QStringList duasLinhas;
    for (int i = 0; i < nAcertos; ++i) {
        const AcertoLinhaVista l = AcertoScreen::vistaDoAcerto(acertos.lista()->modelo()->acertos().at(i));
        duasLinhas << l.titulo + QLatin1Char('\n') + l.resumo;
    }
    QListView lista(&janelaDoApp);
    QStringListModel modeloLista;
    lista.setModel(&modeloLista);
    // Looked up on every round: a change of the holders rebuilds the card, and its toggle with it.
    const auto alternar = [&acertos] {
        return acertos.findChild<AcertoLinhaClicavel*>(QStringLiteral("alternar"));
    };
    const std::vector<bench::Samples> sAcertos = bench::interleave(
        kRounds, {[&] {
                      soEste(janelaDoApp, &acertos);
                      if (acertos.expandido())
                          alternar()->clicar();
                      bench::frame(acertos);
                      QElapsedTimer t;
                      t.start();
                      alternar()->clicar();
                      bench::frame(acertos);
                      const double ms = t.nsecsElapsed() / 1e6;
                      if (acertos.lista()->linhas() != nAcertos)
                          std::fprintf(stderr, "expanded list shows %d rows\n", acertos.lista()->linhas());
                      return ms;
                  },
                  [&] {
                      soEste(janelaDoApp, &lista);
                      modeloLista.setStringList({duasLinhas.first()});
                      bench::frame(lista);
                      QElapsedTimer t;
                      t.start();
                      modeloLista.setStringList(duasLinhas);
                      bench::frame(lista);
                      return t.nsecsElapsed() / 1e6;
                  }});
    bench::row("\"Ver todos os acertos\", " + std::to_string(nAcertos) + " settlements: expand all",
               sAcertos[0], "QListView, the same two-line rows", sAcertos[1], 1.5);
    return nAcertos >= 100 ? 0 : 1;
}
