#include "standin/standin_client.h"
#include "store/paged_json.h"
#include "viagens_standin_setup.h"

#include <QSet>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QJsonValue>
#include <QDateTime>
#include <QDate>
#include <QMap>
#include <QTest>

namespace {

// Hands over the UTF-8 bytes without percent-encoding, so only text already fit for a URL may go
// into a path or a filter through it.
std::string q(const QString& s) {
    return s.toStdString();
}

} // namespace

class TstViagensStandin : public QObject {
    Q_OBJECT

    std::unique_ptr<ViagensStandinSetup> m_s;
    // Asked of the current setup on each call and not stored, because the setup is replaced
    // between tests.
    int port() const { return m_s->fixture.port(); }
    // The path starts after "/v1". A role the setup does not know yields an empty token here, not
    // an error, so a misspelt role shows up only in the answer's status.
    Answer as(const QString& role, const std::string& method, const std::string& path,
              const QByteArray& body = {}) {
        return call(port(), method, "/v1" + path, body, m_s->tokens.value(role));
    }
    // Reads page after page of 200 and joins them in the order served. The filter is glued onto
    // the query string, so it must be empty or begin with "&". With 450 trips it reads 200, 200
    // and 50 and stops.
    QJsonArray allOf(const QString& role, const std::string& filter = {}) {
        QJsonArray all;
        for (int page = 1;; ++page) {
            const Answer a = as(role, "GET", "/viagens?page=" + std::to_string(page) + "&size=200" + filter);
            const QJsonArray items = a.object().value("items").toArray();
            for (const auto& i : items)
                all.append(i);
            // A short page is the last one; exactly 400 trips cost a third, empty page. An answer
            // without items counts as empty too, so a refused request ends the loop instead of
            // repeating it for good.
            if (items.size() < 200)
                return all;
        }
    }
    // Gives the id of the first trip listed for this boat and status, read as admin. It asks the
    // service each time, so a trip that has moved on to another status is no longer found under
    // the old one.
    QString tripIn(const QString& barco, const QString& status) {
        for (const auto& v : allOf("admin", "&barco_id=" + q(barco) + "&status=" + q(status)))
            return v.toObject().value("id").toString();
        // An empty id means no such trip; put into a path it would address something else, so a
        // test that depends on the trip should check for it first.
        return {};
    }

private Q_SLOTS:
    // Qt Test calls this before each test function, and before each data row of the data-driven
    // ones, so every row starts from the seed.
    void init() { m_s = std::make_unique<ViagensStandinSetup>(); }
    // Runs after a failed test as well, so the old setup is gone before the next one is made.
    void cleanup() { m_s.reset(); }

    // Reads the seed once and gathers statuses, newest trips and ids in a single pass; what
    // concerns the list as a whole is checked after the loop.
    void seedGivesEveryBoatEveryStatusInPagesWithTotal() {
        const Answer first = as("admin", "GET", "/viagens?page=1&size=200");
        QCOMPARE(first.status, 200);
        const qint64 total = first.object().value("total").toInteger();
        // The seed must exceed one page of 200, otherwise the full first page and the check for
        // repeated trips across pages would prove nothing.
        QVERIFY2(total > 200, qPrintable(QString::number(total)));
        QCOMPARE(first.object().value("items").toArray().size(), 200);
        const QJsonArray all = allOf("admin");
        QCOMPARE(all.size(), total);

        QMap<QString, QSet<QString>> statusByBoat;
        QMap<QString, std::pair<int, QString>> newestByBoat; // numero, status
        // Today comes from the server's clock in UTC, not from the machine's, so the comparison
        // with return dates uses the same day the server goes by.
        const QDate today = QDateTime::fromSecsSinceEpoch(m_s->fixture.server().nowSecs(), Qt::UTC).date();
        int imported = 0;
        // A set drops duplicates, so it ends up smaller than the list if two pages carry the same
        // trip.
        QSet<QString> ids;
        for (const auto& v : all) {
            const QJsonObject o = v.toObject();
            statusByBoat[o.value("barco_id").toString()].insert(o.value("status").toString());
            ids.insert(o.value("id").toString());
            // An imported trip must already be settled and must name the batch it came in.
            if (o.value("importada").toBool()) {
                ++imported;
                QCOMPARE(o.value("status").toString(), QString("acertada"));
                QVERIFY(!o.value("lote_importacao").toString().isEmpty());
            }
            QVERIFY(o.value("criado_em").isString());
            QVERIFY(o.value("tripulacao_snapshot").isArray());
            // Open trips have not left yet; the departure confirmation relies on that.
            QCOMPARE(o.value("data_saida").isNull(), o.value("status").toString() == "aberta");
            // A closed trip came back in the past, never on a day still to come.
            if (o.value("data_retorno").isString())
                QVERIFY2(QDate::fromString(o.value("data_retorno").toString(), Qt::ISODate) <= today,
                         qPrintable(o.value("data_retorno").toString()));
            // A boat met for the first time gets the pair 0 and empty text, so its first trip
            // replaces it. Numbers 3, 5, 4 leave 5 with its status, whatever order the pages come
            // in.
            auto& newest = newestByBoat[o.value("barco_id").toString()];
            if (o.value("numero").toInt() > newest.first)
                newest = {o.value("numero").toInt(), o.value("status").toString()};
        }
        // A boat goes on one trip at a time: its newest trip is the one not yet departed.
        for (const auto& newest : newestByBoat)
            QCOMPARE(newest.second, QString("aberta"));
        QCOMPARE(ids.size(), all.size()); // pages never repeat a trip
        QCOMPARE(imported, 1);
        // QMap returns its keys sorted, so the comparison does not depend on which boat was listed
        // first.
        QCOMPARE(statusByBoat.keys(), QStringList({"b1", "b2"})); // never the other organisation's boat
        // The sets hold distinct statuses, so 7 means that each boat has at least one trip in each
        // of seven statuses, however many trips it has.
        for (const auto& set : statusByBoat)
            QCOMPARE(set.size(), 7);
    }

    void filtersByBoatAndStatus() {
        const QJsonArray b2 = allOf("admin", "&barco_id=b2");
        QVERIFY(!b2.isEmpty());
        for (const auto& v : b2)
            QCOMPARE(v.toObject().value("barco_id").toString(), QString("b2"));
        // The two filters narrow together: the seed gives b1 a single closed trip, and trips of b2
        // with that status must stay out.
        const QJsonArray fechadas = allOf("admin", "&barco_id=b1&status=fechada");
        QCOMPARE(fechadas.size(), 1);
        // The total counts what the filter lets through, not all trips of the organisation, and
        // covers the rows beyond the page served.
        QCOMPARE(
            as("admin", "GET", "/viagens?barco_id=b2&page=1&size=200").object().value("total").toInteger(),
            qint64(b2.size()));
        // Pages count from 1; page 0 is refused as bad input and not read as the first page.
        QCOMPARE(as("admin", "GET", "/viagens?page=0&size=200").status, 422);
    }

    void createNumbersPerBoatAndChecksPermission() {
        // The count stands in for the highest number, which works only while the boat's trips are
        // numbered from 1 without gaps. With 40 trips the next two are 41 and 42.
        const int before = allOf("admin", "&barco_id=b2").size();
        const Answer a = as("admin", "POST", "/viagens", json({{"barco_id", "b2"}}));
        QCOMPARE(a.status, 201);
        QCOMPARE(a.object().value("numero").toInt(), before + 1);
        QCOMPARE(a.object().value("status").toString(), QString("aberta"));
        QVERIFY(a.object().value("data_saida").isNull());
        QCOMPARE(as("admin", "POST", "/viagens", json({{"barco_id", "b2"}})).object().value("numero").toInt(),
                 before + 2);

        // A boat that is not among the organisation's is refused with the same status as a body
        // that names no boat.
        QCOMPARE(as("admin", "POST", "/viagens", json({{"barco_id", "b-outra"}})).status, 422);
        QCOMPARE(as("admin", "POST", "/viagens", json({})).status, 422);
        const Answer refused = as("socio", "POST", "/viagens", json({{"barco_id", "b2"}}));
        QCOMPARE(refused.status, 403);
        QVERIFY(!refused.object().value("message").toString().isEmpty());
        // Counting again shows that the three refused requests left no trip behind: only the two
        // accepted ones were added.
        QCOMPARE(allOf("admin", "&barco_id=b2").size(), before + 2);
    }

    // Walks one trip from aberta through em_viagem to descarregando, trying the steps that are out
    // of turn before each one that is due. The steps share the trip, so their order matters.
    void statusMachineIsEnforced() {
        const QString aberta = tripIn("b1", "aberta");
        QVERIFY(!aberta.isEmpty());
        const std::string base = "/viagens/" + q(aberta);
        // Both steps are known but come too early, hence 409. A refusal must leave the trip as it
        // was, or the start further down would not go through.
        QCOMPARE(as("admin", "POST", base + "/encerrar-producao").status, 409);
        QCOMPARE(as("admin", "POST", base + "/fechar?data_retorno=2025-03-10").status, 409);
        // Production is released only after the pre-departure expenses.
        const Answer semDespesa = as("mestre", "POST", base + "/iniciar");
        QCOMPARE(semDespesa.status, 409);
        QCOMPARE(semDespesa.object().value("message").toString(),
                 QString("Lance as despesas pré-saída antes de liberar produção"));
        // This is all that changes between the refused start and the accepted one, so the expenses
        // alone must make the difference.
        m_s->addPreSaida(aberta);
        const Answer started = as("mestre", "POST", base + "/iniciar");
        QCOMPARE(started.status, 200);
        QCOMPARE(started.object().value("status").toString(), QString("em_viagem"));
        // Starting twice is a conflict, not a silent success, and the message names the status the
        // trip is in.
        const Answer again = as("admin", "POST", base + "/iniciar");
        QCOMPARE(again.status, 409);
        QVERIFY(again.object().value("message").toString().contains("em_viagem"));
        // Production closes only over a saved haul.
        const Answer semLargada = as("mestre", "POST", base + "/encerrar-producao");
        QCOMPARE(semLargada.status, 409);
        QVERIFY(!semLargada.object().value("message").toString().isEmpty());
        // Saves one haul, a crew entry of 3 Atum, which is what turns the 409 above into an
        // accepted step below.
        QCOMPARE(as("mestre", "POST", base + "/largada",
                    json({{"tripulacao", QJsonArray{QJsonObject{{"peixe", "Atum"}, {"qtd", 3}}}}}))
                     .status,
                 201);
        QCOMPARE(as("mestre", "POST", base + "/encerrar-producao").object().value("status").toString(),
                 QString("descarregando"));
        // Uses the other boat's open trip, since b1's has moved on by now. The answer is 403, so
        // the role is what stops it, not the trip's status.
        QCOMPARE(as("socio", "POST", "/viagens/" + q(tripIn("b2", "aberta")) + "/iniciar").status, 403);
    }

    void closeNeedsRealReturnDateAndReplaysByKey() {
        // Closing is tried on a trip whose sales are entered. The three refusals that follow must
        // not alter it, because the same trip is closed for real afterwards.
        const QString id = tripIn("b1", "vendas_lancadas");
        const std::string path = "/viagens/" + q(id) + "/fechar";
        // The date has the right shape but 31 February does not exist, so the calendar is checked
        // and not just the format. Leaving the date out is refused the same way.
        QCOMPARE(as("admin", "POST", path + "?data_retorno=2025-02-31").status, 422);
        QCOMPARE(as("admin", "POST", path).status, 422);
        QCOMPARE(as("mestre", "POST", path + "?data_retorno=2025-03-10").status, 403);

        // Posts through its own client because as() has no way to send the Idempotency-Key header.
        // It returns the raw body, so that two answers can be compared byte for byte.
        auto closeWithKey = [&](const std::string& p, const char* key) {
            httplib::Client cli("127.0.0.1", port());
            httplib::Headers h{{"Authorization", "Bearer " + q(m_s->tokens["financeiro"])},
                               {"Idempotency-Key", key}};
            auto res = cli.Post("/v1" + p, h, "", "application/json");
            // Without a response the result is status 0 and an empty body, so a lost connection
            // fails the comparison instead of dereferencing an empty result.
            return std::make_pair(res ? res->status : 0,
                                  res ? QByteArray::fromStdString(res->body) : QByteArray());
        };
        const auto first = closeWithKey(path + "?data_retorno=2025-03-10", "k-1");
        QCOMPARE(first.first, 200);
        const QJsonObject closed = QJsonDocument::fromJson(first.second).object();
        QCOMPARE(closed.value("status").toString(), QString("fechada"));
        QCOMPARE(closed.value("data_retorno").toString(), QString("2025-03-10"));
        // The trip is closed by now, so running the request afresh would be refused, as the new
        // key k-2 shows. The same key must bring back the first answer unchanged.
        const auto replay = closeWithKey(path + "?data_retorno=2025-03-10", "k-1");
        QCOMPARE(replay.first, 200);
        QCOMPARE(replay.second, first.second);
        QCOMPARE(closeWithKey(path + "?data_retorno=2025-03-10", "k-2").first, 409);
        // A key belongs to the request it was first used with: k-1 on another trip is refused with
        // 422, neither replayed nor carried out.
        QCOMPARE(
            closeWithKey("/viagens/" + q(tripIn("b2", "vendas_lancadas")) + "/fechar?data_retorno=2025-03-10",
                         "k-1")
                .first,
            422);
    }

    void adminEditAndDelete() {
        const QString id = tripIn("b1", "aberta");
        const std::string path = "/viagens/" + q(id);
        // A PATCH changes only the fields it is sent: the departure date stays null here, and the
        // notes survive the next PATCH, which does not mention them.
        const Answer onlyNotes = as("admin", "PATCH", path, json({{"observacoes", "casco"}}));
        QCOMPARE(onlyNotes.status, 200);
        QCOMPARE(onlyNotes.object().value("observacoes").toString(), QString("casco"));
        QVERIFY(onlyNotes.object().value("data_saida").isNull());
        // The number may jump ahead to 900; it need not follow the boat's last one.
        const Answer dated =
            as("admin", "PATCH", path, json({{"numero", 900}, {"data_saida", "2025-03-05"}}));
        QCOMPARE(dated.object().value("numero").toInt(), 900);
        QCOMPARE(dated.object().value("data_saida").toString(), QString("2025-03-05"));
        QCOMPARE(dated.object().value("observacoes").toString(), QString("casco"));

        QCOMPARE(as("admin", "PATCH", path, json({{"data_saida", "2025-02-31"}})).status, 422);
        QCOMPARE(as("admin", "PATCH", path, json({{"numero", 0}})).status, 422);
        // Takes a number already used by another trip of the same boat, which makes it a conflict
        // (409), while 0 is simply not a valid number (422).
        const int taken = allOf("admin", "&barco_id=b1&status=fechada")[0].toObject().value("numero").toInt();
        QCOMPARE(as("admin", "PATCH", path, json({{"numero", taken}})).status, 409);
        QCOMPARE(as("socio", "PATCH", path, json({{"observacoes", "x"}})).status, 403);
        QCOMPARE(as("socio", "DELETE", path).status, 403);

        // The trip still exists at this point, so the 404 comes from the organisation alone. Asked
        // after the deletion below, it would prove nothing.
        QCOMPARE(as("outra", "GET", path).status, 404); // another organisation never sees it
        QCOMPARE(as("outra", "DELETE", path).status, 404);
        QCOMPARE(as("admin", "DELETE", path).status, 204);
        QCOMPARE(as("admin", "GET", path).status, 404);
    }

    // The page is written by SQLite: every field keeps its JSON type, and a stored snapshot that is not a
    // list reads as an empty one.
    void listWritesEveryFieldWithItsType_data() {
        QTest::addColumn<QString>("snapshot");
        // Held as a QJsonValue so that an empty array is told apart from null or a missing field.
        QTest::addColumn<QJsonValue>("expected");
        QTest::newRow("a list") << R"([{"nome":"Zé","funcao":"mestre"}])"
                                << QJsonValue(QJsonArray{QJsonObject{{"nome", "Zé"}, {"funcao", "mestre"}}});
        QTest::newRow("an object") << R"({"nome":"Zé"})" << QJsonValue(QJsonArray{});
        QTest::newRow("not JSON") << "[quebrado" << QJsonValue(QJsonArray{});
    }
    // Writes a row straight into the store, so the snapshot text reaches the column exactly as
    // given, broken JSON included, and then reads it back through the list endpoint.
    void listWritesEveryFieldWithItsType() {
        // Every character a JSON string must escape, and text beyond ASCII.
        const QString kObservacoes = QStringLiteral("Pesqueiro \"norte\"\\ sul\n\tcação\x01 🐟");
        QFETCH(QString, snapshot);
        QFETCH(QJsonValue, expected);
        // A second setup, created without the seeded trips, so that the planted row is the only
        // one and the total can be 1. Its own port and tokens must be used, as as() talks to the
        // other setup.
        ViagensStandinSetup setup(false);
        // The return date is left out so that it reads as null, and the imported flag is stored as
        // the number 1. Notes and snapshot are bound as parameters, so their quotes and
        // backslashes need no SQL escaping.
        setup.fixture.server().store().exec(
            "INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_saida, observacoes, "
            "criado_em, "
            "tripulacao_snapshot, importada, lote_importacao) VALUES ('v1', 'c1', 'b1', 7, 'fechada', "
            "'2025-03-07', ?, '2025-03-05T08:00:00.000Z', ?, 1, 'lote-1')",
            {kObservacoes, snapshot});
        const Answer a =
            call(setup.fixture.port(), "GET", "/v1/viagens?page=1&size=200", {}, setup.tokens.value("admin"));
        QCOMPARE(a.status, 200);
        QCOMPARE(a.object().value("total").toInteger(), 1);
        const QJsonObject v = a.object().value("items").toArray().at(0).toObject();
        // Comparing as QJsonValue checks the type with the value: the number must be 7 and not
        // "7", and the stored 1 must come back as true.
        QCOMPARE(v.value("id"), QJsonValue("v1"));
        QCOMPARE(v.value("barco_id"), QJsonValue("b1"));
        QCOMPARE(v.value("numero"), QJsonValue(7));
        QCOMPARE(v.value("status"), QJsonValue("fechada"));
        QCOMPARE(v.value("data_saida"), QJsonValue("2025-03-07"));
        QVERIFY(v.value("data_retorno").isNull());
        QCOMPARE(v.value("observacoes"), QJsonValue(kObservacoes));
        QCOMPARE(v.value("criado_em"), QJsonValue("2025-03-05T08:00:00.000Z"));
        QCOMPARE(v.value("importada"), QJsonValue(true));
        QCOMPARE(v.value("lote_importacao"), QJsonValue("lote-1"));
        QCOMPARE(v.value("tripulacao_snapshot"), expected);
    }

    // Small pages, deep offsets included, tile exactly the list one large page gives, under every filter.
    void pagesTileTheList_data() {
        QTest::addColumn<QString>("filter");
        QTest::newRow("organisation") << "";
        QTest::newRow("boat") << "&barco_id=b2";
        QTest::newRow("status") << "&status=acertada";
        QTest::newRow("boat and status") << "&barco_id=b1&status=acertada";
        // Nothing to list is a case of its own: the first page is already short, and both sides
        // must be empty with the same total.
        QTest::newRow("nothing matches") << "&barco_id=b-outra";
    }
    void pagesTileTheList() {
        QFETCH(QString, filter);
        // The comparison needs the whole list on this one page, so it holds for up to 1000 trips
        // under a filter.
        const QJsonObject whole = as("admin", "GET", "/viagens?page=1&size=1000" + q(filter)).object();
        QJsonArray tiled;
        // The bound only ends the loop if pages never run short: 199 pages of 7 make 1393 rows,
        // more than the large page can hold.
        for (int page = 1; page < 200; ++page) {
            const QJsonObject a =
                as("admin", "GET", "/viagens?page=" + std::to_string(page) + "&size=7" + q(filter)).object();
            // The total must be the same on each page, also on one past the end, which is reached
            // when the rows divide evenly by 7.
            QCOMPARE(a.value("total"), whole.value("total"));
            const QJsonArray items = a.value("items").toArray();
            for (const auto& i : items)
                tiled.append(i);
            if (items.size() < 7)
                break;
        }
        // Arrays compare in order, so a trip that is skipped, repeated or moved between pages
        // makes this fail.
        QCOMPARE(tiled, whole.value("items").toArray());
    }

    // The count is taken once for the pages of one read, but never outlives a write.
    void totalFollowsEveryWrite() {
        // Reads the total from a small second page, so it cannot be mistaken for the number of
        // items served.
        const auto total = [&] {
            return as("admin", "GET", "/viagens?barco_id=b1&page=2&size=5")
                .object()
                .value("total")
                .toInteger();
        };
        const qint64 before = total();
        QCOMPARE(total(), before);
        const Answer created = as("admin", "POST", "/viagens", json({{"barco_id", "b1"}}));
        QCOMPARE(created.status, 201);
        QCOMPARE(total(), before + 1);
        // The new trip comes last in the list, and this is the page it falls on. With 12 trips
        // before, 12 / 5 + 1 = 3, and page 3 holds the 11th to the 13th.
        const Answer last =
            as("admin", "GET", "/viagens?barco_id=b1&page=" + std::to_string(before / 5 + 1) + "&size=5");
        QCOMPARE(last.object().value("items").toArray().last().toObject().value("id"),
                 created.object().value("id"));
        QCOMPARE(as("admin", "DELETE", "/viagens/" + q(created.object().value("id").toString())).status, 204);
        QCOMPARE(total(), before);
        // A count taken inside a write that is then rolled back is not kept.
        standin::Store& store = m_s->fixture.server().store();
        // The same query runs before, inside and after the transaction, so an answer kept from
        // inside it would show up as 0 at the end.
        const QString sql = "SELECT seq FROM viagens WHERE conta_id = ? AND barco_id = ? ORDER BY seq";
        QCOMPARE(qint64(store.keys(sql, {"c1", "b1"})->size()), before);
        try {
            store.transaction([&] {
                store.exec("DELETE FROM viagens WHERE conta_id = 'c1' AND barco_id = 'b1'");
                QCOMPARE(qint64(store.keys(sql, {"c1", "b1"})->size()), 0);
                // Leaving the transaction by an exception is what undoes the deletion; the catch
                // outside then lets the test go on.
                throw std::runtime_error("desfeito");
            });
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(qint64(store.keys(sql, {"c1", "b1"})->size()), before);
        // The count served over HTTP must have survived the rollback too, not only the query made
        // on the store.
        QCOMPARE(total(), before);
    }

    // A listed row's JSON is kept, but never past a change of that row, nor past a rollback.
    void listedRowsFollowTheirChanges() {
        const QString id = tripIn("b1", "aberta");
        // Reads the boat's full list again on each call, so each check sees what is served at that
        // moment. An empty object means that the trip is not listed.
        const auto listed = [&](const QString& tripId) {
            for (const auto& v : allOf("admin", "&barco_id=b1"))
                if (v.toObject().value("id").toString() == tripId)
                    return v.toObject();
            return QJsonObject();
        };
        // Listing the trip first gives the service a row to keep; without this read the later
        // checks could pass without any kept JSON having to be replaced.
        QVERIFY(!listed(id).isEmpty());
        QVERIFY(listed(id).value("observacoes") != QJsonValue("casco"));
        QCOMPARE(as("admin", "PATCH", "/viagens/" + q(id), json({{"observacoes", "casco"}})).status, 200);
        QCOMPARE(listed(id).value("observacoes"), QJsonValue("casco"));
        // Changes the row behind the endpoints' back, so the listing must follow the table itself
        // and not only the edits made through PATCH.
        m_s->fixture.server().store().exec("UPDATE viagens SET status = 'em_viagem' WHERE id = ?", {id});
        QCOMPARE(listed(id).value("status"), QJsonValue("em_viagem"));

        standin::Store& store = m_s->fixture.server().store();
        // Narrowed to one trip and one field, so that the whole result is short enough to compare
        // as text.
        const standin::PagedSelect select{"viagens",
                                          "conta_id = ? AND id = ?",
                                          {"c1", id},
                                          {{"observacoes", QStringLiteral("observacoes")}}};
        try {
            store.transaction([&] {
                store.exec("UPDATE viagens SET observacoes = 'desfeita' WHERE id = ?", {id});
                // Inside the transaction the new text must be visible, which also produces JSON
                // that has to be dropped when the change is undone.
                QVERIFY(standin::pagedJson(store, select, 10, 0).find("desfeita") != std::string::npos);
                throw std::runtime_error("desfeito");
            });
        } catch (const std::runtime_error&) {
        }
        // The notes are back to the text the PATCH had set. The comparison is by bytes, so the
        // order of the keys and the lack of spaces count too.
        QCOMPARE(QByteArray::fromStdString(standin::pagedJson(store, select, 10, 0)),
                 QByteArray(R"({"items":[{"observacoes":"casco"}],"total":1})"));
    }

    // Calls without a token, which as() would have added; the request is otherwise one that an
    // admin gets answered.
    void readsNeedASession() { QCOMPARE(call(port(), "GET", "/v1/viagens?page=1&size=200").status, 401); }
};

QTEST_MAIN(TstViagensStandin)
#include "tst_viagens_standin.moc"
