// The sign-in records, the failure texts and the session's lifecycle pieces that need no service.
#include "app/app_routes.h"
#include "auth_harness.h"
#include "core/http/http_failure.h"
#include "core/push/push_notification_listener.h"
#include "core/push/push_service.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/data/login_models.h"
#include "features/auth/data/organization_context.h"
#include "features/auth/data/organization_context_lifecycle.h"
#include "features/auth/presentation/login_screen.h"
#include "support/wait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

namespace {
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A readable answer that the rows of loginResponseIsStrict() alter one key at a time. Its two
// nulls, refresh_token and conta_nome, are the keys that may also be absent.
const char* kGoodLogin = R"({"access_token":"a","refresh_token":null,"papel":"mestre","conta_id":"c",
    "nome":"João","usuario_id":"u","is_account_owner":false,"conta_nome":null})";
} // namespace

class TstAuthData : public QObject {
    Q_OBJECT
private slots:
    void loginRequestAlwaysCarriesPin() {
        const QJsonObject without =
            LoginRequest{QStringLiteral("joao"), QStringLiteral(" s "), std::nullopt}.toJson();
        // Both checks matter: a missing key reads as Undefined, for which isNull() is false, and
        // the request must send pin as an explicit null. The blanks around the password are kept
        // as typed.
        QVERIFY(without.contains(QStringLiteral("pin")));
        QVERIFY(without.value(QStringLiteral("pin")).isNull());
        QCOMPARE(without.value(QStringLiteral("senha")).toString(), QStringLiteral(" s "));
        const QJsonObject with =
            LoginRequest{QStringLiteral("joao"), QStringLiteral("s"), QStringLiteral("4821")}.toJson();
        QCOMPARE(with.value(QStringLiteral("pin")).toString(), QStringLiteral("4821"));
    }

    void loginResponseIsStrict_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("readable");
        // Undefined means that the row removes the key; JSON null is a separate case, since a null
        // access_token is refused while a null refresh_token passes.
        const QJsonValue absent = QJsonValue(QJsonValue::Undefined);
        QTest::newRow("owner flag missing") << "is_account_owner" << absent << false;
        QTest::newRow("owner flag as text") << "is_account_owner" << QJsonValue("true") << false;
        QTest::newRow("token missing") << "access_token" << absent << false;
        QTest::newRow("token null") << "access_token" << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("role as number") << "papel" << QJsonValue(3) << false;
        QTest::newRow("account id missing") << "conta_id" << absent << false;
        QTest::newRow("name missing") << "nome" << absent << false;
        QTest::newRow("user id missing") << "usuario_id" << absent << false;
        QTest::newRow("refresh token null") << "refresh_token" << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("refresh token missing") << "refresh_token" << absent << true;
        QTest::newRow("refresh token as number") << "refresh_token" << QJsonValue(1) << false;
        QTest::newRow("account name missing") << "conta_nome" << absent << true;
        QTest::newRow("account name text") << "conta_nome" << QJsonValue("Boa Maré") << true;
    }
    void loginResponseIsStrict() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, readable);
        QJsonObject body = json(kGoodLogin);
        if (value.isUndefined())
            body.remove(key);
        else
            body.insert(key, value);
        // Only JsonReadError counts as a refusal; any other exception leaves the test as an error.
        // Accepted rows also check papel, which they all leave at the baseline's mestre.
        bool read = true;
        try {
            const auto r = LoginResponse::fromJson(body);
            QCOMPARE(r.papel, QStringLiteral("mestre"));
        } catch (const JsonReadError&) {
            read = false;
        }
        QCOMPARE(read, readable);
    }

    // Unknown keys such as x and null names are accepted, but organizacao, its id and a real
    // boolean owner flag are needed. In refused rows the papel, owner and nome columns are fillers
    // that are not compared.
    void organizationContextIsStrict_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("papel");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QString>("nome"); // "-" for none
        QTest::newRow("full")
            << R"({"usuario":{"id":"u","nome":"A","papel":"mestre","is_account_owner":false,"x":1},
            "organizacao":{"id":"o","nome":"Boa Maré"}})"
            << true << "mestre" << false << "Boa Maré";
        QTest::newRow("null names")
            << R"({"usuario":{"id":"u","nome":null,"papel":"admin","is_account_owner":true},
            "organizacao":{"id":"o","nome":null}})"
            << true << "admin" << true << "-";
        QTest::newRow("no organizacao") << R"({"usuario":{"id":"u","papel":"admin","is_account_owner":true}})"
                                        << false << "" << false << "-";
        QTest::newRow("organizacao without id")
            << R"({"usuario":{"id":"u","papel":"a","is_account_owner":true},
            "organizacao":{"nome":"X"}})"
            << false << "" << false << "-";
        QTest::newRow("owner flag as text") << R"({"usuario":{"id":"u","papel":"a","is_account_owner":"true"},
            "organizacao":{"id":"o"}})" << false
                                            << "" << false << "-";
        QTest::newRow("usuario not a map")
            << R"({"usuario":[],"organizacao":{"id":"o"}})" << false << "" << false << "-";
    }
    void organizationContextIsStrict() {
        QFETCH(QString, body);
        QFETCH(bool, readable);
        try {
            const auto ctx = OrganizationContext::fromJson(json(body.toUtf8().constData()));
            // Reaching this line means the body was read, so a row marked unreadable fails here;
            // the catch below holds the opposite check, so a refusal of a readable row fails too.
            QVERIFY(readable);
            QFETCH(QString, papel);
            QFETCH(bool, owner);
            QFETCH(QString, nome);
            QCOMPARE(ctx.usuario.papel, papel);
            QCOMPARE(ctx.usuario.isAccountOwner, owner);
            QCOMPARE(ctx.organizacao.nome.value_or(QStringLiteral("-")), nome);
        } catch (const JsonReadError&) {
            QVERIFY(!readable);
        }
    }

    // The role is compared whole after trimming and lowering case: "  ADMIN " counts,
    // "administrador" does not. The owner flag is enough by itself, as the operador row shows.
    void isAdminOrOwner_data() {
        QTest::addColumn<QString>("papel");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("expected");
        QTest::newRow("admin with capitals and blanks") << "  ADMIN " << false << true;
        QTest::newRow("owner with any role") << "operador" << true << true;
        QTest::newRow("mestre") << "mestre" << false << false;
        QTest::newRow("administrador is not admin here") << "administrador" << false << false;
    }
    void isAdminOrOwner() {
        QFETCH(QString, papel);
        QFETCH(bool, owner);
        QFETCH(bool, expected);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((OrganizationUserContext{papel, owner}.isAdminOrOwner()), expected);
    }

    // The rows fix an order of choice. A 409 gets its text from the error code, at the top or
    // inside detail, and the 502 gets a fixed one; neither shows the server's message. Otherwise
    // message is used unless empty, then detail: as a map message before msg, as a list ctx.reason
    // before msg, or as plain text. An empty list offers nothing and leads to the general
    // fallback.
    void loginFailureTexts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        const int bad = int(HttpFailureKind::BadResponse);
        QTest::newRow("409 cpf") << bad << 409 << R"({"error":"cpf_em_uso","message":"x"})"
                                 << "Esse CPF ja esta cadastrado";
        QTest::newRow("409 cnpj") << bad << 409 << R"({"detail":{"error":"cnpj_em_uso"}})"
                                  << "Esse CNPJ ja esta cadastrado";
        QTest::newRow("409 other code") << bad << 409 << R"({"error":"outro","message":"x"})"
                                        << "Esse usuario ja esta em uso";
        QTest::newRow("409 no body") << bad << 409 << ""
                                     << "Esse usuario ja esta em uso";
        QTest::newRow("401 message") << bad << 401 << R"({"message":"Usuário ou senha inválidos."})"
                                     << "Usuário ou senha inválidos.";
        QTest::newRow("empty message, detail map msg")
            << bad << 400 << R"({"message":"","detail":{"msg":"m"}})"
            << "m";
        QTest::newRow("detail map message first") << bad << 400 << R"({"detail":{"message":"a","msg":"b"}})"
                                                  << "a";
        QTest::newRow("422 list with ctx reason")
            << bad << 422 << R"({"detail":[{"msg":"Value error","ctx":{"reason":"Senha curta"}}]})"
            << "Senha curta";
        QTest::newRow("422 list without ctx") << bad << 422 << R"({"detail":[{"msg":"Campo obrigatório"}]})"
                                              << "Campo obrigatório";
        QTest::newRow("422 list, empty reason")
            << bad << 422 << R"({"detail":[{"msg":"m","ctx":{"reason":""}}]})"
            << "m";
        QTest::newRow("detail as text") << bad << 400 << R"({"detail":"Texto"})"
                                        << "Texto";
        QTest::newRow("500 with message") << bad << 502 << R"({"message":"boom"})"
                                          << "Servico indisponivel no momento. Tente novamente em instantes.";
        QTest::newRow("no connection")
            << int(HttpFailureKind::ConnectionError) << 0 << ""
            << "Sem conexao com a internet. Verifique sua conexao e tente novamente.";
        QTest::newRow("time-out") << int(HttpFailureKind::ReceiveTimeout) << 0 << ""
                                  << "Tempo de conexao esgotado. Tente novamente.";
        QTest::newRow("nothing usable") << bad << 400 << R"({"detail":[]})"
                                        << "Erro ao fazer login";
    }
    void loginFailureTexts() {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        // An empty body becomes JSON null, to stand for an answer without a body, and not the
        // empty object that parsing would give.
        const QJsonValue decoded = body.isEmpty()
                                       ? QJsonValue(QJsonValue::Null)
                                       : QJsonValue(QJsonDocument::fromJson(body.toUtf8()).object());
        // The enum travels through the table as an int and is cast back here; status 0 turns into
        // no status at all, for failures where nothing answered.
        const HttpFailure failure(HttpFailureKind(kind), QString(),
                                  status ? std::optional<int>(status) : std::nullopt, decoded);
        QCOMPARE(extractLoginApiError(failure), expected);
    }

    // The upper length limit is tried from both sides: 30 characters pass, 31 fail. Accented
    // letters and hyphens fall outside the allowed set, and blanks alone count as empty because of
    // the trimming done before the check.
    void usuarioCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error"); // empty: passes
        const QString pattern = QStringLiteral("Use 3 a 30 caracteres: a-z, 0-9, ponto ou _");
        QTest::newRow("empty") << ""
                               << "Informe o usuário";
        QTest::newRow("blanks only") << "   "
                                     << "Informe o usuário";
        QTest::newRow("two characters") << "ab" << pattern;
        QTest::newRow("hyphen") << "joao-silva" << pattern;
        QTest::newRow("accent") << "joão" << pattern;
        QTest::newRow("31 characters") << QString(31, QLatin1Char('a')) << pattern;
        QTest::newRow("capitals pass") << "  JOAO.Silva_1 "
                                       << "";
        QTest::newRow("30 characters") << QString(30, QLatin1Char('a')) << "";
    }
    void usuarioCheck() {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        // usuarioError() is given text already trimmed and lowered, so "  JOAO.Silva_1 " arrives
        // as joao.silva_1; that is why capitals pass against an a-z pattern. No error and an empty
        // text look the same here, so an empty expectation means accepted.
        QCOMPARE(LoginScreen::usuarioError(typed.trimmed().toLower()).value_or(QString()), error);
    }

    void pushStubRegistersNothing() {
        PushService push;
        QCOMPARE(testsupport::await(push.requestPermissionAndRegister()),
                 QStringLiteral("plataforma sem suporte a push"));
        QVERIFY(!push.deviceToken());
        // Has to come before unregister(), and is a check as well: QTest fails the function if the
        // announced message does not appear.
        QTest::ignoreMessage(QtDebugMsg, "[PushService] unregister: sem token registrado nesta sessão, skip");
        testsupport::await(push.unregister());
        QVERIFY(!push.deviceToken());
    }

    void tapTakesUserHome() {
        ProviderContainer container;
        auto router = container.read(appRouterProvider);
        PushNotificationListener listener(container, router);
        // Nothing in this test has read the push service, so its existence shows that building the
        // listener created it.
        QVERIFY(container.exists(pushServiceProvider));
        // Sets a starting count that must not navigate; the rise from 0 to 1 below is what counts
        // as a tap.
        container.set(pushTapCountProvider, 0);
        QCOMPARE(router->depth(), 0);
        container.set(pushTapCountProvider, 1);
        QTRY_COMPARE(router->currentLocation(), QStringLiteral("/home"));
        testsupport::await(router->go(QStringLiteral("/login")));
        // A fall from 1 to 0 is not a tap. Since nothing should happen, there is no change to wait
        // for; settle() gives a wrong navigation time to show before the location is compared.
        container.set(pushTapCountProvider, 0);
        testsupport::settle();
        QCOMPARE(router->currentLocation(), QStringLiteral("/login"));
    }

    // Returns to the foreground drop the registered holders at most once per 30 s, whole seconds
    // counted; without a stored token nothing is fetched.
    void resumeInvalidationIsThrottled_data() {
        QTest::addColumn<QList<int>>("resumesAtMs");
        QTest::addColumn<int>("invalidations");
        QTest::newRow("one resume") << QList<int>{0} << 1;
        QTest::newRow("10 s apart") << QList<int>{0, 10'000} << 1;
        QTest::newRow("30 s apart") << QList<int>{0, 30'000} << 2;
        // 29,999 ms is 29 whole seconds, short of the 30 needed.
        QTest::newRow("29.999 s apart") << QList<int>{0, 29'999} << 1;
        // A refused resume does not restart the wait: 30 s is measured from the drop at 0, not
        // from the attempt at 10 s.
        QTest::newRow("10 s, then 30 s after the first") << QList<int>{0, 10'000, 30'000} << 2;
        // Drops happen at 0 and 40 s. The resume at 20 s is too early, and the one at 60 s is only
        // 20 s after the second drop.
        QTest::newRow("20 s steps") << QList<int>{0, 20'000, 40'000, 60'000} << 2;
    }
    void resumeInvalidationIsThrottled() {
        QFETCH(QList<int>, resumesAtMs);
        QFETCH(int, invalidations);
        // No service at all: a request would fail loudly, and none may be made without a token.
        AuthHarness h(QStringLiteral("http://127.0.0.1:9/v1"));
        // A holder that declares the resume: each drop shows as one more build at the next read.
        int builds = 0;
        const Provider<int> probe{"resumeProbe", [&builds](Ref) { return ++builds; }, KeepAlive::Yes,
                                  Lifetime::perUser().on(LifetimeEvent::Resume)};
        // Makes the first build before any resume, which the final comparison subtracts: with
        // resumes at 0 and 30 s, builds ends at 3 and 3 - 1 gives 2.
        h.c().read(probe);
        qint64 now = 5'000'000;
        const qint64 start = now;
        OrganizationContextLifecycle lifecycle(h.c(), nullptr, [&now] { return now; });
        for (int at : resumesAtMs) {
            now = start + at;
            lifecycle.onResumed();
            // Reading after each resume matters: two drops with no read between them would show as
            // one build.
            h.c().read(probe);
        }
        QCOMPARE(builds - 1, invalidations);
        // The harness starts with an empty credential store, so no resume may start a refresh,
        // even one that drops the holders.
        QCOMPARE(lifecycle.refreshesStarted(), 0);
    }
};

QTEST_MAIN(TstAuthData)
#include "tst_auth_data.moc"
