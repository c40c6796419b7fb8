#include "app/app_routes.h"

#include "app/placeholder_page.h"
#include "features/viagens/presentation/viagem_detalhe_screen.h"
#include "features/viagens/presentation/viagens_screen.h"
#include "features/auth/presentation/permission_denied_screen.h"
#include "features/app_version/presentation/atualizacao_obrigatoria_screen.h"
#include "features/auth/presentation/conta_encerrada_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/splash_or_gate_screen.h"

namespace {

// Argument parsers: what each screen gets from its location.
QVariantMap args_none(const RouteState&) {
    return {};
}
QVariantMap args_id(const RouteState& s) {
    return {{QStringLiteral("viagemId"), s.pathParameters.value(QStringLiteral("id"))}};
}
QVariantMap args_noid(const RouteState&) {
    return {{QStringLiteral("viagemId"), QVariant()}};
}
// A flag is true only for the exact query value; any other value leaves the form closed.
bool queryIs(const RouteState& s, const char* key, const char* value) {
    return s.hasQuery(QLatin1String(key)) && s.query(QLatin1String(key)) == QLatin1String(value);
}
QVariantMap args_id_nova1(const RouteState& s) {
    auto m = args_id(s);
    m.insert(QStringLiteral("abrirNovaVenda"), queryIs(s, "nova", "1"));
    return m;
}
QVariantMap args_noid_novafalse(const RouteState& s) {
    auto m = args_noid(s);
    m.insert(QStringLiteral("abrirNovaVenda"), false);
    return m;
}
QVariantMap args_id_novadespesa(const RouteState& s) {
    auto m = args_id(s);
    m.insert(QStringLiteral("abrirNovaDespesa"), queryIs(s, "nova", "despesa"));
    return m;
}
QVariantMap args_noid_novadespesa(const RouteState& s) {
    auto m = args_noid(s);
    m.insert(QStringLiteral("abrirNovaDespesa"), queryIs(s, "nova", "despesa"));
    return m;
}
QVariantMap args_viagens(const RouteState& s) {
    return {{QStringLiteral("abrirNovaViagem"), queryIs(s, "nova", "1")},
            {QStringLiteral("tabInicial"), routeTabIndex(s)}};
}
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

RouteDefinition route(const char* pattern, const char* name, RouteFrame frame,
                      QVariantMap (*arguments)(const RouteState&)) {
    return RouteDefinition{QString::fromUtf8(pattern), QString::fromUtf8(name), frame, arguments, nullptr};
}

} // namespace

int routeTabIndex(const RouteState& state) {
    bool ok = false;
    const int tab = state.query(QStringLiteral("tab")).toInt(&ok);
    return ok ? tab : 0;
}

std::vector<RouteDefinition> appRoutes() {
    std::vector<RouteDefinition> routes{
        route("/", "splash", RouteFrame::Bare, args_none),
        route("/login", "login", RouteFrame::Bare, args_none),
        route("/conta-encerrada", "conta-encerrada", RouteFrame::Bare, args_none),
        route("/atualizacao-obrigatoria", "atualizacao-obrigatoria", RouteFrame::Bare, args_none),
        route("/sem-permissao", "sem-permissao", RouteFrame::Bare, args_none),
        route("/home", "home", RouteFrame::Shell, args_none),
        route("/viagens", "viagens", RouteFrame::Shell, args_viagens),
        route("/viagem-detalhe/:id", "viagem-detalhe", RouteFrame::Shell, args_id),
        route("/viagens/:id/producao", "viagem-producao", RouteFrame::Shell, args_id),
        route("/viagens/:id/conferencia", "viagem-conferencia", RouteFrame::Shell, args_id),
        route("/viagens/:id/vendas", "viagem-vendas", RouteFrame::Shell, args_id),
        route("/viagens/:id/vendas-lancar", "viagem-vendas-lancar", RouteFrame::Shell, args_id_nova1),
        route("/viagens/:id/vendas-consolidacao", "viagem-vendas-consolidacao", RouteFrame::Shell, args_id),
        route("/viagens/:id/financeiro", "viagem-financeiro-detalhe", RouteFrame::Shell, args_id_novadespesa),
        route("/viagens/:id/dre", "viagem-dre", RouteFrame::Shell, args_id),
        route("/producao", "producao", RouteFrame::Shell, args_noid),
        route("/conferencia", "conferencia", RouteFrame::Shell, args_noid),
        route("/vendas", "vendas", RouteFrame::Shell, args_noid),
        route("/vendas-lancar", "vendas-lancar", RouteFrame::Shell, args_noid_novafalse),
        route("/vendas-consolidacao", "vendas-consolidacao", RouteFrame::Shell, args_noid),
        route("/viagem-financeiro", "viagem-financeiro", RouteFrame::Shell, args_noid_novadespesa),
        route("/financeiro", "financeiro", RouteFrame::Shell, args_financeiro),
        route("/dre", "dre", RouteFrame::Shell, args_noid),
        route("/caixa", "caixa", RouteFrame::Shell, args_none),
        route("/receber", "receber", RouteFrame::Shell, args_none),
        route("/pagar", "pagar", RouteFrame::Shell, args_none),
        route("/despesas-viagens", "despesas-viagens", RouteFrame::Shell, args_none),
        route("/despesas-avulsas", "despesas-avulsas", RouteFrame::Shell, args_none),
        route("/consolidado", "consolidado", RouteFrame::Shell, args_none),
        route("/caixa-13", "caixa-13", RouteFrame::Shell, args_none),
        route("/caixa-ferias", "caixa-ferias", RouteFrame::Shell, args_none),
        route("/caixa-manut", "caixa-manut", RouteFrame::Shell, args_none),
        route("/relatorios", "relatorios", RouteFrame::Shell, args_none),
        route("/rel-viagem", "rel-viagem", RouteFrame::Shell, args_none),
        route("/rel-periodo", "rel-periodo", RouteFrame::Shell, args_none),
        route("/rel-barco", "rel-barco", RouteFrame::Shell, args_none),
        route("/rel-caixas", "rel-caixas", RouteFrame::Shell, args_none),
        route("/rel-pescador", "rel-pescador", RouteFrame::Shell, args_none),
        route("/rel-cliente", "rel-cliente", RouteFrame::Shell, args_none),
        route("/rel-fornecedor", "rel-fornecedor", RouteFrame::Shell, args_none),
        route("/rel-vales-retiradas", "rel-vales-retiradas", RouteFrame::Shell, args_none),
        route("/rel-producao", "rel-producao", RouteFrame::Shell, args_none),
        route("/rel-fiscal", "rel-fiscal", RouteFrame::Shell, args_none),
        route("/rel-anual", "rel-anual", RouteFrame::Shell, args_none),
        route("/ajustes", "ajustes", RouteFrame::Shell, args_none),
        route("/conta", "conta", RouteFrame::Shell, args_none),
        route("/conta/exportar", "conta-exportar", RouteFrame::Shell, args_none),
        route("/conta/excluir", "conta-excluir", RouteFrame::Shell, args_none),
        route("/acerto", "acerto", RouteFrame::Shell, args_acerto),
        route("/acerto-detalhe", "acerto-detalhe", RouteFrame::Shell, args_none),
        route("/acerto-receptor", "acerto-receptor", RouteFrame::Shell, args_none),
        route("/acerto-bonus", "acerto-bonus", RouteFrame::Shell, args_none),
        route("/acerto-fechado", "acerto-fechado", RouteFrame::Shell, args_none),
        route("/decimo-quarto", "decimo-quarto", RouteFrame::Shell, args_none),
        route("/manut-fechamento", "manut-fechamento", RouteFrame::Shell, args_none),
    };
    for (auto& r : routes) {
        if (r.name == QLatin1String("sem-permissao"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new PermissionDeniedScreen(ctx.container);
            };
        if (r.name == QLatin1String("atualizacao-obrigatoria"))
            r.build = [](const RouteContext& ctx, const QVariantMap&) -> QWidget* {
                return new AtualizacaoObrigatoriaScreen(ctx.container);
            };
        if (r.name == QLatin1String("viagens"))
            r.build = [](const RouteContext& ctx, const QVariantMap& a) -> QWidget* {
                return new ViagensScreen(ctx.container, ctx.router, a.value(QStringLiteral("abrirNovaViagem")).toBool(),
                                         a.value(QStringLiteral("tabInicial")).toInt());
            };
        if (r.name == QLatin1String("viagem-detalhe"))
            r.build = [](const RouteContext& ctx, const QVariantMap& a) -> QWidget* {
                return new ViagemDetalheScreen(ctx.container, ctx.router, a.value(QStringLiteral("viagemId")).toString());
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
            r.build = [](const RouteContext& ctx, const QVariantMap& arguments) -> QWidget* {
                // The focus survives later visits without the query.
                if (ctx.state.hasQuery(QStringLiteral("foco")))
                    ctx.container.set(acertoFocoProvider,
                                      std::optional<QString>(ctx.state.query(QStringLiteral("foco"))));
                return new PlaceholderPage(ctx.state, arguments);
            };
        }
    }
    return routes;
}

QString appRouteTargetText(const QString& routeName, const RouteState& state) {
    static const QHash<QString, QString> targets{
        {"splash", ""},
        {"login", ""},
        {"conta-encerrada", ""},
        {"atualizacao-obrigatoria", ""},
        {"sem-permissao", ""},
        {"home", "painel/-/ver"},
        {"viagens", "vendas/viagens/ver"},
        {"viagem-detalhe", "vendas/viagem-detalhe/ver"},
        {"viagem-producao", "vendas/producao/ver"},
        {"viagem-conferencia", "vendas/conferencia/ver"},
        {"viagem-vendas", "vendas/vendas/ver"},
        {"viagem-vendas-lancar", "vendas/vendas/lancar"},
        {"viagem-vendas-consolidacao", "vendas/vendas-consolidacao/ver"},
        {"viagem-financeiro-detalhe", "financeiro/viagem-financeiro/ver"},
        {"viagem-dre", "financeiro/dre/ver"},
        {"producao", "vendas/producao/ver"},
        {"conferencia", "vendas/conferencia/ver"},
        {"vendas", "vendas/vendas/ver"},
        {"vendas-lancar", "vendas/vendas/lancar"},
        {"vendas-consolidacao", "vendas/vendas-consolidacao/ver"},
        {"viagem-financeiro", "financeiro/viagem-financeiro/ver"},
        {"financeiro", "financeiro/financeiro/ver"},
        {"dre", "financeiro/dre/ver"},
        {"caixa", "financeiro/caixa/ver"},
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
        {"conta-exportar", ""},
        {"conta-excluir", ""},
        {"acerto", "painel/acerto/ver"},
        {"acerto-detalhe", "painel/acerto-detalhe/ver"},
        {"acerto-receptor", "painel/acerto-receptor/ver"},
        {"acerto-bonus", "painel/acerto-bonus/ver"},
        {"acerto-fechado", "relatorios/acerto-fechado/ver"},
        {"decimo-quarto", "painel/decimo-quarto/ver"},
        {"manut-fechamento", "painel/manut-fechamento/ver"},
    };
    if (routeName == QLatin1String("viagens") && state.query(QStringLiteral("nova")) == QLatin1String("1"))
        return QStringLiteral("vendas/viagens/criar");
    return targets.value(routeName);
}
