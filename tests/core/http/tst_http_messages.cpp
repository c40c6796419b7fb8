/*
 * Checks the value types and text helpers of the HTTP layer with no server and no network.
 * Failures are built by hand from a kind, an optional status and a JSON body, then passed to the
 * helpers that pick the user's text, the error code or the summary a screen branches on. The
 * remaining tests cover idempotency keys, path building and multipart encoding by comparing the
 * produced text or bytes. The tests share only the constant fallback text and the JSON helper, so
 * they do not depend on each other's order.
 */
#include "core/http/api_path.h"
#include "core/http/app_exception.h"
#include "core/http/http_body.h"
#include "core/http/http_failure.h"
#include "core/http/http_messages.h"
#include "core/http/idempotency_key.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QJsonValue>
#include <QTest>
#include <stdexcept>

// Lets the failure kind travel as a column of a test table, whose cells Qt stores by meta type.
// The macro specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(HttpFailureKind)

namespace {

// Builds the body a failure carries from a row's text. An object or an array becomes itself; text
// that does not parse, such as <html>oops</html>, ends as a plain JSON string. The pointer must
// not be null, since its first character is read at once.
QJsonValue json(const char* text) {
    // Tested before parsing, because an empty text does not parse either and would otherwise come
    // out as an empty string instead of null.
    if (*text == '\0')
        return QJsonValue::Null;
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QString::fromUtf8(text);
}

const QString kFallback = QStringLiteral("Erro ao salvar");

} // namespace

// Qt Test runs each private slot as a test and calls a slot once per row of the slot with the same
// name plus _data. Renaming one of such a pair without the other cuts the test off from its rows.
class TstHttpMessages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void friendlyMessage_data() {
        QTest::addColumn<HttpFailureKind>("kind");
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");

        const QString timeout = QStringLiteral("Tempo de conexao esgotado. Tente novamente.");
        const QString unavailable =
            QStringLiteral("Servico indisponivel no momento. Tente novamente em instantes.");
        // The three time-outs share one text, so the user is not told which phase ran out. Status
        // 0 in these rows becomes a missing status in friendlyMessage().
        QTest::newRow("connect timeout") << HttpFailureKind::ConnectionTimeout << 0 << "" << timeout;
        QTest::newRow("send timeout") << HttpFailureKind::SendTimeout << 0 << "" << timeout;
        QTest::newRow("receive timeout") << HttpFailureKind::ReceiveTimeout << 0 << "" << timeout;
        QTest::newRow("bad certificate")
            << HttpFailureKind::BadCertificate << 0 << ""
            << "Nao foi possivel estabelecer uma conexao segura. Tente novamente.";
        QTest::newRow("cancel") << HttpFailureKind::Cancel << 0 << ""
                                << "Operacao cancelada.";
        QTest::newRow("connection error")
            << HttpFailureKind::ConnectionError << 0 << ""
            << "Sem conexao com a internet. Verifique sua conexao e tente novamente.";
        // The status decides before the body is read: with 502 the message Gateway caiu is dropped
        // for the shared text. The 500 row shows that this holds even when the kind is Unknown.
        QTest::newRow("502 with message wins over it")
            << HttpFailureKind::BadResponse << 502 << R"({"message":"Gateway caiu"})" << unavailable;
        QTest::newRow("500 unknown kind") << HttpFailureKind::Unknown << 500 << "" << unavailable;
        // A detail that is a list gives no text, even with a msg inside, so the operation's
        // fallback is expected. The next row has the same status with detail as plain text, which
        // is shown.
        QTest::newRow("422 detail list is not read")
            << HttpFailureKind::BadResponse << 422 << R"({"detail":[{"msg":"campo obrigatorio"}]})"
            << kFallback;
        QTest::newRow("422 detail text")
            << HttpFailureKind::BadResponse << 422 << R"({"detail":"CPF inválido"})"
            << "CPF inválido";
        // An empty message counts as a missing one, so the search goes on to detail instead of
        // showing the user a blank text.
        QTest::newRow("400 empty message, detail text")
            << HttpFailureKind::BadResponse << 400 << R"({"message":"","detail":"Valor negativo"})"
            << "Valor negativo";
        QTest::newRow("400 detail map with msg only")
            << HttpFailureKind::BadResponse << 400 << R"({"detail":{"msg":"Data futura"}})"
            << "Data futura";
        // Inside a detail map the order is message, then msg: here msg is b and message is a, and
        // a wins. The row before has msg alone, which is then used.
        QTest::newRow("detail map message before msg")
            << HttpFailureKind::BadResponse << 400 << R"({"detail":{"msg":"b","message":"a"}})"
            << "a";
        QTest::newRow("top message first")
            << HttpFailureKind::BadResponse << 409 << R"({"message":"Já existe","detail":"outro"})"
            << "Já existe";
        QTest::newRow("message not text is passed over")
            << HttpFailureKind::BadResponse << 400 << R"({"message":42,"detail":"texto"})"
            << "texto";
        QTest::newRow("unknown without answer") << HttpFailureKind::Unknown << 0 << "" << kFallback;
        QTest::newRow("404 empty body") << HttpFailureKind::BadResponse << 404 << "" << kFallback;
        // The body reaches the failure as a JSON string, and its raw text must not be shown to the
        // user.
        QTest::newRow("body is text")
            << HttpFailureKind::BadResponse << 400 << "<html>oops</html>" << kFallback;
        QTest::newRow("body is a list") << HttpFailureKind::BadResponse << 400 << R"(["x"])" << kFallback;
    }
    void friendlyMessage() {
        QFETCH(HttpFailureKind, kind);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        // Turns the table's 0 into no status at all, so the helper sees the same thing as when no
        // answer arrived.
        const HttpFailure failure(kind, {}, status ? std::optional<int>(status) : std::nullopt,
                                  json(body.toUtf8().constData()));
        QCOMPARE(friendlyHttpMessage(failure, kFallback), expected);
    }

    // An empty expected text stands for no code, because errorCode() turns a missing optional into
    // an empty string before comparing.
    void errorCode_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("top level first") << R"({"error":"cpf_em_uso","detail":{"error":"outro"}})"
                                         << "cpf_em_uso";
        QTest::newRow("inside detail") << R"({"detail":{"error":"pin_required"}})"
                                       << "pin_required";
        QTest::newRow("empty top falls to detail") << R"({"error":"","detail":{"error":"pin_blocked"}})"
                                                   << "pin_blocked";
        // The words in detail look like a code, but only an error field counts: a detail that is
        // plain text is a message for the user.
        QTest::newRow("detail text has no code") << R"({"detail":"account_closed"})"
                                                 << "";
        QTest::newRow("not a map") << R"(["error"])"
                                   << "";
        QTest::newRow("number is passed over") << R"({"error":403})"
                                               << "";
    }
    void errorCode() {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        const HttpFailure failure(HttpFailureKind::BadResponse, {}, 409, json(body.toUtf8().constData()));
        QCOMPARE(httpErrorCode(failure).value_or(QString()), expected);
    }

    // A failure built from its kind alone has neither status nor body, and both readers must
    // answer with nothing instead of failing on the missing body.
    void noAnswerHasNoServerMessageOrCode() {
        const HttpFailure failure(HttpFailureKind::ConnectionError);
        QVERIFY(!httpServerMessage(failure));
        QVERIFY(!httpErrorCode(failure));
    }

    void textFormsNameTheirType() {
        const HttpFailure failure(HttpFailureKind::BadResponse, {}, 404, QJsonValue::Null);
        QVERIFY(failure.toString().contains(QLatin1String("HttpFailure")));
        QVERIFY(QString::fromUtf8(failure.what()).contains(QLatin1String("HttpFailure")));
        const AppException exception(QStringLiteral("Erro ao salvar a viagem"));
        QCOMPARE(exception.toString(), QStringLiteral("Exception: Erro ao salvar a viagem"));
        QCOMPARE(exception.message(), QStringLiteral("Erro ao salvar a viagem"));
    }

    // The prefix of the text form goes in one place and comes off in one place, only its first time.
    void prefixOnAndOff_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("repository failure") << "Exception: Erro ao salvar" << "Erro ao salvar";
        // Stripping is not repeated until no prefix is left. A message that itself begins with the
        // prefix would otherwise lose part of its own text.
        QTest::newRow("only the first") << "Exception: Exception: x" << "Exception: x";
        QTest::newRow("none") << "HttpFailure(ConnectionError)" << "HttpFailure(ConnectionError)";
        QTest::newRow("empty") << "" << "";
    }
    void prefixOnAndOff() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(AppException::withoutPrefix(in), out);
        // Adding and then removing must give the text back even when it already starts with the
        // prefix: Exception: x becomes Exception: Exception: x and returns to Exception: x.
        QCOMPARE(AppException::withoutPrefix(AppException::withPrefix(out)), out);
    }

    // What failed travels with the user's text, so a screen branches on it and never on the words.
    void failureInfoCarriesWhatFailed() {
        const HttpFailure reused(HttpFailureKind::BadResponse, {}, 422,
                                 json(R"({"message": "Esta chave já foi usada", "error": "idempotency_key_reused"})"));
        // The status, kind and code come from the failure held inside the exception; the
        // exception's own text, Erro ao criar despesa, names none of them.
        const FailureInfo service =
            failureInfoOf(std::make_exception_ptr(AppException(QStringLiteral("Erro ao criar despesa"), reused)));
        QCOMPARE(service.source, FailureInfo::Source::Service);
        QCOMPARE(service.status, std::optional<int>(422));
        QCOMPARE(service.kind, std::optional<HttpFailureKind>(HttpFailureKind::BadResponse));
        QCOMPARE(service.code, std::optional<QString>(QString::fromLatin1(kCodigoChaveReusada)));
        QVERIFY(isServiceRefusal(std::make_exception_ptr(AppException(QStringLiteral("x"), reused))));

        const FailureInfo transport =
            failureInfoOf(std::make_exception_ptr(HttpFailure(HttpFailureKind::ReceiveTimeout)));
        QCOMPARE(transport.source, FailureInfo::Source::Transport);
        QCOMPARE(transport.kind, std::optional<HttpFailureKind>(HttpFailureKind::ReceiveTimeout));
        QVERIFY(!transport.status);

        // An exception can also be built from a bare status. 403 then reads as forbidden and not
        // as an expired session, and there is no code because there is no body to read it from.
        const FailureInfo forbidden = failureInfoOf(std::make_exception_ptr(AppException(QStringLiteral("x"), 403)));
        QVERIFY(forbidden.forbidden() && !forbidden.sessionExpired() && !forbidden.code);

        const FailureInfo other = failureInfoOf(std::make_exception_ptr(std::runtime_error("x")));
        QCOMPARE(other.source, FailureInfo::Source::Other);
        QVERIFY(!other.status && !other.kind);
        // A null exception_ptr must be accepted as well. Rethrowing one is undefined behaviour, so
        // the helper cannot rely on rethrowing whatever it gets.
        QCOMPARE(failureInfoOf({}).source, FailureInfo::Source::Other);
    }

    // Whether the operation's own fixed text stands is known without reading the text: a refusal with the
    // service's message has a text of its own, one without has none, a time-out has the shared text.
    void fallbackTextIsKnownWithoutReadingIt() {
        const HttpFailure comMensagem(HttpFailureKind::BadResponse, {}, 409, json(R"({"message": "Nome em uso"})"));
        const HttpFailure semMensagem(HttpFailureKind::BadResponse, {}, 422, json(R"({"error": "x"})"));
        QCOMPARE(friendlyHttpText(comMensagem), std::optional<QString>("Nome em uso"));
        QVERIFY(!friendlyHttpText(semMensagem));
        QVERIFY(friendlyHttpText(HttpFailure(HttpFailureKind::ReceiveTimeout)));
        QCOMPARE(friendlyHttpMessage(semMensagem, kFallback), kFallback);
        // The third argument marks the text as the operation's fixed one, and fallbackText reports
        // that mark. Left out, as in the next check, the text counts as the service's own.
        QVERIFY(failureInfoOf(std::make_exception_ptr(AppException(kFallback, semMensagem, true))).fallbackText);
        QVERIFY(!failureInfoOf(std::make_exception_ptr(AppException(QStringLiteral("Nome em uso"), comMensagem)))
                     .fallbackText);
    }

    void idempotencyKeysAreFreshVersion4() {
        // Pins the version digit to 4 and the variant digit to 8, 9, a or b. It also demands lower
        // case and no braces, which QUuid's default text form would add.
        static const QRegularExpression shape(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString key = generateIdempotencyKey();
            QVERIFY2(shape.match(key).hasMatch(), qPrintable(key));
            seen.insert(key);
        }
        QCOMPARE(seen.size(), 200);
    }

    // One key per user intent: kept while the same content is tried again, new once it succeeded or the
    // content changed (the service refuses one key for two bodies).
    void writeIntentKeepsItsKeyUntilSuccess() {
        // Trace of the keys: b1 and b1 share the first, b2 and b2 share another, and after
        // succeeded() b2 gets a third. Without that last change, a second deliberate write of
        // equal content would look like a retry.
        WriteIntent intent;
        const IdempotencyKey first = intent.keyFor("b1");
        QCOMPARE(intent.keyFor("b1"), first);
        const IdempotencyKey other = intent.keyFor("b2");
        QVERIFY(other != first);
        QCOMPARE(intent.keyFor("b2"), other);
        intent.succeeded();
        QVERIFY(intent.keyFor("b2") != other);
    }

    void pathEncodesEachId_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("uuid") << "7f0c1d2e-0000-4000-8000-000000000001"
                              << "/perfis/7f0c1d2e-0000-4000-8000-000000000001/permissoes";
        // An id must stay one segment. Left as it is, the slash would turn a/b into two segments
        // and the request would address another resource.
        QTest::newRow("slash") << "a/b"
                               << "/perfis/a%2Fb/permissoes";
        QTest::newRow("query and fragment") << "x?y#z"
                                            << "/perfis/x%3Fy%23z/permissoes";
        // Dots are unreserved characters, which ordinary percent-encoding leaves alone, so this id
        // needs a case of its own. Unescaped, /perfis/../permissoes could be resolved to
        // /permissoes.
        QTest::newRow("dot dot") << ".."
                                 << "/perfis/%2E%2E/permissoes";
        // Encoding works on the UTF-8 bytes, so ã becomes %C3%A3, and a space becomes %20 and not
        // a plus sign.
        QTest::newRow("space and accent") << "São João"
                                          << "/perfis/S%C3%A3o%20Jo%C3%A3o/permissoes";
        QTest::newRow("percent") << "50%"
                                 << "/perfis/50%25/permissoes";
    }
    void pathEncodesEachId() {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(ApiPath(QStringLiteral("/perfis")).id(id).then(QStringLiteral("/permissoes")).toString(),
                 expected);
    }

    void pathWithTwoIds() {
        // Here then() gets its text without a leading slash, while pathEncodesEachId() passes one
        // with it. Both give exactly one slash between the segments.
        const QString path = ApiPath(QStringLiteral("/viagens"))
                                 .id(QStringLiteral("v 1"))
                                 .then(QStringLiteral("despesas"))
                                 .id(QStringLiteral("d/2"));
        QCOMPARE(path, QStringLiteral("/viagens/v%201/despesas/d%2F2"));
    }

    void multipartKeepsPartsAndQuotesNames() {
        MultipartForm form;
        form.addField(QStringLiteral("barco_id"), QStringLiteral("b-1"));
        // The explicit length of 10 covers four signature bytes and six for the space and dados.
        // The quotes in the file name are there for the escaping check below.
        form.addFile(QStringLiteral("arquivo"), QByteArray("PK\x03\x04 dados", 10),
                     QStringLiteral("dre \"2024\".xlsx"),
                     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
        const HttpBody body(form);
        QVERIFY(body.contentType().startsWith("multipart/form-data; boundary="));
        // Takes what follows the first equals sign, which works because boundary is the only
        // parameter and is written without quotes.
        const QByteArray boundary = body.contentType().mid(body.contentType().indexOf('=') + 1);
        const QByteArray& data = body.data();
        // Two parts give two opening delimiter lines. The closing delimiter has two more dashes
        // before its line end, so it is not counted here and is checked on its own.
        QCOMPARE(data.count(QByteArray("--" + boundary + "\r\n")), 2);
        QVERIFY(data.endsWith(QByteArray("--" + boundary + "--\r\n")));
        QVERIFY(data.contains("name=\"barco_id\"\r\n\r\nb-1\r\n"));
        // A raw quote would end the filename parameter early, so each one is written as %22.
        QVERIFY(data.contains("name=\"arquivo\"; filename=\"dre %222024%22.xlsx\"\r\n"));
        QVERIFY(data.contains(QByteArray("PK\x03\x04 dados", 10)));
    }
};

QTEST_GUILESS_MAIN(TstHttpMessages)
#include "tst_http_messages.moc"
