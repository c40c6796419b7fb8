// The read-only bodies of the statements, the consolidated figures and the reports (and the reserve box's
// pending list, whose buttons a user tabs through) are built once and filled. Each row opens its screen over
// the stand-in with figures to show, puts the focus on a control (in the body when it has one), scrolls the
// page, and fires every refresh the screen hears: a permission-map reload, a register change, the theme
// both ways (wide and narrow), the window crossing 1024 px both ways, "Atualizar dados". After each one every
// widget of the body is the one it was (none deleted, none made), the focus is where it was and, while the
// width stayed, the page has not scrolled.
#include "app/quillmar_app.h"
#include "core/clock/clock_providers.h"
#include "core/state/domain_events.h"
#include "core/state/provider_container.h"
#include "core/theme/theme_mode.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "features/relatorios/presentation/rel_content_states.h"
#include "support/app_over_standin.h"
#include "support/route_walk.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <functional>
#include <httplib.h>

namespace {

QtMessageHandler testLogHandler = nullptr;

// The offscreen platform notes every change of the window's minimum size; the rest goes to QtTest.
void quietSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("does not support propagateSizeHints")) && testLogHandler)
        testLogHandler(type, context, message);
}

constexpr QSize kWide{1280, 800};
constexpr QSize kNarrow{1000, 800};

QJsonValue getJson(const StandinFixture& standin, const QString& token, const QString& path) {
    httplib::Client cli("127.0.0.1", standin.port());
    const auto res = cli.Get(path.toStdString(), {{"Authorization", "Bearer " + token.toStdString()}});
    if (!res || res->status != 200)
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(res->body));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

QJsonArray itemsOf(const QJsonValue& v) {
    return v.isArray() ? v.toArray() : v.toObject().value(QStringLiteral("items")).toArray();
}

// The body: a widget of that class (or, for a screen's own part, of that object name) inside the screen.
QWidget* findBody(QWidget* window, const QByteArray& screenClass, const QString& body) {
    for (QWidget* screen : window->findChildren<QWidget*>()) {
        if (!screen->inherits(screenClass) || !screen->isVisible())
            continue;
        for (QWidget* w : screen->findChildren<QWidget*>())
            if (w->isVisible() && (w->inherits(body.toLatin1()) || w->objectName() == body))
                return w;
    }
    return nullptr;
}

QWidget* screenOf(QWidget* body, const QByteArray& screenClass) {
    for (QWidget* w = body; w; w = w->parentWidget())
        if (w->inherits(screenClass))
            return w;
    return nullptr;
}

// The last control the Tab key stops at, in the body when it has one, else on the screen; none when the
// screen has none of its own (the chrome around it changes with the width, on purpose).
QWidget* lastStop(QWidget* body, QWidget* screen) {
    for (QWidget* scope : {body, screen}) {
        QWidget* last = nullptr;
        for (QWidget* w : scope->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
                !qobject_cast<QScrollBar*>(w) && !qobject_cast<QAbstractScrollArea*>(w))
                last = w;
        if (last)
            return last;
    }
    return nullptr;
}

QList<int> scrollPositions(QWidget* window) {
    QList<int> out;
    for (auto* area : window->findChildren<QAbstractScrollArea*>())
        if (area->isVisibleTo(window) && area->window() == window)
            out << area->verticalScrollBar()->value() << area->horizontalScrollBar()->value();
    return out;
}

// Every shown scrolling area of the window halfway down, so that content made again (shorter for a moment)
// would move it.
void scrollHalfway(QWidget* window) {
    for (auto* area : window->findChildren<QAbstractScrollArea*>())
        if (area->isVisibleTo(window) && area->window() == window)
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
}

// The body's widgets as they stand: each one guarded, so that a deleted one reads as null.
struct Snapshot {
    QList<QPointer<QWidget>> guarded;
    QSet<QWidget*> all;

    explicit Snapshot(QWidget* body) {
        for (QWidget* w : body->findChildren<QWidget*>()) {
            guarded << w;
            all << w;
        }
    }

    // What the body lost or gained since; empty when it holds the same widgets.
    QString changes(QWidget* body) const {
        int deleted = 0;
        for (const QPointer<QWidget>& w : guarded)
            deleted += w.isNull();
        int made = 0;
        for (QWidget* w : body->findChildren<QWidget*>())
            made += !all.contains(w);
        if (!deleted && !made)
            return {};
        return QStringLiteral("%1 of its %2 widgets deleted and %3 made")
            .arg(deleted)
            .arg(all.size())
            .arg(made);
    }
};

} // namespace

class TstBodiesKeptOnRefresh : public QObject {
    Q_OBJECT

    std::unique_ptr<StandinFixture> m_standin;
    std::unique_ptr<AppOverStandin> m_app;
    QString m_tripId;
    QString m_tripBoatId;
    QStringList m_boatIds;

    void settle() {
        if (!routewalk::settleReads(*m_app->container))
            qWarning("the screen kept reading");
    }

    void finishAnimations() {
        for (QAbstractAnimation* a : m_app->window->findChildren<QAbstractAnimation*>())
            if (a->state() == QAbstractAnimation::Running && !a->group() && a->totalDuration() > 0)
                a->setCurrentTime(a->totalDuration());
    }

    void toggleTheme() {
        const bool dark = !m_app->window->isDarkTheme();
        m_app->container->notifier(themeModeProvider).toggle();
        if (!testsupport::waitFor([this, dark] { return m_app->window->isDarkTheme() == dark; }))
            qWarning("the window did not switch its theme");
        finishAnimations();
        settle();
    }

    void resizeTo(QSize size) {
        m_app->window->resize(size);
        settle();
    }

    struct Refresh {
        QString name;
        std::function<void()> fire;
        bool sameWidth = true;
    };

    QList<Refresh> refreshes() {
        return {{QStringLiteral("a permission-map reload"),
                 [this] {
                     m_app->container->invalidate(minhasPermissoesProvider);
                     settle();
                 }},
                {QStringLiteral("a register change"),
                 [this] {
                     m_app->container->raise(cadastrosAlterados);
                     settle();
                 }},
                {QStringLiteral("a theme switch"), [this] { toggleTheme(); }},
                {QStringLiteral("the theme switched back"), [this] { toggleTheme(); }},
                {QStringLiteral("narrowing past 1024 px"), [this] { resizeTo(kNarrow); }, false},
                // Wide windows keep their desktop face in either theme: the switch shows below 1024 px.
                {QStringLiteral("a theme switch, narrow"), [this] { toggleTheme(); }},
                {QStringLiteral("the theme switched back, narrow"), [this] { toggleTheme(); }},
                {QStringLiteral("widening past 1024 px"), [this] { resizeTo(kWide); }, false},
                {QStringLiteral("\"Atualizar dados\""), [this] {
                     QAbstractButton* atualizar = m_app->chromeButton(QStringLiteral("Atualizar dados"));
                     if (!atualizar)
                         QFAIL("no \"Atualizar dados\" in the chrome");
                     atualizar->click();
                     settle();
                 }}};
    }

    // The report's filters set so that it shows figures.
    void chooseFilters(const QString& route) {
        const int lastYear = companyToday().year() - 1;
        if (route == QLatin1String("/rel-viagem"))
            relAlterarFiltros(*m_app->container, RelRelatorio::Viagem, [this](RelFiltros& f) {
                f.escopo = m_tripBoatId;
                f.viagemId = m_tripId;
            });
        else if (route == QLatin1String("/rel-barco"))
            relAlterarFiltros(*m_app->container, RelRelatorio::Barco, [this, lastYear](RelFiltros& f) {
                f.barcos = m_boatIds;
                f.tipo = QStringLiteral("ano");
                f.ano = lastYear;
            });
        else if (route == QLatin1String("/rel-anual"))
            // One boat: its receivers' parts show too.
            relAlterarFiltros(*m_app->container, RelRelatorio::Anual,
                              [this](RelFiltros& f) { f.escopo = m_boatIds.first(); });
    }

private Q_SLOTS:
    void initTestCase() {
        testLogHandler = qInstallMessageHandler(quietSizeHints);
        QApplication::setCursorFlashTime(0);
        m_standin = std::make_unique<StandinFixture>();
        const QJsonObject session = m_standin->signIn(QStringLiteral("dono"));
        const QString token = session.value("access_token").toString();
        m_tripId = routewalk::closedTripId(*m_standin, token);
        QVERIFY2(!m_tripId.isEmpty(), "the demo organisation has no trip");
        m_tripBoatId = getJson(*m_standin, token, QStringLiteral("/v1/viagens/") + m_tripId)
                           .toObject()
                           .value(QStringLiteral("barco_id"))
                           .toString();
        for (const auto& b : itemsOf(getJson(*m_standin, token, QStringLiteral("/v1/barcos"))))
            m_boatIds << b.toObject().value(QStringLiteral("id")).toString();
        QVERIFY2(m_boatIds.size() >= 2 && !m_tripBoatId.isEmpty(), "the demo organisation has too few boats");
        m_app = std::make_unique<AppOverStandin>(*m_standin, session, kWide);
        QTRY_VERIFY(m_app->location() != QLatin1String("/"));
        settle();
    }

    void cleanupTestCase() {
        m_app.reset();
        m_standin.reset();
    }

    void bodyIsKeptThroughEveryRefresh_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("screen");
        QTest::addColumn<QString>("body");
        QTest::newRow("trip statement")
            << QStringLiteral("/viagens/:id/dre") << QByteArray("DreScreen") << QStringLiteral("dre");
        QTest::newRow("consolidated figures")
            << QStringLiteral("/consolidado") << QByteArray("ConsolidadoScreen")
            << QStringLiteral("consolidado");
        QTest::newRow("report: trip statement")
            << QStringLiteral("/rel-viagem") << QByteArray("RelRelatorioScreen")
            << QStringLiteral("RelViagemDre");
        QTest::newRow("report: boat comparison")
            << QStringLiteral("/rel-barco") << QByteArray("RelRelatorioScreen")
            << QStringLiteral("RelBarcoComparativo");
        QTest::newRow("report: annual table")
            << QStringLiteral("/rel-anual") << QByteArray("RelRelatorioScreen")
            << QStringLiteral("RelAnualQuadro");
        QTest::newRow("report: fiscal table")
            << QStringLiteral("/rel-fiscal") << QByteArray("RelRelatorioScreen")
            << QStringLiteral("RelFiscalTabela");
        QTest::newRow("reserve box's pending list")
            << QStringLiteral("/caixa-manut") << QByteArray("CaixaReservaScreen")
            << QStringLiteral("pendentesCard");
    }

    void bodyIsKeptThroughEveryRefresh() {
        QFETCH(QString, route);
        QFETCH(QByteArray, screen);
        QFETCH(QString, body);
        QuillmarApp* window = m_app->window.get();
        resizeTo(kWide);
        chooseFilters(route);
        const QString location = QString(route).replace(QStringLiteral(":id"), m_tripId);
        testsupport::await(window->router().go(location));
        QCOMPARE(window->router().currentLocation(), location);
        settle();

        QPointer<QWidget> shown = findBody(window, screen, body);
        QVERIFY2(shown, "the body is not shown: no figures to fill it with");
        if (auto* states = screenOf(shown, screen)->findChild<RelContentStates*>())
            QVERIFY2(states->shown() == RelContentStates::Shown::Data, "the report shows no figures");
        const Snapshot before(shown);
        QVERIFY2(before.all.size() > 3, "the body holds no rows");

        QPointer<QWidget> focused = lastStop(shown, screenOf(shown, screen));
        window->activateWindow();
        const bool keepsFocus = focused;
        if (keepsFocus) {
            focused->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), focused.data());
        }
        scrollHalfway(window);
        settle();

        QString fault;
        for (const Refresh& refresh : refreshes()) {
            const QList<int> scroll = scrollPositions(window);
            refresh.fire();
            if (QTest::currentTestFailed())
                return;
            if (!shown)
                fault = QStringLiteral("the body itself was deleted");
            else if (const QString c = before.changes(shown); !c.isEmpty())
                fault = QStringLiteral("the body was built again: ") + c;
            else if (keepsFocus && (!focused || QApplication::focusWidget() != focused))
                fault = QStringLiteral("the focus moved");
            else if (refresh.sameWidth && scrollPositions(window) != scroll)
                fault = QStringLiteral("the page scrolled");
            if (!fault.isEmpty()) {
                fault += QStringLiteral(" after ") + refresh.name;
                break;
            }
        }
        if (focused)
            focused->clearFocus();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(TstBodiesKeptOnRefresh)

#include "tst_bodies_kept_on_refresh.moc"
