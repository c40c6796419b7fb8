/*
 * Checks the app's route table, the Router that navigates by it and the pages QuillmarApp builds
 * from the result. The table tests match a location and compare the route's name, frame, arguments
 * and permission target. The navigation tests drive go, push and pop and read the outcome from
 * currentLocation() and depth(). A push ends only when its page goes away, so they start it, wait
 * for the depth to grow, remove the page and only then await the push. The window tests look at
 * the widgets for missing, unbuilt and failing pages.
 */
#include "app/app_routes.h"
#include "app/not_found_screen.h"
#include "app/placeholder_screen.h"
#include "app/quillmar_app.h"
#include "core/permissions/app_permission.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QVariantMap>

namespace {
// Suspends for one turn of a 1 ms timer, so that a redirect or leave check built on it really
// gives control back to the event loop. The timer lives in the coroutine frame and so outlasts the
// wait.
QCoro::Task<void> tick() {
    QTimer t;
    t.start(1);
    co_await t;
}
} // namespace

// Holds no members and has no init: each test makes its own router or app, and no history,
// redirect or leave check carries over.
class TstRouter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // shell tells whether the page is framed by the app's shell, arguments is the full map parsed
    // from path and query, and target is the permission text. The target is empty for the routes
    // outside the shell and for the account pages.
    void everyRouteParsesItsLocation_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shell");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QString>("target");

        const QVariantMap none;
        auto trip = [](const char* id) { return QVariantMap{{"viagemId", QString::fromLatin1(id)}}; };
        // The key is present with an invalid QVariant. This is not the same as none: the maps are
        // compared whole, so a route that can take a trip must report viagemId even when it has
        // none.
        const QVariantMap noTrip{{"viagemId", QVariant()}};
        // Takes the map by value, so adding a flag for one row leaves noTrip as it was for the
        // others.
        auto with = [](QVariantMap m, const char* k, QVariant v) {
            m.insert(QString::fromLatin1(k), v);
            return m;
        };
        QTest::newRow("splash") << "/"
                                << "splash" << false << none << "";
        QTest::newRow("login") << "/login"
                               << "login" << false << none << "";
        QTest::newRow("encerrada") << "/conta-encerrada"
                                   << "conta-encerrada" << false << none << "";
        QTest::newRow("atualizacao") << "/atualizacao-obrigatoria"
                                     << "atualizacao-obrigatoria" << false << none << "";
        // The query is accepted but does not show up among the arguments.
        QTest::newRow("sem-permissao") << "/sem-permissao?from=%2Fhome"
                                       << "sem-permissao" << false << none << "";
        QTest::newRow("home") << "/home"
                              << "home" << true << none << "painel/-/ver";
        // The query changes the permission too: nova=1 asks for "criar", while the rows below
        // without it ask for "ver". The tab arrives as the number 2, not as text.
        QTest::newRow("viagens tab 2 nova")
            << "/viagens?tab=2&nova=1"
            << "viagens" << true << QVariantMap{{"abrirNovaViagem", true}, {"tabInicial", 2}}
            << "vendas/viagens/criar";
        // A tab that is not a number falls back to 0, and so does the empty one in the next row.
        QTest::newRow("viagens tab abc")
            << "/viagens?tab=abc"
            << "viagens" << true << QVariantMap{{"abrirNovaViagem", false}, {"tabInicial", 0}}
            << "vendas/viagens/ver";
        // Only the exact value 1 counts here; nova=2 leaves the flag false and the target at
        // "ver".
        QTest::newRow("viagens nova=2")
            << "/viagens?nova=2&tab="
            << "viagens" << true << QVariantMap{{"abrirNovaViagem", false}, {"tabInicial", 0}}
            << "vendas/viagens/ver";
        QTest::newRow("detalhe") << "/viagem-detalhe/abc-1"
                                 << "viagem-detalhe" << true << trip("abc-1") << "vendas/viagem-detalhe/ver";
        QTest::newRow("producao") << "/viagens/42/producao"
                                  << "viagem-producao" << true << trip("42") << "vendas/producao/ver";
        QTest::newRow("conferencia") << "/viagens/42/conferencia"
                                     << "viagem-conferencia" << true << trip("42")
                                     << "vendas/conferencia/ver";
        QTest::newRow("vendas id") << "/viagens/42/vendas"
                                   << "viagem-vendas" << true << trip("42") << "vendas/vendas/ver";
        QTest::newRow("lancar id nova") << "/viagens/42/vendas-lancar?nova=1"
                                        << "viagem-vendas-lancar" << true
                                        << with(trip("42"), "abrirNovaVenda", true) << "vendas/vendas/lancar";
        QTest::newRow("consolidacao id")
            << "/viagens/42/vendas-consolidacao"
            << "viagem-vendas-consolidacao" << true << trip("42") << "vendas/vendas-consolidacao/ver";
        // On the finance routes the flag is set by the word "despesa"; the next row shows that
        // nova=1 does not set it.
        QTest::newRow("financeiro despesa")
            << "/viagens/42/financeiro?nova=despesa"
            << "viagem-financeiro-detalhe" << true << with(trip("42"), "abrirNovaDespesa", true)
            << "financeiro/viagem-financeiro/ver";
        QTest::newRow("financeiro nova=1")
            << "/viagens/42/financeiro?nova=1"
            << "viagem-financeiro-detalhe" << true << with(trip("42"), "abrirNovaDespesa", false)
            << "financeiro/viagem-financeiro/ver";
        QTest::newRow("dre id") << "/viagens/42/dre"
                                << "viagem-dre" << true << trip("42") << "financeiro/dre/ver";
        QTest::newRow("producao") << "/producao"
                                  << "producao" << true << noTrip << "vendas/producao/ver";
        QTest::newRow("conferencia") << "/conferencia"
                                     << "conferencia" << true << noTrip << "vendas/conferencia/ver";
        QTest::newRow("vendas") << "/vendas"
                                << "vendas" << true << noTrip << "vendas/vendas/ver";
        // Same query as "lancar id nova", but there is no trip in the path, so the flag stays
        // false.
        QTest::newRow("lancar sem viagem")
            << "/vendas-lancar?nova=1"
            << "vendas-lancar" << true << with(noTrip, "abrirNovaVenda", false) << "vendas/vendas/lancar";
        QTest::newRow("consolidacao")
            << "/vendas-consolidacao"
            << "vendas-consolidacao" << true << noTrip << "vendas/vendas-consolidacao/ver";
        QTest::newRow("viagem-financeiro")
            << "/viagem-financeiro?nova=despesa"
            << "viagem-financeiro" << true << with(noTrip, "abrirNovaDespesa", true)
            << "financeiro/viagem-financeiro/ver";
        QTest::newRow("financeiro section")
            << "/financeiro?section=caixa"
            << "financeiro" << true << QVariantMap{{"abrirNovaDespesa", false}, {"section", "caixa"}}
            << "financeiro/financeiro/ver";
        // Without a section the key is still there, holding an invalid QVariant.
        QTest::newRow("financeiro plain")
            << "/financeiro"
            << "financeiro" << true << QVariantMap{{"abrirNovaDespesa", false}, {"section", QVariant()}}
            << "financeiro/financeiro/ver";
        QTest::newRow("dre") << "/dre"
                             << "dre" << true << noTrip << "financeiro/dre/ver";
        // Routes whose name is also their path and which take no arguments, as pairs of name and
        // target. The target need not repeat the name: "despesas-viagens" checks the same
        // permission as "viagem-financeiro", and "conta" has none.
        const char* plain[][2] = {{"caixa", "financeiro/caixa/ver"},
                                  {"receber", "financeiro/receber/ver"},
                                  {"pagar", "financeiro/pagar/ver"},
                                  {"despesas-viagens", "financeiro/viagem-financeiro/ver"},
                                  {"despesas-avulsas", "financeiro/despesa-avulsa/ver"},
                                  {"consolidado", "relatorios/consolidado/ver"},
                                  {"caixa-13", "painel/caixa-13/ver"},
                                  {"caixa-ferias", "painel/caixa-ferias/ver"},
                                  {"caixa-manut", "painel/caixa-manut/ver"},
                                  {"relatorios", "relatorios/relatorios/ver"},
                                  {"rel-viagem", "relatorios/rel-viagem/ver"},
                                  {"rel-periodo", "relatorios/rel-periodo/ver"},
                                  {"rel-barco", "relatorios/rel-barco/ver"},
                                  {"rel-caixas", "relatorios/rel-caixas/ver"},
                                  {"rel-pescador", "relatorios/rel-pescador/ver"},
                                  {"rel-cliente", "relatorios/rel-cliente/ver"},
                                  {"rel-fornecedor", "relatorios/rel-fornecedor/ver"},
                                  {"rel-vales-retiradas", "relatorios/rel-vales-retiradas/ver"},
                                  {"rel-producao", "relatorios/rel-producao/ver"},
                                  {"rel-fiscal", "relatorios/rel-fiscal/ver"},
                                  {"rel-anual", "relatorios/rel-anual/ver"},
                                  {"ajustes", "ajustes/-/ver admin"},
                                  {"conta", ""},
                                  {"acerto", "painel/acerto/ver"},
                                  {"acerto-detalhe", "painel/acerto-detalhe/ver"},
                                  {"acerto-receptor", "painel/acerto-receptor/ver"},
                                  {"acerto-bonus", "painel/acerto-bonus/ver"},
                                  {"acerto-fechado", "relatorios/acerto-fechado/ver"},
                                  {"decimo-quarto", "painel/decimo-quarto/ver"},
                                  {"manut-fechamento", "painel/manut-fechamento/ver"}};
        // {"caixa", "financeiro/caixa/ver"} becomes the location /caixa, the name caixa, a shell
        // page and an empty argument map.
        for (const auto& p : plain)
            QTest::newRow(p[0]) << QStringLiteral("/") + QString::fromLatin1(p[0])
                                << QString::fromLatin1(p[0]) << true << none << QString::fromLatin1(p[1]);
        QTest::newRow("exportar") << "/conta/exportar"
                                  << "conta-exportar" << true << none << "";
        QTest::newRow("excluir") << "/conta/excluir"
                                 << "conta-excluir" << true << none << "";
    }

    void everyRouteParsesItsLocation() {
        QFETCH(QString, location);
        QFETCH(QString, name);
        QFETCH(bool, shell);
        QFETCH(QVariantMap, arguments);
        QFETCH(QString, target);
        Router router(appRoutes());
        const auto state = router.match(location);
        QCOMPARE(state.name, name);
        const auto* def = router.definitionFor(state);
        // Stops the row here when there is no definition, before the pointer is used below.
        QVERIFY(def);
        QCOMPARE(def->frame == RouteFrame::Shell, shell);
        // Called for every row, so a route without arguments still needs a function here, one that
        // returns an empty map.
        QCOMPARE(def->arguments(state), arguments);
        QCOMPARE(appRouteTargetText(name, state), target);
    }

    void tableHasEveryRouteOnce() {
        const auto routes = appRoutes();
        // The parsing table above covers the same set: 23 different names in its single rows, 30
        // in plain and the two under /conta make 55. A new route needs a row there and a higher
        // number in both checks here.
        QCOMPARE(routes.size(), std::size_t(55));
        QSet<QString> names;
        for (const auto& r : routes)
            names.insert(r.name);
        // The set drops repeats, so two routes sharing a name would leave 54.
        QCOMPARE(names.size(), 55);
    }

    void unknownOrIncompleteLocationsMatchNothing_data() {
        QTest::addColumn<QString>("location");
        // The path ends in an empty segment, and an empty id must not count as an id.
        QTest::newRow("missing id") << "/viagem-detalhe/";
        QTest::newRow("unknown") << "/nada";
        // A route has to match the whole path; /viagens/42/producao on its own would be found.
        QTest::newRow("extra segment") << "/viagens/42/producao/x";
    }
    void unknownOrIncompleteLocationsMatchNothing() {
        QFETCH(QString, location);
        Router router(appRoutes());
        QVERIFY(!router.match(location).matched());
    }

    void acertoFocusIsKeptAcrossVisits() {
        // Declared before the app, so it is destroyed after it.
        ProviderContainer c;
        QuillmarApp app(c);
        // The value of foco goes from the query into acertoFocoProvider, where the page can find
        // it on later visits.
        testsupport::await(app.router().go(QStringLiteral("/acerto?foco=dono")));
        QCOMPARE(c.read(acertoFocoProvider), std::optional<QString>(QStringLiteral("dono")));
        testsupport::await(app.router().go(QStringLiteral("/home")));
        // This visit has no foco in its query, which must leave the stored value alone and not
        // clear it.
        testsupport::await(app.router().go(QStringLiteral("/acerto")));
        QCOMPARE(c.read(acertoFocoProvider), std::optional<QString>(QStringLiteral("dono")));
    }

    void redirectChainLongerThanFiveIsARoutingError() {
        Router router(appRoutes());
        router.setRedirect([](QString location) -> QCoro::Task<std::optional<QString>> {
            co_await tick();
            // /r0 → /r1 → … : never settles.
            const int n = location.mid(2).toInt();
            // "/r3" without its first two characters is 3, so the answer is "/r4". Each hop names
            // a new location, and without a limit on the chain go would never finish.
            co_return QStringLiteral("/r%1").arg(n + 1);
        });
        testsupport::await(router.go(QStringLiteral("/r0")));
        // Giving up still ends the navigation normally: go returns, and the current state matches
        // no route and carries the error text.
        QVERIFY(!router.current().matched());
        QVERIFY(!router.current().routingError.isEmpty());

        int calls = 0;
        // Replaces the endless redirect on the same router, which also shows that it can navigate
        // again after a routing error. nullopt means the location stands.
        router.setRedirect([&calls](QString location) -> QCoro::Task<std::optional<QString>> {
            ++calls;
            if (location == QLatin1String("/home"))
                co_return QStringLiteral("/login");
            co_return std::nullopt;
        });
        testsupport::await(router.go(QStringLiteral("/home")));
        QCOMPARE(router.currentLocation(), QStringLiteral("/login"));
        QCOMPARE(calls, 2); // the redirect runs again on the redirected location
    }

    void pushAndPopHandBackAResult() {
        Router router(appRoutes());
        testsupport::await(router.go(QStringLiteral("/home")));
        std::optional<QVariant> result;
        // The router and the place for the result are passed as parameters because those are
        // copied into the coroutine frame; captures would stay in the lambda object.
        auto pushed = [](Router* r, std::optional<QVariant>* out) -> QCoro::Task<void> {
            *out = co_await r->push(QStringLiteral("/viagens"));
        };
        auto task = pushed(&router, &result);
        // The pop must not come before the page is on the stack, or it would act on /home.
        QTRY_COMPARE(router.depth(), 2);
        router.pop(QStringLiteral("feito"));
        testsupport::await(std::move(task));
        // value() throws if push never came back, so a lost result cannot pass for an empty one.
        QCOMPARE(result.value(), QVariant(QStringLiteral("feito")));
        QCOMPARE(router.currentLocation(), QStringLiteral("/home"));
    }

    // A page with something unsaved asks before any way out of it: go (the side bar, the logo), pop
    // ("Voltar") and a way out that is no navigation (the sign-out asks mayLeave first). Refused, the page
    // stays; agreed, it goes. A way out that cannot wait (an ended session) leaves unasked, and the check
    // lapses with its owner and does not follow the user onto a page pushed over it.
    void leavingAsksThePageOnTop_data() {
        // saida picks the way out, responde is the page's answer, perguntas how often it must be
        // asked and fica the location afterwards.
        QTest::addColumn<QString>("saida");
        QTest::addColumn<bool>("responde");
        QTest::addColumn<int>("perguntas");
        QTest::addColumn<QString>("fica");
        QTest::newRow("go, refused") << "go" << false << 1 << "/viagens";
        QTest::newRow("go, agreed") << "go" << true << 1 << "/home";
        QTest::newRow("pop, refused") << "pop" << false << 1 << "/viagens";
        QTest::newRow("pop, agreed") << "pop" << true << 1 << "/financeiro";
        QTest::newRow("sign-out, refused") << "mayLeave" << false << 1 << "/viagens";
        // The check would refuse, yet the location changes and the question count is 0, so the
        // answer was never sought.
        QTest::newRow("an ended session") << "goNow" << false << 0 << "/login";
        QTest::newRow("its owner gone") << "ownerGone" << false << 0 << "/home";
        QTest::newRow("a page pushed over it") << "pushedOver" << false << 0 << "/viagens";
    }
    void leavingAsksThePageOnTop() {
        QFETCH(QString, saida);
        QFETCH(bool, responde);
        QFETCH(int, perguntas);
        QFETCH(QString, fica);
        Router router(appRoutes());
        // /financeiro lies under /viagens, so an agreed pop can be told from an agreed go: the
        // first ends on /financeiro, the second on /home.
        testsupport::await(router.go(QStringLiteral("/financeiro")));
        auto push = [](Router* r, QString to) -> QCoro::Task<void> { co_await r->push(to); };
        // Kept but never awaited: where leaving is refused the page stays, and its result would
        // not come.
        auto pushed = push(&router, QStringLiteral("/viagens"));
        QTRY_COMPARE(router.depth(), 2);
        // Held by a pointer so that the "ownerGone" case can destroy it in the middle of the test.
        auto dono = std::make_unique<QObject>();
        // Questions and answers are counted apart because the check suspends between them; a
        // question already asked may still be unanswered.
        int feitas = 0;
        int respondidas = 0;
        // The coroutine is a static function with its own parameters, so a running question does
        // not depend on the lambda handed to the router.
        struct Pergunta {
            static QCoro::Task<bool> responder(int* feitas, int* respondidas, bool resposta) {
                ++*feitas;
                co_await tick();
                ++*respondidas;
                co_return resposta;
            }
        };
        // Set only now that /viagens is on top, since the check belongs to the page showing at
        // that moment.
        router.setLeaveCheck(dono.get(), [&feitas, &respondidas, responde] {
            return Pergunta::responder(&feitas, &respondidas, responde);
        });
        if (saida == QLatin1String("go")) {
            testsupport::await(router.go(QStringLiteral("/home")));
        } else if (saida == QLatin1String("pop")) {
            router.pop();
            // pop() gives nothing to await. A refused pop changes no location either, so the test
            // waits for the answer and then lets the router act on it.
            QTRY_COMPARE(respondidas, 1);
            testsupport::settle();
        } else if (saida == QLatin1String("mayLeave")) {
            // Asks without navigating; the caller decides what to do with the answer.
            QCOMPARE(testsupport::await(router.mayLeave()), responde);
        } else if (saida == QLatin1String("goNow")) {
            testsupport::await(router.go(QStringLiteral("/login"), Router::Leaving::Now));
        } else if (saida == QLatin1String("ownerGone")) {
            dono.reset();
            // With the owner destroyed the check no longer applies, and go proceeds although the
            // answer would have been no.
            testsupport::await(router.go(QStringLiteral("/home")));
        } else {
            auto over = push(&router, QStringLiteral("/vendas"));
            QTRY_COMPARE(router.depth(), 3);
            // Takes /vendas off again, from depth 3 to 2. The check belongs to /viagens underneath
            // and must stay silent.
            router.pop();
            QTRY_COMPARE(router.depth(), 2);
        }
        QCOMPARE(feitas, perguntas);
        QCOMPARE(router.currentLocation(), fica);
    }

    // Pages pushed on pages pushed for a result hand each caller its own result, innermost first; each
    // caller's wait is released once, after its resumption ran.
    void nestedPushesHandEachCallerItsOwnResult() {
        Router router(appRoutes());
        testsupport::await(router.go(QStringLiteral("/home")));
        std::optional<QVariant> outer, inner;
        auto pushed = [](Router* r, QString to, std::optional<QVariant>* out) -> QCoro::Task<void> {
            *out = co_await r->push(to);
        };
        // Two waits are open at once from here on, outer for /viagens and inner for /vendas, each
        // with its own place for the result.
        auto first = pushed(&router, QStringLiteral("/viagens"), &outer);
        QTRY_COMPARE(router.depth(), 2);
        auto second = pushed(&router, QStringLiteral("/vendas"), &inner);
        QTRY_COMPARE(router.depth(), 3);
        router.pop(QStringLiteral("de dentro"));
        testsupport::await(std::move(second));
        QCOMPARE(inner.value(), QVariant(QStringLiteral("de dentro")));
        // The first pop must answer the inner caller alone; the outer one is still waiting while
        // its page shows.
        QVERIFY(!outer);
        // A list shows that a compound value reaches the caller unchanged, just as the plain text
        // did.
        router.pop(QVariantList{1, QStringLiteral("de fora")});
        testsupport::await(std::move(first));
        QCOMPARE(outer.value(), QVariant(QVariantList{1, QStringLiteral("de fora")}));
        QCOMPARE(router.currentLocation(), QStringLiteral("/home"));
    }

    // A page pushed for a result and then replaced by `go` hands back nothing, once, and the router
    // goes on working.
    void replacingAPushedPageEndsItsWait() {
        Router router(appRoutes());
        testsupport::await(router.go(QStringLiteral("/home")));
        std::optional<QVariant> result;
        auto pushed = [](Router* r, std::optional<QVariant>* out) -> QCoro::Task<void> {
            *out = co_await r->push(QStringLiteral("/viagens"));
        };
        auto task = pushed(&router, &result);
        QTRY_COMPARE(router.depth(), 2);
        // Both pushes write to the same result. That is enough here, because each of them is
        // expected to end with the same empty answer.
        auto second = pushed(&router, &result);
        QTRY_COMPARE(router.depth(), 3);
        // go replaces the whole stack of three pages, which has to release both waits; otherwise
        // the two awaits below would hang.
        testsupport::await(router.go(QStringLiteral("/login")));
        testsupport::await(std::move(task));
        testsupport::await(std::move(second));
        QVERIFY(result.has_value());
        // The optional is filled, so push did return, but the QVariant in it is invalid: the page
        // went away without a result.
        QVERIFY(!result->isValid());
        // A few turns of the event loop give a second, late resumption of either caller the chance
        // to show itself before the router is used again.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        testsupport::await(router.go(QStringLiteral("/home")));
        QCOMPARE(router.currentLocation(), QStringLiteral("/home"));
        QCOMPARE(router.depth(), 1);
    }

    void newerNavigationSupersedesOneWaitingForItsRedirect() {
        Router router(appRoutes());
        // Only /home is slow: its redirect takes 50 ms, while /login is accepted at once and so
        // overtakes it.
        router.setRedirect([](QString location) -> QCoro::Task<std::optional<QString>> {
            if (location == QLatin1String("/home")) {
                QTimer t;
                t.start(50);
                co_await t;
            }
            co_return std::nullopt;
        });
        // A QCoro task starts running when it is called, so this navigation is already waiting on
        // its timer when the next one begins.
        auto slow = router.go(QStringLiteral("/home"));
        testsupport::await(router.go(QStringLiteral("/login")));
        // Waited for on purpose: the late answer for /home must have arrived and been dropped
        // before the location is checked.
        testsupport::await(std::move(slow));
        QCOMPARE(router.currentLocation(), QStringLiteral("/login"));
        QCOMPARE(router.depth(), 1);
    }

    // A location that matches no route opens inside the shell, and "Voltar" leaves it: to the page before
    // when there is one, else to the first screen the signed-in role may open.
    void notFoundPageSitsInTheShellAndLeadsBack_data() {
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QString>("expected"); // empty: the role's landing route
        QTest::newRow("pushed over a screen") << true << "/financeiro";
        QTest::newRow("opened directly") << false << "";
    }
    void notFoundPageSitsInTheShellAndLeadsBack() {
        QFETCH(bool, pushed);
        QFETCH(QString, expected);
        // Kept in memory, so the test leaves the machine's own secure storage alone.
        auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
        SecureStorageService::Auth auth;
        auth.token = QStringLiteral("t");
        auth.papel = QStringLiteral("mestre");
        storage->saveAuth(auth);
        // The empty permission map is supplied directly, with no request, so what may be opened
        // depends on the role stored above.
        ProviderContainer c({secureStorageProvider.overrideWithValue(storage),
                             minhasPermissoesProvider.overrideWith(
                                 [](Ref) -> QCoro::Task<PermissionMap> { co_return PermissionMap{}; })});
        // The map is loaded before the app exists, so it is already there when "Voltar" needs a
        // landing route.
        testsupport::await(c.future(minhasPermissoesProvider));
        // The landing route comes from the app's own function, with the same map and role, so a
        // change in the role's first screen does not break this test.
        if (expected.isEmpty())
            expected = initialRouteForPermissions(PermissionMap{}, false, QStringLiteral("mestre"));
        QVERIFY(!expected.isEmpty());
        QuillmarApp app(c);
        // The page becomes a child of the shell widget, which then deletes it. The object name
        // lets the test recognise the frame.
        app.setShellFactory([](QWidget* page, const RouteContext&) -> QWidget* {
            auto* shell = new QWidget;
            shell->setObjectName(QStringLiteral("shell"));
            page->setParent(shell);
            return shell;
        });
        std::optional<QCoro::Task<QVariant>> popped; // answers when the pushed page pops
        if (pushed) {
            testsupport::await(app.router().go(QStringLiteral("/financeiro")));
            // Not awaited, since it answers only when the button below removes the page. The
            // optional keeps the task until then.
            popped.emplace(app.router().push(QStringLiteral("/nada-aqui")));
        } else {
            testsupport::await(app.router().go(QStringLiteral("/nada-aqui")));
        }
        QTRY_COMPARE(app.router().currentLocation(), QStringLiteral("/nada-aqui"));
        QCOMPARE(app.currentPage()->objectName(), QStringLiteral("shell"));
        // Searching below the shell proves that the not-found page sits inside the frame and did
        // not take its place.
        auto* page = app.currentPage()->findChild<NotFoundScreen*>();
        QVERIFY(page);
        QCOMPARE(page->voltarButton()->text(), QStringLiteral("Voltar"));
        QTest::mouseClick(page->voltarButton(), Qt::LeftButton);
        QTRY_COMPARE(app.router().currentLocation(), expected);
        // Both ways end with one page: the pushed one is popped from 2 to 1, the other is replaced
        // by the landing route.
        QCOMPARE(app.router().depth(), 1);
    }

    void windowShowsPlaceholderNotFoundAndErrorPanel() {
        ProviderContainer c;
        QuillmarApp app(c);
        // A screen not built yet: the app's own definition of a route with arguments, minus its builder.
        const QString location = QStringLiteral("/viagens/42/financeiro?nova=despesa");
        const RouteState parsed = app.router().match(location);
        // A copy, so that taking out the builder does not alter the definition the router holds.
        RouteDefinition unbuilt = *app.router().definitionFor(parsed);
        unbuilt.build = nullptr;
        // The page has no parent here, so the test owns it and deletes it.
        std::unique_ptr<QWidget> page(
            QuillmarApp::buildPage(RouteContext{c, app.router(), parsed}, &unbuilt));
        QCOMPARE(page->objectName(), QStringLiteral("placeholder:viagem-financeiro-detalhe"));
        // The page names the screen in words; the parsed arguments stay out of sight.
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("placeholderText"))->text(),
                 QStringLiteral("Em construção"));
        // describe() puts the arguments into text: nova=despesa was parsed as true and is written
        // as "sim".
        QVERIFY(PlaceholderScreen::describe(parsed, unbuilt.arguments(parsed))
                    .contains(QStringLiteral("abrirNovaDespesa: sim")));

        testsupport::await(app.router().go(QStringLiteral("/viagem-detalhe/")));
        // No shell factory is set in this test, so the not-found page is the current page itself
        // and not a child of a frame.
        QCOMPARE(app.currentPage()->objectName(), QStringLiteral("notFoundPage"));

        // A definition with no argument function and a builder that throws, in a router that knows
        // no other route.
        RouteDefinition broken{
            QStringLiteral("/x"), QStringLiteral("x"), RouteFrame::Bare, nullptr,
            [](const RouteContext&, const QVariantMap&) -> QWidget* { throw std::runtime_error("quebrou"); }};
        Router router({broken});
        const auto state = router.match(QStringLiteral("/x"));
        std::unique_ptr<QWidget> panel(QuillmarApp::buildPage(RouteContext{c, router, state}, &broken));
        // The exception must not leave buildPage; a panel with its message takes the page's place.
        QCOMPARE(panel->objectName(), QStringLiteral("errorPanel"));
        auto* text = panel->findChild<QLabel*>(QStringLiteral("errorPanelText"));
        // The text is the fixed heading, the exception's what() on the next line and two line
        // breaks, compared exactly.
        QCOMPARE(text->text(), QStringLiteral("❌ WIDGET ERROR\nquebrou\n\n"));
    }
};

// The tests from leaving the not-found page onward create widgets, which need the QApplication
// that this macro sets up in a Qt Widgets build.
QTEST_MAIN(TstRouter)
#include "tst_router.moc"
