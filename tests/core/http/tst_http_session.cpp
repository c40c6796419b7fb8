#include "core/auth/session_providers.h"
#include "core/http/app_exception.h"
#include "core/http/http_client_provider.h"
#include "core/http/http_messages.h"
#include "core/http/idempotency_key.h"
#include "core/storage/encrypted_file_store.h"
#include "scripted_server.h"
#include "session_test_support.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>

using namespace std::chrono_literals;

namespace {

// The new token's text is repeated inside the scripted renewal answers below. The two must stay
// equal, because sessionService() accepts only this token and would answer the repeated call with
// 401 otherwise.
const QString kOldToken = QStringLiteral("velho-access-0001");
const QString kOldRefresh = QStringLiteral("velho-refresh-0001");
const QString kNewToken = QStringLiteral("novo-access-0002");

// A service that knows one valid token (kNewToken) and answers the renewal as the test says. Every
// authorised call gets back what it sent.
ScriptedServer::Handler sessionService(int refreshStatus, std::string refreshBody) {
    // Both values are captured by copy, since the handler is returned and runs long after this
    // function's parameters are gone.
    return [refreshStatus, refreshBody](const ReceivedRequest& req, httplib::Response& res) {
        // The renewal path is tested before the token, so it gets its scripted answer whether or
        // not the request carries an Authorization header.
        if (req.path == "/v1/auth/refresh") {
            res.status = refreshStatus;
            res.set_content(refreshBody, "application/json");
        } else if (req.header("Authorization") == "Bearer " + kNewToken.toStdString()) {
            // The echoed path includes the /v1 prefix, so a test that asks for /viagens compares
            // with /v1/viagens.
            const QJsonObject echo{{"path", QString::fromStdString(req.path)}};
            res.set_content(QJsonDocument(echo).toJson().toStdString(), "application/json");
        } else {
            // This detail text lets tests tell a call's own 401 from whatever the renewal
            // answered.
            res.status = 401;
            res.set_content(R"({"detail":"Token expirado"})", "application/json");
        }
    };
}

} // namespace

class TstHttpSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clientHolderTakesTheConfiguredBaseUrl() {
        AppSettings local;
        local.apiBaseUrl = QStringLiteral("http://127.0.0.1:9/v1");
        // The storage override keeps credentials in memory, so reading the client does not depend
        // on what the machine has stored. No request is sent: only the client's options are looked
        // at.
        ProviderContainer container(
            {appSettingsProvider.overrideWithValue(local),
             secureStorageProvider.overrideWithValue(
                 std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>()))});
        QCOMPARE(container.read(httpClientProvider)->options().baseUrl, QUrl(local.apiBaseUrl));
        QCOMPARE(container.read(httpClientProvider)->options().receiveTimeout, 15s);

        AppSettings remote;
        remote.apiBaseUrl = QStringLiteral("http://api.quillmar.app/v1");
        ProviderContainer refused(
            {appSettingsProvider.overrideWithValue(remote),
             secureStorageProvider.overrideWithValue(
                 std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>()))});
        // Plain http was accepted above for a loopback address; for a remote host the read itself
        // throws, so no client exists that could send a token over it.
        QVERIFY_THROWS_EXCEPTION(AppException, refused.read(httpClientProvider));
    }

    // Three calls leave with the same expired token and must share a single renewal. The renewal
    // is held open until all three have been refused, which makes the overlap certain instead of a
    // matter of timing.
    void refreshIsSharedByConcurrent401s() {
        StandinFixture standin;
        SessionHarness session(standin.baseUrl());
        QVERIFY(session.signIn("financeiro", StandinFixture::demoPassword()));
        const auto oldClient = session.client();
        const QString tokenAtLogin = *session.storage->readToken();
        standin.clearFaults();
        // The client still holds its token and does not know that the service now refuses it, so
        // it learns of the expiry from a 401.
        standin.expireAccessTokens();
        // Holds the renewal open while all three calls meet their 401: none of them may start another.
        standin.hold("POST", "/auth/refresh");

        // A QCoro task starts running when it is called, so all three requests are on their way
        // before any of them is awaited.
        std::vector<QCoro::Task<HttpResponse>> tasks;
        tasks.push_back(oldClient->get("/me/context"));
        tasks.push_back(oldClient->get("/permissoes/me"));
        HttpOptions withQuery;
        withQuery.query = {{"x", "1"}};
        tasks.push_back(oldClient->get("/me/context", withQuery));
        // The call with a query counts under the same path, which gives two for /me/context and
        // one for /permissoes/me. Only at this point has every call had its request received.
        QTRY_VERIFY(standin.requestCount("POST", "/auth/refresh") == 1 &&
                    standin.requestCount("GET", "/me/context") == 2 &&
                    standin.requestCount("GET", "/permissoes/me") == 1);
        // A second renewal would arrive a little later than the counts above, so the test waits
        // before it checks that there is still one. Releasing sooner could let such a request go
        // unnoticed.
        testsupport::letStrayRequestsArrive();
        QCOMPARE(standin.requestCount("POST", "/auth/refresh"), 1);
        standin.release();
        const std::vector<Outcome> outcomes = outcomesOf(std::move(tasks));

        // Each call was repeated once with the new token: two plus two for /me/context, one plus
        // one for /permissoes/me, and no further renewal.
        QCOMPARE(standin.requestCount("POST", "/auth/refresh"), 1);
        QCOMPARE(standin.requestCount("GET", "/me/context"), 4);
        QCOMPARE(standin.requestCount("GET", "/permissoes/me"), 2);
        for (const Outcome& outcome : outcomes)
            QVERIFY2(outcome.ok(), outcome.failure ? qPrintable(outcome.failure->toString()) : "");
        // Outcomes keep the order of the tasks, so each field checked here shows that a caller got
        // the answer to its own request and not that of a neighbour.
        QVERIFY(outcomes[0].response->object().contains("usuario"));
        QVERIFY(outcomes[1].response->object().contains("permissoes"));
        QVERIFY(outcomes[2].response->object().contains("organizacao"));
        QVERIFY(session.notices.empty());
        QVERIFY(*session.storage->readToken() != tokenAtLogin);
        // Read through a second storage service over the same store, so that the check does not
        // rest on what the session's own service may hold in memory.
        QVERIFY(*SecureStorageService(session.store).readRefreshToken() != QString());
        // The holder was invalidated: the next reader gets a fresh client.
        QVERIFY(session.client() != oldClient);
    }

    // Fifty calls leave with the same expired token; the network layer runs a few at a time, so their 401s
    // come back in waves, most after the renewal has finished. Those are repeated with the stored token.
    void manyExpiredCallsRenewOnce() {
        StandinFixture standin;
        SessionHarness session(standin.baseUrl());
        QVERIFY(session.signIn("financeiro", StandinFixture::demoPassword()));
        const auto client = session.client();
        standin.clearFaults();
        standin.expireAccessTokens();

        std::vector<QCoro::Task<HttpResponse>> tasks;
        for (int i = 0; i < 50; ++i) {
            HttpOptions numbered;
            // A different query value makes each of the fifty calls a request of its own.
            numbered.query = {{"n", QString::number(i)}};
            tasks.push_back(client->get("/me/context", numbered));
        }
        const std::vector<Outcome> outcomes = outcomesOf(std::move(tasks));

        // A 401 that arrives after the renewal belongs to the old token. If the client did not
        // notice that, each late wave would start a renewal of its own and this count would grow.
        QCOMPARE(standin.requestCount("POST", "/auth/refresh"), 1);
        for (const Outcome& outcome : outcomes)
            QVERIFY2(outcome.ok(), outcome.failure ? qPrintable(outcome.failure->toString()) : "");
        QVERIFY(session.notices.empty());
        // Each call went out at most twice: with the old token, then once with the new one.
        QCOMPARE(standin.requestCount("GET", "/me/context"), 100);
    }

    // Follows a call whose fresh token is refused too: 401, renewal, repeat, 401, end of session.
    // There is no second renewal, since a service that keeps refusing would otherwise keep the
    // client in a loop.
    void repeatFailingAgainEndsTheSessionOnce() {
        StandinFixture standin;
        SessionHarness session(standin.baseUrl());
        QVERIFY(session.signIn("financeiro", StandinFixture::demoPassword()));
        standin.clearFaults();
        // The fault stays in place for the repeat as well, so renewing the token cannot help this
        // path.
        standin.failWith("GET", "/me/context", 401, {{"detail", "Token expirado"}});
        auto client = session.client();

        const Outcome outcome = outcomeOf(client->get("/me/context"));
        QCOMPARE(outcome.status(), 401);
        QCOMPARE(standin.requestCount("POST", "/auth/refresh"), 1);
        // Two requests: the first try and its one repeat. The notice and the cleared tokens
        // checked next follow from the second 401.
        QCOMPARE(standin.requestCount("GET", "/me/context"), 2);
        QCOMPARE(session.notices.size(), size_t(1));
        QCOMPARE(session.notices[0].message, kSessionExpiredMessage);
        QVERIFY(!session.storage->readToken());
        QVERIFY(!session.storage->readRefreshToken());

        // The session has ended: a later failure on the same client is that client's alone. It neither renews
        // nor repeats with what is stored now, clears nothing of it and publishes nothing more.
        session.storage->saveTokens(QStringLiteral("sobra"), std::nullopt, std::nullopt);
        HttpOptions skipAuth;
        // With skip_auth the request leaves although the session has ended, and the count of one
        // below shows that it is not repeated. Its failure still reads SignInEnded to the caller.
        skipAuth.extras = {{"skip_auth", true}};
        const Outcome again = outcomeOf(client->get("/permissoes/me", skipAuth));
        QVERIFY(again.failure);
        QCOMPARE(again.failure->kind(), HttpFailureKind::SignInEnded);
        QCOMPARE(standin.requestCount("GET", "/permissoes/me"), 1);
        // The token saved by hand must survive: clearing the storage again here would wipe the
        // credentials of whoever signed in after the end.
        QCOMPARE(session.storage->readToken(), std::optional<QString>(QStringLiteral("sobra")));
        QCOMPARE(session.notices.size(), size_t(1));
        QCOMPARE(standin.requestCount("POST", "/auth/refresh"), 1);
    }

    // Each row scripts one renewal answer and states what must be stored and shown afterwards. In
    // the failing rows the account name stays as it was, although the tokens are cleared.
    void renewalAnswerDecidesWhatIsKept_data() {
        QTest::addColumn<int>("refreshStatus");
        QTest::addColumn<QString>("refreshBody");
        QTest::addColumn<bool>("renewed");
        QTest::addColumn<QString>("storedRefresh"); // after; empty: cleared
        QTest::addColumn<QString>("shownName");     // after; "<none>": none
        QTest::addColumn<QString>("notice");        // empty: none

        const QString expired = kSessionExpiredMessage;
        // An answer may bring the access token alone. The refresh token and the name that it
        // leaves out keep their earlier values.
        QTest::newRow("only access_token")
            << 200 << R"({"access_token":"novo-access-0002"})" << true << kOldRefresh << "Pescados Boa Maré"
            << "";
        // Empty and null count as left out. Storing the empty refresh token would throw away the
        // one that the next renewal needs.
        QTest::newRow("empty refresh_token, null conta_nome")
            << 200 << R"({"access_token":"novo-access-0002","refresh_token":"","conta_nome":null})" << true
            << kOldRefresh << "Pescados Boa Maré"
            << "";
        QTest::newRow("new refresh and name")
            << 200 << R"({"access_token":"novo-access-0002","refresh_token":"r-2","conta_nome":"Mar Aberto"})"
            << true << "r-2"
            << "Mar Aberto"
            << "";
        // Status 200 is not enough: without a usable access token the renewal has failed, and the
        // r-2 that came with it is not kept either.
        QTest::newRow("no access_token") << 200 << R"({"refresh_token":"r-2"})" << false << ""
                                         << "Pescados Boa Maré" << expired;
        QTest::newRow("empty access_token") << 200 << R"({"access_token":""})" << false << ""
                                            << "Pescados Boa Maré" << expired;
        QTest::newRow("access_token not text") << 200 << R"({"access_token":42})" << false << ""
                                               << "Pescados Boa Maré" << expired;
        QTest::newRow("answer is a list") << 200 << R"(["novo-access-0002"])" << false << ""
                                          << "Pescados Boa Maré" << expired;
        QTest::newRow("renewal refused") << 401 << R"({"detail":"Refresh inválido"})" << false << ""
                                         << "Pescados Boa Maré" << expired;
        // A service that is down at renewal ends the session just as a refusal does, with the same
        // notice.
        QTest::newRow("service down") << 503 << R"({"message":"manutenção"})" << false << ""
                                      << "Pescados Boa Maré" << expired;
        // Only the notice differs from the other failing rows: the code in the renewal's answer
        // selects the text for a closed account.
        QTest::newRow("account closed at renewal") << 403 << R"({"error":"account_closed"})" << false << ""
                                                   << "Pescados Boa Maré" << kAccountClosedMessage;
    }
    void renewalAnswerDecidesWhatIsKept() {
        QFETCH(int, refreshStatus);
        QFETCH(QString, refreshBody);
        QFETCH(bool, renewed);
        QFETCH(QString, storedRefresh);
        QFETCH(QString, shownName);
        QFETCH(QString, notice);
        ScriptedServer server(sessionService(refreshStatus, refreshBody.toStdString()));
        SessionHarness session(server.baseUrl());
        session.storeSession(kOldToken, kOldRefresh);
        // A name is set beforehand so that a kept value, a replaced one and none at all can be
        // told apart afterwards.
        session.container.set(currentContaNomeProvider,
                              std::optional<QString>(QStringLiteral("Pescados Boa Maré")));

        const Outcome outcome = outcomeOf(session.client()->get("/viagens"));
        QCOMPARE(outcome.ok(), renewed);
        if (renewed) {
            QCOMPARE(outcome.response->object()["path"].toString(), QStringLiteral("/v1/viagens"));
            // Checked twice: through the session's own service and through a new one over the same
            // store, so the renewed token must have been written and not merely remembered.
            QCOMPARE(session.storage->readToken(), kNewToken);
            QCOMPARE(SecureStorageService(session.store).readToken(), kNewToken);
        } else {
            // The caller gets its own 401, not the renewal's answer.
            QCOMPARE(outcome.status(), 401);
            QCOMPARE(outcome.failure->body().toObject()["detail"].toString(),
                     QStringLiteral("Token expirado"));
            QVERIFY(!session.storage->readToken());
        }
        QCOMPARE(SecureStorageService(session.store).readRefreshToken().value_or(QString()), storedRefresh);
        QCOMPARE(session.container.read(currentContaNomeProvider).value_or("<none>"), shownName);
        // The failing rows expect exactly one notice, the renewed ones none.
        QCOMPARE(session.notices.size(), size_t(notice.isEmpty() ? 0 : 1));
        if (!notice.isEmpty())
            QCOMPARE(session.notices[0].message, notice);
        const auto received = server.requests();
        const auto renewals = std::count_if(received.begin(), received.end(), [](const ReceivedRequest& r) {
            return r.path == "/v1/auth/refresh";
        });
        // One renewal in every row, the failing ones included, so neither a refusal nor a 503 is
        // tried again. A different count returns from the test here, which is why the iterator
        // found next can be dereferenced.
        QCOMPARE(renewals, 1);
        const auto renewal = std::find_if(received.begin(), received.end(), [](const ReceivedRequest& r) {
            return r.path == "/v1/auth/refresh";
        });
        // The renewal goes out without the expired access token. What identifies the session is
        // the refresh token in its JSON body.
        QCOMPARE(renewal->header("Authorization"), std::string());
        QCOMPARE(QJsonDocument::fromJson(QByteArray::fromStdString(renewal->body))
                     .object()["refresh_token"]
                     .toString(),
                 kOldRefresh);
    }

    void accountClosedEndsTheSession_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("closed");
        QTest::newRow("inside detail") << "GET"
                                       << "/me/context"
                                       << R"({"detail":{"error":"account_closed"}})" << true;
        QTest::newRow("top level") << "GET"
                                   << "/me/context"
                                   << R"({"error":"account_closed","message":"Encerrada"})" << true;
        // When detail is a map, its content alone decides whether the account is closed, so the
        // code at the top does not end this session. The rows of httpErrorCode() show the other
        // order, top level first; using that helper for this decision would change this row.
        QTest::newRow("detail map decides")
            << "GET"
            << "/me/context"
            << R"({"error":"account_closed","detail":{"message":"Sem permissão"}})" << false;
        QTest::newRow("other 403") << "GET"
                                   << "/me/context"
                                   << R"({"message":"Sem permissão"})" << false;
        // The login call carries no token, yet an answer that the account is closed still clears
        // the stored session and publishes a notice.
        QTest::newRow("at login too") << "POST"
                                      << "/auth/login"
                                      << R"({"error":"account_closed"})" << true;
    }
    void accountClosedEndsTheSession() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(bool, closed);
        StandinFixture standin;
        SessionHarness session(standin.baseUrl());
        QVERIFY(session.signIn("financeiro", StandinFixture::demoPassword()));
        // A request that carried a token since the last session end: a notice may be published.
        QVERIFY(outcomeOf(session.client()->get("/me/context")).ok());
        standin.clearFaults();
        standin.failWithRaw(method, path, 403, body.toUtf8());

        // Built by hand so that GET and POST rows share one path through send(). The key is set as
        // a header here, whereas post() takes it as an argument.
        HttpRequest request{method.toLatin1(), path, QJsonObject{{"usuario", "x"}}, {}};
        request.setHeader(kIdempotencyKeyHeader, generateIdempotencyKey().toUtf8());
        const Outcome outcome = outcomeOf(session.client()->send(request));
        // The caller gets the 403 with its body unchanged even when the session ends because of
        // it. A 403 does not start a renewal, since a new token would not change the answer.
        QCOMPARE(outcome.status(), 403);
        QCOMPARE(outcome.failure->body(), QJsonValue(QJsonDocument::fromJson(body.toUtf8()).object()));
        QCOMPARE(standin.requestCount("POST", "/auth/refresh"), 0);
        QCOMPARE(session.notices.size(), size_t(closed ? 1 : 0));
        // The token is gone exactly when the account is closed; any other 403 leaves the user
        // signed in.
        QCOMPARE(session.storage->readToken().has_value(), !closed);
        if (closed)
            QCOMPARE(session.notices[0].message, kAccountClosedMessage);
    }

    void closedOrganizationAnswersEveryCall() {
        StandinFixture standin;
        SessionHarness session(standin.baseUrl());
        QVERIFY(session.signIn("dono", StandinFixture::demoPassword()));
        standin.closeOrganization();
        std::vector<QCoro::Task<HttpResponse>> tasks;
        tasks.push_back(session.client()->get("/me/context"));
        tasks.push_back(session.client()->get("/permissoes/me"));
        // Both calls are refused for the closed account and both callers see their 403, but the
        // session ends once, so a single notice is expected below.
        for (const Outcome& outcome : outcomesOf(std::move(tasks)))
            QCOMPARE(outcome.status(), 403);
        QCOMPARE(session.notices.size(), size_t(1));
        QCOMPARE(session.notices[0].message, kAccountClosedMessage);
        // Asks the store by its raw key, so the token must be gone from what is kept and not only
        // from the session's storage service.
        QVERIFY(session.store->read("jwt_token") == std::nullopt);
    }

    void unauthorizedLoginIsHandedBackUnchanged() {
        StandinFixture standin;
        SessionHarness session(standin.baseUrl());
        // A complete session is stored first, so a renewal started by mistake would have a refresh
        // token to use and would show up in the count below.
        session.storeSession(kOldToken, kOldRefresh);
        const QJsonObject body{{"usuario", "financeiro"}, {"senha", "errada"}, {"pin", QJsonValue::Null}};
        const Outcome outcome =
            outcomeOf(session.client()->post("/auth/login", body, IdempotencyKey::generate()));
        // A 401 at login means wrong credentials and not an expired token. Renewing or ending the
        // session here would hide the service's message and sign out whoever is signed in.
        QCOMPARE(outcome.status(), 401);
        QCOMPARE(outcome.failure->body().toObject()["message"].toString(),
                 QStringLiteral("Usuário ou senha inválidos."));
        QCOMPARE(standin.requestCount("POST", "/auth/refresh"), 0);
        QVERIFY(session.notices.empty());
        QCOMPARE(session.storage->readToken(), kOldToken);
    }

    // The server answers with the Authorization header that it received, so each check reads what
    // really went over the wire. A missing header comes back as an empty text.
    void bearerGoesOnlyWhereItBelongs() {
        ScriptedServer server([](const ReceivedRequest& req, httplib::Response& res) {
            res.set_content(
                QJsonDocument(QJsonObject{{"auth", QString::fromStdString(req.header("Authorization"))}})
                    .toJson()
                    .toStdString(),
                "application/json");
        });
        SessionHarness session(server.baseUrl());
        session.storeSession(kNewToken, kOldRefresh);
        auto client = session.client();
        const auto authOf = [](const Outcome& o) { return o.response->object()["auth"].toString(); };
        QCOMPARE(authOf(outcomeOf(client->get("/viagens"))), "Bearer " + kNewToken);
        HttpOptions otherToken;
        // A caller cannot put in a token of its own: the header given here is replaced by the
        // session's token.
        otherToken.headers = {{"Authorization", "Bearer outro"}};
        QCOMPARE(authOf(outcomeOf(client->get("/viagens", otherToken))), "Bearer " + kNewToken);
        HttpOptions skipAuth;
        skipAuth.extras = {{"skip_auth", true}};
        QCOMPARE(authOf(outcomeOf(client->get("/viagens", skipAuth))), QString());
        // Login and registration leave out the token without being asked to, although one is
        // stored at this moment.
        QCOMPARE(authOf(outcomeOf(client->post("/auth/login", {}, IdempotencyKey::generate()))), QString());
        QCOMPARE(authOf(outcomeOf(client->post("/auth/register", {}, IdempotencyKey::generate()))),
                 QString());
        // Signed out: the client of that sign-in sends nothing more.
        session.storage->clearAuth();
        const Outcome after = outcomeOf(client->get("/viagens"));
        QVERIFY(after.failure);
        QCOMPARE(after.failure->kind(), HttpFailureKind::SignInEnded);
    }

    void readWithNobodySignedInEndsNothing_data() {
        QTest::addColumn<bool>("nextSignsIn");
        QTest::newRow("nobody signs in") << false;
        QTest::newRow("the next user signs in while it is out") << true;
    }
    // "Sair", then a read through a client made after the credentials were cleared (a screen still reading
    // as it leaves): it is not sent, renews nothing, ends no session and tells nothing; once the next user
    // has signed in, nothing else asked of that client goes out with the new token.
    void readWithNobodySignedInEndsNothing() {
        QFETCH(bool, nextSignsIn);
        ScriptedServer* scripted = nullptr;
        // The handler needs the server that it is passed to, which does not exist yet at this
        // point. It therefore captures the pointer by reference, and the pointer is set below
        // before any request can come in.
        ScriptedServer server([&scripted](const ReceivedRequest& req, httplib::Response& res) {
            if (req.path == "/v1/auth/refresh") {
                res.set_content(R"({"access_token":"novo-access-0002"})", "application/json");
            } else if (req.header("Authorization").empty()) {
                // Reached only by a request without a token. It would be held open here, giving
                // the next user time to sign in while it is out.
                scripted->hang();
                res.status = 401;
                res.set_content(R"({"detail":"Não autenticado"})", "application/json");
            } else {
                res.set_content("{}", "application/json");
            }
        });
        scripted = &server;
        SessionHarness session(server.baseUrl());
        session.storeSession(kOldToken, kOldRefresh);
        session.storage->clearAuth();
        // Makes the next client() call build a new client while nobody is signed in; the client of
        // the old session would test something else.
        session.container.invalidate(httpClientProvider);
        const std::shared_ptr<HttpClient> leftover = session.client();

        // Nothing that needs a user leaves without one: the read fails here, before the network.
        auto read = captureOutcome(leftover->get("/contas-receber"));
        if (nextSignsIn)
            session.storeSession(kNewToken, QStringLiteral("novo-refresh-0002"));
        // Comes before the await, because a request held by the handler could not finish without
        // it.
        server.release();
        const Outcome outcome = testsupport::await(std::move(read));
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->kind(), HttpFailureKind::SignInEnded);
        QCOMPARE(server.requests().size(), 0);
        // Only the row with a new user fixes the kind of this failure. For both rows, the scan
        // below shows that nothing left with a token and no renewal was asked for.
        const Outcome later = outcomeOf(leftover->get("/viagens"));
        if (nextSignsIn) {
            QVERIFY(later.failure);
            QCOMPARE(later.failure->kind(), HttpFailureKind::SignInEnded);
        }

        const auto received = server.requests();
        QVERIFY(std::none_of(received.begin(), received.end(), [](const ReceivedRequest& r) {
            return r.path == "/v1/auth/refresh" || !r.header("Authorization").empty();
        }));
        QVERIFY(session.notices.empty());
        if (nextSignsIn) {
            QCOMPARE(session.storage->readToken(), std::optional<QString>(kNewToken));
            // The next user's own client works as usual, so the refusals above belong to the
            // leftover client and not to the session.
            QCOMPARE(outcomeOf(session.client()->get("/viagens")).status(), 200);
        }
    }

    void missingRefreshTokenEndsTheSessionOncePerSession() {
        // The renewal is scripted to succeed, so a client that tried one without a refresh token
        // would be noticed by the scan of requests at the end.
        ScriptedServer server(sessionService(200, R"({"access_token":"novo-access-0002"})"));
        SessionHarness session(server.baseUrl());
        session.storeSession(kOldToken, std::nullopt);
        auto client = session.client();
        // With no refresh token there is nothing to renew with: the first 401 goes to the caller
        // and ends the session at once.
        QCOMPARE(outcomeOf(client->get("/viagens")).status(), 401);
        QCOMPARE(session.notices.size(), size_t(1));
        QVERIFY(!session.storage->readToken());

        // The client of the ended session sends nothing more: no second end, nothing of the store touched,
        // nothing published.
        session.store->update({{"papel", QStringLiteral("mestre")}});
        const Outcome stale = outcomeOf(client->get("/viagens"));
        QVERIFY(stale.failure);
        QCOMPARE(stale.failure->kind(), HttpFailureKind::SignInEnded);
        QCOMPARE(session.store->read("papel"), std::optional<QString>(QStringLiteral("mestre")));
        QCOMPARE(session.notices.size(), size_t(1));

        // A new sign-in gets a client of its own (as the sign-in flow sees to): its requests carry a token
        // again, and the next end is published.
        session.storeSession(kOldToken, std::nullopt);
        session.container.invalidate(httpClientProvider);
        client = session.client();
        QCOMPARE(outcomeOf(client->get("/viagens")).status(), 401);
        QCOMPARE(session.notices.size(), size_t(2));
        // The two ends must be separate events, and the timestamp is what tells them apart here.
        QVERIFY(session.notices[1].timestamp != session.notices[0].timestamp);
        const auto received = server.requests();
        QVERIFY(std::none_of(received.begin(), received.end(),
                             [](const ReceivedRequest& r) { return r.path == "/v1/auth/refresh"; }));
    }

    // A repeat after renewal must be the same write to the service: same bytes, same key, and only
    // the token changed. A new key would let the service carry out the write twice if the first
    // try had taken effect.
    void repeatSendsTheSameBytesAndKey() {
        ScriptedServer server(sessionService(200, R"({"access_token":"novo-access-0002"})"));
        SessionHarness session(server.baseUrl());
        session.storeSession(kOldToken, kOldRefresh);
        auto client = session.client();

        const QString key = generateIdempotencyKey();
        const QJsonObject payload{{"valor", 1250.75}, {"descricao", "Gelo – 30 sacos"}};
        QVERIFY(outcomeOf(client->post("/financeiro/despesas", payload, IdempotencyKey(key))).ok());

        MultipartForm form;
        form.addField("barco_id", "b-7");
        // The length of 14 is four signature bytes, eight for planilha and two more. It has to be
        // given, because the zero byte would otherwise end the data at 12.
        form.addFile("arquivo", QByteArray("PK\x03\x04planilha\x00\x01", 14), "dre.xlsx",
                     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
        session.storeSession(kOldToken, kOldRefresh); // the upload starts with an expired token too
        QVERIFY(outcomeOf(session.client()->post("/admin/importacao-dre/validar", form, IdempotencyKey(key)))
                    .ok());

        const auto received = server.requests();
        std::vector<ReceivedRequest> posts;
        std::copy_if(received.begin(), received.end(), std::back_inserter(posts),
                     [](const ReceivedRequest& r) { return r.path != "/v1/auth/refresh"; });
        // Two calls, each sent twice: entries 0 and 1 are the JSON write, 2 and 3 the upload. The
        // loop below steps through the first of each pair.
        QCOMPARE(posts.size(), size_t(4));
        for (const size_t first : {size_t(0), size_t(2)}) {
            const ReceivedRequest& attempt = posts[first];
            const ReceivedRequest& repeat = posts[first + 1];
            QCOMPARE(repeat.path, attempt.path);
            QCOMPARE(repeat.body, attempt.body);
            QCOMPARE(repeat.parts, attempt.parts);
            // For the upload this header holds the boundary, so equality also shows that the form
            // was not encoded anew for the repeat.
            QCOMPARE(repeat.header("Content-Type"), attempt.header("Content-Type"));
            QCOMPARE(repeat.header("Idempotency-Key"), attempt.header("Idempotency-Key"));
            QCOMPARE(attempt.header("Authorization"), "Bearer " + kOldToken.toStdString());
            QCOMPARE(repeat.header("Authorization"), "Bearer " + kNewToken.toStdString());
        }
        QCOMPARE(posts[0].header("Idempotency-Key"), key.toStdString());
        QCOMPARE(posts[0].body, QJsonDocument(payload).toJson(QJsonDocument::Compact).toStdString());
        const std::string spreadsheet("PK\x03\x04planilha\x00\x01", 14);
        // The recorded parts list the file first although the form added barco_id first, so this
        // text does not show the order in which they were sent.
        QCOMPARE(posts[2].parts,
                 "arquivo|dre.xlsx|application/vnd.openxmlformats-officedocument.spreadsheetml.sheet|" +
                     spreadsheet + "\nbarco_id|||b-7\n");
        QVERIFY(posts[2].header("Content-Type").starts_with("multipart/form-data; boundary="));
    }

    void storeFailingDuringRenewalHandsBackTheCallersOwnFailure() {
        ScriptedServer server(
            sessionService(200, R"({"access_token":"novo-access-0002","refresh_token":"r-2"})"));
        auto store = std::make_shared<MemorySecureStore>();
        SessionHarness session(server.baseUrl(), store);
        session.storeSession(kOldToken, kOldRefresh);
        // Switched on after the session is stored, since storing it is itself a write. From here
        // on the renewal succeeds at the service but its tokens cannot be written.
        store->setFailWrites(true);
        std::vector<QCoro::Task<HttpResponse>> tasks;
        tasks.push_back(session.client()->get("/viagens"));
        tasks.push_back(session.client()->get("/barcos"));
        const std::vector<Outcome> outcomes = outcomesOf(std::move(tasks));
        // The call whose 401 started the renewal, and any call that waited for it, get their own failure. A
        // call whose 401 came back only after it (a busy machine may order them so) is repeated with the
        // renewed token, which is kept in memory although the store refused it, without a second renewal.
        int ownFailures = 0;
        // Each call may end either way, so the loop accepts both but checks that a success carries
        // its own path and a failure its own 401 text.
        for (size_t i = 0; i < outcomes.size(); ++i) {
            if (outcomes[i].ok()) {
                QCOMPARE(outcomes[i].response->object()["path"].toString(),
                         i == 0 ? QStringLiteral("/v1/viagens") : QStringLiteral("/v1/barcos"));
                continue;
            }
            QCOMPARE(outcomes[i].status(), 401);
            QCOMPARE(outcomes[i].failure->body().toObject()["detail"].toString(),
                     QStringLiteral("Token expirado"));
            ++ownFailures;
        }
        // The call that started the renewal cannot succeed, so at least one failure is certain
        // whatever order the answers came in.
        QVERIFY(ownFailures >= 1);
        const auto requests = server.requests();
        QCOMPARE(std::count_if(requests.begin(), requests.end(),
                               [](const ReceivedRequest& r) { return r.path == "/v1/auth/refresh"; }),
                 1);
    }

    // The fault column chooses how the service misbehaves. Status and body are used only by the
    // status rows, so the values in the other two rows have no effect.
    void serviceFailuresReadAsUserTexts_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("502 with message") << "status" << 502 << R"({"message":"Gateway fora"})"
                                          << "Servico indisponivel no momento. Tente novamente em instantes.";
        QTest::newRow("422 detail text") << "status" << 422 << R"({"detail":"Data de saída inválida"})"
                                         << "Data de saída inválida";
        QTest::newRow("422 detail list") << "status" << 422 << R"({"detail":[{"msg":"campo obrigatório"}]})"
                                         << "Erro ao carregar viagens";
        // An answer with status 200 that cannot be read is still a failure. It offers no text for
        // the user, so the operation's own one is shown.
        QTest::newRow("malformed answer") << "malformed" << 200 << ""
                                          << "Erro ao carregar viagens";
        QTest::newRow("no answer in time") << "hang" << 0 << ""
                                           << "Tempo de conexao esgotado. Tente novamente.";
    }
    void serviceFailuresReadAsUserTexts() {
        QFETCH(QString, fault);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, text);
        StandinFixture standin;
        SessionHarness session(standin.baseUrl());
        QVERIFY(session.signIn("financeiro", StandinFixture::demoPassword()));
        if (fault == "status")
            standin.failWithRaw("GET", "/me/context", status, body.toUtf8());
        else if (fault == "malformed")
            standin.malformed("GET", "/me/context");
        else
            standin.hang("GET", "/me/context");
        // The client's own time-out is what the hung row waits for; an answer that comes is never raced
        // against it.
        HttpOptions options;
        // Shortens the wait to 300 ms for this row alone; with the default of 15 seconds the test
        // would stand still for that long.
        if (fault == "hang")
            options.receiveTimeout = 300ms;
        const Outcome outcome = outcomeOf(session.client()->get("/me/context", options));
        standin.clearFaults();
        QVERIFY(!outcome.ok());
        QCOMPARE(friendlyHttpMessage(*outcome.failure, "Erro ao carregar viagens"), text);
        // None of these failures says anything about the sign-in, so the session must go on
        // without a notice.
        QVERIFY(session.notices.empty());
    }

    void tokensNeverReachTheLogOrTheFileInTheClear() {
        // Static because a Qt message handler is a plain function pointer: the lambda below cannot
        // capture, but it can reach a static variable.
        static QStringList messages;
        messages.clear();
        const auto previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
                // The category may be null, hence the empty text in its place. It is stored with
                // the message so that the test can later tell whose lines were logged.
                messages << QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') +
                                text;
            });
        // Turns on the debug output of the categories, so the check covers the most detailed log
        // and not just the default one.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));

        QTemporaryDir dir;
        const QString path = dir.filePath("credentials.bin");
        QStringList secrets;
        {
            // The block ends before the log is examined and the file is read, so messages written
            // while the server and the session are taken down are collected too.
            StandinFixture standin;
            SessionHarness session(standin.baseUrl(), std::make_shared<EncryptedFileStore>(path));
            QVERIFY(session.signIn("financeiro", StandinFixture::demoPassword()));
            // Fills entries 0 and 1 with the tokens from the sign-in; after the renewal, entries 2
            // and 3 take the ones stored then.
            secrets << *session.storage->readToken() << *session.storage->readRefreshToken();
            standin.expireAccessTokens();
            QVERIFY(outcomeOf(session.client()->get("/me/context")).ok()); // renewal and repeat
            secrets << *session.storage->readToken() << *session.storage->readRefreshToken();
        }
        // Filter rules and handler belong to the whole process. They are put back before the
        // checks below, because a failing check returns from the test at once.
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);

        // Guards against an empty pass: with logging off, no token could be found and the checks
        // below would prove nothing.
        QVERIFY(messages.join('\n').contains("quillmar.http")); // the log was on
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        for (const QString& secret : secrets) {
            // A match only means something for a text of some length; a very short one could turn
            // up by chance in the log or in the encrypted bytes.
            QVERIFY(secret.size() > 8);
            QVERIFY2(!messages.join('\n').contains(secret), "a token reached the log");
            QVERIFY2(!content.contains(secret.toUtf8()), "a token is in the store file in the clear");
        }
        // A new store object opened on the same file gives back the renewed access token. The
        // token is therefore in the file, and its absence from the raw bytes does not come from a
        // failed write.
        QCOMPARE(EncryptedFileStore(path).read("jwt_token"), secrets[2]);
    }
};

QTEST_GUILESS_MAIN(TstHttpSession)
#include "tst_http_session.moc"
