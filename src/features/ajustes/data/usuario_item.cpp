/*
 * Reads users and access profiles from JSON objects, turning a user's profile code into its label
 * during the read, and tells how a profile is labelled and whether it can be offered.
 */
#include "features/ajustes/data/usuario_item.h"

#include "core/json/json_fields.h"

using namespace jsonfields;

QString displayPerfil(const QString& codigo) {
    if (codigo == QLatin1String("admin"))
        return QStringLiteral("Admin Principal");
    if (codigo == QLatin1String("financeiro"))
        return QStringLiteral("Financeiro");
    if (codigo == QLatin1String("operador"))
        return QStringLiteral("Operador");
    if (codigo == QLatin1String("mestre"))
        return QStringLiteral("Mestre");
    if (codigo == QLatin1String("socio"))
        return QStringLiteral("Receptor");
    return codigo;
}

UsuarioItem UsuarioItem::fromJson(const QJsonObject& o) {
    UsuarioItem u;
    u.id = optText(o, "id");
    u.perfilCodigo = optTextFirst(o, {"perfilCodigo", "papel"});
    u.nome = text(o, "nome");
    u.login = optTextFirst(o, {"login", "usuario"}).value_or(QString());
    // A text that is no known code passes through displayPerfil unchanged, so a ready label in
    // "perfil" survives; with just "papel": "socio", perfilCodigo becomes "socio" and perfil
    // "Receptor".
    u.perfil = displayPerfil(optTextFirst(o, {"perfil", "papel"}).value_or(QString()));
    u.senha = text(o, "senha");
    u.ativo = flag(o, "ativo", true);
    u.isAccountOwner = flag(o, "is_account_owner", false);
    u.primeiroAcesso = flag(o, "primeiro_acesso", false);
    u.pinAtivacao = optText(o, "pin_ativacao");
    return u;
}

PerfilItem PerfilItem::fromJson(const QJsonObject& o) {
    PerfilItem p;
    p.id = optText(o, "id");
    p.codigo = optText(o, "codigo");
    p.nome = text(o, "nome");
    p.ativo = flag(o, "ativo", true);
    return p;
}

QString perfilDisplay(const PerfilItem& p) {
    const QString nome = p.nome.trimmed();
    return nome.isEmpty() ? p.codigo.value_or(QString()).trimmed() : nome;
}

bool perfilPermissaoDisponivel(const PerfilItem& p) {
    // The code is trimmed and lowercased before the comparison, so " Admin " is excluded too; a
    // profile without a code can still pass, one without an id cannot.
    return p.ativo && p.codigo.value_or(QString()).trimmed().toLower() != QLatin1String("admin") &&
           !p.id.value_or(QString()).isEmpty();
}
