/*
 * Takes a sign-in from typed credentials to a stored session and a published LoginState. login()
 * prepares the request and attempt() carries it out: clear the old session, call the repository,
 * save the new session, refresh what depends on it, then publish success. The controller may be
 * destroyed while the request is pending, so after the co_await its members are touched only once
 * the weak alive token has been checked.
 */
#include "features/auth/data/login_controller.h"

#include "core/auth/auth_session_service.h"
#include "core/auth/session_providers.h"
#include "core/reporting/error_reporter.h"

LoginState LoginController::build(Ref ref) {
    m_repository = ref.watch(authRepositoryProvider);
    m_storage = ref.watch(secureStorageProvider);
    return LoginState::idle();
}

// Only the user name is normalised: " Ana " is sent as "ana", while password and PIN go exactly as
// typed.
QCoro::Task<void> LoginController::login(QString usuario, QString senha, std::optional<QString> pin) {
    const LoginRequest request{usuario.trimmed().toLower(), std::move(senha), std::move(pin)};
    // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
    const std::weak_ptr<bool> alive = m_alive;
    const Ref handle = ref();
    return attempt(this, alive, handle, request);
}

QCoro::Task<void> LoginController::attempt(LoginController* self, std::weak_ptr<bool> alive, Ref ref,
                                           LoginRequest request) {
    self->setState(LoginState::loading());
    try {
        // Local copies, because storage is needed after the co_await, when self may already be
        // gone.
        auto storage = self->m_storage;
        auto repository = self->m_repository;
        // A failed attempt must leave no session behind, so the old one goes before anything is sent.
        storage->clearAuth();
        const LoginResponse response = co_await repository->login(std::move(request));
        // Saved before the alive check, so a sign-in the service accepted is kept even if the
        // controller has gone.
        storage->saveAuth(SecureStorageService::Auth{
            response.accessToken, response.refreshToken, response.papel, response.contaId, response.nome,
            response.usuarioId, response.isAccountOwner, response.contaNome});
        if (alive.expired())
            co_return;
        // Runs before the success state is set, so whoever reacts to that state finds the session
        // providers already invalidated.
        self->onSuccess(response);
        // This handler must precede the std::exception one, which would otherwise catch
        // AuthApiException too and replace its text with the generic one.
        self->setState(LoginState::success(response));
    } catch (const AuthApiException& e) {
        if (alive.expired())
            co_return;
        const QString message =
            e.code() == QLatin1String("account_closed") ? kAccountClosedText : e.message();
        self->setState(LoginState::error(message, e.code()));
    } catch (const std::exception& e) {
        // Reported even when the controller is gone; only the state change depends on it being
        // alive.
        reportUnexpectedError(QStringLiteral("LoginController.login"), QString::fromUtf8(e.what()));
        if (!alive.expired())
            self->setState(LoginState::error(kGenericFailureText, std::nullopt));
    } catch (...) {
        reportUnexpectedError(QStringLiteral("LoginController.login"), QStringLiteral("erro desconhecido"));
        if (!alive.expired())
            self->setState(LoginState::error(kGenericFailureText, std::nullopt));
    }
    Q_UNUSED(ref);
}

void LoginController::onSuccess(const LoginResponse& response) {
    auto& container = ref().container();
    container.invalidate(currentPapelProvider);
    container.invalidate(currentIsAccountOwnerProvider);
    // A missing account name clears the shown one.
    AuthSessionService(container).hydrateFromResponse(response.contaNome, false);
}

const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider{
    "authRepositoryProvider",
    [](Ref ref) -> std::shared_ptr<AuthRepository> {
        return std::make_shared<HttpAuthRepository>(ref.watch(httpClientProvider));
    },
    KeepAlive::Yes, Lifetime::untilSignOut()};

const NotifierProvider<LoginController> loginControllerProvider{"loginControllerProvider", KeepAlive::Yes,
                                                                Lifetime::untilSignOut()};

// The header declares these instantiations extern, so without the definitions here other units
// would fail to link.
template class Provider<std::shared_ptr<AuthRepository>>;
template class NotifierProvider<LoginController>;
