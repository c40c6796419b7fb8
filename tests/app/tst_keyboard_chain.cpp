// The whole application driven by the keys alone, over the stand-in: on the screens a user goes through all
// day, every stop of the Tab chain shows where the keys are, and Enter acts on every button of the page.
#include "app/quillmar_app.h"
#include "app/shell/app_bottom_nav.h"
#include "app/shell/app_shell.h"
#include "app/shell/shell_chrome.h"
#include "features/home/presentation/cards/home_aprovacoes_card.h"
#include "features/home/presentation/cards/home_viagens_andamento_card.h"
#include "features/home/presentation/widgets/home_aprovacoes_pendentes_card.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_tint_button.h"
#include "shared/widgets/app_token_label.h"
#include "support/app_over_standin.h"
#include "support/keyboard.h"
#include "support/route_walk.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// What a stop is, for a failure's text.
QString describe(const QWidget* w) {
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), testsupport::stopName(w));
}

// The window's pixels where `w` lies, scrolled into view on its page.
QImage drawn(QWidget* window, QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p);
            area && area->widget() && area->widget()->isAncestorOf(w)) {
            area->ensureWidgetVisible(w, 0, 0);
            break;
        }
    QCoreApplication::processEvents();
    return window->grab(QRect(w->mapTo(window, QPoint()), w->size())).toImage();
}

// Where `w` lies on its page as if the page were not scrolled, in the window's coordinates: a page longer
// than the window reads on below it.
QRect placeOnPage(QWidget* window, QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p);
            area && area->widget() && area->widget()->isAncestorOf(w))
            return QRect(w->mapTo(area->widget(), QPoint()) + area->viewport()->mapTo(window, QPoint()),
                         w->size());
    return QRect(w->mapTo(window, QPoint()), w->size());
}

// Where two stops in a row of the chain break the reading order of the page: the next one higher up in the
// same column, or back in a column to the left of the one before while not below it.
QString readingOrderFault(QWidget* window, const QList<QWidget*>& stops) {
    for (int i = 1; i < stops.size(); ++i) {
        const QRect a = placeOnPage(window, stops.at(i - 1));
        const QRect b = placeOnPage(window, stops.at(i));
        const bool sameColumn = b.left() < a.right() && a.left() < b.right();
        const bool up = sameColumn && b.top() < a.top() - 2;
        const bool backLeft = b.right() <= a.left() && b.top() < a.bottom() - 2;
        if (up || backLeft)
            return QStringLiteral("%1 after %2").arg(describe(stops.at(i)), describe(stops.at(i - 1)));
    }
    return {};
}

} // namespace

class TstKeyboardChain : public QObject {
    Q_OBJECT

    std::unique_ptr<StandinFixture> m_standin;
    QJsonObject m_session;

    std::unique_ptr<AppOverStandin> open(const QString& location, int width) {
        auto app = std::make_unique<AppOverStandin>(*m_standin, m_session, QSize(width, 860));
        if (!QTest::qWaitForWindowExposed(app->window.get()))
            return nullptr;
        QApplication::setActiveWindow(app->window.get());
        testsupport::await(app->window->router().go(location));
        routewalk::settleReads(*app->container);
        testsupport::settle();
        // The keys go to the active window's focus.
        QApplication::setActiveWindow(app->window.get());
        return app;
    }

private Q_SLOTS:
    void initTestCase() {
        m_standin = std::make_unique<StandinFixture>();
        m_session = m_standin->signIn(QStringLiteral("dono"));
        QVERIFY(!m_session.value("access_token").toString().isEmpty());
    }
    void cleanupTestCase() { m_standin.reset(); }

    void screens_data() {
        QTest::addColumn<QString>("rota");
        QTest::addColumn<int>("largura");
        QTest::newRow("/home 1280") << "/home" << 1280;
        QTest::newRow("/home 400") << "/home" << 400;
        QTest::newRow("/financeiro 1280") << "/financeiro" << 1280;
        QTest::newRow("/financeiro 400") << "/financeiro" << 400;
    }

    // Tab reads the page as a user does: the narrow top bar first, then each column top to bottom and each
    // row left to right, an expanded card's rows under their card, never back up or back to the left.
    void tabFollowsTheReadingOrder_data() {
        screens_data();
        QTest::newRow("/home 1280, cards expanded") << "/home#expandido" << 1280;
        QTest::newRow("/home 400, cards expanded") << "/home#expandido" << 400;
    }
    void tabFollowsTheReadingOrder() {
        QFETCH(QString, rota);
        QFETCH(int, largura);
        const bool expandir = rota.endsWith(QLatin1String("#expandido"));
        auto app = open(rota.section(QLatin1Char('#'), 0, 0), largura);
        QVERIFY(app);
        QWidget* window = app->window.get();
        AppShell* shell = window->findChild<AppShell*>();
        QVERIFY(shell && shell->page());
        if (expandir) {
            for (HomeAprovacoesPendentesCard* card : window->findChildren<HomeAprovacoesPendentesCard*>())
                if (card->isVisible() && !card->isExpanded() && card->footer()->isVisible())
                    QTest::mouseClick(card->footer()->button(), Qt::LeftButton);
            testsupport::settle();
        }
        // The page's stops (its top bar's among them); the side bar and the bottom bar have orders of
        // their own around it.
        const QList<QWidget*> chain = testsupport::tabChain(window);
        // The bottom bar stands at the foot of the window whatever the page's length: it comes after the
        // page.
        const auto naPagina = [&](int i) {
            QWidget* w = chain.at(i % chain.size());
            for (QWidget* p = w; p; p = p->parentWidget())
                if (qobject_cast<AppBottomNav*>(p))
                    return false;
            return shell->page()->isAncestorOf(w);
        };
        int inicio = 0; // where the chain comes into the page
        for (int i = 0; i < chain.size(); ++i)
            if (naPagina(i) && !naPagina(i + chain.size() - 1))
                inicio = i;
        QList<QWidget*> pagina;
        for (int i = inicio; i < inicio + chain.size(); ++i)
            if (naPagina(i))
                pagina << chain.at(i % chain.size());
        QVERIFY(pagina.size() > 3);
        const QString falha = readingOrderFault(window, pagina);
        QStringList nomes;
        for (QWidget* w : pagina)
            nomes << describe(w);
        QVERIFY2(falha.isEmpty(),
                 qPrintable(falha + QStringLiteral("\nchain: ") + nomes.join(QStringLiteral(", "))));
    }

    // Each stop Tab or Shift+Tab reaches on a page shows in the page's view, also where the keys come into
    // the page from the bars around it.
    void aStopReachedByTheKeysIsInView_data() {
        screens_data();
        QTest::newRow("/pagar 400") << "/pagar" << 400;
    }
    void aStopReachedByTheKeysIsInView() {
        QFETCH(QString, rota);
        QFETCH(int, largura);
        auto app = open(rota, largura);
        QVERIFY(app);
        QWidget* window = app->window.get();
        const int total = testsupport::tabChain(window).size();
        QStringList fora;
        for (const auto tecla : {Qt::Key_Tab, Qt::Key_Backtab})
            for (int i = 0; i < total; ++i) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, tecla);
                QCoreApplication::processEvents();
                QWidget* stop = QApplication::focusWidget();
                for (QWidget* p = stop ? stop->parentWidget() : nullptr; p; p = p->parentWidget())
                    if (auto* area = qobject_cast<QScrollArea*>(p);
                        area && area->widget() && area->widget()->isAncestorOf(stop)) {
                        const QRect onde(stop->mapTo(area->viewport(), QPoint()), stop->size());
                        if (!onde.intersects(area->viewport()->rect()) && !fora.contains(describe(stop)))
                            fora << describe(stop);
                        break;
                    }
            }
        QVERIFY2(fora.isEmpty(),
                 qPrintable(QStringLiteral("focused out of view: ") + fora.join(QStringLiteral(", "))));
    }

    // At 400 px the trips card makes its rows only where the page shows them: Tab still reaches every trip,
    // in the card's order, between the stop before the card and "Ver todas as viagens", freshly opened and
    // on every round after, each row in view; Shift+Tab from the card's button walks them back.
    void narrowTripRowsComeInTheirOrder() {
        auto app = open(QStringLiteral("/home"), 400);
        QVERIFY(app);
        QWidget* window = app->window.get();
        HomeViagensAndamentoCard* card = nullptr;
        QTRY_VERIFY([&] {
            for (HomeViagensAndamentoCard* c : window->findChildren<HomeViagensAndamentoCard*>())
                if (c->isVisible())
                    card = c;
            return card && card->viagens().size() >= 2;
        }());
        QStringList viagens;
        for (const Viagem& v : card->viagens())
            viagens << QStringLiteral("Viagem %1").arg(v.numero);
        // A stop of the card: its trip, or "botão" for "Ver todas as viagens"; empty outside the card.
        const auto noCartao = [card](QWidget* w) -> QString {
            if (!w || !card->isAncestorOf(w))
                return {};
            if (w == card->botaoViagens() || card->botaoViagens()->isAncestorOf(w))
                return QStringLiteral("botão");
            for (QWidget* linha : card->linhas())
                if (linha == w || linha->isAncestorOf(w)) {
                    auto* titulo = linha->findChild<AppTokenLabel*>(QStringLiteral("viagemTitulo"));
                    return titulo ? titulo->fullText().section(QStringLiteral(" · "), 0, 0) : w->objectName();
                }
            return w->objectName();
        };
        const auto emVista = [](QWidget* w) {
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(p);
                    area && area->widget() && area->widget()->isAncestorOf(w))
                    return QRect(w->mapTo(area->viewport(), QPoint()), w->size())
                        .intersects(area->viewport()->rect());
            return true;
        };
        const QStringList esperado = viagens + QStringList{QStringLiteral("botão")};
        // Read at each stop: a row the page scrolled away from serves another trip afterwards.
        for (int volta = 0; volta < 2; ++volta) {
            QStringList visto, fora;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
            QWidget* primeira = QApplication::focusWidget();
            for (int i = 0; i < 150 && QApplication::focusWidget(); ++i) {
                QWidget* w = QApplication::focusWidget();
                if (const QString nome = noCartao(w); !nome.isEmpty()) {
                    visto << nome;
                    if (!emVista(w))
                        fora << nome;
                }
                QTest::keyClick(w, Qt::Key_Tab);
                if (QApplication::focusWidget() == primeira)
                    break;
            }
            QCOMPARE(visto, esperado);
            QCOMPARE(fora, QStringList());
        }
        QWidget* botao = card->botaoViagens();
        if (auto* rodape = qobject_cast<AppCardFooterButton*>(botao))
            botao = rodape->button();
        botao->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), botao);
        QStringList deVolta;
        for (int i = 0; i < viagens.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            deVolta << noCartao(QApplication::focusWidget());
        }
        QStringList invertidas = viagens;
        std::reverse(invertidas.begin(), invertidas.end());
        QCOMPARE(deVolta, invertidas);
    }

    // Every stop of the chain, the side bar's and the bottom bar's included, draws something else while it
    // has the focus than without: a ring a user sees.
    void everyStopShowsTheFocus_data() { screens_data(); }
    void everyStopShowsTheFocus() {
        QFETCH(QString, rota);
        QFETCH(int, largura);
        auto app = open(rota, largura);
        QVERIFY(app);
        QWidget* window = app->window.get();
        const QList<QWidget*> chain = testsupport::tabChain(window);
        QVERIFY(chain.size() > 3);
        QStringList semAnel;
        for (QWidget* stop : chain) {
            stop->setFocus(Qt::TabFocusReason);
            const QImage com = drawn(window, stop);
            stop->clearFocus();
            if (drawn(window, stop) == com)
                semAnel << describe(stop);
        }
        QVERIFY2(semAnel.isEmpty(),
                 qPrintable(QStringLiteral("no ring: ") + semAnel.join(QStringLiteral(", "))));
    }

    // How the focus came decides the first stop's ring: by Tab or Shift+Tab it shows; put there by code, or
    // handed on by Qt because the control that held it was hidden (a page or the sign-in screen going
    // away, which Qt does with the Tab reason), it does not.
    void theFirstStopsRingFollowsHowTheFocusCame_data() {
        QTest::addColumn<QString>("como");
        QTest::addColumn<bool>("anel");
        QTest::newRow("Tab") << "tab" << true;
        QTest::newRow("Shift+Tab") << "backtab" << true;
        QTest::newRow("by code") << "codigo" << false;
        QTest::newRow("holder hidden") << "escondido" << false;
    }
    void theFirstStopsRingFollowsHowTheFocusCame() {
        QFETCH(QString, como);
        QFETCH(bool, anel);
        QWidget janela;
        auto* coluna = new QVBoxLayout(&janela);
        auto* antes = new QPushButton(QStringLiteral("antes"));
        auto* logo = new ChromeButton(nullptr);
        logo->setRingFromKeysOnly();
        logo->setFixedSize(120, 44);
        auto* depois = new QPushButton(QStringLiteral("depois"));
        for (QWidget* w :
             {static_cast<QWidget*>(antes), static_cast<QWidget*>(logo), static_cast<QWidget*>(depois)})
            coluna->addWidget(w);
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        if (como == QLatin1String("tab")) {
            antes->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(antes, Qt::Key_Tab);
        } else if (como == QLatin1String("backtab")) {
            depois->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(depois, Qt::Key_Backtab);
        } else if (como == QLatin1String("codigo")) {
            logo->setFocus(Qt::OtherFocusReason);
        } else {
            antes->setFocus(Qt::OtherFocusReason);
            antes->hide();
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(logo));
        QCOMPARE(logo->showsRing(), anel);
    }

    // Enter on a button of the page does what a click does.
    void enterActsOnEveryButton_data() { screens_data(); }
    void enterActsOnEveryButton() {
        QFETCH(QString, rota);
        QFETCH(int, largura);
        auto app = open(rota, largura);
        QVERIFY(app);
        AppShell* shell = app->window->findChild<AppShell*>();
        QVERIFY(shell);
        // The page's buttons, each by what it is and how many such came before it in the chain: the screen
        // opened again may thread its stops a little differently while its parts arrive.
        QStringList botoes;
        for (QWidget* stop : testsupport::tabChain(app->window.get()))
            if (qobject_cast<QAbstractButton*>(stop) && shell->page() && shell->page()->isAncestorOf(stop))
                botoes << describe(stop);
        QStringList parados;
        for (int i = 0; i < botoes.size(); ++i) {
            // Each from the screen as it opens: the one before may have opened a panel or another screen.
            if (i > 0 && !(app = open(rota, largura)))
                QFAIL("the window did not show");
            const int antes = int(botoes.mid(0, i).count(botoes.at(i)));
            QAbstractButton* botao = nullptr;
            int vistos = 0;
            for (QWidget* stop : testsupport::tabChain(app->window.get()))
                if (describe(stop) == botoes.at(i) && vistos++ == antes)
                    botao = qobject_cast<QAbstractButton*>(stop);
            QVERIFY2(botao, qPrintable(botoes.at(i)));
            QSignalSpy clicado(botao, &QAbstractButton::clicked);
            botao->setFocus(Qt::TabFocusReason);
            QTest::keyClick(botao, Qt::Key_Return);
            if (clicado.isEmpty())
                parados << describe(botao);
        }
        QVERIFY2(parados.isEmpty(),
                 qPrintable(QStringLiteral("Enter does nothing on: ") + parados.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TstKeyboardChain)
#include "tst_keyboard_chain.moc"
