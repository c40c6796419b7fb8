/*
 * Runs the settlement detail screen over fixed data and checks what it shows and where it goes
 * back to. trip and detalhe build the data, Fixture puts it behind overridden providers and the
 * app's own routes, and open creates the screen. The tests then find widgets by object name
 * through mostrado and compare their texts. State a test puts in the container, such as the focus
 * or the origin, is set before open.
 */
#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/acertos/presentation/acerto_detalhe_screen.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/widgets/app_snackbar.h"
#include "support/dinheiro_qtest.h"
#include "support/wait.h"

#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTime>

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so a column type has to
// be known to it.
Q_DECLARE_METATYPE(AcertoDetalhe)

namespace {

// The widget of that name while the screen shows it: the screens build their widgets once and hide those
// they have nothing for.
template <class T = QWidget> T* mostrado(QWidget* tela, const char* nome) {
    // isVisibleTo looks only at hiding between the widget and the screen, so a widget inside a
    // hidden block is skipped too. The first shown match wins, and a null result is how the tests
    // check absence.
    for (T* w : tela->findChildren<T*>(QLatin1String(nome)))
        if (w->isVisibleTo(tela))
            return w;
    return nullptr;
}

// Its single boat supplies the name that opens the subtitles expected in estado_data.
struct Barcos : BarcosNotifier {
    QCoro::Task<QList<Barco>> build(Ref) override {
        Barco b;
        b.id = QStringLiteral("b1");
        b.contaId = QStringLiteral("c1");
        b.nome = QStringLiteral("Mar Azul");
        co_return QList<Barco>{b};
    }
};

AcertoViagem trip(int num, const char* status, double resultado) {
    AcertoViagem v;
    v.num = num;
    // The status goes through fromJson, so test rows write it in its serialised form, such as
    // "fechada".
    v.status = decltype(v.status)::fromJson(QString::fromLatin1(status));
    // The number doubles as the day of March: trip 2 is dated 2024-03-02. It must stay within 1 to
    // 31 to give a real date.
    v.data = QStringLiteral("2024-03-%1").arg(num, 2, 10, QLatin1Char('0'));
    v.resultado = Dinheiro(resultado);
    return v;
}

// Closed trips and profit are derived from the trips, but podeFechar and faltam are taken as
// given, so each row has to pass values that suit its case.
AcertoDetalhe detalhe(QList<AcertoViagem> viagens, bool podeFechar, int faltam) {
    AcertoDetalhe d;
    d.acerto.id = QStringLiteral("a1");
    d.acerto.periodo = QStringLiteral("Março/2024");
    d.acerto.status = EstadoAcerto::Aberto;
    d.acerto.dataInicio = QStringLiteral("2024-03-01");
    d.acerto.dataFim = QStringLiteral("2024-03-31");
    d.acerto.viagens = viagens;
    // Any status but "aberta" counts as worked, "acertada" included. Trips of 100 and 50 closed
    // plus one open give two closed trips and a profit of 150.
    for (const AcertoViagem& v : viagens)
        if (v.status.toJson() != QLatin1String("aberta")) {
            d.figuras.viagensFechadas.append(v);
            d.figuras.lucro += v.resultado;
        }
    d.figuras.podeFechar = podeFechar;
    d.figuras.faltam = faltam;
    d.figuras.pctDono = 50;
    d.figuras.pctTripulacao = 50;
    d.agora = QDateTime(QDate(2024, 4, 1), QTime(9, 0));
    d.figurasProntas = true; // every input answered
    return d;
}

// Hidden and empty labels are left out, so a text found here is one the block w really shows.
QStringList textos(QWidget* w) {
    QStringList out;
    for (auto* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && !l->text().isEmpty())
            out << l->text();
    return out;
}

// The detail screen over a fixed settlement: the engine's holder is replaced, the rest is the app's.
struct Fixture {
    // Members are destroyed in reverse order, so the container and router outlive the window.
    std::unique_ptr<ProviderContainer> container;
    Router router{appRoutes()};
    QWidget window;
    AppSnackbarHost* snackbar = new AppSnackbarHost(&window);

    explicit Fixture(const AcertoDetalhe& d) {
        installShellPageBars();
        AppSnackbarHost::setRoot(snackbar);
        // The detail is captured by value and returned for whatever id is asked; the trip and
        // settlement lists stay empty.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            barcosProvider.overrideWith([] { return std::make_unique<Barcos>(); }),
            viagensAcertoProvider.overrideWith([](Ref) -> QCoro::Task<QList<Viagem>> { co_return {}; }),
            acertosPorBarcoProvider.overrideWith(
                [](Ref, QString) -> QCoro::Task<QList<AcertoPersistido>> { co_return {}; }),
            acertoDetalheProvider.overrideWith(
                [d](Ref, QString) { return std::optional<AcertoDetalhe>(d); })});
        window.resize(1280, 800);
        window.show();
    }
    // The destructor body runs before the members go, so the static root is cleared while the host
    // still exists.
    ~Fixture() { AppSnackbarHost::setRoot(nullptr); }
    // The screen refers to the fixture's container, router and window, so it must be destroyed
    // first. Callers get that by declaring it after the fixture.
    std::unique_ptr<AcertoDetalheScreen> open() {
        auto s = std::make_unique<AcertoDetalheScreen>(*container, router, &window);
        s->resize(1280, 800);
        s->show();
        return s;
    }
};

} // namespace

class TstAcertoDetalheScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The state block of an open settlement.
    void estado_data() {
        QTest::addColumn<AcertoDetalhe>("d");
        QTest::addColumn<QString>("subtitulo");
        // An empty aviso means the warning box must be absent.
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<bool>("botao");
        QTest::newRow("falta uma") << detalhe({trip(1, "fechada", 100), trip(2, "fechada", 50),
                                               trip(3, "aberta", 0)},
                                              false, 1)
                                   << "Mar Azul · 2024-03-01 · Em andamento"
                                   << "Faltam 1 viagem para fechar o acerto." << false;
        QTest::newRow("nenhuma trabalhada")
            << detalhe({trip(1, "aberta", 0)}, false, 3) << "Mar Azul · 2024-03-01 · Em andamento"
            << "Faltam 3 viagens para fechar o acerto." << false;
        // Nothing is missing, yet without podeFechar the settlement still reads as in progress and
        // offers no button. The next row changes only that flag.
        QTest::newRow("completa sem permissao")
            << detalhe({trip(1, "fechada", 1), trip(2, "acertada", 1)}, false, 0)
            << "Mar Azul · 2024-03-01 · Em andamento"
            << "" << false;
        QTest::newRow("completa com permissao")
            << detalhe({trip(1, "fechada", 1), trip(2, "acertada", 1)}, true, 0)
            << "Mar Azul · 2024-03-01 · 2024-03-02 · Finalizada"
            << "" << true;
    }
    void estado() {
        QFETCH(AcertoDetalhe, d);
        QFETCH(QString, subtitulo);
        QFETCH(QString, aviso);
        QFETCH(bool, botao);
        Fixture fx(d);
        auto tela = fx.open();
        // The boats come from a coroutine, so the result block is awaited first; the comparisons
        // below do not retry.
        QTRY_VERIFY(mostrado<QWidget>(tela.get(), "resultado"));
        // Dates as dd/MM/yyyy in the subtitle.
        subtitulo.replace(QStringLiteral("2024-03-01"), QStringLiteral("01/03/2024"))
            .replace(QStringLiteral("2024-03-02"), QStringLiteral("02/03/2024"));
        QCOMPARE(tela->scaffold()->subtitle(), subtitulo);
        auto* caixa = mostrado<QWidget>(tela.get(), "faltam");
        QCOMPARE(caixa ? caixa->findChild<QLabel*>(QStringLiteral("texto"))->text() : QString(), aviso);
        QCOMPARE(mostrado<QPushButton>(tela.get(), "fecharAcerto") != nullptr, botao);
        QCOMPARE(mostrado<QWidget>(tela.get(), "infoFechar") != nullptr, botao);
        // The trips table only with a worked trip; its open ones are "em andamento".
        const bool comViagens = !d.figuras.viagensFechadas.isEmpty();
        // In "nenhuma trabalhada" a trip exists but is open, so the table stays hidden and the
        // empty message shows.
        QCOMPARE(mostrado<QWidget>(tela.get(), "viagens") != nullptr, comViagens);
        QCOMPARE(textos(tela.get()).contains(QStringLiteral("Nenhuma viagem neste acerto ainda")),
                 !comViagens);
    }

    // A loss is told by the title, with the amount shown unsigned: -1500 appears as "R$ 1.500,00".
    void prejuizoEOSaldoDaTripulacao() {
        AcertoDetalhe d = detalhe({trip(1, "fechada", -1500)}, false, 2);
        d.figuras.saldoTripulacao = Dinheiro(800);
        d.figuras.valorTripulacao = Dinheiro(800);
        d.acerto.saldoTripulacaoAnterior = Dinheiro(-1000);
        Fixture fx(d);
        // This focus is what the crew title checked below depends on.
        fx.container->set(acertoFocoProvider, std::optional<QString>(QStringLiteral("tripulacao")));
        auto tela = fx.open();
        QTRY_VERIFY(mostrado<QWidget>(tela.get(), "resultado"));
        auto* resultado = mostrado<QWidget>(tela.get(), "resultado");
        QCOMPARE(resultado->findChild<QLabel*>(QStringLiteral("navyTitulo"))->text(),
                 QStringLiteral("Prejuízo do Acerto · Março/2024"));
        QCOMPARE(resultado->findChild<QLabel*>(QStringLiteral("navyValor"))->text(),
                 QStringLiteral("R$ 1.500,00"));
        QCOMPARE(tela->scaffold()->title(), QStringLiteral("Acerto Tripulação"));
        const QStringList t = textos(mostrado<QWidget>(tela.get(), "saldoTripulacao"));
        QVERIFY(t.contains(QStringLiteral("Saldo anterior")));
        QVERIFY(t.contains(QStringLiteral("- R$ 1.000,00")));
        QVERIFY(t.contains(QStringLiteral("SALDO A DESCONTAR DA TRIPULAÇÃO")));
        // The crew's 800 plus the -1000 carried in leaves -200, hence a balance to deduct.
        QVERIFY(t.contains(QStringLiteral("- R$ 200,00")));
    }

    void voltaPelaOrigem_data() {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("destino");
        QTest::newRow("painel") << "painel"
                                << "/home";
        QTest::newRow("acertos") << "acertos"
                                 << "/acerto";
        // An origin with no route of its own falls back to the settlement list.
        QTest::newRow("outra") << "x"
                               << "/acerto";
    }
    void voltaPelaOrigem() {
        QFETCH(QString, origem);
        QFETCH(QString, destino);
        Fixture fx(detalhe({}, false, 3));
        fx.container->set(acertoOrigemProvider, origem);
        auto tela = fx.open();
        tela->voltar();
        // The route is polled, as the test does not wait for the screen to load before going back.
        QTRY_COMPARE(fx.router.current().path, destino);
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TstAcertoDetalheScreen)
#include "tst_acerto_detalhe_screen.moc"
