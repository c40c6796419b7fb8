#pragma once

#include "core/http/http_client.h"
#include "core/http/token_refresher.h"
#include "core/storage/secure_storage_service.h"
#include "standin/standin_client.h"
#include "support/signed_in.h"
#include "support/standin_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QUrlQuery>
#include <memory>
#include <optional>

// The demo stand-in with its users signed in on demand: raw calls for what the service must refuse, and the
// app's own HTTP client for the repository and the screens.
struct DespesasStandin {
    // The stand-in, when this started its own (a repository's test); a screen's bench hands in the one it
    // signs in on.
    std::unique_ptr<StandinFixture> own;
    StandinFixture& fixture;
    QMap<QString, QJsonObject> sessions; // by login

    DespesasStandin() : own(std::make_unique<StandinFixture>()), fixture(*own) {}
    explicit DespesasStandin(StandinFixture& on) : fixture(on) {}

    // The sign-in answer of `login`, signed in once.
    QJsonObject session(const QString& login) {
        if (!sessions.contains(login))
            sessions.insert(login, fixture.signIn(login));
        return sessions.value(login);
    }
    QString token(const QString& login) { return session(login).value("access_token").toString(); }

    Answer as(const QString& login, const std::string& method, const QString& path,
              const QByteArray& body = {}) {
        return call(fixture.port(), method, "/v1" + path.toStdString(), body, token(login));
    }

    std::shared_ptr<HttpClient> clientAs(const QString& login) {
        auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
        storage->saveTokens(token(login), std::nullopt, std::nullopt);
        HttpClientOptions options;
        options.baseUrl = QUrl(fixture.baseUrl());
        return buildSessionHttpClient(options, storage, {});
    }

    // The first demo trip in that status, as the service lists it.
    QJsonObject trip(const QString& status) {
        const Answer a = as("admin", "GET", "/viagens?page=1&size=1&status=" + status);
        return a.object().value("items").toArray().first().toObject();
    }

    QJsonArray despesas(const QString& viagemId) {
        return as("admin", "GET", "/despesas?page=1&size=200&viagem_id=" + viagemId)
            .object()
            .value("items")
            .toArray();
    }

    QJsonObject contaPagar(const QString& id) {
        for (const QJsonValue& v :
             as("admin", "GET", "/contas-pagar?page=1&size=1000").object().value("items").toArray())
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        return {};
    }

    // A register's first record of that name.
    QString idDe(const QString& registro, const QString& nome) {
        const Answer a = as("admin", "GET", "/" + registro);
        const QJsonArray lista = a.json.isArray() ? a.json.toArray() : a.object().value("items").toArray();
        for (const QJsonValue& v : lista)
            if (v.toObject().value("nome").toString() == nome)
                return v.toObject().value("id").toString();
        return {};
    }

    QJsonObject dre(const QString& viagemId) {
        return as("admin", "GET", "/viagens/" + viagemId + "/dre").object();
    }
};

// A screen's bench over the demo: the shared signed-in window (its write watcher included), with the calls
// above on its stand-in.
struct DespesasTela : testsupport::SignedInWindow {
    DespesasStandin s;

    DespesasTela() : SignedInWindow(StandinFixture::Config{}), s(fixture) {}

    // `login` signed in, in a container of its own (the screens of one made before must be gone first);
    // `dono`, when given, is what the client takes the user for: the account's owner or not.
    ProviderContainer& signInAs(const QString& login, std::optional<bool> dono = std::nullopt,
                                std::vector<Override> extra = {}) {
        SecureStorageService::Auth auth = testsupport::authFrom(s.session(login));
        if (dono)
            auth.isAccountOwner = *dono;
        return signIn(fixture.baseUrl(), auth, std::move(extra));
    }
};

inline QByteArray corpo(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
