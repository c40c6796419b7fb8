/*
 * Runs the trip providers in a ProviderContainer whose repository is replaced by a
 * FakeViagemRepository, and uses the fake's recorded calls to tell a kept value from a new
 * request. A test typically loads a provider, changes what the fake answers or who is watching,
 * and reads the provider again. The container and the fake are rebuilt around each test, so
 * neither cached values nor call counts carry over.
 */
#include "await_util.h"
#include "fake_viagem_repository.h"
#include "features/viagens/data/viagem_providers.h"
#include "support/wait.h"

#include <QTest>

using viagens_test::await;

class TstViagemProviders : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeViagemRepository> m_fake;
    std::unique_ptr<ProviderContainer> m_c;

private Q_SLOTS:
    void init() {
        m_fake = std::make_shared<FakeViagemRepository>();
        // The override takes the interface type; this pointer shares ownership with m_fake, so
        // what a test changes there is what the providers read.
        std::shared_ptr<ViagemRepository> repo = m_fake;
        m_c = std::make_unique<ProviderContainer>(
            std::vector<Override>{viagemRepositoryProvider.overrideWithValue(repo)});
    }
    void cleanup() {
        // The container goes first, so the fake outlives the providers that use it.
        m_c.reset();
        m_fake.reset();
    }

    void bothListsHoldAnEmptyListAfterOneRequestEach() {
        QCOMPARE(await(m_c->future(viagensProvider)).size(), 0);
        QCOMPARE(await(m_c->future(viagensAcertoProvider)).size(), 0);
        QCOMPARE(m_fake->calls.size(), 2);
        for (const auto& call : m_fake->calls) {
            QVERIFY(!call.barcoId && !call.status); // the filters are never set
            QCOMPARE(call.size, 200);
        }
    }

    void reloadKeepsThePreviousListAndFamiliesOfOtherTrips() {
        m_fake->fill(3);
        QCOMPARE(await(m_c->future(viagensProvider)).size(), 3);
        QCOMPARE(await(m_c->future(viagensAcertoProvider)).size(), 3);
        QCOMPARE(await(m_c->future(viagemDetalheProvider("v2"))).numero, 2);

        m_fake->fill(4); // a trip was created on the trips list
        // Both subscriptions are held to the end of the test, so the lists are being watched when
        // they are invalidated.
        auto sub = m_c->listen(viagensProvider, [](const AsyncValue<QList<Viagem>>&) {});
        auto subAcerto = m_c->listen(viagensAcertoProvider, [](const AsyncValue<QList<Viagem>>&) {});
        invalidarViagens(*m_c); // what the trips list drops after a creation
        const auto& reloading = m_c->read(viagensProvider);
        QVERIFY(reloading.isLoading());
        QVERIFY(reloading.isRefreshing());
        QCOMPARE(reloading.value().size(), 3); // the old list stays on screen meanwhile
        QTRY_VERIFY(!m_c->read(viagensProvider).isLoading());
        QCOMPARE(m_c->read(viagensProvider).value().size(), 4);
        QTRY_VERIFY(!m_c->read(viagensAcertoProvider).isLoading());
        QCOMPARE(m_c->read(viagensAcertoProvider).value().size(), 4);
        QCOMPARE(m_fake->calls.size(), 4); // one page per list, read twice each
        // The other trip's detail was not dropped and costs no new request.
        QCOMPARE(m_c->read(viagemDetalheProvider("v2")).value().numero, 2);
        QCOMPARE(m_fake->getCalls, QStringList({"v2"}));
    }

    void aFailedReloadKeepsTheListBesideTheError() {
        m_fake->fill(2);
        QCOMPARE(await(m_c->future(viagensProvider)).size(), 2);
        // Set only after a good read, so that there is a list of 2 to keep when the reload fails.
        m_fake->failOnPage = 1;
        auto sub = m_c->listen(viagensProvider, [](const AsyncValue<QList<Viagem>>&) {});
        m_c->invalidate(viagensProvider);
        QTRY_VERIFY(!m_c->read(viagensProvider).isLoading());
        const auto& v = m_c->read(viagensProvider);
        QVERIFY(v.hasError());
        QCOMPARE(v.value().size(), 2);
    }

    void watchersOfOneTripShareOneRequestAndKeepIt() {
        m_fake->fill(2);
        auto a = m_c->listen(viagemDetalheProvider("v1"), [](const AsyncValue<Viagem>&) {});
        auto b = m_c->listen(viagemDetalheProvider("v1"), [](const AsyncValue<Viagem>&) {});
        QTRY_VERIFY(m_c->read(viagemDetalheProvider("v1")).hasValue());
        // With both watchers gone, a value that lived only as long as it was watched would be lost
        // before the read below, and a second "v1" would show in getCalls.
        a.reset();
        b.reset();
        m_c->flush();
        // A screen opened later gets the kept value without asking again.
        QVERIFY(m_c->read(viagemDetalheProvider("v1")).hasValue());
        QCOMPARE(m_fake->getCalls, QStringList({"v1"}));
    }

    void missingConferenceIsDataNone() {
        // The fake has no conference for this trip. The future still completes, with an empty
        // optional, so callers must test the value rather than expect an error.
        const auto conferencia = await(m_c->future(viagemConferenciaProvider("v1")));
        QVERIFY(!conferencia);
        QVERIFY(!m_c->read(viagemConferenciaProvider("v1")).hasError());
    }
};

QTEST_MAIN(TstViagemProviders)
#include "tst_viagem_providers.moc"
