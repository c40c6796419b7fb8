#pragma once

#include "core/auth/session_providers.h"
#include "core/http/http_client_provider.h"
#include "core/storage/secure_storage_service.h"
#include "http_test_support.h"
#include "support/wait.h"

#include <QJsonObject>
#include <memory>
#include <vector>

// A container wired as the application wires it, over a store the test can look into, with every
// session-end notice recorded.
class SessionHarness {
public:
    explicit SessionHarness(const QString& baseUrl, std::shared_ptr<SecureStore> store = nullptr)
        : store(store ? std::move(store) : std::make_shared<MemorySecureStore>()),
          storage(std::make_shared<SecureStorageService>(this->store)),
          container(
              {secureStorageProvider.overrideWithValue(storage),
               httpClientOptionsProvider.overrideWithValue(HttpClientOptions{.baseUrl = QUrl(baseUrl)})}) {
        subscription =
            container.listen(sessionExpiredProvider, [this](const std::optional<SessionExpiredEvent>& e) {
                if (e)
                    notices.push_back(*e);
            });
    }

    std::shared_ptr<HttpClient> client() { return container.read(httpClientProvider); }

    // Signs in through the client and stores the answer, as the login flow does.
    bool signIn(const QString& usuario, const QString& senha) {
        const QJsonObject body{{"usuario", usuario}, {"senha", senha}, {"pin", QJsonValue::Null}};
        const Outcome outcome = outcomeOf(client()->post("/auth/login", body, IdempotencyKey::generate()));
        if (!outcome.ok())
            return false;
        const QJsonObject answer = outcome.response->object();
        SecureStorageService::Auth auth;
        auth.token = answer["access_token"].toString();
        auth.refreshToken = answer["refresh_token"].toString();
        auth.papel = answer["papel"].toString();
        auth.contaId = answer["conta_id"].toString();
        auth.nome = answer["nome"].toString();
        auth.usuarioId = answer["usuario_id"].toString();
        auth.isAccountOwner = answer["is_account_owner"].toBool();
        if (answer["conta_nome"].isString())
            auth.contaNome = answer["conta_nome"].toString();
        storage->saveAuth(auth);
        // The new sign-in gets a client of its own, as the login flow gives it.
        container.invalidate(httpClientProvider);
        container.set(currentContaNomeProvider, auth.contaNome);
        return true;
    }

    void storeSession(const QString& token, const std::optional<QString>& refresh) {
        SecureStorageService::Auth auth;
        auth.token = token;
        auth.refreshToken = refresh;
        auth.papel = QStringLiteral("financeiro");
        auth.nome = QStringLiteral("Maria");
        storage->saveAuth(auth);
        container.invalidate(httpClientProvider);
    }

    std::shared_ptr<SecureStore> store;
    std::shared_ptr<SecureStorageService> storage;
    ProviderContainer container;
    std::vector<SessionExpiredEvent> notices;
    Subscription subscription;
};

// Starts every request first, then awaits each: the requests are under way together.
inline QCoro::Task<std::vector<Outcome>> captureAll(std::vector<QCoro::Task<HttpResponse>> tasks) {
    std::vector<Outcome> outcomes;
    for (auto& task : tasks)
        outcomes.push_back(co_await captureOutcome(std::move(task)));
    co_return outcomes;
}

inline std::vector<Outcome> outcomesOf(std::vector<QCoro::Task<HttpResponse>> tasks) {
    return testsupport::await(captureAll(std::move(tasks)));
}
