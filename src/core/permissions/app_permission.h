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

// The targets the client's screens check.
namespace AppPermissions {
inline const AppPermissionTarget painelVer{QStringLiteral("painel"), std::nullopt, QStringLiteral("ver")};
inline const AppPermissionTarget painelCaixa13Ver{QStringLiteral("painel"), QStringLiteral("caixa-13"),
                                                  QStringLiteral("ver")};
inline const AppPermissionTarget painelCaixaFeriasVer{QStringLiteral("painel"),
                                                      QStringLiteral("caixa-ferias"), QStringLiteral("ver")};
inline const AppPermissionTarget painelCaixaManutVer{QStringLiteral("painel"), QStringLiteral("caixa-manut"),
                                                     QStringLiteral("ver")};
inline const AppPermissionTarget painelAcertoVer{QStringLiteral("painel"), QStringLiteral("acerto"),
                                                 QStringLiteral("ver")};
inline const AppPermissionTarget painelAcertoReceptorVer{
    QStringLiteral("painel"), QStringLiteral("acerto-receptor"), QStringLiteral("ver")};
inline const AppPermissionTarget painelAcertoBonusVer{QStringLiteral("painel"),
                                                      QStringLiteral("acerto-bonus"), QStringLiteral("ver")};
inline const AppPermissionTarget painelDecimoQuartoVer{
    QStringLiteral("painel"), QStringLiteral("decimo-quarto"), QStringLiteral("ver")};
inline const AppPermissionTarget painelManutFechamentoVer{
    QStringLiteral("painel"), QStringLiteral("manut-fechamento"), QStringLiteral("ver")};
inline const AppPermissionTarget painelAcertoDetalheVer{
    QStringLiteral("painel"), QStringLiteral("acerto-detalhe"), QStringLiteral("ver")};
inline const AppPermissionTarget painelAcertoDetalheFechar{
    QStringLiteral("painel"), QStringLiteral("acerto-detalhe"), QStringLiteral("fechar")};
inline const AppPermissionTarget painelCaixaChequeVer{QStringLiteral("painel"),
                                                      QStringLiteral("caixa-cheque"), QStringLiteral("ver")};
inline const AppPermissionTarget painelCaixaChequeMontarPacote{
    QStringLiteral("painel"), QStringLiteral("caixa-cheque"), QStringLiteral("montar_pacote")};
inline const AppPermissionTarget painelCaixaChequeCompensarCheque{
    QStringLiteral("painel"), QStringLiteral("caixa-cheque"), QStringLiteral("compensar_cheque")};
inline const AppPermissionTarget vendasViagensVer{QStringLiteral("vendas"), QStringLiteral("viagens"),
                                                  QStringLiteral("ver")};
inline const AppPermissionTarget vendasViagensCriar{QStringLiteral("vendas"), QStringLiteral("viagens"),
                                                    QStringLiteral("criar")};
inline const AppPermissionTarget vendasViagemDetalheVer{
    QStringLiteral("vendas"), QStringLiteral("viagem-detalhe"), QStringLiteral("ver")};
inline const AppPermissionTarget vendasViagemDetalheEditar{
    QStringLiteral("vendas"), QStringLiteral("viagem-detalhe"), QStringLiteral("editar")};
inline const AppPermissionTarget vendasViagemDetalheExcluir{
    QStringLiteral("vendas"), QStringLiteral("viagem-detalhe"), QStringLiteral("excluir")};
inline const AppPermissionTarget vendasProducaoVer{QStringLiteral("vendas"), QStringLiteral("producao"),
                                                   QStringLiteral("ver")};
inline const AppPermissionTarget vendasProducaoLancar{QStringLiteral("vendas"), QStringLiteral("producao"),
                                                      QStringLiteral("lancar")};
inline const AppPermissionTarget vendasProducaoEditar{QStringLiteral("vendas"), QStringLiteral("producao"),
                                                      QStringLiteral("editar")};
inline const AppPermissionTarget vendasProducaoVerFinanceiro{
    QStringLiteral("vendas"), QStringLiteral("producao"), QStringLiteral("ver-financeiro")};
inline const AppPermissionTarget vendasConferenciaVer{QStringLiteral("vendas"), QStringLiteral("conferencia"),
                                                      QStringLiteral("ver")};
inline const AppPermissionTarget vendasConferenciaEditar{
    QStringLiteral("vendas"), QStringLiteral("conferencia"), QStringLiteral("editar")};
inline const AppPermissionTarget vendasConferenciaExcluir{
    QStringLiteral("vendas"), QStringLiteral("conferencia"), QStringLiteral("excluir")};
inline const AppPermissionTarget vendasConferenciaConfirmar{
    QStringLiteral("vendas"), QStringLiteral("conferencia"), QStringLiteral("confirmar")};
inline const AppPermissionTarget vendasVendasVer{QStringLiteral("vendas"), QStringLiteral("vendas"),
                                                 QStringLiteral("ver")};
inline const AppPermissionTarget vendasVendasLancar{QStringLiteral("vendas"), QStringLiteral("vendas"),
                                                    QStringLiteral("lancar")};
inline const AppPermissionTarget vendasVendasConsolidacaoVer{
    QStringLiteral("vendas"), QStringLiteral("vendas-consolidacao"), QStringLiteral("ver")};
inline const AppPermissionTarget vendasVendasConsolidacaoEditar{
    QStringLiteral("vendas"), QStringLiteral("vendas-consolidacao"), QStringLiteral("editar")};
inline const AppPermissionTarget vendasVendasConsolidacaoExcluir{
    QStringLiteral("vendas"), QStringLiteral("vendas-consolidacao"), QStringLiteral("excluir")};
inline const AppPermissionTarget financeiroFinanceiroVer{QStringLiteral("financeiro"),
                                                         QStringLiteral("financeiro"), QStringLiteral("ver")};
inline const AppPermissionTarget financeiroFinanceiroLancarDespesa{
    QStringLiteral("financeiro"), QStringLiteral("financeiro"), QStringLiteral("lancar_despesa")};
inline const AppPermissionTarget financeiroViagemFinanceiroVer{
    QStringLiteral("financeiro"), QStringLiteral("viagem-financeiro"), QStringLiteral("ver")};
inline const AppPermissionTarget financeiroViagemFinanceiroLancar{
    QStringLiteral("financeiro"), QStringLiteral("viagem-financeiro"), QStringLiteral("lancar")};
inline const AppPermissionTarget financeiroViagemFinanceiroEditar{
    QStringLiteral("financeiro"), QStringLiteral("viagem-financeiro"), QStringLiteral("editar")};
inline const AppPermissionTarget financeiroViagemFinanceiroExcluir{
    QStringLiteral("financeiro"), QStringLiteral("viagem-financeiro"), QStringLiteral("excluir")};
inline const AppPermissionTarget financeiroViagemFinanceiroFechar{
    QStringLiteral("financeiro"), QStringLiteral("viagem-financeiro"), QStringLiteral("fechar")};
inline const AppPermissionTarget financeiroDreVer{QStringLiteral("financeiro"), QStringLiteral("dre"),
                                                  QStringLiteral("ver")};
inline const AppPermissionTarget financeiroDespesaAvulsaVer{
    QStringLiteral("financeiro"), QStringLiteral("despesa-avulsa"), QStringLiteral("ver")};
inline const AppPermissionTarget financeiroDespesaAvulsaEditar{
    QStringLiteral("financeiro"), QStringLiteral("despesa-avulsa"), QStringLiteral("editar")};
inline const AppPermissionTarget financeiroDespesaAvulsaExcluir{
    QStringLiteral("financeiro"), QStringLiteral("despesa-avulsa"), QStringLiteral("excluir")};
inline const AppPermissionTarget financeiroCaixaVer{QStringLiteral("financeiro"), QStringLiteral("caixa"),
                                                    QStringLiteral("ver")};
inline const AppPermissionTarget financeiroCaixaAcertar{QStringLiteral("financeiro"), QStringLiteral("caixa"),
                                                        QStringLiteral("acertar")};
inline const AppPermissionTarget financeiroCaixaAprovarSaida{
    QStringLiteral("financeiro"), QStringLiteral("caixa"), QStringLiteral("aprovar_saida")};
inline const AppPermissionTarget financeiroReceberVer{QStringLiteral("financeiro"), QStringLiteral("receber"),
                                                      QStringLiteral("ver")};
inline const AppPermissionTarget financeiroReceberBaixar{QStringLiteral("financeiro"),
                                                         QStringLiteral("receber"), QStringLiteral("baixar")};
inline const AppPermissionTarget financeiroReceberExcluir{
    QStringLiteral("financeiro"), QStringLiteral("receber"), QStringLiteral("excluir")};
inline const AppPermissionTarget financeiroReceberReabrir{
    QStringLiteral("financeiro"), QStringLiteral("receber"), QStringLiteral("reabrir")};
inline const AppPermissionTarget financeiroPagarVer{QStringLiteral("financeiro"), QStringLiteral("pagar"),
                                                    QStringLiteral("ver")};
inline const AppPermissionTarget financeiroPagarAprovar{QStringLiteral("financeiro"), QStringLiteral("pagar"),
                                                        QStringLiteral("aprovar")};
inline const AppPermissionTarget financeiroPagarPagar{QStringLiteral("financeiro"), QStringLiteral("pagar"),
                                                      QStringLiteral("pagar")};
inline const AppPermissionTarget financeiroPagarExcluir{QStringLiteral("financeiro"), QStringLiteral("pagar"),
                                                        QStringLiteral("excluir")};
inline const AppPermissionTarget financeiroPagarReabrir{QStringLiteral("financeiro"), QStringLiteral("pagar"),
                                                        QStringLiteral("reabrir")};
inline const AppPermissionTarget financeiroDespesasFixasLancar{
    QStringLiteral("financeiro"), QStringLiteral("despesas-fixas"), QStringLiteral("lancar")};
inline const AppPermissionTarget financeiroDespesasFixasEditar{
    QStringLiteral("financeiro"), QStringLiteral("despesas-fixas"), QStringLiteral("editar")};
inline const AppPermissionTarget financeiroDespesasFixasExcluir{
    QStringLiteral("financeiro"), QStringLiteral("despesas-fixas"), QStringLiteral("excluir")};
inline const AppPermissionTarget relatoriosRelatoriosVer{QStringLiteral("relatorios"),
                                                         QStringLiteral("relatorios"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosConsolidadoVer{
    QStringLiteral("relatorios"), QStringLiteral("consolidado"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosAcertoFechadoVer{
    QStringLiteral("relatorios"), QStringLiteral("acerto-fechado"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosRelViagemVer{QStringLiteral("relatorios"),
                                                        QStringLiteral("rel-viagem"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosRelViagemExportar{
    QStringLiteral("relatorios"), QStringLiteral("rel-viagem"), QStringLiteral("exportar")};
inline const AppPermissionTarget relatoriosRelPeriodoVer{
    QStringLiteral("relatorios"), QStringLiteral("rel-periodo"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosRelPeriodoExportar{
    QStringLiteral("relatorios"), QStringLiteral("rel-periodo"), QStringLiteral("exportar")};
inline const AppPermissionTarget relatoriosRelBarcoVer{QStringLiteral("relatorios"),
                                                       QStringLiteral("rel-barco"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosRelBarcoExportar{
    QStringLiteral("relatorios"), QStringLiteral("rel-barco"), QStringLiteral("exportar")};
inline const AppPermissionTarget relatoriosRelCaixasVer{QStringLiteral("relatorios"),
                                                        QStringLiteral("rel-caixas"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosRelCaixasExportar{
    QStringLiteral("relatorios"), QStringLiteral("rel-caixas"), QStringLiteral("exportar")};
inline const AppPermissionTarget relatoriosRelPescadorVer{
    QStringLiteral("relatorios"), QStringLiteral("rel-pescador"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosRelPescadorExportar{
    QStringLiteral("relatorios"), QStringLiteral("rel-pescador"), QStringLiteral("exportar")};
inline const AppPermissionTarget relatoriosRelClienteVer{
    QStringLiteral("relatorios"), QStringLiteral("rel-cliente"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosRelClienteExportar{
    QStringLiteral("relatorios"), QStringLiteral("rel-cliente"), QStringLiteral("exportar")};
inline const AppPermissionTarget relatoriosRelFornecedorVer{
    QStringLiteral("relatorios"), QStringLiteral("rel-fornecedor"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosRelFornecedorExportar{
    QStringLiteral("relatorios"), QStringLiteral("rel-fornecedor"), QStringLiteral("exportar")};
inline const AppPermissionTarget relatoriosRelValesRetiradasVer{
    QStringLiteral("relatorios"), QStringLiteral("rel-vales-retiradas"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosRelValesRetiradasExportar{
    QStringLiteral("relatorios"), QStringLiteral("rel-vales-retiradas"), QStringLiteral("exportar")};
inline const AppPermissionTarget relatoriosRelProducaoVer{
    QStringLiteral("relatorios"), QStringLiteral("rel-producao"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosRelProducaoExportar{
    QStringLiteral("relatorios"), QStringLiteral("rel-producao"), QStringLiteral("exportar")};
inline const AppPermissionTarget relatoriosRelFiscalVer{QStringLiteral("relatorios"),
                                                        QStringLiteral("rel-fiscal"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosRelFiscalExportar{
    QStringLiteral("relatorios"), QStringLiteral("rel-fiscal"), QStringLiteral("exportar")};
inline const AppPermissionTarget relatoriosRelAnualVer{QStringLiteral("relatorios"),
                                                       QStringLiteral("rel-anual"), QStringLiteral("ver")};
inline const AppPermissionTarget relatoriosRelAnualExportar{
    QStringLiteral("relatorios"), QStringLiteral("rel-anual"), QStringLiteral("exportar")};
inline const AppPermissionTarget cadastrosPescadoresCriar{
    QStringLiteral("cadastros"), QStringLiteral("pescadores"), QStringLiteral("criar")};
inline const AppPermissionTarget cadastrosPescadoresEditar{
    QStringLiteral("cadastros"), QStringLiteral("pescadores"), QStringLiteral("editar")};
inline const AppPermissionTarget cadastrosPescadoresExcluir{
    QStringLiteral("cadastros"), QStringLiteral("pescadores"), QStringLiteral("excluir")};
inline const AppPermissionTarget cadastrosFuncoesCriar{QStringLiteral("cadastros"), QStringLiteral("funcoes"),
                                                       QStringLiteral("criar")};
inline const AppPermissionTarget cadastrosFuncoesEditar{QStringLiteral("cadastros"),
                                                        QStringLiteral("funcoes"), QStringLiteral("editar")};
inline const AppPermissionTarget cadastrosFuncoesExcluir{
    QStringLiteral("cadastros"), QStringLiteral("funcoes"), QStringLiteral("excluir")};
inline const AppPermissionTarget cadastrosPeixesCriar{QStringLiteral("cadastros"), QStringLiteral("peixes"),
                                                      QStringLiteral("criar")};
inline const AppPermissionTarget cadastrosPeixesEditar{QStringLiteral("cadastros"), QStringLiteral("peixes"),
                                                       QStringLiteral("editar")};
inline const AppPermissionTarget cadastrosPeixesExcluir{QStringLiteral("cadastros"), QStringLiteral("peixes"),
                                                        QStringLiteral("excluir")};
inline const AppPermissionTarget cadastrosCompradoresCriar{
    QStringLiteral("cadastros"), QStringLiteral("compradores"), QStringLiteral("criar")};
inline const AppPermissionTarget cadastrosCompradoresEditar{
    QStringLiteral("cadastros"), QStringLiteral("compradores"), QStringLiteral("editar")};
inline const AppPermissionTarget cadastrosCompradoresExcluir{
    QStringLiteral("cadastros"), QStringLiteral("compradores"), QStringLiteral("excluir")};
inline const AppPermissionTarget cadastrosFornecedoresCriar{
    QStringLiteral("cadastros"), QStringLiteral("fornecedores"), QStringLiteral("criar")};
inline const AppPermissionTarget cadastrosFornecedoresEditar{
    QStringLiteral("cadastros"), QStringLiteral("fornecedores"), QStringLiteral("editar")};
inline const AppPermissionTarget cadastrosFornecedoresExcluir{
    QStringLiteral("cadastros"), QStringLiteral("fornecedores"), QStringLiteral("excluir")};
inline const AppPermissionTarget cadastrosFormasPagamentoCriar{
    QStringLiteral("cadastros"), QStringLiteral("formas-pagamento"), QStringLiteral("criar")};
inline const AppPermissionTarget cadastrosFormasPagamentoEditar{
    QStringLiteral("cadastros"), QStringLiteral("formas-pagamento"), QStringLiteral("editar")};
inline const AppPermissionTarget cadastrosFormasPagamentoExcluir{
    QStringLiteral("cadastros"), QStringLiteral("formas-pagamento"), QStringLiteral("excluir")};
inline const AppPermissionTarget ajustesVer{QStringLiteral("ajustes"), std::nullopt, QStringLiteral("ver"),
                                            true};
inline const AppPermissionTarget ajustesCaixaReservasCriar{
    QStringLiteral("ajustes"), QStringLiteral("caixa-reservas"), QStringLiteral("criar")};
inline const AppPermissionTarget ajustesCaixaReservasEditar{
    QStringLiteral("ajustes"), QStringLiteral("caixa-reservas"), QStringLiteral("editar")};
inline const AppPermissionTarget ajustesCaixaReservasExcluir{
    QStringLiteral("ajustes"), QStringLiteral("caixa-reservas"), QStringLiteral("excluir")};
inline const AppPermissionTarget ajustesBarcosAdmCriar{QStringLiteral("ajustes"),
                                                       QStringLiteral("barcos-adm"), QStringLiteral("criar")};
inline const AppPermissionTarget ajustesBarcosAdmEditar{
    QStringLiteral("ajustes"), QStringLiteral("barcos-adm"), QStringLiteral("editar")};
inline const AppPermissionTarget ajustesBarcosAdmExcluir{
    QStringLiteral("ajustes"), QStringLiteral("barcos-adm"), QStringLiteral("excluir")};
inline const AppPermissionTarget ajustesAcertoConfigEditar{
    QStringLiteral("ajustes"), QStringLiteral("acerto-config"), QStringLiteral("editar")};
inline const AppPermissionTarget frotaBarcosCriar{QStringLiteral("frota"), QStringLiteral("barcos"),
                                                  QStringLiteral("criar")};
inline const AppPermissionTarget frotaBarcosEditar{QStringLiteral("frota"), QStringLiteral("barcos"),
                                                   QStringLiteral("editar")};

// Every constant above, in the order listed.
const QList<AppPermissionTarget>& all();
} // namespace AppPermissions
