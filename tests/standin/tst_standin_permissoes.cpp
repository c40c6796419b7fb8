/*
 * Checks that the service allows and refuses calls by the same permission rules as the client. Two
 * walks take the registered route list, call the routes as the demo users, and compare the status
 * with what hasAppPermission decides from each user's own permission map, role and owner flag.
 * Hand-written tables give the target of each write and a working call of each read, so a route
 * absent from them is reported as a fault. The route list is filled by addProbe, so a fixture
 * configured with it must exist before a walk starts. Smaller data-driven tests cover the bare
 * decision rules, the refusal body and the organisation record.
 */
#include "core/permissions/app_permission.h"
#include "server/auth.h"
#include "server/permissions.h"
#include "server/read_access.h"
#include "server/router.h"
#include "standin_client.h"
#include "store/store.h"
#include "support/standin_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <map>

using standin::perm::Target;

namespace {

// The service's own routes, as registered before the probe below.
std::vector<std::string> g_serviceRoutes;

// A probe route that asks requirePermission for the target in its query.
void addProbe(standin::Router& router) {
    // Must run before the probe is added: otherwise "/teste/permissao" would count as a service
    // route and fail the read walk for want of a sample. The assignment replaces the old list, so
    // each further fixture built with this hook refreshes it and does not append duplicates.
    g_serviceRoutes = router.table().signatures();
    router.get("/teste/permissao", [](standin::Request& req) {
        // A parameter left out becomes an empty string, so "modulo=painel&acao=ver" asks about the
        // module as a whole, with no screen. For "admin" only its presence counts: "admin=1" and
        // "admin=0" both make the target admin-only.
        standin::requirePermission(req, req.query("modulo").value_or(""), req.query("tela").value_or(""),
                                   req.query("acao").value_or(""), req.query("admin").has_value());
        // The result of requirePermission is not looked at here, so a refusal has to leave the
        // handler by itself. A 200 with this body therefore means that the permission was granted.
        return standin::jsonReply(QJsonObject{{"ok", true}});
    });
}

// Shorthand for the expected maps in the data rows. Text that is not valid JSON, or not an object,
// silently becomes an empty object, so a typing error in a row would turn its expectation into
// "{}" without complaint.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// The target the client checks before it offers each write of the service; none for the public session
// calls. A write route missing here fails the walk below, so a new write must say who may make it.
const std::map<std::string, std::optional<AppPermissionTarget>>& writeTargets() {
    using namespace AppPermissions;
    // Keys must match the router's signatures character for character: method, one space, then the
    // pattern with its parameter names, as in "PUT /viagens/:id/largadas/:lid". An entry holding
    // nullopt is known but not called by the write walk, whereas a key that is absent is a fault.
    // Built once, on the first call, and shared by reference afterwards.
    static const std::map<std::string, std::optional<AppPermissionTarget>> targets{
        {"POST /auth/login", std::nullopt},
        {"POST /auth/refresh", std::nullopt},
        // The settings screen opens for administrators only; the company data and the expense categories
        // have no finer target.
        {"PUT /conta", ajustesVer},
        {"POST /despesa-categorias", ajustesVer},
        {"PUT /despesa-categorias/:id", ajustesVer},
        {"DELETE /despesa-categorias/:id", ajustesVer},
        {"PUT /ajustes/acerto-config", ajustesAcertoConfigEditar},
        // Users, profiles and their maps are kept from the settings screen, which administrators open.
        {"POST /usuarios", ajustesVer},
        {"PUT /usuarios/:id", ajustesVer},
        {"DELETE /usuarios/:id", ajustesVer},
        {"POST /usuarios/:id/regenerar-pin", ajustesVer},
        {"POST /perfis", ajustesVer},
        {"PUT /perfis/:id", ajustesVer},
        {"DELETE /perfis/:id", ajustesVer},
        {"PUT /perfis/:id/permissoes", ajustesVer},
        {"POST /ajustes/barcos-adm", ajustesBarcosAdmCriar},
        {"PUT /ajustes/barcos-adm/:id", ajustesBarcosAdmEditar},
        {"DELETE /ajustes/barcos-adm/:id", ajustesBarcosAdmExcluir},
        {"POST /ajustes/caixa-reservas", ajustesCaixaReservasCriar},
        {"PUT /ajustes/caixa-reservas/:id", ajustesCaixaReservasEditar},
        {"DELETE /ajustes/caixa-reservas/:id", ajustesCaixaReservasExcluir},
        {"POST /barcos", frotaBarcosCriar},
        {"PUT /barcos/:id", frotaBarcosEditar},
        {"POST /barcos/:id/foto", frotaBarcosEditar},
        {"POST /contas-pagar/atualizar-vencidas", financeiroPagarVer},
        {"POST /contas-pagar/:id/solicitar-autorizacao", financeiroPagarVer},
        {"POST /contas-pagar/:id/autorizar-pagamento", financeiroPagarAprovar},
        {"POST /contas-pagar/:id/recusar-autorizacao", financeiroPagarAprovar},
        {"POST /contas-pagar/:id/pagar", financeiroPagarPagar},
        {"DELETE /contas-pagar/:id", financeiroPagarExcluir},
        {"POST /contas-pagar/:id/reabrir", financeiroPagarReabrir},
        {"POST /contas-pagar/pacotes-cheque", painelCaixaChequeMontarPacote},
        {"POST /contas-receber/:id/receber", financeiroReceberBaixar},
        {"POST /contas-receber/:id/reabrir", financeiroReceberReabrir},
        {"DELETE /contas-receber/:id", financeiroReceberExcluir},
        {"POST /caixa/acertos", financeiroCaixaAcertar},
        {"POST /caixa/transferencias", financeiroCaixaAcertar},
        {"POST /caixa/emprestimos", financeiroCaixaAcertar},
        {"POST /caixa-cheques/:id/compensar", painelCaixaChequeCompensarCheque},
        {"POST /acertos/fechar", painelAcertoDetalheFechar},
        // The maintenance year is closed by the admin role alone (the dashboard offers it to no one else).
        {"POST /acertos/manutencao/fechar",
         AppPermissionTarget{QStringLiteral("painel"), QStringLiteral("manut-fechamento"),
                             QStringLiteral("fechar"), true}},
        {"POST /compradores", cadastrosCompradoresCriar},
        {"PUT /compradores/:id", cadastrosCompradoresEditar},
        {"DELETE /compradores/:id", cadastrosCompradoresExcluir},
        {"POST /fornecedores", cadastrosFornecedoresCriar},
        {"PUT /fornecedores/:id", cadastrosFornecedoresEditar},
        {"DELETE /fornecedores/:id", cadastrosFornecedoresExcluir},
        {"POST /peixes", cadastrosPeixesCriar},
        {"PUT /peixes/:id", cadastrosPeixesEditar},
        {"DELETE /peixes/:id", cadastrosPeixesExcluir},
        {"POST /formas-pagamento", cadastrosFormasPagamentoCriar},
        {"PUT /formas-pagamento/:id", cadastrosFormasPagamentoEditar},
        {"DELETE /formas-pagamento/:id", cadastrosFormasPagamentoExcluir},
        {"POST /funcoes", cadastrosFuncoesCriar},
        {"PUT /funcoes/:id", cadastrosFuncoesEditar},
        {"DELETE /funcoes/:id", cadastrosFuncoesExcluir},
        {"POST /pescadores", cadastrosPescadoresCriar},
        {"PUT /pescadores/:id", cadastrosPescadoresEditar},
        {"DELETE /pescadores/:id", cadastrosPescadoresExcluir},
        {"POST /despesas-fixas-mensais", financeiroDespesasFixasLancar},
        {"PUT /despesas-fixas-mensais/:id", financeiroDespesasFixasEditar},
        {"DELETE /despesas-fixas-mensais/:id", financeiroDespesasFixasExcluir},
        {"POST /viagens", vendasViagensCriar},
        {"PATCH /viagens/:id", vendasViagemDetalheEditar},
        {"DELETE /viagens/:id", vendasViagemDetalheExcluir},
        {"POST /viagens/:id/iniciar", financeiroViagemFinanceiroLancar},
        {"POST /viagens/:id/encerrar-producao", vendasProducaoLancar},
        {"POST /viagens/:id/largada", vendasProducaoLancar},
        {"PUT /viagens/:id/largadas/:lid", vendasProducaoEditar},
        {"DELETE /viagens/:id/largadas/:lid", vendasProducaoEditar},
        {"POST /viagens/:id/conferencia", vendasConferenciaConfirmar},
        {"PUT /viagens/:id/conferencia/:cid", vendasConferenciaConfirmar},
        {"DELETE /viagens/:id/conferencia/:cid", vendasConferenciaExcluir},
        {"POST /viagens/:id/fechar", financeiroViagemFinanceiroFechar},
        // The consolidation edits and deletes with its own targets; the service lets either the sale entry's
        // or those through, and every demo user holding them holds the sale entry's too.
        {"POST /viagens/:id/vendas", vendasVendasLancar},
        {"PUT /viagens/:id/vendas/:vid", vendasVendasLancar},
        {"DELETE /viagens/:id/vendas/:vid", vendasVendasLancar},
        {"POST /viagens/:id/vendas/fechar", vendasVendasLancar},
        {"POST /despesas", financeiroViagemFinanceiroLancar},
        {"PUT /despesas/:id", financeiroViagemFinanceiroEditar},
        {"DELETE /despesas/:id", financeiroViagemFinanceiroExcluir},
        {"POST /despesas/:id/aprovar", financeiroCaixaAprovarSaida},
        {"POST /despesas/:id/recusar", financeiroCaixaAprovarSaida},
        // Boat-level expenses: the hub offers their edit and delete on these targets.
        {"PUT /despesas/:id/manual", AppPermissionTarget{"financeiro", "despesa-avulsa", "editar"}},
        {"DELETE /despesas/:id/manual", AppPermissionTarget{"financeiro", "despesa-avulsa", "excluir"}},
        // The import of an income-statement history is a settings page, for administrators.
        {"POST /admin/importacao-dre/validar", ajustesVer},
        {"POST /admin/importacao-dre/importar", ajustesVer},
        // Owner-only (no role or map grants them) and a user's own export: checked by tst_conta_standin.
        {"POST /lgpd/exclusao", std::nullopt},
        {"DELETE /lgpd/exclusao", std::nullopt},
        {"POST /lgpd/export-usuario", std::nullopt},
    };
    return targets;
}

// A signed-in demo user with what the client decides from: the map of "/permissoes/me", the role and the
// owner flag of "/me/context".
struct DemoSession {
    QString login;
    // Empty when the sign-in gave no access token; the fields below then keep their defaults.
    QString token;
    QJsonObject permissoes;
    // The role text exactly as the service sends it; hasAppPermission receives it unchanged.
    QString papel;
    bool owner = false;
    // Id of the user's organisation. The read walk uses it to drop users of another one.
    QString contaId;
    // Stays 0 if the call was never made. It is kept because a failed answer would leave an empty
    // map in permissoes, which looks just like the valid empty map of a user such as operador2.
    int permissoesStatus = 0; // of "/permissoes/me"
};

// Every active demo user of the fixture, signed in; an empty token marks one the service refused.
std::vector<DemoSession> signInDemoUsers(StandinFixture& f) {
    std::vector<DemoSession> sessions;
    // Reads the users from the database, so a new active demo user joins both walks without a
    // change here. Sorting by rowid keeps the order, and with it the order of the reported faults,
    // the same from run to run. The pin column is 1 or 0 and only says whether a PIN has to be
    // sent.
    for (const auto& row : f.server().store().query(
             "SELECT login, pin_hash IS NOT NULL AS pin FROM usuarios WHERE ativo = 1 ORDER BY rowid")) {
        DemoSession s;
        s.login = row.value("login").toString();
        // A refused sign-in has no "access_token" key, and reading a missing key as a string gives
        // an empty one, so refusal needs no separate branch.
        s.token =
            f.signIn(s.login, StandinFixture::demoPassword(),
                     row.value("pin").toBool() ? QString::fromLatin1(StandinFixture::kDemoPin) : QString())
                .value("access_token")
                .toString();
        // Without a token the two calls below could only be refused, so they are skipped.
        if (!s.token.isEmpty()) {
            const Answer perms = call(f.port(), "GET", "/v1/permissoes/me", {}, s.token);
            s.permissoesStatus = perms.status;
            // A missing or null "permissoes" also ends up as an empty object here; the status
            // stored above is what tells a failed call apart.
            s.permissoes = perms.object().value("permissoes").toObject();
            const QJsonObject context = call(f.port(), "GET", "/v1/me/context", {}, s.token).object();
            const QJsonObject usuario = context.value("usuario").toObject();
            s.papel = usuario.value("papel").toString();
            s.owner = usuario.value("is_account_owner").toBool();
            s.contaId = context.value("organizacao").toObject().value("id").toString();
        }
        // Refused users are added as well, with their login filled in, so that the caller can fail
        // and name them. Skipping them here would quietly shrink the walk.
        sessions.push_back(s);
    }
    return sessions;
}

// A call of each GET route of the service that the demo organisation answers with 200 for whoever may make
// it: "{viagem}" a closed trip, "{barco}" a boat, "{perfil}" a profile. A read route missing here fails the
// walk below, so a new read must say how it is called.
const std::map<std::string, std::string>& readSamples() {
    // Begins with "?", so it goes straight after a path, and a sample with more parameters
    // continues with "&", as "&origem=principal" does. It has to be declared before the map, whose
    // initialiser uses it.
    static const std::string periodo = "?escopo=todos&data_inicio=2000-01-01&data_fim=2099-12-31&formato=a4";
    // Keys are route patterns without the method; values are the paths to call, below "/v1". The
    // two may differ by more than the ids: the pattern "/acertos" is called as
    // "/acertos/?barco_id={barco}", with a slash before the query. The placeholders are replaced
    // in the read walk, once the ids are known.
    static const std::map<std::string, std::string> samples{
        {"/me/context", "/me/context"},
        {"/permissoes/me", "/permissoes/me"},
        {"/barcos", "/barcos"},
        {"/barcos/:id/foto", "/barcos/{barco}/foto"},
        {"/viagens", "/viagens"},
        {"/viagens/:id", "/viagens/{viagem}"},
        {"/conta", "/conta"},
        {"/peixes", "/peixes"},
        {"/compradores", "/compradores"},
        {"/fornecedores", "/fornecedores"},
        {"/formas-pagamento", "/formas-pagamento"},
        {"/despesa-categorias", "/despesa-categorias"},
        {"/funcoes", "/funcoes"},
        {"/pescadores", "/pescadores?barco_id={barco}"},
        {"/despesas-fixas-mensais", "/despesas-fixas-mensais"},
        {"/ajustes/caixa-reservas", "/ajustes/caixa-reservas?barco_id={barco}"},
        {"/ajustes/acerto-config", "/ajustes/acerto-config"},
        {"/ajustes/barcos-adm", "/ajustes/barcos-adm"},
        {"/usuarios", "/usuarios"},
        {"/perfis", "/perfis"},
        {"/perfis/:id/permissoes", "/perfis/{perfil}/permissoes"},
        {"/lgpd/exclusao", "/lgpd/exclusao"},
        {"/lgpd/export", "/lgpd/export"},
        {"/viagens/:id/largadas", "/viagens/{viagem}/largadas"},
        {"/viagens/:id/producao/previsao", "/viagens/{viagem}/producao/previsao"},
        {"/viagens/:id/conferencia", "/viagens/{viagem}/conferencia"},
        {"/viagens/:id/vendas", "/viagens/{viagem}/vendas"},
        {"/viagens/:id/dre", "/viagens/{viagem}/dre"},
        {"/caixa", "/caixa?barco_id={barco}"},
        {"/contas-pagar", "/contas-pagar"},
        {"/contas-receber", "/contas-receber"},
        {"/despesas", "/despesas?status=pendente"},
        {"/caixa-cheques", "/caixa-cheques"},
        {"/financeiro/consolidado", "/financeiro/consolidado"},
        {"/acertos", "/acertos/?barco_id={barco}"},
        {"/acertos/tripulacao", "/acertos/tripulacao/?barco_id={barco}"},
        {"/acertos/dono", "/acertos/dono/?barco_id={barco}"},
        {"/acertos/manutencao", "/acertos/manutencao/?barco_id={barco}"},
        {"/relatorios/dre-viagens", "/relatorios/dre-viagens" + periodo},
        {"/relatorios/caixas", "/relatorios/caixas" + periodo},
        {"/relatorios/caixas/movimentos", "/relatorios/caixas/movimentos" + periodo},
        {"/relatorios/vendas-por-comprador", "/relatorios/vendas-por-comprador" + periodo},
        {"/relatorios/gastos-por-fornecedor", "/relatorios/gastos-por-fornecedor" + periodo},
        {"/relatorios/vales-retiradas", "/relatorios/vales-retiradas" + periodo},
        {"/relatorios/vales-retiradas/acertos", "/relatorios/vales-retiradas/acertos" + periodo},
        {"/relatorios/producao-por-peixe", "/relatorios/producao-por-peixe" + periodo},
        {"/relatorios/dre-viagem/:id/exportar", "/relatorios/dre-viagem/{viagem}/exportar?formato=a4"},
        {"/relatorios/periodo/exportar", "/relatorios/periodo/exportar" + periodo},
        {"/relatorios/barco/exportar", "/relatorios/barco/exportar" + periodo + "&barco_ids={barco}"},
        {"/relatorios/anual/exportar", "/relatorios/anual/exportar" + periodo},
        {"/relatorios/pescador/exportar", "/relatorios/pescador/exportar" + periodo},
        {"/relatorios/fiscal/exportar", "/relatorios/fiscal/exportar" + periodo},
        {"/relatorios/caixas/exportar", "/relatorios/caixas/exportar" + periodo + "&origem=principal"},
        {"/relatorios/cliente/exportar", "/relatorios/cliente/exportar" + periodo},
        {"/relatorios/fornecedor/exportar", "/relatorios/fornecedor/exportar" + periodo},
        {"/relatorios/vales-retiradas/exportar", "/relatorios/vales-retiradas/exportar" + periodo},
        {"/relatorios/producao/exportar", "/relatorios/producao/exportar" + periodo},
    };
    return samples;
}

// Further calls of routes whose readers differ by how a call narrows: each reader whose screen always sends a
// parameter reads with it and is refused without it.
const std::multimap<std::string, std::string>& narrowedReadSamples() {
    // A multimap, since one pattern has several calls here: "/despesas" alone has five. They are
    // made in addition to the route's call in readSamples. The entry "/despesas?viagem_id=" covers
    // a parameter that is present but empty, which must count as not sent.
    static const std::multimap<std::string, std::string> samples{
        {"/despesas", "/despesas"},
        {"/despesas", "/despesas?viagem_id={viagem}"},
        {"/despesas", "/despesas?viagem_id="},
        {"/despesas", "/despesas?barco_id={barco}"},
        {"/despesas", "/despesas?status=aprovada"},
        {"/caixa", "/caixa"},
        {"/caixa", "/caixa?barco_id={barco}&origem=caixa_13"},
        {"/caixa", "/caixa?barco_id={barco}&origem=caixa_ferias"},
        {"/caixa", "/caixa?barco_id={barco}&origem=caixa_manutencao"},
        {"/pescadores", "/pescadores"},
    };
    return samples;
}

// Converts the service's target type into the client's. The service writes "no screen" as an empty
// tela, the client as nullopt; passing an empty string through would ask the client about a screen
// with an empty name instead of the whole module.
AppPermissionTarget clientTarget(const Target& t) {
    return AppPermissionTarget{t.modulo, t.tela.isEmpty() ? std::nullopt : std::optional<QString>(t.tela),
                               t.acao, t.adminOnly};
}

// The service's row for a route, decided with the client's own rule: what the client would let the user
// open is what the service must answer, for a call narrowed as that screen narrows it.
bool clientMayRead(const standin::ReadRule& rule, const DemoSession& s, const QUrlQuery& query) {
    using Who = standin::ReadRule::Who;
    // Settled before the readers are looked at, so no map or role can close a route that is open
    // to every member.
    if (rule.who == Who::EveryMember)
        return true;
    // Decided by the owner flag alone. An administrator who does not own the organisation is
    // refused.
    if (rule.who == Who::AccountOwner)
        return s.owner;
    // One matching reader is enough. A rule that names no reader lets nobody in, because any_of
    // over an empty list is false.
    return std::any_of(rule.readers.begin(), rule.readers.end(), [&](const standin::Reader& reader) {
        // Each pair is a parameter name and the value that the reader's screen sends, where an
        // empty value accepts any text but not a missing or blank parameter. With a pair
        // {"viagem_id", ""}, "?viagem_id=7" matches, while "?viagem_id=" and a call without the
        // parameter do not. A reader with no pairs matches every call.
        const bool comoATela = std::all_of(reader.query.begin(), reader.query.end(), [&](const auto& q) {
            const QString sent = query.queryItemValue(q.first);
            return !sent.isEmpty() && (q.second.isEmpty() || sent == q.second);
        });
        // Within one reader all targets are needed together, in contrast to the readers
        // themselves, of which one suffices.
        return comoATela && std::all_of(reader.targets.begin(), reader.targets.end(), [&s](const Target& t) {
                   return hasAppPermission(s.permissoes, clientTarget(t), s.papel, s.owner);
               });
    });
}

} // namespace

// Qt Test runs each private slot as a test and calls it once per row of the slot with the same
// name plus "_data". Tests that only read share m_fixture; those that write to the store, or try
// to, build a service of their own, so the order of the tests does not matter.
class TstStandinPermissoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test. The probe route is needed by requirePermissionOverHttp,
    // which calls it on this shared service.
    void initTestCase() {
        StandinFixture::Config config;
        config.extraRoutes = &addProbe;
        m_fixture = std::make_unique<StandinFixture>(config);
    }
    // Runs after the last test and takes the shared service down there, instead of leaving it to
    // the destruction of the test object.
    void cleanupTestCase() { m_fixture.reset(); }

    // The decision rules themselves, on the cases that separate them.
    void decision_data() {
        // The word "none" and the text "{}" are different cases: the first passes no map at all,
        // the second a map that is present but empty.
        QTest::addColumn<QString>("map"); // "none" for no map
        QTest::addColumn<QString>("papel");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("adminOnly");
        QTest::addColumn<bool>("allowed");
        // The owner flag outranks the role: operador gains nothing admin-only by itself, yet the
        // owner is let through, even without a map.
        QTest::newRow("owner with operador role, admin only") << "none"
                                                              << "operador" << true << "ajustes"
                                                              << ""
                                                              << "ver" << true << true;
        // The role is given with capitals and outer spaces, so this row fails if role names are
        // compared without being normalised first.
        QTest::newRow("Admin Principal") << "{}"
                                         << " Admin Principal " << false << "ajustes"
                                         << ""
                                         << "ver" << true << true;
        QTest::newRow("admin only refused to financeiro") << "none"
                                                          << "financeiro" << false << "ajustes"
                                                          << ""
                                                          << "ver" << true << false;
        // This row spells the role with its accent and a capital, while the rows further down use
        // plain "socio"; both spellings must lead to the same defaults.
        QTest::newRow("Sócio painel ver") << "none"
                                          << "Sócio" << false << "painel"
                                          << "caixa-13"
                                          << "ver" << false << true;
        // Same role and module as the row above. The partner's default on the dashboard covers
        // looking, not acting.
        QTest::newRow("Sócio painel montar_pacote") << "none"
                                                    << "Sócio" << false << "painel"
                                                    << "caixa-cheque"
                                                    << "montar_pacote" << false << false;
        QTest::newRow("socio exporta relatorio") << "none"
                                                 << "socio" << false << "relatorios"
                                                 << "rel-anual"
                                                 << "exportar" << false << true;
        QTest::newRow("socio cadastros criar") << "none"
                                               << "socio" << false << "cadastros"
                                               << "peixes"
                                               << "criar" << false << false;
        // A module may hold a plain boolean instead of a map of screens. False there closes each
        // screen of the module, although the role's defaults would open some, as the later
        // financeiro rows show.
        QTest::newRow("financeiro module refused") << R"({"financeiro": false})"
                                                   << "financeiro" << false << "financeiro"
                                                   << "pagar"
                                                   << "ver" << false << false;
        // The refusal stays inside its module: relatorios is not mentioned in the map, so the
        // role's default decides it.
        QTest::newRow("financeiro refused, relatorios default") << R"({"financeiro": false})"
                                                                << "financeiro" << false << "relatorios"
                                                                << "rel-barco"
                                                                << "ver" << false << true;
        // A map can give more than the role does: the action is granted by the map alone, and
        // operador does not need it among its defaults.
        QTest::newRow("lone grant") << R"({"financeiro": {"pagar": {"aprovar": true}}})"
                                    << "operador" << false << "financeiro"
                                    << "pagar"
                                    << "aprovar" << false << true;
        // Same map as above. It names the screen but says nothing of the action "pagar", so the
        // question falls back to the role, which refuses. A grant for one action must not spread
        // to its neighbours.
        QTest::newRow("lone grant, other action by default")
            << R"({"financeiro": {"pagar": {"aprovar": true}}})"
            << "operador" << false << "financeiro"
            << "pagar"
            << "pagar" << false << false;
        // Pairs with the next row: this role has an empty map here and is refused, while without
        // any map it may still view a dashboard screen.
        QTest::newRow("empty map, role without defaults") << "{}"
                                                          << "tripulante" << false << "painel"
                                                          << ""
                                                          << "ver" << false << false;
        QTest::newRow("no map, role without defaults, painel") << "none"
                                                               << "tripulante" << false << "painel"
                                                               << "acerto"
                                                               << "ver" << false << true;
        // What a role without defaults may see when there is no map ends with the dashboard; other
        // modules stay shut.
        QTest::newRow("no map, role without defaults, vendas") << "none"
                                                               << "tripulante" << false << "vendas"
                                                               << "viagens"
                                                               << "ver" << false << false;
        QTest::newRow("blank role, no map: refused") << "none"
                                                     << "  " << false << "painel"
                                                     << ""
                                                     << "ver" << false << false;
        // A module set to true opens its screens, and it does so for a blank role too, because an
        // explicit entry in the map needs no role behind it.
        QTest::newRow("blank role, explicit grant") << R"({"vendas": true})"
                                                    << "" << false << "vendas"
                                                    << "viagens"
                                                    << "ver" << false << true;
        // A question without a screen is about the module as a whole. One screen whose action is
        // true is enough: saldo-caixa is off, kpi-pagar is on, so the dashboard opens.
        QTest::newRow("painel module, one true action") << R"({"painel": {"saldo-caixa": {"ver": false},
                                                            "kpi-pagar": {"ver": true}}})"
                                                        << "mestre" << false << "painel"
                                                        << ""
                                                        << "ver" << false << true;
        // The counterpart: the only entry is false, and mestre has no default that would open the
        // dashboard, so it stays closed. With financeiro in the next row the same map gives the
        // opposite answer.
        QTest::newRow("painel module, all false") << R"({"painel": {"saldo-caixa": {"ver": false}}})"
                                                  << "mestre" << false << "painel"
                                                  << ""
                                                  << "ver" << false << false;
        // The screens a financeiro map leaves to the defaults keep the dashboard open.
        QTest::newRow("painel module, one screen off") << R"({"painel": {"saldo-caixa": {"ver": false}}})"
                                                       << "financeiro" << false << "painel"
                                                       << ""
                                                       << "ver" << false << true;
        // The question names the module "viagens" but the grant is stored under "vendas". Without
        // the alias the lookup would miss the map and fall back to the role.
        QTest::newRow("alias viagens -> vendas") << R"({"vendas": {"viagens": {"criar": true}}})"
                                                 << "operador" << false << "viagens"
                                                 << "viagens"
                                                 << "criar" << false << true;
        QTest::newRow("alias dashboard -> painel") << "none"
                                                   << "mestre" << false << "dashboard"
                                                   << ""
                                                   << "ver" << false << false;
        // This row and the next three fix the edges of the role's defaults, which differ by action
        // and screen within one module: closing a trip and approving a cash outflow are allowed,
        // deleting a payable and entering fixed expenses are not.
        QTest::newRow("financeiro fecha viagem") << "none"
                                                 << "financeiro" << false << "financeiro"
                                                 << "viagem-financeiro"
                                                 << "fechar" << false << true;
        QTest::newRow("financeiro exclui pagar") << "none"
                                                 << "financeiro" << false << "financeiro"
                                                 << "pagar"
                                                 << "excluir" << false << false;
        QTest::newRow("financeiro aprova saida") << "none"
                                                 << "financeiro" << false << "financeiro"
                                                 << "caixa"
                                                 << "aprovar_saida" << false << true;
        QTest::newRow("financeiro despesas fixas") << "none"
                                                   << "financeiro" << false << "financeiro"
                                                   << "despesas-fixas"
                                                   << "lancar" << false << false;
        // The same target is asked for two roles, here and in the next row, to show that the
        // default belongs to mestre and not to operador.
        QTest::newRow("mestre acerto fechado") << "none"
                                               << "mestre" << false << "relatorios"
                                               << "acerto-fechado"
                                               << "ver" << false << true;
        QTest::newRow("operador acerto fechado") << "none"
                                                 << "operador" << false << "relatorios"
                                                 << "acerto-fechado"
                                                 << "ver" << false << false;
    }
    void decision() {
        // QFETCH finds a column by the variable's name and type, so both must match the addColumn
        // calls above.
        QFETCH(QString, map);
        QFETCH(QString, papel);
        QFETCH(bool, owner);
        QFETCH(QString, modulo);
        QFETCH(QString, tela);
        QFETCH(QString, acao);
        QFETCH(bool, adminOnly);
        QFETCH(bool, allowed);
        // Stays without a value for "none". For "{}" it holds an empty object, and hasPermission
        // is expected to treat the two differently.
        std::optional<QJsonObject> m;
        if (map != QLatin1String("none"))
            m = QJsonDocument::fromJson(map.toUtf8()).object();
        // Calls the service's rule directly, with no HTTP and no database, so a failing row points
        // at the rule itself and not at sign-in or routing.
        QCOMPARE(standin::perm::hasPermission(m, Target{modulo, tela, acao, adminOnly}, papel, owner),
                 allowed);
    }

    void permissoesMeSendsTheProfileMap_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QJsonObject>("expected");
        // Includes an entry that is false. It has to be sent as it is: if the service dropped it,
        // the client would read the gap as "use the role's default".
        QTest::newRow("operador") << "operador"
                                  << parse(R"({"vendas": {"viagens": {"ver": true, "criar": false},
                                     "producao": {"ver": true, "lancar": true},
                                     "conferencia": {"ver": true, "confirmar": true}}})");
        QTest::newRow("operador2") << "operador2" << QJsonObject{};
        // The module-level boolean must arrive as a boolean and not be expanded into screens.
        QTest::newRow("financeiro2") << "financeiro2" << parse(R"({"financeiro": false})");
        QTest::newRow("operador3") << "operador3" << parse(R"({"financeiro": {"pagar": {"aprovar": true}}})");
        QTest::newRow("sempapel") << "sempapel" << QJsonObject{};
    }
    void permissoesMeSendsTheProfileMap() {
        QFETCH(QString, usuario);
        QFETCH(QJsonObject, expected);
        const Answer a =
            call(m_fixture->port(), "GET", "/v1/permissoes/me", {}, tokenOf(m_fixture->port(), usuario));
        QCOMPARE(a.status, 200);
        // Needed before the comparison: toObject() turns a missing or null value into an empty
        // object, which would equal the expectation of the rows with an empty map.
        QVERIFY(a.object().value("permissoes").isObject());
        QCOMPARE(a.object().value("permissoes").toObject(), expected);
    }

    void requirePermissionOverHttp_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        // Shows that the probe's "admin" flag reaches the decision; the same query is refused for
        // financeiro further down.
        QTest::newRow("dono, admin only") << "dono"
                                          << "modulo=ajustes&acao=ver&admin=1" << 200;
        QTest::newRow("admin, cadastros") << "admin"
                                          << "modulo=cadastros&tela=peixes&acao=excluir" << 200;
        QTest::newRow("operador refused criar by map") << "operador"
                                                       << "modulo=vendas&tela=viagens&acao=criar" << 403;
        QTest::newRow("operador ver by map") << "operador"
                                             << "modulo=vendas&tela=viagens&acao=ver" << 200;
        // The map of operador, as the test above expects it, speaks only of vendas, so a question
        // about financeiro goes to the role's defaults. They allow this screen, and the next row
        // shows that they do not open the rest of the module.
        QTest::newRow("operador default viagem-financeiro")
            << "operador"
            << "modulo=financeiro&tela=viagem-financeiro&acao=lancar" << 200;
        QTest::newRow("operador default pagar") << "operador"
                                                << "modulo=financeiro&tela=pagar&acao=ver" << 403;
        // An empty map is no refusal for a role that has defaults. The tripulante row below has an
        // empty map as well, but no default to fall back on.
        QTest::newRow("operador2 empty map, defaults") << "operador2"
                                                       << "modulo=vendas&tela=producao&acao=lancar" << 200;
        // With the next row, the HTTP form of the two decision rows on {"financeiro": false}: the
        // module named is shut, another one follows the role.
        QTest::newRow("financeiro2 module refused") << "financeiro2"
                                                    << "modulo=financeiro&tela=pagar&acao=ver" << 403;
        QTest::newRow("financeiro2 relatorios default")
            << "financeiro2"
            << "modulo=relatorios&tela=rel-anual&acao=exportar" << 200;
        QTest::newRow("financeiro map refuses excluir") << "financeiro"
                                                        << "modulo=financeiro&tela=pagar&acao=excluir" << 403;
        QTest::newRow("financeiro admin only") << "financeiro"
                                               << "modulo=ajustes&acao=ver&admin=1" << 403;
        QTest::newRow("mestre no financeiro screen") << "mestre"
                                                     << "modulo=financeiro&tela=financeiro&acao=ver" << 403;
        QTest::newRow("tripulante empty map") << "tripulante"
                                              << "modulo=painel&acao=ver" << 403;
        QTest::newRow("sem papel") << "sempapel"
                                   << "modulo=painel&acao=ver" << 403;
        QTest::newRow("socio painel ver") << "socio"
                                          << "modulo=painel&tela=caixa-13&acao=ver" << 200;
    }
    void requirePermissionOverHttp() {
        QFETCH(QString, usuario);
        QFETCH(QString, query);
        QFETCH(int, status);
        // The query goes on the wire as the row has it, so the rows use plain ASCII values that
        // need no escaping.
        const Answer a = call(m_fixture->port(), "GET", "/v1/teste/permissao?" + query.toStdString(), {},
                              tokenOf(m_fixture->port(), usuario));
        QCOMPARE(a.status, status);
        if (status == 403) {
            // Compares only a fragment of the message, so its wording can change around that word
            // without breaking the test.
            QVERIFY(a.object().value("message").toString().contains(QStringLiteral("permiss")));
            QVERIFY(!a.object().contains("error")); // not mistaken for a closed account
        }
    }

    // Every write route, called by every demo user who can sign in, is allowed or refused exactly as the
    // client's own decision says for the route's target. Ids name no record and bodies are not objects, so
    // an allowed call stops at its 404 or 422 and the walk changes nothing (bar marking overdue payables).
    void everyWriteAgreesWithTheClientForEveryDemoUser() {
        // The walk has a service of its own, because the call that marks overdue payables does
        // change data and must not touch what the other tests read.
        StandinFixture::Config config;
        config.extraRoutes = &addProbe;
        config.recordRequests = false;
        StandinFixture f(config);
        const int port = f.port();

        const std::vector<DemoSession> sessions = signInDemoUsers(f);
        // A lower bound, so that a seed or query yielding few users or none cannot make the walk
        // pass by having nothing to check.
        QVERIFY(sessions.size() >= 10);
        for (const DemoSession& s : sessions) {
            QVERIFY2(!s.token.isEmpty(), qPrintable(s.login));
            // The client's decision below is computed from this answer. If the call had failed,
            // the empty map would give a wrong expectation for the user on every route.
            QCOMPARE(s.permissoesStatus, 200);
        }

        // Mismatches are collected and reported together at the end, so one run shows all the
        // routes that disagree instead of only the first.
        QStringList faults;
        int writes = 0;
        for (const std::string& route : g_serviceRoutes) {
            // A signature is the method, a space and the pattern: "POST /viagens/:id/largada"
            // gives "POST" here, and the part after the space is used for the path further down.
            const std::string method = route.substr(0, route.find(' '));
            if (method == "GET")
                continue;
            // Counted before the table is consulted, so unknown routes and those that are not
            // called are part of the total checked at the end.
            ++writes;
            const auto known = writeTargets().find(route);
            if (known == writeTargets().end()) {
                faults
                    << QStringLiteral("%1: no target in the test's table").arg(QString::fromStdString(route));
                continue;
            }
            // Listed without a target: the route is accounted for, but it is not called with any
            // user.
            if (!known->second)
                continue;
            std::string path = "/v1" + route.substr(route.find(' ') + 1);
            // Replaces each ":name" segment by an id that matches no record.
            // "/v1/viagens/:id/largadas/:lid" takes two rounds. When the parameter ends the path,
            // the search for the next "/" gives npos, the count becomes very large, and replace
            // cuts it down to the end of the string. The loop ends because the inserted id
            // contains no "/:".
            for (size_t at; (at = path.find("/:")) != std::string::npos;)
                path.replace(at + 1, path.find('/', at + 1) - at - 1, "00000000-0000-0000-0000-000000000000");
            for (const DemoSession& s : sessions) {
                // The expectation comes from the client's own function and the map the service
                // sent to this user, not from a second copy of the rules in the test.
                const bool allowed = hasAppPermission(s.permissoes, *known->second, s.papel, s.owner);
                // The body is valid JSON but an array, so a permitted write finds no fields to
                // store. A route must therefore check permission before it validates the body: if
                // it answered 422 first, a refused user would show up below as a mismatch.
                const Answer a = call(port, method, path, "[]", s.token);
                const bool refused = a.status == 403;
                // The last term is the actual comparison: refused and allowed must be opposites,
                // so equal values mean disagreement. A 403 for an allowed user gives true == true,
                // a 404 for a refused one false == false. The statuses before it are faults
                // whatever the client says, since a 401 or a 500 would otherwise pass as "not
                // refused".
                if (a.status == 0 || a.status == 401 || a.status >= 500 || refused == allowed)
                    faults << QStringLiteral("%1 as %2: %3 where the client says %4")
                                  .arg(QString::fromStdString(route), s.login)
                                  .arg(a.status)
                                  .arg(allowed ? "allowed" : "refused");
                else if (refused && (!a.object().value("message").toString().contains("permiss") ||
                                     a.object().contains("error")))
                    faults << QStringLiteral("%1 as %2: refusal without its message")
                                  .arg(QString::fromStdString(route), s.login);
            }
        }
        // Guards against an empty or shortened route list. As each write route must be in the
        // table, the total can fall below the table's size only through entries that match no
        // route, and at most two of those are tolerated.
        QVERIFY(writes >= int(writeTargets().size()) - 2);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // Every read route, called by every demo user, answers 200 to the readers its row of the service's table
    // names, decided with the client's own rule, and 403 with the service's usual body to everyone else.
    void everyReadAnswersItsReadersForEveryDemoUser() {
        // A separate service again, this time because the test stores a boat photo directly in the
        // database.
        StandinFixture::Config config;
        config.extraRoutes = &addProbe;
        config.recordRequests = false;
        StandinFixture f(config);
        const int port = f.port();
        standin::Store& store = f.server().store();
        // The trip must be closed and the boat below is taken from that same trip, so that samples
        // using either id speak of data that belongs together. Sorting by rowid makes the choice
        // repeatable.
        const QString viagem =
            store.scalar("SELECT id FROM viagens WHERE status = 'fechada' ORDER BY rowid LIMIT 1").toString();
        const QString barco = store.scalar("SELECT barco_id FROM viagens WHERE id = ?", {viagem}).toString();
        const QString perfil = store.scalar("SELECT id FROM perfis ORDER BY rowid LIMIT 1").toString();
        // An id that was not found would leave a hole in the path, such as "/viagens//dre", and
        // the resulting errors would look like permission faults.
        QVERIFY(!viagem.isEmpty() && !barco.isEmpty() && !perfil.isEmpty());
        // Gives the chosen boat a photo, so that "/barcos/:id/foto" has something to send and can
        // answer 200 to its readers.
        store.exec("UPDATE barcos SET foto = ?, foto_tipo = 'image/png' WHERE id = ?",
                   {QByteArray("\x89PNG\r\n\x1a\n"), barco});
        // The one inactive demo user never holds a token to read with; the other organisation's owner reads
        // nothing of this one.
        QVERIFY(f.signIn(QStringLiteral("inativo")).isEmpty());
        // The organisation is identified through its owner's login, so no id has to be written
        // into the test.
        const QString demo = store.scalar("SELECT conta_id FROM usuarios WHERE login = 'dono'").toString();
        std::vector<DemoSession> sessions = signInDemoUsers(f);
        // The samples carry ids of the demo organisation, and the rule table says nothing about
        // users from outside it. A user whose sign-in failed has an empty contaId and is removed
        // here too; the exact count on the next line is what notices that.
        std::erase_if(sessions, [&demo](const DemoSession& s) { return s.contaId != demo; });
        // Exact on purpose: adding, removing or deactivating a demo user has to be reflected here.
        QCOMPARE(int(sessions.size()), 12);

        QStringList faults;
        int reads = 0;
        for (const std::string& route : g_serviceRoutes) {
            // With a start position of 0, rfind only tests whether the text begins with "GET ".
            if (route.rfind("GET ", 0) != 0)
                continue;
            ++reads;
            // Drops the four characters of "GET ", which leaves the key used by both the service's
            // rule table and the samples.
            const std::string pattern = route.substr(4);
            const standin::ReadRule* rule = standin::readRuleFor(pattern);
            const auto sample = readSamples().find(pattern);
            // Both are required: the rule says who may read, the sample how to call. If both are
            // absent, the message names the missing rule only.
            if (!rule || sample == readSamples().end()) {
                faults << QStringLiteral("%1: %2").arg(QString::fromStdString(route),
                                                       rule ? "no call in the test's samples"
                                                            : "no row in the table");
                continue;
            }
            // The standard call comes first, then the narrowed ones. For most routes equal_range
            // finds nothing and the list keeps its single entry.
            std::vector<std::string> calls{sample->second};
            const auto [first, last] = narrowedReadSamples().equal_range(pattern);
            for (auto it = first; it != last; ++it)
                calls.push_back(it->second);
            for (const std::string& c : calls) {
                QString path = QString::fromStdString("/v1" + c);
                // Done on a fresh copy for each call, so the tables keep their placeholders. A
                // path without a given placeholder is left as it is.
                path.replace("{viagem}", viagem).replace("{barco}", barco).replace("{perfil}", perfil);
                // Parsed from the very path that is sent, so clientMayRead judges the same
                // parameters that the service receives.
                const QUrlQuery query(QUrl(path).query());
                for (const DemoSession& s : sessions) {
                    // Stops the test at once, unlike the faults below: without a token or a map
                    // neither the expectation nor the answer would mean anything.
                    QVERIFY2(!s.token.isEmpty() && s.permissoesStatus == 200, qPrintable(s.login));
                    const bool allowed = clientMayRead(*rule, s, query);
                    const Answer a = call(port, "GET", path.toStdString(), {}, s.token, 20000);
                    // Stricter than the write walk: an allowed read has to be exactly 200, so a
                    // sample that runs into a 404 or 422 is a fault and must be corrected in the
                    // table.
                    if (a.status != (allowed ? 200 : 403))
                        faults << QStringLiteral("%1 as %2: %3 where the table says %4")
                                      .arg(path, s.login)
                                      .arg(a.status)
                                      .arg(allowed ? "200" : "403");
                    else if (!allowed && (!a.object().value("message").toString().contains("permiss") ||
                                          a.object().contains("error")))
                        faults << QStringLiteral("%1 as %2: refusal without its message").arg(path, s.login);
                }
            }
        }
        // Together with the missing-sample fault this makes the samples and the GET routes match
        // one to one, so a sample left behind by a removed route fails here. A mismatch ends the
        // test before the list of faults is printed.
        QCOMPARE(reads, int(readSamples().size()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // The finance ledger and the settlements no screen of theirs shows, and what stays open to every member.
    void readsFollowTheScreens_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // These two users, one with an empty map and one without a role, must be refused at each
        // of these paths. The rows expect fixed statuses and do not consult the rule table, so a
        // wrong row in that table, which the read walk would follow, is still caught here.
        for (const char* path : {"/financeiro/consolidado", "/caixa", "/contas-pagar", "/contas-receber",
                                 "/despesas", "/caixa-cheques", "/acertos/", "/acertos/dono/",
                                 "/acertos/tripulacao/", "/acertos/manutencao/", "/ajustes/acerto-config"}) {
            QTest::addRow("tripulante %s", path) << "tripulante" << path << 403;
            QTest::addRow("sempapel %s", path) << "sempapel" << path << 403;
        }
        for (const char* usuario : {"operador", "operador2", "operador3", "novato", "mestre"})
            for (const char* path :
                 {"/financeiro/consolidado", "/caixa", "/caixa-cheques", "/acertos/manutencao/"})
                QTest::addRow("%s %s", usuario, path) << usuario << path << 403;
        // The master is left out of this loop on purpose, since it may read the payables, as a row
        // of its own below expects.
        for (const char* usuario : {"operador", "operador2", "operador3", "novato"})
            QTest::addRow("%s /contas-pagar", usuario) << usuario << "/contas-pagar" << 403;
        // The trip financial screen reads one trip's expenses: a reader admitted through it alone gets those,
        // and nothing of the organisation's other expenses.
        for (const char* usuario : {"operador", "operador2", "operador3", "novato", "mestre"}) {
            // The same five users are refused in the loop below: the trip id in the query is all
            // that separates the 200 from the 403. The blank "viagem_id=" there makes sure that
            // naming the parameter without a value does not open the full list.
            QTest::addRow("%s expenses of a trip", usuario)
                << usuario << "/despesas?viagem_id={viagem}" << 200;
            for (const char* path : {"/despesas", "/despesas?page=1&size=200", "/despesas?status=pendente",
                                     "/despesas?barco_id={barco}", "/despesas?viagem_id="})
                QTest::addRow("%s %s", usuario, path) << usuario << path << 403;
        }
        QTest::newRow("financeiro every expense") << "financeiro"
                                                  << "/despesas?page=1&size=200" << 200;
        // The master's closed settlements are worked out from the withdrawals among the payables.
        QTest::newRow("mestre /contas-pagar") << "mestre"
                                              << "/contas-pagar" << 200;
        QTest::newRow("mestre /acertos/") << "mestre"
                                          << "/acertos/" << 200;
        // The counterpart of the first loop: the same two users, who are refused the finance data,
        // still read the general records that each member may see.
        for (const char* path : {"/viagens", "/conta", "/peixes", "/compradores", "/barcos"}) {
            QTest::addRow("tripulante %s", path) << "tripulante" << path << 200;
            QTest::addRow("sempapel %s", path) << "sempapel" << path << 200;
        }
        // The boxes report's movements follow the same screens as the cash: refused together, given together.
        const QString movimentos =
            "/relatorios/caixas/movimentos?escopo=todos&data_inicio=2000-01-01&data_fim=2099-12-31";
        QTest::newRow("operador boxes report") << "operador" << movimentos << 403;
        QTest::newRow("financeiro boxes report") << "financeiro" << movimentos << 200;
        QTest::newRow("financeiro cash") << "financeiro"
                                         << "/caixa" << 200;
        // The map of financeiro2 closes the financeiro module, yet both this report and the cash
        // stay readable, because screens of other modules show them. The refusal of a module must
        // not be taken as a refusal of the data behind it.
        QTest::newRow("financeiro2 boxes report") << "financeiro2" << movimentos << 200;
        QTest::newRow("financeiro2 cash (dashboard)") << "financeiro2"
                                                      << "/caixa" << 200;
        // The dashboard's wallet and approvals show behind their own gates.
        QTest::newRow("socio wallet") << "socio"
                                      << "/caixa-cheques" << 200;
        QTest::newRow("financeiro2 wallet") << "financeiro2"
                                            << "/caixa-cheques" << 200;
        // The conference lists the trip's landings without the production screen.
        QTest::newRow("operador landings") << "operador"
                                           << "/viagens/{viagem}/largadas" << 200;
        QTest::newRow("tripulante landings") << "tripulante"
                                             << "/viagens/{viagem}/largadas" << 403;
        // Paired with the next row: the export follows ownership, and being an administrator is no
        // substitute for it.
        QTest::newRow("admin organisation export") << "admin"
                                                   << "/lgpd/export" << 403;
        QTest::newRow("dono organisation export") << "dono"
                                                  << "/lgpd/export" << 200;
    }
    void readsFollowTheScreens() {
        QFETCH(QString, usuario);
        QFETCH(QString, path);
        QFETCH(int, status);
        // The ids are looked up here and not in the data rows, which keeps the row names readable
        // and independent of the seeded ids.
        if (path.contains("{viagem}"))
            path.replace("{viagem}", m_fixture->server()
                                         .store()
                                         .scalar("SELECT id FROM viagens WHERE status = 'fechada' LIMIT 1")
                                         .toString());
        if (path.contains("{barco}"))
            path.replace("{barco}", m_fixture->server()
                                        .store()
                                        .scalar("SELECT id FROM barcos ORDER BY rowid LIMIT 1")
                                        .toString());
        // Of the users named in these rows, only novato signs in with a PIN; a new row for another
        // such user would need it here as well.
        const QString pin =
            usuario == QLatin1String("novato") ? QString::fromLatin1(StandinFixture::kDemoPin) : QString();
        const QString token =
            m_fixture->signIn(usuario, StandinFixture::demoPassword(), pin).value("access_token").toString();
        // Separates a failed sign-in from a wrong permission, which would both show up only as an
        // unexpected status below.
        QVERIFY(!token.isEmpty());
        QCOMPARE(call(m_fixture->port(), "GET", ("/v1" + path).toStdString(), {}, token).status, status);
    }

    // The writes found open to everyone: refused, and nothing they carried is kept.
    void refusedWriteChangesNothing_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("readBack"); // read as dono before and after
        // The body has a valid shape, so that the refusal can only come from the permission check
        // and not from validation. The blank texts would also show up in the read-back if they
        // were stored.
        QTest::newRow("tripulante renames the organisation")
            << "tripulante"
            << "PUT"
            << "/v1/conta"
            << QByteArray(R"({"nome": "Invadida", "cpf_cnpj": "", "licenca_pesca_numero": ""})")
            << "/v1/conta";
        // Shows that holding finance permissions is not enough: the categories belong to the
        // settings, which are kept for administrators.
        QTest::newRow("financeiro adds an expense category")
            << "financeiro"
            << "POST"
            << "/v1/despesa-categorias"
            << QByteArray(R"({"nome": "Propina", "mensal": false, "ativo": true})")
            << "/v1/despesa-categorias";
        // This call needs no body and names no record, so nothing but the permission check stands
        // between the user and the change. The payables are read back because the call would alter
        // their status.
        QTest::newRow("tripulante marks payables overdue")
            << "tripulante"
            << "POST"
            << "/v1/contas-pagar/atualizar-vencidas" << QByteArray() << "/v1/contas-pagar?size=100";
    }
    void refusedWriteChangesNothing() {
        QFETCH(QString, usuario);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, readBack);
        // A new service for each row: should a write get through after all, its change cannot
        // reach the next row or another test.
        StandinFixture f;
        const QString dono = tokenOf(f.port(), "dono");
        const Answer before = call(f.port(), "GET", readBack.toStdString(), {}, dono);
        // Without this check, two identical error answers would compare equal at the end and the
        // test would pass without having read anything.
        QCOMPARE(before.status, 200);
        const Answer a =
            call(f.port(), method.toStdString(), path.toStdString(), body, tokenOf(f.port(), usuario));
        QCOMPARE(a.status, 403);
        QVERIFY(!a.object().value("message").toString().isEmpty());
        // Compares the whole answer and not just the field that was sent, so a side effect on
        // another field or an added record is noticed too. The owner reads both times, so the two
        // answers are not narrowed by the refused user's rights.
        QCOMPARE(call(f.port(), "GET", readBack.toStdString(), {}, dono).json, before.json);
    }

    // The settings screen sends all six texts; any other caller may send fewer, and what it leaves out stays.
    void contaWriteKeepsWhatItLeavesOut_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QJsonObject>("changed"); // the keys expected to differ from the seed, with values
        QTest::newRow("one key") << QByteArray(R"({"licenca_pesca_orgao": "IBAMA"})")
                                 << QJsonObject{{"licenca_pesca_orgao", "IBAMA"}};
        // The name is sent with two spaces at each end and must come back trimmed, while the keys
        // that were not sent keep their seeded values.
        QTest::newRow("name only") << QByteArray(R"({"nome": "  Pescados Maré Alta  "})")
                                   << QJsonObject{{"nome", "Pescados Maré Alta"}};
        // A key sent as null is not the same as a key left out: the first empties the text, the
        // second keeps it.
        QTest::newRow("null clears its key")
            << QByteArray(R"({"responsavel_adm": null})") << QJsonObject{{"responsavel_adm", ""}};
        // Nothing is sent and nothing is expected to change, but the call must still succeed with
        // 200 and answer with the full record.
        QTest::newRow("empty object") << QByteArray("{}") << QJsonObject{};
    }
    void contaWriteKeepsWhatItLeavesOut() {
        QFETCH(QByteArray, body);
        QFETCH(QJsonObject, changed);
        // Each row needs the untouched seed, which a write by an earlier row would have altered.
        StandinFixture f;
        const QString admin = tokenOf(f.port(), "admin");
        // The expectation starts from what the service holds now and gets the row's changes on
        // top, so the rows list only their own keys. With "one key", licenca_pesca_orgao becomes
        // "IBAMA" and the rest must equal the seed.
        QJsonObject expected = call(f.port(), "GET", "/v1/conta", {}, admin).object();
        // With an empty seed value, a key wrongly cleared by the write would look the same as one
        // that was kept.
        QVERIFY(!expected.value("cpf_cnpj").toString().isEmpty()); // the seed fills every key
        for (auto it = changed.begin(); it != changed.end(); ++it)
            expected.insert(it.key(), it.value());
        const Answer a = call(f.port(), "PUT", "/v1/conta", body, admin);
        QCOMPARE(a.status, 200);
        // The reply to the write must already hold the complete record, including the keys that
        // the body left out.
        QCOMPARE(a.object(), expected);
        // Reading again proves that the merged record was stored and not merely echoed in the
        // reply.
        QCOMPARE(call(f.port(), "GET", "/v1/conta", {}, admin).object(), expected);
    }

private:
    // Owned here and valid from initTestCase to cleanupTestCase. Tests using it should leave its
    // data as they found it, since it is not rebuilt between them.
    std::unique_ptr<StandinFixture> m_fixture;
};

// Supplies main() with an application object and runs the class above. The moc output has to be
// included after it because a class with Q_OBJECT is defined in this source file and not in a
// header; without it the link fails.
QTEST_MAIN(TstStandinPermissoes)
#include "tst_standin_permissoes.moc"
