#include "server/permissions.h"

namespace standin::perm {
namespace {

QString aliasModulo(const QString& modulo) {
    if (modulo == QLatin1String("dashboard"))
        return QStringLiteral("painel");
    if (modulo == QLatin1String("viagens"))
        return QStringLiteral("vendas");
    return modulo;
}

bool hasKnownDefaults(const QString& normalized) {
    return normalized == QLatin1String("admin") || normalized == QLatin1String("socio") ||
           normalized == QLatin1String("financeiro") || normalized == QLatin1String("mestre") ||
           normalized == QLatin1String("operador");
}

bool defaultFinanceiro(const QString& modulo, const QString& tela, const QString& acao) {
    if (modulo == QLatin1String("relatorios"))
        return acao == QLatin1String("ver") || acao == QLatin1String("exportar");
    if (modulo != QLatin1String("financeiro"))
        return false;
    if (tela == QLatin1String("despesas-fixas"))
        return false;
    if (tela == QLatin1String("caixa") &&
        (acao == QLatin1String("lancar") || acao == QLatin1String("acertar")))
        return false;
    if (tela == QLatin1String("viagem-financeiro") && acao == QLatin1String("fechar"))
        return true;
    if (acao == QLatin1String("excluir") || acao == QLatin1String("fechar"))
        return false;
    return true;
}

bool defaultMestreOuOperador(bool mestre, const QString& modulo, const QString& tela, const QString& acao) {
    if (modulo == QLatin1String("vendas"))
        return acao == QLatin1String("ver") || acao == QLatin1String("lancar") ||
               acao == QLatin1String("confirmar");
    if (modulo == QLatin1String("financeiro") && tela == QLatin1String("viagem-financeiro"))
        return acao == QLatin1String("ver") || acao == QLatin1String("lancar");
    if (mestre && modulo == QLatin1String("relatorios") && tela == QLatin1String("acerto-fechado"))
        return acao == QLatin1String("ver");
    return false;
}

} // namespace

QString normalizePapel(const QString& papel) {
    const QString p = papel.trimmed().toLower();
    if (p == QLatin1String("admin") || p == QLatin1String("administrador") ||
        p == QLatin1String("admin principal"))
        return QStringLiteral("admin");
    if (p == QStringLiteral("sócio") || p == QLatin1String("socio"))
        return QStringLiteral("socio");
    return p;
}

bool isAdminPapel(const QString& papel) {
    return normalizePapel(papel) == QLatin1String("admin");
}

std::optional<bool> mapValue(const QJsonObject& map, const Target& target) {
    const QJsonValue moduleValue = map.value(aliasModulo(target.modulo));
    if (moduleValue.isBool())
        return moduleValue.toBool();
    if (!moduleValue.isObject())
        return std::nullopt;
    const QJsonObject module = moduleValue.toObject();
    if (target.tela.isEmpty()) {
        // The module as a whole is allowed when any of its screens allows any action.
        for (const QJsonValue screen : module) {
            if (!screen.isObject())
                continue;
            for (const QJsonValue action : screen.toObject())
                if (action == QJsonValue(true))
                    return true;
        }
        return false;
    }
    const QJsonValue screen = module.value(target.tela);
    if (screen.isObject()) {
        const QJsonValue action = screen.toObject().value(target.acao);
        if (action.isBool())
            return action.toBool();
    }
    return std::nullopt;
}

bool defaultForPapel(const QString& papel, const Target& target) {
    const QString p = normalizePapel(papel);
    // Fail closed: a user without a role gets nothing by default on the service.
    if (p.isEmpty())
        return false;
    if (p == QLatin1String("admin"))
        return true;
    if (target.adminOnly)
        return false;
    const QString modulo = aliasModulo(target.modulo);
    const QString& acao = target.acao;
    if (modulo == QLatin1String("painel")) {
        if (p == QLatin1String("mestre") || p == QLatin1String("operador"))
            return false;
        if (p == QLatin1String("socio"))
            return acao == QLatin1String("ver");
        return true;
    }
    if (p == QLatin1String("socio"))
        return acao == QLatin1String("ver") || acao == QLatin1String("exportar");
    if (p == QLatin1String("financeiro"))
        return defaultFinanceiro(modulo, target.tela, acao);
    if (p == QLatin1String("mestre"))
        return defaultMestreOuOperador(true, modulo, target.tela, acao);
    if (p == QLatin1String("operador"))
        return defaultMestreOuOperador(false, modulo, target.tela, acao);
    return false;
}

bool hasPermission(const std::optional<QJsonObject>& map, const Target& target, const QString& papel,
                   bool isAccountOwner) {
    if (isAccountOwner)
        return true;
    if (isAdminPapel(papel))
        return true;
    if (target.adminOnly)
        return false;
    if (map) {
        if (const auto explicitAnswer = mapValue(*map, target))
            return *explicitAnswer;
        if (!hasKnownDefaults(normalizePapel(papel)))
            return false;
    }
    return defaultForPapel(papel, target);
}

} // namespace standin::perm
