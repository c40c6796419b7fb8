/*
 * Reads the organization context behind an interface, so callers depend on readContext() alone;
 * the HTTP version shares ownership of its client, which lets a request in flight keep that client
 * alive through its own copy.
 */
#pragma once

#include "features/auth/data/organization_context.h"

#include <QCoro/QCoroTask>
#include <memory>

class HttpClient;

class OrganizationContextRepository {
public:
    virtual ~OrganizationContextRepository() = default;
    // GET "/me/context". Request failures (HttpFailure) and read failures (JsonReadError) propagate.
    virtual QCoro::Task<OrganizationContext> readContext() = 0;
};

class HttpOrganizationContextRepository : public OrganizationContextRepository {
public:
    explicit HttpOrganizationContextRepository(std::shared_ptr<HttpClient> client)
        : m_client(std::move(client)) {}
    QCoro::Task<OrganizationContext> readContext() override;

private:
    std::shared_ptr<HttpClient> m_client;
};
