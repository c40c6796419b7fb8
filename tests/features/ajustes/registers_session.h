#pragma once

// A signed-in shared HTTP client on a fresh stand-in, for the register tests.
#include "core/http/http_client.h"
#include "core/http/token_refresher.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/secure_store.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QJsonObject>
#include <memory>

struct RegistersSession {
    std::unique_ptr<StandinFixture> standin = std::make_unique<StandinFixture>();
    std::shared_ptr<SecureStorageService> storage =
        std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
    int renewals = 0;
    // Must stay below standin and storage: members are initialised in declaration order, and
    // makeClient() reads both.
    std::shared_ptr<HttpClient> http = makeClient();

    std::shared_ptr<HttpClient> makeClient() {
        HttpClientOptions options;
        options.baseUrl = QUrl(standin->baseUrl());
        SessionCallbacks callbacks;
        // Captures this, so the session must stay where it was built; after a move the count would
        // go to the old object.
        callbacks.onRefreshDone = [this] { ++renewals; };
        return buildSessionHttpClient(options, storage, callbacks);
    }

    // Signs in as a demo user and stores the tokens the client attaches.
    void signIn(const QString& login = QStringLiteral("dono")) {
        const QJsonObject body{{"usuario", login}, {"senha", StandinFixture::demoPassword()}};
        const HttpResponse r =
            testsupport::await(http->post(QStringLiteral("/auth/login"), body, IdempotencyKey::generate()));
        storage->saveTokens(r.object().value("access_token").toString(),
                            r.object().value("refresh_token").toString(), std::nullopt);
    }
};
