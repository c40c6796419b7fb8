#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/viagens/presentation/viagens_screen.h"
#include "features/viagens/presentation/viagens_widgets.h"
#include "app/shell/shell_widgets.h"
#include "viagens_tela_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

QStringList rowTitles(QWidget* screen) {
    QStringList out;
    for (auto* l : screen->findChildren<QLabel*>("viagemTitulo"))
        if (l->isVisibleTo(screen))
            out.append(l->text());
    return out;
}

QPushButton* button(QWidget* screen, const QString& name) {
    for (auto* b : screen->findChildren<QPushButton*>(name))
        if (b->isVisibleTo(screen))
            return b;
    return nullptr;
}

// The button that must be there: a late redraw replaces the body, whose widgets show an event-loop turn
// later, so wait for it rather than read a passing gap.
QPushButton* shownButton(QWidget* screen, const QString& name) {
    QPushButton* b = nullptr;
    QTest::qWaitFor([&] { return (b = button(screen, name)) != nullptr; }, 2000);
    return b;
}

} // namespace

class TstViagensScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<ViagensTelaFixture> f_;
    void addTrip(int numero, const QString& status, const QString& barco = "b1", bool importada = false) {
        QJsonObject t = FakeViagemRepository::trip(numero, barco, status);
        t.insert("id", QStringLiteral("%1-%2").arg(barco).arg(numero));
        t.insert("importada", importada);
        f_->repo->trips.append(t);
    }
    std::unique_ptr<ViagensScreen> open(bool nova = false, int tab = 0) {
        auto s = std::make_unique<ViagensScreen>(f_->start(), *f_->router, nova, tab, &f_->window);
        s->show();
        return s;
    }

private Q_SLOTS:
    void init() { f_ = std::make_unique<ViagensTelaFixture>(); }
    void cleanup() {
        f_.reset();
        ThemeContext::instance().setDark(false);
    }

    void showsTheChosenBoatsTripsNewestFirstAndExpands() {
        for (int n = 1; n <= 5; ++n)
            addTrip(n, n == 3 ? "fechada" : "aberta");
        addTrip(9, "aberta", "b2");
        f_->selecionado = "gone"; // no longer among the boats: the first boat is shown
        auto s = open();
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 5", "Viagem 4", "Viagem 3"}));
        QVERIFY(s->findChild<QLabel*>("cardTitle")->text() == "Viagens do Estrela do Mar");
        QTRY_VERIFY(button(s.get(), "expandir"));
        QCOMPARE(shownButton(s.get(), "expandir")->text(), QString("Expandir mais 2"));
        shownButton(s.get(), "expandir")->click();
        QTRY_COMPARE(rowTitles(s.get()).size(), 5);
        QCOMPARE(shownButton(s.get(), "expandir")->text(), QString("Recolher"));
        shownButton(s.get(), "tab1")->click(); // "Abertas": four trips, collapsed again
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 5", "Viagem 4", "Viagem 2"}));
        QCOMPARE(shownButton(s.get(), "expandir")->text(), QString("Expandir mais 1"));
        shownButton(s.get(), "tab2")->click();
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 3"}));
        QVERIFY(!button(s.get(), "expandir"));
    }

    void tabQueryIsKeptWithinTheTabs() {
        addTrip(1, "fechada");
        for (int n = 2; n <= 6; ++n)
            addTrip(n, "aberta");
        auto s = open(false, 7);
        QCOMPARE(s->tab(), ViagensTab::Fechadas);
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 1"}));
        s->setTab(-1);
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 6", "Viagem 5", "Viagem 4"}));
        QTRY_VERIFY(button(s.get(), "expandir"));
        shownButton(s.get(), "expandir")->click();
        QTRY_COMPARE(rowTitles(s.get()).size(), 6);
        // The route showing the screen again with another tab keeps the card expanded.
        s->setTab(1);
        QTRY_COMPARE(rowTitles(s.get()).size(), 5);
        QTRY_VERIFY(button(s.get(), "expandir"));
        QCOMPARE(shownButton(s.get(), "expandir")->text(), QString("Recolher"));
    }

    void addCreatesTheNextTripOnceAndOpensIt() {
        addTrip(1, "fechada");
        f_->repo->writeDelayMs = 50;
        auto s = open();
        QTRY_VERIFY(s->addButton()->isVisible());
        s->addButton()->click();
        s->addButton()->click(); // a second tap while the first runs does nothing
        QTRY_COMPARE(f_->router->currentLocation(), QString("/viagem-detalhe/novo-1"));
        QCOMPARE(f_->repo->createCalls, QStringList({"b1"}));
        QCOMPARE(f_->mensagem(), QString("Viagem 2 criada."));
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 2", "Viagem 1"})); // the list was reloaded
    }

    // A creation that ends after the screen was closed drops the lists and says nothing.
    void aCreationOutlivingTheScreenOnlyDropsTheLists() {
        addTrip(1, "aberta");
        f_->repo->writeDelayMs = 50;
        auto s = open();
        QTRY_VERIFY(s->addButton()->isVisible());
        s->addButton()->click();
        s.reset();
        QTRY_COMPARE(f_->repo->trips.size(), 2);
        QTest::qWait(30);
        QCOMPARE(f_->router->currentLocation(), QString());
        QVERIFY(f_->mensagem().isEmpty());
        QTRY_COMPARE(f_->container->read(viagensProvider).valueOr({}).size(), 2); // read again, new trip in
    }

    void novaOnArrivalCreatesExactlyOnce() {
        addTrip(1, "aberta");
        auto s = open(true);
        QTRY_COMPARE(f_->repo->createCalls.size(), 1);
        QTRY_COMPARE(rowTitles(s.get()).size(), 2);
        f_->container->invalidate(viagensProvider); // later renders never create again
        QTRY_COMPARE(rowTitles(s.get()).size(), 2);
        QTest::qWait(20);
        QCOMPARE(f_->repo->createCalls.size(), 1);
    }

    void withoutBoatsNothingIsCreated() {
        f_->barcos.clear();
        auto s = open(true);
        QTRY_COMPARE(f_->mensagem(), QString("Cadastre ou selecione um barco primeiro."));
        f_->snackbar->clear();
        s->addButton()->click();
        QTRY_COMPARE(f_->mensagem(), QString("Cadastre ou selecione um barco primeiro."));
        QVERIFY(f_->repo->createCalls.isEmpty());
        QTRY_VERIFY(s->findChild<QWidget*>("vazio"));
    }

    void aFailedCreationShowsTheFullTextAndMayBeRetried() {
        f_->repo->failWrites = "Exception: Barco não encontrado.";
        auto s = open();
        QTRY_VERIFY(s->addButton()->isVisible());
        s->addButton()->click();
        QTRY_COMPARE(f_->mensagem(), QString("Exception: Barco não encontrado."));
        QCOMPARE(f_->snackbar->currentBackground(), AppColorsCtx::col(s.get()).danger());
        f_->snackbar->clear();
        s->addButton()->click();
        QTRY_COMPARE(f_->mensagem(), QString("Exception: Barco não encontrado."));
        QCOMPARE(f_->repo->createCalls.size(), 2);
        // The retry is the same creation: the service may have saved the first one, so the key is the same.
        QCOMPARE(f_->repo->createKeys.at(1), f_->repo->createKeys.at(0));

        f_->repo->failWrites.clear();
        QTRY_VERIFY(s->addButton()->isEnabled());
        s->addButton()->click();
        QTRY_COMPARE(f_->router->currentLocation(), QString("/viagem-detalhe/novo-3"));
        QCOMPARE(f_->repo->createKeys.at(2), f_->repo->createKeys.at(0));
        // After a success the next "+" is a new trip with a new key.
        f_->router->go("/viagens");
        QTRY_VERIFY(s->addButton()->isVisible());
        s->addButton()->click();
        QTRY_COMPARE(f_->repo->createCalls.size(), 4);
        QVERIFY(f_->repo->createKeys.at(3) != f_->repo->createKeys.at(0));
    }

    // On narrow windows the header with "+" steps aside; the bottom navigation's add creates instead, and
    // only for those who may.
    void narrowAddGoesThroughTheBottomNavigation_data() {
        QTest::addColumn<QString>("papel");
        QTest::addColumn<int>("creations");
        QTest::newRow("admin creates") << "admin" << 1;
        QTest::newRow("socio may not") << "socio" << 0;
    }
    void narrowAddGoesThroughTheBottomNavigation() {
        QFETCH(QString, papel);
        QFETCH(int, creations);
        f_->papel = papel;
        f_->window.resize(400, 860);
        addTrip(1, "fechada");
        auto s = open();
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 1"}));
        QVERIFY(!s->addButton()->isVisible());
        QTest::qWait(20); // the permission map settles
        auto* nav = s->findChild<AppBottomNav*>("appBottomNav");
        QTRY_VERIFY(nav->isVisible());
        nav->tapAdd();
        QTest::qWait(30);
        QCOMPARE(f_->repo->createCalls.size(), creations);
        if (creations == 0) {
            // Without the permission the add button is the shell's, as on any other screen.
            const auto actions = nav->currentQuickActions();
            if (actions.size() == 1)
                QTRY_COMPARE(f_->router->currentLocation(), actions.first().route);
            else
                QTRY_VERIFY(f_->window.findChild<ShellOverlay*>());
        }
    }

    // Colours come from the theme in force: a switch made while the list is shown redraws its pills.
    void pillsFollowTheTheme() {
        addTrip(1, "em_viagem");
        f_->window.resize(400, 860);
        auto s = open();
        const auto pillFill = [&] {
            for (auto* p : s->findChildren<ViagemPill*>())
                if (p->isVisibleTo(s.get()) && p->text().startsWith("Produção liberada"))
                    return p->fill().name().toUpper();
            return QString();
        };
        QTRY_COMPARE(pillFill(), QString("#EFF4FF"));
        ThemeContext::instance().setDark(true);
        QTRY_COMPARE(pillFill(), QString("#1E2A4A"));
        ThemeContext::instance().setDark(false);
        QTRY_COMPARE(pillFill(), QString("#EFF4FF"));
    }

    void withoutThePermissionThereIsNoCreation() {
        f_->papel = "socio";
        auto s = open(true);
        QTRY_VERIFY(s->findChild<QWidget*>("vazio"));
        QVERIFY(!s->addButton()->isVisible());
        QTest::qWait(20);
        QVERIFY(f_->repo->createCalls.isEmpty());
        QVERIFY(f_->mensagem().isEmpty());
    }

    // A failed reload of the trips is never shown: the card keeps the trips known before it.
    void aFailedTripReloadKeepsTheKnownTrips() {
        addTrip(1, "aberta");
        addTrip(2, "aberta");
        auto s = open();
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 2", "Viagem 1"}));
        f_->repo->failOnPage = 1;
        const int lidas = f_->repo->calls.size();
        f_->container->invalidate(viagensProvider);
        QTRY_VERIFY(f_->repo->calls.size() > lidas);
        QTRY_VERIFY(!s->findChild<QWidget*>("viagensCarregando"));
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 2", "Viagem 1"}));
        for (auto* l : s->findChildren<QLabel*>())
            QVERIFY2(!l->text().contains("page failed"), qPrintable(l->text()));
    }

    void settledTripsOpenOnlyWhenImportedForNonAdmins() {
        f_->papel = "mestre";
        addTrip(1, "acertada", "b1", true);
        addTrip(2, "acertada");
        auto s = open();
        QTRY_COMPARE(rowTitles(s.get()).size(), 2);
        QStringList pills;
        for (auto* p : s->findChildren<QLabel*>("statusPill"))
            pills.append(p->text());
        QCOMPARE(pills, QStringList({"Acertada", "Acertada →"}));
        QVERIFY(s->findChild<QLabel*>("historico"));
        for (auto* row : s->findChildren<ViagemClickableRow*>("viagemRow"))
            row->click();
        QTRY_COMPARE(f_->router->currentLocation(), QString("/viagem-detalhe/b1-1"));
    }
};

QTEST_MAIN(TstViagensScreen)
#include "tst_viagens_screen.moc"
