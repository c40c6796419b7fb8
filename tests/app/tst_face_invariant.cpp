// Every route of the route table looks the same whether it was opened in a face or reached it: opened at
// 400 and widened past 1024 it must match the same route opened wide, the other way round too, and a theme
// switched while it is open must match the route opened in that theme. The wide face is always light, so
// the wide dark render must match the wide light one. A new screen joins by being in the route table; the
// reports that open asking for their filters join a second time with filters chosen that find demo data,
// so their filled face is tried as well.
//
// Run as "tst_face_invariant [-group K/N] [QtTest options]": group K of N takes every N-th route from the
// K-th on, so CTest runs the table in a few parallel pieces. On a difference the test writes both renders
// and a diff image (differing pixels in red over a faded copy) to a temporary folder it names.
#include "app/app_routes.h"
#include "app/quillmar_app.h"
#include "core/clock/clock_providers.h"
#include "core/config/app_settings.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/theme/theme_mode.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "features/relatorios/presentation/rel_content_states.h"
#include "support/app_over_standin.h"
#include "support/page_reading.h"
#include "support/row_share.h"
#include "support/signed_in.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsEffect>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QThreadPool>
#include <httplib.h>

namespace {

struct Face {
    const char* name;
    QSize size;
    bool dark;
};
constexpr Face kWideLight{"1280 light", {1280, 800}, false};
constexpr Face kWideDark{"1280 dark", {1280, 800}, true};
constexpr Face kNarrowLight{"400 light", {400, 860}, false};
constexpr Face kNarrowDark{"400 dark", {400, 860}, true};

// A pixel differs when one channel moves by more than this; text anti-aliasing wobbles below it.
constexpr int kChannelTolerance = 40;
// Differing pixels a render may have before it counts as different (stray anti-aliased edges).
constexpr int kPixelTolerance = 24;
// How long the window must stay the same, once quiet, to count as still.
constexpr int kStillWindowMs = 50;

// Routes whose screens still keep part of the face they were built in, each with what is left. A route
// that starts to pass must leave this list (QtTest then reports an unexpected pass).
const char* knownFault(const char* route) {
    // None left; a route joins only with the reason, and leaves as soon as it passes.
    static const QHash<QByteArray, const char*> faults;
    return faults.value(QByteArray(route), nullptr);
}

// Reading faults still left on a route: the route's data tag, a piece of the fault's line and why it is
// left. A fault that no longer shows must leave this list (the test fails on a known fault not seen).
struct KnownReadingFault {
    const char* route;
    const char* fault;
    const char* why;
};
const KnownReadingFault kKnownReadingFaults[] = {
    {"/login", "edge is at", "a centred sign-in column is not a column of stacked blocks"},
    {"/conta-encerrada", "edge is at", "a centred page is not a column of stacked blocks"},
    {"/viagem-detalhe/:id", "edge is at",
     "the status pill and the section beside it are read as blocks of the column"},
};

QtMessageHandler testLogHandler = nullptr;

// The offscreen platform notes every change of the window's minimum size; the rest goes to QtTest.
void quietSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("does not support propagateSizeHints")) && testLogHandler)
        testLogHandler(type, context, message);
}

int group = 1;
int groups = 1;

struct Difference {
    int pixels = 0;
    QImage diff;
};

Difference compare(const QImage& a, const QImage& b) {
    Difference d;
    if (a.size() != b.size()) {
        d.pixels = std::max(a.width() * a.height(), b.width() * b.height());
        return d;
    }
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    d.diff = QImage(x.size(), QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        auto* out = reinterpret_cast<QRgb*>(d.diff.scanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int delta =
                std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                          std::abs(qBlue(p[col]) - qBlue(q[col]))});
            if (delta > kChannelTolerance) {
                ++d.pixels;
                out[col] = qRgb(255, 0, 0);
            } else {
                const int grey = 200 + qGray(p[col]) / 5;
                out[col] = qRgb(grey, grey, grey);
            }
        }
    }
    return d;
}

QJsonValue getJson(const StandinFixture& standin, const QString& token, const QString& path) {
    httplib::Client cli("127.0.0.1", standin.port());
    const httplib::Headers headers{{"Authorization", "Bearer " + token.toStdString()}};
    const auto res = cli.Get(path.toStdString(), headers);
    if (!res || res->status != 200)
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(res->body));
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

QJsonArray itemsOf(const QJsonValue& page) {
    if (page.isArray())
        return page.toArray();
    for (const QString& key : {QStringLiteral("items"), QStringLiteral("data"), QStringLiteral("results")})
        if (page.toObject().value(key).isArray())
            return page.toObject().value(key).toArray();
    return {};
}

// The reports that open asking for a scope or boats, as a user who chose them before finds them, over a
// period the demo fills: last year for the trips (a whole year of them, whatever today's date), the last 30
// days for the cash moves (the demo books them around today). The row's tag is the route with "(filled)".
struct FilledReport {
    const char* route;
    RelRelatorio relatorio;
    void (*choose)(RelFiltros&, const QStringList& boats);
};
const FilledReport kFilledReports[] = {
    {"/rel-periodo", RelRelatorio::Periodo,
     [](RelFiltros& f, const QStringList& boats) {
         f.escopo = boats.first();
         f.tipo = QStringLiteral("ano");
         f.ano = companyToday().year() - 1;
     }},
    {"/rel-caixas", RelRelatorio::Caixas,
     [](RelFiltros& f, const QStringList&) {
         f.escopo = QStringLiteral("todos");
         f.tipo = QStringLiteral("data");
         f.dataInicio = companyToday().addDays(-30);
         f.dataFim = companyToday();
     }},
    {"/rel-barco", RelRelatorio::Barco,
     [](RelFiltros& f, const QStringList& boats) {
         f.barcos = boats;
         f.tipo = QStringLiteral("ano");
         f.ano = companyToday().year() - 1;
     }},
};

const FilledReport* filledReport(const QString& tag) {
    for (const FilledReport& r : kFilledReports)
        if (tag == QLatin1String(r.route) + QStringLiteral(" (filled)"))
            return &r;
    return nullptr;
}

// A closed trip of the signed-in organisation with expenses, sales and a conference, for the routes that
// take one: a trip with nothing on it leaves most of its screens empty, and their faces untried.
QString fullTripId(const StandinFixture& standin, const QString& token) {
    const QJsonArray closed =
        itemsOf(getJson(standin, token, QStringLiteral("/v1/viagens?page=1&page_size=50&status=fechada")));
    for (const auto& v : closed) {
        const QString id = v.toObject().value(QStringLiteral("id")).toString();
        const bool expenses =
            !itemsOf(getJson(standin, token, QStringLiteral("/v1/despesas?viagem_id=") + id)).isEmpty();
        const bool sales =
            !itemsOf(getJson(standin, token, QStringLiteral("/v1/viagens/%1/vendas").arg(id))).isEmpty();
        const bool conference =
            getJson(standin, token, QStringLiteral("/v1/viagens/%1/conferencia").arg(id)).isObject();
        if (expenses && sales && conference)
            return id;
    }
    return {};
}

} // namespace

class TstFaceInvariant : public QObject {
    Q_OBJECT

    std::unique_ptr<StandinFixture> m_standin;
    // The signed-in session every application of the walk starts from.
    std::shared_ptr<SecureStorageService> m_storage;
    std::unique_ptr<AppOverStandin> m_app;
    QString m_tripId;
    // The organisation's boats, in the service's order.
    QStringList m_boatIds;
    // The filters of the row's report, chosen in every application the row opens; none for a plain route.
    const FilledReport* m_filled = nullptr;
    RelFiltros m_plainFilters;
    QString m_outDir;
    // The widget tree of each settled picture, by the picture's key.
    QHash<qint64, QString> m_trees;

    Router& router() { return m_app->window->router(); }

    // Runs every fade of the window to its end at once: the faces compared are the ones the fades end on, and
    // waiting out their time would only make the test slow.
    void finishAnimations() {
        for (QAbstractAnimation* a : m_app->window->findChildren<QAbstractAnimation*>())
            if (a->state() == QAbstractAnimation::Running && !a->group() && a->totalDuration() > 0)
                a->setCurrentTime(a->totalDuration());
    }

    void setDark(bool dark) {
        if ((m_app->container->read(themeModeProvider) == ThemeMode::Dark) != dark)
            m_app->container->notifier(themeModeProvider).toggle();
        // The window takes the new mode on its next turn, then cross-fades from a picture of the old look
        // laid over it; the picture leaves when done.
        const bool switched =
            testsupport::waitFor([this, dark] { return m_app->window->isDarkTheme() == dark; });
        if (!switched)
            qWarning("the window did not take the %s theme", dark ? "dark" : "light");
        const bool faded = testsupport::waitFor([this] {
            finishAnimations();
            for (auto* label : m_app->window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (label->graphicsEffect())
                    return false;
            return true;
        });
        if (!faded)
            qWarning("the theme's cross-fade did not end");
    }

    // One resize must be enough: a window that keeps a wider minimum fails here.
    bool resizeTo(const QSize& size, QString* why) {
        m_app->window->resize(size);
        QCoreApplication::processEvents();
        if (m_app->window->size() == size)
            return true;
        *why = QStringLiteral("the window came out %1x%2 after one resize to %3x%4")
                   .arg(m_app->window->width())
                   .arg(m_app->window->height())
                   .arg(size.width())
                   .arg(size.height());
        return false;
    }

    // Nothing left that changes the window by itself: no request out, no work on a pool thread, every fade
    // ended and the event loop drained.
    bool quiet(const HttpClient& client) {
        finishAnimations();
        testsupport::settle();
        return client.requestsInFlight() == 0 && QThreadPool::globalInstance()->activeThreadCount() == 0;
    }

    // The window once it stopped changing: quiet, and then two looks a short while apart that agree, the
    // picture and the widget tree alike (every visible widget's geometry, scrolled out of sight or not, so a
    // card still growing below the fold counts). The while apart is for what a timer still changes.
    QImage settled() {
        QImage last;
        QString lastTree;
        const std::shared_ptr<HttpClient> client = m_app->container->read(httpClientProvider);
        const bool still = testsupport::waitFor(
            [&] {
                if (!quiet(*client)) {
                    last = QImage();
                    return false;
                }
                QImage now = m_app->window->grab().toImage();
                QString tree = widgetTree(m_app->window.get());
                const bool same = !last.isNull() && now == last && tree == lastTree;
                last = std::move(now);
                lastTree = std::move(tree);
                if (!same)
                    QTest::qWait(kStillWindowMs);
                return same;
            },
            4000);
        if (!still)
            qWarning("%s did not settle", qPrintable(router().currentLocation()));
        m_trees[last.cacheKey()] = lastTree;
        return last;
    }

    // The route built from scratch in a face: the page before it is another one, so nothing of it is kept.
    QImage openFresh(const QString& location, const Face& face, QString* why) {
        testsupport::await(router().go(location == QLatin1String("/conta") ? QStringLiteral("/home")
                                                                           : QStringLiteral("/conta")));
        setDark(face.dark);
        if (!resizeTo(face.size, why))
            return {};
        testsupport::await(router().go(location));
        return settled();
    }

    // An application over the signed-in session, starting in the face's theme with the row's report's
    // filters chosen; composed, not shown yet.
    std::unique_ptr<AppOverStandin> makeApp(const Face& face) const {
        AppStart how;
        how.storage = m_storage;
        how.dark = face.dark;
        how.size = face.size;
        how.shown = false;
        if (m_filled)
            how.prepare = [this](ProviderContainer& container) {
                relAlterarFiltros(container, m_filled->relatorio,
                                  [this](RelFiltros& f) { m_filled->choose(f, m_boatIds); });
            };
        return std::make_unique<AppOverStandin>(*m_standin, std::move(how));
    }

    // The row's report's filters chosen in the window's application until the row ends.
    void startRow() {
        m_filled = filledReport(QString::fromUtf8(QTest::currentDataTag()));
        if (!m_filled)
            return;
        m_plainFilters = m_app->container->read(relFiltrosProvider(m_filled->relatorio));
        relAlterarFiltros(*m_app->container, m_filled->relatorio,
                          [this](RelFiltros& f) { m_filled->choose(f, m_boatIds); });
    }

    // A filled row's report shows its figures, not a hint nor a failure: else its filled face went untried.
    QString unfilled() const {
        if (!m_filled)
            return {};
        for (const RelContentStates* states : m_app->window->findChildren<RelContentStates*>())
            if (states->isVisible() && states->shown() == RelContentStates::Shown::Data)
                return {};
        return QStringLiteral("the report shows no data with the filters chosen");
    }

    // The filters as the plain route finds them, with the window on another page.
    void endRow() {
        if (!m_filled)
            return;
        testsupport::await(router().go(QStringLiteral("/conta")));
        m_app->container->set(relFiltrosProvider(m_filled->relatorio), m_plainFilters);
        m_filled = nullptr;
    }

    // The route as the first page of a new window after signing in: nothing of the frame around it, nor
    // of its data, was there before it.
    QImage openAsFirstPage(const QString& location, const Face& face) {
        std::unique_ptr<AppOverStandin> app = makeApp(face);
        app->window->show();
        if (!QTest::qWaitForWindowExposed(app->window.get()))
            qWarning("the new window was not shown");
        std::swap(m_app, app);
        // The start page takes the stored session and moves on (to the sign-in page with the user
        // remembered); the route comes next, as the first page once signed in.
        router().go(QStringLiteral("/"));
        if (!testsupport::waitFor([this] {
                const QString& page = router().current().name;
                return !page.isEmpty() && page != u"splash";
            }))
            qWarning("the start page did not move on");
        testsupport::await(router().go(location));
        const QImage shot = settled();
        std::swap(m_app, app);
        app.reset();
        return shot;
    }

    // The visible widgets under `w`, one per line with their geometry, a label's text and a scroll bar's
    // range: written beside a failing pair's pictures, it names the widget whose size depends on the way
    // there.
    static QString widgetTree(QWidget* w, int depth = 0) {
        if (!w->isVisible())
            return {};
        QString line =
            QString(depth * 2, QLatin1Char(' ')) + QString::fromLatin1(w->metaObject()->className()) +
            QLatin1Char(' ') + w->objectName() +
            QStringLiteral(" %1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
        if (auto* label = qobject_cast<QLabel*>(w))
            line += QStringLiteral(" \"%1\"").arg(label->text().left(40));
        if (auto* bar = qobject_cast<QScrollBar*>(w))
            line += QStringLiteral(" max=%1 value=%2").arg(bar->maximum()).arg(bar->value());
        line += QLatin1Char('\n');
        for (QObject* child : w->children())
            if (auto* c = qobject_cast<QWidget*>(child); c && !c->isWindow())
                line += widgetTree(c, depth + 1);
        return line;
    }

    static void writeText(const QString& path, const QString& text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    QString save(const QString& location, const QString& pair, const QImage& got, const QImage& want,
                 const QImage& diff) {
        QString stem = location.mid(1);
        stem.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        QString pairStem = pair;
        pairStem.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        const QString base = QStringLiteral("%1/%2-%3")
                                 .arg(m_outDir, stem.isEmpty() ? QStringLiteral("root") : stem, pairStem);
        got.save(base + QStringLiteral("-got.png"));
        writeText(base + QStringLiteral("-got.txt"), m_trees.value(got.cacheKey()));
        writeText(base + QStringLiteral("-want.txt"), m_trees.value(want.cacheKey()));
        want.save(base + QStringLiteral("-want.png"));
        if (!diff.isNull())
            diff.save(base + QStringLiteral("-diff.png"));
        return base + QStringLiteral("-diff.png");
    }

    // Runs `check` on the window at every screenful of its page, top to bottom, and puts the page back where
    // it was.
    template <class Check> void forEachScreenful(Check check) {
        QScrollBar* bar = testsupport::pageScrollBar(m_app->window.get());
        const int was = bar ? bar->value() : 0;
        int at = bar ? bar->minimum() : 0;
        for (;;) {
            if (bar) {
                bar->setValue(at);
                QCoreApplication::processEvents();
            }
            check(m_app->window->grab().toImage());
            if (!bar || at >= bar->maximum())
                break;
            at = std::min(bar->maximum(), at + std::max(1, bar->pageStep() * 2 / 3));
        }
        if (bar) {
            bar->setValue(was);
            QCoreApplication::processEvents();
        }
    }

    // The boxes whose left or right edge leaves the one most of them share.
    static QStringList misalignedEdges(const QMap<QString, testsupport::BoxEdges>& edges) {
        QStringList faults;
        for (const bool leftSide : {true, false}) {
            const auto sideOf = [leftSide](const testsupport::BoxEdges& e) {
                return leftSide ? e.left : e.right;
            };
            QMap<int, int> count;
            for (const auto& e : edges)
                if (sideOf(e))
                    ++count[*sideOf(e)];
            int common = 0;
            int most = 0;
            for (auto it = count.cbegin(); it != count.cend(); ++it)
                if (it.value() > most) {
                    most = it.value();
                    common = it.key();
                }
            for (auto it = edges.cbegin(); it != edges.cend(); ++it) {
                const std::optional<int> at = sideOf(it.value());
                if (at && std::abs(*at - common) > 1)
                    faults << QStringLiteral("%1's %2 edge is at x=%3, the page's boxes at x=%4")
                                  .arg(it.key(), leftSide ? QStringLiteral("left") : QStringLiteral("right"))
                                  .arg(*at)
                                  .arg(common);
            }
        }
        return faults;
    }

private Q_SLOTS:
    void initTestCase() {
        testLogHandler = qInstallMessageHandler(quietSizeHints);
        // A blinking text cursor is the one thing on screen that changes by itself.
        QApplication::setCursorFlashTime(0);
        m_outDir = QDir::temp().filePath(
            QStringLiteral("quillmar-faces-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(m_outDir);

        m_standin = std::make_unique<StandinFixture>();
        const QJsonObject o = m_standin->signIn(QStringLiteral("dono"));
        QVERIFY(!o.isEmpty());
        m_tripId = fullTripId(*m_standin, o[QStringLiteral("access_token")].toString());
        QVERIFY2(!m_tripId.isEmpty(),
                 "the demo organisation has no closed trip with expenses, sales and a conference");
        for (const auto& b : itemsOf(getJson(*m_standin, o[QStringLiteral("access_token")].toString(),
                                             QStringLiteral("/v1/barcos"))))
            m_boatIds << b.toObject().value(QStringLiteral("id")).toString();
        QVERIFY2(m_boatIds.size() >= 2, "the demo organisation has fewer than two boats to compare");

        m_storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
        m_storage->saveAuth(testsupport::authFrom(o));

        m_app = makeApp(kWideLight);
        m_app->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app->window.get()));
        // Through the start page, as the application and every new window of the walk start: it takes the
        // stored session, the organisation's name with it.
        router().go(QStringLiteral("/"));
        QVERIFY(testsupport::waitFor([this] {
            const QString& page = router().current().name;
            return !page.isEmpty() && page != u"splash";
        }));
        testsupport::await(router().go(QStringLiteral("/home")));
        QTRY_COMPARE(router().currentLocation(), QStringLiteral("/home"));
    }

    void cleanupTestCase() { m_app.reset(); }

    void routeKeepsItsFace_data() {
        QTest::addColumn<QString>("location");
        int index = 0;
        for (const RouteDefinition& route : appRoutes()) {
            if (index++ % groups != group - 1)
                continue;
            QString location = route.pattern;
            location.replace(QStringLiteral(":id"), m_tripId);
            QTest::newRow(qPrintable(route.pattern)) << location;
        }
        for (const FilledReport& r : kFilledReports)
            if (index++ % groups == group - 1)
                QTest::addRow("%s (filled)", r.route) << QString::fromLatin1(r.route);
    }

    void routeKeepsItsFace() {
        QFETCH(QString, location);
        startRow();
        auto end = qScopeGuard([this] { endRow(); });
        QString why;
        struct Step {
            QString pair;
            QImage got;
            QString want;
        };
        QList<Step> steps;
        // Opened in each face from scratch, then taken through changes of width and theme; every stop is
        // compared with the route opened from scratch where it stopped.
        QMap<QString, QImage> fresh;
        const auto walk = [&](const Face& start, QList<const Face*> path) {
            fresh[QString::fromLatin1(start.name)] = openFresh(location, start, &why);
            if (!why.isEmpty())
                return;
            const Face* at = &start;
            QString trail = QStringLiteral("opened %1").arg(QString::fromLatin1(start.name));
            for (const Face* next : path) {
                if (next->dark != at->dark)
                    setDark(next->dark);
                if (next->size != at->size && !resizeTo(next->size, &why))
                    return;
                trail += QStringLiteral(", then %1").arg(QString::fromLatin1(next->name));
                steps.append({QStringLiteral("%1 vs opened %2").arg(trail, QString::fromLatin1(next->name)),
                              settled(), QString::fromLatin1(next->name)});
                at = next;
            }
        };
        walk(kNarrowDark, {&kWideDark, &kWideLight, &kNarrowLight});
        QVERIFY2(why.isEmpty(), qPrintable(location + QStringLiteral(": ") + why));
        if (router().currentLocation() != location)
            QSKIP(qPrintable(location + QStringLiteral(" leads to ") + router().currentLocation() +
                             QStringLiteral(" for the account owner")));
        QVERIFY2(unfilled().isEmpty(), qPrintable(location + QStringLiteral(": ") + unfilled()));
        walk(kWideLight, {&kNarrowLight, &kNarrowDark, &kWideDark});
        QVERIFY2(why.isEmpty(), qPrintable(location + QStringLiteral(": ") + why));
        walk(kNarrowLight, {&kNarrowDark, &kWideDark});
        QVERIFY2(why.isEmpty(), qPrintable(location + QStringLiteral(": ") + why));
        walk(kWideDark, {&kNarrowDark, &kNarrowLight});
        QVERIFY2(why.isEmpty(), qPrintable(location + QStringLiteral(": ") + why));
        for (const Face* face : {&kWideLight, &kWideDark, &kNarrowLight, &kNarrowDark})
            steps.append({QStringLiteral("first page of a new window at %1 vs opened %1")
                              .arg(QString::fromLatin1(face->name)),
                          openAsFirstPage(location, *face), QString::fromLatin1(face->name)});
        // The wide face is light whatever the theme.
        steps.append({QStringLiteral("opened 1280 dark vs opened 1280 light (the wide face is always light)"),
                      fresh.value(QString::fromLatin1(kWideDark.name)),
                      QString::fromLatin1(kWideLight.name)});

        QStringList failures;
        for (const Step& s : steps) {
            const QImage want = fresh.value(s.want);
            const Difference d = compare(s.got, want);
            if (d.pixels > kPixelTolerance)
                failures << QStringLiteral("%1: %2 pixels differ, see %3")
                                .arg(s.pair)
                                .arg(d.pixels)
                                .arg(save(location, s.pair, s.got, want, d.diff));
        }
        const char* known = knownFault(QTest::currentDataTag());
        if (known)
            QEXPECT_FAIL("", known, Continue);
        QVERIFY2(failures.isEmpty(),
                 qPrintable(location + QStringLiteral(" changes with how its face was reached:\n  ") +
                            failures.join(QStringLiteral("\n  "))));
    }

    void routeReadsWell_data() { routeKeepsItsFace_data(); }

    // In every face, every text of the route stands out from what is behind it and shows whole (elided only
    // where no room is left for it), and the boxes down its column share their left and right edges.
    void routeReadsWell() {
        QFETCH(QString, location);
        startRow();
        auto end = qScopeGuard([this] { endRow(); });
        QStringList faults;
        for (const Face* face : {&kWideLight, &kWideDark, &kNarrowLight, &kNarrowDark}) {
            QString why;
            openFresh(location, *face, &why);
            QVERIFY2(why.isEmpty(), qPrintable(location + QStringLiteral(": ") + why));
            if (router().currentLocation() != location)
                QSKIP(qPrintable(location + QStringLiteral(" leads to ") + router().currentLocation() +
                                 QStringLiteral(" for the account owner")));
            QVERIFY2(unfilled().isEmpty(), qPrintable(location + QStringLiteral(": ") + unfilled()));
            const QString in = QString::fromLatin1(face->name) + QStringLiteral(": ");
            QMap<QString, testsupport::BoxEdges> edges;
            forEachScreenful([&](const QImage& grab) {
                for (const QString& f : testsupport::contrastFaults(m_app->window.get(), grab))
                    faults << in + f;
                for (const QString& f : testsupport::cutTextFaults(m_app->window.get()))
                    faults << in + f;
                const auto seen = testsupport::pageBoxEdges(m_app->window.get(), grab);
                for (auto it = seen.cbegin(); it != seen.cend(); ++it)
                    if (!edges.contains(it.key()))
                        edges.insert(it.key(), it.value());
            });
            for (const QString& f : misalignedEdges(edges))
                faults << in + f;
        }
        faults.removeDuplicates();
        // The faults still known on this route are told apart; one no longer seen must leave the list.
        const QByteArray route = QTest::currentDataTag();
        for (const KnownReadingFault& known : kKnownReadingFaults) {
            if (route != known.route)
                continue;
            const QString fragment = QString::fromUtf8(known.fault);
            const qsizetype before = faults.size();
            faults.removeIf([&](const QString& f) { return f.contains(fragment); });
            if (faults.size() == before)
                faults << QStringLiteral(
                              "the known fault \"%1\" (%2) is no longer seen: take it off the list")
                              .arg(fragment, QString::fromUtf8(known.why));
            else
                qInfo("known, left: %s (%s)", known.fault, known.why);
        }
        for (const QString& f : std::as_const(faults))
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 reads badly in %2 places (listed above)")
                                                  .arg(location)
                                                  .arg(faults.size())));
    }
};

int main(int argc, char** argv) {
    testsupport::RowShare share = testsupport::takeRowShare(argc, argv);
    group = share.group;
    groups = share.groups;
    QApplication app(share.count, share.args.data());
    TstFaceInvariant test;
    return QTest::qExec(&test, share.count, share.args.data());
}

#include "tst_face_invariant.moc"
