#pragma once

#include "core/http/http_client_provider.h"
#include "core/state/provider.h"
#include "core/storage/storage_providers.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/data/login_models.h"

#include <memory>

// The sign-in side holds nothing of an organization: a change of organization during a sign-in (its
// context fetch) leaves it alone; a sign-out drops it.
extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;

// Runs one sign-in attempt at a time; its outcome is the state it leaves, never an exception.
class LoginController : public Notifier<LoginState> {
public:
    static inline const QString kAccountClosedText = QStringLiteral(
        "Esta conta foi encerrada. Entre em contato com a sua empresa para criar uma nova conta.");
    static inline const QString kGenericFailureText =
        QStringLiteral("Não foi possível entrar. Tente novamente.");

    LoginState build(Ref ref) override;

    QCoro::Task<void> login(QString usuario, QString senha, std::optional<QString> pin);
    void reset() { setState(LoginState::idle()); }

private:
    static QCoro::Task<void> attempt(LoginController* self, std::weak_ptr<bool> alive, Ref ref,
                                     LoginRequest request);
    void onSuccess(const LoginResponse& response);

    std::shared_ptr<AuthRepository> m_repository;
    std::shared_ptr<SecureStorageService> m_storage;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

extern const NotifierProvider<LoginController> loginControllerProvider;

// Made once, in login_controller.cpp (see provider.h).
extern template class Provider<std::shared_ptr<AuthRepository>>;
extern template class NotifierProvider<LoginController>;
