/*
 * Runs the permissions and register repositories over HTTP against the fixture's server and checks
 * three things: the value returned, the text of a failure and the number of requests that arrived.
 * A test scripts an answer for one method and path, runs the repository's coroutine through
 * settle, which turns the caught exceptions into text, and compares the outcome. The script has to
 * be in place before the call. The last two tests build a ProviderContainer instead, to see when
 * the shared permission map and the repository are kept and when they are made anew.
 */
#include "core/storage/secure_storage_service.h"
#include "core/storage/storage_providers.h"
#include "features/cadastros/data/cadastros_repository.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>
#include <qcoro/qcorotask.h>

namespace {

// The smallest item the register calls can carry: fromJson reads what the server sends back,
// toJson writes what is posted or put.
struct Especie {
    // Unsaved items in these tests hold an engaged optional with a null string, not nullopt, so
    // "has an id" has to be judged by the text and not by has_value().
    std::optional<QString> id;
    QString nome;

    static Especie fromJson(const QJsonObject& json) {
        // A missing, null or non-string nome is refused here. The list test with [{"id": "1"}]
        // depends on this exact text coming through.
        if (!json.value(u"nome").isString())
            throw JsonShapeError(QStringLiteral("nome ausente"));
        // toString() gives a null string for a missing or numeric id, so after parsing the
        // optional is always engaged, even with nothing in it.
        return {json.value(u"id").toString(), json.value(u"nome").toString()};
    }
    // The id is left out of the body; an update carries it in the path instead, as in /peixes/7.
    QJsonObject toJson() const { return {{QStringLiteral("nome"), nome}}; }
};

// The expected failure texts are built from these words: the plural in "Erro ao carregar
// espécies", the singular in "Erro ao salvar espécie", the capitalised label in "Espécie: esperada
// lista". Changing one here means changing the tables below.
const CadastroRegister kEspecies{
    QStringLiteral("/peixes"), QStringLiteral("espécies"), QStringLiteral("espécie"),
    QStringLiteral("Espécie ainda não foi salva no banco."), QStringLiteral("Espécie")};

// Every task here is settled inside a coroutine of
// its own: its value, or its failure as the exception's type and text.
template <class T> struct Settled {
    // Empty exactly when the task threw one of the caught types; failure then holds the text.
    std::optional<T> value;
    QString failure;
};

// Takes the task by value, so the coroutine frame keeps it alive across the wait. An exception of
// a type not caught here goes on to whoever awaits the result.
template <class T> QCoro::Task<Settled<T>> settle(QCoro::Task<T> task) {
    Settled<T> out;
    try {
        out.value = co_await std::move(task);
    } catch (const AppException& e) {
        out.failure = QStringLiteral("AppException: ") + e.message();
    } catch (const JsonShapeError& e) {
        out.failure = QStringLiteral("JsonShapeError: ") + e.message();
    } catch (const JsonReadError& e) {
        out.failure = QStringLiteral("JsonReadError: ") + e.message();
    } catch (const HttpFailure& e) {
        // A failure that carries no HTTP status reads as "HttpFailure: 0"; an answer of 500 reads
        // as "HttpFailure: 500".
        out.failure = QStringLiteral("HttpFailure: ") + QString::number(e.status().value_or(0));
    }
    co_return out;
}

// Overload for tasks without a value, such as a delete. An optional cannot hold void, so true
// marks a normal end. The two JSON errors are not caught here and would reach the caller.
QCoro::Task<Settled<bool>> settle(QCoro::Task<void> task) {
    Settled<bool> out;
    try {
        co_await std::move(task);
        out.value = true;
    } catch (const AppException& e) {
        out.failure = QStringLiteral("AppException: ") + e.message();
    } catch (const HttpFailure& e) {
        out.failure = QStringLiteral("HttpFailure: ") + QString::number(e.status().value_or(0));
    }
    co_return out;
}

// A task that succeeds gives an empty string, so a test expecting a failure text also fails when
// nothing was thrown.
template <class T> QString failureOf(QCoro::Task<T> task) {
    return testsupport::await(settle(std::move(task))).failure;
}

// On failure it logs the text and returns a default T, which leaves the verdict to the comparison
// in the test. T must therefore be default constructible.
template <class T> T valueOf(QCoro::Task<T> task) {
    auto settled = testsupport::await(settle(std::move(task)));
    if (!settled.value)
        qWarning() << "task failed:" << settled.failure;
    return settled.value.value_or(T{});
}

} // namespace

class TstPermissoesRepository : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void minhasPermissoesKeepsTheMapAsSent_data();
    void minhasPermissoesKeepsTheMapAsSent();
    void minhasPermissoesFailsUnmapped_data();
    void minhasPermissoesFailsUnmapped();
    void updateWithoutIdCreates();
    void updateWithIdPutsToItemPath();
    void deleteOfUnsavedItemSendsNothing();
    void failuresMapToOperationTexts_data();
    void failuresMapToOperationTexts();
    void holderKeepsOneMapForEveryone();
    void repositoryFollowsTheClient();

private:
    // Lives as long as the test object, so scripted answers would carry over from one test to the
    // next without the clearing in init.
    StandinFixture standin;
    std::shared_ptr<PermissoesRepository> repo;
    std::shared_ptr<CadastrosRepository> cadastros;
};

// Qt Test calls this before each test function and each data row. Both repositories are rebuilt
// over one new client, so no client state passes between rows.
void TstPermissoesRepository::init() {
    standin.clearFaults();
    const std::shared_ptr<HttpClient> client = HttpClient::create({QUrl(standin.baseUrl())});
    repo = std::make_shared<PermissoesRepository>(client);
    cadastros = std::make_shared<CadastrosRepository>(client);
}

// body is the whole answer and map is the part the repository must return: the value of
// "permissoes", with nesting and false flags kept. In the last row "perfil" is dropped.
void TstPermissoesRepository::minhasPermissoesKeepsTheMapAsSent_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("map");
    QTest::newRow("empty map is a map") << QByteArray(R"({"permissoes": {}})") << QByteArray("{}");
    QTest::newRow("module flag") << QByteArray(R"({"permissoes": {"financeiro": true}})")
                                 << QByteArray(R"({"financeiro": true})");
    QTest::newRow("nested, other members ignored")
        << QByteArray(R"({"perfil": "x", "permissoes": {"financeiro": {"pagar": {"aprovar": false}}}})")
        << QByteArray(R"({"financeiro": {"pagar": {"aprovar": false}}})");
}

void TstPermissoesRepository::minhasPermissoesKeepsTheMapAsSent() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, map);
    // Despite its name, failWithRaw takes any status; 200 makes this an ordinary successful answer
    // with a chosen body.
    standin.failWithRaw(QStringLiteral("GET"), QStringLiteral("/permissoes/me"), 200, body);
    const PermissionMap read = valueOf(repo->readMinhasPermissoes());
    // Compared as parsed objects, so spacing and member order in the table do not matter.
    QCOMPARE(read, QJsonDocument::fromJson(map).object());
    QCOMPARE(standin.requestCount(QStringLiteral("GET"), QStringLiteral("/permissoes/me")), 1);
}

void TstPermissoesRepository::minhasPermissoesFailsUnmapped_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");
    QTest::newRow("no member") << 200 << QByteArray("{}")
                               << "JsonShapeError: Resposta inválida ao carregar permissões";
    // Null is not an empty map: {"permissoes": {}} succeeds in the table above, while null fails
    // just as a missing member does.
    QTest::newRow("null member") << 200 << QByteArray(R"({"permissoes": null})")
                                 << "JsonShapeError: Resposta inválida ao carregar permissões";
    QTest::newRow("list body") << 200 << QByteArray("[]")
                               << "JsonShapeError: Resposta inválida ao carregar permissões";
    // The raw transport failure, not a user text: callers fall back to the role's defaults.
    QTest::newRow("500") << 500 << QByteArray(R"({"message": "x"})") << "HttpFailure: 500";
}

void TstPermissoesRepository::minhasPermissoesFailsUnmapped() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    standin.failWithRaw(QStringLiteral("GET"), QStringLiteral("/permissoes/me"), status, body);
    QCOMPARE(failureOf(repo->readMinhasPermissoes()), failure);
}

void TstPermissoesRepository::updateWithoutIdCreates() {
    standin.failWithRaw(QStringLiteral("POST"), QStringLiteral("/peixes"), 201,
                        R"({"id": "p-1", "nome": "Atum"})");
    // The null id turns the update into a create, and the returned item has the id the server
    // gave, "p-1".
    const Especie created = valueOf(cadastros->updateRegister(
        kEspecies, Especie{QString(), QStringLiteral("Atum")}, IdempotencyKey::generate()));
    QCOMPARE(created.id.value_or(QString()), QStringLiteral("p-1"));
    QCOMPARE(standin.requestCount(QStringLiteral("POST"), QStringLiteral("/peixes")), 1);
    // With a blank id the item path would shrink to "/peixes/", so this is where a mistaken PUT
    // would go.
    QCOMPARE(standin.requestCount(QStringLiteral("PUT"), QStringLiteral("/peixes/")), 0);
}

void TstPermissoesRepository::updateWithIdPutsToItemPath() {
    standin.failWithRaw(QStringLiteral("PUT"), QStringLiteral("/peixes/7"), 200,
                        R"({"id": "7", "nome": "Atum"})");
    // The item path is the register's path, a slash and the id: "/peixes" and "7" give
    // "/peixes/7".
    const Especie stored = valueOf(cadastros->updateRegister(
        kEspecies, Especie{QStringLiteral("7"), QStringLiteral("Atum")}, IdempotencyKey::generate()));
    QCOMPARE(stored.nome, QStringLiteral("Atum"));
    QCOMPARE(standin.requestCount(QStringLiteral("PUT"), QStringLiteral("/peixes/7")), 1);
    QCOMPARE(standin.requestCount(QStringLiteral("POST"), QStringLiteral("/peixes")), 0);
}

void TstPermissoesRepository::deleteOfUnsavedItemSendsNothing() {
    // The text is the one stored in kEspecies, unchanged, and it is raised before the client is
    // used.
    QCOMPARE(failureOf(cadastros->deleteRegister(kEspecies, Especie{QString(), QStringLiteral("Atum")},
                                                 IdempotencyKey::generate())),
             QStringLiteral("AppException: Espécie ainda não foi salva no banco."));
    QCOMPARE(standin.requestCount(QStringLiteral("DELETE"), QStringLiteral("/peixes/")), 0);
}

// operation picks the repository call, while method and path must be the ones that call sends, or
// the scripted answer is not met. With an empty body the operation's own text is expected for 400,
// 404 and 422, a "message" from the server replaces it for 409, and 503 has a general text of its
// own.
void TstPermissoesRepository::failuresMapToOperationTexts_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");
    QTest::newRow("list fallback") << "list"
                                   << "GET"
                                   << "/peixes" << 400 << QByteArray("{}")
                                   << "AppException: Erro ao carregar espécies";
    QTest::newRow("list server message")
        << "list"
        << "GET"
        << "/peixes" << 409 << QByteArray(R"({"message": "Nome repetido"})") << "AppException: Nome repetido";
    QTest::newRow("list 500")
        << "list"
        << "GET"
        << "/peixes" << 503 << QByteArray("{}")
        << "AppException: Servico indisponivel no momento. Tente novamente em instantes.";
    // A wrong shape is the reader's error, not the operation's fallback.
    QTest::newRow("list answered with object")
        << "list"
        << "GET"
        << "/peixes" << 200 << QByteArray("{}") << "JsonReadError: Espécie: esperada lista, recebido objeto";
    // The error comes from Especie::fromJson and passes through the list call unwrapped.
    QTest::newRow("list element refused")
        << "list"
        << "GET"
        << "/peixes" << 200 << QByteArray(R"([{"id": "1"}])") << "JsonShapeError: nome ausente";
    QTest::newRow("create fallback") << "create"
                                     << "POST"
                                     << "/peixes" << 422 << QByteArray("{}")
                                     << "AppException: Erro ao salvar espécie";
    QTest::newRow("update fallback") << "update"
                                     << "PUT"
                                     << "/peixes/7" << 404 << QByteArray("{}")
                                     << "AppException: Erro ao salvar espécie";
    QTest::newRow("delete fallback") << "delete"
                                     << "DELETE"
                                     << "/peixes/7" << 400 << QByteArray("{}")
                                     << "AppException: Erro ao excluir espécie";
}

void TstPermissoesRepository::failuresMapToOperationTexts() {
    QFETCH(QString, operation);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    standin.failWithRaw(method, path, status, body);
    // One item serves all operations. Its id puts update and delete on /peixes/7, while create
    // posts to /peixes in spite of it.
    const Especie item{QStringLiteral("7"), QStringLiteral("Atum")};
    QString got;
    if (operation == u"list")
        got = failureOf(cadastros->listRegister<Especie>(kEspecies));
    else if (operation == u"create")
        got = failureOf(cadastros->createRegister(kEspecies, item, IdempotencyKey::generate()));
    else if (operation == u"update")
        got = failureOf(cadastros->updateRegister(kEspecies, item, IdempotencyKey::generate()));
    else
        got = failureOf(cadastros->deleteRegister(kEspecies, item, IdempotencyKey::generate()));
    QCOMPARE(got, failure);
    // One request for each row, so a failed call is not repeated, not even after the 503.
    QCOMPARE(standin.requestCount(method, path), 1);
}

void TstPermissoesRepository::holderKeepsOneMapForEveryone() {
    // Just the address is overridden; the client, the repository and the permission map come from
    // their normal providers.
    ProviderContainer container(
        {httpClientOptionsProvider.overrideWithValue(HttpClientOptions{.baseUrl = QUrl(standin.baseUrl())})});
    standin.failWithRaw(QStringLiteral("GET"), QStringLiteral("/permissoes/me"), 200,
                        R"({"permissoes": {}})");
    // Someone is signed in: the client sends nothing that needs a user without one.
    container.read(secureStorageProvider)
        ->saveTokens(QStringLiteral("token-do-teste"), std::nullopt, std::nullopt);
    // Two consumers at once share one request and one value.
    Subscription a = container.listen(minhasPermissoesProvider, [](const auto&) {});
    Subscription b = container.listen(minhasPermissoesProvider, [](const auto&) {});
    // Waits for the load the listeners already started, which is why the count below stays at 1.
    const PermissionMap map = valueOf(container.future(minhasPermissoesProvider));
    QVERIFY(map.isEmpty());
    QVERIFY(container.read(minhasPermissoesProvider).hasValue()); // an empty map is still a map
    QCOMPARE(standin.requestCount(QStringLiteral("GET"), QStringLiteral("/permissoes/me")), 1);

    // Kept after its listeners go; read again only once invalidated.
    a.reset();
    b.reset();
    container.flush();
    QVERIFY(container.read(minhasPermissoesProvider).hasValue());
    container.invalidate(minhasPermissoesProvider);
    // The value is not looked at; the wait makes sure the second request has been made before the
    // count is read, 1 + 1 = 2.
    valueOf(container.future(minhasPermissoesProvider));
    QCOMPARE(standin.requestCount(QStringLiteral("GET"), QStringLiteral("/permissoes/me")), 2);
}

void TstPermissoesRepository::repositoryFollowsTheClient() {
    ProviderContainer container(
        {httpClientOptionsProvider.overrideWithValue(HttpClientOptions{.baseUrl = QUrl(standin.baseUrl())})});
    const auto before = container.read(permissoesRepositoryProvider);
    // Compares identity, not settings: the repository must hold the very client the container
    // hands out.
    QCOMPARE(before->client(), container.read(httpClientProvider));
    // A token renewal rebuilds the client holder.
    container.invalidate(httpClientProvider);
    const auto after = container.read(permissoesRepositoryProvider);
    QVERIFY(after != before);
    // A repository kept from before would still send through the discarded client, so both the
    // repository and its client have to be new.
    QCOMPARE(after->client(), container.read(httpClientProvider));
}

// Creates the application object whose event loop the awaited coroutines run on. The moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstPermissoesRepository)
#include "tst_permissoes_repository.moc"
