// Every route of the route table opened while the service is unreachable: each part that could not read
// shows the kit's error state with the failure's user text in pt-BR (never "Exception: " nor a transport's
// English) and "Tentar novamente", and the retry shows the screen once the service is back. A new screen
// joins by being in the route table.
//
// Run as "tst_route_failures [-group K/N] [QtTest options]": group K of N takes every N-th route from the
// K-th on, so CTest runs the table in a few parallel pieces.
#include "app/quillmar_app.h"
#include "core/state/lifetime.h"
#include "core/state/provider_container.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_snackbar.h"
#include "support/app_over_standin.h"
#include "support/messages_shown.h"
#include "support/route_walk.h"
#include "support/row_share.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>

namespace {

QtMessageHandler testLogHandler = nullptr;

// The offscreen platform notes every change of the window's minimum size; the rest goes to QtTest.
void quietSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("does not support propagateSizeHints")) && testLogHandler)
        testLogHandler(type, context, message);
}

int group = 1;
int groups = 1;

// Screens that read nothing from the service when they open (no trip chosen yet, filters still to set):
// they have no failure to show.
const QSet<QString>& readsNothing() {
    static const QSet<QString> routes{QStringLiteral("/sem-permissao"),
                                      QStringLiteral("/conta-encerrada"),
                                      QStringLiteral("/atualizacao-obrigatoria"),
                                      QStringLiteral("/relatorios"),
                                      QStringLiteral("/conta"),
                                      QStringLiteral("/conta/excluir"),
                                      QStringLiteral("/conta/exportar"),
                                      QStringLiteral("/producao"),
                                      QStringLiteral("/conferencia"),
                                      QStringLiteral("/vendas-lancar"),
                                      QStringLiteral("/vendas-consolidacao"),
                                      QStringLiteral("/viagem-financeiro"),
                                      QStringLiteral("/dre")};
    return routes;
}

// Routes whose screens still show a failed read as an empty or loading page, each with what is left. A route
// that starts to pass must leave this list (QtTest then reports an unexpected pass).
const char* knownFault(const QString& route) {
    // None left; a route joins only with the reason, and leaves as soon as it passes.
    static const QHash<QString, const char*> faults;
    return faults.value(route, nullptr);
}

// What a failure's text form or a transport adds that no user should read.
const QRegularExpression& rawFailure() {
    static const QRegularExpression re(
        QStringLiteral("Exception|HttpFailure|\\b(connection|refused|error|failed|failure|timeout|timed out|"
                       "network|unknown|host)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Every text the user reads in the window now: labels, buttons, and the latest message shown since `told`
// was marked, also when it has already left the screen.
QStringList visibleTexts(const QWidget* window, const testsupport::MessagesShown& told) {
    QStringList texts;
    for (const auto* label : window->findChildren<QLabel*>())
        if (label->isVisibleTo(window) && !label->text().isEmpty())
            texts << label->text();
    for (const auto* button : window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(window) && !button->text().isEmpty())
            texts << button->text();
    if (told.count() > 0)
        texts << told.latest();
    return texts;
}

QList<AppErrorState*> shownErrorStates(const QWidget* window) {
    QList<AppErrorState*> shown;
    for (auto* state : window->findChildren<AppErrorState*>())
        if (state->isVisibleTo(window))
            shown << state;
    return shown;
}

} // namespace

class TstRouteFailures : public QObject {
    Q_OBJECT

    std::unique_ptr<StandinFixture> m_standin;
    std::unique_ptr<AppOverStandin> m_app;
    QString m_tripId;

    void settle() {
        if (!routewalk::settleReads(*m_app->container))
            qWarning("the screen kept reading");
    }

private Q_SLOTS:
    void initTestCase() {
        testLogHandler = qInstallMessageHandler(quietSizeHints);
        QApplication::setCursorFlashTime(0);
        m_standin = std::make_unique<StandinFixture>();
        const QJsonObject session = m_standin->signIn(QStringLiteral("dono"));
        m_tripId = routewalk::closedTripId(*m_standin, session.value("access_token").toString());
        QVERIFY2(!m_tripId.isEmpty(), "the demo organisation has no trip");
        m_app = std::make_unique<AppOverStandin>(*m_standin);
        signInThroughLoginScreen(*m_app->window, QStringLiteral("dono"));
        if (QTest::currentTestFailed())
            return;
        settle();
    }

    void cleanupTestCase() {
        m_app.reset();
        m_standin.reset();
    }

    void everyRouteShowsTheFailureAndRetries_data() {
        QTest::addColumn<QString>("location");
        const QStringList locations = routewalk::locations(m_tripId);
        for (int i = group - 1; i < locations.size(); i += groups)
            QTest::newRow(qPrintable(locations[i])) << locations[i];
    }

    void everyRouteShowsTheFailureAndRetries() {
        QFETCH(QString, location);
        QuillmarApp* window = m_app->window.get();
        Router& router = window->router();
        testsupport::await(router.go(QStringLiteral("/sem-permissao")));
        settle();
        if (auto* host = AppSnackbarHost::of(window))
            host->clear();
        const testsupport::MessagesShown told(AppSnackbarHost::of(window));

        // Down, with nothing read before kept: every holder the screen watches must read now.
        m_standin->goOffline();
        auto back = qScopeGuard([this] { m_standin->comeBack(); });
        m_app->container->raise(LifetimeEvent::OrganizationChange);
        settle();
        testsupport::await(router.go(location));
        if (router.currentLocation() != location)
            QSKIP("the guard sends the user elsewhere: not a screen they reach");
        settle();

        for (const QString& text : visibleTexts(window, told))
            QVERIFY2(!rawFailure().match(text).hasMatch(), qPrintable(QStringLiteral("shown: ") + text));
        const QList<AppErrorState*> failed = shownErrorStates(window);
        if (readsNothing().contains(location)) {
            QVERIFY(failed.isEmpty());
            return;
        }
        if (const char* why = knownFault(QString(location).replace(m_tripId, QStringLiteral(":id"))))
            QEXPECT_FAIL("", why, Abort);
        QVERIFY2(!failed.isEmpty(), qPrintable(QStringLiteral("no error state, shown: ") +
                                               visibleTexts(window, told).join(QStringLiteral(" | "))));
        for (const AppErrorState* state : failed) {
            QVERIFY2(!state->text().trimmed().isEmpty(), "an error state without a text");
            QVERIFY2(state->retryButton() && state->retryButton()->isVisibleTo(window),
                     qPrintable(QStringLiteral("no \"Tentar novamente\" under: ") + state->text()));
        }

        back.dismiss();
        m_standin->comeBack();
        // Each part retries its own reads; one retry may already bring the others back.
        for (int round = 0; round < 12; ++round) {
            const QList<AppErrorState*> still = shownErrorStates(window);
            if (still.isEmpty())
                break;
            QTest::mouseClick(still.first()->retryButton(), Qt::LeftButton);
            settle();
        }
        QStringList left;
        for (const AppErrorState* state : shownErrorStates(window))
            left << state->text();
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("still failed after the retry: ") +
                                            left.join(QStringLiteral(" | "))));
    }

    // A failure's text nobody wrote to fit (the service echoing a query) wraps inside itself at 400 px: the
    // page keeps its width, with no horizontal scroll bar, and the cell beside it stays on screen.
    void aLongFailureNeverWidensItsPage_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("read");
        QTest::newRow("/caixa") << "/caixa"
                                << "/caixa";
        QTest::newRow("/home, A pagar") << "/home"
                                        << "/contas-pagar";
    }

    void aLongFailureNeverWidensItsPage() {
        QFETCH(QString, location);
        QFETCH(QString, read);
        if (group != 1)
            QSKIP("run by the first group");
        QuillmarApp* window = m_app->window.get();
        Router& router = window->router();
        testsupport::await(router.go(QStringLiteral("/sem-permissao")));
        settle();
        const QString texto =
            QStringLiteral("consulta=") + QString(240, QLatin1Char('x')) + QStringLiteral("&pagina=1");
        m_standin->failWith(QStringLiteral("GET"), read, 400, QJsonObject{{"message", texto}});
        auto restore = qScopeGuard([&] {
            m_standin->clearFaults();
            window->resize(1280, 800);
        });
        window->resize(400, 860);
        m_app->container->raise(LifetimeEvent::OrganizationChange);
        settle();
        testsupport::await(router.go(location));
        settle();
        QTRY_VERIFY(!shownErrorStates(window).isEmpty());
        bool shown = false;
        for (const AppErrorState* state : shownErrorStates(window)) {
            shown = shown || state->text() == texto;
            const QRect box(state->mapTo(window, QPoint(0, 0)), state->size());
            QVERIFY2(box.right() < window->width(),
                     qPrintable(QStringLiteral("ends at %1").arg(box.right())));
        }
        QVERIFY(shown);
        bool sideways = false;
        for (const QScrollArea* area : window->findChildren<QScrollArea*>())
            sideways = sideways || (area->isVisibleTo(window) && area->horizontalScrollBar()->isVisible());
        QVERIFY(!sideways);
    }
};

int main(int argc, char** argv) {
    testsupport::RowShare share = testsupport::takeRowShare(argc, argv);
    group = share.group;
    groups = share.groups;
    QApplication app(share.count, share.args.data());
    TstRouteFailures test;
    return QTest::qExec(&test, share.count, share.args.data());
}

#include "tst_route_failures.moc"
