// Every screen with a field to type in, opened over the stand-in: text is typed into each field and the
// first one holds the focus; then every refresh a screen hears comes in turn (its own save's answer where
// it saves by itself, a reload of the permission map, a register change, a theme switch, the window
// crossing 1024 px both ways, "Atualizar dados"). After each one every field still shows what was typed,
// the focus is where it was, the page has not scrolled and nothing was sent. A new screen joins by being in
// the route table (the settings pages by being in the settings menu).
//
// Run as "tst_typing_survives_refresh [-group K/N] [QtTest options]": group K of N takes every N-th screen
// from the K-th on, so CTest runs the table in a few parallel pieces.
#include "app/app_routes.h"
#include "app/quillmar_app.h"
#include "core/state/domain_events.h"
#include "core/state/provider_container.h"
#include "core/theme/theme_mode.h"
#include "features/ajustes/presentation/ajustes_menu.h"
#include "features/ajustes/presentation/ajustes_screen.h"
#include "features/ajustes/presentation/sections/acerto_section.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "support/app_over_standin.h"
#include "support/route_walk.h"
#include "support/row_share.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QUuid>
#include <functional>
#include <httplib.h>

namespace {

QtMessageHandler testLogHandler = nullptr;

// The offscreen platform notes every change of the window's minimum size; the rest goes to QtTest.
void quietSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("does not support propagateSizeHints")) && testLogHandler)
        testLogHandler(type, context, message);
}

int group = 1;
int groups = 1;

constexpr QSize kWide{1280, 800};
constexpr QSize kNarrow{1000, 800};

// The prefix of a settings page's row: "/ajustes › acertos".
const QString kAjustes = QStringLiteral("/ajustes › ");

// Screens whose fields show after a click (a form unlocked, a sale card opened): the button's name.
QString revealingButton(const QString& screen) {
    if (screen == kAjustes + QStringLiteral("administracao"))
        return QStringLiteral("alterar");
    if (screen.endsWith(QLatin1String("/vendas-lancar")))
        return QStringLiteral("adicionarVenda");
    if (screen.endsWith(QLatin1String("/producao")))
        return QStringLiteral("novaLargada");
    return {};
}

// Screens that still lose typing on a refresh, each with what is left. A screen that starts to pass must
// leave this list (QtTest then reports an unexpected pass).
const char* knownFault(const QString& screen) {
    // None left; a screen joins only with the reason, and leaves as soon as it passes.
    static const QHash<QString, const char*> faults;
    return faults.value(screen, nullptr);
}

// A field a user can type in: shown, enabled, not read-only, in the main window (not a popup).
struct Field {
    QPointer<QWidget> widget;
    QString typed;
};

QString textOf(const QWidget* w) {
    if (auto* l = qobject_cast<const QLineEdit*>(w))
        return l->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText();
    return {};
}

QList<QWidget*> typableFields(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->window() != window)
            continue;
        if (auto* l = qobject_cast<QLineEdit*>(w); l && !l->isReadOnly())
            out << w;
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w); p && !p->isReadOnly())
            out << w;
        else if (auto* t = qobject_cast<QTextEdit*>(w); t && !t->isReadOnly())
            out << w;
    }
    return out;
}

// Where every shown scrolling area of the window stands.
QList<int> scrollPositions(QWidget* window) {
    QList<int> out;
    for (auto* area : window->findChildren<QAbstractScrollArea*>())
        if (area->isVisibleTo(window) && area->window() == window)
            out << area->verticalScrollBar()->value() << area->horizontalScrollBar()->value();
    return out;
}

// The trip a trip screen opens: one the screen still edits, so that it has fields to type in. Production is
// kept at sea, the conference while the catch is unloaded, the expenses of the departure while the trip is
// open, the sales while they are entered; the trip's own details are confirmed on an open trip. The screens
// that only show a trip take a closed one, which shows the most.
struct TripOfScreen {
    const char* pattern;
    const char* status; // the status the trip is put in: "descarregando" closes a trip's production
};
const TripOfScreen kTripsOfScreens[] = {
    {"/viagem-detalhe/:id", "aberta"},
    {"/viagens/:id/producao", "em_viagem"},
    {"/viagens/:id/conferencia", "descarregando"},
    {"/viagens/:id/vendas-lancar", "conferencia_fechada"},
    {"/viagens/:id/financeiro", "aberta"},
};

// The service's calls as a signed-in user makes them, for the test to find and move trips with.
struct Service {
    const StandinFixture& standin;
    QString token;

    httplib::Headers headers() const { return {{"Authorization", "Bearer " + token.toStdString()}}; }

    // The first trip of that status, of a boat other than the ones in `besides`; empty when none.
    QJsonObject tripIn(const QString& status, const QStringList& besides = {}) const {
        httplib::Client cli("127.0.0.1", standin.port());
        const auto res = cli.Get("/v1/viagens?page=1&size=200&status=" + status.toStdString(), headers());
        if (!res || res->status != 200)
            return {};
        for (const auto& v :
             QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value("items").toArray())
            if (!besides.contains(v.toObject().value(QStringLiteral("barco_id")).toString()))
                return v.toObject();
        return {};
    }

    // A trip at sea whose production is closed through the service, as the screen's own button does.
    QJsonObject unloading(const QStringList& besides) const {
        const QJsonObject trip = tripIn(QStringLiteral("em_viagem"), besides);
        if (trip.isEmpty())
            return {};
        httplib::Client cli("127.0.0.1", standin.port());
        httplib::Headers h = headers();
        h.emplace("Idempotency-Key", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
        const std::string path =
            "/v1/viagens/" + trip.value("id").toString().toStdString() + "/encerrar-producao";
        const auto res = cli.Post(path, h, "{}", "application/json");
        return res && res->status == 200 ? trip : QJsonObject();
    }
};

// What a refresh changed of what the user left: a field's text or the field itself, the focus, or (when the
// width stayed) the scroll; empty when nothing.
QString whatChanged(const QList<Field>& fields, const QWidget* focused,
                    const std::optional<QList<int>>& scroll) {
    for (const Field& f : fields) {
        if (!f.widget)
            return QStringLiteral("a field was thrown away");
        if (textOf(f.widget) != f.typed)
            return QStringLiteral("\"%1\" became \"%2\" in %3")
                .arg(f.typed, textOf(f.widget), f.widget->objectName());
    }
    if (const QWidget* now = QApplication::focusWidget(); !focused || now != focused)
        return QStringLiteral("the focus moved to %1")
            .arg(now ? QString::fromLatin1(now->metaObject()->className()) + QLatin1Char(' ') +
                           now->objectName()
                     : QStringLiteral("nothing"));
    if (scroll && scrollPositions(focused->window()) != *scroll)
        return QStringLiteral("the page scrolled");
    return {};
}

int writesSent(const StandinFixture& standin) {
    int n = 0;
    for (const auto& r : standin.requests())
        if (r.method != "GET")
            ++n;
    return n;
}

} // namespace

class TstTypingSurvivesRefresh : public QObject {
    Q_OBJECT

    std::unique_ptr<StandinFixture> m_standin;
    std::unique_ptr<AppOverStandin> m_app;
    // The trip each trip screen opens, by the screen's pattern; the closed trip for any other.
    QHash<QString, QString> m_trips;
    QString m_closedTripId;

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

    // Opens a screen the way a user reaches it; false when the user is sent elsewhere.
    bool open(const QString& screen) {
        Router& router = m_app->window->router();
        const bool ajustes = screen.startsWith(kAjustes);
        const QString location = ajustes ? QStringLiteral("/ajustes") : screen;
        // The last screen's typing was typed to be refreshed, not kept: leave it without its question.
        testsupport::await(router.go(location, Router::Leaving::Now));
        if (router.currentLocation() != location)
            return false;
        settle();
        if (ajustes) {
            auto* s = m_app->window->findChild<AjustesScreen*>();
            if (!s || !testsupport::waitFor([s] { return !s->carregando(); }))
                return false;
            s->abrirSecao(screen.mid(kAjustes.size()));
            settle();
        }
        return true;
    }

    // The refreshes a screen hears, in the order they come; each says whether it keeps the width.
    struct Refresh {
        QString name;
        std::function<void()> fire;
        bool sameWidth = true;
    };

    QList<Refresh> refreshes(const QString& screen) {
        QList<Refresh> out;
        if (screen == kAjustes + QStringLiteral("acertos"))
            // The page saves each committed edit by itself: a box ticked while a field holds typing.
            out << Refresh{QStringLiteral("its own save's answer"), [this] {
                               auto* secao = m_app->window->findChild<AcertoSection*>();
                               auto* box =
                                   secao ? secao->findChild<QCheckBox*>(QStringLiteral("descontarVales"))
                                         : nullptr;
                               if (!box)
                                   QFAIL("no box to tick on the settlement rules page");
                               box->click();
                               settle();
                           }};
        out << Refresh{QStringLiteral("a permission-map reload"),
                       [this] {
                           m_app->container->invalidate(minhasPermissoesProvider);
                           settle();
                       }}
            << Refresh{QStringLiteral("a register change"),
                       [this] {
                           m_app->container->raise(cadastrosAlterados);
                           settle();
                       }}
            << Refresh{QStringLiteral("a theme switch"), [this] { toggleTheme(); }}
            << Refresh{QStringLiteral("the theme switched back"), [this] { toggleTheme(); }}
            << Refresh{QStringLiteral("narrowing past 1024 px"), [this] { resizeTo(kNarrow); }, false}
            << Refresh{QStringLiteral("widening past 1024 px"), [this] { resizeTo(kWide); }, false}
            << Refresh{QStringLiteral("\"Atualizar dados\""), [this] {
                           QAbstractButton* atualizar =
                               m_app->chromeButton(QStringLiteral("Atualizar dados"));
                           if (!atualizar)
                               QFAIL("no \"Atualizar dados\" in the chrome");
                           atualizar->click();
                           settle();
                       }};
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        testLogHandler = qInstallMessageHandler(quietSizeHints);
        QApplication::setCursorFlashTime(0);
        m_standin = std::make_unique<StandinFixture>();
        const QJsonObject session = m_standin->signIn(QStringLiteral("dono"));
        const Service service{*m_standin, session.value("access_token").toString()};
        m_closedTripId = routewalk::closedTripId(*m_standin, service.token);
        QVERIFY2(!m_closedTripId.isEmpty(), "the demo organisation has no trip");
        // Each trip of a boat the trips before it did not take: a boat's trip at sea, unloaded, would leave
        // the boat without its trip at sea.
        QStringList boats;
        for (const TripOfScreen& t : kTripsOfScreens) {
            const QString status = QString::fromLatin1(t.status);
            const QJsonObject trip =
                status == QLatin1String("descarregando") ? service.unloading(boats) : service.tripIn(status);
            QVERIFY2(!trip.isEmpty(), qPrintable(QStringLiteral("no demo trip to put at ") + status));
            if (status == QLatin1String("em_viagem") || status == QLatin1String("descarregando"))
                boats << trip.value("barco_id").toString();
            m_trips.insert(QString::fromLatin1(t.pattern), trip.value("id").toString());
        }
        m_app = std::make_unique<AppOverStandin>(*m_standin, session, kWide);
        QTRY_VERIFY(m_app->location() != QLatin1String("/"));
        settle();
    }

    void cleanupTestCase() {
        m_app.reset();
        m_standin.reset();
    }

    void typingSurvivesEveryRefresh_data() {
        QTest::addColumn<QString>("screen");
        QStringList rows;
        QStringList screens;
        for (const RouteDefinition& route : appRoutes()) {
            if (route.pattern == QLatin1String("/") || route.pattern == QLatin1String("/login"))
                continue;
            rows << route.pattern;
            screens << QString(route.pattern)
                           .replace(QStringLiteral(":id"), m_trips.value(route.pattern, m_closedTripId));
        }
        for (const AjusteMenuItem& item : ajustes_menu::itens())
            rows << kAjustes + item.key;
        screens += rows.mid(screens.size());
        for (int i = group - 1; i < screens.size(); i += groups)
            QTest::newRow(qPrintable(rows[i])) << screens[i];
    }

    void typingSurvivesEveryRefresh() {
        QFETCH(QString, screen);
        QuillmarApp* window = m_app->window.get();
        resizeTo(kWide);
        if (!open(screen))
            QSKIP("the guard sends the user elsewhere: not a screen they reach");

        if (const QString name = revealingButton(screen); !name.isEmpty()) {
            auto* button = window->findChild<QAbstractButton*>(name);
            if (button && button->isVisibleTo(window) && button->isEnabled()) {
                button->click();
                settle();
            }
        }

        QList<Field> fields;
        QHash<QWidget*, QString> before;
        for (QWidget* w : typableFields(window)) {
            before.insert(w, textOf(w));
            // Straight to the field, so that no other one loses the focus (and commits) on the way.
            QTest::keyClicks(w, QStringLiteral("7"));
            fields << Field{w, textOf(w)};
        }
        if (fields.isEmpty())
            QSKIP("no field to type in");
        QPointer<QWidget> focused = fields.first().widget;
        window->activateWindow();
        focused->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        settle();
        const QList<int> scroll = scrollPositions(window);
        int sent = writesSent(*m_standin);

        QString fault; // the first thing found changed, with the refresh that changed it
        for (const Refresh& refresh : refreshes(screen)) {
            refresh.fire();
            if (QTest::currentTestFailed())
                return;
            fault = whatChanged(fields, focused, refresh.sameWidth ? scroll : std::optional<QList<int>>());
            const int expected = refresh.name == QLatin1String("its own save's answer") ? 1 : 0;
            if (fault.isEmpty() && writesSent(*m_standin) - sent != expected)
                fault = QStringLiteral("%1 writes sent").arg(writesSent(*m_standin) - sent);
            sent += expected;
            if (!fault.isEmpty()) {
                fault += QStringLiteral(" after ") + refresh.name;
                break;
            }
        }
        if (const char* why = knownFault(QString::fromUtf8(QTest::currentDataTag())))
            QEXPECT_FAIL("", why, Continue);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // Left as found, so that leaving the screen neither asks nor saves.
        for (const Field& f : std::as_const(fields))
            if (auto* l = qobject_cast<QLineEdit*>(f.widget.data()))
                l->setText(before.value(f.widget));
        if (focused)
            focused->clearFocus();
    }
};

int main(int argc, char** argv) {
    testsupport::RowShare share = testsupport::takeRowShare(argc, argv);
    group = share.group;
    groups = share.groups;
    QApplication app(share.count, share.args.data());
    TstTypingSurvivesRefresh test;
    return QTest::qExec(&test, share.count, share.args.data());
}

#include "tst_typing_survives_refresh.moc"
