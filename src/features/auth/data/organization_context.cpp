/*
 * Parses the signed-in user and organization from one JSON answer, and decides who counts as an
 * administrator.
 */
#include "features/auth/data/organization_context.h"

#include "core/json/json_read.h"

// The role is compared without case or outer spaces, so " Admin " passes, while an empty role
// passes only for the owner.
bool OrganizationUserContext::isAdminOrOwner() const {
    return isAccountOwner || papel.trimmed().toLower() == QLatin1String("admin");
}

OrganizationContext OrganizationContext::fromJson(const QJsonObject& json) {
    using namespace json_read;
    const QJsonObject usuario = requiredObject(json, QStringLiteral("usuario"));
    const QJsonObject organizacao = requiredObject(json, QStringLiteral("organizacao"));
    // Keys the record does not keep are still checked: an answer that breaks them is not trusted.
    nullableText(usuario, QStringLiteral("nome"));
    // Filled locally and returned only after the last check, so a failure yields no partial
    // context.
    OrganizationContext context;
    context.usuario.id = requiredText(usuario, QStringLiteral("id"));
    context.organizacao.id = requiredText(organizacao, QStringLiteral("id"));
    context.usuario.papel = requiredText(usuario, QStringLiteral("papel"));
    context.usuario.isAccountOwner = requiredBool(usuario, QStringLiteral("is_account_owner"));
    context.organizacao.nome = nullableText(organizacao, QStringLiteral("nome"));
    return context;
}
