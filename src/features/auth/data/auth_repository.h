#pragma once

#include "features/auth/data/login_models.h"

#include <QCoro/QCoroTask>
#include <memory>

class HttpClient;
class HttpFailure;

class AuthRepository {
public:
    virtual ~AuthRepository() = default;
    // Throws AuthApiException for a failed request; a malformed answer throws JsonReadError.
    virtual QCoro::Task<LoginResponse> login(LoginRequest request) = 0;
};

class HttpAuthRepository : public AuthRepository {
public:
    explicit HttpAuthRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    QCoro::Task<LoginResponse> login(LoginRequest request) override;

private:
    std::shared_ptr<HttpClient> m_client;
};

// The user text of a failed sign-in request: conflicts by code, then the service's own message in
// the shapes it uses (validation lists included), then the transport texts or "Erro ao fazer login".
QString extractLoginApiError(const HttpFailure& failure);
