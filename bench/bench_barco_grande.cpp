// A boat with 50,000 payables against the demo, measured side by side in one run. Each side is the
// application as main composes it, in a process of its own (its memory is the client's alone), signing in
// through the login screen as "dono" against a stand-in that this process serves: the demo organisation as
// seeded, or the same with 50,000 varied payables added to dono's first boat. Each side prints:
// - the time from "/home" to the dashboard's content (every section of the page past loading), and from the
//   tap on "Entrar";
// - the longest turn of the interface thread between "Entrar" and that content, read by a 1 ms timer as the
//   longest gap between two of its firings, less its interval;
// - its peak resident memory after the dashboard, and again after six visits to "/pagar" (each shows the
//   table with its rows) and back to the dashboard.
// The sides run in turns (50,000, demo, 50,000, ...) so a busy machine weighs on both alike.
//   cmake -B build -DQUILLMAR_BUILD_BENCH=ON && cmake --build build --target bench_barco_grande
//   QT_QPA_PLATFORM=offscreen build/bench/bench_barco_grande
// One side alone (to profile it): build/bench/bench_barco_grande --servir serves the 50,000 payables and
// prints its address, and build/bench/bench_barco_grande --cliente URL signs in there
// (QUILLMAR_BENCH_VISITAS=0: and visits "/pagar" no times).
#include "app/composition.h"
#include "app/quillmar_app.h"
#include "app/quillmar_application.h"
#include "bench_common.h"
#include "bench_variado.h"
#include "core/config/app_settings.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "core/theme/theme_mode.h"
#include "features/auth/presentation/splash_or_gate_screen.h"
#include "features/auth/presentation/widgets/entrar_button.h"
#include "features/financeiro/presentation/pagar/pagar_screen.h"
#include "features/home/presentation/home_screen.h"
#include "server/server.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_data_table.h"
#include "store/store.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int kPagar = 50000;
constexpr int kRodadas = 5;
constexpr int kVisitas = 6;

// Peak resident memory so far, in MB (VmHWM).
double picoMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Runs the loop until `pronto` holds, at most `limiteMs`. It is asked at most every 4 ms: looking through
// the page's widgets after every event took a fifth of the interface thread's time, and its turns. The pages
// a navigation replaced are deleted as the application's own loop deletes them: a loop run by hand from
// main() never delivers a deferred deletion, and every page visited stayed, a few megabytes each.
bool esperar(const std::function<bool()>& pronto, qint64 limiteMs = 60000) {
    QElapsedTimer t;
    t.start();
    qint64 perguntado = -4;
    while (true) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (t.elapsed() - perguntado >= 4) {
            if (pronto())
                return true;
            perguntado = t.elapsed();
        }
        if (t.elapsed() > limiteMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 4);
    }
}

// The shown page of that type, if any (a page replaced may linger until its deletion).
template <class Tela> Tela* mostrada(QWidget& janela) {
    for (Tela* tela : janela.findChildren<Tela*>())
        if (tela->isVisible())
            return tela;
    return nullptr;
}

// Every section of the shown page past loading (hidden ones too: a card may hide its section and show
// the figure in a cell of its own), and no spinner shown.
template <class Tela> bool comConteudo(QWidget& janela, bool dizer = false) {
    Tela* tela = mostrada<Tela>(janela);
    if (!tela)
        return false;
    const auto secoes = tela->template findChildren<AppAsyncSectionBase*>();
    bool pronto = !secoes.isEmpty();
    for (AppAsyncSectionBase* secao : secoes) {
        if (secao->state() != AppAsyncSectionBase::State::Loading)
            continue;
        pronto = false;
        if (dizer)
            std::fprintf(stderr, "loading: section under %s\n", secao->parent()->metaObject()->className());
    }
    for (QWidget* indicador : tela->template findChildren<QWidget*>(QStringLiteral("carregando")))
        if (indicador->isVisible()) {
            pronto = false;
            if (dizer)
                std::fprintf(stderr, "loading: spinner under %s\n",
                             indicador->parent()->metaObject()->className());
        }
    return pronto;
}

bool pagarComLinhas(QWidget& janela) {
    if (!comConteudo<PagarScreen>(janela))
        return false;
    for (AppDataTableBase* tabela : mostrada<PagarScreen>(janela)->findChildren<AppDataTableBase*>())
        if (tabela->isVisible() && tabela->displayedRowCount() > 0)
            return true;
    return false;
}

// One side: the application signing in at `baseUrl`; prints "name value" lines.
int cliente(int argc, char** argv, const QString& baseUrl) {
    QuillmarApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    installQtTranslations();
    AppSettings settings;
    settings.apiBaseUrl = baseUrl;
    auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
    auto prefs = std::make_shared<MemoryPreferences>();
    prefs->setString(QString::fromLatin1(ThemeModeNotifier::kPreferenceKey), QStringLiteral("light"));
    std::vector<Override> overrides = applicationOverrides(settings);
    overrides.push_back(secureStorageProvider.overrideWithValue(storage));
    overrides.push_back(preferencesProvider.overrideWithValue(std::static_pointer_cast<Preferences>(prefs)));
    overrides.push_back(splashMinimumDurationProvider.overrideWithValue(std::chrono::milliseconds(10)));
    overrides.push_back(splashVersionWaitLimitProvider.overrideWithValue(std::chrono::milliseconds(50)));
    ProviderContainer container(std::move(overrides));
    const auto window = composeApplication(container);
    window->resize(1280, 800);
    window->show();
    window->router().go(QStringLiteral("/"));

    QLineEdit* usuario = nullptr;
    if (!esperar([&] {
            usuario = window->findChild<QLineEdit*>(QStringLiteral("usuario-input"));
            return usuario && usuario->isVisible();
        })) {
        std::printf("erro sem-login\n");
        return 1;
    }
    QTest::keyClicks(usuario, QStringLiteral("dono"));
    QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("senha-input")),
                     QStringLiteral("quillmar"));
    bench::frame(*window);

    // The longest turn: a 1 ms timer's longest gap between two firings, less the interval.
    QElapsedTimer relogio;
    relogio.start();
    qint64 ultimo = 0;
    qint64 maiorGap = 0;
    QTimer ritmo;
    ritmo.setTimerType(Qt::PreciseTimer);
    ritmo.setInterval(1);
    QObject::connect(&ritmo, &QTimer::timeout, [&] {
        const qint64 agora = relogio.nsecsElapsed();
        maiorGap = std::max(maiorGap, agora - ultimo);
        ultimo = agora;
    });
    qint64 noHome = -1;
    QObject::connect(&window->router(), &Router::currentChanged, [&] {
        if (noHome < 0 && window->router().currentLocation() == QLatin1String("/home"))
            noHome = relogio.nsecsElapsed();
    });
    const qint64 entrar = relogio.nsecsElapsed();
    ultimo = entrar;
    ritmo.start();
    QTest::mouseClick(window->findChild<EntrarButton*>(), Qt::LeftButton);
    if (!esperar([&] { return noHome >= 0 && comConteudo<HomeScreen>(*window); })) {
        std::printf("erro sem-painel\n");
        return 1;
    }
    const qint64 conteudo = relogio.nsecsElapsed();
    ritmo.stop();
    std::printf("home-conteudo %.2f\n", double(conteudo - noHome) / 1e6);
    std::printf("entrar-conteudo %.2f\n", double(conteudo - entrar) / 1e6);
    std::printf("turno %.2f\n", std::max(0.0, double(maiorGap) / 1e6 - 1.0));
    std::printf("pico-painel %.1f\n", picoMb());

    bool visitasDadas = false;
    const int visitas = qEnvironmentVariableIntValue("QUILLMAR_BENCH_VISITAS", &visitasDadas);
    for (int i = 0; i < (visitasDadas ? visitas : kVisitas); ++i) {
        window->router().go(QStringLiteral("/pagar"));
        if (!esperar([&] { return pagarComLinhas(*window); })) {
            std::printf("erro sem-pagar\n");
            return 1;
        }
        bench::frame(*window);
        window->router().go(QStringLiteral("/home"));
        if (!esperar([&] { return comConteudo<HomeScreen>(*window); })) {
            comConteudo<HomeScreen>(*window, true);
            std::printf("erro sem-painel\n");
            return 1;
        }
        bench::frame(*window);
    }
    std::printf("pico-visitas %.1f\n", picoMb());
    std::fflush(stdout);
    return 0;
}

QMap<QString, double> rodar(const QString& url, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({QStringLiteral("--cliente"), url});
    p.start();
    QMap<QString, double> out;
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        std::fprintf(stderr, "a side did not finish\n");
        return out;
    }
    for (const QByteArray& linha : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> partes = linha.trimmed().split(' ');
        if (partes.size() != 2)
            continue;
        if (partes[0] == "erro")
            std::fprintf(stderr, "a side failed: %s\n", partes[1].constData());
        else
            out.insert(QString::fromLatin1(partes[0]), partes[1].toDouble());
    }
    return out;
}

std::unique_ptr<standin::Server> servidor(int pagar) {
    standin::Options options;
    options.fastHashing = true;
    auto server = std::make_unique<standin::Server>(options);
    standin::Store& store = server->store();
    if (pagar > 0) {
        const QString conta =
            store.scalar(QStringLiteral("SELECT conta_id FROM usuarios WHERE login = 'dono'")).toString();
        const QString barco =
            store
                .scalar(QStringLiteral("SELECT id FROM barcos WHERE conta_id = ? ORDER BY ordem LIMIT 1"),
                        {conta})
                .toString();
        store.transaction([&] { bench::semearVariado(store, barco, pagar, 0, conta); });
    }
    server->start();
    return server;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--cliente")
        return cliente(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--servir") {
        const auto so = servidor(kPagar);
        std::printf("%s\n", qPrintable(so->baseUrl()));
        std::fflush(stdout);
        return QCoreApplication::exec();
    }
    const auto grande = servidor(kPagar);
    const auto demo = servidor(0);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));

    const QStringList chaves = {QStringLiteral("home-conteudo"), QStringLiteral("entrar-conteudo"),
                                QStringLiteral("turno"), QStringLiteral("pico-painel"),
                                QStringLiteral("pico-visitas")};
    QMap<QString, bench::Samples> nosso, par;
    bool falhou = false;
    rodar(demo->baseUrl(), env); // fills the disk cache
    bool rodadasDadas = false;
    const int pedidas = qEnvironmentVariableIntValue("QUILLMAR_BENCH_RODADAS", &rodadasDadas);
    for (int r = 0; r < (rodadasDadas && pedidas > 0 ? pedidas : kRodadas); ++r) {
        for (auto [url, destino] : {std::pair{grande->baseUrl(), &nosso}, std::pair{demo->baseUrl(), &par}}) {
            const auto medidas = rodar(url, env);
            for (const QString& chave : chaves) {
                if (!medidas.contains(chave)) {
                    falhou = true;
                    continue;
                }
                (*destino)[chave].ms.push_back(medidas.value(chave));
            }
        }
    }
    const std::string n = "50,000 payables";
    bench::rowTimeGoal("sign-in: \"/home\" to dashboard content, " + n,
                       nosso[QStringLiteral("home-conteudo")], "the same on the demo",
                       par[QStringLiteral("home-conteudo")], 1000, "one second");
    bench::rowAlone("sign-in: \"Entrar\" to dashboard content, " + n,
                    nosso[QStringLiteral("entrar-conteudo")],
                    "demo: " + std::to_string(par[QStringLiteral("entrar-conteudo")].median()) + " ms");
    bench::rowTimeGoal("sign-in: longest interface-thread turn, " + n, nosso[QStringLiteral("turno")],
                       "the same on the demo", par[QStringLiteral("turno")], 50, "50 ms");
    bench::rowAlone("peak RSS after the dashboard (MB), " + n, nosso[QStringLiteral("pico-painel")],
                    "demo: " + std::to_string(par[QStringLiteral("pico-painel")].median()) + " MB");
    const bench::Samples& pico = nosso[QStringLiteral("pico-visitas")];
    bench::printRow("peak RSS after six visits to \"/pagar\" (MB), " + n, pico, "the same on the demo (MB)",
                    par[QStringLiteral("pico-visitas")],
                    pico.median() <= 150 ? "<= 150 MB met" : "<= 150 MB MISSED");
    return falhou ? 1 : 0;
}
