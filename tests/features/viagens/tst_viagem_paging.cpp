/*
 * Checks how fetchAllViagens joins numbered pages of 200 trips into one list, and how
 * viagemMensagemServico picks the text to show for a failed service answer. The paging tests fill
 * a FakeViagemRepository, run the fetch to its end through await or waitForError, then compare the
 * outcome with the calls the fake recorded. The message test needs no repository: it turns raw
 * bytes into JSON and compares the optional text that comes back. Each test builds its own data,
 * so none depends on another having run.
 */
#include "await_util.h"
#include "fake_viagem_repository.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTest>

class TstViagemPaging : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsPagesUntilShortPageOrTotal_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("reportedTotal"); // -1 = no "total", -2 = a real, -3 = a huge real, -4 = a text
        QTest::addColumn<int>("expectedRequests");
        QTest::addColumn<int>("expectedTrips");
        QTest::newRow("200 with total 200: one request") << 200 << 200 << 1 << 200;
        // A full page without a total leaves the end unknown, so page 2 is asked for; it comes
        // back with 0 trips, which is short of 200 and ends the read.
        QTest::newRow("200 without total: second empty page") << 200 << -1 << 2 << 200;
        QTest::newRow("450 in pages of 200, 200, 50") << 450 << 450 << 3 << 450;
        // After page 1 there are 200 of 350 trips, so page 2 is read; 400 then covers the total
        // and page 3 is not asked for. The list is not cut back to 350.
        QTest::newRow("total 350 with full pages stops at 400") << 600 << 350 << 2 << 400;
        QTest::newRow("short first page without total") << 37 << -1 << 1 << 37;
        QTest::newRow("no trips") << 0 << 0 << 1 << 0;
        // If 200.5 were cut to 200, the read would end after page 1; taken as it is, it would end
        // at 400, after page 2. The third, empty page shows that it was ignored.
        QTest::newRow("real total does not count") << 400 << -2 << 3 << 400;
        QTest::newRow("huge real total does not count") << 400 << -3 << 3 << 400;
        QTest::newRow("text total does not count") << 400 << -4 << 3 << 400;
    }
    void readsPagesUntilShortPageOrTotal() {
        QFETCH(int, count);
        QFETCH(int, reportedTotal);
        QFETCH(int, expectedRequests);
        QFETCH(int, expectedTrips);
        auto repo = std::make_shared<FakeViagemRepository>();
        repo->fill(count);
        // The argument is ignored, so the same total is reported on each call.
        repo->totalFor = [reportedTotal](int) {
            if (reportedTotal == -1)
                return QJsonValue(QJsonValue::Undefined);
            if (reportedTotal == -2)
                return QJsonValue(200.5);
            if (reportedTotal == -3)
                return QJsonValue(1e20);
            if (reportedTotal == -4)
                return QJsonValue("200");
            return QJsonValue(reportedTotal);
        };
        const QList<Viagem> all = viagens_test::await(fetchAllViagens(repo));
        QCOMPARE(repo->calls.size(), expectedRequests);
        QCOMPARE(all.size(), expectedTrips);
        for (int i = 0; i < repo->calls.size(); ++i) {
            // Pages count from 1, and none is skipped or asked for twice.
            QCOMPARE(repo->calls[i].page, i + 1);
            QCOMPARE(repo->calls[i].size, 200);
        }
        // The "no trips" row gives an empty list, on which first() and last() must not be called.
        if (!all.isEmpty()) {
            QCOMPARE(all.first().numero, 1);
            QCOMPARE(all.last().numero, expectedTrips); // service order kept across pages
        }
    }

    void passesFiltersToEveryPage() {
        auto repo = std::make_shared<FakeViagemRepository>();
        // 250 trips need pages of 200 and 50, so the filters are checked on a follow-up page too.
        repo->fill(250);
        viagens_test::await(fetchAllViagens(repo, QString("b9"), QString("fechada")));
        QCOMPARE(repo->calls.size(), 2);
        for (const auto& c : repo->calls) {
            QCOMPARE(c.barcoId.value_or("<none>"), QString("b9"));
            QCOMPARE(c.status.value_or("<none>"), QString("fechada"));
        }
    }

    void aFailingPageFailsTheWholeRead() {
        auto repo = std::make_shared<FakeViagemRepository>();
        repo->fill(450);
        // Page 1 still succeeds here; its 200 trips must not come back as a partial list.
        repo->failOnPage = 2;
        QVERIFY(viagens_test::holds<std::runtime_error>(viagens_test::waitForError(fetchAllViagens(repo))));
        // The pages after the first are asked for together, so page 3 may be asked too; never a fourth.
        QVERIFY(repo->calls.size() >= 2 && repo->calls.size() <= 3);
    }

    void itemsThatAreNotAListFail() {
        auto repo = std::make_shared<FakeViagemRepository>();
        repo->fill(1);
        // One trip without this field is enough to fail the read with ViagemReadError; it is
        // neither skipped nor filled with a default.
        repo->trips[0].remove("criado_em");
        QVERIFY(viagens_test::holds<ViagemReadError>(viagens_test::waitForError(fetchAllViagens(repo))));
    }

    void serviceMessage_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected"); // "<none>" = fall back to the shared transport texts
        // Two divergences, of which just the "vendido_acima" one becomes a line under the message.
        const QByteArray divergent =
            R"({"detail":{"message":"Venda acima do conferido","details":{"divergencias":[
            {"tipo":"vendido_acima","peixe":"Atum","qtd_conferida":10,"qtd_vendida":12,"excesso":2},
            {"tipo":"outro","peixe":"Cação","qtd_conferida":1,"qtd_vendida":0,"excesso":0}]}}})";
        QTest::newRow("vendido_acima line")
            << 422 << divergent << "Venda acima do conferido\nAtum: conferido 10, vendido 12 (excesso 2)";
        QTest::newRow("empty divergencias")
            << 422 << QByteArray(R"({"detail":{"message":"M","details":{"divergencias":[]}}})") << "M";
        QTest::newRow("no vendido_acima")
            << 422 << QByteArray(R"({"detail":{"message":"M","details":{"divergencias":[{"tipo":"x"}]}}})")
            << "M";
        // An absent peixe leaves the name empty, so its line starts with the colon. The text "2"
        // prints like a number, and 1.5 keeps its decimals.
        QTest::newRow("two lines, absent peixe, real qty")
            << 422 << QByteArray(R"({"detail":{"message":"M","details":{"divergencias":[
                {"tipo":"vendido_acima","qtd_conferida":1.5,"qtd_vendida":"2","excesso":0.5},
                {"tipo":"vendido_acima","peixe":"Pargo","qtd_conferida":3,"qtd_vendida":4,"excesso":1}]}}})")
            << "M\n: conferido 1.5, vendido 2 (excesso 0.5)\nPargo: conferido 3, vendido 4 (excesso 1)";
        QTest::newRow("detail text") << 409 << QByteArray(R"({"detail":"Status invalido"})")
                                     << "Status invalido";
        // An empty detail counts as absent, so the message of the body is used instead.
        QTest::newRow("empty detail text falls to message")
            << 409 << QByteArray(R"({"detail":"","message":"Outra"})") << "Outra";
        QTest::newRow("detail object without message, no body message")
            << 422 << QByteArray(R"({"detail":{"message":""}})") << "<none>";
        QTest::newRow("body message only")
            << 400 << QByteArray(R"({"message":"Barco obrigatorio"})") << "Barco obrigatorio";
        QTest::newRow("status 500 ignores body") << 500 << QByteArray(R"({"message":"boom"})") << "<none>";
        QTest::newRow("no answer") << -1 << QByteArray() << "<none>";
        QTest::newRow("list body") << 400 << QByteArray(R"(["x"])") << "<none>";
    }
    void serviceMessage() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // An empty body becomes a null value. Anything that is not an object goes through array(),
        // so bytes that do not parse would arrive as an empty array.
        const QJsonValue json = body.isEmpty() ? QJsonValue()
                                : QJsonDocument::fromJson(body).isObject()
                                    ? QJsonValue(QJsonDocument::fromJson(body).object())
                                    : QJsonValue(QJsonDocument::fromJson(body).array());
        // A negative status in the table stands for no status at all and is passed as nullopt.
        const auto got = viagemMensagemServico(status < 0 ? std::nullopt : std::optional<int>(status), json);
        QCOMPARE(got.value_or("<none>"), expected);
    }
};

QTEST_MAIN(TstViagemPaging)
#include "tst_viagem_paging.moc"
