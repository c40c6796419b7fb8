#include "app/shell/shell_widgets.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/viagens/presentation/viagens_card.h"
#include "features/viagens/presentation/viagens_screen.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_empty_state.h"
#include "support/wait.h"
#include "viagens_card_util.h"
#include "viagens_tela_fixture.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace viagens_test;

class TstViagensScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<ViagensTelaFixture> m_f;
    void addTrip(int numero, const QString& status, const QString& barco = "b1", bool importada = false) {
        QJsonObject t = FakeViagemRepository::trip(numero, barco, status);
        t.insert("id", QStringLiteral("%1-%2").arg(barco).arg(numero));
        t.insert("importada", importada);
        m_f->repo->trips.append(t);
    }
    std::unique_ptr<ViagensScreen> open(bool nova = false, int tab = 0) {
        auto s = std::make_unique<ViagensScreen>(m_f->start(), *m_f->router, nova, tab, &m_f->window);
        s->show();
        return s;
    }

private Q_SLOTS:
    void init() { m_f = std::make_unique<ViagensTelaFixture>(); }
    void cleanup() {
        m_f.reset();
        ThemeContext::instance().setDark(false);
    }

    void showsTheChosenBoatsTripsNewestFirstAndExpands() {
        for (int n = 1; n <= 5; ++n)
            addTrip(n, n == 3 ? "fechada" : "aberta");
        addTrip(9, "aberta", "b2");
        m_f->selecionado = "gone"; // no longer among the boats: the first boat is shown
        auto s = open();
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 5", "Viagem 4", "Viagem 3"}));
        QCOMPARE(s->findChild<QLabel*>("cardTitle")->text(), QString("Viagens do Estrela do Mar"));
        QTRY_VERIFY(button(s.get(), "expandir"));
        QCOMPARE(button(s.get(), "expandir")->text(), QString("Expandir mais 2"));
        button(s.get(), "expandir")->click();
        QCOMPARE(rowTitles(s.get()).size(), 5);
        QCOMPARE(button(s.get(), "expandir")->text(), QString("Recolher"));
        button(s.get(), "tab1")->click(); // "Abertas": four trips, collapsed again
        QCOMPARE(rowTitles(s.get()), QStringList({"Viagem 5", "Viagem 4", "Viagem 2"}));
        QCOMPARE(button(s.get(), "expandir")->text(), QString("Expandir mais 1"));
        button(s.get(), "tab2")->click();
        QCOMPARE(rowTitles(s.get()), QStringList({"Viagem 3"}));
        QVERIFY(!button(s.get(), "expandir"));
        // The list is as tall as its rows: nothing of it scrolls out of the card.
        auto* l = linhas(s.get());
        QCOMPARE(l->height(), l->rowRect(0).height());
    }

    void tabQueryIsKeptWithinTheTabs() {
        addTrip(1, "fechada");
        for (int n = 2; n <= 6; ++n)
            addTrip(n, "aberta");
        auto s = open(false, 7);
        QCOMPARE(s->tab(), ViagensTab::Fechadas);
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 1"}));
        s->setTab(-1);
        QCOMPARE(rowTitles(s.get()), QStringList({"Viagem 6", "Viagem 5", "Viagem 4"}));
        button(s.get(), "expandir")->click();
        QCOMPARE(rowTitles(s.get()).size(), 6);
        // The route showing the screen again with another tab keeps the card expanded.
        s->setTab(1);
        QCOMPARE(rowTitles(s.get()).size(), 5);
        QCOMPARE(button(s.get(), "expandir")->text(), QString("Recolher"));
    }

    // The router's location reaches a screen already open: a new "tab" switches it, and coming back to
    // the same location (a pop from the detail) leaves the user's own tab alone.
    void theRoutesTabReachesTheOpenScreen() {
        addTrip(1, "fechada");
        addTrip(2, "aberta");
        auto s = open();
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 2", "Viagem 1"}));
        m_f->router->go("/viagens?tab=2");
        QTRY_COMPARE(s->tab(), ViagensTab::Fechadas);
        QCOMPARE(rowTitles(s.get()), QStringList({"Viagem 1"}));
        button(s.get(), "tab1")->click();
        m_f->router->push("/viagem-detalhe/b1-2");
        QTRY_COMPARE(m_f->router->currentLocation(), QString("/viagem-detalhe/b1-2"));
        m_f->router->pop();
        QTRY_COMPARE(m_f->router->currentLocation(), QString("/viagens?tab=2"));
        testsupport::settle();
        QCOMPARE(s->tab(), ViagensTab::Abertas);
    }

    void addCreatesTheNextTripOnceAndOpensIt() {
        addTrip(1, "fechada");
        m_f->repo->writeDelayMs = 50;
        auto s = open();
        QTRY_VERIFY(s->addButton()->isVisible());
        s->addButton()->click();
        s->addButton()->click(); // a second tap while the first runs does nothing
        QTRY_COMPARE(m_f->router->currentLocation(), QString("/viagem-detalhe/novo-1"));
        QCOMPARE(m_f->repo->createCalls, QStringList({"b1"}));
        QCOMPARE(m_f->mensagem(), QString("Viagem 2 criada."));
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 2", "Viagem 1"})); // the list was reloaded
    }

    // A creation that ends after the screen was closed drops the lists and says nothing.
    void aCreationOutlivingTheScreenOnlyDropsTheLists() {
        addTrip(1, "aberta");
        m_f->repo->writeDelayMs = 50;
        auto s = open();
        QTRY_VERIFY(s->addButton()->isVisible());
        s->addButton()->click();
        s.reset();
        QTRY_COMPARE(m_f->repo->trips.size(), 2);
        testsupport::settle();
        QCOMPARE(m_f->router->currentLocation(), QString());
        QVERIFY(m_f->mensagem().isEmpty());
        QTRY_COMPARE(m_f->container->read(viagensProvider).valueOr({}).size(), 2); // read again, new trip in
    }

    void novaOnArrivalCreatesExactlyOnce() {
        addTrip(1, "aberta");
        auto s = open(true);
        QTRY_COMPARE(m_f->repo->createCalls.size(), 1);
        QTRY_COMPARE(rowTitles(s.get()).size(), 2);
        m_f->container->invalidate(viagensProvider); // later renders never create again
        QTRY_COMPARE(m_f->repo->calls.size(), 3);
        QTRY_COMPARE(rowTitles(s.get()).size(), 2);
        testsupport::settle();
        QCOMPARE(m_f->repo->createCalls.size(), 1);
    }

    void withoutBoatsNothingIsCreated() {
        m_f->barcos.clear();
        auto s = open(true);
        QTRY_COMPARE(m_f->mensagem(), QString("Cadastre ou selecione um barco primeiro."));
        m_f->messages.mark();
        s->addButton()->click();
        QTRY_COMPARE(m_f->mensagem(), QString("Cadastre ou selecione um barco primeiro."));
        QVERIFY(m_f->repo->createCalls.isEmpty());
        QTRY_VERIFY(s->card()->isShowingEmptyState());
        QCOMPARE(s->card()->emptyState()->hint(), QString("Nenhuma viagem registrada."));
    }

    void aFailedCreationShowsTheFullTextAndMayBeRetried() {
        m_f->repo->failWrites = "Exception: Barco não encontrado.";
        auto s = open();
        QTRY_VERIFY(s->addButton()->isVisible());
        s->addButton()->click();
        QTRY_COMPARE(m_f->mensagem(), QString("Barco não encontrado."));
        QCOMPARE(m_f->snackbar->currentBackground(), AppColorsCtx::col(s.get()).danger());
        m_f->messages.mark();
        s->addButton()->click();
        QTRY_COMPARE(m_f->mensagem(), QString("Barco não encontrado."));
        QCOMPARE(m_f->repo->createCalls.size(), 2);
        // The retry is the same creation: the service may have saved the first one, so the key is the same.
        QCOMPARE(m_f->repo->createKeys.at(1), m_f->repo->createKeys.at(0));

        m_f->repo->failWrites.clear();
        QTRY_VERIFY(s->addButton()->isEnabled());
        s->addButton()->click();
        QTRY_COMPARE(m_f->router->currentLocation(), QString("/viagem-detalhe/novo-3"));
        QCOMPARE(m_f->repo->createKeys.at(2), m_f->repo->createKeys.at(0));
        // After a success the next "+" is a new trip with a new key.
        m_f->router->go("/viagens");
        QTRY_VERIFY(s->addButton()->isVisible());
        s->addButton()->click();
        QTRY_COMPARE(m_f->repo->createCalls.size(), 4);
        QVERIFY(m_f->repo->createKeys.at(3) != m_f->repo->createKeys.at(0));
    }

    // The list's messages are the app's plain, success and error messages of the default length.
    void messagesLastTheDefaultTime_data() {
        QTest::addColumn<bool>("semBarcos");
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QString>("message");
        QTest::newRow("no boat") << true << ""
                                 << "Cadastre ou selecione um barco primeiro.";
        QTest::newRow("created") << false << ""
                                 << "Viagem 1 criada.";
        QTest::newRow("failed") << false << "Exception: Sem conexão."
                                << "Sem conexão.";
    }
    void messagesLastTheDefaultTime() {
        QFETCH(bool, semBarcos);
        QFETCH(QString, falha);
        QFETCH(QString, message);
        if (semBarcos)
            m_f->barcos.clear();
        m_f->repo->failWrites = falha;
        auto s = open();
        QTRY_VERIFY(s->barcosSection()->state() == AppAsyncSectionBase::State::Data);
        s->criarViagem();
        QTRY_COMPARE(m_f->mensagem(), message);
        QCOMPARE(m_f->snackbar->currentDuration(), SnackbarOptions{}.duration);
    }

    // On narrow windows the heading with "+" steps aside; the bottom navigation's add button is there from
    // the start and creates, for those who may; for the others it is the shell's.
    void narrowAddGoesThroughTheBottomNavigation_data() {
        QTest::addColumn<QString>("papel");
        QTest::addColumn<int>("creations");
        QTest::newRow("admin creates") << "admin" << 1;
        QTest::newRow("socio may not") << "socio" << 0;
    }
    void narrowAddGoesThroughTheBottomNavigation() {
        QFETCH(QString, papel);
        QFETCH(int, creations);
        m_f->papel = papel;
        m_f->window.resize(400, 860);
        addTrip(1, "fechada");
        auto s = open();
        // The application's bottom navigation, handed to the screen through the page scaffold.
        auto* navAntes = dynamic_cast<AppBottomNav*>(s->bottomNav());
        QVERIFY(navAntes);
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 1"}));
        QVERIFY(!s->addButton()->isVisible());
        QTRY_COMPARE(s->bottomNav()->hasAddAction(), creations == 1);
        // The bar is never rebuilt under the user: the one shown first is the one whose "+" is tapped.
        QCOMPARE(dynamic_cast<AppBottomNav*>(s->bottomNav()), navAntes);
        auto* add = navAntes->findChild<QWidget*>("bottomNavAdd");
        QTRY_VERIFY(add->isVisible());
        QVERIFY(navAntes->isVisible());
        QTest::mouseClick(add, Qt::LeftButton);
        testsupport::settle();
        QCOMPARE(m_f->repo->createCalls.size(), creations);
        if (creations == 0) {
            const auto actions = navAntes->currentQuickActions();
            if (actions.size() == 1)
                QTRY_COMPARE(m_f->router->currentLocation(), actions.first().route);
            else
                QTRY_VERIFY(m_f->window.findChild<ShellOverlay*>());
        }
    }

    // Colours come from the theme in force: a switch made while the list is shown repaints its pills.
    void pillsFollowTheTheme() {
        addTrip(1, "em_viagem");
        m_f->window.resize(400, 860);
        auto s = open();
        QTRY_COMPARE(rowTitles(s.get()).size(), 1);
        auto* l = linhas(s.get());
        QCOMPARE(l->row(0).trailing, QString("Produção liberada →"));
        // The pill's fill as painted: just inside its left end, clear of the text.
        const auto pillFill = [&] {
            const QImage img = l->grab().toImage();
            const QRect r = l->rowRect(0);
            const int w = AppStatusBadge::badgeSize(l->row(0).trailing).width();
            const QPoint at(r.right() - AppRowList::kPaddingX - w + 6, r.center().y());
            return QColor(img.pixel(at * img.devicePixelRatio())).name().toUpper();
        };
        QTRY_COMPARE(pillFill(), QString("#EFF4FF"));
        ThemeContext::instance().setDark(true);
        QTRY_COMPARE(pillFill(), QString("#1E2A4A"));
        ThemeContext::instance().setDark(false);
        QTRY_COMPARE(pillFill(), QString("#EFF4FF"));
    }

    void withoutThePermissionThereIsNoCreation() {
        m_f->papel = "socio";
        auto s = open(true);
        QTRY_VERIFY(s->card()->isShowingEmptyState());
        QVERIFY(!s->addButton()->isVisible());
        testsupport::settle();
        QVERIFY(m_f->repo->createCalls.isEmpty());
        QVERIFY(m_f->mensagem().isEmpty());
    }

    // A failed reload of the trips keeps the trips known before it.
    void aFailedTripReloadKeepsTheKnownTrips() {
        addTrip(1, "aberta");
        addTrip(2, "aberta");
        auto s = open();
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 2", "Viagem 1"}));
        m_f->repo->failOnPage = 1;
        const int lidas = m_f->repo->calls.size();
        m_f->container->invalidate(viagensProvider);
        QTRY_VERIFY(m_f->repo->calls.size() > lidas);
        QTRY_VERIFY(!m_f->container->read(viagensProvider).isLoading());
        QTRY_COMPARE(s->viagensSection()->state(), AppAsyncSectionBase::State::Data);
        QCOMPARE(rowTitles(s.get()), QStringList({"Viagem 2", "Viagem 1"}));
    }

    // A first load that fails is not "no trips": the card's place shows the failure's text and a retry
    // that reads the trips again.
    void aFailedFirstLoadShowsTheErrorAndRetries() {
        addTrip(1, "aberta");
        m_f->repo->failOnPage = 1;
        auto s = open();
        auto* section = s->viagensSection();
        QTRY_COMPARE(section->state(), AppAsyncSectionBase::State::Error);
        QCOMPARE(section->errorText(), QString("page failed"));
        QVERIFY(section->errorLabel()->isVisibleTo(s.get()));
        QVERIFY(!s->card()->isVisibleTo(s.get()));
        QVERIFY(section->retryButton()->isVisibleTo(s.get()));
        m_f->repo->failOnPage = 0;
        section->retryButton()->click();
        QTRY_COMPARE(rowTitles(s.get()), QStringList({"Viagem 1"}));
        QVERIFY(!section->errorLabel()->isVisibleTo(s.get()));
    }

    // A reload while the card is expanded refills the same card: the indicator takes its place meanwhile,
    // and the expansion and the widgets stay.
    void aReloadRefillsTheSameExpandedCard() {
        for (int n = 1; n <= 6; ++n)
            addTrip(n, "aberta");
        auto s = open();
        QTRY_COMPARE(rowTitles(s.get()).size(), 3);
        button(s.get(), "expandir")->click();
        auto* card = s->card();
        auto* list = linhas(s.get());
        addTrip(7, "aberta");
        m_f->repo->lists.hold(); // the indicator shows until the page comes
        m_f->container->invalidate(viagensProvider);
        QTRY_COMPARE(s->viagensSection()->state(), AppAsyncSectionBase::State::Loading);
        QVERIFY(s->viagensSection()->loadingIndicator()->isVisibleTo(s.get()));
        m_f->repo->lists.release();
        QTRY_COMPARE(rowTitles(s.get()).size(), 7);
        QCOMPARE(s->card(), card);
        QCOMPARE(linhas(s.get()), list);
        QCOMPARE(button(s.get(), "expandir")->text(), QString("Recolher"));
    }

    void settledTripsOpenOnlyWhenImportedForNonAdmins() {
        m_f->papel = "mestre";
        addTrip(1, "acertada", "b1", true);
        addTrip(2, "acertada");
        auto s = open();
        QTRY_COMPARE(rowTitles(s.get()).size(), 2);
        auto* l = linhas(s.get());
        QCOMPARE(l->row(0).trailing, QString("Acertada"));
        QCOMPARE(l->row(1).trailing, QString("Acertada →"));
        QCOMPARE(l->row(0).tag, QString());
        QCOMPARE(l->row(1).tag, QString("Histórico"));
        clickRow(l, 0);
        testsupport::settle();
        QCOMPARE(m_f->router->currentLocation(), QString());
        clickRow(l, 1);
        QTRY_COMPARE(m_f->router->currentLocation(), QString("/viagem-detalhe/b1-1"));
    }

    // The rows' second line, as the user reads it.
    void rowSubtitles() {
        QJsonObject t = FakeViagemRepository::trip(4, "b1", "em_viagem");
        t.insert("id", "b1-4");
        t.insert("data_saida", "2025-03-07");
        t.insert("observacoes", " casco ");
        m_f->repo->trips.append(t);
        auto s = open();
        QTRY_COMPARE(rowTitles(s.get()).size(), 1);
        QCOMPARE(linhas(s.get())->row(0).subtitle,
                 QString("Saída 07/03 · em produção - Saída 07/03 - casco"));
    }

    // The rows are reached from the keyboard: Tab enters the list, arrows move, Enter opens; a row that
    // does not open ignores Enter.
    void rowsOpenFromTheKeyboard() {
        m_f->papel = "mestre";
        addTrip(1, "aberta");
        addTrip(2, "acertada");
        auto s = open();
        QTRY_COMPARE(rowTitles(s.get()).size(), 2);
        m_f->window.activateWindow();
        auto* l = linhas(s.get());
        button(s.get(), "tab2")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(l));
        QCOMPARE(l->currentIndex().row(), 0);
        QTest::keyClick(l, Qt::Key_Return); // "Viagem 2", settled: does not open
        testsupport::settle();
        QCOMPARE(m_f->router->currentLocation(), QString());
        QTest::keyClick(l, Qt::Key_Down);
        QCOMPARE(l->currentIndex().row(), 1);
        QTest::keyClick(l, Qt::Key_Return);
        QTRY_COMPARE(m_f->router->currentLocation(), QString("/viagem-detalhe/b1-1"));
    }
};

QTEST_MAIN(TstViagensScreen)
#include "tst_viagens_screen.moc"
