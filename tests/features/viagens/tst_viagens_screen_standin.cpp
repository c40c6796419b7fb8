#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/auth/session_providers.h"
#include "core/storage/preferences.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/viagens_screen.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_snackbar.h"
#include "support/messages_shown.h"
#include "support/signed_in.h"
#include "support/wait.h"
#include "viagens_card_util.h"
#include "viagens_standin_setup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using testsupport::await;

namespace {

using viagens_test::rowTitles;

bool shows(QWidget* screen, const QString& name) {
    for (auto* w : screen->findChildren<QWidget*>(name))
        if (w->isVisibleTo(screen))
            return true;
    return false;
}

// The trips screen on the shared signed-in window, its stand-in's organisation having two boats with trips
// in every status.
struct Harness : ViagensTelaStandin {
    explicit Harness(const QString& papel = QStringLiteral("admin")) { signInAs(papel); }

    std::unique_ptr<ViagensScreen> open(bool nova = false) {
        auto s = std::make_unique<ViagensScreen>(*container, router, nova, 0, &window);
        s->show();
        return s;
    }
    // The boat's trip numbers as the service holds them, highest first.
    QList<int> numeros(const QString& barco) {
        auto repo = std::make_shared<HttpViagemRepository>(s.clientAs("admin"));
        QList<int> out;
        for (const auto& v : await(fetchAllViagens(repo, barco)))
            out.append(v.numero);
        std::sort(out.begin(), out.end(), std::greater<>());
        return out;
    }
    int creations() const { return fixture.requestCount("POST", "/viagens"); }
};

QStringList titulos(const QList<int>& numeros, int count) {
    QStringList out;
    for (int i = 0; i < count && i < numeros.size(); ++i)
        out.append(QStringLiteral("Viagem %1").arg(numeros[i]));
    return out;
}

} // namespace

class TstViagensScreenStandin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installShellPageBars(); } // as the application does when it is put together
    void showsTheSelectedBoatsTripsAndCreatesTheNext() {
        Harness h;
        h.prefs->setString(kSelectedBarcoKey, ViagensStandinSetup::barco2());
        const QList<int> antes = h.numeros(ViagensStandinSetup::barco2());
        QVERIFY(antes.size() > 3);
        auto s = h.open();
        QTRY_COMPARE_WITH_TIMEOUT(rowTitles(s.get()), titulos(antes, 3), 10000);
        QCOMPARE(s->findChild<QLabel*>("cardTitle")->text(), QString("Viagens do Netuno"));

        QTRY_VERIFY(s->addButton()->isVisible());
        s->addButton()->click();
        s->addButton()->click(); // the second tap while the first runs creates nothing
        const int proximo = antes.first() + 1;
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QString("Viagem %1 criada.").arg(proximo), 10000);
        QVERIFY(h.router.currentLocation().startsWith("/viagem-detalhe/"));
        QCOMPARE(h.creations(), 1);
        const auto posts = h.fixture.requests("POST", "/viagens");
        QCOMPARE(QJsonDocument::fromJson(posts.front().body).object().value("barco_id").toString(),
                 ViagensStandinSetup::barco2());
        // The dropped list is read again and shows the new trip on top.
        QTRY_COMPARE_WITH_TIMEOUT(rowTitles(s.get()).value(0), QString("Viagem %1").arg(proximo), 10000);
        QCOMPARE(h.numeros(ViagensStandinSetup::barco2()).first(), proximo);
    }

    void novaOnArrivalCreatesExactlyOnce() {
        Harness h;
        const QList<int> antes = h.numeros(ViagensStandinSetup::barco1());
        auto s = h.open(true);
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QString("Viagem %1 criada.").arg(antes.first() + 1), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rowTitles(s.get()).value(0), QString("Viagem %1").arg(antes.first() + 1),
                                  10000);
        h.container->invalidate(barcosProvider); // later builds of the screen never create again
        h.container->invalidate(viagensProvider);
        QTRY_COMPARE_WITH_TIMEOUT(rowTitles(s.get()).size(), 3, 10000);
        testsupport::letStrayRequestsArrive();
        QCOMPARE(h.creations(), 1);
    }

    void aRefusedCreationShowsTheServicesMessage() {
        Harness h;
        auto s = h.open();
        QTRY_COMPARE_WITH_TIMEOUT(rowTitles(s.get()).size(), 3, 10000);
        const QStringList antes = rowTitles(s.get());
        h.fixture.failWith("POST", "/viagens", 422, QJsonObject{{"detail", "Barco inativo."}}, 1);
        QTRY_VERIFY(s->addButton()->isVisible());
        s->addButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QString("Barco inativo."), 10000);
        QCOMPARE(h.router.currentLocation(), QString());
        QCOMPARE(rowTitles(s.get()), antes);
        s->addButton()->click(); // the user may try again
        QTRY_VERIFY_WITH_TIMEOUT(h.mensagem().endsWith(" criada."), 10000);
    }

    // Until the boats are known the screen shows only the boat list's state, in its body and in the narrow
    // top bar, which has no boat chip yet.
    void theBoatListStateTakesTheWholeScreen_data() {
        QTest::addColumn<bool>("falha");
        QTest::addColumn<QString>("corpo"); // the body's piece
        QTest::addColumn<QString>("subtitulo");
        QTest::newRow("loading") << false << "carregando"
                                 << "Carregando...";
        QTest::newRow("failed") << true << "erro"
                                << "Erro ao carregar";
    }
    void theBoatListStateTakesTheWholeScreen() {
        QFETCH(bool, falha);
        QFETCH(QString, corpo);
        QFETCH(QString, subtitulo);
        Harness h;
        if (falha)
            h.fixture.failWith("GET", "/barcos", 503, QJsonObject{{"detail", "fora"}});
        else
            h.fixture.delay("GET", "/barcos", 60000); // held until the loading state was read
        auto s = h.open();
        auto* secao = s->barcosSection();
        QTRY_VERIFY_WITH_TIMEOUT(shows(secao, corpo), 10000);
        if (falha) {
            const QString texto = secao->errorText();
            QVERIFY2(texto.contains("Servico indisponivel no momento"), qPrintable(texto));
        }
        QVERIFY(rowTitles(s.get()).isEmpty());
        QVERIFY(!shows(s.get(), "tabs"));
        QVERIFY(!s->addButton()->isVisible());
        auto* topbar = s->findChild<AppTopbar*>();
        QVERIFY(topbar);
        QStringList textos;
        for (auto* l : topbar->findChildren<QLabel*>())
            textos.append(l->text());
        QVERIFY2(textos.contains(subtitulo), qPrintable(textos.join('|')));
        QVERIFY(topbar->chipText().isEmpty());
        if (!falha) {                // the boats arrive: the list takes the screen, with the chip
            h.fixture.clearFaults(); // lets the held read go, and any later one through
            QTRY_VERIFY_WITH_TIMEOUT(shows(s.get(), "tabs"), 10000);
        }
    }
};

QTEST_MAIN(TstViagensScreenStandin)
#include "tst_viagens_screen_standin.moc"
