#include "await_util.h"
#include "core/http/app_exception.h"
#include "features/viagens/data/http_viagem_repository.h"
#include "viagens_standin_setup.h"

#include <QJsonArray>
#include <QtTest>

using viagens_test::errorText;
using viagens_test::waitForError;

class TstHttpViagemRepository : public QObject {
    Q_OBJECT

    std::unique_ptr<ViagensStandinSetup> s_;
    std::shared_ptr<HttpViagemRepository> repo(const QString& role = "admin") {
        return std::make_shared<HttpViagemRepository>(s_->clientAs(role));
    }
    QString firstTripWith(const QString& status) {
        const auto all = viagens_test::await(fetchAllViagens(repo(), QString("b1"), status));
        return all.isEmpty() ? QString() : all.first().id;
    }

private Q_SLOTS:
    void cleanup() { s_.reset(); }

    void readsEveryPageFromTheService_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("requests");
        QTest::newRow("450 trips in three pages") << 450 << 3;
        QTest::newRow("a short first page stops") << 37 << 1;
        QTest::newRow("exactly 200 stop at the total") << 200 << 1;
        QTest::newRow("no trips") << 0 << 1;
    }
    void readsEveryPageFromTheService() {
        QFETCH(int, count);
        QFETCH(int, requests);
        s_ = std::make_unique<ViagensStandinSetup>(false);
        s_->insertTrips("b1", count);
        s_->insertTrips("b2", 5);
        const QList<Viagem> all = viagens_test::await(fetchAllViagens(repo(), QString("b1")));
        QCOMPARE(all.size(), count);
        QCOMPARE(s_->fixture.requestCount("GET", "/viagens"), requests);
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(all[i].numero, i + 1); // the service's order, page after page
    }

    void createsReadsEditsAndDeletes() {
        s_ = std::make_unique<ViagensStandinSetup>();
        auto r = repo();
        const Viagem nova = viagens_test::await(r->create("b2"));
        QCOMPARE(nova.barcoId, QString("b2"));
        QCOMPARE(nova.status, QString("aberta"));
        QVERIFY(nova.numero > 1);
        QCOMPARE(viagens_test::await(r->get(nova.id)).numero, nova.numero);

        // Only the notes go: the departure stays unset and the number unchanged.
        const Viagem notas =
            viagens_test::await(r->updateAdmin(nova.id, std::nullopt, std::nullopt, QString("casco")));
        QCOMPARE(notas.observacoes.value_or("<none>"), QString("casco"));
        QVERIFY(!notas.dataSaida);
        QCOMPARE(notas.numero, nova.numero);
        const Viagem datada = viagens_test::await(
            r->updateAdmin(nova.id, nova.numero + 100, QString("2025-03-05"), std::nullopt));
        QCOMPARE(datada.numero, nova.numero + 100);
        QCOMPARE(datada.dataSaida.value_or("<none>"), QString("2025-03-05"));

        QVERIFY(!waitForError(r->deleteAdmin(nova.id)));
        QCOMPARE(errorText(waitForError(r->get(nova.id))), QString("Exception: Viagem não encontrada."));
    }

    void transitionsFollowTheStatusMachine() {
        s_ = std::make_unique<ViagensStandinSetup>();
        auto r = repo();
        const QString id = firstTripWith("aberta");
        QCOMPARE(viagens_test::await(r->iniciar(id)).status, QString("em_viagem"));
        const QString refused = errorText(waitForError(r->iniciar(id)));
        QVERIFY2(refused.startsWith("Exception: Não é possível liberar a produção"), qPrintable(refused));
        QCOMPARE(viagens_test::await(r->encerrarProducao(id)).status, QString("descarregando"));

        const QString vl = firstTripWith("vendas_lancadas");
        const Viagem fechada = viagens_test::await(r->fechar(vl, "2025-03-12", "key-1"));
        QCOMPARE(fechada.status, QString("fechada"));
        QCOMPARE(fechada.dataRetorno.value_or("<none>"), QString("2025-03-12"));
        // The same key again is a replay of the same close, not a second one.
        QCOMPARE(viagens_test::await(r->fechar(vl, "2025-03-12", "key-1")).status, QString("fechada"));
    }

    void failuresBecomeTheUserTexts_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("divergence lines")
            << 422
            << QByteArray(
                   R"({"detail":{"message":"Venda acima","details":{"divergencias":[{"tipo":"vendido_acima",
                "peixe":"Atum","qtd_conferida":10,"qtd_vendida":12,"excesso":2}]}}})")
            << "Exception: Venda acima\nAtum: conferido 10, vendido 12 (excesso 2)";
        QTest::newRow("server error ignores the body")
            << 503 << QByteArray(R"({"message":"x"})")
            << "Exception: Servico indisponivel no momento. Tente novamente em instantes.";
        QTest::newRow("validation list falls back")
            << 422 << QByteArray(R"({"detail":[{"msg":"x"}]})") << "Exception: Erro ao listar viagens";
        QTest::newRow("not json falls back")
            << 400 << QByteArray("oops") << "Exception: Erro ao listar viagens";
    }
    void failuresBecomeTheUserTexts() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        s_ = std::make_unique<ViagensStandinSetup>(false);
        s_->fixture.failWithRaw("GET", "/viagens", status, body);
        const auto error = waitForError(repo()->list(std::nullopt, 1, 200, std::nullopt));
        QVERIFY(viagens_test::holds<AppException>(error));
        QCOMPARE(errorText(error), expected);
    }

    void lostConnectionSaysSo() {
        HttpClientOptions options;
        options.baseUrl = QUrl("http://127.0.0.1:1/v1"); // nothing listens there
        HttpViagemRepository r(HttpClient::create(options));
        const QString text = errorText(waitForError(r.create("b1")));
        QCOMPARE(text,
                 QString("Exception: Sem conexao com a internet. Verifique sua conexao e tente novamente."));
    }

    void missingConferenceIsNone_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("json null") << QByteArray("null");
    }
    void missingConferenceIsNone() {
        QFETCH(QByteArray, body);
        s_ = std::make_unique<ViagensStandinSetup>(false);
        s_->fixture.failWithRaw("GET", "/viagens/v1/conferencia", 200, body);
        QVERIFY(!viagens_test::await(repo()->getConferencia("v1")));
    }

    void idsStayInsideTheirSegment() {
        s_ = std::make_unique<ViagensStandinSetup>(false);
        // A crafted id cannot reach another resource: it is one encoded segment, so the service 404s it.
        const QString text = errorText(waitForError(repo()->get("../barcos")));
        QVERIFY2(text.contains("não encontrad"), qPrintable(text));
        QCOMPARE(s_->fixture.requestCount("GET", "/barcos"), 0);
    }
};

QTEST_MAIN(TstHttpViagemRepository)
#include "tst_http_viagem_repository.moc"
