#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// One thing that can be allowed: module / optional screen / action. A target without a screen stands for
// the module as a whole.
struct AppPermissionTarget {
    QString modulo;
    std::optional<QString> tela;
    QString acao;
    // Only the account owner and the administrator role pass.
    bool adminOnly = false;

    bool operator==(const AppPermissionTarget&) const = default;
    QString toString() const;
};

// The signed-in user's permission map as the service sends it under "permissoes": module key → flag, or
// module key → { screen key → { action key → flag } }. std::nullopt (no map) differs from an empty map.
using PermissionMap = QJsonObject;

// Trimmed and lower-cased; the administrator and partner spellings collapse to "admin" and "socio".
// An empty result is no role.
QString normalizePapel(const QString& papel);
bool hasKnownDefaultPapel(const QString& papel);
bool isAdminPapel(const QString& papel);

// The map's explicit answer for the target, if it has one.
std::optional<bool> appPermissionValue(const PermissionMap& permissoes, const AppPermissionTarget& target);

// The role's built-in answer. A missing or blank role is refused: access never widens because the stored
// role was lost.
bool defaultPermissionForPapel(const QString& papel, const AppPermissionTarget& target);

// The one decision used by the guard, the shell and every screen.
bool hasAppPermission(const std::optional<PermissionMap>& permissoes, const AppPermissionTarget& target,
                      const QString& papel, bool isAccountOwner = false);

// The target of a location is the route table's (app/app_routes.h), found through the router's match.

// The first landing route the user may open, or "/sem-permissao".
QString initialRouteForPermissions(const std::optional<PermissionMap>& permissoes, bool isAccountOwner,
                                   const QString& papel);

namespace AppPermissions {
// The targets the client's screens check, named after module, screen and action; their keys are the rows
// of the catalogue in app_permission.cpp.

// The dashboard and the screens opened from its cards.
extern const AppPermissionTarget painelVer;
extern const AppPermissionTarget painelCaixa13Ver;
extern const AppPermissionTarget painelCaixaFeriasVer;
extern const AppPermissionTarget painelCaixaManutVer;
extern const AppPermissionTarget painelAcertoVer;
extern const AppPermissionTarget painelAcertoReceptorVer;
extern const AppPermissionTarget painelAcertoBonusVer;
extern const AppPermissionTarget painelDecimoQuartoVer;
extern const AppPermissionTarget painelManutFechamentoVer;
extern const AppPermissionTarget painelAcertoDetalheVer;
extern const AppPermissionTarget painelAcertoDetalheFechar;
extern const AppPermissionTarget painelCaixaChequeVer;
extern const AppPermissionTarget painelCaixaChequeMontarPacote;
extern const AppPermissionTarget painelCaixaChequeCompensarCheque;
// Trips, their production, conference and sales.
extern const AppPermissionTarget vendasViagensVer;
extern const AppPermissionTarget vendasViagensCriar;
extern const AppPermissionTarget vendasViagemDetalheVer;
extern const AppPermissionTarget vendasViagemDetalheEditar;
extern const AppPermissionTarget vendasViagemDetalheExcluir;
extern const AppPermissionTarget vendasProducaoVer;
extern const AppPermissionTarget vendasProducaoLancar;
extern const AppPermissionTarget vendasProducaoEditar;
extern const AppPermissionTarget vendasProducaoVerFinanceiro;
extern const AppPermissionTarget vendasConferenciaVer;
extern const AppPermissionTarget vendasConferenciaEditar;
extern const AppPermissionTarget vendasConferenciaExcluir;
extern const AppPermissionTarget vendasConferenciaConfirmar;
extern const AppPermissionTarget vendasVendasVer;
extern const AppPermissionTarget vendasVendasLancar;
extern const AppPermissionTarget vendasVendasConsolidacaoVer;
extern const AppPermissionTarget vendasVendasConsolidacaoEditar;
extern const AppPermissionTarget vendasVendasConsolidacaoExcluir;
// Finance: the hub, trip finance, expenses, cash box, receivables, payables, fixed expenses.
extern const AppPermissionTarget financeiroFinanceiroVer;
extern const AppPermissionTarget financeiroFinanceiroLancarDespesa;
extern const AppPermissionTarget financeiroViagemFinanceiroVer;
extern const AppPermissionTarget financeiroViagemFinanceiroLancar;
extern const AppPermissionTarget financeiroViagemFinanceiroEditar;
extern const AppPermissionTarget financeiroViagemFinanceiroExcluir;
extern const AppPermissionTarget financeiroViagemFinanceiroFechar;
extern const AppPermissionTarget financeiroDreVer;
extern const AppPermissionTarget financeiroDespesaAvulsaVer;
extern const AppPermissionTarget financeiroDespesaAvulsaEditar;
extern const AppPermissionTarget financeiroDespesaAvulsaExcluir;
extern const AppPermissionTarget financeiroCaixaVer;
extern const AppPermissionTarget financeiroCaixaAcertar;
extern const AppPermissionTarget financeiroCaixaAprovarSaida;
extern const AppPermissionTarget financeiroReceberVer;
extern const AppPermissionTarget financeiroReceberBaixar;
extern const AppPermissionTarget financeiroReceberExcluir;
extern const AppPermissionTarget financeiroReceberReabrir;
extern const AppPermissionTarget financeiroPagarVer;
extern const AppPermissionTarget financeiroPagarAprovar;
extern const AppPermissionTarget financeiroPagarPagar;
extern const AppPermissionTarget financeiroPagarExcluir;
extern const AppPermissionTarget financeiroPagarReabrir;
extern const AppPermissionTarget financeiroDespesasFixasLancar;
extern const AppPermissionTarget financeiroDespesasFixasEditar;
extern const AppPermissionTarget financeiroDespesasFixasExcluir;
// Reports: the menu, the consolidated view, closed settlements and each report's view and export.
extern const AppPermissionTarget relatoriosRelatoriosVer;
extern const AppPermissionTarget relatoriosConsolidadoVer;
extern const AppPermissionTarget relatoriosAcertoFechadoVer;
extern const AppPermissionTarget relatoriosRelViagemVer;
extern const AppPermissionTarget relatoriosRelViagemExportar;
extern const AppPermissionTarget relatoriosRelPeriodoVer;
extern const AppPermissionTarget relatoriosRelPeriodoExportar;
extern const AppPermissionTarget relatoriosRelBarcoVer;
extern const AppPermissionTarget relatoriosRelBarcoExportar;
extern const AppPermissionTarget relatoriosRelCaixasVer;
extern const AppPermissionTarget relatoriosRelCaixasExportar;
extern const AppPermissionTarget relatoriosRelPescadorVer;
extern const AppPermissionTarget relatoriosRelPescadorExportar;
extern const AppPermissionTarget relatoriosRelClienteVer;
extern const AppPermissionTarget relatoriosRelClienteExportar;
extern const AppPermissionTarget relatoriosRelFornecedorVer;
extern const AppPermissionTarget relatoriosRelFornecedorExportar;
extern const AppPermissionTarget relatoriosRelValesRetiradasVer;
extern const AppPermissionTarget relatoriosRelValesRetiradasExportar;
extern const AppPermissionTarget relatoriosRelProducaoVer;
extern const AppPermissionTarget relatoriosRelProducaoExportar;
extern const AppPermissionTarget relatoriosRelFiscalVer;
extern const AppPermissionTarget relatoriosRelFiscalExportar;
extern const AppPermissionTarget relatoriosRelAnualVer;
extern const AppPermissionTarget relatoriosRelAnualExportar;
// The commercial and crew registers.
extern const AppPermissionTarget cadastrosPescadoresCriar;
extern const AppPermissionTarget cadastrosPescadoresEditar;
extern const AppPermissionTarget cadastrosPescadoresExcluir;
extern const AppPermissionTarget cadastrosFuncoesCriar;
extern const AppPermissionTarget cadastrosFuncoesEditar;
extern const AppPermissionTarget cadastrosFuncoesExcluir;
extern const AppPermissionTarget cadastrosPeixesCriar;
extern const AppPermissionTarget cadastrosPeixesEditar;
extern const AppPermissionTarget cadastrosPeixesExcluir;
extern const AppPermissionTarget cadastrosCompradoresCriar;
extern const AppPermissionTarget cadastrosCompradoresEditar;
extern const AppPermissionTarget cadastrosCompradoresExcluir;
extern const AppPermissionTarget cadastrosFornecedoresCriar;
extern const AppPermissionTarget cadastrosFornecedoresEditar;
extern const AppPermissionTarget cadastrosFornecedoresExcluir;
extern const AppPermissionTarget cadastrosFormasPagamentoCriar;
extern const AppPermissionTarget cadastrosFormasPagamentoEditar;
extern const AppPermissionTarget cadastrosFormasPagamentoExcluir;
// Settings (the screen itself opens to administrators and the account owner only).
extern const AppPermissionTarget ajustesVer;
extern const AppPermissionTarget ajustesCaixaReservasCriar;
extern const AppPermissionTarget ajustesCaixaReservasEditar;
extern const AppPermissionTarget ajustesCaixaReservasExcluir;
extern const AppPermissionTarget ajustesBarcosAdmCriar;
extern const AppPermissionTarget ajustesBarcosAdmEditar;
extern const AppPermissionTarget ajustesBarcosAdmExcluir;
extern const AppPermissionTarget ajustesAcertoConfigEditar;
// The fleet.
extern const AppPermissionTarget frotaBarcosCriar;
extern const AppPermissionTarget frotaBarcosEditar;

// Every target of the catalogue, in its order.
const QList<AppPermissionTarget>& all();
} // namespace AppPermissions
