/*
 * Builds the table that maps each location of the app to a title, a frame, a permission target and
 * the widget that shows it, and answers permission questions from that same table. A location's
 * path and query pass through an argument parser into a QVariantMap, and the route's builder reads
 * that map by key, so parser and builder must agree on key names. appRoutes works in two steps: it
 * lists the routes with no builder, then walks the list and attaches one by route name. The router
 * provider holds a Router over one such table. The two permission lookups differ in their source:
 * one takes a route name and makes a fresh table, the other takes a location and uses the given
 * router's table.
 */
#include "app/app_routes.h"

#include "app/placeholder_screen.h"
#include "features/acertos/presentation/acerto_bonus_screen.h"
#include "features/acertos/presentation/acerto_detalhe_screen.h"
#include "features/acertos/presentation/acerto_fechado_screen.h"
#include "features/acertos/presentation/acerto_receptor_screen.h"
#include "features/acertos/presentation/acerto_screen.h"
#include "features/acertos/presentation/decimo_quarto_screen.h"
#include "features/acertos/presentation/manut_fechamento_screen.h"
#include "features/ajustes/presentation/ajustes_screen.h"
#include "features/app_version/presentation/atualizacao_obrigatoria_screen.h"
#include "features/app_version/presentation/recommended_update_banner.h"
#include "features/auth/presentation/conta_encerrada_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/permission_denied_screen.h"
#include "features/auth/presentation/splash_or_gate_screen.h"
#include "features/conta/presentation/conta_screen.h"
#include "features/conta/presentation/excluir_conta_screen.h"
#include "features/conta/presentation/exportar_dados_screen.h"
#include "features/financeiro/presentation/caixa/caixa_operacoes.h"
#include "features/financeiro/presentation/caixa/caixa_reserva_screen.h"
#include "features/financeiro/presentation/caixa/caixa_screen.h"
#include "features/financeiro/presentation/despesas/despesas_avulsas_screen.h"
#include "features/financeiro/presentation/despesas/despesas_viagens_screen.h"
#include "features/financeiro/presentation/hub/financeiro_screen.h"
#include "features/financeiro/presentation/pagar/pagar_screen.h"
#include "features/financeiro/presentation/receber/receber_screen.h"
#include "features/financeiro/presentation/resultados/consolidado_screen.h"
#include "features/financeiro/presentation/resultados/dre_screen.h"
#include "features/financeiro/presentation/viagem/viagem_financeiro_screen.h"
#include "features/home/presentation/home_screen.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/relatorios/presentation/relatorios_screen.h"
#include "features/viagens/presentation/conferencia_screen.h"
#include "features/viagens/presentation/producao_screen.h"
#include "features/viagens/presentation/vendas_consolidacao_screen.h"
#include "features/viagens/presentation/vendas_lancar_screen.h"
#include "features/viagens/presentation/vendas_screen.h"
#include "features/viagens/presentation/viagem_detalhe_screen.h"
#include "features/viagens/presentation/viagens_screen.h"

namespace {

// Argument parsers: what each screen gets from its location.
QVariantMap args_none(const RouteState&) {
    // The builders of the routes that use this parser ignore their argument map, so an empty one
    // is enough.
    return {};
}
// The pattern calls the parameter "id" while the builders read "viagemId": for "/viagens/:id/dre",
// the location "/viagens/7/dre" yields viagemId = "7". Renaming the parameter in a pattern means
// changing it here too.
QVariantMap args_id(const RouteState& s) {
    return {{QStringLiteral("viagemId"), s.pathParameters.value(QStringLiteral("id"))}};
}
// Used by the routes without ":id". The key is stored with an invalid QVariant, which builders
// shared with the ":id" routes read as "no trip chosen".
QVariantMap args_noid(const RouteState&) {
    return {{QStringLiteral("viagemId"), QVariant()}};
}
// A flag is true only for the exact query value; any other value leaves the form closed.
bool queryIs(const RouteState& s, const char* key, const char* value) {
    // Presence is tested first, so a missing key is false whatever query() returns for it. The
    // comparison is exact text, not a number or a boolean: nova=1 passes for "1", while nova=true
    // and nova=01 do not.
    return s.hasQuery(QLatin1String(key)) && s.query(QLatin1String(key)) == QLatin1String(value);
}
// Extends the map of args_id rather than building its own, so the trip id is read in one place.
// "/viagens/7/vendas-lancar?nova=1" gives viagemId "7" and abrirNovaVenda true.
QVariantMap args_id_nova1(const RouteState& s) {
    auto m = args_id(s);
    m.insert(QStringLiteral("abrirNovaVenda"), queryIs(s, "nova", "1"));
    return m;
}
// The flag is fixed at false and the query is not looked at: "/vendas-lancar?nova=1" still opens
// with the form closed, because that route has no trip to attach a new sale to.
QVariantMap args_noid_novafalse(const RouteState& s) {
    auto m = args_noid(s);
    m.insert(QStringLiteral("abrirNovaVenda"), false);
    return m;
}
// Here the expected value is "despesa", not the "1" of the sales form:
// "/viagens/7/financeiro?nova=despesa" sets the flag and "?nova=1" leaves it false.
QVariantMap args_id_novadespesa(const RouteState& s) {
    auto m = args_id(s);
    m.insert(QStringLiteral("abrirNovaDespesa"), queryIs(s, "nova", "despesa"));
    return m;
}
// Unlike the sales route without an id, this one does honour the query, so the expense flag can be
// true while viagemId is unset. The screen has to accept that pair.
QVariantMap args_noid_novadespesa(const RouteState& s) {
    auto m = args_noid(s);
    m.insert(QStringLiteral("abrirNovaDespesa"), queryIs(s, "nova", "despesa"));
    return m;
}
// Two independent values: "/viagens?nova=1&tab=2" gives true and 2, and "/viagens?tab=2" gives
// false and 2. The permission of this route reads the same "nova" query in viagensTarget, so a
// change to the key or value here must be made there too, or the form and the right to use it
// drift apart.
QVariantMap args_viagens(const RouteState& s) {
    return {{QStringLiteral("abrirNovaViagem"), queryIs(s, "nova", "1")},
            {QStringLiteral("tabInicial"), routeTabIndex(s)}};
}
// A missing section is stored as an invalid QVariant rather than as empty text, so the builder can
// tell "no section asked for" from a section that was given and pass nullopt for the first.
QVariantMap args_financeiro(const RouteState& s) {
    return {{QStringLiteral("abrirNovaDespesa"), queryIs(s, "nova", "despesa")},
            {QStringLiteral("section"), s.hasQuery(QStringLiteral("section"))
                                            ? QVariant(s.query(QStringLiteral("section")))
                                            : QVariant()}};
}
// "/acerto" takes no arguments; its "foco" query is kept in acertoFocoProvider.
QVariantMap args_acerto(const RouteState&) {
    return {};
}

// The trip id of a screen that also opens without one.
std::optional<QString> viagemIdDe(const QVariantMap& a) {
    const QVariant id = a.value(QStringLiteral("viagemId"));
    // An invalid variant is what args_noid stores and also what a map without the key returns.
    // Empty text counts as no id as well, so a screen fed by this helper never gets an optional
    // that holds an empty string.
    if (!id.isValid() || id.isNull() || id.toString().isEmpty())
        return std::nullopt;
    return id.toString();
}

using Target = std::optional<AppPermissionTarget>;

// Makes one table entry without a builder. The parser is a plain function pointer, so a lambda
// that captures cannot be passed. A target given here is the same for every location of the route;
// a route whose right depends on its query is given none and has its permission set afterwards in
// appRoutes.
RouteDefinition route(const char* pattern, const char* name, const char* title, RouteFrame frame,
                      QVariantMap (*arguments)(const RouteState&), Target target = std::nullopt) {
    // The fields are filled by position, the last one being the still empty builder, so the order
    // must follow RouteDefinition's declaration. fromUtf8 matters for titles such as "Produção",
    // whose accented letters take two bytes each.
    RouteDefinition r{QString::fromUtf8(pattern), QString::fromUtf8(name), frame, arguments, nullptr};
    r.title = QString::fromUtf8(title);
    // Without a target the permission function is left unset. With one, the lambda holds its own
    // copy, since it lives on in the table long after this parameter is gone.
    if (target)
        r.permission = [target](const RouteState&) { return target; };
    return r;
}

// "/viagens?nova=1" opens the creation form, so it needs the right to create, read with the same query
// reader that hands the screen its flag.
Target viagensTarget(const RouteState& s) {
    // "/viagens" and "/viagens?tab=1" ask for the right to view; only the exact "nova=1" asks for
    // the right to create.
    return queryIs(s, "nova", "1") ? AppPermissions::vendasViagensCriar : AppPermissions::vendasViagensVer;
}

// The reports on the shared report screen: each route opens its report's description.
constexpr std::pair<const char*, RelRelatorio> kRotasDosRelatorios[] = {
    {"rel-periodo", RelRelatorio::Periodo},       {"rel-viagem", RelRelatorio::Viagem},
    {"rel-barco", RelRelatorio::Barco},           {"rel-caixas", RelRelatorio::Caixas},
    {"rel-pescador", RelRelatorio::Pescador},     {"rel-cliente", RelRelatorio::Cliente},
    {"rel-fornecedor", RelRelatorio::Fornecedor}, {"rel-vales-retiradas", RelRelatorio::ValesRetiradas},
    {"rel-producao", RelRelatorio::Producao},     {"rel-fiscal", RelRelatorio::Fiscal},
    {"rel-anual", RelRelatorio::Anual},
};

} // namespace

// Empty, non-numeric and overflowing values give 0, the first tab: "tab=abc" and "tab=99999999999"
// both do. A number that parses is returned without a range check, so "tab=-1" gives -1 and
// "tab=99" gives 99; how many tabs exist is not known here.
int routeTabIndex(const RouteState& state) {
    bool ok = false;
    const int tab = state.query(QStringLiteral("tab")).toInt(&ok);
    return ok ? tab : 0;
}

// Long on purpose: the route table, one entry per screen, read best as one list.
std::vector<RouteDefinition> appRoutes() {
    using F = RouteFrame;
    // The second argument, the name, is the key that ties an entry to its builder below and to
    // appRouteTargetText, so it must be unique and spelled alike in both places. Seven trip
    // screens are listed twice, with ":id" in the path and without; each pair has two names but
    // the same permission target, and a change to one right belongs in both entries. "/viagens" is
    // listed without a target because its permission is a function, attached in the loop.
    std::vector<RouteDefinition> routes{
        route("/", "splash", "Quillmar", F::Bare, args_none),
        route("/login", "login", "Entrar", F::Bare, args_none),
        route("/conta-encerrada", "conta-encerrada", "Conta encerrada", F::Bare, args_none),
        route("/atualizacao-obrigatoria", "atualizacao-obrigatoria", "Atualização obrigatória", F::Bare,
              args_none),
        route("/sem-permissao", "sem-permissao", "Acesso bloqueado", F::Bare, args_none),
        route("/home", "home", "Painel", F::Shell, args_none, AppPermissions::painelVer),
        route("/viagens", "viagens", "Viagens", F::Shell, args_viagens),
        route("/viagem-detalhe/:id", "viagem-detalhe", "Detalhe da viagem", F::Shell, args_id,
              AppPermissions::vendasViagemDetalheVer),
        route("/viagens/:id/producao", "viagem-producao", "Produção", F::Shell, args_id,
              AppPermissions::vendasProducaoVer),
        route("/viagens/:id/conferencia", "viagem-conferencia", "Conferência", F::Shell, args_id,
              AppPermissions::vendasConferenciaVer),
        route("/viagens/:id/vendas", "viagem-vendas", "Vendas", F::Shell, args_id,
              AppPermissions::vendasVendasVer),
        route("/viagens/:id/vendas-lancar", "viagem-vendas-lancar", "Lançar vendas", F::Shell, args_id_nova1,
              AppPermissions::vendasVendasLancar),
        route("/viagens/:id/vendas-consolidacao", "viagem-vendas-consolidacao", "Consolidação de vendas",
              F::Shell, args_id, AppPermissions::vendasVendasConsolidacaoVer),
        route("/viagens/:id/financeiro", "viagem-financeiro-detalhe", "Financeiro da viagem", F::Shell,
              args_id_novadespesa, AppPermissions::financeiroViagemFinanceiroVer),
        route("/viagens/:id/dre", "viagem-dre", "DRE da viagem", F::Shell, args_id,
              AppPermissions::financeiroDreVer),
        route("/producao", "producao", "Produção", F::Shell, args_noid, AppPermissions::vendasProducaoVer),
        route("/conferencia", "conferencia", "Conferência", F::Shell, args_noid,
              AppPermissions::vendasConferenciaVer),
        route("/vendas", "vendas", "Vendas", F::Shell, args_noid, AppPermissions::vendasVendasVer),
        route("/vendas-lancar", "vendas-lancar", "Lançar vendas", F::Shell, args_noid_novafalse,
              AppPermissions::vendasVendasLancar),
        route("/vendas-consolidacao", "vendas-consolidacao", "Consolidação de vendas", F::Shell, args_noid,
              AppPermissions::vendasVendasConsolidacaoVer),
        route("/viagem-financeiro", "viagem-financeiro", "Financeiro da viagem", F::Shell,
              args_noid_novadespesa, AppPermissions::financeiroViagemFinanceiroVer),
        route("/financeiro", "financeiro", "Financeiro", F::Shell, args_financeiro,
              AppPermissions::financeiroFinanceiroVer),
        route("/dre", "dre", "DRE", F::Shell, args_noid, AppPermissions::financeiroDreVer),
        route("/caixa", "caixa", "Caixa", F::Shell, args_none, AppPermissions::financeiroCaixaVer),
        route("/receber", "receber", "A Receber", F::Shell, args_none, AppPermissions::financeiroReceberVer),
        route("/pagar", "pagar", "A Pagar", F::Shell, args_none, AppPermissions::financeiroPagarVer),
        route("/despesas-viagens", "despesas-viagens", "Despesas de Viagens", F::Shell, args_none,
              AppPermissions::financeiroViagemFinanceiroVer),
        route("/despesas-avulsas", "despesas-avulsas", "Despesas Avulsas", F::Shell, args_none,
              AppPermissions::financeiroDespesaAvulsaVer),
        route("/consolidado", "consolidado", "Consolidado", F::Shell, args_none,
              AppPermissions::relatoriosConsolidadoVer),
        route("/caixa-13", "caixa-13", "Caixa do 13º", F::Shell, args_none, AppPermissions::painelCaixa13Ver),
        route("/caixa-ferias", "caixa-ferias", "Caixa de férias", F::Shell, args_none,
              AppPermissions::painelCaixaFeriasVer),
        route("/caixa-manut", "caixa-manut", "Caixa de manutenção", F::Shell, args_none,
              AppPermissions::painelCaixaManutVer),
        route("/relatorios", "relatorios", "Relatórios", F::Shell, args_none,
              AppPermissions::relatoriosRelatoriosVer),
        route("/rel-viagem", "rel-viagem", "Relatório por viagem", F::Shell, args_none,
              AppPermissions::relatoriosRelViagemVer),
        route("/rel-periodo", "rel-periodo", "Relatório por período", F::Shell, args_none,
              AppPermissions::relatoriosRelPeriodoVer),
        route("/rel-barco", "rel-barco", "Relatório por barco", F::Shell, args_none,
              AppPermissions::relatoriosRelBarcoVer),
        route("/rel-caixas", "rel-caixas", "Relatório das caixas", F::Shell, args_none,
              AppPermissions::relatoriosRelCaixasVer),
        route("/rel-pescador", "rel-pescador", "Relatório por pescador", F::Shell, args_none,
              AppPermissions::relatoriosRelPescadorVer),
        route("/rel-cliente", "rel-cliente", "Relatório por cliente", F::Shell, args_none,
              AppPermissions::relatoriosRelClienteVer),
        route("/rel-fornecedor", "rel-fornecedor", "Relatório por fornecedor", F::Shell, args_none,
              AppPermissions::relatoriosRelFornecedorVer),
        route("/rel-vales-retiradas", "rel-vales-retiradas", "Vales e retiradas", F::Shell, args_none,
              AppPermissions::relatoriosRelValesRetiradasVer),
        route("/rel-producao", "rel-producao", "Relatório de produção", F::Shell, args_none,
              AppPermissions::relatoriosRelProducaoVer),
        route("/rel-fiscal", "rel-fiscal", "Relatório fiscal", F::Shell, args_none,
              AppPermissions::relatoriosRelFiscalVer),
        route("/rel-anual", "rel-anual", "Relatório anual", F::Shell, args_none,
              AppPermissions::relatoriosRelAnualVer),
        route("/ajustes", "ajustes", "Ajustes", F::Shell, args_none, AppPermissions::ajustesVer),
        route("/conta", "conta", "Minha conta", F::Shell, args_none),
        route("/conta/exportar", "conta-exportar", "Exportar dados", F::Shell, args_none),
        route("/conta/excluir", "conta-excluir", "Excluir conta", F::Shell, args_none),
        route("/acerto", "acerto", "Acerto", F::Shell, args_acerto, AppPermissions::painelAcertoVer),
        route("/acerto-detalhe", "acerto-detalhe", "Detalhe do acerto", F::Shell, args_none,
              AppPermissions::painelAcertoDetalheVer),
        route("/acerto-receptor", "acerto-receptor", "Receptor do acerto", F::Shell, args_none,
              AppPermissions::painelAcertoReceptorVer),
        route("/acerto-bonus", "acerto-bonus", "Bônus Mestre", F::Shell, args_none,
              AppPermissions::painelAcertoBonusVer),
        route("/acerto-fechado", "acerto-fechado", "Acerto fechado", F::Shell, args_none,
              AppPermissions::relatoriosAcertoFechadoVer),
        route("/decimo-quarto", "decimo-quarto", "Bônus 14", F::Shell, args_none,
              AppPermissions::painelDecimoQuartoVer),
        route("/manut-fechamento", "manut-fechamento", "Fech. Manutenção", F::Shell, args_none,
              AppPermissions::painelManutFechamentoVer),
    };
    // Goes by reference so that the assignments land in the table itself. The tests are separate
    // ifs, not an else chain, because "viagens" matches two of them. A name here that matches no
    // entry does nothing and reports nothing, and the entry it was meant for keeps a null builder;
    // a new route therefore needs both its table line and a block here.
    for (auto& r : routes) {
        if (r.name == QLatin1String("sem-permissao"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                // As in the other builders, the widget is created with no parent and no pointer to
                // it is kept here, so ownership goes to whoever called the builder.
                return new PermissionDeniedScreen(ctx.container, ctx.router);
            };
        // Set here because route() accepts only a fixed target, while this one depends on the
        // query.
        if (r.name == QLatin1String("viagens"))
            r.permission = viagensTarget;
        if (r.name == QLatin1String("atualizacao-obrigatoria"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new AtualizacaoObrigatoriaScreen(ctx.container);
            };
        if (r.name == QLatin1String("viagens"))
            r.build = [](const RouteContext& ctx, const QVariantMap& a) -> QWidget* {
                // The keys must match those written by args_viagens. A misspelt one would raise no
                // error: a missing value reads as false and as tab 0.
                return new ViagensScreen(ctx.container, ctx.router,
                                         a.value(QStringLiteral("abrirNovaViagem")).toBool(),
                                         a.value(QStringLiteral("tabInicial")).toInt());
            };
        if (r.name == QLatin1String("home"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                // The factory passed to the screen can be called after this builder has returned,
                // when ctx may no longer exist. It therefore captures the container's address
                // instead of ctx, which requires the container to outlive the screen's use of the
                // factory.
                ProviderContainer* container = &ctx.container;
                return new HomeScreen(ctx.container, ctx.router,
                                      [container] { return new RecommendedUpdateBanner(*container); });
            };
        if (r.name == QLatin1String("pagar"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new PagarScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("despesas-avulsas"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new DespesasAvulsasScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("financeiro"))
            r.build = [](const RouteContext& ctx, const QVariantMap& a) -> QWidget* {
                // Turns the stored variant back into an optional: invalid or null becomes nullopt,
                // anything else is passed on as text for the screen to interpret.
                const QVariant section = a.value(QStringLiteral("section"));
                return new FinanceiroScreen(
                    ctx.container, ctx.router, a.value(QStringLiteral("abrirNovaDespesa")).toBool(),
                    section.isValid() && !section.isNull() ? std::optional<QString>(section.toString())
                                                           : std::nullopt);
            };
        if (r.name == QLatin1String("despesas-viagens"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new DespesasViagensScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("caixa"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                auto* screen = new CaixaScreen(ctx.container, ctx.router);
                // Needs the finished screen, so it runs after construction, and before the return
                // so that no caller receives the cash screen without its operations.
                instalarOperacoesCaixa(screen, ctx.container);
                return screen;
            };
        if (r.name == QLatin1String("caixa-13"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                // The three reserve routes, this one and the two after it, share one screen class
                // and differ only in the configuration passed.
                return new CaixaReservaScreen(ctx.container, ctx.router, kCaixa13Config);
            };
        if (r.name == QLatin1String("caixa-ferias"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new CaixaReservaScreen(ctx.container, ctx.router, kCaixaFeriasConfig);
            };
        if (r.name == QLatin1String("caixa-manut"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new CaixaReservaScreen(ctx.container, ctx.router, kCaixaManutConfig);
            };
        if (r.name == QLatin1String("manut-fechamento"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new ManutFechamentoScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("receber"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new ReceberScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("viagem-detalhe"))
            r.build = [](const RouteContext& ctx, const QVariantMap& a) -> QWidget* {
                // This screen takes a plain string, not an optional, because its only route has
                // ":id" in the pattern and uses args_id.
                return new ViagemDetalheScreen(ctx.container, ctx.router,
                                               a.value(QStringLiteral("viagemId")).toString());
            };
        if (r.name == QLatin1String("ajustes"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new AjustesScreen(ctx.container, ctx.router);
            };
        // One builder serves both paths: the route with ":id" passes the trip, the one without
        // passes nullopt through viagemIdDe.
        if (r.name == QLatin1String("vendas") || r.name == QLatin1String("viagem-vendas"))
            r.build = [](const RouteContext& ctx, const QVariantMap& a) -> QWidget* {
                return new VendasScreen(ctx.container, ctx.router, viagemIdDe(a));
            };
        if (r.name == QLatin1String("vendas-lancar") || r.name == QLatin1String("viagem-vendas-lancar"))
            r.build = [](const RouteContext& ctx, const QVariantMap& a) -> QWidget* {
                // "/viagens/7/vendas-lancar?nova=1" builds the screen with trip "7" and the form
                // open; "/vendas-lancar?nova=1" builds it with nullopt and the form closed, since
                // that route's parser fixes the flag at false.
                return new VendasLancarScreen(ctx.container, ctx.router, viagemIdDe(a),
                                              a.value(QStringLiteral("abrirNovaVenda")).toBool());
            };
        if (r.name == QLatin1String("vendas-consolidacao") ||
            r.name == QLatin1String("viagem-vendas-consolidacao"))
            r.build = [](const RouteContext& ctx, const QVariantMap& a) -> QWidget* {
                return new VendasConsolidacaoScreen(ctx.container, ctx.router, viagemIdDe(a));
            };
        if (r.name == QLatin1String("viagem-financeiro-detalhe") ||
            r.name == QLatin1String("viagem-financeiro"))
            r.build = [](const RouteContext& ctx, const QVariantMap& a) -> QWidget* {
                // For "/viagem-financeiro" the variant is the invalid one from args_noid, whose
                // isNull() is true, so the screen gets nullopt. For the ":id" route the id goes
                // through as text.
                const QVariant id = a.value(QStringLiteral("viagemId"));
                return new ViagemFinanceiroScreen(ctx.container, ctx.router,
                                                  id.isNull() ? std::nullopt
                                                              : std::optional<QString>(id.toString()),
                                                  a.value(QStringLiteral("abrirNovaDespesa")).toBool());
            };
        if (r.name == QLatin1String("viagem-producao") || r.name == QLatin1String("producao"))
            r.build = [](const RouteContext& ctx, const QVariantMap& a) -> QWidget* {
                // The same conversion as for the trip's finances: the unset variant of "/producao"
                // becomes nullopt, and "/viagens/7/producao" passes "7".
                const QVariant id = a.value(QStringLiteral("viagemId"));
                return new ProducaoScreen(ctx.container, ctx.router,
                                          id.isNull() ? std::nullopt : std::optional<QString>(id.toString()));
            };
        if (r.name == QLatin1String("viagem-conferencia") || r.name == QLatin1String("conferencia"))
            r.build = [](const RouteContext& ctx, const QVariantMap& a) -> QWidget* {
                const QVariant id = a.value(QStringLiteral("viagemId"));
                return new ConferenciaScreen(ctx.container, ctx.router,
                                             id.isNull() ? std::nullopt
                                                         : std::optional<QString>(id.toString()));
            };
        if (r.name == QLatin1String("viagem-dre") || r.name == QLatin1String("dre"))
            r.build = [](const RouteContext& ctx, const QVariantMap& a) -> QWidget* {
                // "/dre" has no trip and passes nullopt; "/viagens/7/dre" passes "7". Both use
                // this one builder, so the screen must handle either case.
                const QVariant id = a.value(QStringLiteral("viagemId"));
                return new DreScreen(ctx.container, ctx.router,
                                     id.isNull() ? std::nullopt : std::optional<QString>(id.toString()));
            };
        if (r.name == QLatin1String("consolidado"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new ConsolidadoScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("relatorios"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new RelatoriosScreen(ctx.container, ctx.router);
            };
        // Runs for every route, but the names in the list are distinct, so at most one pair
        // matches. The builder copies the enum value, because it is called long after the loop,
        // and looks up the report's description each time a screen is built. A new report on this
        // screen needs a pair in the list and an entry in the route table, not another block.
        for (const auto& [nome, relatorio] : kRotasDosRelatorios)
            if (r.name == QLatin1String(nome))
                r.build = [relatorio](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                    return new RelRelatorioScreen(ctx.container, ctx.router, relDescricaoDe(relatorio));
                };
        if (r.name == QLatin1String("splash"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new SplashOrGateScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("login"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new LoginScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("conta-encerrada"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new ContaEncerradaScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("acerto")) {
            // This builder changes shared state besides making a widget. The focus goes into the
            // provider before the screen is constructed, so the screen already finds the new value
            // when it first reads it; the other order would let it start with the previous focus.
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                // The focus survives later visits without the query.
                if (ctx.state.hasQuery(QStringLiteral("foco")))
                    ctx.container.set(acertoFocoProvider,
                                      std::optional<QString>(ctx.state.query(QStringLiteral("foco"))));
                return new AcertoScreen(ctx.container, ctx.router);
            };
        }
        // Nothing from the location reaches this screen: its parser yields an empty map, so it has
        // only the container and the router to work from. The same holds for the remaining screens
        // in this loop.
        if (r.name == QLatin1String("acerto-detalhe"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new AcertoDetalheScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("acerto-receptor"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new AcertoReceptorScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("acerto-bonus"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new AcertoBonusScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("acerto-fechado"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new AcertoFechadoScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("decimo-quarto"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new DecimoQuartoScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("conta"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new ContaScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("conta-exportar"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new ExportarDadosScreen(ctx.container, ctx.router);
            };
        if (r.name == QLatin1String("conta-excluir"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new ExcluirContaScreen(ctx.container, ctx.router);
            };
    }
    // Each call builds the whole table anew and returns it by value, so a caller may alter its
    // copy without touching the table of a running Router.
    return routes;
}

// Describes the right a route asks for as "module/screen/action", with "-" when the target names
// no screen and " admin" added when it is for administrators only. A target with module a, no
// screen, action b and adminOnly gives "a/-/b admin". The state matters for routes whose right
// depends on the query, such as "viagens".
QString appRouteTargetText(const QString& routeName, const RouteState& state) {
    // The temporary table lives until the loop ends, so r stays valid inside it; no reference to
    // it may be kept past the return.
    for (const RouteDefinition& r : appRoutes()) {
        if (r.name != routeName)
            continue;
        const std::optional<AppPermissionTarget> target = r.permissionFor(state);
        // A route that needs no right gives empty text, the same result as an unknown name at the
        // end, so a caller cannot tell the two apart.
        if (!target)
            return {};
        // The four values go into a single arg() call, which replaces all markers in one pass;
        // chained calls would treat a "%1" inside a value as another marker.
        return QStringLiteral("%1/%2/%3%4")
            .arg(target->modulo, target->tela.value_or(QStringLiteral("-")), target->acao,
                 target->adminOnly ? QStringLiteral(" admin") : QString());
    }
    return {};
}

// Tells which right a location would need without navigating to it. The query counts: "/viagens"
// gives the viewing right and "/viagens?nova=1" the creating one.
std::optional<AppPermissionTarget> appPermissionForUri(const Router& router, const QString& location) {
    const RouteState state = router.match(location);
    const RouteDefinition* route = router.definitionFor(state);
    // The null check covers a location with no matching definition. It yields nullopt, as does a
    // route that asks for no right, so this result alone does not prove that the location exists.
    return route ? route->permissionFor(state) : std::nullopt;
}

// The factory ignores its Ref and so depends on no other provider: no change elsewhere can cause a
// new Router to be built, which would lose the current location. Readers share the one instance
// through the shared_ptr.
const Provider<std::shared_ptr<Router>> appRouterProvider{
    "appRouterProvider", [](Ref) { return std::make_shared<Router>(appRoutes()); }, KeepAlive::Yes,
    Lifetime::wholeRun()};

// Generates the template's members for this type in this translation unit. Such an explicit
// instantiation may appear only once in the program, so it belongs here beside the provider and
// not in a header.
template class Provider<std::shared_ptr<Router>>;
