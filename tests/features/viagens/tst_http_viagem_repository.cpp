/*
 * Drives HttpViagemRepository over HTTP against a local test service and checks both directions:
 * the request that leaves, and the value or user-facing error text that comes back. A test that
 * needs the service first builds a ViagensStandinSetup into m_s, then takes a repository from
 * repo() and waits on the result with await or waitForError. Canned answers and dropped
 * connections are put on the setup's fixture before the call they should affect. The large table
 * test works through runOp, which maps an operation name to one repository call, so the table's op
 * column, the names compared in runOp and the "k-" keys have to change together.
 */
#include "await_util.h"
#include "core/http/app_exception.h"
#include "features/viagens/data/http_viagem_repository.h"
#include "viagens_standin_setup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUrl>

namespace {

// The id matches the "v1" that runOp puts in its calls. Table rows use this text as the canned
// success answer, so the first pass can read a trip without one being stored.
const QByteArray kTrip = R"({"id":"v1","barco_id":"b1","numero":1,"status":"aberta","criado_em":"c"})";

// Runs one repository operation on trip "v1" and returns its failure, or null.
std::exception_ptr runOp(HttpViagemRepository& r, const QString& op) {
    using viagens_test::waitForError;
    // Every POST carries its own key, so the table can tell that each one went out with the key given.
    const IdempotencyKey k("k-" + op);
    // The two lines are opposites: Atum has a justification and is not an added fish, Galha is
    // added and has no justification. The expected body in the table leaves out the empty
    // justification and the false flag, yet still writes 0 for Galha's counts.
    const Conferencia conferencia{
        QString(), "2025-03-12", {{"Atum", 10, 9.0, "quebra", false}, {"Galha", 0, {}, "", true}}};
    // The flag at the start of each item picks its shape in the expected body: false gives a
    // "peixe" line with peixe_id and quantidade, true gives a "subproduto" line with produto_nome
    // and no quantidade. Of the two unset fields around the items, one goes out as an explicit
    // null comprador_id and the other leaves no key at all.
    const VendaEnvio venda{
        "2025-03-12",
        std::nullopt,
        {{false, "p1", "", 3.0, 12.5, Dinheiro(10.0)}, {true, "", "Galha", std::nullopt, 4.0, Dinheiro(2.0)}},
        std::nullopt};
    // The first field is unset, and the expected body has no key for it: just the date, the notes
    // and the one fish line.
    const Largada largada{std::nullopt, QString("2025-03-10"), QString("Largada 1"), {{"Atum", 12.0}}};
    if (op == "list")
        return waitForError(r.list(QString("b1"), 2, 200, QString("fechada")));
    // With both filters unset the expected query is just "page=1&size=200". An unset filter must
    // leave its parameter out, not send it empty.
    if (op == "list unfiltered")
        return waitForError(r.list(std::nullopt, 1, 200, std::nullopt));
    if (op == "get")
        return waitForError(r.get("v1"));
    if (op == "create")
        return waitForError(r.create("b1", k));
    // An unset argument means "leave this field alone", so the PATCH body may hold nothing but
    // observacoes. Sending null for the other two would be a different request.
    if (op == "updateAdmin notes only")
        return waitForError(r.updateAdmin("v1", std::nullopt, std::nullopt, QString("casco")));
    // With nothing to change the request still goes out, with "{}" as its body.
    if (op == "updateAdmin nothing")
        return waitForError(r.updateAdmin("v1", std::nullopt, std::nullopt, std::nullopt));
    // The empty notes text is a value, unlike an unset argument: the row expects "observacoes":""
    // in the body. Treating empty and unset alike would break either this row or the notes-only
    // one.
    if (op == "updateAdmin all")
        return waitForError(r.updateAdmin("v1", 7, QString("2025-03-05"), QString("")));
    if (op == "deleteAdmin")
        return waitForError(r.deleteAdmin("v1", k));
    if (op == "iniciar")
        return waitForError(r.iniciar("v1", k));
    if (op == "encerrarProducao")
        return waitForError(r.encerrarProducao("v1", k));
    // The return date travels in the query as data_retorno=2025-03-12, and the expected body is
    // empty.
    if (op == "fechar")
        return waitForError(r.fechar("v1", "2025-03-12", k));
    if (op == "getDre")
        return waitForError(r.getDre("v1"));
    if (op == "getConferencia")
        return waitForError(r.getConferencia("v1"));
    if (op == "registrarConferencia")
        return waitForError(r.registrarConferencia("v1", conferencia, k));
    // The PUT and PATCH operations take no key, and their rows expect an empty Idempotency-Key.
    // The DELETE operations do take one, like the POSTs.
    if (op == "updateConferencia")
        return waitForError(r.updateConferencia("v1", "c1", conferencia));
    if (op == "deleteConferencia")
        return waitForError(r.deleteConferencia("v1", "c1", k));
    if (op == "listLargadas")
        return waitForError(r.listLargadas("v1"));
    if (op == "registrarLargada")
        return waitForError(r.registrarLargada("v1", largada, k));
    if (op == "updateLargada")
        return waitForError(r.updateLargada("v1", "l1", largada));
    if (op == "deleteLargada")
        return waitForError(r.deleteLargada("v1", "l1", k));
    if (op == "getProducaoPrevisao")
        return waitForError(r.getProducaoPrevisao("v1"));
    if (op == "listVendas")
        return waitForError(r.listVendas("v1"));
    if (op == "createVenda")
        return waitForError(r.createVenda("v1", venda, k));
    if (op == "updateVenda")
        return waitForError(r.updateVenda("v1", "s1", venda));
    if (op == "deleteVenda")
        return waitForError(r.deleteVenda("v1", "s1", k));
    if (op == "fecharVendas")
        return waitForError(r.fecharVendas("v1", FechamentoVendas{QString("vendido a mais")}, k));
    // A name that no branch above matches comes back as an error, so a misspelt row fails at the
    // first check of the table test instead of passing without having sent anything.
    return std::make_exception_ptr(std::logic_error(("unknown op " + op).toStdString()));
}

} // namespace

using viagens_test::errorText;
using viagens_test::waitForError;

// The service lives in m_s, and both helpers dereference it, so a test has to fill m_s before it
// calls repo() or firstTripWith.
class TstHttpViagemRepository : public QObject {
    Q_OBJECT

    std::unique_ptr<ViagensStandinSetup> m_s;
    // Shared ownership lets fetchAllViagens be handed a repository that the caller does not keep,
    // as readsEveryPageFromTheService does, while several pages are still to be read.
    std::shared_ptr<HttpViagemRepository> repo(const QString& role = "admin") {
        return std::make_shared<HttpViagemRepository>(m_s->clientAs(role));
    }
    // Looks among the trips of boat b1 and returns an empty id when none has the status. It is
    // meant for a setup built without the false argument, which starts with trips in it.
    QString firstTripWith(const QString& status) {
        const auto all = viagens_test::await(fetchAllViagens(repo(), QString("b1"), status));
        return all.isEmpty() ? QString() : all.first().id;
    }

private Q_SLOTS:
    // Qt Test runs this after each test function and after each data row, so trips, faults and
    // request counts from one row cannot reach the next.
    void cleanup() { m_s.reset(); }

    void readsEveryPageFromTheService_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("requests");
        // The page size is 200, so 450 trips come as 200 + 200 + 50. The last page is short, and
        // no fourth request follows.
        QTest::newRow("450 trips in three pages") << 450 << 3;
        QTest::newRow("a short first page stops") << 37 << 1;
        // The only page is full, so its length alone cannot say whether more follows. The total in
        // the answer does, which saves a second request that would come back empty.
        QTest::newRow("exactly 200 stop at the total") << 200 << 1;
        QTest::newRow("no trips") << 0 << 1;
    }
    void readsEveryPageFromTheService() {
        QFETCH(int, count);
        QFETCH(int, requests);
        m_s = std::make_unique<ViagensStandinSetup>(false);
        m_s->insertTrips("b1", count);
        // Five trips of another boat: if the boat filter were lost on the way, the size check
        // below would be off by five.
        m_s->insertTrips("b2", 5);
        const QList<Viagem> all = viagens_test::await(fetchAllViagens(repo(), QString("b1")));
        QCOMPARE(all.size(), count);
        QCOMPARE(m_s->fixture.requestCount("GET", "/viagens"), requests);
        // Checking the number at each position catches a page that is repeated, skipped or
        // swapped, which the size alone would miss. With 450 trips, index 200 is the first of page
        // 2 and has to be number 201.
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(all[i].numero, i + 1); // the service's order, page after page
    }

    void createsReadsEditsAndDeletes() {
        m_s = std::make_unique<ViagensStandinSetup>();
        auto r = repo();
        // The create request carries only the boat. Number and status are the service's choice, so
        // the checks below read them from the answer.
        const Viagem nova = viagens_test::await(r->create("b2", IdempotencyKey::generate()));
        QCOMPARE(nova.barcoId, QString("b2"));
        QCOMPARE(nova.status.toJson(), QString("aberta"));
        QVERIFY(nova.numero > 1);
        QCOMPARE(viagens_test::await(r->get(nova.id)).numero, nova.numero);

        // Only the notes go: the departure stays unset and the number unchanged.
        const Viagem notas =
            viagens_test::await(r->updateAdmin(nova.id, std::nullopt, std::nullopt, QString("casco")));
        QCOMPARE(notas.observacoes.value_or("<none>"), QString("casco"));
        QVERIFY(!notas.dataSaida);
        QCOMPARE(notas.numero, nova.numero);
        // The new number differs from the assigned one by 100, so the equality below can hold only
        // if the edit was applied.
        const Viagem datada = viagens_test::await(
            r->updateAdmin(nova.id, nova.numero + 100, QString("2025-03-05"), std::nullopt));
        QCOMPARE(datada.numero, nova.numero + 100);
        QCOMPARE(datada.dataSaida.value_or("<none>"), QString("2025-03-05"));

        // waitForError gives null when the operation succeeds, hence the negation. The read that
        // follows expects the service's own message, not the fallback "Erro ao obter viagem", so
        // it also shows that a message in the answer wins over the fallback.
        QVERIFY(!waitForError(r->deleteAdmin(nova.id, IdempotencyKey::generate())));
        QCOMPARE(errorText(waitForError(r->get(nova.id))), QString("Exception: Viagem não encontrada."));
    }

    // Walks one trip through aberta, em_viagem and descarregando in that order, each step starting
    // from the status the step before left. A second trip, already in vendas_lancadas, covers the
    // close.
    void transitionsFollowTheStatusMachine() {
        m_s = std::make_unique<ViagensStandinSetup>();
        auto r = repo();
        const QString id = firstTripWith("aberta");
        m_s->addPreSaida(id);
        QCOMPARE(viagens_test::await(r->iniciar(id, IdempotencyKey::generate())).status.toJson(),
                 QString("em_viagem"));
        // A fresh key makes this a new request rather than a repeat of the first, so the service
        // judges it against the present status, em_viagem, and refuses. Reusing the first key
        // would test replay instead, as the close below does.
        const QString refused = errorText(waitForError(r->iniciar(id, IdempotencyKey::generate())));
        QVERIFY2(refused.startsWith("Exception: Não é possível liberar a produção"), qPrintable(refused));
        Largada largada;
        largada.tripulacao = {{"Atum", 3.0}};
        viagens_test::await(r->registrarLargada(id, largada, IdempotencyKey::generate()));
        QCOMPARE(viagens_test::await(r->encerrarProducao(id, IdempotencyKey::generate())).status.toJson(),
                 QString("descarregando"));

        const QString vl = firstTripWith("vendas_lancadas");
        // The key is a fixed text because the same one has to be sent again below. The second call
        // could not otherwise be recognised as the same close.
        const Viagem fechada = viagens_test::await(r->fechar(vl, "2025-03-12", IdempotencyKey("key-1")));
        QCOMPARE(fechada.status.toJson(), QString("fechada"));
        QCOMPARE(fechada.dataRetorno.value_or("<none>"), QString("2025-03-12"));
        // The same key again is a replay of the same close, not a second one.
        QCOMPARE(viagens_test::await(r->fechar(vl, "2025-03-12", IdempotencyKey("key-1"))).status.toJson(),
                 QString("fechada"));
    }

    // The service saves the trip, then the connection drops before the answer: the network layer may send
    // the same POST again by itself, and the user may press "+" again. One trip, whatever happens.
    void droppedCreationMakesOneTrip_data() {
        // How many answers get lost. With 1, the first POST is saved and dropped and the resend is
        // answered, so create succeeds. With -1 the loss goes on until clearFaults, so create
        // fails and the test itself plays the user who tries again.
        QTest::addColumn<int>("drops");
        QTest::newRow("the resend gets the answer") << 1;
        QTest::newRow("every attempt dropped, the user retries") << -1;
    }
    void droppedCreationMakesOneTrip() {
        QFETCH(int, drops);
        m_s = std::make_unique<ViagensStandinSetup>(false);
        auto r = repo();
        // The drop comes after the service has handled the request, so the trip is already stored
        // when the client sees a failure. A drop before handling would store nothing, and a resend
        // could not produce a duplicate.
        standin::Fault drop;
        drop.dropAfterHandling = true;
        drop.times = drops;
        m_s->fixture.setFault("POST", "/viagens", drop);
        // Counts rows straight in the service's database, so the result does not depend on the
        // repository under test. COUNT(*) yields one row even when no trip matches, which is why
        // the result can be dereferenced without a check.
        const auto tripsOfB2 = [this] {
            return m_s->fixture.server()
                .store()
                .queryOne("SELECT COUNT(*) AS n FROM viagens WHERE barco_id = 'b2'")
                ->value("n")
                .toInt();
        };

        // Generated once, outside the attempts, and used again for the retry below. A new key for
        // the retry would leave the service nothing to tell it from a wish for a second trip.
        const IdempotencyKey key = IdempotencyKey::generate();
        std::optional<Viagem> criada;
        std::exception_ptr error;
        try {
            criada = viagens_test::await(r->create("b2", key));
        } catch (...) {
            error = std::current_exception();
        }
        // A lower bound, not an exact count: how often the network layer resends is its own
        // affair, and the test needs just one resend to have happened.
        QVERIFY(m_s->fixture.requestCount("POST", "/viagens") >= 2); // the network layer did resend
        QCOMPARE(tripsOfB2(), 1);
        if (error) {
            // The service was reached and closed without answering: no "no connection".
            QCOMPARE(errorText(error), QString("Exception: Erro ao criar viagem"));
            // The fault has to go before the retry, or this answer would be dropped as well.
            m_s->fixture.clearFaults();
            criada = viagens_test::await(r->create("b2", key));
        }
        QVERIFY(criada);
        QCOMPARE(tripsOfB2(), 1);
        const QList<Viagem> deB2 = viagens_test::await(fetchAllViagens(r, QString("b2")));
        QCOMPARE(deB2.size(), 1);
        // The id shows that the caller was given the trip that was stored on the first attempt,
        // not merely that one trip exists.
        QCOMPARE(deB2.first().id, criada->id);
    }

    void failuresBecomeTheUserTexts_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // The text is built from detail.message, then one line per divergence with the fish, the
        // checked amount, the sold amount and the excess: 10 checked and 12 sold give "excesso 2".
        QTest::newRow("divergence lines")
            << 422
            << QByteArray(
                   R"({"detail":{"message":"Venda acima","details":{"divergencias":[{"tipo":"vendido_acima",
                "peixe":"Atum","qtd_conferida":10,"qtd_vendida":12,"excesso":2}]}}})")
            << "Exception: Venda acima\nAtum: conferido 10, vendido 12 (excesso 2)";
        // The body does hold a message, "x", but for a 503 the general text replaces it.
        QTest::newRow("server error ignores the body")
            << 503 << QByteArray(R"({"message":"x"})")
            << "Exception: Servico indisponivel no momento. Tente novamente em instantes.";
        // Here detail is a list rather than an object with a message, so there is no text to show
        // and the fallback of the list operation is used.
        QTest::newRow("validation list falls back")
            << 422 << QByteArray(R"({"detail":[{"msg":"x"}]})") << "Exception: Erro ao listar viagens";
        QTest::newRow("not json falls back")
            << 400 << QByteArray("oops") << "Exception: Erro ao listar viagens";
    }
    void failuresBecomeTheUserTexts() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        m_s = std::make_unique<ViagensStandinSetup>(false);
        m_s->fixture.failWithRaw("GET", "/viagens", status, body);
        const auto error = waitForError(repo()->list(std::nullopt, 1, 200, std::nullopt));
        // Checks the type apart from the text, since code that catches AppException depends on it.
        QVERIFY(viagens_test::holds<AppException>(error));
        QCOMPARE(errorText(error), expected);
    }

    // Every operation over real HTTP: its method, path, query, body and key, then its fallback text when
    // the service answers an error without a message of its own.
    void everyOperationSendsItsRequestAndFallback_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path"); // under /v1
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body"); // "" = no body
        QTest::addColumn<QString>("key");     // "" = no Idempotency-Key; every POST sends "k-" and its row
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("fallback");
        // Bodies are compared as parsed JSON, so the line breaks and key order in these literals
        // do not matter. Extra or missing keys do.
        const QByteArray venda =
            R"({"data":"2025-03-12","comprador_id":null,"itens":[
                {"tipo_item":"peixe","peixe_id":"p1","quantidade":3,"quantidade_kg":12.5,"preco_kg":10},
                {"tipo_item":"subproduto","produto_nome":"Galha","quantidade_kg":4,"preco_kg":2}]})";
        const QByteArray conferencia =
            R"({"data":"2025-03-12","itens":[{"peixe":"Atum","qtd_lancada":10,"qtd_conferida":9,"justificativa":"quebra"},
                {"peixe":"Galha","qtd_lancada":0,"qtd_conferida":0,"adicionado":true}]})";
        const QByteArray largada =
            R"({"data":"2025-03-10","tripulacao":[{"peixe":"Atum","qtd":12}],"observacoes":"Largada 1"})";
        const QByteArray obj = "{}";
        const QString v = "/viagens/v1";
        // The query, unlike the body, is compared as plain text, so the order of the parameters is
        // part of the check: the filters first, then page and size.
        QTest::newRow("list") << "list"
                              << "GET"
                              << "/viagens"
                              << "barco_id=b1&status=fechada&page=2&size=200" << QByteArray() << ""
                              << QByteArray(R"({"items":[],"total":0})") << "Erro ao listar viagens";
        QTest::newRow("list unfiltered") << "list unfiltered"
                                         << "GET"
                                         << "/viagens"
                                         << "page=1&size=200" << QByteArray() << ""
                                         << QByteArray(R"({"items":[]})") << "Erro ao listar viagens";
        QTest::newRow("get") << "get"
                             << "GET" << v << "" << QByteArray() << "" << kTrip << "Erro ao obter viagem";
        QTest::newRow("create") << "create"
                                << "POST"
                                << "/viagens"
                                << "" << QByteArray(R"({"barco_id":"b1"})") << "k-create" << kTrip
                                << "Erro ao criar viagem";
        QTest::newRow("updateAdmin notes only")
            << "updateAdmin notes only"
            << "PATCH" << v << "" << QByteArray(R"({"observacoes":"casco"})") << "" << kTrip
            << "Erro ao editar viagem";
        QTest::newRow("updateAdmin nothing")
            << "updateAdmin nothing"
            << "PATCH" << v << "" << obj << "" << kTrip << "Erro ao editar viagem";
        QTest::newRow("updateAdmin all")
            << "updateAdmin all"
            << "PATCH" << v << "" << QByteArray(R"({"numero":7,"data_saida":"2025-03-05","observacoes":""})")
            << "" << kTrip << "Erro ao editar viagem";
        QTest::newRow("deleteAdmin") << "deleteAdmin"
                                     << "DELETE" << v << "" << QByteArray() << "k-deleteAdmin" << QByteArray()
                                     << "Erro ao excluir viagem";
        QTest::newRow("iniciar") << "iniciar"
                                 << "POST" << v + "/iniciar"
                                 << "" << QByteArray() << "k-iniciar" << kTrip
                                 << "Erro ao transicionar viagem";
        QTest::newRow("encerrarProducao")
            << "encerrarProducao"
            << "POST" << v + "/encerrar-producao"
            << "" << QByteArray() << "k-encerrarProducao" << kTrip << "Erro ao transicionar viagem";
        QTest::newRow("fechar") << "fechar"
                                << "POST" << v + "/fechar"
                                << "data_retorno=2025-03-12" << QByteArray() << "k-fechar" << kTrip
                                << "Erro ao fechar viagem";
        QTest::newRow("getDre") << "getDre"
                                << "GET" << v + "/dre"
                                << "" << QByteArray() << "" << obj << "Erro ao obter DRE";
        QTest::newRow("getConferencia") << "getConferencia"
                                        << "GET" << v + "/conferencia"
                                        << "" << QByteArray() << "" << obj << "Erro ao obter conferência";
        // The canned answer is empty, so confirming a conference has to succeed without a body to
        // read. The DELETE rows ask the same.
        QTest::newRow("registrarConferencia") << "registrarConferencia"
                                              << "POST" << v + "/conferencia"
                                              << "" << conferencia << "k-registrarConferencia" << QByteArray()
                                              << "Erro ao confirmar conferência";
        QTest::newRow("updateConferencia")
            << "updateConferencia"
            << "PUT" << v + "/conferencia/c1"
            << "" << conferencia << "" << obj << "Erro ao atualizar conferência";
        QTest::newRow("deleteConferencia")
            << "deleteConferencia"
            << "DELETE" << v + "/conferencia/c1"
            << "" << QByteArray() << "k-deleteConferencia" << QByteArray() << "Erro ao reabrir conferência";
        // The answer holds one haul with no fields, so reading the list must not depend on any key
        // being present.
        QTest::newRow("listLargadas")
            << "listLargadas"
            << "GET" << v + "/largadas"
            << "" << QByteArray() << "" << QByteArray("[{}]") << "Erro ao listar largadas";
        // Creating posts to the singular "/largada", while listing, updating and deleting use the
        // plural "/largadas". The two paths are easy to mix up when editing.
        QTest::newRow("registrarLargada")
            << "registrarLargada"
            << "POST" << v + "/largada"
            << "" << largada << "k-registrarLargada" << obj << "Erro ao salvar largada";
        QTest::newRow("updateLargada") << "updateLargada"
                                       << "PUT" << v + "/largadas/l1"
                                       << "" << largada << "" << obj << "Erro ao atualizar largada";
        QTest::newRow("deleteLargada")
            << "deleteLargada"
            << "DELETE" << v + "/largadas/l1"
            << "" << QByteArray() << "k-deleteLargada" << QByteArray() << "Erro ao excluir largada";
        QTest::newRow("getProducaoPrevisao")
            << "getProducaoPrevisao"
            << "GET" << v + "/producao/previsao"
            << "" << QByteArray() << "" << obj << "Erro ao carregar previsão de produção";
        QTest::newRow("listVendas") << "listVendas"
                                    << "GET" << v + "/vendas"
                                    << "" << QByteArray() << "" << obj << "Erro ao listar vendas";
        QTest::newRow("createVenda") << "createVenda"
                                     << "POST" << v + "/vendas"
                                     << "" << venda << "k-createVenda" << obj << "Erro ao salvar venda";
        QTest::newRow("updateVenda") << "updateVenda"
                                     << "PUT" << v + "/vendas/s1"
                                     << "" << venda << "" << kTrip << "Erro ao atualizar venda";
        QTest::newRow("deleteVenda") << "deleteVenda"
                                     << "DELETE" << v + "/vendas/s1"
                                     << "" << QByteArray() << "k-deleteVenda" << QByteArray()
                                     << "Erro ao excluir venda";
        QTest::newRow("fecharVendas") << "fecharVendas"
                                      << "POST" << v + "/vendas/fechar"
                                      << "" << QByteArray(R"({"justificativa_divergencia":"vendido a mais"})")
                                      << "k-fecharVendas" << kTrip << "Erro ao fechar vendas";
    }
    // Runs each operation twice on the same route: first with a canned 200 to inspect the request,
    // then with a canned 400 to read the fallback text.
    void everyOperationSendsItsRequestAndFallback() {
        QFETCH(QString, op);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        QFETCH(QString, key);
        QFETCH(QByteArray, answer);
        QFETCH(QString, fallback);
        m_s = std::make_unique<ViagensStandinSetup>(false);
        HttpViagemRepository r(m_s->clientAs("admin"));

        // Despite its name, failWithRaw answers with whatever status it is given, here 200. The
        // store is empty, so the success pass rests on this canned answer.
        m_s->fixture.failWithRaw(method, path, 200, answer);
        const auto error = runOp(r, op);
        QVERIFY2(!error, qPrintable(errorText(error)));
        const auto sent = m_s->fixture.requests(method, path);
        // The log is read by method and path, so a request sent to a wrong route shows up here as
        // a count of 0.
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(sent[0].query, query);
        if (body.isEmpty())
            QCOMPARE(sent[0].body, QByteArray());
        else
            QCOMPARE(QJsonDocument::fromJson(sent[0].body), QJsonDocument::fromJson(body));
        QCOMPARE(sent[0].header("Idempotency-Key"), key);

        m_s->fixture.clearFaults();
        // The "{}" body carries no message, which leaves the repository only its own text for the
        // operation.
        m_s->fixture.failWithRaw(method, path, 400, "{}");
        QCOMPARE(errorText(runOp(r, op)), "Exception: " + fallback);
    }

    // The opposite case to droppedCreationMakesOneTrip: there the service was reached and the
    // operation's fallback is shown, here no connection is made at all and the text speaks of the
    // connection.
    void lostConnectionSaysSo() {
        HttpClientOptions options;
        options.baseUrl = QUrl("http://127.0.0.1:1/v1"); // nothing listens there
        HttpViagemRepository r(HttpClient::create(options));
        const QString text = errorText(waitForError(r.create("b1", IdempotencyKey::generate())));
        QCOMPARE(text,
                 QString("Exception: Sem conexao com a internet. Verifique sua conexao e tente novamente."));
    }

    void missingConferenceIsNone_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("json null") << QByteArray("null");
    }
    // Both bodies arrive with status 200 and must give an empty result rather than a read error,
    // so a caller can tell "not checked yet" from a failure.
    void missingConferenceIsNone() {
        QFETCH(QByteArray, body);
        m_s = std::make_unique<ViagensStandinSetup>(false);
        m_s->fixture.failWithRaw("GET", "/viagens/v1/conferencia", 200, body);
        QVERIFY(!viagens_test::await(repo()->getConferencia("v1")));
    }

    void idsStayInsideTheirSegment() {
        m_s = std::make_unique<ViagensStandinSetup>(false);
        // A crafted id cannot reach another resource: it is one encoded segment, so the service 404s it.
        const QString text = errorText(waitForError(repo()->get("../barcos")));
        QVERIFY2(text.contains("não encontrad"), qPrintable(text));
        // Had the slash in the id been sent unencoded, the path would have resolved to "/barcos"
        // and been counted here.
        QCOMPARE(m_s->fixture.requestCount("GET", "/barcos"), 0);

        // "." and ".." would be resolved by the URL layer ("GET /viagens/.." going out as "GET /v1"): the
        // request is refused before it leaves, with the operation's own text.
        m_s->fixture.clearFaults();
        QCOMPARE(errorText(waitForError(repo()->get(".."))), QString("Exception: Erro ao obter viagem"));
        QCOMPARE(errorText(waitForError(repo()->getDre("."))), QString("Exception: Erro ao obter DRE"));
        // Called without a route, requests() covers the whole log, so nothing sent earlier in this
        // test may still be in it when this line runs.
        QVERIFY(m_s->fixture.requests().empty());
    }
};

QTEST_MAIN(TstHttpViagemRepository)
#include "tst_http_viagem_repository.moc"
