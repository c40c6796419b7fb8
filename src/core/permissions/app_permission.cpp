#include "core/permissions/app_permission.h"

#include <QHash>
#include <QJsonValue>
#include <QStringList>

namespace {

const QString kVer = QStringLiteral("ver");
const QString kExportar = QStringLiteral("exportar");

QString aliasModulo(const QString& modulo) {
    if (modulo == u"dashboard")
        return QStringLiteral("painel");
    if (modulo == u"viagens")
        return QStringLiteral("vendas");
    return modulo;
}

bool isAny(const QString& value, std::initializer_list<const char16_t*> options) {
    for (const char16_t* option : options)
        if (value == QStringView(option))
            return true;
    return false;
}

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
    if (tela && screen == u"viagem-financeiro" && acao == u"fechar")
        return true;
    return !isAny(acao, {u"excluir", u"fechar"});
}

// Masters and operators share their defaults but for the closed-settlement report.
bool defaultCampo(const QString& modulo, const std::optional<QString>& tela, const QString& acao,
                  bool verAcertoFechado) {
    if (modulo == u"vendas")
        return isAny(acao, {u"ver", u"lancar", u"confirmar"});
    if (modulo == u"financeiro" && tela == QStringLiteral("viagem-financeiro"))
        return isAny(acao, {u"ver", u"lancar"});
    if (verAcertoFechado && modulo == u"relatorios" && tela == QStringLiteral("acerto-fechado"))
        return acao == kVer;
    return false;
}

} // namespace

QString AppPermissionTarget::toString() const {
    return modulo + QStringLiteral(" / ") + tela.value_or(QStringLiteral("—")) + QStringLiteral(" / ") +
           acao + (adminOnly ? QStringLiteral(", admin only") : QString());
}

QString normalizePapel(const QString& papel) {
    const QString p = papel.trimmed().toLower();
    if (isAny(p, {u"admin", u"administrador", u"admin principal"}))
        return QStringLiteral("admin");
    if (isAny(p, {u"sócio", u"socio"}))
        return QStringLiteral("socio");
    return p;
}

bool hasKnownDefaultPapel(const QString& papel) {
    return isAny(normalizePapel(papel), {u"admin", u"socio", u"financeiro", u"mestre", u"operador"});
}

bool isAdminPapel(const QString& papel) {
    return normalizePapel(papel) == u"admin";
}

std::optional<bool> appPermissionValue(const PermissionMap& permissoes, const AppPermissionTarget& target) {
    const QJsonValue modulo = permissoes.value(aliasModulo(target.modulo));
    if (modulo.isBool())
        return modulo.toBool();
    if (!modulo.isObject())
        return std::nullopt;
    const QJsonObject telas = modulo.toObject();
    if (!target.tela) {
        // The module as a whole is open when any of its screens allows any action.
        for (const QJsonValue& tela : telas) {
            if (!tela.isObject())
                continue;
            for (const QJsonValue& acao : tela.toObject())
                if (acao.isBool() && acao.toBool())
                    return true;
        }
        return false;
    }
    const QJsonValue tela = telas.value(*target.tela);
    if (!tela.isObject())
        return std::nullopt;
    const QJsonValue acao = tela.toObject().value(target.acao);
    if (!acao.isBool())
        return std::nullopt;
    return acao.toBool();
}

bool defaultPermissionForPapel(const QString& papel, const AppPermissionTarget& target) {
    const QString p = normalizePapel(papel);
    if (p.isEmpty())
        return false;
    if (p == u"admin")
        return true;
    if (target.adminOnly)
        return false;
    const QString modulo = aliasModulo(target.modulo);
    if (modulo == u"painel") {
        if (p == u"mestre" || p == u"operador")
            return false;
        if (p == u"socio")
            return target.acao == kVer;
        return true;
    }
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

bool hasAppPermission(const std::optional<PermissionMap>& permissoes, const AppPermissionTarget& target,
                      const QString& papel, bool isAccountOwner) {
    if (isAccountOwner)
        return true;
    if (isAdminPapel(papel))
        return true;
    if (target.adminOnly)
        return false;
    if (permissoes) {
        if (const std::optional<bool> explicitValue = appPermissionValue(*permissoes, target))
            return *explicitValue;
        if (!hasKnownDefaultPapel(papel))
            return false;
    }
    return defaultPermissionForPapel(papel, target);
}

QString initialRouteForPermissions(const std::optional<PermissionMap>& permissoes, bool isAccountOwner,
                                   const QString& papel) {
    struct Candidate {
        QString route;
        const AppPermissionTarget* target;
    };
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

    for (const Candidate& c : candidates)
        if (hasAppPermission(permissoes, *c.target, papel, isAccountOwner))
            return c.route;
    return QStringLiteral("/sem-permissao");
}

namespace AppPermissions {
// Long on purpose: the catalogue of permission targets, one line each, read as one list.
const QList<AppPermissionTarget>& all() {
    static const QList<AppPermissionTarget> list{painelVer,
                                                 painelCaixa13Ver,
                                                 painelCaixaFeriasVer,
                                                 painelCaixaManutVer,
                                                 painelAcertoVer,
                                                 painelAcertoReceptorVer,
                                                 painelAcertoBonusVer,
                                                 painelDecimoQuartoVer,
                                                 painelManutFechamentoVer,
                                                 painelAcertoDetalheVer,
                                                 painelAcertoDetalheFechar,
                                                 painelCaixaChequeVer,
                                                 painelCaixaChequeMontarPacote,
                                                 painelCaixaChequeCompensarCheque,
                                                 vendasViagensVer,
                                                 vendasViagensCriar,
                                                 vendasViagemDetalheVer,
                                                 vendasViagemDetalheEditar,
                                                 vendasViagemDetalheExcluir,
                                                 vendasProducaoVer,
                                                 vendasProducaoLancar,
                                                 vendasProducaoEditar,
                                                 vendasProducaoVerFinanceiro,
                                                 vendasConferenciaVer,
                                                 vendasConferenciaEditar,
                                                 vendasConferenciaExcluir,
                                                 vendasConferenciaConfirmar,
                                                 vendasVendasVer,
                                                 vendasVendasLancar,
                                                 vendasVendasConsolidacaoVer,
                                                 vendasVendasConsolidacaoEditar,
                                                 vendasVendasConsolidacaoExcluir,
                                                 financeiroFinanceiroVer,
                                                 financeiroFinanceiroLancarDespesa,
                                                 financeiroViagemFinanceiroVer,
                                                 financeiroViagemFinanceiroLancar,
                                                 financeiroViagemFinanceiroEditar,
                                                 financeiroViagemFinanceiroExcluir,
                                                 financeiroViagemFinanceiroFechar,
                                                 financeiroDreVer,
                                                 financeiroDespesaAvulsaVer,
                                                 financeiroDespesaAvulsaEditar,
                                                 financeiroDespesaAvulsaExcluir,
                                                 financeiroCaixaVer,
                                                 financeiroCaixaAcertar,
                                                 financeiroCaixaAprovarSaida,
                                                 financeiroReceberVer,
                                                 financeiroReceberBaixar,
                                                 financeiroReceberExcluir,
                                                 financeiroReceberReabrir,
                                                 financeiroPagarVer,
                                                 financeiroPagarAprovar,
                                                 financeiroPagarPagar,
                                                 financeiroPagarExcluir,
                                                 financeiroPagarReabrir,
                                                 financeiroDespesasFixasLancar,
                                                 financeiroDespesasFixasEditar,
                                                 financeiroDespesasFixasExcluir,
                                                 relatoriosRelatoriosVer,
                                                 relatoriosConsolidadoVer,
                                                 relatoriosAcertoFechadoVer,
                                                 relatoriosRelViagemVer,
                                                 relatoriosRelViagemExportar,
                                                 relatoriosRelPeriodoVer,
                                                 relatoriosRelPeriodoExportar,
                                                 relatoriosRelBarcoVer,
                                                 relatoriosRelBarcoExportar,
                                                 relatoriosRelCaixasVer,
                                                 relatoriosRelCaixasExportar,
                                                 relatoriosRelPescadorVer,
                                                 relatoriosRelPescadorExportar,
                                                 relatoriosRelClienteVer,
                                                 relatoriosRelClienteExportar,
                                                 relatoriosRelFornecedorVer,
                                                 relatoriosRelFornecedorExportar,
                                                 relatoriosRelValesRetiradasVer,
                                                 relatoriosRelValesRetiradasExportar,
                                                 relatoriosRelProducaoVer,
                                                 relatoriosRelProducaoExportar,
                                                 relatoriosRelFiscalVer,
                                                 relatoriosRelFiscalExportar,
                                                 relatoriosRelAnualVer,
                                                 relatoriosRelAnualExportar,
                                                 cadastrosPescadoresCriar,
                                                 cadastrosPescadoresEditar,
                                                 cadastrosPescadoresExcluir,
                                                 cadastrosFuncoesCriar,
                                                 cadastrosFuncoesEditar,
                                                 cadastrosFuncoesExcluir,
                                                 cadastrosPeixesCriar,
                                                 cadastrosPeixesEditar,
                                                 cadastrosPeixesExcluir,
                                                 cadastrosCompradoresCriar,
                                                 cadastrosCompradoresEditar,
                                                 cadastrosCompradoresExcluir,
                                                 cadastrosFornecedoresCriar,
                                                 cadastrosFornecedoresEditar,
                                                 cadastrosFornecedoresExcluir,
                                                 cadastrosFormasPagamentoCriar,
                                                 cadastrosFormasPagamentoEditar,
                                                 cadastrosFormasPagamentoExcluir,
                                                 ajustesVer,
                                                 ajustesCaixaReservasCriar,
                                                 ajustesCaixaReservasEditar,
                                                 ajustesCaixaReservasExcluir,
                                                 ajustesBarcosAdmCriar,
                                                 ajustesBarcosAdmEditar,
                                                 ajustesBarcosAdmExcluir,
                                                 ajustesAcertoConfigEditar,
                                                 frotaBarcosCriar,
                                                 frotaBarcosEditar};
    return list;
}
} // namespace AppPermissions
