/*
 * Decides whether a user may perform an action, from the owner flag, the role and an optional
 * stored permission map. hasAppPermission is the decision point: owner and administrator pass
 * first, then the map's explicit answer counts, and the role's defaults fill what the map leaves
 * open. A question about a whole module gathers the answers of its screens.
 * initialRouteForPermissions uses the same decision to pick a landing route. The named targets at
 * the end are built during static initialisation and also collected in a list that all() exposes.
 */
#include "core/permissions/app_permission.h"

#include "core/permissions/permission_catalogue.h"

#include <QHash>
#include <QJsonValue>
#include <QStringList>

namespace {

const QString kVer = QStringLiteral("ver");
const QString kExportar = QStringLiteral("exportar");

// Map lookups and role defaults both go through this, so a target naming "viagens" is answered by
// the "vendas" entry. Applying it on one side only would make the two disagree about the same
// target.
QString aliasModulo(const QString& modulo) {
    if (modulo == u"dashboard")
        return QStringLiteral("painel");
    if (modulo == u"viagens")
        return QStringLiteral("vendas");
    return modulo;
}

// The match is exact and case-sensitive, so role names must go through normalizePapel before they
// get here. Each option must be a null-terminated literal, since its length is found by scanning.
bool isAny(const QString& value, std::initializer_list<const char16_t*> options) {
    for (const char16_t* option : options)
        if (value == QStringView(option))
            return true;
    return false;
}

// The refusals and the one exception are tested before the general rule, so their order matters.
// For example, "caixa"/"acertar" is refused, "caixa"/"aprovar_saida" is allowed by the last line,
// and a module such as "cadastros" is refused outright.
bool defaultFinanceiro(const QString& modulo, const std::optional<QString>& tela, const QString& acao) {
    if (modulo == u"relatorios")
        return acao == kVer || acao == kExportar;
    if (modulo != u"financeiro")
        return false;
    const QString screen = tela.value_or(QString());
    if (tela && screen == u"despesas-fixas")
        return false;
    if (tela && screen == u"caixa" && isAny(acao, {u"lancar", u"acertar"}))
        return false;
    // Has to stand before the last line, which refuses "fechar" on the other screens. "excluir" on
    // this same screen still falls through and is refused.
    if (tela && screen == u"viagem-financeiro" && acao == u"fechar")
        return true;
    return !isAny(acao, {u"excluir", u"fechar"});
}

// Masters and operators share their defaults but for the closed-settlement report.
bool defaultCampo(const QString& modulo, const std::optional<QString>& tela, const QString& acao,
                  bool verAcertoFechado) {
    // The screen is not looked at, so the three actions hold for the whole module; "criar",
    // "editar" and "excluir" are refused.
    if (modulo == u"vendas")
        return isAny(acao, {u"ver", u"lancar", u"confirmar"});
    // A target without a screen never equals the screen name, so the financial module as a whole
    // stays closed here, as do its other screens.
    if (modulo == u"financeiro" && tela == QStringLiteral("viagem-financeiro"))
        return isAny(acao, {u"ver", u"lancar"});
    if (verAcertoFechado && modulo == u"relatorios" && tela == QStringLiteral("acerto-fechado"))
        return acao == kVer;
    return false;
}

// A module as a whole, read from a map that does not store it as one flag: open when any of its actions is in
// force, by the map's own answer or else the role's default, among the actions the map holds and those the
// permission editor's catalogue lists. So the module (the dashboard, "/home") is open exactly when the editor
// shows some action of it on: a screen switched off does not close the screens the role's defaults keep open,
// and a screen the catalogue does not list counts as it is stored.
bool moduloEmVigor(const QJsonObject& telas, const QString& modulo, const QString& papel) {
    // A stored true settles the matter before any default is asked. A screen entry that is not an
    // object converts to an empty one and contributes nothing.
    for (const QJsonValue& tela : telas)
        for (const QJsonValue& acao : tela.toObject())
            if (acao.isBool() && acao.toBool())
                return true;
    // A stored boolean silences the default for that one action, while anything else leaves it to
    // the role. With "viagens" holding "ver" as false and "lancar" as null under "vendas", a
    // "mestre" still has the module open through "lancar".
    const auto padraoSemResposta = [&](const QString& tela, const QString& acao) {
        const QJsonValue guardado = telas.value(tela).toObject().value(acao);
        return !guardado.isBool() &&
               defaultPermissionForPapel(papel, AppPermissionTarget{modulo, tela, acao});
    };
    // The lookup gives null for a module the catalogue does not have; then only the stored screens
    // below can open it.
    if (const PermModulo* catalogo = perm_catalogo::modulo(modulo))
        for (const PermTela& tela : catalogo->telas)
            for (const QString& acao : tela.acoes)
                if (padraoSemResposta(tela.key, acao))
                    return true;
    // Covers stored screens and actions the catalogue may lack. Keys are needed as well as values,
    // hence the iterators.
    for (auto tela = telas.begin(); tela != telas.end(); ++tela) {
        const QJsonObject acoes = tela.value().toObject();
        for (auto acao = acoes.begin(); acao != acoes.end(); ++acao)
            if (padraoSemResposta(tela.key(), acao.key()))
                return true;
    }
    return false;
}

} // namespace

// A target without a screen shows a dash in its place, as in "ajustes / — / ver, admin only".
QString AppPermissionTarget::toString() const {
    return modulo + QStringLiteral(" / ") + tela.value_or(QStringLiteral("—")) + QStringLiteral(" / ") +
           acao + (adminOnly ? QStringLiteral(", admin only") : QString());
}

// Trims and lowers the name, then joins its variants: " Sócio " becomes "socio" and
// "Administrador" becomes "admin". Any other name comes back trimmed and lowered, not rejected.
// Its own results pass through unchanged, so normalising twice does no harm.
QString normalizePapel(const QString& papel) {
    const QString p = papel.trimmed().toLower();
    if (isAny(p, {u"admin", u"administrador", u"admin principal"}))
        return QStringLiteral("admin");
    if (isAny(p, {u"sócio", u"socio"}))
        return QStringLiteral("socio");
    return p;
}

// Tells hasAppPermission whether a silent map may fall back to defaults. A role given defaults
// below must be listed here too, or its defaults will be ignored as soon as a map is present.
bool hasKnownDefaultPapel(const QString& papel) {
    return isAny(normalizePapel(papel), {u"admin", u"socio", u"financeiro", u"mestre", u"operador"});
}

bool isAdminPapel(const QString& papel) {
    return normalizePapel(papel) == u"admin";
}

// Has three outcomes: true and false are the map's own word, and an empty optional means the map
// is silent and the caller must decide. Returning false for silence would switch off the role's
// defaults.
std::optional<bool> appPermissionValue(const PermissionMap& permissoes, const AppPermissionTarget& target) {
    const QJsonValue modulo = permissoes.value(aliasModulo(target.modulo));
    // A module stored as one flag answers for each of its screens and actions, whether the flag is
    // true or false.
    if (modulo.isBool())
        return modulo.toBool();
    if (!modulo.isObject())
        return std::nullopt;
    const QJsonObject telas = modulo.toObject();
    if (!target.tela) {
        // The module as a whole is open when any of its screens allows any action; otherwise the actions
        // the map leaves to the role decide (hasAppPermission).
        for (const QJsonValue& tela : telas) {
            if (!tela.isObject())
                continue;
            for (const QJsonValue& acao : tela.toObject())
                if (acao.isBool() && acao.toBool())
                    return true;
        }
        // Reached when no action is stored as true. Even a map holding only false values is silent
        // here rather than negative, because actions it does not mention may still be open by
        // default.
        return std::nullopt;
    }
    const QJsonValue tela = telas.value(*target.tela);
    // A missing screen reads as undefined and so lands here too.
    if (!tela.isObject())
        return std::nullopt;
    const QJsonValue acao = tela.toObject().value(target.acao);
    // Only a real boolean counts; the text "true" or the number 1 is treated as silence.
    if (!acao.isBool())
        return std::nullopt;
    return acao.toBool();
}

// Answers from the role alone, without the map. The order carries meaning: an empty role is
// refused, the administrator passes before adminOnly is tested, and the dashboard is settled
// before the per-role rules.
bool defaultPermissionForPapel(const QString& papel, const AppPermissionTarget& target) {
    const QString p = normalizePapel(papel);
    if (p.isEmpty())
        return false;
    if (p == u"admin")
        return true;
    if (target.adminOnly)
        return false;
    const QString modulo = aliasModulo(target.modulo);
    // Kept ahead of the role rules because defaultFinanceiro would refuse this module, and "socio"
    // would gain "exportar" on it besides "ver".
    if (modulo == u"painel") {
        if (p == u"mestre" || p == u"operador")
            return false;
        if (p == u"socio")
            return target.acao == kVer;
        return true;
    }
    // Applies to modules other than the dashboard, whatever the screen: viewing and exporting, but
    // no action that changes data.
    if (p == u"socio")
        return target.acao == kVer || target.acao == kExportar;
    if (p == u"financeiro")
        return defaultFinanceiro(modulo, target.tela, target.acao);
    if (p == u"mestre")
        return defaultCampo(modulo, target.tela, target.acao, true);
    if (p == u"operador")
        return defaultCampo(modulo, target.tela, target.acao, false);
    return false;
}

// Each test relies on those before it, so reordering them changes who gets in. An owner passes
// even with an empty role, and neither an owner nor an administrator can be shut out by a stored
// false.
bool hasAppPermission(const std::optional<PermissionMap>& permissoes, const AppPermissionTarget& target,
                      const QString& papel, bool isAccountOwner) {
    if (isAccountOwner)
        return true;
    if (isAdminPapel(papel))
        return true;
    // Stands before the map is read, so a stored true for "ajustes" cannot open ajustesVer to
    // another role.
    if (target.adminOnly)
        return false;
    if (permissoes) {
        // The outer test asks whether the map answered, not whether it said yes: a stored false is
        // returned here and overrides a default that would allow.
        if (const std::optional<bool> explicitValue = appPermissionValue(*permissoes, target))
            return *explicitValue;
        // With a map present, a role outside the known ones gets only what the map grants
        // explicitly.
        if (!hasKnownDefaultPapel(papel))
            return false;
        const QString modulo = aliasModulo(target.modulo);
        const QJsonValue guardado = permissoes->value(modulo);
        // Concerns whole-module targets alone. A module absent from the map but present in the
        // catalogue is judged with an empty object, so its screens follow the role's defaults. A
        // stored flag never gets this far, having been answered by appPermissionValue.
        if (!target.tela && (guardado.isObject() || perm_catalogo::modulo(modulo)))
            return moduloEmVigor(guardado.toObject(), modulo, papel);
    }
    // Reached without a map, or when the map is silent about a screen's action or about a module
    // that neither it nor the catalogue describes.
    return defaultPermissionForPapel(papel, target);
}

// Tries four routes in an order chosen by role and returns the first one allowed. Without a map,
// an "operador" gets "/viagens" and a "financeiro" gets "/financeiro". A "mestre" whose map only
// sets "ver" of "viagens" to false fails all four and gets "/sem-permissao".
QString initialRouteForPermissions(const std::optional<PermissionMap>& permissoes, bool isAccountOwner,
                                   const QString& papel) {
    struct Candidate {
        QString route;
        const AppPermissionTarget* target;
    };
    // The candidates point at the namespace constants below, which are built during static
    // initialisation, so this function must not run before that is finished. The home target names
    // no screen, so any open dashboard action is enough for it; the other three each test one
    // screen's "ver".
    const Candidate home{QStringLiteral("/home"), &AppPermissions::painelVer};
    const Candidate viagens{QStringLiteral("/viagens"), &AppPermissions::vendasViagensVer};
    const Candidate financeiro{QStringLiteral("/financeiro"), &AppPermissions::financeiroFinanceiroVer};
    const Candidate relatorios{QStringLiteral("/relatorios"), &AppPermissions::relatoriosRelatoriosVer};

    const QString p = normalizePapel(papel);
    QList<Candidate> candidates;
    if (p == u"mestre" || p == u"operador")
        candidates = {viagens, financeiro, relatorios, home};
    else if (p == u"financeiro")
        candidates = {financeiro, home, relatorios, viagens};
    else if (p == u"socio")
        candidates = {home, relatorios, viagens, financeiro};
    else
        candidates = {home, viagens, financeiro, relatorios};

    // The role is passed as received, since hasAppPermission normalises it itself; the normalised
    // copy above serves only to choose the order.
    for (const Candidate& c : candidates)
        if (hasAppPermission(permissoes, *c.target, papel, isAccountOwner))
            return c.route;
    return QStringLiteral("/sem-permissao");
}

namespace AppPermissions {
namespace {

using Alvo = AppPermissionTarget;

// The targets in the order they are made below; all() hands this list out.
QList<AppPermissionTarget>& catalogo() {
    // A local static is built on the first call, so the list exists before the first row is
    // appended, wherever that row stands.
    static QList<AppPermissionTarget> lista;
    return lista;
}

// The list keeps its own copy and the constant gets another, so growth of the list cannot
// invalidate a named target.
Alvo registrado(Alvo a) {
    catalogo().append(a);
    return a;
}

// One row of the catalogue: module, screen (none: the module as a whole), action.
Alvo alvo(const char* modulo, const char* tela, const char* acao) {
    // A null screen becomes an empty optional, not an empty text. The difference matters: an empty
    // text would be looked up as a screen key, while an empty optional asks about the whole
    // module.
    return registrado({QString::fromLatin1(modulo),
                       tela ? std::optional<QString>(QString::fromLatin1(tela)) : std::nullopt,
                       QString::fromLatin1(acao)});
}

// A module as a whole that only the account owner and the administrator role open.
Alvo soAdmin(const char* modulo, const char* acao) {
    // The final true sets adminOnly, which makes hasAppPermission refuse other roles before it
    // looks at the map.
    return registrado({QString::fromLatin1(modulo), std::nullopt, QString::fromLatin1(acao), true});
}

} // namespace

// The catalogue, one row a target. All in this one file, so they are made in this order, before main.
const Alvo painelVer = alvo("painel", nullptr, "ver");
// Unlike painelVer, these rows name a screen, so each is answered by its own stored action and not
// by whatever else is open in the module. The strings are lookup keys and must match the stored
// ones exactly.
const Alvo painelCaixa13Ver = alvo("painel", "caixa-13", "ver");
const Alvo painelCaixaFeriasVer = alvo("painel", "caixa-ferias", "ver");
const Alvo painelCaixaManutVer = alvo("painel", "caixa-manut", "ver");
const Alvo painelAcertoVer = alvo("painel", "acerto", "ver");
const Alvo painelAcertoReceptorVer = alvo("painel", "acerto-receptor", "ver");
const Alvo painelAcertoBonusVer = alvo("painel", "acerto-bonus", "ver");
const Alvo painelDecimoQuartoVer = alvo("painel", "decimo-quarto", "ver");
const Alvo painelManutFechamentoVer = alvo("painel", "manut-fechamento", "ver");
const Alvo painelAcertoDetalheVer = alvo("painel", "acerto-detalhe", "ver");
const Alvo painelAcertoDetalheFechar = alvo("painel", "acerto-detalhe", "fechar");
const Alvo painelCaixaChequeVer = alvo("painel", "caixa-cheque", "ver");
// By default "financeiro" has this and the next action, as it has the whole dashboard, while
// "socio" can only view.
const Alvo painelCaixaChequeMontarPacote = alvo("painel", "caixa-cheque", "montar_pacote");
const Alvo painelCaixaChequeCompensarCheque = alvo("painel", "caixa-cheque", "compensar_cheque");
const Alvo vendasViagensVer = alvo("vendas", "viagens", "ver");
// Creating trips is outside the defaults of "mestre" and "operador", who need a grant in the map
// for it; viewing, just above, is within them.
const Alvo vendasViagensCriar = alvo("vendas", "viagens", "criar");
const Alvo vendasViagemDetalheVer = alvo("vendas", "viagem-detalhe", "ver");
const Alvo vendasViagemDetalheEditar = alvo("vendas", "viagem-detalhe", "editar");
const Alvo vendasViagemDetalheExcluir = alvo("vendas", "viagem-detalhe", "excluir");
const Alvo vendasProducaoVer = alvo("vendas", "producao", "ver");
const Alvo vendasProducaoLancar = alvo("vendas", "producao", "lancar");
const Alvo vendasProducaoEditar = alvo("vendas", "producao", "editar");
// A separate action from "ver", matched as a whole word: holding "ver" on this screen does not
// imply it. It is spelt with a hyphen, where other compound actions here use an underscore.
const Alvo vendasProducaoVerFinanceiro = alvo("vendas", "producao", "ver-financeiro");
const Alvo vendasConferenciaVer = alvo("vendas", "conferencia", "ver");
const Alvo vendasConferenciaEditar = alvo("vendas", "conferencia", "editar");
const Alvo vendasConferenciaExcluir = alvo("vendas", "conferencia", "excluir");
// One of the three actions that "mestre" and "operador" hold by default throughout this module.
const Alvo vendasConferenciaConfirmar = alvo("vendas", "conferencia", "confirmar");
const Alvo vendasVendasVer = alvo("vendas", "vendas", "ver");
const Alvo vendasVendasLancar = alvo("vendas", "vendas", "lancar");
const Alvo vendasVendasConsolidacaoVer = alvo("vendas", "vendas-consolidacao", "ver");
const Alvo vendasVendasConsolidacaoEditar = alvo("vendas", "vendas-consolidacao", "editar");
const Alvo vendasVendasConsolidacaoExcluir = alvo("vendas", "vendas-consolidacao", "excluir");
const Alvo financeiroFinanceiroVer = alvo("financeiro", "financeiro", "ver");
const Alvo financeiroFinanceiroLancarDespesa = alvo("financeiro", "financeiro", "lancar_despesa");
// The one financial screen open by default to "mestre" and "operador", for "ver" and "lancar".
// "financeiro" has these and also "editar" and "fechar", but not "excluir".
const Alvo financeiroViagemFinanceiroVer = alvo("financeiro", "viagem-financeiro", "ver");
const Alvo financeiroViagemFinanceiroLancar = alvo("financeiro", "viagem-financeiro", "lancar");
const Alvo financeiroViagemFinanceiroEditar = alvo("financeiro", "viagem-financeiro", "editar");
const Alvo financeiroViagemFinanceiroExcluir = alvo("financeiro", "viagem-financeiro", "excluir");
const Alvo financeiroViagemFinanceiroFechar = alvo("financeiro", "viagem-financeiro", "fechar");
const Alvo financeiroDreVer = alvo("financeiro", "dre", "ver");
const Alvo financeiroDespesaAvulsaVer = alvo("financeiro", "despesa-avulsa", "ver");
const Alvo financeiroDespesaAvulsaEditar = alvo("financeiro", "despesa-avulsa", "editar");
const Alvo financeiroDespesaAvulsaExcluir = alvo("financeiro", "despesa-avulsa", "excluir");
const Alvo financeiroCaixaVer = alvo("financeiro", "caixa", "ver");
// Refused to "financeiro" by default, although approving a withdrawal in the next row is allowed.
const Alvo financeiroCaixaAcertar = alvo("financeiro", "caixa", "acertar");
const Alvo financeiroCaixaAprovarSaida = alvo("financeiro", "caixa", "aprovar_saida");
const Alvo financeiroReceberVer = alvo("financeiro", "receber", "ver");
// Among the actions on this screen, "financeiro" lacks only "excluir" by default; the same holds
// for "pagar" below.
const Alvo financeiroReceberBaixar = alvo("financeiro", "receber", "baixar");
const Alvo financeiroReceberExcluir = alvo("financeiro", "receber", "excluir");
const Alvo financeiroReceberReabrir = alvo("financeiro", "receber", "reabrir");
const Alvo financeiroPagarVer = alvo("financeiro", "pagar", "ver");
const Alvo financeiroPagarAprovar = alvo("financeiro", "pagar", "aprovar");
const Alvo financeiroPagarPagar = alvo("financeiro", "pagar", "pagar");
const Alvo financeiroPagarExcluir = alvo("financeiro", "pagar", "excluir");
const Alvo financeiroPagarReabrir = alvo("financeiro", "pagar", "reabrir");
// No default opens this screen's three actions to a role other than administrator, so they need a
// grant in the map.
const Alvo financeiroDespesasFixasLancar = alvo("financeiro", "despesas-fixas", "lancar");
const Alvo financeiroDespesasFixasEditar = alvo("financeiro", "despesas-fixas", "editar");
const Alvo financeiroDespesasFixasExcluir = alvo("financeiro", "despesas-fixas", "excluir");
const Alvo relatoriosRelatoriosVer = alvo("relatorios", "relatorios", "ver");
const Alvo relatoriosConsolidadoVer = alvo("relatorios", "consolidado", "ver");
// The row that separates the two field roles: "mestre" may view it by default and "operador" may
// not.
const Alvo relatoriosAcertoFechadoVer = alvo("relatorios", "acerto-fechado", "ver");
const Alvo relatoriosRelViagemVer = alvo("relatorios", "rel-viagem", "ver");
// Exporting is its own action, so a map can allow viewing a report and still refuse this. Both
// "socio" and "financeiro" have it by default on the report screens.
const Alvo relatoriosRelViagemExportar = alvo("relatorios", "rel-viagem", "exportar");
const Alvo relatoriosRelPeriodoVer = alvo("relatorios", "rel-periodo", "ver");
const Alvo relatoriosRelPeriodoExportar = alvo("relatorios", "rel-periodo", "exportar");
const Alvo relatoriosRelBarcoVer = alvo("relatorios", "rel-barco", "ver");
const Alvo relatoriosRelBarcoExportar = alvo("relatorios", "rel-barco", "exportar");
const Alvo relatoriosRelCaixasVer = alvo("relatorios", "rel-caixas", "ver");
const Alvo relatoriosRelCaixasExportar = alvo("relatorios", "rel-caixas", "exportar");
const Alvo relatoriosRelPescadorVer = alvo("relatorios", "rel-pescador", "ver");
const Alvo relatoriosRelPescadorExportar = alvo("relatorios", "rel-pescador", "exportar");
const Alvo relatoriosRelClienteVer = alvo("relatorios", "rel-cliente", "ver");
const Alvo relatoriosRelClienteExportar = alvo("relatorios", "rel-cliente", "exportar");
const Alvo relatoriosRelFornecedorVer = alvo("relatorios", "rel-fornecedor", "ver");
const Alvo relatoriosRelFornecedorExportar = alvo("relatorios", "rel-fornecedor", "exportar");
const Alvo relatoriosRelValesRetiradasVer = alvo("relatorios", "rel-vales-retiradas", "ver");
const Alvo relatoriosRelValesRetiradasExportar = alvo("relatorios", "rel-vales-retiradas", "exportar");
const Alvo relatoriosRelProducaoVer = alvo("relatorios", "rel-producao", "ver");
const Alvo relatoriosRelProducaoExportar = alvo("relatorios", "rel-producao", "exportar");
const Alvo relatoriosRelFiscalVer = alvo("relatorios", "rel-fiscal", "ver");
const Alvo relatoriosRelFiscalExportar = alvo("relatorios", "rel-fiscal", "exportar");
const Alvo relatoriosRelAnualVer = alvo("relatorios", "rel-anual", "ver");
const Alvo relatoriosRelAnualExportar = alvo("relatorios", "rel-anual", "exportar");
// The defaults of non-administrator roles allow none of the create, edit and delete actions in
// this module, so a map must grant them.
const Alvo cadastrosPescadoresCriar = alvo("cadastros", "pescadores", "criar");
const Alvo cadastrosPescadoresEditar = alvo("cadastros", "pescadores", "editar");
const Alvo cadastrosPescadoresExcluir = alvo("cadastros", "pescadores", "excluir");
const Alvo cadastrosFuncoesCriar = alvo("cadastros", "funcoes", "criar");
const Alvo cadastrosFuncoesEditar = alvo("cadastros", "funcoes", "editar");
const Alvo cadastrosFuncoesExcluir = alvo("cadastros", "funcoes", "excluir");
const Alvo cadastrosPeixesCriar = alvo("cadastros", "peixes", "criar");
const Alvo cadastrosPeixesEditar = alvo("cadastros", "peixes", "editar");
const Alvo cadastrosPeixesExcluir = alvo("cadastros", "peixes", "excluir");
const Alvo cadastrosCompradoresCriar = alvo("cadastros", "compradores", "criar");
const Alvo cadastrosCompradoresEditar = alvo("cadastros", "compradores", "editar");
const Alvo cadastrosCompradoresExcluir = alvo("cadastros", "compradores", "excluir");
const Alvo cadastrosFornecedoresCriar = alvo("cadastros", "fornecedores", "criar");
const Alvo cadastrosFornecedoresEditar = alvo("cadastros", "fornecedores", "editar");
const Alvo cadastrosFornecedoresExcluir = alvo("cadastros", "fornecedores", "excluir");
const Alvo cadastrosFormasPagamentoCriar = alvo("cadastros", "formas-pagamento", "criar");
const Alvo cadastrosFormasPagamentoEditar = alvo("cadastros", "formas-pagamento", "editar");
const Alvo cadastrosFormasPagamentoExcluir = alvo("cadastros", "formas-pagamento", "excluir");
const Alvo ajustesVer = soAdmin("ajustes", "ver");
// These rows are not adminOnly: a map can grant them to a role for which ajustesVer stays closed.
const Alvo ajustesCaixaReservasCriar = alvo("ajustes", "caixa-reservas", "criar");
const Alvo ajustesCaixaReservasEditar = alvo("ajustes", "caixa-reservas", "editar");
const Alvo ajustesCaixaReservasExcluir = alvo("ajustes", "caixa-reservas", "excluir");
const Alvo ajustesBarcosAdmCriar = alvo("ajustes", "barcos-adm", "criar");
const Alvo ajustesBarcosAdmEditar = alvo("ajustes", "barcos-adm", "editar");
const Alvo ajustesBarcosAdmExcluir = alvo("ajustes", "barcos-adm", "excluir");
const Alvo ajustesAcertoConfigEditar = alvo("ajustes", "acerto-config", "editar");
// As with the registers above, only the owner, an administrator or a grant in the map opens these
// two.
const Alvo frotaBarcosCriar = alvo("frota", "barcos", "criar");
const Alvo frotaBarcosEditar = alvo("frota", "barcos", "editar");

// Returns a reference to the shared list, not a copy. It is complete once static initialisation
// has finished; a call made earlier from another static initialiser could see only part of it.
const QList<AppPermissionTarget>& all() {
    return catalogo();
}
} // namespace AppPermissions
