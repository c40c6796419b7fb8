#include "await_util.h"
#include "features/viagens/data/http_viagem_repository.h"
#include "features/viagens/data/models/conferencia_item.h"
#include "features/viagens/data/models/largada.h"
#include "features/viagens/data/producao_previsao.h"
#include "standin/standin_client.h"
#include "viagens_standin_setup.h"

#include <QJsonArray>
#include <QTest>

using viagens_test::await;
using viagens_test::errorText;
using viagens_test::waitForError;

// Hauls, forecast and conference against the stand-in, through the app's own repository.
class TstProducaoStandin : public QObject {
    Q_OBJECT

    std::unique_ptr<ViagensStandinSetup> m_s;
    std::shared_ptr<HttpViagemRepository> repo(const QString& role = "admin") {
        return std::make_shared<HttpViagemRepository>(m_s->clientAs(role));
    }
    // Looks the trip up as admin whatever role the test then writes with. The result is an empty
    // string when no trip has that status.
    QString tripWith(const QString& status) {
        const auto all = await(fetchAllViagens(repo(), QString("b1"), status));
        return all.isEmpty() ? QString() : all.first().id;
    }
    // A haul with a single species, which keeps the expected sizes below easy to follow.
    static LargadaEntry haul(int numero, const QString& peixe, double qtd) {
        return LargadaEntry(numero, {.peixes = QList<PeixeEntry>{PeixeEntry(peixe, qtd)}});
    }

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function and each data row, so a status,
    // owner flag or fault set in one row goes away with its setup object.
    void init() { m_s = std::make_unique<ViagensStandinSetup>(); }
    void cleanup() { m_s.reset(); }

    // The first create is saved but its answer is lost: the retry carries the same key and books nothing
    // new; after the success the entry's next create is a new intent.
    void haulSavedAfterFailedAttemptIsBookedOnce() {
        const QString id = tripWith("em_viagem");
        QVERIFY(!id.isEmpty());
        auto r = repo("mestre");
        LargadaEntry e = haul(1, "Atum", 12);
        const QString path = "/viagens/" + id + "/largada";
        // With times at 1 the fault hits one request, so a later attempt can get its answer.
        standin::Fault drop;
        drop.dropAfterHandling = true;
        drop.times = 1;
        m_s->fixture.setFault("POST", path, drop);

        const Largada body = buildLargadaPayload(e, "2025-03-10");
        std::optional<Largada> salva;
        // At most three attempts, all with the same body and key, ending at the first answer
        // received. If none gets through, salva stays empty and the check after the loop fails.
        for (int tentativa = 0; tentativa < 3 && !salva; ++tentativa) {
            try {
                salva = await(r->registrarLargada(id, body, IdempotencyKey(e.idempotencyKey)));
            } catch (const std::exception&) {
                // the entry keeps its key for the retry
            }
        }
        QVERIFY(salva && salva->id);
        e.aplicarSalvamento(*salva, body);
        QVERIFY(m_s->fixture.requestCount("POST", path) >= 2); // the first answer really was lost
        QCOMPARE(await(r->listLargadas(id)).size(), 1);

        // The saved haul has number 1, so this one gets 2, which comes back below as the text
        // "Largada 2". Being a new entry it has a key of its own; with the first key it would
        // count as a resend of the first haul.
        LargadaEntry segunda = haul(proximoNumeroLargada({e}), "Dourado", 4);
        QVERIFY(segunda.idempotencyKey != e.idempotencyKey);
        await(r->registrarLargada(id, buildLargadaPayload(segunda, "2025-03-11"),
                                  IdempotencyKey(segunda.idempotencyKey)));
        const QList<Largada> lista = await(r->listLargadas(id));
        QCOMPARE(lista.size(), 2);
        QCOMPARE(lista[1].observacoes, std::optional<QString>("Largada 2"));
        QCOMPARE(largadaFromApi(1, lista[1]).peixes[0].peixe, QString("Dourado"));
    }

    // Writes follow the trip's status: at sea for everyone who may enter production, while unloading for
    // an administrator only, refused with the service's message otherwise.
    void haulWritesFollowTheStatusWindows_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("at sea") << "em_viagem"
                                << "mestre" << true;
        QTest::newRow("unloading, admin") << "descarregando"
                                          << "admin" << true;
        QTest::newRow("unloading, not admin") << "descarregando"
                                              << "mestre" << false;
        QTest::newRow("open") << "aberta"
                              << "admin" << false;
        QTest::newRow("conference closed") << "conferencia_fechada"
                                           << "admin" << false;
        QTest::newRow("closed, not owner") << "fechada"
                                           << "admin" << false;
        // Being the account's owner opens a closed trip, which the admin role does not. The last
        // row shows the limit: the owner flag does not open a trip that is unloading.
        QTest::newRow("closed, owner") << "fechada"
                                       << "dono" << true;
        QTest::newRow("unloading, owner not admin") << "descarregando"
                                                    << "dono" << false;
    }
    void haulWritesFollowTheStatusWindows() {
        QFETCH(QString, status);
        QFETCH(QString, role);
        QFETCH(bool, aceita);
        const QString id = tripWith(status);
        // "dono" is a marker of this table and is never sent as a role. It turns into the flag on
        // u-socio plus the role "socio", and the flag has to be in the store before the haul is
        // sent.
        if (role == "dono") { // the account's owner, in a role that is not the admin one
            m_s->fixture.server().store().exec(
                "UPDATE usuarios SET is_account_owner = 1 WHERE id = 'u-socio'");
            role = "socio";
        }
        auto r = repo(role);
        // waitForError() gives an empty result when the call succeeds, so accepted and refused
        // rows share this one call.
        const auto erro = waitForError(r->registrarLargada(
            id, buildLargadaPayload(haul(1, "Atum", 2), "2025-03-10"), IdempotencyKey::generate()));
        if (aceita) {
            QVERIFY2(!erro, qPrintable(errorText(erro)));
            return;
        }
        QVERIFY(erro);
        // The refusal has to carry the raw status value, such as "aberta", so another kind of
        // error does not pass for the expected one.
        QVERIFY2(errorText(erro).contains(status), qPrintable(errorText(erro)));
    }

    void haulUpdateAndDelete() {
        const QString id = tripWith("em_viagem");
        auto r = repo();
        LargadaEntry e = haul(1, "Atum", 2);
        const Largada body = buildLargadaPayload(e, "2025-03-10");
        // The saved answer must be applied before going on: the update and the delete below both
        // dereference e.id, which a newly built entry has no value for.
        e.aplicarSalvamento(await(r->registrarLargada(id, body, IdempotencyKey(e.idempotencyKey))), body);
        e.peixes.append(PeixeEntry("Corvina", 5));
        const Largada atualizada = await(r->updateLargada(id, *e.id, buildLargadaPayload(e, "2025-03-10")));
        // Corvina was appended to Atum, so the answer is expected with two tripulacao elements
        // where the first save had one species.
        QCOMPARE(atualizada.tripulacao.size(), 2);
        QCOMPARE(atualizada.data, std::optional<QString>("2025-03-10"));
        QVERIFY(!waitForError(r->deleteLargada(id, *e.id, IdempotencyKey::generate())));
        QVERIFY(await(r->listLargadas(id)).isEmpty());
    }

    void forecastReadsCommaTextsAndLeavesOneSpeciesOut() {
        // Species are looked up by lower-case name. The one left out is tested with contains(),
        // since absence has to be told apart from a forecast of zero.
        const PrevisaoMapa m = parsePrevisoes(await(repo()->getProducaoPrevisao(tripWith("em_viagem"))));
        QVERIFY(m.contains("atum"));
        QVERIFY(m.value("dourado").pesoMedioKg > 0); // sent as a comma text
        QVERIFY(!m.contains("corvina"));
    }

    // Closing production needs a saved haul; confirm, edit and reopen move the trip and keep the date.
    void productionCloseAndConferenceCycle() {
        const QString id = tripWith("em_viagem");
        auto r = repo();
        // This must run while the trip has no haul; the same call succeeds further down, once one
        // is saved.
        const QString semLargada =
            errorText(waitForError(r->encerrarProducao(id, IdempotencyKey::generate())));
        QVERIFY2(semLargada.contains("largada"), qPrintable(semLargada));

        const LargadaEntry e = haul(1, "Atum", 10);
        await(
            r->registrarLargada(id, buildLargadaPayload(e, "2025-03-10"), IdempotencyKey(e.idempotencyKey)));
        QCOMPARE(await(r->encerrarProducao(id, IdempotencyKey::generate())).status.toJson(),
                 QString("descarregando"));

        // A trip without a conference gives an empty result and not an error, which await() would
        // throw.
        QVERIFY(!await(r->getConferencia(id)));
        // The lines to check come from the hauls added up per species: one haul of 10 Atum gives
        // one line.
        QList<ItemConferencia> itens = itensFromAcumulado(buildAcumulado(await(r->listLargadas(id))));
        QCOMPARE(itens.size(), 1);
        // 9 counted against 10 produced is a difference, so the line gets a justification too.
        itens[0].qtdTexto = "9";
        itens[0].justificativaTexto = "um quebrado";
        itens[0].conferido = true;
        // A confirm resent with its key after a lost answer is the same confirm, not a refusal.
        const IdempotencyKey chave = IdempotencyKey::generate();
        // With no stored date the last argument becomes the conference's date. The edit below
        // passes the stored date as well, and then 2025-03-12 wins over 2025-04-01.
        const Conferencia corpo = conferenciaBody(itens, std::nullopt, "2025-03-12");
        await(r->registrarConferencia(id, corpo, chave));
        QVERIFY(!waitForError(r->registrarConferencia(id, corpo, chave)));
        QCOMPARE(await(r->get(id)).status.toJson(), QString("conferencia_fechada"));

        const Conferencia stored = *await(r->getConferencia(id));
        QCOMPARE(stored.data, QString("2025-03-12"));
        QList<ItemConferencia> editados = itensFromConferencia(stored);
        QCOMPARE(editados[0].qtdTexto, QString("9"));
        editados[0].qtdTexto = "10";
        const Conferencia depois =
            await(r->updateConferencia(id, stored.id, conferenciaBody(editados, stored.data, "2025-04-01")));
        QCOMPARE(depois.data, QString("2025-03-12"));
        QCOMPARE(depois.itens[0].qtdConferida, std::optional<double>(10));

        // Once the sales are finished (or later) the conference they were checked against stays as it is.
        for (const char* depoisDasVendas : {"vendas_lancadas", "fechada"}) {
            // The status is written straight into the store, so the test needs no sales to get
            // past the conference.
            m_s->fixture.server().store().exec("UPDATE viagens SET status = ? WHERE id = ?",
                                               {QString(depoisDasVendas), id});
            editados[0].qtdTexto = "7";
            const QString recusa = errorText(waitForError(
                r->updateConferencia(id, stored.id, conferenciaBody(editados, stored.data, "x"))));
            QVERIFY2(recusa.contains(depoisDasVendas), qPrintable(recusa));
            // The refused edit sent 7; reading the conference again shows that the 10 from the
            // accepted edit is still stored.
            QCOMPARE(await(r->getConferencia(id))->itens[0].qtdConferida, std::optional<double>(10));
        }
        // The loop leaves the trip at "fechada". It goes back to the status that the confirm gave
        // it, so the reopening below starts from a confirmed conference.
        m_s->fixture.server().store().exec("UPDATE viagens SET status = 'conferencia_fechada' WHERE id = ?",
                                           {id});

        // Deleting the conference is what reopens the trip: the status returns to "descarregando"
        // and no conference is left to read.
        QVERIFY(!waitForError(r->deleteConferencia(id, stored.id, IdempotencyKey::generate())));
        QCOMPARE(await(r->get(id)).status.toJson(), QString("descarregando"));
        QVERIFY(!await(r->getConferencia(id)));
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstProducaoStandin)
#include "tst_producao_standin.moc"
