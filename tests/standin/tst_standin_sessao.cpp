#include "server/auth.h"
#include "standin_client.h"
#include "store/store.h"
#include "support/standin_fixture.h"

#include <QJsonObject>
#include <QJsonArray>
#include <QJsonValue>
#include <QTest>
#include <future>

using namespace std::chrono_literals;

namespace {

// The body carries a "pin" key even when the caller gives none, as JSON null. The parameter is a
// QJsonValue rather than a string so that a row can send a wrong type, such as the number 1234.
QJsonObject loginBody(const QString& usuario, const QString& senha,
                      const QJsonValue& pin = QJsonValue::Null) {
    return QJsonObject{{"usuario", usuario}, {"senha", senha}, {"pin", pin}};
}

Answer postLogin(StandinFixture& f, const QJsonObject& body) {
    return call(f.port(), "POST", "/v1/auth/login", json(body));
}

// The refresh token travels in the body and no bearer is passed, so a session can be renewed after
// its access token has expired.
Answer postRefresh(StandinFixture& f, const QString& refreshToken) {
    return call(f.port(), "POST", "/v1/auth/refresh", json(QJsonObject{{"refresh_token", refreshToken}}));
}

} // namespace

// Qt Test runs a slot once for each row of its _data twin. A failed QCOMPARE or QVERIFY returns
// from the slot at once, so the checks after it are skipped and cleanup has to rest on
// destructors.
class TstStandinSessao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_shared = std::make_unique<StandinFixture>(); }
    void cleanupTestCase() { m_shared.reset(); }

    void loginAnswersSessionAndContextAgrees_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("papel");
        QTest::addColumn<bool>("owner");
        // Ownership is separate from the role: this row and the next both expect the role "admin"
        // and differ only in the owner flag.
        QTest::newRow("dono") << "dono"
                              << "admin" << true;
        QTest::newRow("admin") << "admin"
                               << "admin" << false;
        QTest::newRow("socio") << "socio"
                               << "socio" << false;
        QTest::newRow("financeiro") << "financeiro"
                                    << "financeiro" << false;
        QTest::newRow("mestre") << "mestre"
                                << "mestre" << false;
        QTest::newRow("operador") << "operador"
                                  << "operador" << false;
        // The login name is matched without regard to case or outer blanks, so this row must reach
        // the same user as "operador".
        QTest::newRow("case and blanks") << "  OpeRador "
                                         << "operador" << false;
    }
    void loginAnswersSessionAndContextAgrees() {
        QFETCH(QString, usuario);
        QFETCH(QString, papel);
        QFETCH(bool, owner);
        const Answer a = postLogin(*m_shared, loginBody(usuario, StandinFixture::demoPassword()));
        QCOMPARE(a.status, 200);
        const QJsonObject s = a.object();
        // The key doubles as the failure message, so a failed run names the field that is missing,
        // empty or not text.
        for (const char* key :
             {"access_token", "refresh_token", "papel", "conta_id", "nome", "usuario_id", "conta_nome"})
            QVERIFY2(s.value(key).isString() && !s.value(key).toString().isEmpty(), key);
        // The type is checked first because toBool() gives false for a missing value, which would
        // pass unnoticed in the six rows that expect false.
        QVERIFY(s.value("is_account_owner").isBool());
        QCOMPARE(s.value("papel").toString(), papel);
        QCOMPARE(s.value("is_account_owner").toBool(), owner);
        QVERIFY(s.value("access_token") != s.value("refresh_token"));

        const Answer c =
            call(m_shared->port(), "GET", "/v1/me/context", {}, s.value("access_token").toString());
        QCOMPARE(c.status, 200);
        const QJsonObject u = c.object().value("usuario").toObject();
        const QJsonObject o = c.object().value("organizacao").toObject();
        // The two answers name the same things differently: "usuario_id" must equal the context's
        // usuario.id, and "conta_id" its organizacao.id.
        QCOMPARE(u.value("id").toString(), s.value("usuario_id").toString());
        QCOMPARE(u.value("papel").toString(), papel);
        QVERIFY(u.value("is_account_owner").isBool());
        QCOMPARE(u.value("is_account_owner").toBool(), owner);
        QCOMPARE(o.value("id").toString(), s.value("conta_id").toString());
        QCOMPARE(o.value("nome").toString(), s.value("conta_nome").toString());
    }

    void loginRefusals_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // An empty text means that no error code is expected, since toString() on a missing value
        // is empty too. In the 422 rows the column is not compared.
        QTest::addColumn<QString>("error");
        QTest::newRow("wrong password") << json(loginBody("financeiro", "errada")) << 401 << "";
        QTest::newRow("password case matters") << json(loginBody("financeiro", "QUILLMAR")) << 401 << "";
        // Expects the same status and error code as a wrong password, so neither tells a caller
        // whether the user exists.
        QTest::newRow("unknown user") << json(loginBody("ninguem", "quillmar")) << 401 << "";
        QTest::newRow("inactive user") << json(loginBody("inativo", "quillmar")) << 403 << "usuario_inativo";
        // The unquoted key and the missing brace make this invalid JSON, while "[]" in the next
        // row parses but is not an object. Both must end as 422.
        QTest::newRow("not json") << QByteArray("{usuario: dono") << 422 << "";
        QTest::newRow("json array") << QByteArray("[]") << 422 << "";
        QTest::newRow("missing senha") << json(QJsonObject{{"usuario", "dono"}}) << 422 << "";
        QTest::newRow("usuario not text")
            << json(QJsonObject{{"usuario", 7}, {"senha", "quillmar"}}) << 422 << "";
        // The PIN's type is checked even for a user who needs none: "dono" signs in with a null
        // PIN, yet a number is refused.
        QTest::newRow("pin not text") << json(loginBody("dono", "quillmar", 1234)) << 422 << "";
    }
    void loginRefusals() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, error);
        const Answer a = call(m_shared->port(), "POST", "/v1/auth/login", body);
        QCOMPARE(a.status, status);
        QVERIFY(!a.object().contains("access_token"));
        // Refusals come in two shapes: a 422 carries a "detail" list whose entries have a "msg",
        // the others a flat "message" with an optional "error". The raw body is passed along so
        // that a failure prints it.
        if (status == 422) {
            const QJsonArray detail = a.object().value("detail").toArray();
            QVERIFY2(!detail.isEmpty(), a.body.constData());
            QVERIFY(!detail.first().toObject().value("msg").toString().isEmpty());
        } else {
            QVERIFY2(!a.object().value("message").toString().isEmpty(), a.body.constData());
            QCOMPARE(a.object().value("error").toString(), error);
        }
    }

    // A session from the fixture's signIn must be as good over HTTP as one from the login
    // endpoint, and a refused sign-in must come back as an empty object.
    void fixtureSignsInDirectly() {
        const QJsonObject s = m_shared->signIn("mestre");
        QCOMPARE(s.value("papel").toString(), QStringLiteral("mestre"));
        QCOMPARE(
            call(m_shared->port(), "GET", "/v1/me/context", {}, s.value("access_token").toString()).status,
            200);
        QVERIFY(m_shared->signIn("mestre", "errada").isEmpty());
    }

    void missingFieldNamesTheField() {
        const Answer a =
            call(m_shared->port(), "POST", "/v1/auth/login", json(QJsonObject{{"usuario", "dono"}}));
        QCOMPARE(a.status, 422);
        // Only the last element of "loc" is compared, so what precedes the field's name may change
        // without failing this case.
        const QJsonArray loc = a.object().value("detail").toArray().first().toObject().value("loc").toArray();
        QCOMPARE(loc.last().toString(), QStringLiteral("senha"));
    }

    void authenticatedPathsRefuseBadBearer_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("token");
        // Two paths with two tokens make four rows, named for example "/v1/me/context no token".
        for (const char* path : {"/v1/me/context", "/v1/permissoes/me"}) {
            QTest::addRow("%s no token", path) << path << "";
            QTest::addRow("%s unknown token", path) << path << "abc.def";
        }
    }
    void authenticatedPathsRefuseBadBearer() {
        QFETCH(QString, path);
        QFETCH(QString, token);
        const Answer a = call(m_shared->port(), "GET", path.toStdString(), {}, token);
        QCOMPARE(a.status, 401);
        QVERIFY(!a.object().value("message").toString().isEmpty());
    }

    // The order of calls matters, as a successful refresh spends its token. The old token gives
    // 200 and then 401, and that refused reuse must not cancel the successor, which still gives
    // 200 afterwards.
    void refreshRotatesTheRefreshToken() {
        const QJsonObject s = loginAs(m_shared->port(), "mestre");
        const Answer r = postRefresh(*m_shared, s.value("refresh_token").toString());
        QCOMPARE(r.status, 200);
        const QJsonObject n = r.object();
        QVERIFY(!n.value("access_token").toString().isEmpty());
        QVERIFY(n.value("access_token") != s.value("access_token"));
        QVERIFY(!n.value("refresh_token").toString().isEmpty());
        QVERIFY(n.value("refresh_token") != s.value("refresh_token"));
        QCOMPARE(n.value("conta_nome"), s.value("conta_nome"));
        QCOMPARE(
            call(m_shared->port(), "GET", "/v1/me/context", {}, n.value("access_token").toString()).status,
            200);
        // A used refresh token is spent; its successor works once.
        QCOMPARE(postRefresh(*m_shared, s.value("refresh_token").toString()).status, 401);
        QCOMPARE(postRefresh(*m_shared, n.value("refresh_token").toString()).status, 200);
        QCOMPARE(postRefresh(*m_shared, "desconhecido").status, 401);
        // A body without the field is a malformed request, 422, unlike a well-formed token that
        // the server does not know, 401.
        QCOMPARE(call(m_shared->port(), "POST", "/v1/auth/refresh", "{}").status, 422);
    }

    // The client sends a key with every POST; a refresh resent with its key is still a spent token, and the
    // tokens of its answer are never kept for a replay.
    void refreshWithAKeyIsNeverReplayed() {
        // A fixture of its own keeps the row count at the end free of anything other cases store.
        StandinFixture f;
        const QString refreshToken = loginAs(f.port(), "mestre").value("refresh_token").toString();
        const QByteArray body = json(QJsonObject{{"refresh_token", refreshToken}});
        const httplib::Headers key{{"Idempotency-Key", "renovar-1"}};
        const Answer first = call(f.port(), "POST", "/v1/auth/refresh", body, {}, 5000, key);
        QCOMPARE(first.status, 200);
        const Answer again = call(f.port(), "POST", "/v1/auth/refresh", body, {}, 5000, key);
        QCOMPARE(again.status, 401);
        // Even inside a refusal, the first answer's access token must not come back.
        QVERIFY(!again.body.contains(first.object().value("access_token").toString().toUtf8()));
        // Zero rows means that nothing was recorded for this key, not merely that the record went
        // unused.
        QCOMPARE(f.server().store().scalar("SELECT COUNT(*) FROM idempotencia").toInt(), 0);
    }

    void concurrentRefreshesWithOneTokenSucceedOnce() {
        StandinFixture f;
        const QString refreshToken = loginAs(f.port(), "financeiro").value("refresh_token").toString();
        // Declared after the fixture, so it is destroyed first. The destructor of a future from
        // std::async waits for its thread, so the threads cannot outlive the fixture they refer
        // to, even when a check returns early.
        std::vector<std::future<int>> pending;
        // std::launch::async forces real threads; a deferred call would run inside get(), one
        // after another, and no two refreshes would meet.
        for (int i = 0; i < 6; ++i)
            pending.push_back(std::async(std::launch::async,
                                         [&f, refreshToken] { return postRefresh(f, refreshToken).status; }));
        int ok = 0;
        for (auto& p : pending) {
            const int status = p.get();
            // The five losers must be refused cleanly: a server error under contention fails here,
            // even if exactly one refresh succeeded.
            QVERIFY(status == 200 || status == 401);
            ok += status == 200;
        }
        QCOMPARE(ok, 1);
    }

    void accessTokenLifetimeIsConfigurable() {
        StandinFixture f(StandinFixture::Config{.accessTtlSeconds = 60});
        const QJsonObject s = loginAs(f.port(), "operador");
        const QString access = s.value("access_token").toString();
        QCOMPARE(call(f.port(), "GET", "/v1/me/context", {}, access).status, 200);
        // One second past the 60-second lifetime, on the server's clock, so the test does not
        // wait. The refresh token must outlive the access token, as the next steps renew with it.
        f.advanceClock(61s);
        QCOMPARE(call(f.port(), "GET", "/v1/me/context", {}, access).status, 401);
        const Answer r = postRefresh(f, s.value("refresh_token").toString());
        QCOMPARE(r.status, 200);
        QCOMPARE(
            call(f.port(), "GET", "/v1/me/context", {}, r.object().value("access_token").toString()).status,
            200);
    }

    void expiringTokensFromTheFixture() {
        StandinFixture f;
        const QJsonObject s = loginAs(f.port(), "socio");
        f.expireAccessTokens();
        QCOMPARE(call(f.port(), "GET", "/v1/me/context", {}, s.value("access_token").toString()).status, 401);
        const Answer r = postRefresh(f, s.value("refresh_token").toString());
        QCOMPARE(r.status, 200);
        f.expireAllTokens();
        // Uses the successor token: the first one is already spent and would give 401 whether or
        // not it had expired.
        QCOMPARE(postRefresh(f, r.object().value("refresh_token").toString()).status, 401);
        // A new login still works after every token expired.
        QVERIFY(!tokenOf(f.port(), "socio").isEmpty());
    }

    void closedOrganizationAnswersEveryCallWith403() {
        StandinFixture f;
        // The login has to come before the closing, because a closed organization refuses logins
        // too and there would be no tokens to try.
        const QJsonObject s = loginAs(f.port(), "dono");
        f.closeOrganization();
        const Answer answers[] = {
            postLogin(f, loginBody("dono", StandinFixture::demoPassword())),
            postRefresh(f, s.value("refresh_token").toString()),
            call(f.port(), "GET", "/v1/me/context", {}, s.value("access_token").toString()),
            call(f.port(), "GET", "/v1/permissoes/me", {}, s.value("access_token").toString()),
        };
        for (const Answer& a : answers) {
            QCOMPARE(a.status, 403);
            QCOMPARE(a.object().value("error").toString(), QStringLiteral("account_closed"));
            QVERIFY(!a.object().value("message").toString().isEmpty());
        }
    }

    void secretsAreStoredHashed() {
        StandinFixture f;
        const QJsonObject s = loginAs(f.port(), "dono");
        standin::Store& store = f.server().store();
        for (const char* key : {"access_token", "refresh_token"}) {
            const QString token = s.value(key).toString();
            // The raw token must match no row and its hash exactly one; the first check alone
            // would also pass on an empty table. Finding the row by equality needs tokenHash to
            // give the same result each time.
            QCOMPARE(store.scalar("SELECT COUNT(*) FROM tokens WHERE hash = ?", {token}).toInt(), 0);
            QCOMPARE(store.scalar("SELECT COUNT(*) FROM tokens WHERE hash = ?", {standin::tokenHash(token)})
                         .toInt(),
                     1);
        }
        for (const auto& row : store.query("SELECT senha_hash, pin_hash FROM usuarios")) {
            QVERIFY(row.value("senha_hash").toString().startsWith("$argon2id$"));
            QVERIFY(!row.value("senha_hash").toString().contains(StandinFixture::demoPassword()));
            // The PIN hash's format is not checked, so a user with no PIN passes here with an
            // empty text.
            QVERIFY(!row.value("pin_hash").toString().contains(StandinFixture::kDemoPin));
        }
    }

    // The first login of "novato" needs the activation PIN.
    void pinFlow_data() {
        QTest::addColumn<QJsonValue>("pin");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // A null and an empty PIN both count as not given, 403, while a wrong one is a failed
        // credential, 401.
        QTest::newRow("pin null") << QJsonValue(QJsonValue::Null) << 403 << "pin_required";
        QTest::newRow("pin empty") << QJsonValue("") << 403 << "pin_required";
        QTest::newRow("pin wrong") << QJsonValue("0000") << 401 << "pin_invalid";
        QTest::newRow("pin right") << QJsonValue(StandinFixture::kDemoPin) << 200 << "";
    }
    void pinFlow() {
        QFETCH(QJsonValue, pin);
        QFETCH(int, status);
        QFETCH(QString, error);
        // Each row needs a fresh fixture: a right PIN is spent and a wrong one uses up a try,
        // which would change the next row's answer.
        StandinFixture f;
        const Answer a = postLogin(f, loginBody("novato", StandinFixture::demoPassword(), pin));
        QCOMPARE(a.status, status);
        QCOMPARE(a.object().value("error").toString(), error);
        if (status == 200) {
            QCOMPARE(a.object().value("papel").toString(), QStringLiteral("operador"));
            // The PIN is spent: later logins need only the password.
            QCOMPARE(postLogin(f, loginBody("novato", StandinFixture::demoPassword())).status, 200);
        } else {
            QVERIFY(!a.object().value("message").toString().isEmpty());
        }
    }

    void pinBlocksAtTheFifthWrongTry() {
        StandinFixture f;
        // A wrong password is refused before the PIN and costs no try.
        QCOMPARE(postLogin(f, loginBody("novato", "errada", "0000")).status, 401);
        // Four wrong tries still answer "pin_invalid" and the fifth is itself the blocked one. Had
        // the wrong password above cost a try, the fourth pass here would already be blocked.
        for (int i = 1; i <= 4; ++i) {
            const Answer a = postLogin(f, loginBody("novato", StandinFixture::demoPassword(), "0000"));
            QCOMPARE(a.object().value("error").toString(), QStringLiteral("pin_invalid"));
        }
        const Answer fifth = postLogin(f, loginBody("novato", StandinFixture::demoPassword(), "0000"));
        QCOMPARE(fifth.status, 403);
        QCOMPARE(fifth.object().value("error").toString(), QStringLiteral("pin_blocked"));
        // Once blocked, the right PIN no longer helps.
        const Answer right =
            postLogin(f, loginBody("novato", StandinFixture::demoPassword(), StandinFixture::kDemoPin));
        QCOMPARE(right.object().value("error").toString(), QStringLiteral("pin_blocked"));
    }

    void pinExpiresAfterFiveHours() {
        StandinFixture f;
        // The stand-in's clock keeps running while the test waits on a loaded machine: stay a minute away
        // from the limit on either side.
        f.advanceClock(5h - 1min);
        // Asks without a PIN, so the check neither spends it nor uses up a try before the expiry
        // is tested.
        QCOMPARE(postLogin(f, loginBody("novato", StandinFixture::demoPassword())).object().value("error"),
                 QJsonValue("pin_required"));
        f.advanceClock(1min);
        const Answer a =
            postLogin(f, loginBody("novato", StandinFixture::demoPassword(), StandinFixture::kDemoPin));
        QCOMPARE(a.status, 403);
        QCOMPARE(a.object().value("error").toString(), QStringLiteral("pin_expired"));
    }

    // What a user-register endpoint does when it (re)generates a PIN.
    void pinGivenByTheHelperIsNeededOnce() {
        StandinFixture f;
        const QString pin = standin::newActivationPin();
        // The PIN is text, so leading zeros count: "0042" is a full PIN of four digits.
        QCOMPARE(pin.size(), 4);
        for (const QChar c : pin)
            QVERIFY(c.isDigit());
        const QString id =
            f.server().store().scalar("SELECT id FROM usuarios WHERE login_norm = ?", {"mestre"}).toString();
        // Takes the server's own time, not the machine's. "mestre" signs in without a PIN in other
        // cases, so the demand for one below comes from this call.
        standin::setActivationPin(f.server().store(), id, pin, f.server().nowSecs(), true);
        QCOMPARE(postLogin(f, loginBody("mestre", StandinFixture::demoPassword())).object().value("error"),
                 QJsonValue("pin_required"));
        QCOMPARE(postLogin(f, loginBody("mestre", StandinFixture::demoPassword(), pin)).status, 200);
        QCOMPARE(postLogin(f, loginBody("mestre", StandinFixture::demoPassword())).status, 200);
    }

private:
    // Null outside the run from initTestCase to cleanupTestCase. Cases that use it must leave the
    // clock, the users and the organization as they found them, since later cases see the same
    // server.
    std::unique_ptr<StandinFixture> m_shared;
};

// The class is defined in a .cpp file, so its moc output has to be included after it for Q_OBJECT
// to link.
QTEST_MAIN(TstStandinSessao)
#include "tst_standin_sessao.moc"
