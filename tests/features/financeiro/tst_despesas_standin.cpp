#include "core/clock/clock_providers.h"
#include "core/http/idempotency_key.h"
#include "despesas_standin.h"
#include "features/financeiro/data/financeiro_repository.h"
#include "features/viagens/data/http_viagem_repository.h"
#include "store/store.h"
#include "support/wait.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

using testsupport::await;
using testsupport::awaitError;
using testsupport::errorText;

// Trip expenses on the stand-in through the app's repository: each one books its payable once, follows the
// phase the trip's status opens, and moves the trip's income statement.
class TstDespesasStandin : public QObject {
    Q_OBJECT

    std::unique_ptr<DespesasStandin> m_s;

    // Builds a new repository over a client signed in as the given login, so one test can act as
    // several users on the same service state. It reads m_s and therefore works only between
    // init() and cleanup().
    std::shared_ptr<FinanceiroRepository> repo(const QString& login = "admin") {
        return std::make_shared<HttpFinanceiroRepository>(m_s->clientAs(login));
    }
    // Takes just "id" and "barco_id" from the trip, so a hand-built object with these two fields
    // is enough, as mainRoadEndToEnd() shows. A missing field turns into an empty string, not an
    // error. The category doubles as the description, and the fixed date is the one the payable's
    // due date is compared with later.
    static FinanceiroRepository::NovaDespesa nova(const QJsonObject& trip, const QString& origem,
                                                  double valor, const QString& categoria = "Gelo") {
        FinanceiroRepository::NovaDespesa d;
        d.barcoId = trip.value("barco_id").toString();
        d.viagemId = trip.value("id").toString();
        d.categoria = categoria;
        d.descricao = categoria;
        d.data = "2025-03-10";
        d.origem = origem;
        d.valor = Dinheiro(valor);
        return d;
    }
    // A boat-level expense of the first demo boat, as the expense sheet sends it.
    FinanceiroRepository::NovaDespesa avulsa(const QString& origem, double valor,
                                             const QString& categoria = "Caixa 13º") {
        // No trip id is set, and that absence is what makes the expense boat-level. The open trip
        // below only lends its boat id.
        FinanceiroRepository::NovaDespesa d;
        d.barcoId = m_s->trip("aberta").value("barco_id").toString();
        d.categoria = categoria;
        d.descricao = "Beneficiário";
        d.data = "2026-03-31";
        d.origem = origem;
        d.valor = Dinheiro(valor);
        return d;
    }
    // The boat-level expense as the service lists it, with its payable id.
    QJsonObject despesaListada(const QString& id) {
        // Reads as admin, whichever user wrote the expense. It sees one page of 1000 entries, so
        // an expense beyond that would count as absent. toArray() returns the array by value, so
        // the loop keeps it alive after the temporaries of the call chain are gone.
        for (const QJsonValue& v :
             m_s->as("admin", "GET", "/despesas?page=1&size=1000").object().value("items").toArray())
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        // An empty object means "not listed": callers test it with isEmpty(), and reading a field
        // from it gives an undefined value, whose toString() is empty.
        return {};
    }
    // The demo finance profile without the right to approve cash-outs.
    void financeiroSemAprovarSaida() {
        // Writes to the store directly and replaces the profile's whole permission map, not just
        // this right. It can be called between two steps of a test, so an expense may be created
        // under one set of rights and edited under another.
        m_s->fixture.server().store().exec(
            "UPDATE perfis SET permissoes = ? WHERE codigo = 'financeiro'",
            {QStringLiteral(R"({"financeiro": {"caixa": {"ver": true, "aprovar_saida": false}}})")});
    }
    // Raw counterpart of nova() for requests that skip the repository. The amount is a QJsonValue,
    // so a row can send what a Dinheiro could not carry, such as the text "10,50", and the date is
    // passed on unchecked.
    QJsonObject body(const QJsonObject& trip, const QString& origem, const QJsonValue& valor,
                     const QString& data = "2025-03-10", const QString& categoria = "Gelo") {
        return {{"barco_id", trip.value("barco_id")},
                {"viagem_id", trip.value("id")},
                {"categoria", categoria},
                {"descricao", categoria},
                {"valor", valor},
                {"data", data},
                {"origem", origem}};
    }

private Q_SLOTS:
    // QTest calls this before each test function and, for data-driven ones, before each row.
    // Faults, changed permissions and booked expenses therefore do not reach the next row.
    void init() { m_s = std::make_unique<DespesasStandin>(); }
    // Runs after the test function has returned, when its local repositories are already
    // destroyed, and also after a failed check.
    void cleanup() { m_s.reset(); }

    // Created with its supplier and payment method, listed with their names, edited and deleted; the payable
    // it created follows every step.
    void expenseAndItsPayableMoveTogether() {
        const QJsonObject trip = m_s->trip("aberta");
        const QString viagemId = trip.value("id").toString();
        auto r = repo();
        // The demo trip may already hold expenses, so the test compares against this starting
        // count instead of a fixed number.
        const int antes = int(m_s->despesas(viagemId).size());
        auto d = nova(trip, "viagem_variavel", 1234.56);
        d.fornecedorId = m_s->idDe("fornecedores", "Gelo Sul");
        d.formaPagamentoId = m_s->idDe("formas-pagamento", "PIX");
        // Stops here if the supplier lookup found nothing; otherwise the name check below would
        // fail without showing that the demo data was the cause.
        QVERIFY(d.fornecedorId && !d.fornecedorId->isEmpty());
        const Despesa criada = await(r->createDespesa(d, generateIdempotencyKey()));
        QCOMPARE(criada.fornecedorNome, std::optional<QString>("Gelo Sul"));
        QCOMPARE(criada.formaPagamentoNome, std::optional<QString>("PIX"));

        // The trip id is the one filter given; the other two stay empty.
        const QList<Despesa> lista = await(r->listDespesas(std::nullopt, std::nullopt, viagemId));
        QCOMPARE(lista.size(), antes + 1);
        // Relies on the service listing a trip's newest expense last. The payable lookup below
        // takes last() on the same ground.
        QCOMPARE(lista.last().id, criada.id);
        QCOMPARE(lista.last().valor.valor(), 1234.56);
        QCOMPARE(lista.last().origem, std::optional<QString>("viagem_variavel"));

        // The payable's id comes from the raw JSON of the trip's list. It is kept for the rest of
        // the test so that the later steps look at this same payable.
        const QString contaId = m_s->despesas(viagemId).last().toObject().value("conta_pagar_id").toString();
        QJsonObject conta = m_s->contaPagar(contaId);
        QCOMPARE(conta.value("status").toString(), QString("aberta"));
        QCOMPARE(conta.value("valor").toDouble(), 1234.56);
        // The due date is the expense's own date, the one set in nova().
        QCOMPARE(conta.value("vencimento").toString(), QString("2025-03-10"));

        // Changes the same input object, so supplier and payment method go back unchanged and just
        // the amount and the date differ.
        d.valor = Dinheiro(99.9);
        d.data = "2025-04-01";
        QCOMPARE(await(r->updateDespesa(criada.id, d)).valor.valor(), 99.9);
        // Fetched again under the old id: this shows that the edit changed the existing payable
        // from 1234.56 to 99.9, not that a new one took its place.
        conta = m_s->contaPagar(contaId);
        QCOMPARE(conta.value("valor").toDouble(), 99.9);
        QCOMPARE(conta.value("vencimento").toString(), QString("2025-04-01"));

        // awaitError() yields something that tests false when the call succeeds, so the negation
        // asserts a deletion without error.
        QVERIFY(!awaitError(r->deleteDespesa(criada.id, generateIdempotencyKey())));
        QCOMPARE(m_s->despesas(viagemId).size(), antes);
        // contaPagar() gives an empty object for a payable that is gone.
        QVERIFY(m_s->contaPagar(contaId).isEmpty());
    }

    // The first answer is lost after the service saved the expense; the retry with the same key gets the
    // first answer back, and the next expense, with its own key, is a second one.
    void droppedAnswerIsBookedOnce() {
        const QJsonObject trip = m_s->trip("aberta");
        const QString viagemId = trip.value("id").toString();
        auto r = repo();
        const int antes = int(m_s->despesas(viagemId).size());
        // The fault lets the service finish the request and then loses the answer, for one
        // request. Dropping it before handling would leave nothing saved and would not test the
        // repeat.
        standin::Fault drop;
        drop.dropAfterHandling = true;
        drop.times = 1;
        // Bound to POST on "/despesas", so the GET requests that count the expenses are not
        // affected.
        m_s->fixture.setFault("POST", "/despesas", drop);
        // Made once, outside the loop. A key generated per attempt would make the retry a new
        // expense and the count would grow by two.
        const QString chave = generateIdempotencyKey();
        const auto d = nova(trip, "viagem_variavel", 250);
        // The client may resend by itself; the caller retries with the same key until an answer arrives.
        std::optional<Despesa> salva;
        // At most three attempts, ending as soon as one brings an answer. If the lost answer
        // reaches this level, await() throws, salva stays empty and the next round sends the same
        // inputs with the same key.
        for (int tentativa = 0; tentativa < 3 && !salva; ++tentativa) {
            try {
                salva = await(r->createDespesa(d, chave));
            } catch (const std::exception&) {
            }
        }
        QVERIFY(salva);
        QVERIFY(m_s->fixture.requestCount("POST", "/despesas") >= 2); // the first answer really was lost
        QCOMPARE(m_s->despesas(viagemId).size(), antes + 1);
        // The answer given to the retry must name the stored expense, not merely look like a
        // success.
        QCOMPARE(m_s->despesas(viagemId).last().toObject().value("id").toString(), salva->id);

        // Same trip, origin and amount of 250 as before; only the key is new. The count reaching
        // antes + 2 proves that the key marks a repeat, not equal contents.
        await(r->createDespesa(nova(trip, "viagem_variavel", 250), generateIdempotencyKey()));
        QCOMPARE(m_s->despesas(viagemId).size(), antes + 2);
    }

    // Each phase takes expenses only in its status; the account owner may still correct a closed trip.
    void phaseWindows_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("login");
        // The HTTP status expected: 201 for booked, 409 when the trip's status forbids this
        // origin, 422 when the origin itself is not valid for a trip.
        QTest::addColumn<int>("esperado");
        QTest::newRow("pre-departure while open") << "aberta"
                                                  << "viagem_variavel"
                                                  << "admin" << 201;
        QTest::newRow("unloading while open") << "aberta"
                                              << "viagem_descarga"
                                              << "admin" << 409;
        QTest::newRow("pre-departure at sea") << "em_viagem"
                                              << "viagem_variavel"
                                              << "admin" << 409;
        QTest::newRow("unloading after the conference") << "conferencia_fechada"
                                                        << "viagem_descarga"
                                                        << "admin" << 201;
        QTest::newRow("after arrival once sold") << "vendas_lancadas"
                                                 << "viagem_pos_chegada"
                                                 << "admin" << 201;
        // This row and the next show the owner's exception: on a closed trip admin gets 409, while
        // the owner may book even a pre-departure cost. The exception ends once the trip is
        // settled.
        QTest::newRow("closed trip, admin") << "fechada"
                                            << "viagem_pos_chegada"
                                            << "admin" << 409;
        QTest::newRow("closed trip, owner") << "fechada"
                                            << "viagem_variavel"
                                            << "dono" << 201;
        QTest::newRow("settled trip, owner") << "acertada"
                                             << "viagem_variavel"
                                             << "dono" << 409;
        // An open trip would accept a pre-departure cost, so the 422 here comes from the origin,
        // not from the status.
        QTest::newRow("no phase origin") << "aberta"
                                         << "avulsa"
                                         << "admin" << 422;
    }
    void phaseWindows() {
        QFETCH(QString, status);
        QFETCH(QString, origem);
        QFETCH(QString, login);
        QFETCH(int, esperado);
        const QJsonObject trip = m_s->trip(status);
        // Without a demo trip in this status the request would carry no trip id, and its answer
        // would say nothing about the phase rule.
        QVERIFY(!trip.isEmpty());
        // Sent raw because the comparison needs the exact status code.
        const Answer a = m_s->as(login, "POST", "/despesas", corpo(body(trip, origem, 10.0)));
        QCOMPARE(a.status, esperado);
        // The conflict message must contain the trip's status as stored, for example "em_viagem".
        // Changing the wording to a translated label would break this check.
        if (esperado == 409)
            QVERIFY(a.object().value("message").toString().contains(status));
    }

    // Who may write what, and what the service refuses to store.
    void refusals_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("metodo");
        // Kept as QJsonValue so that the JSON type survives the table: 0 stays a number and
        // "10,50" stays text.
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("esperado");
        // Rights go by action: the same login that may post an expense here is refused an edit in
        // the next row.
        QTest::newRow("master posts") << "mestre"
                                      << "POST" << QJsonValue(10.5) << "2025-03-10" << 201;
        QTest::newRow("master may not edit") << "mestre"
                                             << "PUT" << QJsonValue(10.5) << "2025-03-10" << 403;
        // DELETE sends no body, so the amount and the date of this row are placeholders that go
        // nowhere.
        QTest::newRow("finance may not delete") << "financeiro"
                                                << "DELETE" << QJsonValue() << "" << 403;
        QTest::newRow("zero amount") << "admin"
                                     << "POST" << QJsonValue(0) << "2025-03-10" << 422;
        // The service must refuse text, not convert it, even when it reads like an amount.
        QTest::newRow("amount as text") << "admin"
                                        << "POST" << QJsonValue("10,50") << "2025-03-10" << 422;
        // Well formed as a date but absent from the calendar, so a check of the pattern alone
        // would let it through.
        QTest::newRow("impossible date") << "admin"
                                         << "POST" << QJsonValue(10) << "2025-02-31" << 422;
    }
    void refusals() {
        QFETCH(QString, login);
        QFETCH(QString, metodo);
        QFETCH(QJsonValue, valor);
        QFETCH(QString, data);
        QFETCH(int, esperado);
        const QJsonObject trip = m_s->trip("aberta");
        // PUT and DELETE need a real target, so that a 403 speaks of the right and not of a
        // missing expense. first() requires the open demo trip to have at least one expense.
        const QString existente =
            m_s->despesas(trip.value("id").toString()).first().toObject().value("id").toString();
        // POST goes to the collection; the other methods go to the existing expense's own path.
        const QString path = metodo == "POST" ? QString("/despesas") : "/despesas/" + existente;
        const Answer a =
            m_s->as(login, metodo.toStdString(), path,
                    metodo == "DELETE" ? QByteArray() : corpo(body(trip, "viagem_variavel", valor, data)));
        QCOMPARE(a.status, esperado);
        // A refusal must also carry a text the app can show, not just a status code.
        if (esperado >= 400)
            QVERIFY(!a.object().value("message").toString().isEmpty());
    }

    // A boat-level expense is "pendente" only when it spends a reserve box and its author may not approve
    // cash-outs; a pending one books no payable until it is approved, any other books its open payable.
    void boatLevelStatusFollowsOriginAndApprover_data() {
        QTest::addColumn<QString>("login");
        // Whether the finance profile loses the right to approve cash-outs before the expense is
        // created.
        QTest::addColumn<bool>("semAprovar");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("status");
        QTest::newRow("admin, 13th box") << "admin" << false << "caixa_13"
                                         << "aprovada";
        QTest::newRow("finance approver, holiday box") << "financeiro" << false << "caixa_ferias"
                                                       << "aprovada";
        QTest::newRow("finance without approval, maintenance box")
            << "financeiro" << true << "caixa_manutencao"
            << "pendente";
        QTest::newRow("finance without approval, 13th box") << "financeiro" << true << "caixa_13"
                                                            << "pendente";
        // Neither a crew advance nor an owner withdrawal spends a reserve box, so the missing
        // right does not hold them back.
        QTest::newRow("finance without approval, crew advance") << "financeiro" << true << "vale_tripulacao"
                                                                << "aprovada";
        QTest::newRow("finance without approval, owner withdrawal") << "financeiro" << true << "retirada_dono"
                                                                    << "aprovada";
    }
    void boatLevelStatusFollowsOriginAndApprover() {
        QFETCH(QString, login);
        QFETCH(bool, semAprovar);
        QFETCH(QString, origem);
        QFETCH(QString, status);
        if (semAprovar)
            financeiroSemAprovarSaida();
        // Counted before the creation, to show later whether a payable was added. The count is
        // exact while the payables fit in one page of 1000.
        const int contasAntes = m_s->as("admin", "GET", "/contas-pagar?page=1&size=1000")
                                    .object()
                                    .value("items")
                                    .toArray()
                                    .size();
        // Created under the row's login, because the author's rights decide the status. The
        // permission change above has to come first.
        const Despesa criada =
            await(repo(login)->createDespesa(avulsa(origem, 321.5), generateIdempotencyKey()));
        QCOMPARE(criada.status.toJson(), status);
        QVERIFY(!criada.viagemId);
        QCOMPARE(criada.origem, std::optional<QString>(origem));
        const QJsonObject listada = despesaListada(criada.id);
        const int contasDepois = m_s->as("admin", "GET", "/contas-pagar?page=1&size=1000")
                                     .object()
                                     .value("items")
                                     .toArray()
                                     .size();
        if (status == "pendente") {
            // isNull() is true for an explicit JSON null but not for a missing field. The check
            // therefore also fails if the expense is not in the list at all, where a test for an
            // empty string would pass.
            QVERIFY(listada.value("conta_pagar_id").isNull());
            QCOMPARE(contasDepois, contasAntes);
        } else {
            // A reserve box pays its approved expense at once; any other waits for the main box.
            const bool daReserva = origem.startsWith("caixa_");
            const QJsonObject conta = m_s->contaPagar(listada.value("conta_pagar_id").toString());
            QCOMPARE(conta.value("status").toString(), daReserva ? QString("paga") : QString("aberta"));
            QCOMPARE(conta.value("valor").toDouble(), 321.5);
            // With caixa_13 the payable of 321.5 is paid in full at creation; with vale_tripulacao
            // the paid amount is still 0.
            QCOMPARE(conta.value("valor_pago").toDouble(), daReserva ? 321.5 : 0.0);
            QCOMPARE(contasDepois, contasAntes + 1);
        }
    }

    // The hub's "+ Nova" (financeiro/lancar_despesa) and the stand-alone screen (despesa-avulsa/lancar) both
    // enter boat-level expenses: either right is enough, neither is refused.
    void boatLevelCreationTakesEitherRight_data() {
        // The complete permission map as JSON text, written over the finance profile's map before
        // the request.
        QTest::addColumn<QString>("mapa");
        QTest::addColumn<bool>("aceita");
        // A right left out of the map falls back to the role's default: each row states both.
        QTest::newRow("hub right")
            << R"({"financeiro": {"financeiro": {"lancar_despesa": true}, "despesa-avulsa": {"lancar": false}}})"
            << true;
        QTest::newRow("list right")
            << R"({"financeiro": {"financeiro": {"lancar_despesa": false}, "despesa-avulsa": {"lancar": true}}})"
            << true;
        QTest::newRow("neither")
            << R"({"financeiro": {"financeiro": {"lancar_despesa": false}, "despesa-avulsa": {"lancar": false}}})"
            << false;
    }
    void boatLevelCreationTakesEitherRight() {
        QFETCH(QString, mapa);
        QFETCH(bool, aceita);
        // Done before the repository is created, so the finance user acts under the row's rights
        // from the first request.
        m_s->fixture.server().store().exec("UPDATE perfis SET permissoes = ? WHERE codigo = 'financeiro'",
                                           {mapa});
        auto r = repo("financeiro");
        if (aceita) {
            // A crew advance does not depend on the cash-out right, so "aprovada" here reflects
            // the right to create and nothing else.
            QCOMPARE(await(r->createDespesa(avulsa("vale_tripulacao", 40, "Vale"), generateIdempotencyKey()))
                         .status.toJson(),
                     QString("aprovada"));
        } else {
            const QString erro = errorText(awaitError(
                r->createDespesa(avulsa("vale_tripulacao", 40, "Vale"), generateIdempotencyKey())));
            QVERIFY2(!erro.isEmpty(), "refused");
        }
    }

    // One key per opening of the sheet: a retry with it books nothing twice, the same key with changed inputs
    // is refused with the service's message, and a new key books a second expense.
    void boatLevelCreationIsIdempotent() {
        auto r = repo();
        const QString chave = generateIdempotencyKey();
        // avulsa() returns equal inputs for equal arguments, so these two calls differ in nothing,
        // the key included. The second must return the first expense's id.
        const Despesa primeira = await(r->createDespesa(avulsa("vale_tripulacao", 80, "Vale"), chave));
        const Despesa repetida = await(r->createDespesa(avulsa("vale_tripulacao", 80, "Vale"), chave));
        QCOMPARE(repetida.id, primeira.id);
        // Same key, but 95 instead of 80. Returning the first expense would hide from the user
        // that the new amount was not saved, so an error is expected, and its message must mention
        // the key ("chave").
        const QString erro =
            errorText(awaitError(r->createDespesa(avulsa("vale_tripulacao", 95, "Vale"), chave)));
        QVERIFY2(erro.contains("chave"), qPrintable(erro));
        // The original 80 again under a fresh key: a second, equal expense is legitimate and gets
        // its own id.
        const Despesa outra =
            await(r->createDespesa(avulsa("vale_tripulacao", 80, "Vale"), generateIdempotencyKey()));
        QVERIFY(outra.id != primeira.id);
    }

    // The "/manual" routes edit and delete a boat-level expense; its open payable follows the edit and goes
    // with the deletion, while a payable with a payment stays on the ledger.
    void boatLevelEditAndDelete() {
        auto r = repo();
        // Admin may approve cash-outs, so this reserve expense is approved at creation and has a
        // payable from the start. The id is read before the edit to follow that payable through
        // it.
        const Despesa criada = await(r->createDespesa(avulsa("caixa_13", 500), generateIdempotencyKey()));
        const QString contaId = despesaListada(criada.id).value("conta_pagar_id").toString();
        // Changes the box, the description, the amount and the date in one call. The payable must
        // show the new amount, date and description under its old id.
        const Despesa editada = await(r->updateDespesaAvulsa(criada.id, criada.barcoId, "Caixa Férias",
                                                             "Pedro", 612.4, "2026-04-01", "caixa_ferias"));
        QCOMPARE(editada.valor.valor(), 612.4);
        QCOMPARE(editada.origem, std::optional<QString>("caixa_ferias"));
        QCOMPARE(editada.status.toJson(), QString("aprovada"));
        QJsonObject conta = m_s->contaPagar(contaId);
        QCOMPARE(conta.value("valor").toDouble(), 612.4);
        QCOMPARE(conta.value("vencimento").toString(), QString("2026-04-01"));
        QCOMPARE(conta.value("descricao").toString(), QString("Pedro"));
        await(r->deleteDespesaAvulsa(criada.id, generateIdempotencyKey()));
        // Both sides are checked, because a deletion that removed just the expense would leave a
        // debt with no origin.
        QVERIFY(despesaListada(criada.id).isEmpty());
        QVERIFY(m_s->contaPagar(contaId).isEmpty());

        // An owner withdrawal spends no reserve box, so its payable begins open and the payment
        // below is the one thing that sets it apart.
        const Despesa paga = await(
            r->createDespesa(avulsa("retirada_dono", 300, "Retirada do dono"), generateIdempotencyKey()));
        const QString contaPaga = despesaListada(paga.id).value("conta_pagar_id").toString();
        // Records the payment directly in the store. Paid amount and status are set together, so
        // the payable is consistently paid in full: 300 of 300.
        m_s->fixture.server().store().exec(
            "UPDATE contas_pagar SET valor_pago = 300, status = 'paga' WHERE id = ?", {contaPaga});
        // Paid: the expense stays with its payable until the payment is undone.
        const QString erro =
            testsupport::errorText(awaitError(r->deleteDespesaAvulsa(paga.id, generateIdempotencyKey())));
        QVERIFY2(erro.contains("pagamento"), qPrintable(erro));
        // The refused deletion must have changed nothing: the expense is still listed and its
        // payable still paid.
        QVERIFY(!despesaListada(paga.id).isEmpty());
        QCOMPARE(m_s->contaPagar(contaPaga).value("status").toString(), QString("paga"));
    }

    // Reserve money leaves a box only with an approver's consent, edits included. An edit by a user who may
    // not approve cash-outs that would take more of a box (a box it did not spend, or more of it) sends the
    // expense back to wait: no outflow, no payable, approvable as a new one. Lowering it or leaving the
    // boxes stays free. A pending expense moved out of the boxes has nothing to approve: it is booked with
    // its open payable and is no longer pending.
    void reserveEditNeedsAnApprover_data() {
        // If true, the finance user creates the expense without the right to approve; if false,
        // admin creates it and it starts approved.
        QTest::addColumn<bool>("criadaPendente");
        QTest::addColumn<bool>("editorAprova");
        QTest::addColumn<QString>("de");
        QTest::addColumn<double>("valorDe");
        QTest::addColumn<QString>("para");
        QTest::addColumn<double>("valorPara");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("saida");  // what leaves the box of "para" after the edit
        QTest::addColumn<QString>("conta"); // the payable's status after the edit; empty: none

        // From 850 to 20000 in the same box takes 19150 more, so the whole expense goes back to
        // waiting: the 850 already taken is returned and the payable disappears.
        QTest::newRow("no approval, 13th raised")
            << false << false << "caixa_13" << 850.0 << "caixa_13" << 20000.0 << "pendente" << 0.0 << "";
        QTest::newRow("no approval, 13th lowered")
            << false << false << "caixa_13" << 850.0 << "caixa_13" << 300.0 << "aprovada" << 300.0 << "paga";
        // One cent under the old amount, the closest case to the limit that must still pass
        // without an approver.
        QTest::newRow("no approval, 13th kept, by a cent less")
            << false << false << "caixa_13" << 850.0 << "caixa_13" << 849.99 << "aprovada" << 849.99
            << "paga";
        QTest::newRow("no approval, crew advance moved into the maintenance box")
            << false << false << "vale_tripulacao" << 400.0 << "caixa_manutencao" << 9000.0 << "pendente"
            << 0.0 << "";
        // The total falls from 850 to 100, yet the holiday box had given nothing before. The
        // comparison is made per box, so any amount from a new box needs consent.
        QTest::newRow("no approval, another box for less")
            << false << false << "caixa_13" << 850.0 << "caixa_ferias" << 100.0 << "pendente" << 0.0 << "";
        // The same 850, but no longer reserve money: the outflow is undone and the payable is
        // open, to be paid from the main box.
        QTest::newRow("no approval, 13th moved out to a crew advance")
            << false << false << "caixa_13" << 850.0 << "vale_tripulacao" << 850.0 << "aprovada" << 0.0
            << "aberta";
        QTest::newRow("approver, 13th raised") << false << true << "caixa_13" << 850.0 << "caixa_13"
                                               << 20000.0 << "aprovada" << 20000.0 << "paga";
        QTest::newRow("approver, crew advance moved into the maintenance box")
            << false << true << "vale_tripulacao" << 400.0 << "caixa_manutencao" << 9000.0 << "aprovada"
            << 9000.0 << "paga";
        QTest::newRow("pending, moved out to a crew advance")
            << true << false << "caixa_manutencao" << 100.0 << "vale_tripulacao" << 100.0 << "aprovada" << 0.0
            << "aberta";
        // Nothing had left the box while the expense was waiting, so raising it from 100 to 900
        // keeps it pending and no money moves.
        QTest::newRow("pending, raised within its box")
            << true << false << "caixa_manutencao" << 100.0 << "caixa_manutencao" << 900.0 << "pendente"
            << 0.0 << "";
    }
    void reserveEditNeedsAnApprover() {
        QFETCH(bool, criadaPendente);
        QFETCH(bool, editorAprova);
        QFETCH(QString, de);
        QFETCH(double, valorDe);
        QFETCH(QString, para);
        QFETCH(double, valorPara);
        QFETCH(QString, status);
        QFETCH(double, saida);
        QFETCH(QString, conta);
        if (criadaPendente)
            financeiroSemAprovarSaida();
        // Admin as author makes the starting status "aprovada" for boxes and crew advances alike.
        // The finance user without the right gives "pendente", since the rows that ask for it
        // start from a box.
        const Despesa criada = await(repo(criadaPendente ? "financeiro" : "admin")
                                         ->createDespesa(avulsa(de, valorDe), generateIdempotencyKey()));
        QCOMPARE(criada.status.toJson(), criadaPendente ? QString("pendente") : QString("aprovada"));
        // Empty for an expense created pending, since it has no payable yet.
        const QString contaAntes = despesaListada(criada.id).value("conta_pagar_id").toString();
        // Set after the creation, because the rule under test looks at the editor's rights, not
        // the author's. The empty map in the other branch falls back to the role's defaults, and
        // the approver rows count on these including the right to approve cash-outs.
        if (!editorAprova)
            financeiroSemAprovarSaida();
        else
            m_s->fixture.server().store().exec(
                "UPDATE perfis SET permissoes = '{}' WHERE codigo = 'financeiro'");

        // The edit is made by the finance user in each row, even when admin created the expense.
        // The date is counted from companyToday(), so it lies ten days ahead whenever the test
        // runs.
        const Despesa editada =
            await(repo("financeiro")
                      ->updateDespesaAvulsa(criada.id, criada.barcoId, "Categoria", "Beneficiário", valorPara,
                                            companyToday().addDays(10).toString(Qt::ISODate), para));
        QCOMPARE(editada.status.toJson(), status);
        QCOMPARE(editada.valor.valor(), valorPara);
        QCOMPARE(editada.origem, std::optional<QString>(para));

        // Reads the cash movements in the store, because the expense's own fields do not show
        // whether money left a box.
        const auto saidas =
            m_s->fixture.server().store().query("SELECT origem, valor FROM movimentos_caixa WHERE "
                                                "referencia_tipo = 'despesa' AND referencia_id = ?",
                                                {criada.id});
        // One movement at most. An approver raising 850 to 20000 must leave a single outflow of
        // 20000, neither the old 850 beside it nor an extra one for the difference.
        QCOMPARE(int(saidas.size()), saida > 0 ? 1 : 0);
        if (saida > 0) {
            // After a change of box the outflow must belong to the new one.
            QCOMPARE(saidas.front().value("origem").toString(), para);
            QCOMPARE(saidas.front().value("valor").toDouble(), saida);
        }
        // Looked up again, since the edit may have removed the payable or created the first one.
        const QString contaId = despesaListada(criada.id).value("conta_pagar_id").toString();
        if (conta.isEmpty()) {
            QVERIFY2(contaId.isEmpty(), qPrintable(contaId));
            // A row that started approved had a payable, and it must be gone from the ledger, not
            // just unlinked from the expense. A row that started pending has none to look for.
            if (!contaAntes.isEmpty())
                QVERIFY(m_s->contaPagar(contaAntes).isEmpty());
        } else {
            const QJsonObject c = m_s->contaPagar(contaId);
            QCOMPARE(c.value("status").toString(), conta);
            QCOMPARE(c.value("valor").toDouble(), valorPara);
        }

        // Waiting, it is on the approvals list and an approver books it as a new one; otherwise there is
        // nothing to decide, whichever box it is in now: approving or refusing it is a conflict (409), never
        // an expense not found.
        bool listada = false;
        // Asks the service for pending expenses and remembers a match with "or", so entries after
        // it cannot reset the flag.
        for (const QJsonValue& v : m_s->as("admin", "GET", "/despesas?page=1&size=1000&status=pendente")
                                       .object()
                                       .value("items")
                                       .toArray())
            listada = listada || v.toObject().value("id").toString() == criada.id;
        QCOMPARE(listada, status == "pendente");
        // Must come before the next step, which dereferences this optional.
        QVERIFY(editada.versao);
        // Sends the version returned by the edit, so the approval refers to the expense as just
        // edited. For a pending expense this request really approves it, which the last block of
        // the test depends on.
        const Answer aprovacao = m_s->as("admin", "POST", "/despesas/" + criada.id + "/aprovar",
                                         corpo({{"versao", double(*editada.versao)}}));
        QCOMPARE(aprovacao.status, status == "pendente" ? 200 : 409);
        if (status != "pendente") {
            QCOMPARE(aprovacao.object().value("message").toString(),
                     QStringLiteral("Esta despesa não está pendente de aprovação."));
            // Refusing must fail just like approving, with the same text, so the user gets one
            // explanation for both.
            const Answer recusa = m_s->as("admin", "POST", "/despesas/" + criada.id + "/recusar");
            QCOMPARE(recusa.status, 409);
            QCOMPARE(recusa.object().value("message").toString(),
                     aprovacao.object().value("message").toString());
        }
        if (status == "pendente") {
            // The same query gave no rows before the approval. Now there is one movement with the
            // edited amount, for example 20000 for the raised 13th box and not the earlier 850.
            const auto depois = m_s->fixture.server().store().query(
                "SELECT valor FROM movimentos_caixa WHERE referencia_tipo = 'despesa' AND referencia_id = ?",
                {criada.id});
            QCOMPARE(int(depois.size()), 1);
            QCOMPARE(depois.front().value("valor").toDouble(), valorPara);
        }
    }

    // Who may write a boat-level expense, and which route may change which kind of expense.
    void boatLevelRefusals_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QString>("alvo"); // "avulsa", "viagem" or "nova"
        // Chooses the route: "/manual" for boat-level expenses, empty for the trip route.
        QTest::addColumn<QString>("sufixo");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<int>("esperado");
        // The same login gets 201 for a trip expense in refusals_data(), so the 403 here comes
        // from the missing trip.
        QTest::newRow("master may post to a trip, not to the boat") << "mestre"
                                                                    << "POST"
                                                                    << "nova"
                                                                    << ""
                                                                    << "caixa_13" << 403;
        QTest::newRow("finance may not delete") << "financeiro"
                                                << "DELETE"
                                                << "avulsa"
                                                << "/manual"
                                                << "" << 403;
        QTest::newRow("finance may edit") << "financeiro"
                                          << "PUT"
                                          << "avulsa"
                                          << "/manual"
                                          << "caixa_13" << 200;
        // Mirror of the "no phase origin" row in phaseWindows_data(): a trip origin without a trip
        // is invalid input, hence 422 and not 409.
        QTest::newRow("an origin of no boat-level kind") << "admin"
                                                         << "POST"
                                                         << "nova"
                                                         << ""
                                                         << "viagem_variavel" << 422;
        // Admin has the right, so this row and the ones below isolate the mismatch between route
        // and kind of expense. It is answered as a conflict, and the expense must be changed
        // through its own route.
        QTest::newRow("the manual edit refuses a trip expense") << "admin"
                                                                << "PUT"
                                                                << "viagem"
                                                                << "/manual"
                                                                << "caixa_13" << 409;
        QTest::newRow("the manual delete refuses a trip expense") << "admin"
                                                                  << "DELETE"
                                                                  << "viagem"
                                                                  << "/manual"
                                                                  << "" << 409;
        QTest::newRow("the trip delete refuses a boat-level expense") << "admin"
                                                                      << "DELETE"
                                                                      << "avulsa"
                                                                      << ""
                                                                      << "" << 409;
        QTest::newRow("the trip edit refuses a boat-level expense") << "admin"
                                                                    << "PUT"
                                                                    << "avulsa"
                                                                    << ""
                                                                    << "caixa_13" << 409;
    }
    void boatLevelRefusals() {
        QFETCH(QString, login);
        QFETCH(QString, metodo);
        QFETCH(QString, alvo);
        QFETCH(QString, sufixo);
        QFETCH(QString, origem);
        QFETCH(int, esperado);
        const QJsonObject trip = m_s->trip("aberta");
        // Created by admin in each row, so the target exists whatever the tested login may do.
        const Despesa existente =
            await(repo()->createDespesa(avulsa("caixa_13", 50), generateIdempotencyKey()));
        // Taken from the demo data; the open trip must have at least one expense for first() to be
        // valid.
        const QString deViagem =
            m_s->despesas(trip.value("id").toString()).first().toObject().value("id").toString();
        // Stays as it is for "nova". For the boat-level target with the manual suffix it becomes
        // "/despesas/", the id, then "/manual".
        QString path = "/despesas";
        if (alvo != "nova")
            path += "/" + (alvo == "avulsa" ? existente.id : deViagem) + sufixo;
        // Has no "viagem_id", so a POST with it asks for a boat-level expense. The DELETE rows do
        // not send it.
        const QJsonObject b{{"barco_id", trip.value("barco_id")},
                            {"categoria", "Caixa 13º"},
                            {"descricao", "Pedro"},
                            {"valor", 75.0},
                            {"data", "2026-03-01"},
                            {"origem", origem}};
        const Answer a =
            m_s->as(login, metodo.toStdString(), path, metodo == "DELETE" ? QByteArray() : corpo(b));
        QCOMPARE(a.status, esperado);
        if (esperado >= 400)
            QVERIFY(!a.object().value("message").toString().isEmpty());
    }

    // The statement sums every expense of the trip to the cent and follows each write.
    void statementFollowsTheWrites() {
        // A trip in this status accepts after-arrival costs, so both creations below are allowed.
        const QJsonObject trip = m_s->trip("vendas_lancadas");
        const QString viagemId = trip.value("id").toString();
        const QJsonObject antes = m_s->dre(viagemId);
        const double despesasAntes = antes.value("total_despesas").toDouble();
        auto r = repo();
        // Amounts chosen because 0.1 + 0.2 is not exactly 0.3 in binary floating point; the
        // statement has to come out in whole cents.
        const Despesa a =
            await(r->createDespesa(nova(trip, "viagem_pos_chegada", 0.1), generateIdempotencyKey()));
        await(r->createDespesa(nova(trip, "viagem_pos_chegada", 0.2), generateIdempotencyKey()));
        QJsonObject depois = m_s->dre(viagemId);
        // Expected total rounded to cents: starting from 100.00, for instance, it would be 100.30.
        QCOMPARE(depois.value("total_despesas").toDouble(), std::round((despesasAntes + 0.3) * 100) / 100);
        // Built from the totals in the same answer, so it checks that the statement agrees with
        // itself: result equals income minus expenses.
        QCOMPARE(depois.value("resultado").toDouble(),
                 std::round(
                     (depois.value("total_receitas").toDouble() - depois.value("total_despesas").toDouble()) *
                     100) /
                     100);
        for (const char* lista : {"receitas", "despesas_variaveis", "despesas_fixas"})
            QVERIFY2(depois.value(lista).isArray(), lista);
        // After-arrival costs appear among the variable expenses, newest last, so the last entry
        // is the 0.2 just booked.
        QCOMPARE(depois.value("despesas_variaveis").toArray().last().toObject().value("valor").toDouble(),
                 0.2);
        // Deletes the first of the two, so exactly 0.2 must remain above the starting total. A
        // total that only ever grew would fail here.
        await(r->deleteDespesa(a.id, generateIdempotencyKey()));
        QCOMPARE(m_s->dre(viagemId).value("total_despesas").toDouble(),
                 std::round((despesasAntes + 0.2) * 100) / 100);
    }

    // A new trip goes to sea only after a pre-departure expense.
    void releaseNeedsAPreDepartureExpense() {
        const QJsonObject aberta = m_s->trip("aberta");
        // A trip just created has no expenses, which the first release attempt needs. The open
        // demo trip lends only its boat.
        const Answer criada =
            m_s->as("admin", "POST", "/viagens", corpo({{"barco_id", aberta.value("barco_id")}}));
        QCOMPARE(criada.status, 201);
        const QJsonObject trip = criada.object();
        const QString path = "/viagens/" + trip.value("id").toString() + "/iniciar";
        const Answer recusada = m_s->as("admin", "POST", path);
        QCOMPARE(recusada.status, 409);
        // Compared as a whole, so rewording this message on the service breaks the test.
        QCOMPARE(recusada.object().value("message").toString(),
                 QString("Lance as despesas pré-saída antes de liberar produção"));
        // The trip object is the creation's answer, which must therefore include "id" and
        // "barco_id" for body() to use.
        QCOMPARE(m_s->as("admin", "POST", "/despesas", corpo(body(trip, "viagem_variavel", 80.0))).status,
                 201);
        // Exactly the request refused above. The expense booked in between is the only difference.
        const Answer liberada = m_s->as("admin", "POST", path);
        QCOMPARE(liberada.status, 200);
        QCOMPARE(liberada.object().value("status").toString(), QString("em_viagem"));
    }

    // The trip's whole road on the service through the app's repositories: created, its pre-departure cost,
    // production released, a haul saved, production closed, the conference confirmed, a sale entered and the
    // sales finished, and the trip closed with its return date.
    void mainRoadEndToEnd() {
        auto viagens = std::make_shared<HttpViagemRepository>(m_s->clientAs("admin"));
        auto financeiro = repo();
        const QString barcoId = m_s->trip("aberta").value("barco_id").toString();
        const Viagem trip = await(viagens->create(barcoId, IdempotencyKey::generate()));
        QCOMPARE(trip.status.toJson(), QString("aberta"));
        // The trip was created just above, so a 404 is read as a service without the sales route.
        // The test is then skipped, not failed.
        if (m_s->as("admin", "GET", "/viagens/" + trip.id + "/vendas").status == 404)
            QSKIP("this service does not keep sales yet");

        // A fresh trip without a pre-departure cost must not be released; the same call succeeds
        // after the expense below.
        QVERIFY(awaitError(viagens->iniciar(trip.id, IdempotencyKey::generate())));
        // Holds the two fields nova() reads, because the repository returned a Viagem and not
        // JSON.
        QJsonObject t{{"id", trip.id}, {"barco_id", barcoId}};
        await(financeiro->createDespesa(nova(t, "viagem_variavel", 500), generateIdempotencyKey()));
        QCOMPARE(await(viagens->iniciar(trip.id, IdempotencyKey::generate())).status.toJson(),
                 QString("em_viagem"));

        // The haul is saved while the trip is at sea, before production closes. Its 10 units are
        // the number the conference later confirms.
        Largada largada;
        largada.tripulacao = {{"Atum", 10.0}};
        await(viagens->registrarLargada(trip.id, largada, IdempotencyKey::generate()));
        QCOMPARE(await(viagens->encerrarProducao(trip.id, IdempotencyKey::generate())).status.toJson(),
                 QString("descarregando"));

        Conferencia conferencia;
        conferencia.data = "2025-03-10";
        ConferenciaItem item;
        item.peixe = "Atum";
        // Entered and counted quantities are equal, so this road has no difference to settle.
        item.qtdLancada = 10;
        item.qtdConferida = 10;
        conferencia.itens = {item};
        await(viagens->registrarConferencia(trip.id, conferencia, IdempotencyKey::generate()));
        // Read again from the service, to check the stored status and not just that the call
        // succeeded.
        QCOMPARE(await(viagens->get(trip.id)).status.toJson(), QString("conferencia_fechada"));

        VendaEnvio venda;
        venda.data = "2025-03-11";
        venda.compradorId = m_s->idDe("compradores", "Peixaria Central");
        VendaItemEnvio linha;
        linha.peixeId = m_s->idDe("peixes", "Atum");
        // Income comes from the weight: 100 kg at 28.5 gives the 2850.0 expected at the end.
        // Multiplying by the 10 units would give 285.
        linha.quantidade = 10;
        linha.quantidadeKg = 100;
        linha.precoKg = Dinheiro(28.5);
        venda.itens = {linha};
        await(viagens->createVenda(trip.id, venda, IdempotencyKey::generate()));
        QCOMPARE(await(viagens->fecharVendas(trip.id, FechamentoVendas{}, IdempotencyKey::generate()))
                     .status.toJson(),
                 QString("vendas_lancadas"));

        // Possible only now: finishing the sales opened the after-arrival phase. It has to be
        // booked before the trip closes, since admin may not add it afterwards.
        await(financeiro->createDespesa(nova(t, "viagem_pos_chegada", 120.4), generateIdempotencyKey()));
        const Viagem fechada = await(viagens->fechar(trip.id, "2025-03-12", IdempotencyKey::generate()));
        QCOMPARE(fechada.status.toJson(), QString("fechada"));
        QCOMPARE(fechada.dataRetorno, std::optional<QString>("2025-03-12"));
        const QJsonObject dre = m_s->dre(trip.id);
        // 500 before departure plus 120.4 after arrival makes 620.4, and 2850.0 minus 620.4 leaves
        // the result of 2229.6.
        QCOMPARE(dre.value("total_despesas").toDouble(), 620.4);
        QCOMPARE(dre.value("total_receitas").toDouble(), 2850.0);
        QCOMPARE(dre.value("resultado").toDouble(), 2229.6);
    }
};

// Supplies main() with the Qt application that the tests run in. The .moc include after it is
// needed because a class with Q_OBJECT is defined in this .cpp; without it the meta-object code,
// which also lets QTest find the private slots, would be missing at link time.
QTEST_MAIN(TstDespesasStandin)
#include "tst_despesas_standin.moc"
