#include "features/auth/data/organization_context_repository.h"

#include "core/http/http_client.h"

QCoro::Task<OrganizationContext> HttpOrganizationContextRepository::readContext() {
    auto client = m_client; // the client outlives its request even if the repository goes
    const HttpResponse response = co_await client->get(QStringLiteral("/me/context"));
    if (!response.data.isObject())
        throw JsonReadError(QStringLiteral("resposta de /me/context não é um mapa"));
    co_return OrganizationContext::fromJson(response.data.toObject());
}
