/*
 * Checks the navigation shell at three levels: plain functions that decide which entry is active,
 * hover timers that open and close the side panel, and a whole app window whose layout follows its
 * width. The timer test uses short delays and lets the event loop run them. The window test signs
 * in first, then resizes across the breakpoint and expects the same page and route.
 */
#include "app/quillmar_app.h"
#include "app/shell/app_shell.h"
#include "app/shell/shell_side_panel.h"
#include "app/shell/shell_sidebar.h"
#include "app/wrapper_chain.h"
#include "core/auth/session_providers.h"
#include "core/storage/storage_providers.h"
#include "support/wait.h"

#include <QTimer>
#include <QCoreApplication>
#include <QTest>

class TstShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the test below once per row; an empty second column means that no entry may be
    // active.
    void activeEntryFollowsTheLocation_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("active");
        QTest::newRow("trip production") << "/viagens/42/producao"
                                         << "viagens";
        QTest::newRow("trip detail") << "/viagem-detalhe/42"
                                     << "";
        // "/caixa-13" begins with "/caixa" yet belongs to another entry, so a bare prefix match
        // would fail here.
        QTest::newRow("caixa-13") << "/caixa-13"
                                  << "home";
        QTest::newRow("caixa") << "/caixa"
                               << "financeiro";
        QTest::newRow("report") << "/rel-viagem"
                                << "";
        QTest::newRow("acerto-fechado") << "/acerto-fechado"
                                        << "";
        QTest::newRow("dre") << "/dre"
                             << "";
        QTest::newRow("conta") << "/conta"
                               << "";
        QTest::newRow("acerto") << "/acerto"
                                << "home";
        QTest::newRow("relatorios") << "/relatorios"
                                    << "relatorios";
    }
    void activeEntryFollowsTheLocation() {
        QFETCH(QString, path);
        QFETCH(QString, active);
        QString found;
        // Goes through all entries instead of stopping at the first match, so that a second active
        // one is noticed.
        for (const auto& e : shellNavEntries())
            if (shellEntryIsActive(path, e.route, e.id)) {
                QVERIFY2(found.isEmpty(), "two entries active");
                found = e.id;
            }
        // When nothing matched, found is still null, which compares equal to the table's empty
        // text.
        QCOMPARE(found, active);
    }

    void panelItemsWithAQueryAreNeverActive() {
        // The item stays inactive even on its own path because its route carries a query; the last
        // check shows that a shared beginning is not enough either.
        QVERIFY(!shellPanelItemIsActive(QStringLiteral("/acerto"), QStringLiteral("/acerto?foco=dono")));
        QVERIFY(shellPanelItemIsActive(QStringLiteral("/home"), QStringLiteral("/home")));
        QVERIFY(!shellPanelItemIsActive(QStringLiteral("/homex"), QStringLiteral("/home")));
    }

    void hoverOpensAfterTheDelayAndThePanelKeepsItOpen() {
        ProviderContainer c;
        // The two delays must differ, as the loop below tells the timers apart by their interval:
        // 40 is open, the other is close.
        SidePanelHoverTimers timers(c, nullptr, 40, 60);
        // The delays as the timers run them: nothing pending means nothing more can happen.
        QTimer* open = nullptr;
        QTimer* close = nullptr;
        for (QTimer* t : timers.findChildren<QTimer*>())
            (t->interval() == 40 ? open : close) = t;
        QVERIFY(open && close);
        timers.entryEntered(QStringLiteral("home"));
        // No event loop runs between entering and leaving, so the open timer cannot fire first,
        // however slow the machine.
        timers.entryLeft(); // rested less than the open delay
        QVERIFY(!open->isActive());
        QTRY_VERIFY(!close->isActive()); // the close delay ran out
        QVERIFY(!c.read(sidePanelGroupProvider).has_value());

        timers.entryEntered(QStringLiteral("home"));
        QTRY_COMPARE(c.read(sidePanelGroupProvider), std::optional<QString>(QStringLiteral("home")));
        timers.entryLeft();
        timers.panelEntered(); // moved into the panel within the close delay
        QVERIFY(!open->isActive());
        QVERIFY(!close->isActive());
        // Delivers whatever is still queued; with both timers stopped, the open group has to
        // survive it.
        QCoreApplication::processEvents();
        QCOMPARE(c.read(sidePanelGroupProvider), std::optional<QString>(QStringLiteral("home")));
        timers.panelLeft();
        QTRY_VERIFY(!c.read(sidePanelGroupProvider).has_value());
    }

    void frameSwitchesAtTheBreakpointKeepingTheRoute() {
        // Signed in as a mestre: the navigation guard of the wrapper chain lets the production screen open.
        auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
        SecureStorageService::Auth auth;
        auth.token = QStringLiteral("token");
        auth.papel = QStringLiteral("mestre");
        storage->saveAuth(auth);
        // The role is overridden as well as stored, so code reading either the provider or the
        // storage sees the same one.
        ProviderContainer c(
            {currentPapelProvider.overrideWith(
                 [](Ref) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("mestre"); }),
             secureStorageProvider.overrideWithValue(storage)});
        QuillmarApp app(c);
        installWrapperChain(app, c);
        app.resize(1024, 800);
        app.show();
        // Waits for the navigation to finish, since the current page is read right after it.
        testsupport::await(app.router().go(QStringLiteral("/viagens/42/producao")));
        auto* shell = qobject_cast<AppShell*>(app.currentPage());
        QVERIFY(shell);
        QVERIFY(shell->isWide());
        QTRY_COMPARE(shell->sidebar()->activeEntryLabel(), QStringLiteral("Viagens"));
        // A mestre sees neither Ajustes nor Financeiro.
        QVERIFY(!shell->sidebar()->visibleEntryLabels().contains(QStringLiteral("Financeiro")));
        QVERIFY(!shell->sidebar()->visibleEntryLabels().contains(QStringLiteral("Ajustes")));
        QVERIFY(shell->sidebar()->isVisible());

        // One pixel less than the 1024 that counted as wide, which pins the breakpoint from both
        // sides.
        app.resize(1023, 800);
        QTRY_VERIFY(!shell->isWide());
        QVERIFY(!shell->sidebar()->isVisible());
        // The same pointer proves that the page was rearranged, not built again, so its state is
        // kept.
        QCOMPARE(app.currentPage(), shell);
        QCOMPARE(app.router().currentLocation(), QStringLiteral("/viagens/42/producao"));
    }
};

QTEST_MAIN(TstShell)
#include "tst_shell.moc"
