/*
 * Drives the service's user, profile and permission endpoints over HTTP and checks who can sign in
 * afterwards. Each test builds its own fixture, signs in as `dono` for the administrative calls,
 * makes a change, then proves its effect with fresh sign-ins, the lists or an older session's
 * token. What no answer would show, such as the stored password hash, is read straight from the
 * service's store. The refusals are table-driven and share one body, which also checks that
 * nothing listed has changed.
 */
#include "server/auth.h"
#include "standin_client.h"
#include "store/store.h"
#include "support/standin_fixture.h"

#include <QRegularExpression>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

namespace {

// Ids are derived from names such as "usuario:mestre", so a test can address a demo record without
// listing it first. The name must match the one the demo data was built with, or the path points
// at no record.
QString sid(const QString& name) {
    return standin::stableId(name);
}

// Gives the literal the exact type of the `payload` column: a bare `const char*` streamed into a
// test row is stored as a QString and would not fit it.
QByteArray body(const char* text) {
    return QByteArray(text);
}

// Returns the whole answer, where `loginAs` turns every failure into an empty object: the tests
// must tell 401 (wrong password) from 403 (right password, PIN still owed). Without a PIN the
// field is sent as null, not left out.
Answer login(int port, const QString& usuario, const QString& senha,
             const QJsonValue& pin = QJsonValue::Null) {
    return call(port, "POST", "/v1/auth/login",
                json(QJsonObject{{"usuario", usuario}, {"senha", senha}, {"pin", pin}}));
}

httplib::Headers chave(const char* key) {
    return httplib::Headers{{"Idempotency-Key", key}};
}

} // namespace

class TstStandinAcessos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The answer carries the PIN once; the password goes in as typed and never comes back.
    void createdUserSignsInWithThePasswordAndPin() {
        StandinFixture f;
        const QString dono = tokenOf(f.port(), "dono");
        const Answer a =
            call(f.port(), "POST", "/v1/usuarios",
                 body(R"({"nome": " Nina Reis ", "usuario": "nina", "senha": " s3nha ", "papel": "mestre",
                          "ativo": true})"),
                 dono, 5000, chave("k-nina"));
        QCOMPARE(a.status, 201);
        const QJsonObject u = a.object();
        // The PIN has to be a JSON string: `toString()` on a number gives an empty string, which
        // fails the match, and a number would lose leading zeros ("0042" would become 42).
        QVERIFY(QRegularExpression("^[0-9]{4}$").match(u.value("pin_ativacao").toString()).hasMatch());
        QCOMPARE(u.value("primeiro_acesso").toBool(), true);
        QCOMPARE(u.value("nome").toString(), QString("Nina Reis"));
        QCOMPARE(u.value("perfilCodigo").toString(), QString("mestre"));
        QCOMPARE(u.value("perfil").toString(), QString("Mestre"));
        QVERIFY(!u.contains("senha"));
        // The whole body is searched, so a password or an Argon2 hash under any field name is
        // caught. The text looked for has no blanks, so it matches the password trimmed or as
        // typed.
        QVERIFY(!a.body.contains("s3nha") && !a.body.contains("argon"));

        QCOMPARE(login(f.port(), "nina", "s3nha").status, 401); // untrimmed: the blanks are part of it
        // With the password right, the refusal names the missing PIN, so a client can ask for it
        // instead of reporting a bad password.
        QCOMPARE(login(f.port(), "nina", " s3nha ").object().value("error").toString(),
                 QString("pin_required"));
        QCOMPARE(login(f.port(), "nina", " s3nha ", u.value("pin_ativacao")).status, 200);

        // Neither the PIN nor the password is kept anywhere in the clear, replays included.
        for (const auto& row : f.server().store().query("SELECT * FROM idempotencia"))
            for (const QVariant& v : row)
                QVERIFY(!v.toString().contains(u.value("pin_ativacao").toString() + "\""));
        const auto stored =
            f.server().store().queryOne("SELECT senha_hash FROM usuarios WHERE login = 'nina'");
        QVERIFY(!stored->value("senha_hash").toString().contains("s3nha"));
        // A resend with the same key runs again and meets the taken login instead of replaying the PIN.
        const Answer again = call(f.port(), "POST", "/v1/usuarios",
                                  body(R"({"nome": " Nina Reis ", "usuario": "nina", "senha": " s3nha ",
                                           "papel": "mestre", "ativo": true})"),
                                  dono, 5000, chave("k-nina"));
        QCOMPARE(again.status, 409);
        QVERIFY(!again.body.contains("pin_ativacao"));
    }

    void updateChangesThePasswordOnlyWhenSent() {
        StandinFixture f;
        const QString dono = tokenOf(f.port(), "dono");
        const std::string path = "/v1/usuarios/" + sid("usuario:mestre").toStdString();
        // This body has no `senha` key at all; the demo password must still sign in after it.
        Answer a = call(
            f.port(), "PUT", path,
            body(R"({"nome": "João P.", "usuario": "mestre", "papel": "Receptor", "ativo": true})"), dono);
        QCOMPARE(a.status, 200);
        QCOMPARE(a.object().value("nome").toString(), QString("João P."));
        QCOMPARE(login(f.port(), "mestre", StandinFixture::demoPassword()).status, 200);
        // Opened after the first update and before the second, so its 401 at the end can only come
        // from the update that changed the password.
        const QString sessao = tokenOf(f.port(), "mestre");
        a = call(f.port(), "PUT", path,
                 body(R"({"nome": "João P.", "usuario": "mestre", "papel": "socio", "ativo": true,
                          "senha": "nova senha "})"),
                 dono);
        QCOMPARE(a.status, 200);
        QCOMPARE(a.object().value("perfilCodigo").toString(), QString("socio"));
        QVERIFY(!a.object().contains("senha"));
        QCOMPARE(login(f.port(), "mestre", StandinFixture::demoPassword()).status, 401);
        // The trailing blank is part of the new password, as it is at creation.
        QCOMPARE(login(f.port(), "mestre", "nova senha ").status, 200);
        // The sessions opened with the old password are over.
        QCOMPARE(call(f.port(), "GET", "/v1/me/context", {}, sessao).status, 401);
    }

    void regeneratedPinReplacesPasswordAndSessions() {
        StandinFixture f;
        const QString dono = tokenOf(f.port(), "dono");
        const QString antiga = tokenOf(f.port(), "operador");
        const Answer a =
            call(f.port(), "POST", "/v1/usuarios/" + sid("usuario:operador").toStdString() + "/regenerar-pin",
                 body(R"({"senha": "outra1"})"), dono, 5000, chave("k-pin"));
        QCOMPARE(a.status, 200);
        // Kept as the JSON value received, so it goes back in the sign-in with the same type.
        const QJsonValue pin = a.object().value("pin_ativacao");
        QCOMPARE(pin.toString().size(), 4);
        QCOMPARE(a.object().value("login").toString(), QString("operador"));
        QCOMPARE(a.object().value("primeiro_acesso").toBool(), true);
        QCOMPARE(call(f.port(), "GET", "/v1/me/context", {}, antiga).status, 401);
        // The three sign-ins separate the causes: old password with the new PIN is 401, new
        // password without the PIN is 403, and only both together give 200.
        QCOMPARE(login(f.port(), "operador", StandinFixture::demoPassword(), pin).status, 401);
        QCOMPARE(login(f.port(), "operador", "outra1").status, 403);
        QCOMPARE(login(f.port(), "operador", "outra1", pin).status, 200);
    }

    // The account owner and the main administrator's profile stay as they are; the refusal says why.
    void protections_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("status");
        // An empty message means that the row checks the status alone.
        QTest::addColumn<QString>("message");
        const QString dono = "/v1/usuarios/" + sid("usuario:dono");
        const QString admin = "/v1/perfis/" + sid("perfil:admin");
        QTest::newRow("owner deactivated")
            << "PUT" << dono << body(R"({"nome": "R", "usuario": "dono", "papel": "admin",
                                                       "ativo": false})")
            << 409 << "Admin Principal nao pode ser inativado.";
        QTest::newRow("owner deleted")
            << "DELETE" << dono << QByteArray() << 409 << "Admin Principal nao pode ser excluido.";
        QTest::newRow("owner PIN") << "POST" << dono + "/regenerar-pin" << body(R"({"senha": "x1"})") << 409
                                   << "O dono da conta não usa PIN de ativação.";
        QTest::newRow("main admin profile deactivated")
            << "PUT" << admin << body(R"({"nome": "Admin Principal", "ativo": false})") << 409
            << "Admin Principal nao pode ser inativado.";
        QTest::newRow("main admin profile deleted")
            << "DELETE" << admin << QByteArray() << 409 << "Admin Principal nao pode ser excluido.";
        // Relies on the demo user `mestre` holding this profile; a profile nobody holds can be
        // deleted, as the last test does.
        QTest::newRow("profile with users deleted") << "DELETE"
                                                    << "/v1/perfis/" + sid("perfil:mestre") << QByteArray()
                                                    << 409 << "Perfil possui usuários vinculados.";
        // The id belongs to a real user elsewhere, yet the answer is 404 and not 403, so it does
        // not confirm that the user exists.
        QTest::newRow("another organisation's user")
            << "PUT"
            << "/v1/usuarios/" + sid("usuario:litoral") << body(R"({"ativo": false})") << 404
            << "Usuário não encontrado.";
        // Blanks around a password are kept, but a password of nothing but blanks is refused.
        QTest::newRow("blank PIN password") << "POST"
                                            << "/v1/usuarios/" + sid("usuario:mestre") + "/regenerar-pin"
                                            << body(R"({"senha": "   "})") << 422 << "";
        QTest::newRow("map not an object")
            << "PUT" << admin + "/permissoes" << body(R"({"permissoes": true})") << 422 << "";
    }
    void protections() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, payload);
        QFETCH(int, status);
        QFETCH(QString, message);
        StandinFixture f;
        const QString dono = tokenOf(f.port(), "dono");
        // Both lists are kept as raw bytes, so a refused call that altered any listed field, or
        // the order, shows up in the comparison.
        const QByteArray antes = call(f.port(), "GET", "/v1/usuarios", {}, dono).body +
                                 call(f.port(), "GET", "/v1/perfis", {}, dono).body;
        const Answer a = call(f.port(), method.toStdString(), path.toStdString(), payload, dono);
        QCOMPARE(a.status, status);
        if (!message.isEmpty())
            QCOMPARE(a.object().value("message").toString(), message);
        // Reuses the same token, so this also fails if a refused change to the owner ended the
        // owner's session.
        QCOMPARE(call(f.port(), "GET", "/v1/usuarios", {}, dono).body +
                     call(f.port(), "GET", "/v1/perfis", {}, dono).body,
                 antes);
    }

    void profileMapIsReplacedWholeAndDecidesItsUsers() {
        StandinFixture f;
        const QString dono = tokenOf(f.port(), "dono");
        const std::string path = "/v1/perfis/" + sid("perfil:mestre").toStdString() + "/permissoes";
        const QByteArray mapa = R"({"permissoes": {"painel": {"saldo-caixa": {"ver": true}}}})";
        QCOMPARE(call(f.port(), "PUT", path, mapa, dono).status, 200);
        const Answer lido = call(f.port(), "GET", path, {}, dono);
        // Equality with the one-entry map shows replacement, not merging: any entry left from the
        // profile's earlier map would make the objects differ. Comparing parsed objects ignores
        // spacing and key order.
        QCOMPARE(lido.object(), QJsonDocument::fromJson(mapa).object());
        // `mestre` signs in only after the change and must get the same map from its own endpoint,
        // with nothing added by the service.
        const Answer meu = call(f.port(), "GET", "/v1/permissoes/me", {}, tokenOf(f.port(), "mestre"));
        QCOMPARE(meu.object(), QJsonDocument::fromJson(mapa).object());
    }

    void profileCreatedUpdatedAndDeleted() {
        StandinFixture f;
        const QString dono = tokenOf(f.port(), "dono");
        Answer a = call(f.port(), "POST", "/v1/perfis",
                        body(R"({"nome": " Gelador ", "codigo": null, "ativo": true})"), dono, 5000,
                        chave("k-perfil"));
        QCOMPARE(a.status, 201);
        const QString id = a.object().value("id").toString();
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                    .match(id)
                    .hasMatch());
        // A null code stays null; none is made up from the name.
        QVERIFY(a.object().value("codigo").isNull());
        QCOMPARE(a.object().value("nome").toString(), QString("Gelador"));
        a = call(f.port(), "PUT", "/v1/perfis/" + id.toStdString(),
                 body(R"({"nome": "Gelo", "ativo": false})"), dono);
        QCOMPARE(a.status, 200);
        QCOMPARE(a.object().value("ativo").toBool(), false);
        // A profile that never had a map reads as an empty one, not as 404, even when inactive.
        QCOMPARE(call(f.port(), "GET", "/v1/perfis/" + id.toStdString() + "/permissoes", {}, dono).object(),
                 QJsonObject({{"permissoes", QJsonObject{}}}));
        QCOMPARE(call(f.port(), "DELETE", "/v1/perfis/" + id.toStdString(), {}, dono).status, 204);
        // Searches the raw list for the id, so the profile must be gone, not merely marked
        // inactive.
        QVERIFY(!call(f.port(), "GET", "/v1/perfis", {}, dono).body.contains(id.toUtf8()));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TstStandinAcessos)
#include "tst_standin_acessos.moc"
