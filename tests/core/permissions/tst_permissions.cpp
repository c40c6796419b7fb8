/*
 * Holds the permission rules to tables of worked cases: whether a role, an owner flag and an
 * optional stored map open a target, which target guards a location, where a user lands first, and
 * how a refused location is carried along. Small parsers turn the compact cells into targets and
 * maps. The route tests build a Router from the app's route table and compare the guard's answer
 * with the target that table writes. Fixed counts of targets and routes make an addition to either
 * show up here.
 */
#include "app/app_routes.h"
#include "core/permissions/app_permission.h"
#include "core/permissions/blocked_location.h"
#include "core/permissions/permission_catalogue.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <QTest>

namespace {

// "modulo/tela/acao", "-" for no screen, a trailing "!" for admin only.
AppPermissionTarget parseTarget(const QString& text) {
    QString t = text;
    // The mark is cut off before the split, or it would stay in the action. "ajustes/-/ver!"
    // becomes the module "ajustes", no screen, the action "ver" and the admin-only flag.
    const bool adminOnly = t.endsWith(u'!');
    if (adminOnly)
        t.chop(1);
    const QStringList parts = t.split(u'/');
    // The cells have to hold exactly three parts, since the code below indexes them directly. "-"
    // must be written for a missing screen; leaving it out would shift the action.
    Q_ASSERT(parts.size() == 3);
    std::optional<QString> tela;
    if (parts[1] != u"-")
        tela = parts[1];
    return {parts[0], tela, parts[2], adminOnly};
}

// A map whose "painel" holds every catalogue action set to `valor`, and `mais` screens of its own.
QByteArray todoPainel(bool valor, const char* mais = nullptr) {
    QJsonObject telas;
    // The screens come from the catalogue itself, so the map still covers all of them when one is
    // added there. The module's pointer is used unchecked, so "painel" has to be in the catalogue.
    for (const PermTela& t : perm_catalogo::modulo(QStringLiteral("painel"))->telas) {
        QJsonObject acoes;
        for (const QString& a : t.acoes)
            acoes.insert(a, valor);
        telas.insert(t.key, acoes);
    }
    QByteArray json = QJsonDocument(QJsonObject{{"painel", telas}}).toJson(QJsonDocument::Compact);
    if (mais) {
        // Compact JSON ends here in "}}", one brace for the module and one for the whole map.
        // Cutting both reopens the module, so the extra screen lands inside it before the braces
        // are put back. The comma needs at least one screen in front of it.
        json.chop(2);
        json += QByteArray(",") + mais + "}}";
    }
    return json;
}

// "null" means no map at all.
std::optional<PermissionMap> parseMap(const QByteArray& json) {
    // Having no map is a different case from the empty map "{}": a role without defaults gets the
    // dashboard in the first and nothing in the second. The text is caught before parsing because
    // QJsonDocument takes an object or an array at the top level.
    if (json == "null")
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // A mistake in a row's JSON has to stop the test here. Otherwise it would read as an empty map
    // and the row could still pass on the role's defaults.
    Q_ASSERT(error.error == QJsonParseError::NoError && doc.isObject());
    return doc.object();
}

// The text form makes a missing target comparable with a present one and keeps failure messages
// readable.
QString describe(const std::optional<AppPermissionTarget>& target) {
    return target ? target->toString() : QStringLiteral("none");
}

} // namespace

class TstPermissions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hasAppPermission_data();
    void hasAppPermission();
    void ownerAndAdminPassEveryTarget_data();
    void ownerAndAdminPassEveryTarget();
    void moduleFlagInMapOverridesDefaultsForWholeModule();
    void roleWithoutDefaults();
    void normalizesRoles_data();
    void normalizesRoles();
    void targetConstants();
    void appPermissionForUri_data();
    void appPermissionForUri();
    void everyRouteIsGuardedByItsTableTarget_data();
    void everyRouteIsGuardedByItsTableTarget();
    void initialRouteForPermissions_data();
    void initialRouteForPermissions();
    void blockedLocationCarriesWholeLocation_data();
    void blockedLocationCarriesWholeLocation();
};

void TstPermissions::hasAppPermission_data() {
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<QString>("papel");
    QTest::addColumn<bool>("owner");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("allowed");

    // Partner defaults: only "ver" on the dashboard, "ver"/"exportar" elsewhere; the capital and accent fold.
    QTest::newRow("socio caixa-13 ver")
        << QByteArray("null") << "Sócio" << false << "painel/caixa-13/ver" << true;
    QTest::newRow("socio cheque montar")
        << QByteArray("null") << "Sócio" << false << "painel/caixa-cheque/montar_pacote" << false;
    QTest::newRow("socio rel-anual exportar")
        << QByteArray("null") << "Sócio" << false << "relatorios/rel-anual/exportar" << true;
    QTest::newRow("socio peixes criar")
        << QByteArray("null") << "Sócio" << false << "cadastros/peixes/criar" << false;
    QTest::newRow("socio ajustes admin only")
        << QByteArray("null") << "socio" << false << "ajustes/-/ver!" << false;

    // An admin-only target is refused before the map is read.
    QTest::newRow("map cannot open admin only")
        << QByteArray(R"({"ajustes": true})") << "operador" << false << "ajustes/-/ver!" << false;

    // An explicit map value beats the defaults; no answer falls back to them.
    QTest::newRow("operador map allows aprovar")
        << QByteArray(R"({"financeiro": {"pagar": {"aprovar": true}}})") << "operador" << false
        << "financeiro/pagar/aprovar" << true;
    // The map lists the screen but not this action, so the answer comes from the operator's
    // defaults, which refuse it.
    QTest::newRow("operador map silent on pagar")
        << QByteArray(R"({"financeiro": {"pagar": {"aprovar": true}}})") << "operador" << false
        << "financeiro/pagar/pagar" << false;
    // The false on "criar" says nothing about "ver": each action of a listed screen is answered on
    // its own.
    QTest::newRow("operador map silent, default allows")
        << QByteArray(R"({"vendas": {"viagens": {"criar": false}}})") << "operador" << false
        << "vendas/viagens/ver" << true;
    QTest::newRow("operador map refuses criar") << QByteArray(R"({"vendas": {"viagens": {"criar": false}}})")
                                                << "operador" << false << "vendas/viagens/criar" << false;

    // Values of the wrong kind are no answer.
    QTest::newRow("module value a number")
        << QByteArray(R"({"financeiro": 1})") << "financeiro" << false << "financeiro/pagar/ver" << true;
    // A flag counts as an answer for a whole module but not for a screen, where an object of
    // actions is expected. The false is therefore passed over and the finance default opens the
    // target.
    QTest::newRow("screen value a flag") << QByteArray(R"({"financeiro": {"pagar": false}})") << "financeiro"
                                         << false << "financeiro/pagar/ver" << true;
    // The text "false" is not the flag false, so it does not refuse.
    QTest::newRow("action value a string") << QByteArray(R"({"financeiro": {"pagar": {"ver": "false"}}})")
                                           << "financeiro" << false << "financeiro/pagar/ver" << true;

    // A module-level target is open when any of its actions is in force: one the map holds true, or one of
    // the catalogue's the map leaves to the role's defaults.
    QTest::newRow("painel some screen true")
        << QByteArray(R"({"painel": {"saldo-caixa": {"ver": false}, "kpi-pagar": {"ver": true}}})")
        << "mestre" << false << "painel/-/ver" << true;
    // Both stored actions say no, and this role's defaults open none of the dashboard actions the
    // map leaves out, so nothing is in force.
    QTest::newRow("painel every stored action false, dashboard closed by default")
        << QByteArray(R"({"painel": {"saldo-caixa": {"ver": false}, "kpi-pagar": {"ver": false}}})")
        << "mestre" << false << "painel/-/ver" << false;
    // It is the same map as in the row before, but the finance defaults open dashboard screens the
    // map does not mention, and one of those is enough.
    QTest::newRow("painel two screens off, the others open by default")
        << QByteArray(R"({"painel": {"saldo-caixa": {"ver": false}, "kpi-pagar": {"ver": false}}})")
        << "financeiro" << false << "painel/-/ver" << true;
    QTest::newRow("painel empty object, open by default")
        << QByteArray(R"({"painel": {}})") << "financeiro" << false << "painel/-/ver" << true;
    QTest::newRow("painel empty object, closed by default")
        << QByteArray(R"({"painel": {}})") << "operador" << false << "painel/-/ver" << false;
    // With each catalogue action answered no, nothing is left to the defaults, so even a role that
    // opens the dashboard by default is refused.
    QTest::newRow("painel every catalogue action off")
        << todoPainel(false) << "financeiro" << false << "painel/-/ver" << false;
    // An action the map holds true counts even when the catalogue does not know its screen, so
    // this one entry opens the module against all the refusals.
    QTest::newRow("painel every catalogue action off, a screen outside it on")
        << todoPainel(false, R"("saldo-geral": {"ver": true})") << "financeiro" << false << "painel/-/ver"
        << true;
    QTest::newRow("painel screen outside the catalogue, operador")
        << QByteArray(R"({"painel": {"saldo-geral": {"ver": true}}})") << "operador" << false
        << "painel/-/ver" << true;
    // The mere presence of a map matters here: without one this role would see the dashboard, but
    // with one the actions left out fall to defaults it does not have.
    QTest::newRow("painel a screen off, a role without defaults")
        << QByteArray(R"({"painel": {"caixa-13": {"ver": false}}})") << "tripulante" << false
        << "painel/-/ver" << false;

    // Finance defaults.
    QTest::newRow("financeiro fecha viagem")
        << QByteArray("null") << "financeiro" << false << "financeiro/viagem-financeiro/fechar" << true;
    QTest::newRow("financeiro exclui viagem")
        << QByteArray("null") << "financeiro" << false << "financeiro/viagem-financeiro/excluir" << false;
    QTest::newRow("financeiro pagar excluir")
        << QByteArray("null") << "financeiro" << false << "financeiro/pagar/excluir" << false;
    QTest::newRow("financeiro caixa aprovar_saida")
        << QByteArray("null") << "financeiro" << false << "financeiro/caixa/aprovar_saida" << true;
    QTest::newRow("financeiro caixa acertar")
        << QByteArray("null") << "financeiro" << false << "financeiro/caixa/acertar" << false;
    QTest::newRow("financeiro despesas-fixas lancar")
        << QByteArray("null") << "financeiro" << false << "financeiro/despesas-fixas/lancar" << false;
    QTest::newRow("financeiro acerto-detalhe fechar (painel)")
        << QByteArray("null") << "financeiro" << false << "painel/acerto-detalhe/fechar" << true;
    QTest::newRow("financeiro vendas")
        << QByteArray("null") << "financeiro" << false << "vendas/viagens/ver" << false;
    QTest::newRow("financeiro rel exportar")
        << QByteArray("null") << "financeiro" << false << "relatorios/rel-fiscal/exportar" << true;

    // Masters and operators.
    QTest::newRow("mestre acerto-fechado")
        << QByteArray("null") << "mestre" << false << "relatorios/acerto-fechado/ver" << true;
    QTest::newRow("operador acerto-fechado")
        << QByteArray("null") << "operador" << false << "relatorios/acerto-fechado/ver" << false;
    QTest::newRow("mestre confirma conferencia")
        << QByteArray("null") << "mestre" << false << "vendas/conferencia/confirmar" << true;
    QTest::newRow("mestre cria viagem")
        << QByteArray("null") << "mestre" << false << "vendas/viagens/criar" << false;
    QTest::newRow("mestre lanca despesa viagem")
        << QByteArray("null") << "mestre" << false << "financeiro/viagem-financeiro/lancar" << true;
    QTest::newRow("mestre fecha viagem")
        << QByteArray("null") << "mestre" << false << "financeiro/viagem-financeiro/fechar" << false;
    QTest::newRow("mestre painel") << QByteArray("null") << "mestre" << false << "painel/-/ver" << false;

    // Aliases apply to the target's module, never to the map's keys.
    QTest::newRow("alias dashboard default")
        << QByteArray("null") << "socio" << false << "dashboard/-/criar" << false;
    QTest::newRow("alias viagens default")
        << QByteArray("null") << "mestre" << false << "viagens/viagens/ver" << true;
    // The target's "dashboard" is looked up as "painel", where the map's false refuses it.
    QTest::newRow("alias dashboard in map lookup")
        << QByteArray(R"({"painel": false})") << "financeiro" << false << "dashboard/-/ver" << false;
    // The map's own "dashboard" key is not translated, so the map is silent about "painel" and the
    // finance default opens it.
    QTest::newRow("map key not aliased")
        << QByteArray(R"({"dashboard": false})") << "financeiro" << false << "painel/-/ver" << true;

    // A missing or blank role never widens access; only an explicit map answer opens for it.
    QTest::newRow("empty role no map") << QByteArray("null") << "" << false << "painel/-/ver" << false;
    QTest::newRow("blank role no map")
        << QByteArray("null") << "   " << false << "vendas/viagens/ver" << false;
    QTest::newRow("empty role map silent")
        << QByteArray(R"({"vendas": true})") << "" << false << "painel/-/ver" << false;
    // The module's true answers for each of its actions and needs no role behind it.
    QTest::newRow("empty role map allows")
        << QByteArray(R"({"vendas": true})") << "" << false << "vendas/viagens/criar" << true;
    // The owner flag passes an admin-only target even with no role and no map.
    QTest::newRow("empty role owner") << QByteArray("null") << "" << true << "ajustes/-/ver!" << true;
}

void TstPermissions::hasAppPermission() {
    QFETCH(QByteArray, map);
    QFETCH(QString, papel);
    QFETCH(bool, owner);
    QFETCH(QString, target);
    QFETCH(bool, allowed);
    // The leading :: is needed because the test method has the same name and would hide the free
    // function.
    QCOMPARE(::hasAppPermission(parseMap(map), parseTarget(target), papel, owner), allowed);
}

void TstPermissions::ownerAndAdminPassEveryTarget_data() {
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<QString>("papel");
    QTest::addColumn<bool>("owner");
    QTest::newRow("owner with operador role and refusing map")
        << QByteArray(R"({"painel": false, "vendas": false, "financeiro": false, "relatorios": false,
                          "cadastros": false, "ajustes": false, "frota": false})")
        << "operador" << true;
    // The map refuses a module here, yet an administrator is not bound by it. The role is also not
    // the plain word "admin", so it has to be normalized before the check.
    QTest::newRow("Admin Principal") << QByteArray(R"({"financeiro": false})") << "Admin Principal" << false;
    QTest::newRow("Administrador with blanks") << QByteArray("null") << "  Administrador " << false;
}

void TstPermissions::ownerAndAdminPassEveryTarget() {
    QFETCH(QByteArray, map);
    QFETCH(QString, papel);
    QFETCH(bool, owner);
    // The list includes the admin-only target, so the owner with a plain operator role has to get
    // through that one as well.
    for (const AppPermissionTarget& target : AppPermissions::all())
        QVERIFY2(::hasAppPermission(parseMap(map), target, papel, owner), qPrintable(target.toString()));
}

void TstPermissions::moduleFlagInMapOverridesDefaultsForWholeModule() {
    // The finance role opens many of these targets by default, so a refusal of them all can come
    // only from the map's flag.
    const std::optional<PermissionMap> map = parseMap(R"({"financeiro": false})");
    int financeiroTargets = 0;
    for (const AppPermissionTarget& target : AppPermissions::all()) {
        const bool allowed = ::hasAppPermission(map, target, QStringLiteral("financeiro"));
        if (target.modulo == u"financeiro") {
            ++financeiroTargets;
            QVERIFY2(!allowed, qPrintable(target.toString()));
        } else {
            // For other modules the map is silent, and the result has to equal the role's default,
            // whether that is yes or no.
            QCOMPARE(allowed, defaultPermissionForPapel(QStringLiteral("financeiro"), target));
        }
    }
    // Without this count the refusals above could pass by never running, for instance if the
    // module's name changed. A new finance target has to raise the number.
    QCOMPARE(financeiroTargets, 26);
    // The comparison with the defaults would also hold if both sides said no, so one target of
    // another module is checked to be really open.
    QVERIFY(
        ::hasAppPermission(map, AppPermissions::relatoriosRelAnualExportar, QStringLiteral("financeiro")));
}

void TstPermissions::roleWithoutDefaults() {
    // A role can be named and still have no defaults. Unlike an empty role, it gets the dashboard
    // when there is no map at all.
    const QString papel = QStringLiteral("tripulante");
    for (const AppPermissionTarget& target : AppPermissions::all()) {
        // An empty map is still a map: it answers nothing, and this role has no defaults to fill
        // the gap, so the dashboard closes too.
        QVERIFY2(!::hasAppPermission(PermissionMap{}, target, papel), qPrintable(target.toString()));
        QCOMPARE(::hasAppPermission(std::nullopt, target, papel), target.modulo == u"painel");
    }
}

void TstPermissions::normalizesRoles_data() {
    QTest::addColumn<QString>("papel");
    QTest::addColumn<QString>("normalized");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("knownDefaults");
    QTest::newRow("admin") << "admin"
                           << "admin" << true << true;
    // Blanks at both ends are dropped, the tab included, and the long form folds into the same
    // role as "admin".
    QTest::newRow("Administrador blanks") << " Administrador\t"
                                          << "admin" << true << true;
    QTest::newRow("Admin Principal") << "Admin Principal"
                                     << "admin" << true << true;
    QTest::newRow("Sócio") << "Sócio"
                           << "socio" << false << true;
    QTest::newRow("SOCIO") << "SOCIO"
                           << "socio" << false << true;
    QTest::newRow("Mestre") << "Mestre"
                            << "mestre" << false << true;
    // An unknown role is still lower-cased, but it reports no known defaults.
    QTest::newRow("tripulante") << "Tripulante"
                                << "tripulante" << false << false;
    QTest::newRow("empty") << ""
                           << "" << false << false;
    QTest::newRow("blank") << "  "
                           << "" << false << false;
    // QString's equality does not tell a null text from an empty one, so this row says only that a
    // null role comes out without text.
    QTest::newRow("null") << QString() << "" << false << false;
}

void TstPermissions::normalizesRoles() {
    QFETCH(QString, papel);
    QFETCH(QString, normalized);
    QFETCH(bool, admin);
    QFETCH(bool, knownDefaults);
    // The three functions are all given the raw role, so the last two have to do their own
    // normalizing and callers need not do it first.
    QCOMPARE(normalizePapel(papel), normalized);
    QCOMPARE(isAdminPapel(papel), admin);
    QCOMPARE(hasKnownDefaultPapel(papel), knownDefaults);
}

void TstPermissions::targetConstants() {
    const QList<AppPermissionTarget>& all = AppPermissions::all();
    // Adding or removing a target has to change this number, which makes the change a deliberate
    // one.
    QCOMPARE(all.size(), 111);
    QSet<QString> seen;
    for (const AppPermissionTarget& target : all) {
        // Targets are told apart by their text form, so two constants that write the same text
        // would be caught here as duplicates.
        QVERIFY2(!seen.contains(target.toString()), qPrintable(target.toString()));
        seen.insert(target.toString());
        // This holds in both directions: the settings target is admin only, and no other target in
        // the list is.
        QCOMPARE(target.adminOnly, target == AppPermissions::ajustesVer);
    }
    QVERIFY(AppPermissions::ajustesVer.adminOnly);
    QVERIFY(!AppPermissions::ajustesVer.tela.has_value());
}

// A location's target as the guard finds it: through the route table's own match.
static std::optional<AppPermissionTarget> targetOf(const QString& location) {
    // The router is built on the first call and kept, so the rows share one instead of building
    // the table again each time.
    static const Router router(appRoutes());
    return ::appPermissionForUri(router, location);
}

void TstPermissions::appPermissionForUri_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("target");
    QTest::newRow("viagens") << "/viagens"
                             << "vendas / viagens / ver";
    // The query takes part in the target: opening the same page with its creation flag asks for
    // "criar" instead of "ver".
    QTest::newRow("viagens nova=1") << "/viagens?nova=1"
                                    << "vendas / viagens / criar";
    QTest::newRow("viagens tab and nova") << "/viagens?tab=2&nova=1"
                                          << "vendas / viagens / criar";
    // The flag's value matters, not its presence: 2 leaves the target at "ver".
    QTest::newRow("viagens nova=2") << "/viagens?nova=2"
                                    << "vendas / viagens / ver";
    // %31 is the encoded digit 1. The query has to be decoded before the value is compared, or the
    // stricter target would be missed.
    QTest::newRow("viagens nova encoded") << "/viagens?nova=%31"
                                          << "vendas / viagens / criar";
    QTest::newRow("viagem-detalhe") << "/viagem-detalhe/abc-1"
                                    << "vendas / viagem-detalhe / ver";
    QTest::newRow("trip dre") << "/viagens/42/dre"
                              << "financeiro / dre / ver";
    // The flag has no such effect on this page, where "nova" names what to add and the target
    // stays "ver".
    QTest::newRow("trip financeiro nova") << "/viagens/42/financeiro?nova=despesa"
                                          << "financeiro / viagem-financeiro / ver";
    QTest::newRow("trip vendas-lancar") << "/viagens/42/vendas-lancar?nova=1"
                                        << "vendas / vendas / lancar";
    QTest::newRow("trip recibo") << "/viagens/42/recibo"
                                 << "none";
    QTest::newRow("trip without sub-page") << "/viagens/42"
                                           << "none";
    QTest::newRow("home trailing slash") << "/home/"
                                         << "none";
    QTest::newRow("home upper case") << "/HOME"
                                     << "none";
    QTest::newRow("conta") << "/conta"
                           << "none";
    QTest::newRow("conta exportar") << "/conta/exportar"
                                    << "none";
    // The refusal page has no target of its own, even when the page named in "from" has one, so a
    // refused user can still be shown it.
    QTest::newRow("sem-permissao") << "/sem-permissao?from=%2Fpagar"
                                   << "none";
    QTest::newRow("ajustes") << "/ajustes"
                             << "ajustes / — / ver, admin only";
    QTest::newRow("despesas-viagens") << "/despesas-viagens"
                                      << "financeiro / viagem-financeiro / ver";
    QTest::newRow("consolidado") << "/consolidado"
                                 << "relatorios / consolidado / ver";
    QTest::newRow("acerto with foco") << "/acerto?foco=dono"
                                      << "painel / acerto / ver";
    // The id segment is one segment whatever it encodes: the route and its target stay the trip's DRE.
    QTest::newRow("encoded slash in id") << "/viagens/x%2F42/dre"
                                         << "financeiro / dre / ver";
    // Nothing after a "#" is query: the screen gets no creation flag and the target stays "ver".
    QTest::newRow("nova after a fragment") << "/viagens?x=1#&nova=1"
                                           << "vendas / viagens / ver";
    QTest::newRow("nova before a fragment") << "/viagens?nova=1#x"
                                            << "vendas / viagens / criar";
}

void TstPermissions::appPermissionForUri() {
    QFETCH(QString, location);
    QFETCH(QString, target);
    QCOMPARE(describe(targetOf(location)), target);
}

// Every route of the table, opened at a sample location, must be guarded by exactly the target the table
// gives it.
void TstPermissions::everyRouteIsGuardedByItsTableTarget_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("target");
    const Router router(appRoutes());
    QStringList locations;
    // A pattern is not a location, so its id mark is filled in: "/viagens/:id/dre" would become
    // "/viagens/42/dre".
    for (const RouteDefinition& route : router.routes())
        locations << QString(route.pattern).replace(QStringLiteral(":id"), QStringLiteral("42"));
    // These carry a query, which the bare patterns above cannot show. Two pages change their
    // target or keep it depending on "nova".
    locations << QStringLiteral("/viagens?nova=1") << QStringLiteral("/viagens?nova=2&tab=1")
              << QStringLiteral("/viagens/42/vendas-lancar?nova=1");
    // The first number is the routes in the table and the second the locations added by hand just
    // above. A new route has to raise the first.
    QCOMPARE(locations.size(), 55 + 3);
    for (const QString& location : locations) {
        const RouteState state = router.match(location);
        // The match is checked first because the route's name and its target text below are both
        // read from it.
        QVERIFY2(state.matched(), qPrintable(location));
        // The table writes "modulo/tela/acao", "-" for no screen and a trailing " admin".
        QString text = appRouteTargetText(state.name, state);
        // " admin" is six characters long, so "ajustes/-/ver admin" becomes "ajustes/-/ver!", the
        // form parseTarget understands.
        if (text.endsWith(QStringLiteral(" admin")))
            text = text.chopped(6) + u'!';
        // Passing the table's text through parseTarget and toString gives it the guard's spelling.
        // An empty text means no target and becomes "none", the same word describe uses.
        QTest::newRow(qPrintable(location))
            << location << (text.isEmpty() ? QStringLiteral("none") : parseTarget(text).toString());
    }
}

void TstPermissions::everyRouteIsGuardedByItsTableTarget() {
    QFETCH(QString, location);
    QFETCH(QString, target);
    // The expected side comes from the table's text and the actual side from the guard's lookup,
    // so a route whose guard strays from the table fails under its own location.
    QCOMPARE(describe(targetOf(location)), target);
}

void TstPermissions::initialRouteForPermissions_data() {
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<bool>("owner");
    QTest::addColumn<QString>("papel");
    QTest::addColumn<QString>("route");
    QTest::newRow("mestre empty map") << QByteArray("{}") << false << "mestre"
                                      << "/viagens";
    QTest::newRow("mestre no viagens, relatorios open")
        << QByteArray(R"({"vendas": {"viagens": {"ver": false}}, "relatorios": true})") << false << "mestre"
        << "/relatorios";
    // Finance and reports are both open here, and finance comes first.
    QTest::newRow("mestre no viagens, financeiro open")
        << QByteArray(R"({"vendas": {"viagens": {"ver": false}}, "financeiro": true, "relatorios": true})")
        << false << "mestre"
        << "/financeiro";
    // This role's defaults open a report screen, "relatorios/acerto-fechado/ver", and the map does
    // not refuse it. That alone does not make the reports page a landing page.
    QTest::newRow("mestre no viagens, nothing else")
        << QByteArray(R"({"vendas": {"viagens": {"ver": false}}})") << false << "mestre"
        << "/sem-permissao";
    QTest::newRow("operador refused everywhere")
        << QByteArray(R"({"vendas": false, "financeiro": false, "relatorios": false, "painel": false})")
        << false << "operador"
        << "/sem-permissao";
    // The finance role can open the dashboard by default too, but its own page is preferred.
    QTest::newRow("financeiro") << QByteArray("null") << false << "financeiro"
                                << "/financeiro";
    // With finance refused by the map, the dashboard is still open by default and becomes the
    // landing page.
    QTest::newRow("financeiro without finance")
        << QByteArray(R"({"financeiro": false})") << false << "financeiro"
        << "/home";
    QTest::newRow("socio") << QByteArray("null") << false << "Sócio"
                           << "/home";
    QTest::newRow("admin") << QByteArray("null") << false << "admin"
                           << "/home";
    // The owner flag overrides the map's refusal, but the role still picks the page: an owner with
    // the operator role starts on the trips, not at home.
    QTest::newRow("owner operador") << QByteArray(R"({"vendas": false})") << true << "operador"
                                    << "/viagens";
    // With no map, a role without defaults has the dashboard open, and so starts at home.
    QTest::newRow("role without defaults") << QByteArray("null") << false << "tripulante"
                                           << "/home";
    // An empty role is not treated like an unknown one: it opens nothing without a map, so the
    // refusal page is all that is left.
    QTest::newRow("no role") << QByteArray("null") << false << ""
                             << "/sem-permissao";
}

void TstPermissions::initialRouteForPermissions() {
    QFETCH(QByteArray, map);
    QFETCH(bool, owner);
    QFETCH(QString, papel);
    QFETCH(QString, route);
    QCOMPARE(::initialRouteForPermissions(parseMap(map), owner, papel), route);
}

void TstPermissions::blockedLocationCarriesWholeLocation_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("blocked");
    // The slash, the question mark and the equals sign are encoded, so the whole location travels
    // as the single value of "from".
    QTest::newRow("path and query") << "/viagens?nova=1"
                                    << "/sem-permissao?from=%2Fviagens%3Fnova%3D1";
    // The inner "&" has to become %26. Left as it is, it would end "from" after "despesa", and
    // "section" would be read as a parameter of the refusal page.
    QTest::newRow("two query items")
        << "/financeiro?nova=despesa&section=pagar"
        << "/sem-permissao?from=%2Ffinanceiro%3Fnova%3Ddespesa%26section%3Dpagar";
    // These marks may stand unencoded in a query value and are left so, while the slash, question
    // mark and equals sign beside them are encoded.
    QTest::newRow("marks kept") << "/rel-fiscal?q=(a)!*'~_.-"
                                << "/sem-permissao?from=%2Frel-fiscal%3Fq%3D(a)!*'~_.-";
    // The space is first written as %20 in the location, and the percent sign is then encoded as
    // %25, giving %2520. Decoding "from" once gives back "/pagar?q=a%20b", which is still a valid
    // location.
    QTest::newRow("space as the uri writes it") << "/pagar?q=a b"
                                                << "/sem-permissao?from=%2Fpagar%3Fq%3Da%2520b";
    QTest::newRow("plain path") << "/pagar"
                                << "/sem-permissao?from=%2Fpagar";
}

void TstPermissions::blockedLocationCarriesWholeLocation() {
    QFETCH(QString, location);
    QFETCH(QString, blocked);
    QCOMPARE(blockedLocation(location), blocked);
}

QTEST_MAIN(TstPermissions)
#include "tst_permissions.moc"
